// libFuzzer entry for the DXF reader (built only with clang and KARATOOL_FUZZ=ON).
// Run: dxf_fuzzer -max_total_time=60 [corpus folder, e.g. a copy of tests/fixtures]
#include <cstddef>
#include <cstdint>

#include "tests/model/dxf_test_support.h"
#include "tests/support/bounded_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return testsupport::RunFuzzerInput("dxf import", data, size, dxftest::ImportAndCheck);
}
