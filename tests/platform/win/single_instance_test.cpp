#include "platform/win/single_instance.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/win/user_folders.h"
#include "tests/support/hand_over.h"
#include "tests/support/temp_dir.h"

namespace {

using Role = win::SingleInstance::Role;
using testsupport::start_later_copy;
using testsupport::TempDir;

// Keeps an environment variable changed for one test.
class EnvScope {
 public:
  EnvScope(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvScope() {
    if (had_)
      ::setenv(name_, old_.c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

TEST(SingleInstance, SecondCopyHandsItsFileToTheFirstAndEnds) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  ASSERT_GE(first.listen_fd(), 0);
  EXPECT_TRUE(first.take_requests().empty());

  win::SingleInstance second("karatool", dir.path().string());
  const auto handed = start_later_copy(first, second, {"/rings/band.stl"});
  EXPECT_EQ(handed.role, Role::Second);
  EXPECT_TRUE(second.handed_over()) << second.error();
  EXPECT_EQ(second.listen_fd(), -1);
  ASSERT_EQ(handed.requests.size(), 1u);
  EXPECT_EQ(handed.requests[0], std::vector<std::string>{"/rings/band.stl"});
  // A start without a file only raises the first copy.
  win::SingleInstance third("karatool", dir.path().string());
  const auto raise = start_later_copy(first, third, {});
  EXPECT_EQ(raise.role, Role::Second);
  ASSERT_EQ(raise.requests.size(), 1u);
  EXPECT_TRUE(raise.requests[0].empty());
}

TEST(SingleInstance, RelativePathsAreHandedOverAbsolute) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  win::SingleInstance second("karatool", dir.path().string());
  const auto handed = start_later_copy(first, second, {"ring.stl", "-x"});
  ASSERT_EQ(handed.role, Role::Second);
  ASSERT_EQ(handed.requests.size(), 1u);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(handed.requests[0], (std::vector<std::string>{std::string(cwd) + "/ring.stl", "-x"}));
}

TEST(SingleInstance, TheLockIsFreedWhenTheFirstCopyEnds) {
  TempDir dir;
  {
    win::SingleInstance first("karatool", dir.path().string());
    ASSERT_EQ(first.start({}), Role::First);
  }
  win::SingleInstance next("karatool", dir.path().string());
  EXPECT_EQ(next.start({}), Role::First);
}

TEST(SingleInstance, MalformedRequestsAreDropped) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", first.socket_path().c_str());
  ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(::write(fd, "rm -rf /", 8), 8);
  ::close(fd);
  EXPECT_TRUE(first.take_requests().empty());
}

// Connects to the running copy's socket as a peer of our own.
int connect_to(const win::SingleInstance& first) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", first.socket_path().c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A start that cannot hand over fails within its deadline, whatever became of the
// socket, and says why; it never hangs.
TEST(SingleInstance, AHandOverThatCannotBeMadeFailsInTime) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  const Case cases[] = {
      {"socket removed", [&] { ::unlink(first.socket_path().c_str()); }},
      {"socket replaced by a regular file",
       [&] {
         ::unlink(first.socket_path().c_str());
         testsupport::write_bytes(first.socket_path(), "not a socket");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    win::SingleInstance later("karatool", dir.path().string());
    EXPECT_EQ(later.start({"/rings/band.stl"}), Role::Second);
    EXPECT_FALSE(later.handed_over());
    EXPECT_NE(later.error().find(first.socket_path()), std::string::npos) << later.error();
  }
}

// A running copy that takes no request (frozen): each later start fails after its
// deadline, also once the queue of waiting peers is full; the requests that were
// queued are not taken later, since their starts already said they failed.
TEST(SingleInstance, AFrozenCopyMakesLaterStartsFailNotHang) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  std::vector<std::future<bool>> starts;
  for (int i = 0; i < 12; ++i)
    starts.push_back(std::async(std::launch::async, [&dir] {
      win::SingleInstance later("karatool", dir.path().string());
      return later.start({"/rings/band.stl"}) == Role::Second && !later.handed_over();
    }));
  for (auto& s : starts) EXPECT_TRUE(s.get());
  EXPECT_TRUE(first.take_requests().empty());
}

// When the copy that held the lock ends while a later start tries to hand over, the
// later copy takes the lock and runs itself.
TEST(SingleInstance, ALaterStartRunsWhenTheRunningCopyEndsMeanwhile) {
  TempDir dir;
  auto first = std::make_unique<win::SingleInstance>("karatool", dir.path().string());
  ASSERT_EQ(first->start({}), Role::First);
  ::unlink(first->socket_path().c_str());
  std::thread ending([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    first.reset();
  });
  win::SingleInstance later("karatool", dir.path().string());
  EXPECT_EQ(later.start({"/rings/band.stl"}), Role::First);
  ending.join();
  EXPECT_GE(later.listen_fd(), 0);
}

// A peer that sends its request slowly is dropped after a short deadline, and a valid
// request behind it is still taken.
TEST(SingleInstance, ASlowPeerIsDroppedQuickly) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  const int slow = connect_to(first);
  ASSERT_GE(slow, 0);
  // One byte every tenth of a second, for up to ten seconds, until the copy drops it.
  bool dropped = false;
  std::thread trickle([slow, &dropped] {
    for (int i = 0; i < 100 && !dropped; ++i) {
      dropped = ::send(slow, "K", 1, MSG_NOSIGNAL) != 1;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  win::SingleInstance later("karatool", dir.path().string());
  const auto handed = start_later_copy(first, later, {"/rings/band.stl"});
  trickle.join();
  ::close(slow);
  EXPECT_TRUE(dropped);
  EXPECT_TRUE(later.handed_over()) << later.error();
  ASSERT_EQ(handed.requests.size(), 1u);
  EXPECT_EQ(handed.requests[0], std::vector<std::string>{"/rings/band.stl"});
}

// The magic of a request, with its zero byte, as a later start sends it.
const std::string kRequestMagic("KARATOOL-OPEN-1", sizeof "KARATOOL-OPEN-1");

// Connects without waiting (a full queue refuses at once), sends the bytes and shuts
// the writing side, as a later start does: the socket, or -1.
int send_raw(const win::SingleInstance& first, const std::string& bytes) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", first.socket_path().c_str());
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
      (!bytes.empty() && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) ||
      (!bytes.empty() && ::shutdown(fd, SHUT_WR) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Whether the running copy answered the peer that its request was taken.
bool answered_taken(int fd) {
  char answer = 0;
  return ::recv(fd, &answer, 1, MSG_DONTWAIT) == 1 && answer == '\x06';
}

// Forty peers that connect and say nothing do not hold back a proper request behind
// them: it is taken, and answered, in the same call.
TEST(SingleInstance, SilentPeersDoNotDelayAProperRequest) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  std::vector<int> silent;
  for (int i = 0; i < 40; ++i) {
    silent.push_back(send_raw(first, ""));
    ASSERT_GE(silent.back(), 0) << i;
  }
  const int proper = send_raw(first, kRequestMagic + "/rings/band.stl" + '\0');
  ASSERT_GE(proper, 0);
  const auto requests = first.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::vector<std::string>{"/rings/band.stl"});
  EXPECT_TRUE(answered_taken(proper));
  for (int fd : silent) ::close(fd);
  ::close(proper);
}

// Whatever follows the magic is taken only as a later start sends it: at most ten
// switches or absolute paths, UTF-8 without control characters, each ended by a zero
// byte. Anything else is dropped unanswered.
TEST(SingleInstance, RequestsAreTakenOnlyWhenWellFormed) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  std::string noise;
  unsigned seed = 12345;
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1103515245u + 12345u;
    noise.push_back(static_cast<char>(seed >> 16));
  }
  std::string eleven;
  for (int i = 0; i < 11; ++i) eleven += "/r" + std::to_string(i) + ".stl" + '\0';
  const std::string z(1, '\0');
  struct Case {
    const char* what;
    std::string after;               // what follows the magic
    std::vector<std::string> taken;  // empty with `refused`
    bool refused;
  };
  const Case cases[] = {
      {"random bytes", noise, {}, true},
      {"random bytes ended by a zero", noise + z, {}, true},
      {"a path and a switch", "/rings/band.stl" + z + "-x" + z, {"/rings/band.stl", "-x"}, false},
      {"an accented name", "/anelli/fede-\xC3\xA8.stl" + z, {"/anelli/fede-\xC3\xA8.stl"}, false},
      {"no argument", "", {}, false},
      {"a relative path", "band.stl" + z, {}, true},
      {"an empty argument", z, {}, true},
      {"a line feed", "/rings/band\n.stl" + z, {}, true},
      {"not UTF-8", "/rings/\xFF\xFE.stl" + z, {}, true},
      {"an overlong slash", "/rings/\xC0\xAF.stl" + z, {}, true},
      {"a cut sequence", "/rings/\xC3" + z, {}, true},
      {"eleven arguments", eleven, {}, true},
      {"a path as long as PATH_MAX", "/" + std::string(PATH_MAX - 1, 'a') + z, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int fd = send_raw(first, kRequestMagic + c.after);
    ASSERT_GE(fd, 0);
    const auto requests = first.take_requests();
    if (c.refused) {
      EXPECT_TRUE(requests.empty());
      EXPECT_FALSE(answered_taken(fd));
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0], c.taken);
      EXPECT_TRUE(answered_taken(fd));
    }
    ::close(fd);
  }
  // A later start refuses to send what the running copy would drop, and says which.
  win::SingleInstance later("karatool", dir.path().string());
  EXPECT_EQ(later.start({"/rings/band\n.stl"}), Role::Second);
  EXPECT_FALSE(later.handed_over());
  EXPECT_NE(later.error().find("band\n.stl"), std::string::npos) << later.error();
}

