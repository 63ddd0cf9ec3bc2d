// libFuzzer entry for the NC-to-OXL translation (built only with clang and
// KARATOOL_FUZZ=ON). Run: nc_to_oxl_fuzzer -max_total_time=60 [corpus of NC files]
#include <cstddef>
#include <cstdint>

#include "tests/support/bounded_fuzz.h"
#include "tests/utilities/translator/nc_to_oxl_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return testsupport::RunFuzzerInput("nc to oxl", data, size, oxltest::TranslateAndCheck);
}
