// libFuzzer entry for the macro loader and interpreter (built only with clang and
// KARATOOL_FUZZ=ON). Run: macro_fuzzer -max_total_time=60 [corpus folder]
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "tests/post/macro_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!macrotest::FuzzMacroOnce(data, size)) std::abort();
  return 0;
}
