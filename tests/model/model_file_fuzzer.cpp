// libFuzzer entry for the model file reader (built only with clang and KARATOOL_FUZZ=ON).
// Run: model_file_fuzzer -max_total_time=60 [corpus folder of saved model files]
#include <cstddef>
#include <cstdint>

#include "tests/model/model_file_fuzz_one.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return testsupport::RunFuzzerInput("model file load", data, size, modeltest::LoadModelAndCheck);
}
