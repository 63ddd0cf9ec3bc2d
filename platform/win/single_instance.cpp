#include "platform/win/single_instance.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/win/user_folders.h"

namespace win {
namespace {

// A request: the magic, then each argument ended by a zero byte; the later copy then
// shuts its side for writing and waits for the one-byte answer kTaken.
constexpr char kMagic[] = "KARATOOL-OPEN-1";
constexpr std::size_t kMaxRequest = 64 * 1024;
constexpr char kTaken = '\x06';
// The requests waiting at one call must arrive whole within this; a slower peer is
// dropped, so that the running copy's window never waits long for it. The peers are
// read together, so silent ones cost this once, not once each.
constexpr int kRequestDeadlineMs = 250;
// A later copy gives up handing over after this (the running copy may be busy or
// frozen; its socket may be gone).
constexpr int kHandOverDeadlineMs = 5000;
// A socket that is not there (or refuses) is tried again this long: the running copy
// binds it just after taking the lock.
constexpr int kSocketAppearsMs = 1000;
// Peers taken in one call, and the queue of peers waiting to be taken: more wait for
// the next call.
constexpr int kRequestsPerCall = 64;
// A request holds no more arguments than a command line the program keeps, each a
// path (or a switch) no longer than a path may be.
constexpr std::size_t kMaxArguments = 10;

using Clock = std::chrono::steady_clock;

int remaining_ms(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on fd until the deadline; false when it passed.
bool wait_for(int fd, short events, Clock::time_point deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, remaining_ms(deadline));
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

bool fill_address(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

std::string absolute_path(const std::string& arg) {
  if (arg.empty() || arg.front() == '/' || arg.front() == '-') return arg;
  char cwd[PATH_MAX];
  if (!::getcwd(cwd, sizeof cwd)) return arg;
  return std::string(cwd) + "/" + arg;
}

// Sends all of data on a non-blocking socket before the deadline.
bool write_all(int fd, const std::string& data, Clock::time_point deadline) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      if (!wait_for(fd, POLLOUT, deadline)) return false;
      continue;
    }
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Whether text is well-formed UTF-8 (no overlong forms, surrogates or values beyond
// the last code point).
bool is_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t more = 0;
    unsigned long code = 0, least = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      more = 1, code = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2, code = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3, code = c & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (i + more >= text.size()) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto b = static_cast<unsigned char>(text[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      code = (code << 6) | (b & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// An argument a later start can have sent: a switch or an absolute path (the later
// start makes every path absolute), in UTF-8 without control characters, no longer
// than a path.
bool sound_argument(std::string_view arg) {
  if (arg.empty() || arg.size() >= PATH_MAX) return false;
  if (arg.front() != '/' && arg.front() != '-') return false;
  for (char c : arg)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\x7F') return false;
  return is_utf8(arg);
}

// Opens the lock file and takes its lock without waiting: the descriptor, or -1 with
// errno (EWOULDBLOCK: a live copy holds it).
int take_lock(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return -1;
  // flock locks belong to the open file, so even a second guard of this process
  // finds the lock taken.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    errno = err;
    return -1;
  }
  return fd;
}

}  // namespace

SingleInstance::SingleInstance(std::string program, std::string folder)
    : program_(std::move(program)), folder_(std::move(folder)) {}

SingleInstance::~SingleInstance() {
  if (listen_ >= 0) {
    ::close(listen_);
    ::unlink(socket_path_.c_str());
  }
  // The lock file stays; its lock goes with the descriptor.
  if (lock_ >= 0) ::close(lock_);
}

SingleInstance::Role SingleInstance::start(const std::vector<std::string>& args) {
  if (folder_.empty()) folder_ = runtime_folder(program_, &error_);
  if (folder_.empty()) return role_ = Role::Alone;
  lock_path_ = folder_ + "/" + program_ + ".lock";
  socket_path_ = folder_ + "/" + program_ + ".socket";
  sockaddr_un addr{};
  if (!fill_address(socket_path_, addr)) {
    error_ = socket_path_ + ": path too long for a socket";
    return role_ = Role::Alone;
  }

  lock_ = take_lock(lock_path_);
  if (lock_ < 0) {
    if (errno != EWOULDBLOCK) {
      error_ = lock_path_ + ": " + std::strerror(errno);
      return role_ = Role::Alone;
    }
    handed_ = hand_over(args);
    // A copy that ended while this one tried leaves the lock free: this copy runs.
    if (handed_ || lock_ < 0) return role_ = Role::Second;
    error_.clear();
  }

  // We hold the lock: a socket left by a copy that crashed is stale.
  ::unlink(socket_path_.c_str());
  listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_ < 0 || ::bind(listen_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_, kRequestsPerCall) != 0) {
    error_ = socket_path_ + ": " + std::strerror(errno);
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
    // The lock still keeps later copies out; they simply cannot hand over.
  } else {
    ::chmod(socket_path_.c_str(), 0600);
  }
  return role_ = Role::First;
}

bool SingleInstance::hand_over(const std::vector<std::string>& args) {
  std::string message(kMagic, sizeof kMagic);  // with its zero byte
  if (args.size() > kMaxArguments) {
    error_ = "too many arguments to hand over";
    return false;
  }
  for (const std::string& a : args) {
    const std::string arg = absolute_path(a);
    // The running copy takes no other; saying so here names the argument.
    if (!sound_argument(arg)) {
      error_ = "\"" + a + "\" is no file name or switch that can be handed over";
      return false;
    }
    message += arg;
    message.push_back('\0');
  }
  if (message.size() > kMaxRequest) {
    error_ = "arguments too long to hand over";
    return false;
  }
  sockaddr_un addr{};
  fill_address(socket_path_, addr);
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kHandOverDeadlineMs);
  const Clock::time_point noSocket = Clock::now() + std::chrono::milliseconds(kSocketAppearsMs);
  // The first copy binds its socket right after taking the lock, and its queue of
  // waiting peers may be full: a later copy tries again until the deadline, and takes
  // the lock itself when the copy that held it has ended meanwhile.
  for (;;) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
      error_ = socket_path_ + ": " + std::strerror(errno);
      return false;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      const bool ok = send_request(fd, message, deadline);
      ::close(fd);
      return ok;
    }
    const int err = errno;
    ::close(fd);
    if (err != ENOENT && err != ECONNREFUSED && err != EAGAIN && err != EINTR) {
      error_ = socket_path_ + ": " + std::strerror(err);
      return false;
    }
    lock_ = take_lock(lock_path_);
    if (lock_ >= 0) return false;
    const bool queueFull = err == EAGAIN || err == EINTR;
    if (remaining_ms(queueFull ? deadline : noSocket) == 0) break;
    ::usleep(50 * 1000);
  }
  error_ = socket_path_ + ": the running copy does not answer";
  return false;
}

bool SingleInstance::send_request(int fd, const std::string& message, Clock::time_point deadline) {
  char answer = 0;
  bool ok = write_all(fd, message, deadline) && ::shutdown(fd, SHUT_WR) == 0;
  while (ok) {
    if (!wait_for(fd, POLLIN, deadline)) {
      ok = false;
      break;
    }
    const ssize_t n = ::recv(fd, &answer, 1, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    ok = n == 1 && answer == kTaken;
    break;
  }
  if (!ok) error_ = socket_path_ + ": the running copy did not take the request";
  return ok;
}

std::optional<std::vector<std::string>> SingleInstance::parse_request(const std::string& data) {
  if (data.size() < sizeof kMagic || data.compare(0, sizeof kMagic, std::string(kMagic, sizeof kMagic)) != 0)
    return std::nullopt;
  if (data.back() != '\0') return std::nullopt;
  std::vector<std::string> args;
  std::size_t pos = sizeof kMagic;
  while (pos < data.size()) {
    const std::size_t end = data.find('\0', pos);
    if (args.size() == kMaxArguments || !sound_argument(std::string_view(data).substr(pos, end - pos)))
      return std::nullopt;
    args.push_back(data.substr(pos, end - pos));
    pos = end + 1;
  }
  return args;
}

std::vector<std::vector<std::string>> SingleInstance::take_requests() {
  std::vector<std::vector<std::string>> requests;
  if (listen_ < 0) return requests;
  struct Peer {
    int fd;
    std::string data;
  };
  std::vector<Peer> peers;
  while (peers.size() < static_cast<std::size_t>(kRequestsPerCall)) {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;  // nothing more waiting
    }
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) {
      ::close(fd);
      continue;
    }
    peers.push_back({fd, {}});
  }
  // All peers are read as their bytes come; each is done when it has shut its side.
  // What has not come whole by the deadline is dropped.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kRequestDeadlineMs);
  std::vector<pollfd> polled;
  while (!peers.empty()) {
    polled.clear();
    for (const Peer& p : peers) polled.push_back({p.fd, POLLIN, 0});
    const int ready = ::poll(polled.data(), polled.size(), remaining_ms(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    for (std::size_t i = peers.size(); i-- > 0;) {
      if (polled[i].revents == 0) continue;
      Peer& peer = peers[i];
      bool done = false, dropped = false;
      char buffer[4096];
      for (;;) {
        const ssize_t n = ::recv(peer.fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        if (n < 0) {
          dropped = true;
          break;
        }
        if (n == 0) {
          done = true;
          break;
        }
        peer.data.append(buffer, static_cast<std::size_t>(n));
        if (peer.data.size() > kMaxRequest) {
          dropped = true;
          break;
        }
      }
      if (!done && !dropped) continue;
      std::optional<std::vector<std::string>> args;
      if (done) args = parse_request(peer.data);
      // A request counts once its peer has been told it was taken; a peer that gave
      // up meanwhile reports the failure itself, so its request is dropped.
      if (args && ::send(peer.fd, &kTaken, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) requests.push_back(std::move(*args));
      ::close(peer.fd);
      peers.erase(peers.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (const Peer& p : peers) ::close(p.fd);
  return requests;
}

}  // namespace win
