// The face-milling dialog, driven by control id.
#include "app/dialogs/face_milling_dialog.h"

#include <gtest/gtest.h>

#include "app/common/tool_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "engine/pocket/raster_facing.h"
#include "tests/app/dialogs/operation_dialog_fixture.h"

namespace {

using namespace operation_dialog;
using namespace face_dialog;
using dialogtest::Tool;

using FaceMillingDialogTest = dialogtest::OperationDialogTest;

// Runs the face-milling dialog against a scripted window and checks three things: what it shows on
// opening, what it does to g_machiningParams, and which parameters OK writes into the fixture's
// operation. Opening already changes the global set, while the operation receives parameters only
// through an accepted OK, so saved() tells the two apart. The fixture supplies a current tool of
// body radius 1, on which the opening stepover depends.
TEST_F(FaceMillingDialogTest, OpensResettingTheSetAndShowingTheTool) {
  MachiningParams& p = g_machiningParams;
  // Angle, method and style start at values the dialog must replace, whereas the clearance of 5
  // and the start distance of 0.5 must survive into the fields.
  p.cutAngle = 45;
  p.cutMethod = FACE_CUT_ONE_WAY;
  p.pocketStyle = 2;
  p.clearanceZ = 5;
  p.startDistance = 0.5;
  CFaceMillingDlg dlg;
  script.on_dialog(kTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.checked_radio(kAlternating, kOneWay), kAlternating);
        EXPECT_EQ(w.checked_radio(kConventional, kClimb), kClimb);
        EXPECT_EQ(w.text(kClearanceZ), "5.0000");
        EXPECT_EQ(w.text(kStartDistance), "0.5000");
        EXPECT_EQ(w.text(kStepover), "1.0000");
        EXPECT_EQ(w.text(kMaxCutDepth), "1.0000");
        EXPECT_EQ(w.text(kCutAngle), "0.0000");
        EXPECT_EQ(w.text(kToolText), "Current Tool: Piana 2");
        EXPECT_EQ(w.check(kUseRapids), 1);
        EXPECT_EQ(w.focus(), kSelectTool);
        EXPECT_EQ(w.picture(kPicture), kPocketPicture);
      })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  // A cancelled dialog has still reset the set.
  EXPECT_DOUBLE_EQ(p.cutAngle, 0.0);
  EXPECT_EQ(p.cutMethod, FACE_CUT_ALTERNATING);
  EXPECT_EQ(p.pocketStyle, 1);
  EXPECT_EQ(p.cutDirection, CUT_DIRECTION_CLIMB);
  EXPECT_FALSE(saved());
}

// The four pairs show that method and direction are stored independently of each other, while the
// pocket style stays 1 whatever is chosen.
TEST_F(FaceMillingDialogTest, TheRadiosStoreTheEnginesMethodAndDirection) {
  struct Case {
    int method, direction;
    std::int32_t storedMethod, storedDirection;
  };
  const Case cases[] = {
      {kOneWay, kConventional, FACE_CUT_ONE_WAY, CUT_DIRECTION_CONVENTIONAL},
      {kAlternating, kClimb, FACE_CUT_ALTERNATING, CUT_DIRECTION_CLIMB},
      {kOneWay, kClimb, FACE_CUT_ONE_WAY, CUT_DIRECTION_CLIMB},
      {kAlternating, kConventional, FACE_CUT_ALTERNATING, CUT_DIRECTION_CONVENTIONAL},
  };
  for (const Case& c : cases) {
    // Emptied for each case, because the saved values are looked up in the operation's list and
    // one left from the previous case could satisfy the check.
    operation.DeleteContents();
    CFaceMillingDlg dlg;
    script.on_dialog(kTemplate).click(c.method).click(c.direction).click(win::IDOK);
    EXPECT_EQ(dlg.DoModal(), win::IDOK);
    EXPECT_EQ(saved_int(PRM_CUT_METHOD), c.storedMethod);
    EXPECT_EQ(saved_int(PRM_CUT_DIRECTION), c.storedDirection);
    EXPECT_EQ(saved_int(PRM_POCKET_STYLE), 1);
    EXPECT_EQ(saved_int(PRM_ISLANDS_LAST), kFaceMillIslandsLast);
  }
}

