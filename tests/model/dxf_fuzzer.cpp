// libFuzzer entry for the DXF reader (built only with clang and KARATOOL_FUZZ=ON).
// Run: dxf_fuzzer -max_total_time=60 [corpus folder, e.g. a copy of tests/fixtures]
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/model/dxf_test_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = dxftest::ImportAndCheck(std::string(reinterpret_cast<const char*>(data), size));
  if (!fault.empty()) {
    std::fprintf(stderr, "dxf import: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
