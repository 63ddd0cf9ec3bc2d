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

// How reading a whole regular file went.
enum class FileRead { ok, missing, failed };
// Reads a whole regular file as bytes. A name that does not exist gives `missing`;
// anything else that stops the read (no permission, a folder, a FIFO or a device, a
// read error) gives `failed` with the reason in *error. Opening never waits on a FIFO.
FileRead read_regular_file(const std::filesystem::path& path, std::string& out, std::string* error = nullptr);

// Opens a regular file for reading in binary mode ("rb"); null, the reason in *error,
// for a name that does not open or is a folder, a FIFO or a device. Opening never
// waits on a FIFO.
std::FILE* open_regular_file(const std::filesystem::path& path, std::string* error = nullptr);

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
//
// What the user set on the file stays:
// - a read-only file (no write permission bit, or none for this user) is refused by
//   open();
// - a symbolic link is followed: the link stays and the file it names is replaced;
// - the permissions stay, and the owner and group when the process may set them;
// - a file with other hard links, or whose owner cannot be kept, is rewritten in
//   place at commit, after the whole new text was written to the temporary file and
//   the room for it reserved, so every name keeps seeing the one file.
// The temporary name is cut to fit the folder's name limit.
class AtomicFile {
 public:
  explicit AtomicFile(std::filesystem::path target);
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // open() and write() return false, the reason in error(), when they fail; after a
  // failed write every later write fails too.
  bool open();
  std::FILE* file() { return file_; }
  bool write(std::string_view bytes);
  bool write(const void* data, std::size_t size);
  // Flushes, closes and renames over the target. False (and the target untouched)
  // when any write, the close or the rename failed.
  bool commit();
  void discard();

  const std::filesystem::path& target() const { return target_; }
  // The file that is replaced: the target with its symbolic links followed.
  const std::filesystem::path& destination() const { return dest_; }
  const std::filesystem::path& temporary() const { return temp_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string reason);
  bool write_in_place();

  std::filesystem::path target_;
  std::filesystem::path dest_;
  std::filesystem::path temp_;
  bool inPlace_ = false;
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  std::string error_;
};

}  // namespace win
