// One fuzzing step of the machine configuration reader, shared by the bounded fuzz
// test and the libFuzzer target: the bytes are read as a ".cfg" file and, when asked,
// saved under a new name and read again.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "post/machine_config.h"
#include "tests/support/temp_dir.h"

namespace configtest {

// A value the profile layer would strip of its enclosing quotes when read back.
inline bool Quoted(std::string_view v) {
  return !v.empty() && (v.front() == '"' || v.front() == '\'' || v.back() == '"' || v.back() == '\'');
}

// What holds for any file: the axis keys are cut to their lengths, and a configuration
// saved as read reads back with the same texts (the dialog opened and confirmed changes
// nothing), unless the save was refused because a value would not read back whole.
// Returns the first fault found ("" when none).
inline std::string ReadConfigAndCheck(const std::string& folder, const std::string& bytes, bool save) {
  const std::string path = folder + "fuzz.cfg";
  testsupport::write_bytes(path, bytes);
  const MachineConfig c = ReadMachineConfig(path);
  for (int i = 0; i < kMachineAxes; ++i) {
    if (c.axisLetters[static_cast<std::size_t>(i)].size() > kAxisLetterMax) return "axis letter too long";
    if (c.axisMultipliers[static_cast<std::size_t>(i)].size() > kAxisMultiplierMax) return "multiplier too long";
  }
  if (!save) return {};
  const std::string copy = folder + "copy.cfg";
  std::remove(copy.c_str());
  std::string error;
  if (!WriteMachineConfig(copy, c, path, &error)) {
    const std::string tooLong(PostTextOf(kConfigTextTooLong).substr(0, 14));
    if (error.compare(0, tooLong.size(), tooLong) != 0) return "save failed";
    if (std::filesystem::exists(copy)) return "a refused save wrote the file";
    return {};
  }
  const MachineConfig back = ReadMachineConfig(copy);
  auto same = [](const std::string& a, const std::string& b) { return Quoted(a) || a == b; };
  if (!same(c.extension, back.extension) || !same(c.macroFile, back.macroFile) || !same(c.delimiter, back.delimiter) ||
      !same(c.secondaryFile, back.secondaryFile) || !same(c.trapShortXYMoves, back.trapShortXYMoves) ||
      !same(c.sizeShortXYMoves, back.sizeShortXYMoves))
    return "a saved text reads back otherwise";
  for (std::size_t i = 0; i < kMachineAxes; ++i)
    if (!same(c.axisLetters[i], back.axisLetters[i])) return "a saved axis letter reads back otherwise";
  for (const std::string* flag : {&back.useBlockNumbers, &back.useCoolant})
    if (*flag != "0" && *flag != "1") return "a saved flag is not 0 or 1";
  return {};
}

}  // namespace configtest
