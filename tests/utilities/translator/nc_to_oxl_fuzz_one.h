// One fuzzing step of the NC-to-OXL translation, shared by the bounded fuzz test and
// the libFuzzer target: the bytes are translated as an NC program in memory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "utilities/translator/nc_to_oxl.h"

namespace oxltest {

// What holds for any program: a translation either succeeds with the prologue, lines
// of device commands ended by CR LF and the epilogue, every number a finite one, or
// fails with a message. Returns the first fault found ("" when none).
inline std::string TranslateAndCheck(const std::string& bytes) {
  std::FILE* in = bytes.empty() ? std::tmpfile() : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  if (!in || !out) {
    if (in) std::fclose(in);
    if (out) std::fclose(out);
    std::free(buffer);
    return "no stream";
  }
  std::string error;
  const bool ok = TranslateNcToOxl(in, out, &error);
  std::fclose(in);
  std::fclose(out);
  const std::string text(buffer, size);
  std::free(buffer);
  if (!ok) return error.empty() ? "failure without a message" : std::string();
  if (!error.empty()) return "message after a success";
  if (text.rfind(kOxlPrologue, 0) != 0) return "no prologue";
  if (text.size() < kOxlPrologue.size() + kOxlEpilogue.size() ||
      text.compare(text.size() - kOxlEpilogue.size(), kOxlEpilogue.size(), kOxlEpilogue) != 0)
    return "no epilogue";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) return "a line without CR LF";
    if (c == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return "a lone CR";
    if (c != '\r' && c != '\n' && (c < 0x20 || c > 0x7E)) return "a character the device does not read";
  }
  for (std::string_view word : {"nan", "NAN", "inf", "INF"})
    if (text.find(word) != std::string::npos) return "a number that is not finite";
  return {};
}

}  // namespace oxltest
