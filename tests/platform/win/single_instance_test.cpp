#include "platform/win/single_instance.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/win/user_folders.h"
#include "tests/support/temp_dir.h"

namespace {

using Role = win::SingleInstance::Role;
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
  EXPECT_EQ(second.start({"/rings/band.stl"}), Role::Second);
  EXPECT_TRUE(second.handed_over()) << second.error();
  EXPECT_EQ(second.listen_fd(), -1);

  const auto requests = first.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::vector<std::string>{"/rings/band.stl"});
  // A start without a file only raises the first copy.
  win::SingleInstance third("karatool", dir.path().string());
  EXPECT_EQ(third.start({}), Role::Second);
  const auto raise = first.take_requests();
  ASSERT_EQ(raise.size(), 1u);
  EXPECT_TRUE(raise[0].empty());
}

TEST(SingleInstance, RelativePathsAreHandedOverAbsolute) {
  TempDir dir;
  win::SingleInstance first("karatool", dir.path().string());
  ASSERT_EQ(first.start({}), Role::First);
  win::SingleInstance second("karatool", dir.path().string());
  ASSERT_EQ(second.start({"ring.stl", "-x"}), Role::Second);
  const auto requests = first.take_requests();
  ASSERT_EQ(requests.size(), 1u);
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_EQ(requests[0], (std::vector<std::string>{std::string(cwd) + "/ring.stl", "-x"}));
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
