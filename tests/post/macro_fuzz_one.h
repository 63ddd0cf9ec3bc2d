// One fuzzing step of the macro interpreter, shared by the random-input test and the
// libFuzzer target: load the bytes as a macro program and run every section found,
// with a small statement limit so that endless loops end quickly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/win/message_box.h"
#include "post/macro.h"

namespace macrotest {

// Returns false when an invariant of the interpreter does not hold afterwards.
inline bool FuzzMacroOnce(const std::uint8_t* data, std::size_t size) {
  g_macroState.reset();
  g_macroState.statementLimit = 5000;
  g_macroState.wordDelimiter.assign(1, ' ');
  auto old = win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
  bool ok = true;
  int result = LoadMacroText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (result != kMacroLoadOk && (result != kMacroLoadFailed || g_macroCount != 0)) ok = false;
  char* out = nullptr;
  std::size_t outSize = 0;
  g_macroState.output = open_memstream(&out, &outSize);
  int sections = g_macroCount;
  for (int i = 0; i < sections && i < g_macroCount; ++i) {
    std::string name = g_macroTable[i].name;
    RunMacro(name);
    if (g_macroState.forDepth < 0 || g_macroState.forDepth > kMacroForDepth || g_macroState.gosubDepth < 0 ||
        g_macroState.gosubDepth > kMacroGosubDepth)
      ok = false;
  }
  std::fclose(g_macroState.output);
  std::free(out);
  FreeMacroProgram();
  if (g_macroCount != 0) ok = false;
  win::set_message_box_hook(old);
  g_macroState.reset();
  return ok;
}

}  // namespace macrotest
