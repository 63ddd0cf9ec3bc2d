// Profile (ini) files: "KaratoolCAM.INI", the machine configurations and the machine
// list. Reading and writing follow the behaviour every ini file of the system relies on:
// - a missing file, section or key gives the default;
// - section and key names match without regard to case; the first match wins;
// - a value is trimmed of blanks and of one pair of enclosing quotes; ';' inside a
//   value is text (only a line that starts with ';' is a comment);
// - a UTF-8 byte-order mark before the first line is skipped (and kept by a write);
// - only a regular file is read: a folder, a FIFO or a device gives the defaults;
// - the result is cut to the caller's buffer size less one;
// - CR LF, LF and CR line ends are read.
// A write replaces the value in place and keeps every other line and comment, creates
// the file, the section or the key when missing, and goes through a temporary file
// and a rename (AtomicFile, text_file.h). A file that exists but cannot be read is
// never written: its keys are not known, so a write would lose them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace win {

std::string profile_get_string(const std::string& file, std::string_view section, std::string_view key,
                               std::string_view def, std::size_t bufferSize);

// False, with the reason in *error, for a file that exists but cannot be read (every
// key of it would read as its default); true for a readable or a missing file.
bool profile_file_readable(const std::string& file, std::string* error = nullptr);

// One key of a write of several keys.
struct ProfileEntry {
  std::string section;
  std::string key;
  std::string value;
};

// Writes every entry, in order, as profile_write_string would one after the other, but
// reads the file once and replaces it once: the file holds all the new values or, after
// a failure, exactly its old text. False, with the reason in *error, when the file
// exists but cannot be read, is read-only, or the new file could not be put in place.
bool profile_write_strings(const std::string& file, const std::vector<ProfileEntry>& entries,
                           std::string* error = nullptr);

// One key. Returns false when the file could not be written (it is then left as it
// was), with the reason in *error.
bool profile_write_string(const std::string& file, std::string_view section, std::string_view key,
                          std::string_view value, std::string* error = nullptr);

}  // namespace win
