// The kthost program: a plug-in loaded from the command line into a document of STL
// files, its menu clicked and its commands run, the host's command line printed.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/win/message_box.h"
#include "resources/ktrhino/resources.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/run_program.h"

namespace {

// The plug-in's "About" menu item, as the host's command line names it.
const std::string kAboutItem = std::to_string(ktrhino::ID_ABOUT);

// The status is the program's exit code, or -1 when it could not be started or did not exit by
// itself.
struct Output {
  std::string text;  // standard output
  int status;
};

// Runs kthost with the arguments (each quoted for the shell that starts it).
Output RunHost(const std::vector<std::string>& args) {
  // Single quotes keep spaces and "!" from the shell. An argument must not hold a single quote
  // itself, since that would end the quoting.
  std::string command = std::string("'") + KTHOST_PATH + "'";
  for (const std::string& a : args) command += " '" + a + "'";
  // Error output is dropped, so the text compared by the tests is standard output alone.
  command += " 2>/dev/null";
  Output out{"", -1};
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.text.append(buffer, n);
  // The pipe has been read to its end by now; closing it sooner could break off a program that is
  // still writing.
  const int status = ::pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Gives each test a fresh folder with a link to the plug-in and, beside the link, a settings file
// in inches. The tests load the plug-in by the link's path, so the built library's own folder
// stays untouched.
class KthostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_symlink(KTRHINO_PATH, dir.file("KTRhino.so"));
    testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_INCH));
  }
  testsupport::TempDir dir;
  const std::string band = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";
};

TEST_F(KthostTest, LoadsRunsPrintsTheCommandLineAndUnloads) {
  // The actions are carried out in the order of the arguments, which is the order of the lines
  // expected below. The click on the menu item shows up as the command KTAbout, just as if it had
  // been typed.
  const Output out = RunHost({"--units", "mm", dir.file("KTRhino.so"), band, "--run", "! Karatool", "--click",
                              kAboutItem, "--run", "Polish"});
  EXPECT_EQ(out.status, 0);
  const std::string expected =
      "Command: ! Karatool\nSelect mesh, surface, or polysurface objects\nCommand: KTAbout\n"
      "Command: Polish\nUnknown command: Polish\nkthost: unloaded\n";
  // The start and the end are checked apart, so the version number and whatever is printed before
  // the first command may change without breaking the test.
  EXPECT_TRUE(out.text.starts_with("kthost: loaded \"Karatool\" version \"")) << out.text;
  EXPECT_TRUE(out.text.ends_with(expected)) << out.text;
}

TEST_F(KthostTest, HostUnitsAndFailures) {
  // A command that refuses its work does not make the program fail: the error is printed and the
  // exit status stays 0.
  Output out = RunHost({"--units", "ft", dir.file("KTRhino.so"), band, "--run", "Karatool"});
  EXPECT_EQ(out.status, 0);
  EXPECT_NE(out.text.find("Command: Karatool\nKaratool Error: Units are not set to millimeters or inches.\n"),
            std::string::npos)
      << out.text;

  // Status 1 stands for something that could not be loaded or found: an STL file, a menu item or
  // the plug-in. A unit name that is not known ends with 2.
  out = RunHost({dir.file("KTRhino.so"), dir.file("missing.stl")});
  EXPECT_EQ(out.status, 1);
  constexpr int kNoMenuItem = 12;
  out = RunHost({dir.file("KTRhino.so"), "--click", std::to_string(kNoMenuItem)});
  EXPECT_EQ(out.status, 1) << "no such menu item";
  out = RunHost({dir.file("none.so")});
  EXPECT_EQ(out.status, 1);
  // The loader's own reason follows the colon and differs between systems, so only the part before
  // it is compared.
  EXPECT_TRUE(out.text.starts_with("Unable to load plug-in " + dir.file("none.so") + ": ")) << out.text;
  EXPECT_EQ(RunHost({"--units", "parsec", dir.file("KTRhino.so")}).status, 2);
}

// The plug-in's windows played by a script: the about box read and closed, the
// cycle-time file dialog dismissed.
TEST_F(KthostTest, PlugInWindowsRunByAScript) {
  // The script is consumed in order: the about box is matched by its caption, its OK button
  // checked and clicked, and the file dialog that KTCycleTime opens is then cancelled.
  testsupport::write_bytes(dir.file("run.ui"), "dialog \"About Karatool\"\n" + scriptlines::Expect(win::IDOK, "OK") +
                                                   scriptlines::Click(win::IDOK) + "file cancel\n");
  testsupport::ProgramRun run = testsupport::run_program(KTHOST_PATH,
                                                         {dir.file("KTRhino.so"), "--click", kAboutItem, "--run",
                                                          "KTCycleTime"},
                                                         {"HOME=" + dir.folder(),
                                                          "KARATOOL_UI_SCRIPT=" + dir.file("run.ui")});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("Command: KTAbout\nCommand: KTCycleTime\nkthost: unloaded\n"), std::string::npos)
      << run.output;

  // An about box the script leaves open, and an answer never used.
  testsupport::write_bytes(dir.file("run.ui"),
                           "dialog \"About Karatool\"\n" + scriptlines::Expect(win::IDOK, "OK") + "message yes\n");
  // Only the click is run this time, so nothing asks for the message answer, and the box has no
  // click to close it. Both commands would be fine without a script; the failure status comes from
  // the script's leftovers.
  run = testsupport::run_program(KTHOST_PATH, {dir.file("KTRhino.so"), "--click", kAboutItem},
                                 {"HOME=" + dir.folder(), "KARATOOL_UI_SCRIPT=" + dir.file("run.ui")});
  EXPECT_EQ(run.status, 1);
  // The two reports are searched as one text, so they must follow each other directly, the window
  // first.
  EXPECT_NE(run.output.find("kthost: ui script: window " + std::to_string(ktrhino::IDD_ABOUTBOX) +
                            " \"About Karatool\" left open by its script\n"
                            "kthost: ui script: 1 message answers never used\n"),
            std::string::npos)
      << run.output;
}

}  // namespace
