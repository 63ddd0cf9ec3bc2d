// libFuzzer entry for the profile (ini) reader and writer (built only with clang and
// KARATOOL_FUZZ=ON). Run: profile_fuzzer -max_total_time=60 [corpus, e.g. examples]
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/platform/win/profile_fuzz_one.h"
#include "tests/support/bounded_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testsupport::FuzzFolder dir;
  static const std::string path = dir.file("fuzz.ini");
  // The input's length picks the key written.
  return testsupport::RunFuzzerInput("profile", data, size, [size](const std::string& bytes) {
    return profiletest::ReadWriteProfileAndCheck(path, bytes, size);
  });
}
