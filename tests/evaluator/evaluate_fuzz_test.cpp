// Random expressions: no text may crash the evaluator, let an exception out or fail
// without a message and a place in the text.
#include <gtest/gtest.h>

#include <string>

#include "tests/evaluator/evaluate_fuzz_one.h"
#include "tests/support/bounded_fuzz.h"

namespace {

TEST(EvaluateFuzz, RandomExpressionsNeverCrashOrFailSilently) {
  testsupport::FuzzCorpus corpus;
  corpus.seeds = {"2*PI",
                  "(3+4)/2",
                  "SIN(30)+COS(60)^2",
                  "-ROUND(2.567, 2)*E",
                  "ATAN(1)/ACOS(0.5)",
                  "1.5E3-2e-2*(((4)))",
                  "ABS(-3)+SQR(16)-SGN(-2)+INT(7.9)",
                  "LOG(100)+LN(E)+EXP(1)",
                  "TAN(45)*CSC(30)*SEC(60)*COT(45)",
                  "ASIN(1)+ASEC(2)+ACSC(2)+ACTG(1)",
                  "2^3^2",
                  "RND(1)*0",
                  "--+-1"};
  corpus.words = {"(",      ")",   ",",    "+",     "-",    "*",     "/",    "^",    "PI", "E",  "SIN(",
                  "ROUND(", "LN(", "EXP(", "ACOS(", "SQR(", "ATAN(", "RND(", "XYZ(", " ",  "1E", "."};
  corpus.maxSize = 512;
  EXPECT_EQ(testsupport::RunBoundedFuzz("expression", corpus, 20261217, 20000, evaltest::EvaluateAndCheck), "");
}

}  // namespace