TEST(UserFolders, RuntimeFolderFallsBackToAPrivateTmpFolder) {
  // A runtime folder that others may enter is not used.
  TempDir open;
  ::chmod(open.path().c_str(), 0777);
  EnvScope env("XDG_RUNTIME_DIR", open.path().c_str());
  const std::string folder = win::runtime_folder("karatool-test");
  EXPECT_EQ(folder, "/tmp/karatool-test-" + std::to_string(::getuid()));
  EXPECT_TRUE(win::is_private_folder(folder));
  ::rmdir(folder.c_str());

  TempDir mine;
  ::chmod(mine.path().c_str(), 0700);
  EnvScope env2("XDG_RUNTIME_DIR", mine.path().c_str());
  EXPECT_EQ(win::runtime_folder("karatool-test"), mine.path().string());
}

TEST(UserFolders, RuntimeFolderRefusesAFolderOpenToOthers) {
  EnvScope env("XDG_RUNTIME_DIR", nullptr);
  const std::string folder = "/tmp/karatool-open-" + std::to_string(::getuid());
  ::mkdir(folder.c_str(), 0700);
  ::chmod(folder.c_str(), 0777);
  std::string error;
  EXPECT_EQ(win::runtime_folder("karatool-open", &error), "");
  EXPECT_NE(error.find("not a private folder"), std::string::npos);
  win::SingleInstance guard("karatool-open");
  EXPECT_EQ(guard.start({}), Role::Alone);
  ::rmdir(folder.c_str());
}

TEST(UserFolders, ConfigFolderFollowsXdgConfigHomeElseHome) {
  TempDir dir;
  {
    EnvScope env("XDG_CONFIG_HOME", dir.path().c_str());
    EXPECT_EQ(win::config_folder("karatool"), dir.file("karatool"));
    EXPECT_TRUE(win::is_private_folder(dir.file("karatool")));
  }
  EnvScope env("XDG_CONFIG_HOME", "relative/ignored");
  EnvScope home("HOME", dir.path().c_str());
  EXPECT_EQ(win::config_folder("karatool"), dir.file(".config/karatool"));
}

}  // namespace
