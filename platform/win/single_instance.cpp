#include "platform/win/single_instance.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

// A request: the magic, then each argument ended by a zero byte.
constexpr char kMagic[] = "KARATOOL-OPEN-1";
constexpr std::size_t kMaxRequest = 64 * 1024;
// A peer that connected but does not write is given up after this.
constexpr int kReadTimeoutMs = 1000;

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

bool write_all(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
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

  lock_ = ::open(lock_path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lock_ < 0) {
    error_ = lock_path_ + ": " + std::strerror(errno);
    return role_ = Role::Alone;
  }
  // flock locks belong to the open file, so even a second guard of this process
  // finds the lock taken.
  if (::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(lock_);
    lock_ = -1;
    if (err != EWOULDBLOCK) {
      error_ = lock_path_ + ": " + std::strerror(err);
      return role_ = Role::Alone;
    }
    handed_ = hand_over(args);
    return role_ = Role::Second;
  }

  // We hold the lock: a socket left by a copy that crashed is stale.
  ::unlink(socket_path_.c_str());
  listen_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (listen_ < 0 || ::bind(listen_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 ||
      ::listen(listen_, 8) != 0) {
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
  for (const std::string& a : args) {
    message += absolute_path(a);
    message.push_back('\0');
  }
  if (message.size() > kMaxRequest) {
    error_ = "arguments too long to hand over";
    return false;
  }
  sockaddr_un addr{};
  fill_address(socket_path_, addr);
  // The first copy binds its socket right after taking the lock; a copy started at
  // the same moment may find the lock before the socket, so it tries a little while.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) break;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0) {
      const bool ok = write_all(fd, message);
      ::close(fd);
      if (!ok) error_ = socket_path_ + ": the running copy did not take the request";
      return ok;
    }
    const int err = errno;
    ::close(fd);
    if (err != ENOENT && err != ECONNREFUSED) {
      error_ = socket_path_ + ": " + std::strerror(err);
      return false;
    }
    ::usleep(50 * 1000);
  }
  error_ = socket_path_ + ": the running copy does not answer";
  return false;
}

std::optional<std::vector<std::string>> SingleInstance::read_request(int fd) {
  ucred cred{};
  socklen_t len = sizeof cred;
  if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::getuid()) return std::nullopt;
  std::string data;
  char buffer[4096];
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, kReadTimeoutMs) <= 0) return std::nullopt;
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    data.append(buffer, static_cast<std::size_t>(n));
    if (data.size() > kMaxRequest) return std::nullopt;
  }
  if (data.size() < sizeof kMagic || data.compare(0, sizeof kMagic, std::string(kMagic, sizeof kMagic)) != 0)
    return std::nullopt;
  if (data.back() != '\0') return std::nullopt;
  std::vector<std::string> args;
  std::size_t pos = sizeof kMagic;
  while (pos < data.size()) {
    const std::size_t end = data.find('\0', pos);
    args.push_back(data.substr(pos, end - pos));
    pos = end + 1;
  }
  return args;
}

std::vector<std::vector<std::string>> SingleInstance::take_requests() {
  std::vector<std::vector<std::string>> requests;
  if (listen_ < 0) return requests;
  for (;;) {
    const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      break;  // nothing more waiting
    }
    if (auto args = read_request(fd)) requests.push_back(std::move(*args));
    ::close(fd);
  }
  return requests;
}

}  // namespace win
