#include "platform/win/text_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win {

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

bool AtomicFile::open() {
  discard();
  failed_ = false;
  error_.clear();
  std::string pattern = target_.string() + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  // Keep the permissions of the file being replaced; a new file gets the usual
  // permissions of a created file.
  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    error_ = std::strerror(errno);
    ::close(fd);
    ::unlink(pattern.c_str());
    return false;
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
  if (ok && ::fsync(::fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) {
    ok = false;
    error_ = std::strerror(errno);
  }
  if (std::fclose(file_) != 0 && ok) {
    ok = false;
    error_ = std::strerror(errno);
  }
  file_ = nullptr;
  if (ok && std::rename(temp_.c_str(), target_.c_str()) != 0) {
    ok = false;
    error_ = std::strerror(errno);
  }
  if (!ok) ::unlink(temp_.c_str());
  temp_.clear();
  return ok;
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
