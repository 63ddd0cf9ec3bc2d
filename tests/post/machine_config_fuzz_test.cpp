// Damaged machine configurations: no input may crash the reader, give a text longer
// than its key allows, or save into a configuration that reads back otherwise.
#include <gtest/gtest.h>

#include <string>

#include "tests/post/machine_config_fuzz_one.h"
#include "tests/support/bounded_fuzz.h"

namespace {

TEST(MachineConfigFuzz, DamagedConfigurationsNeverCrashOrChangeWhenSaved) {
  testsupport::FuzzFolder dir;
  testsupport::FuzzCorpus corpus;
  for (const char* name : {"/examples/Post Processors/Generic3Axis.cfg", "/examples/Post Processors/Rotary4Axis.cfg",
                           "/tests/fixtures/post/program/Post Processors/ring.cfg"}) {
    corpus.seeds.push_back(testsupport::read_bytes(std::string(KARATOOL_SOURCE_DIR) + name));
    ASSERT_FALSE(corpus.seeds.back().empty()) << name;
  }
  corpus.words = {"[FILENAME]",
                  "[MACRO]",
                  "[PARAMETERS]",
                  "[SECONDARY]",
                  "[AXIS]",
                  "Extension=",
                  "Filename=",
                  "Delimiter=",
                  "UseCoolant=",
                  "XMultiplier=",
                  "A=",
                  "TrapShortXYMoves=",
                  "=",
                  "[",
                  "]",
                  ";",
                  "\r\n"};
  corpus.maxSize = 4096;
  // Every tenth input is also saved.
  int step = 0;
  EXPECT_EQ(testsupport::RunBoundedFuzz("cfg", corpus, 20261217, 1000,
                                        [&](const std::string& bytes) {
                                          return configtest::ReadConfigAndCheck(dir.folder(), bytes, step++ % 10 == 0);
                                        }),
            "");
}

}  // namespace
