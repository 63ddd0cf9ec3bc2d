// libFuzzer entry for the machine configuration reader (built only with clang and
// KARATOOL_FUZZ=ON). Run: machine_config_fuzzer -max_total_time=60 [corpus, e.g. a
// copy of "examples/Post Processors"]
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/post/machine_config_fuzz_one.h"
#include "tests/support/bounded_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static testsupport::FuzzFolder dir;
  return testsupport::RunFuzzerInput("machine configuration", data, size, [](const std::string& bytes) {
    return configtest::ReadConfigAndCheck(dir.folder(), bytes, true);
  });
}
