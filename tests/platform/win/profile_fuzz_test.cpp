// Damaged ini files: no input may crash the profile reader or writer, give a value
// longer than the caller's buffer, or let a write change another key.
#include <gtest/gtest.h>

#include <string>

#include "tests/platform/win/profile_fuzz_one.h"
#include "tests/support/bounded_fuzz.h"

namespace {

TEST(ProfileFuzz, DamagedIniFilesNeverCrashOrMixKeys) {
  testsupport::FuzzFolder dir;
  const std::string path = dir.file("fuzz.ini");
  testsupport::FuzzCorpus corpus;
  corpus.seeds = {testsupport::read_bytes(KARATOOL_SOURCE_DIR "/examples/KaratoolCAM.INI"),
                  testsupport::read_bytes(KARATOOL_SOURCE_DIR "/examples/Post Processors/Generic3Axis.cfg"),
                  "; comment\n[MESH]\nDegrees = \"2.5\" ; not a comment\n[mesh]\nDegrees=9\r[POST0]\rDesc='x'"};
  ASSERT_FALSE(corpus.seeds[0].empty());
  ASSERT_FALSE(corpus.seeds[1].empty());
  corpus.words = {"[",      "]",      "=",        ";",         "\"",   "'",    "[PARAMETERS]", "[MESH]", "[POST0]",
                  "[AXIS]", "Units=", "Degrees=", "Filename=", "Desc", "\r\n", "\r",           "\n"};
  corpus.maxSize = 4096;
  // Every fourth input also takes a write.
  std::size_t step = 0;
  EXPECT_EQ(testsupport::RunBoundedFuzz("ini", corpus, 20261217, 1000,
                                        [&](const std::string& bytes) {
                                          const std::size_t n = step++;
                                          return profiletest::ReadWriteProfileAndCheck(path, bytes,
                                                                                       n % 4 == 0 ? std::optional(n / 4)
                                                                                                  : std::nullopt);
                                        }),
            "");
}

}  // namespace
