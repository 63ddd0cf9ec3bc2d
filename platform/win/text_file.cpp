#include "platform/win/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace win {
namespace {

namespace fs = std::filesystem;

// Symbolic links followed before a file is given up as a loop.
constexpr int kMaxLinkHops = 40;
// What mkstemp adds to the name of a temporary file.
constexpr std::string_view kTempSuffix = ".XXXXXX";

// The file a name stands for: its symbolic links followed, a relative link text taken
// from the link's own folder. A name that does not exist (a dangling link's text
// included) stands for itself.
std::optional<fs::path> follow_links(fs::path path, std::string& error) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::error_code ec;
    fs::path link = fs::read_symlink(path, ec);
    if (ec) {
      error = ec.message();
      return std::nullopt;
    }
    path = link.is_absolute() ? link : path.parent_path() / link;
  }
  error = std::strerror(ELOOP);
  return std::nullopt;
}

// The mkstemp pattern of a temporary file beside `dest`, its name cut so that it fits
// the folder's name limit.
std::string temp_pattern(const fs::path& dest) {
  const fs::path folder = dest.parent_path();
  std::string name = dest.filename().string();
  long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  if (limit <= 0) limit = 255;
  const std::size_t room = static_cast<std::size_t>(limit) > kTempSuffix.size()
                               ? static_cast<std::size_t>(limit) - kTempSuffix.size()
                               : 1;
  if (name.size() > room) name.resize(room);
  return (folder / (name + std::string(kTempSuffix))).string();
}

