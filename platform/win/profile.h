// Profile (ini) files: "KaratoolCAM.INI", the machine configurations and the machine
// list. Reading and writing follow the behaviour every ini file of the system relies on:
// - a missing file, section or key gives the default;
// - section and key names match without regard to case; the first match wins;
// - a value is trimmed of blanks and of one pair of enclosing quotes; ';' inside a
//   value is text (only a line that starts with ';' is a comment);
// - the result is cut to the caller's buffer size less one;
// - CR LF, LF and CR line ends are read.
// A write replaces the value in place and keeps every other line and comment, creates
// the file, the section or the key when missing, and goes through a temporary file
// and a rename.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace win {

std::string profile_get_string(const std::string& file, std::string_view section, std::string_view key,
                               std::string_view def, std::size_t bufferSize);

// Returns false when the file could not be written (it is then left as it was).
bool profile_write_string(const std::string& file, std::string_view section, std::string_view key,
                          std::string_view value);

}  // namespace win