// Moving the focus to another field is what evaluates and reformats the text, so the shown value
// is read after that: 90/4 becomes 22.5000. An empty field stays empty on screen and still saves
// 0.0.
TEST_F(FaceMillingDialogTest, TheCutAngleKeepsItsSign) {
  struct Case {
    const char* typed;
    const char* shown;
    double stored;
  };
  // An empty field leaves the 0.0 of the initialisation.
  const Case cases[] = {{"-30", "-30.0000", -30.0}, {"90/4", "22.5000", 22.5}, {"", "", 0.0}};
  for (const Case& c : cases) {
    operation.DeleteContents();
    CFaceMillingDlg dlg;
    std::string shown;
    script.on_dialog(kTemplate)
        .set_text(kCutAngle, c.typed)
        .focus(kZTop)
        .then([&](ui::Window& w) { shown = w.text(kCutAngle); })
        .focus(kCutAngle)
        .ok();
    EXPECT_EQ(dlg.DoModal(), win::IDOK);
    EXPECT_EQ(shown, c.shown);
    EXPECT_DOUBLE_EQ(saved_double(PRM_CUT_ANGLE), c.stored);
  }
}

// The fields accept expressions, and the sign rule differs between them: the Z levels stay
// negative (-2*1 gives -2.0), but a cut depth of -0.3 is saved as 0.3.
TEST_F(FaceMillingDialogTest, EnterStoresTheEvaluatedFields) {
  CFaceMillingDlg dlg;
  script.on_dialog(kTemplate)
      .set_text(kClearanceZ, "2+3")
      .set_text(kZTop, "-0.5")
      .set_text(kZBottom, "-2*1")
      .set_text(kMaxCutDepth, "-0.3")
      .set_text(kStepover, "0.4*2")
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_DOUBLE_EQ(saved_double(PRM_CLEARANCE_Z), 5.0);
  EXPECT_DOUBLE_EQ(saved_double(PRM_Z_TOP), -0.5);
  EXPECT_DOUBLE_EQ(saved_double(PRM_Z_BOTTOM), -2.0);
  EXPECT_DOUBLE_EQ(saved_double(PRM_MAX_CUT_DEPTH), 0.3);
  EXPECT_DOUBLE_EQ(saved_double(PRM_STEPOVER), 0.8);
  EXPECT_EQ(saved_int(PRM_USE_RAPIDS), 1);
}

TEST_F(FaceMillingDialogTest, WithoutAToolOkRefusesAndStaysOpen) {
  g_currentTool = MakeEmptyTool();
  CFaceMillingDlg dlg;
  // The refused OK leaves the dialog running, so the script needs the cancel to end it; DoModal
  // therefore returns IDCANCEL.
  script.on_dialog(kTemplate).click(win::IDOK).cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_EQ(message_texts()[0], kNoTool);
  EXPECT_FALSE(saved());
}

// Picking a tool refreshes the stepover to the new body radius, 0.75, but must not restore the
// rapids box, which opens checked and is cleared by the first click.
TEST_F(FaceMillingDialogTest, SelectingAToolKeepsTheUnckeckedRapids) {
  CFaceMillingDlg dlg;
  int rapids = -1;
  std::string stepover;
  script.on_dialog(kTemplate)
      .click(kUseRapids)
      .click(kSelectTool)
      .then([&](ui::Window& w) {
        rapids = w.check(kUseRapids);
        stepover = w.text(kStepover);
      })
      .click(win::IDOK);
  // Script for the nested tool dialog that the kSelectTool click opens; it has to be queued before
  // DoModal. The step sets g_currentTool itself, so the new tool counts although this dialog is
  // cancelled.
  script.on_dialog(tool_dialog::kTemplate).then([](ui::Window&) { g_currentTool = Tool(0.75, "Piana 1.5"); }).cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(rapids, 0);
  EXPECT_EQ(stepover, "0.7500");
  EXPECT_EQ(saved_int(PRM_USE_RAPIDS), 0);
}

}  // namespace
