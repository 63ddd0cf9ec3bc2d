// Golden files: an output compared byte for byte with a file kept in tests/fixtures,
// reviewed by hand once. KARATOOL_UPDATE_GOLDEN=1 in the environment rewrites the kept
// file from the output instead (review the diff before committing it).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.h"

namespace testsupport {

inline bool updating_golden() {
  const char* v = std::getenv("KARATOOL_UPDATE_GOLDEN");
  return v && std::string(v) == "1";
}

// The first line where two texts differ, both sides shown, for a failure message.
inline std::string first_difference(const std::string& expected, const std::string& actual) {
  std::istringstream es(expected), as(actual);
  std::string le, la;
  for (int line = 1;; ++line) {
    const bool ge = static_cast<bool>(std::getline(es, le)), ga = static_cast<bool>(std::getline(as, la));
    if (!ge && !ga) return "the lines agree; only the end of the file differs";
    if (ge != ga || le != la)
      return "first difference at line " + std::to_string(line) +
             ":\n  golden: " + (ge ? "\"" + le + "\"" : std::string("<end of file>")) +
             "\n  output: " + (ga ? "\"" + la + "\"" : std::string("<end of file>"));
  }
}

// Compares `actual` with the golden file `path` (or rewrites it when updating).
inline void expect_golden(const std::filesystem::path& path, const std::string& actual) {
  if (updating_golden()) {
    std::filesystem::create_directories(path.parent_path());
    write_bytes(path.string(), actual);
    return;
  }
  ASSERT_TRUE(std::filesystem::exists(path))
      << path << " is missing; run with KARATOOL_UPDATE_GOLDEN=1 to write it, then review it by hand";
  const std::string expected = read_bytes(path.string());
  EXPECT_TRUE(expected == actual) << path << " differs from the output (" << expected.size() << " against "
                                  << actual.size() << " bytes), " << first_difference(expected, actual)
                                  << "\nKARATOOL_UPDATE_GOLDEN=1 rewrites it on purpose.";
}

}  // namespace testsupport
