// Text and file helpers shared by every reader and writer of the system's files.
// Readers accept CR LF, LF or CR line ends; the files the system writes use CR LF.
// Files are replaced through a temporary file and a rename, so a crash or a full
// disk never leaves a half-written file behind.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace win {

inline constexpr std::string_view kCrLf = "\r\n";

// Reads one line from a stream; the line end (CR LF, LF or CR) is consumed and not
// stored. Returns false at end of file when nothing was read.
bool read_line(std::FILE* f, std::string& line);

// Reads a whole file as bytes. Returns false when it cannot be opened or read.
bool read_file(const std::filesystem::path& path, std::string& out);

// One line of a text held in memory: its text and the line end that followed it
// ("" for a last line without one).
struct TextLine {
  std::string_view text;
  std::string_view end;
};
std::vector<TextLine> split_lines(std::string_view text);

// Writes a new version of a file next to it and puts it in place only when every
// write succeeded. Destroying an uncommitted writer removes the temporary file and
// leaves the target untouched.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  bool open();
  std::FILE* file() { return file_; }
  bool write(std::string_view bytes);
  bool write(const void* data, std::size_t size);
  // Flushes, closes and renames over the target. False (and the target untouched)
  // when any write, the close or the rename failed.
  bool commit();
  void discard();

  const std::filesystem::path& target() const { return target_; }
  const std::filesystem::path& temporary() const { return temp_; }
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path target_;
  std::filesystem::path temp_;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string error_;
};

}  // namespace win
