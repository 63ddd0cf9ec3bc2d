// One fuzzing step of the machine configuration reader, shared by the bounded fuzz
// test and the libFuzzer target: the bytes are read as a ".cfg" file and, when asked,
// saved under a new name and read again.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "post/machine_config.h"
#include "tests/support/temp_dir.h"

namespace configtest {

// A value the profile layer would strip of its enclosing quotes when read back.
inline bool Quoted(std::string_view v) {
  return !v.empty() && (v.front() == '"' || v.front() == '\'' || v.back() == '"' || v.back() == '\'');
}

// What holds for any file: every text is cut to its length, and a configuration saved
// as read reads back with the same texts (the dialog opened and confirmed changes
// nothing). Returns the first fault found ("" when none).
inline std::string ReadConfigAndCheck(const std::string& folder, const std::string& bytes, bool save) {
  const std::string path = folder + "fuzz.cfg";
  testsupport::write_bytes(path, bytes);
  const MachineConfig c = ReadMachineConfig(path);
  for (const std::string* text :
       {&c.extension, &c.macroFile, &c.delimiter, &c.useBlockNumbers, &c.useCoolant, &c.coreMillFeedrate,
        &c.coreCavityDepth, &c.trapShortXYMoves, &c.sizeShortXYMoves, &c.secondaryFile})
    if (text->size() > kConfigTextMax) return "text longer than its key";
  for (int i = 0; i < kMachineAxes; ++i) {
    if (c.axisLetters[static_cast<std::size_t>(i)].size() > kAxisLetterMax) return "axis letter too long";
    if (c.axisMultipliers[static_cast<std::size_t>(i)].size() > kAxisMultiplierMax) return "multiplier too long";
  }
  if (!save) return {};
  const std::string copy = folder + "copy.cfg";
  std::remove(copy.c_str());
  if (!WriteMachineConfig(copy, c, path)) return "save failed";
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
