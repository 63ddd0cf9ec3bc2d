// NcConvert's dialog played by a script (KARATOOL_UI_SCRIPT), with no screen.
#include <gtest/gtest.h>

#include <string>

#include "platform/win/message_box.h"
#include "resources/ncconvert/resources.h"
#include "tests/support/run_program.h"
#include "tests/support/script_lines.h"
#include "tests/support/temp_dir.h"
#include "utilities/translator/nc_to_oxl.h"

namespace {

using namespace ncconvert;
using namespace scriptlines;

// Runs the real program in a child process with no arguments, which makes it open its dialog. The
// script is stored as run.ui in the test's own folder and reaches the program through the
// environment, so that folder holds one more file than the test itself wrote.
testsupport::ProgramRun run_script(const testsupport::TempDir& dir, const std::string& script) {
  testsupport::write_bytes(dir.file("run.ui"), script);
  return testsupport::run_program(NC_CONVERT_PROGRAM, {},
                                  {"HOME=" + dir.folder(), "KARATOOL_UI_SCRIPT=" + dir.file("run.ui")});
}

TEST(NcConvertScripted, TranslatesThroughItsDialog) {
  testsupport::TempDir dir;
  const std::string nc = dir.file("ring.nc"), oxl = dir.file("ring.oxl");
  testsupport::write_bytes(nc, "G0 X1.5 Y-0.125\r\n");
  // The helpers each add one line of script. The expected message stands after both clicks,
  // although it is the first of them that starts the translation.
  const testsupport::ProgramRun run = run_script(dir, Dialog(IDD_NCCONVERT_DIALOG) + Text(IDC_NC_FILE, nc) +
                                                          Text(IDC_NEW_FILE, oxl) + Click(IDC_START_TRANSLATION) +
                                                          Click(win::IDOK) + "message ok \"Translation Done.\"\n");
  EXPECT_EQ(run.status, 0) << run.output;
  // Empty output matters as much as the status: a script played without problems prints nothing.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(testsupport::read_bytes(oxl),
            std::string(kOxlPrologue) + "!VZ30.0;!ZEX150Y-13;\r\n" + std::string(kOxlEpilogue));
}

TEST(NcConvertScripted, ProblemsOfTheScriptFailTheRun) {
  testsupport::TempDir dir;
  // Both names empty: the refusal is the message the script did not expect.
  // A control the dialog does not have.
  constexpr int kNoControl = 1999;
  // Two separate problems are planted in one script, to show that play goes on after the first and
  // reports both, in the order they occur.
  testsupport::ProgramRun run = run_script(dir, Dialog(IDD_NCCONVERT_DIALOG) + Click(IDC_START_TRANSLATION) +
                                                    Click(kNoControl) + Click(win::IDOK) +
                                                    "message ok \"Translation Done.\"\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.output,
            "NcConvert: ui script: the message \"You have to assign file name.\" is not the one expected, "
            "\"Translation Done.\"\n"
            "NcConvert: ui script: window " +
                std::to_string(IDD_NCCONVERT_DIALOG) + " \"VECXLAT\" has no control " + std::to_string(kNoControl) +
                "\n");
  run = run_script(dir, Dialog(IDD_NCCONVERT_DIALOG) + Line("click", IDC_START_TRANSLATION, " now"));
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output,
            "NcConvert: ui script: " + dir.file("run.ui") + ": line 2: unexpected \"now\" at the end of the line\n");
}

}  // namespace