bool write_all(int fd, const char* data, std::size_t size, off_t offset) {
  while (size > 0) {
    const ssize_t n = ::pwrite(fd, data, size, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

}  // namespace

bool read_line(std::FILE* f, std::string& line) {
  line.clear();
  int c = std::getc(f);
  if (c == EOF) return false;
  while (c != EOF) {
    if (c == '\n') return true;
    if (c == '\r') {
      int next = std::getc(f);
      if (next != '\n' && next != EOF) std::ungetc(next, f);
      return true;
    }
    line.push_back(static_cast<char>(c));
    c = std::getc(f);
  }
  return true;
}

bool read_file(const std::filesystem::path& path, std::string& out) {
  out.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

namespace {

// Opens a regular file for reading; -1 and *err (0 with *reason for what is not a
// regular file) otherwise. The name's type is looked at before anything is opened, so a
// pipe or a device is never opened (opening a pipe would wait for a writer); the open
// descriptor is checked again, so a name swapped for something else in between is
// refused too.
int open_regular_fd(const std::filesystem::path& path, int& err, std::string& reason) {
  auto refuse = [&](int fd, int error, const struct stat* st) {
    if (fd >= 0) ::close(fd);
    err = error;
    if (error != 0) {
      reason = std::strerror(error);
    } else {
      reason = st && S_ISDIR(st->st_mode) ? std::strerror(EISDIR) : "not a regular file";
    }
    return -1;
  };
  struct stat named;
  if (::stat(path.c_str(), &named) != 0) return refuse(-1, errno, nullptr);
  if (!S_ISREG(named.st_mode)) return refuse(-1, 0, &named);
  // Non-blocking, so that a pipe put in the file's place meanwhile does not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return refuse(-1, errno, nullptr);
  struct stat opened;
  if (::fstat(fd, &opened) != 0) return refuse(fd, errno, nullptr);
  if (!S_ISREG(opened.st_mode)) return refuse(fd, 0, &opened);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::FILE* open_regular_file(const std::filesystem::path& path, std::string* error) {
  int err = 0;
  std::string reason;
  const int fd = open_regular_fd(path, err, reason);
  if (fd < 0) {
    if (error) *error = reason;
    return nullptr;
  }
  std::FILE* f = ::fdopen(fd, "rb");
  if (!f) {
    if (error) *error = std::strerror(errno);
    ::close(fd);
  }
  return f;
}

FileRead read_regular_file(const std::filesystem::path& path, std::string& out, std::string* error) {
  out.clear();
  auto failed = [&](std::string_view reason) {
    if (error) *error = reason;
    out.clear();
    return FileRead::failed;
  };
  int err = 0;
  std::string reason;
  const int fd = open_regular_fd(path, err, reason);
  if (fd < 0) {
    if (err == ENOENT || err == ENOTDIR) return FileRead::missing;
    return failed(reason);
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return failed(std::strerror(err));
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return FileRead::ok;
}

std::vector<TextLine> split_lines(std::string_view text) {
  std::vector<TextLine> lines;
  std::size_t i = 0, n = text.size();
  while (i < n) {
    std::size_t j = i;
    while (j < n && text[j] != '\r' && text[j] != '\n') ++j;
    std::size_t endLen = 0;
    if (j < n) endLen = (text[j] == '\r' && j + 1 < n && text[j + 1] == '\n') ? 2 : 1;
    lines.push_back({text.substr(i, j - i), text.substr(j, endLen)});
    i = j + endLen;
  }
  return lines;
}

AtomicFile::AtomicFile(std::filesystem::path target) : target_(std::move(target)) {}

AtomicFile::~AtomicFile() { discard(); }

bool AtomicFile::fail(std::string reason) {
  error_ = std::move(reason);
  return false;
}

bool AtomicFile::open() {
  discard();
  failed_ = false;
  inPlace_ = false;
  error_.clear();
  const auto dest = follow_links(target_, error_);
  if (!dest) return false;
  dest_ = *dest;
  struct stat st;
  const bool exists = ::stat(dest_.c_str(), &st) == 0;
  // A pipe, a device or a folder is never replaced by a file.
  if (exists && !S_ISREG(st.st_mode)) return fail(S_ISDIR(st.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  if (exists) {
    // A read-only file stays as it is, for the owner too.
    if ((st.st_mode & 0222) == 0 || ::access(dest_.c_str(), W_OK) != 0) return fail("read-only file");
    inPlace_ = st.st_nlink > 1;
  }
  std::string pattern = temp_pattern(dest_);
  int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return fail(std::strerror(errno));
  if (exists) {
    // Owner and group first: changing them clears the set-id bits.
    struct stat mine;
    if (::fstat(fd, &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid) &&
        ::fchown(fd, st.st_uid, st.st_gid) != 0) {
      inPlace_ = true;
    }
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    // A new file gets the usual permissions of a created file.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    const int err = errno;
    ::close(fd);
    ::unlink(pattern.c_str());
    return fail(std::strerror(err));
  }
  temp_ = pattern;
  return true;
}

bool AtomicFile::write(const void* data, std::size_t size) {
  if (!file_ || failed_) return false;
  if (size == 0) return true;
  if (std::fwrite(data, 1, size, file_) != size) {
    failed_ = true;
    error_ = std::strerror(errno);
    return false;
  }
  return true;
}

bool AtomicFile::write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }

bool AtomicFile::commit() {
  if (!file_) return false;
  bool ok = !failed_;
  if (std::fflush(file_) != 0 || std::ferror(file_)) {
    ok = false;
    if (error_.empty()) error_ = std::strerror(errno);
  }
  if (ok && !inPlace_ && ::fsync(::fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) {
    ok = false;
    error_ = std::strerror(errno);
  }
  if (ok && inPlace_) ok = write_in_place();
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error_ = std::strerror(errno);
  }
  file_ = nullptr;
  if (ok && !inPlace_ && std::rename(temp_.c_str(), dest_.c_str()) != 0) {
    ok = false;
    error_ = std::strerror(errno);
  }
  if (!ok || inPlace_) ::unlink(temp_.c_str());
  temp_.clear();
  return ok;
}

// Copies the finished temporary file into the destination itself. The room is reserved
// first, so a full disk leaves the file as it was.
bool AtomicFile::write_in_place() {
  const int from = ::fileno(file_);
  struct stat st;
  if (::fstat(from, &st) != 0) return fail(std::strerror(errno));
  const int to = ::open(dest_.c_str(), O_WRONLY | O_CLOEXEC);
  if (to < 0) return fail(std::strerror(errno));
  auto failed = [&](int err) {
    ::close(to);
    return fail(std::strerror(err));
  };
  const off_t size = st.st_size;
  if (size > 0) {
    const int err = ::posix_fallocate(to, 0, size);
    if (err != 0 && err != EOPNOTSUPP && err != EINVAL) return failed(err);
  }
  char buf[65536];
  for (off_t at = 0; at < size;) {
    const ssize_t n = ::pread(from, buf, static_cast<std::size_t>(std::min<off_t>(size - at, sizeof buf)), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return failed(n < 0 ? errno : EIO);
    if (!write_all(to, buf, static_cast<std::size_t>(n), at)) return failed(errno);
    at += n;
  }
  if (::ftruncate(to, size) != 0) return failed(errno);
  if (::fsync(to) != 0 && errno != EINVAL && errno != EROFS) return failed(errno);
  if (::close(to) != 0) return fail(std::strerror(errno));
  return true;
}

void AtomicFile::discard() {
  if (file_) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

}  // namespace win
