// One fuzzing step of the profile (ini) reader and writer, shared by the bounded fuzz
// test and the libFuzzer target: the bytes are written as an ini file, a set of keys
// read from it, one key written and the set read again.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/profile.h"
#include "tests/support/temp_dir.h"

namespace profiletest {

// Keys of the system's own files and a few odd names.
inline const std::vector<std::pair<std::string, std::string>>& FuzzKeys() {
  static const std::vector<std::pair<std::string, std::string>> keys = {
      {"PARAMETERS", "Units"},
      {"PARAMETERS", "Tolerance"},
      {"parameters", "RASTERPIXS"},
      {"MESH", "Degrees"},
      {"Stepover", "Fine"},
      {"POST0", "Desc"},
      {"POST1", "Filename"},
      {"MACRO", "Filename"},
      {"AXIS", "XMultiplier"},
      {"FILENAME", "Extension"},
      {"", ""},
      {"[X]", "a=b"},
      {"PARAMETERS", "Delimiter"},
      {"SECONDARY", "Filename"},
  };
  return keys;
}

inline bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

inline bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// What holds for any file: a value read fits the caller's buffer and holds no line
// break; a key written reads back as written and leaves every other key as it read
// before. `write` chooses the key written (none: only reads). Returns the first fault
// found ("" when none).
inline std::string ReadWriteProfileAndCheck(const std::string& path, const std::string& bytes,
                                            std::optional<std::size_t> write) {
  testsupport::write_bytes(path, bytes);
  const auto& keys = FuzzKeys();
  std::vector<std::string> before;
  for (const auto& [section, key] : keys) {
    for (std::size_t size : {std::size_t{0}, std::size_t{6}, std::size_t{4096}}) {
      const std::string v = win::profile_get_string(path, section, key, "def ", size);
      if (size == 0 ? !v.empty() : v.size() > size - 1) return "value longer than its buffer";
      if (HasLineBreak(v)) return "value with a line break";
      if (size == 4096) before.push_back(v);
    }
  }
  if (!write) return {};
  const auto& [section, key] = keys[*write % keys.size()];
  if (section.empty() || section.find(']') != std::string::npos) return {};  // names no section can hold
  if (!win::profile_write_string(path, section, key, "12.5")) return "write failed";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::string v = win::profile_get_string(path, keys[i].first, keys[i].second, "def ", 4096);
    const bool written = SameNoCase(keys[i].first, section) && SameNoCase(keys[i].second, key);
    if (written && v != "12.5") return "written value reads " + v;
    if (!written && v != before[i]) return keys[i].first + "/" + keys[i].second + " changed by a write";
  }
  return {};
}

}  // namespace profiletest
