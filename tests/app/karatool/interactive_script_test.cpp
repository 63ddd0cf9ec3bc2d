// The interactive road in the real program run by a UI script, without a display: a
// DXF drawing imported, its strokes picked in the top view with clicks and a window,
// a pocket answered by script with a tool of the program's database, the operation
// saved in a model file and written as an NC program that a standard RS-274
// interpreter accepts (skipped without "rs274").
#include <gtest/gtest.h>

#include <string>

#include "app/common/tool_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "app/dialogs/pocket_dialogs.h"
#include "app/karatool/karatool_ids.h"
#include "platform/win/message_box.h"
#include "tests/support/script_lines.h"
#include "tests/support/rs274.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace karatool;
using testsupport::TempDir;

// The top view of the drawing (0..60 x 0..40, fitted with 1 % margins) in the view's
// 800 x 600 pixels (two a dialog unit): 800 / 61.2 pixels a unit, y from 42.95 down.
int px(double x) { return static_cast<int>(std::lround((x + 0.6) * 800 / 61.2)); }
int py(double y) { return static_cast<int>(std::lround((42.95 - y) * 800 / 61.2)); }

std::string at(double x, double y) { return std::to_string(px(x)) + " " + std::to_string(py(y)); }

TEST(KaratoolInteractiveScript, APocketOfADxfDrawingFromClicksToAnNcProgram) {
  TempDir dir;
  const std::string dxf = std::string(KARATOOL_TEST_FIXTURES) + "/pocket-islands.dxf";
  const std::string png = dir.file("view.png"), mdl = dir.file("road.mdl"), nc = dir.file("road.nc");
  const auto view = [&](const std::string& act) { return scriptlines::Line("view", kViewControl, " " + act); };
  namespace od = operation_dialog;
  const std::string script =
      "file \"" + dxf + "\"\nfile \"" + mdl + "\"\nfile \"" + nc + "\"\n" + "dialog " + std::to_string(kViewForm) +
      "\n" + scriptlines::Line("command", ID_IMPORT_DXF) + scriptlines::Line("command", ID_VIEW_TOP) +
      scriptlines::Line("command", ID_POCKET) + view("press left " + at(30, 0)) + view("release left " + at(30, 0)) +
      view("press left " + at(15, 26)) + view("release left " + at(15, 26)) + view("press left " + at(28, 13)) +
      view("move " + at(40, 20) + " left") + view("release left " + at(52, 27)) + view("press right 780 580") +
      view("release right 780 580") + view("png \"" + png + "\"") + scriptlines::Line("command", ID_FILE_SAVE) +
      scriptlines::Line("command", ID_WRITE_OPERATIONS_NC) + scriptlines::Line("command", ID_APP_EXIT) + "dialog " +
      std::to_string(pocket_dialog::kTemplate) + "\n" + scriptlines::Line("click", od::kSelectTool) +
      scriptlines::Line("text", od::kClearanceZ, " \"5\"") + scriptlines::Line("text", od::kZBottom, " \"-1\"") +
      scriptlines::Line("text", od::kMaxCutDepth, " \"0.5\"") + scriptlines::Line("click", win::IDOK) + "dialog " +
      std::to_string(tool_dialog::kTemplate) + "\n" +
      scriptlines::Line("choose", tool_dialog::kType, " \"Fresa piana\"") +
      scriptlines::Line("choose", tool_dialog::kToolList, " 0") + scriptlines::Line("click", win::IDOK);
  testsupport::write_bytes(dir.file("run.ui"), script);
  testsupport::write_bytes(dir.file("leaks.supp"), "leak:libOSMesa.so\n");
  const testsupport::ProgramRun run = testsupport::run_program(KARATOOL_PROGRAM, {},
                                                               {"KARATOOL_UI_SCRIPT=" + dir.file("run.ui"),
                                                                "XDG_CONFIG_HOME=" + dir.file("config"),
                                                                "XDG_RUNTIME_DIR=" + dir.path().string(),
                                                                "LSAN_OPTIONS=suppressions=" + dir.file("leaks.supp")});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = testsupport::read_bytes(nc);
  EXPECT_NE(text.find("Z-1.0000"), std::string::npos) << text.substr(0, 2000);
  EXPECT_NE(text.find("M30"), std::string::npos);
  // Between passes the tool stays above the pocket's clearance height of 5.
  EXPECT_EQ(text.find("Z0.0000\r\n"), std::string::npos);
  EXPECT_FALSE(testsupport::read_bytes(mdl).empty());
  const std::string program = testsupport::rs274();
  if (program.empty()) GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed";
  // The interpreter's tool table knows the database's tool numbers.
  std::string tools;
  for (int t = 1; t <= 99; ++t) tools += "T" + std::to_string(t) + " P" + std::to_string(t) + " D2.0\n";
  testsupport::write_bytes(dir.file("tools.tbl"), tools);
  std::string log;
  EXPECT_EQ(testsupport::interpret_nc(program, nc, dir.path(), &log, dir.file("tools.tbl")), 0) << log;
}

}  // namespace
