#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(ProgramFolder, FromEnvironmentWithTrailingSeparator) {
  ::setenv("KARATOOL_HOME", "/opt/karatool", 1);
  EXPECT_EQ(win::init_program_folder(), "/opt/karatool/");
  EXPECT_EQ(g_szAppDir, "/opt/karatool/");
  EXPECT_EQ(win::program_file("KaratoolCAM.INI"), "/opt/karatool/KaratoolCAM.INI");
  ::setenv("KARATOOL_HOME", "/opt/other/", 1);
  EXPECT_EQ(win::init_program_folder(), "/opt/other/");
  ::unsetenv("KARATOOL_HOME");
}

TEST(ProgramFolder, DefaultsToTheExecutablesFolder) {
  ::unsetenv("KARATOOL_HOME");
  const std::string folder = win::init_program_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Test programs live in <build>/tests/bin.
  const auto expected = std::filesystem::canonical(std::filesystem::path(KARATOOL_BIN_DIR).parent_path() / "tests/bin");
  EXPECT_EQ(folder, expected.string() + "/");
}

}  // namespace
