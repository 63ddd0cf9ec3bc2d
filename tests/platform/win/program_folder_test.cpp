/*
 * Checks how the program folder and the user's documents folder are found. Both depend on
 * environment variables, so the tests set these for the whole process and clear or restore them
 * afterwards. The program folder is also kept in a global that program_file builds on, so
 * init_program_folder has to run first.
 */
#include "platform/win/program_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

TEST(ProgramFolder, FromEnvironmentWithTrailingSeparator) {
  ::setenv("KARATOOL_HOME", "/opt/karatool", 1);
  EXPECT_EQ(win::init_program_folder(), "/opt/karatool/");
  EXPECT_EQ(g_szAppDir, "/opt/karatool/");
  EXPECT_EQ(win::program_file("KaratoolCAM.INI"), "/opt/karatool/KaratoolCAM.INI");
  ::setenv("KARATOOL_HOME", "/opt/other/", 1);
  // A separator that is already there is not doubled.
  EXPECT_EQ(win::init_program_folder(), "/opt/other/");
  ::unsetenv("KARATOOL_HOME");
}

TEST(ProgramFolder, DefaultsToTheExecutablesFolder) {
  ::unsetenv("KARATOOL_HOME");
  const std::string folder = win::init_program_folder();
  // Stops here on an empty result, because back() on an empty string is undefined.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  // Test programs live in <build>/tests/bin.
  const auto expected = std::filesystem::canonical(std::filesystem::path(KARATOOL_BIN_DIR).parent_path() / "tests/bin");
  EXPECT_EQ(folder, expected.string() + "/");
}

}  // namespace

namespace {

// The documents folder: the user's folder list, else ~/Documents, else home; only a
// folder that exists.
TEST(DocumentsFolder, FromTheUsersFolderListElseDocumentsElseHome) {
  namespace fs = std::filesystem;
  testsupport::TempDir home;
  const std::string h = home.path().string();
  const char* oldHome = std::getenv("HOME");
  // Copied because the setenv calls below may make the pointer from getenv invalid.
  const std::string keptHome = oldHome ? oldHome : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string keptConfig = oldConfig ? oldConfig : "";
  ::setenv("HOME", h.c_str(), 1);
  ::unsetenv("XDG_CONFIG_HOME");

  // The new home is still empty, so only the last choice, the home itself, is left.
  EXPECT_EQ(win::documents_folder(), h);
  fs::create_directories(h + "/Documents");
  EXPECT_EQ(win::documents_folder(), h + "/Documents");
  fs::create_directories(h + "/.config");
  fs::create_directories(h + "/Documenti");
  // With XDG_CONFIG_HOME unset, the list is looked for in .config under the home. The desktop line
  // comes first to show that entries are picked by name.
  testsupport::write_bytes(h + "/.config/user-dirs.dirs",
                           "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Scrivania\"\n"
                           "XDG_DOCUMENTS_DIR=\"$HOME/Documenti\"\n");
  EXPECT_EQ(win::documents_folder(), h + "/Documenti");
  // A listed folder that is missing, or the home itself, falls back.
  testsupport::write_bytes(h + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Mancante\"\n");
  EXPECT_EQ(win::documents_folder(), h + "/Documents");
  testsupport::write_bytes(h + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
  // "$HOME/" names a folder that exists, yet it is passed over in favour of Documents.
  EXPECT_EQ(win::documents_folder(), h + "/Documents");

  ::setenv("HOME", keptHome.c_str(), 1);
  if (!keptConfig.empty()) ::setenv("XDG_CONFIG_HOME", keptConfig.c_str(), 1);
}

}  // namespace
