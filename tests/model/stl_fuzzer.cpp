// libFuzzer entry for the STL reader (built only with clang and KARATOOL_FUZZ=ON).
// Run: stl_fuzzer -max_total_time=60 [corpus folder, e.g. a copy of tests/fixtures]
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/model/stl_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testsupport::FuzzFolder dir;
  static const std::string path = dir.file("fuzz.stl");
  return testsupport::RunFuzzerInput("stl read", data, size,
                                     [](const std::string& bytes) { return stltest::ReadStlAndCheck(path, bytes); });
}
