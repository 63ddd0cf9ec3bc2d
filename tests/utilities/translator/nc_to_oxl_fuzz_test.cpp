// Damaged NC programs: no input may crash the translator, give a device file that is
// not whole or holds a number that is not finite, or fail without a message.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/bounded_fuzz.h"
#include "tests/utilities/translator/nc_to_oxl_fuzz_one.h"

namespace {

TEST(NcToOxlFuzz, DamagedProgramsNeverCrashOrGiveBrokenDeviceFiles) {
  testsupport::FuzzCorpus corpus;
  corpus.seeds = {testsupport::read_bytes(KARATOOL_TEST_FIXTURES "/post/ring_expected.nc"),
                  "%\r\nG90 G0 X0 Y0 Z5 A0\r\nS12000 M03\r\nG1 Z-1 F300\r\nG2 X10 Y0 I5 J0\r\nG3 X0 Y0 I-5 J0 "
                  "F600\r\nG1 A90.5 X1.25\r\n(T1 comment)\r\nT2 M06\r\nG0 Z5\r\nM30\r\n%\r\n",
                  "N10 G01 X1.Y2.Z-.5\nN20 X-3 (a note) Y4\nN30 G03 X1 Y2 I0 J0\n"};
  ASSERT_FALSE(corpus.seeds[0].empty());
  corpus.words = {"G0 ", "G1 ", "G2 ", "G3 ", "X",    "Y", "Z", "A", "I",    "J",
                  "F",   "S",   "T",   "M30", "N10 ", "(", ")", "%", "\r\n", "\n"};
  corpus.maxSize = 4096;
  EXPECT_EQ(testsupport::RunBoundedFuzz("nc", corpus, 20261217, 10000, oxltest::TranslateAndCheck), "");
}

}  // namespace
