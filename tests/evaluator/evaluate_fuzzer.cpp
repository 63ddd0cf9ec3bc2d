// libFuzzer entry for the expression evaluator (built only with clang and
// KARATOOL_FUZZ=ON). Run: evaluate_fuzzer -max_total_time=60
#include <cstddef>
#include <cstdint>

#include "tests/evaluator/evaluate_fuzz_one.h"
#include "tests/support/bounded_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return testsupport::RunFuzzerInput("evaluate", data, size, evaltest::EvaluateAndCheck);
}
