// The profile dialog and the cut-depth, cut-width and approach/retract dialogs it
// opens, driven by control id.
#include "app/dialogs/profile_dialogs.h"

#include <gtest/gtest.h>

#include <set>

#include "app/common/tool_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "tests/app/dialogs/operation_dialog_fixture.h"

namespace {

using namespace operation_dialog;
using namespace profile_dialog;
using dialogtest::Tool;

using ProfileDialogTest = dialogtest::OperationDialogTest;

// Scripts the profile dialog and its sub-dialogs and checks the controls, the global machining
// parameters and the parameters saved into the operation. Scripts are queued before DoModal; a
// button that opens a sub-dialog uses the next script queued for that template, so their order
// matters when one is opened several times. Sub-dialogs leave their results in g_machiningParams,
// and OK on the profile saves from there into the operation. This first test fills the globals
// with unusual values to show which ones opening resets and which it keeps.
TEST_F(ProfileDialogTest, OpensResetWhateverThePreviousProfileUsed) {
  MachiningParams& p = g_machiningParams;
  // Offset side, compensation, closed-curve choices, stock and chamfer must come back neutral.
  // Clearance, the return to safe Z and the start and entry points must be kept.
  p.offsetSide = -1;
  p.cutterCompensation = 2;
  p.closedSide = 1;
  p.closedDirection = 1;
  p.finishStock = 0.2;
  p.chamferDistance = 0.3;
  p.chamferDepth = 0.4;
  p.clearanceZ = 5;
  p.returnToSafeZ = 1;
  p.startX = 1;
  p.startY = 2;
  p.startZ = 3;
  p.entryX = -1;
  CProfileParamsDlg dlg;
  // Set by the caller before DoModal, because it decides whether the closed-curve controls apply.
  dlg.m_bClosedCurve = 1;
  script.on_dialog(kTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.checked_radio(kOffsetLeft, kOffsetNone), kOffsetNone);
        EXPECT_EQ(w.checked_radio(kCompLeft, kCompNone), kCompNone);
        EXPECT_EQ(w.checked_radio(kInside, kOutside), kInside);
        EXPECT_EQ(w.checked_radio(kClockwise, kCounterClockwise), kClockwise);
        for (int id : {kStock, kChamferDistance, kChamferDepth}) EXPECT_EQ(w.text(id), "0.0000");
        EXPECT_EQ(w.text(kClearanceZ), "5.0000");
        EXPECT_EQ(w.text(kStartPoint), "1.0000, 2.0000, 3.0000");
        EXPECT_EQ(w.text(kEntryPoint), "-1.0000, 0.0000, 0.0000");
        EXPECT_EQ(w.check(kUseRapids), 1);
        EXPECT_EQ(w.check(kReturnSafeZ), 1);
        EXPECT_EQ(w.check(kReturnToStart), 0);
        EXPECT_EQ(w.focus(), kSelectTool);
        // With no offset there is no side to leave stock on, so these fields are off.
        EXPECT_FALSE(w.enabled(kStock));
        EXPECT_FALSE(w.enabled(kChamferDistance));
      })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  // The test never sets these two; they are filled in by the dialog itself.
  EXPECT_DOUBLE_EQ(p.chordTolerance, 0.0001);
  EXPECT_DOUBLE_EQ(p.arcMaxRadius, 200.0);
}

TEST_F(ProfileDialogTest, SelectingAToolSetsTheStepover) {
  CProfileParamsDlg dlg;
  std::string tool;
  script.on_dialog(kTemplate).click(kSelectTool).then([&](ui::Window& w) { tool = w.text(kToolText); }).cancel();
  script.on_dialog(tool_dialog::kTemplate).then([](ui::Window&) { g_currentTool = Tool(0.5, "Piana 1"); }).cancel();
  dlg.DoModal();
  // The step-over is written when the tool is selected, so it stays at the new radius although the
  // profile dialog is cancelled.
  EXPECT_DOUBLE_EQ(g_machiningParams.stepover, 0.5);
  EXPECT_EQ(tool, "Current Tool: Piana 1");
}

// What the offset radios enable, by chain and tool type.
struct EnableCase {
  int closed;
  int toolType;
  int offset;
  std::set<int> enabled;  // among the closed-curve group, the stock and the chamfer fields
};

TEST_F(ProfileDialogTest, TheOffsetSideEnablesTheFieldsThatApply) {
  const std::set<int> chamfer{kChamferDistanceLabel, kChamferDistance, kChamferDepthLabel, kChamferDepth};
  // An offset on either side turns the stock on, and the chamfer fields too if the tool is a
  // chamfer tool. On a closed chain an offset goes with inside and outside, no offset with the two
  // directions. An open chain without offset enables nothing.
  const EnableCase cases[] = {
      {0, TOOL_FLAT, kOffsetLeft, {kStockLabel, kStock}},
      {0,
       kChamferToolType,
       kOffsetLeft,
       {kStockLabel, kStock, kChamferDistanceLabel, kChamferDistance, kChamferDepthLabel, kChamferDepth}},
      {1, TOOL_FLAT, kOffsetRight, {kClosedGroup, kInside, kOutside, kStockLabel, kStock}},
      {1, TOOL_FLAT, kOffsetNone, {kClosedGroup, kClockwise, kCounterClockwise}},
      {0, kChamferToolType, kOffsetNone, {}},
  };
  // Every id of these groups is checked in each case, so a control that is on without being listed
  // fails too.
  const int all[] = {
      kClosedGroup,          kInside,          kOutside,           kClockwise,   kCounterClockwise, kStockLabel, kStock,
      kChamferDistanceLabel, kChamferDistance, kChamferDepthLabel, kChamferDepth};
  for (const EnableCase& c : cases) {
    g_currentTool = Tool(1.0, "Utensile", c.toolType);
    CProfileParamsDlg dlg;
    dlg.m_bClosedCurve = c.closed;
    // From the other side first, so that the click changes something.
    script.on_dialog(kTemplate)
        .click(c.offset == kOffsetNone ? kOffsetLeft : kOffsetNone)
        .click(c.offset)
        .then([&](ui::Window& w) {
          for (int id : all)
            EXPECT_EQ(w.enabled(id), c.enabled.count(id) == 1) << c.closed << " " << c.offset << " " << id;
        })
        .cancel();
    dlg.DoModal();
  }
}

TEST_F(ProfileDialogTest, OkStoresWhatTheUserChose) {
  // The chamfer fields are enabled only for this tool type together with an offset, which the
  // script selects first.
  g_currentTool = Tool(1.0, "Smusso", kChamferToolType);
  CProfileParamsDlg dlg;
  dlg.m_bClosedCurve = 1;
  script.on_dialog(kTemplate)
      .click(kOffsetRight)
      .click(kOutside)
      .click(kCompLeft)
      .set_text(kClearanceZ, "2*5")
      .set_text(kStartDistance, "-0.5")
      .set_text(kStock, "0.05")
      .set_text(kChamferDistance, "-0.2")
      .set_text(kChamferDepth, "0.1")
      .click(kUseRapids)
      .click(kReturnToStart)
      .click(kNoEntryPoint)
      .click(kReturnSafeZ)
      .focus(kChamferDepth)
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(operation.m_params.size(), kProfileParamSet.size());
  // The right side is stored as -1; further down, compensation on the left is stored as 1.
  EXPECT_EQ(saved_int(PRM_OFFSET_SIDE), -1);
  EXPECT_EQ(saved_int(PRM_CLOSED_SIDE), 1);
  EXPECT_EQ(saved_int(PRM_CUTTER_COMPENSATION), 1);
  EXPECT_DOUBLE_EQ(saved_double(PRM_CLEARANCE_Z), 10.0);
  // Start distance and chamfer distance lose the sign they were typed with, so -0.5 is saved as
  // 0.5.
  EXPECT_DOUBLE_EQ(saved_double(PRM_START_DISTANCE), 0.5);
  EXPECT_DOUBLE_EQ(saved_double(PRM_FINISH_STOCK), 0.05);
  EXPECT_DOUBLE_EQ(saved_double(PRM_DBL_225), 0.2);
  EXPECT_DOUBLE_EQ(saved_double(PRM_DBL_226), 0.1);
  // Rapids are on when the dialog opens, so a single click turns them off; the other boxes clicked
  // start cleared.
  EXPECT_EQ(saved_int(PRM_USE_RAPIDS), 0);
  EXPECT_EQ(saved_int(PRM_RETURN_TO_START), 1);
  EXPECT_EQ(saved_int(PRM_NO_ENTRY_POINT), 1);
  EXPECT_EQ(saved_int(PRM_RETURN_TO_SAFE_Z), 1);
}

TEST_F(ProfileDialogTest, ClosedCurveDirectionIsStoredWithoutOffset) {
  CProfileParamsDlg dlg;
  dlg.m_bClosedCurve = 1;
  // No offset radio is clicked: the dialog opens without offset, the state in which the direction
  // of a closed curve applies.
  script.on_dialog(kTemplate).click(kCounterClockwise).click(kCompRight).click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(saved_int(PRM_OFFSET_SIDE), 0);
  EXPECT_EQ(saved_int(PRM_CLOSED_DIRECTION), 1);
  EXPECT_EQ(saved_int(PRM_CUTTER_COMPENSATION), 2);
}

TEST_F(ProfileDialogTest, WithoutAToolOkRefusesAndStaysOpen) {
  g_currentTool = MakeEmptyTool();
  CProfileParamsDlg dlg;
  // The cancel ends the dialog that the refused OK left open.
  script.on_dialog(kTemplate).click(win::IDOK).cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_EQ(message_texts()[0], kNoTool);
  EXPECT_FALSE(saved());
}

// The cut-depth dialog stores the levels into the profile's set; opened again it
// shows them; Cancel stores nothing.
TEST_F(ProfileDialogTest, TheCutDepthDialogStoresTheLevels) {
  using namespace cut_depth_dialog;
  CProfileParamsDlg dlg;
  std::string shown;
  int safeZ = -1;
  // The three clicks on the cut-depth button use up the three scripts below in turn: one stores,
  // one reads back, one is cancelled.
  script.on_dialog(profile_dialog::kTemplate)
      .click(profile_dialog::kCutDepth)
      .click(profile_dialog::kCutDepth)
      .then([&](ui::Window& w) { safeZ = w.check(kReturnSafeZ); })
      .click(profile_dialog::kCutDepth)
      .click(win::IDOK);
  // The Z levels keep their sign, -2*1.5 giving -3, while the depth per cut is stored as a
  // positive 0.5.
  script.on_dialog(cut_depth_dialog::kTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.text(kZTop), "0.0000");
        EXPECT_EQ(w.picture(kPicture), kBitmap);
      })
      .set_text(kZTop, "-0.1")
      .set_text(kZBottom, "-2*1.5")
      .set_text(kMaxCutDepth, "-0.5")
      .set_text(kRetract, "0.25")
      .click(kSafeZ)
      .ok();
  // Reopening shows the evaluated numbers and not the expressions typed.
  script.on_dialog(cut_depth_dialog::kTemplate)
      .then([&](ui::Window& w) {
        EXPECT_EQ(w.text(kZTop), "-0.1000");
        EXPECT_EQ(w.text(kZBottom), "-3.0000");
        EXPECT_EQ(w.text(kMaxCutDepth), "0.5000");
        EXPECT_EQ(w.text(kRetract), "0.2500");
        EXPECT_EQ(w.check(kSafeZ), 1);
      })
      .ok();
  // Changes a level and the safe Z box, then cancels. The values saved at the end must still be
  // -0.1 and 1.
  script.on_dialog(cut_depth_dialog::kTemplate).set_text(kZTop, "9").click(kSafeZ).cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // The box ticked in the sub-dialog also shows in the profile dialog's own safe Z check.
  EXPECT_EQ(safeZ, 1);
  EXPECT_DOUBLE_EQ(saved_double(PRM_Z_TOP), -0.1);
  EXPECT_DOUBLE_EQ(saved_double(PRM_Z_BOTTOM), -3.0);
  EXPECT_DOUBLE_EQ(saved_double(PRM_MAX_CUT_DEPTH), 0.5);
  EXPECT_DOUBLE_EQ(saved_double(PRM_DBL_233), 0.25);
  EXPECT_EQ(saved_int(PRM_RETURN_TO_SAFE_Z), 1);
}

TEST_F(ProfileDialogTest, TheCutWidthDialogStoresTheStepoverAndThePasses) {
  using namespace cut_width_dialog;
  CProfileParamsDlg dlg;
  // The tool comes first because it sets the step-over that the cut-width dialog opens with; that
  // dialog is then opened twice, once to type and once to read back.
  script.on_dialog(profile_dialog::kTemplate)
      .click(kSelectTool)
      .click(profile_dialog::kCutWidth)
      .click(profile_dialog::kCutWidth)
      .click(win::IDOK);
  script.on_dialog(tool_dialog::kTemplate).then([](ui::Window&) { g_currentTool = Tool(0.5, "Piana 1"); }).cancel();
  // Moving the focus away from the passes field turns -3 into 3 before OK is reached.
  script.on_dialog(cut_width_dialog::kTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.text(kSideStep), "0.5000");  // the tool's radius, set by "Seleziona utensile"
        EXPECT_EQ(w.text(kPasses), "1");         // the cut alone
        EXPECT_EQ(w.picture(kPicture2), kBitmap);
      })
      .set_text(kSideStep, "0.3*2")
      .set_text(kPasses, "-3")
      .focus(kSideStep)
      .then([](ui::Window& w) { EXPECT_EQ(w.text(kPasses), "3"); })
      .ok();
  // Shown back as typed.
  script.on_dialog(cut_width_dialog::kTemplate).then([](ui::Window& w) { EXPECT_EQ(w.text(kPasses), "3"); }).ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_DOUBLE_EQ(saved_double(PRM_STEPOVER), 0.6);
  // The field counts the cut itself and the parameter does not: 3 passes are stored as 2, and a
  // stored 0 would show as 1.
  EXPECT_EQ(saved_int(PRM_INT_21), 2);  // the passes beside the cut
}

TEST_F(ProfileDialogTest, TheCutWidthDialogRefusesPassesOutOfRange) {
  using namespace cut_width_dialog;
  // The two values just outside the accepted range of 1 to 100.
  for (const char* typed : {"0", "101"}) {
    SCOPED_TRACE(typed);
    // Differs from what either typed value could give, so any store by the refused OK would show.
    g_machiningParams.extraSidePasses = 4;
    CCutWidthDlg dlg;
    script.expect_message("Il numero di passate deve essere compreso tra 1 e 100.");
    script.on_dialog(cut_width_dialog::kTemplate).set_text(kPasses, typed).ok().cancel();
    EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
    EXPECT_EQ(g_machiningParams.extraSidePasses, 4);
  }
}

// One row pairs an approach radio with a retract radio and gives the lead type and picture
// expected of each.
struct LeadCase {
  int approachRadio, retractRadio;
  int leadIn, leadOut;
  int approachPicture, retractPicture;
};

TEST_F(ProfileDialogTest, TheApproachRetractRadiosAreTheLeadTypes) {
  using namespace approach_dialog;
  // Radio ids and types do not run in parallel on both sides: 304 is type 2 and 305 type 3, but on
  // the retract side 313 is type 2 and 314 type 3.
  const LeadCase cases[] = {
      {301, 311, 0, 0, 1901, 1911},
      {303, 312, 1, 1, 1902, 1912},
      {304, 314, 2, 3, 1903, 1914},
      {305, 313, 3, 2, 1904, 1913},
  };
  for (const LeadCase& c : cases) {
    // Removes what the preceding case saved, so the lead types read below come from this run.
    operation.DeleteContents();
    CProfileParamsDlg dlg;
    script.on_dialog(profile_dialog::kTemplate).click(kLeads).click(win::IDOK);
    script.on_dialog(approach_dialog::kTemplate)
        .click(c.approachRadio)
        .click(c.retractRadio)
        .then([&](ui::Window& w) {
          EXPECT_EQ(w.picture(kPicture), c.approachPicture);
          EXPECT_EQ(w.picture(kPicture2), c.retractPicture);
        })
        .click(win::IDOK);
    EXPECT_EQ(dlg.DoModal(), win::IDOK);
    EXPECT_EQ(saved_int(PRM_LEAD_IN_TYPE), c.leadIn);
    EXPECT_EQ(saved_int(PRM_LEAD_OUT_TYPE), c.leadOut);
  }
}

TEST_F(ProfileDialogTest, TheApproachRetractDialogStoresTheLeads) {
  using namespace approach_dialog;
  MachiningParams& p = g_machiningParams;
  // Type 3 has to open with the approach arc checked, and type 1 on the other side with the
  // perpendicular retract.
  p.leadInType = 3;
  p.leadInRadius = 0.4;
  p.leadOutType = 1;
  p.leadOutDistance = 0.7;
  CApproachRetractDlg reopened;
  script.on_dialog(approach_dialog::kTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.check(kApproachArc), 1);
        EXPECT_EQ(w.check(kRetractPerpendicular), 1);
        EXPECT_EQ(w.text(kApproachRadius), "0.4000");
        EXPECT_EQ(w.text(kRetractDistance), "0.7000");
      })
      .set_text(kApproachDistance, "-0.25")
      .set_text(kApproachAngle, "-45")
      .set_text(kRetractRadius, "1/2")
      .set_text(kRetractAngle, "90")
      .ok();
  EXPECT_EQ(reopened.DoModal(), win::IDOK);
  EXPECT_EQ(p.leadInType, 3);
  EXPECT_EQ(p.leadOutType, 1);
  // Distances are stored without their sign, -0.25 as 0.25, while an angle keeps it, as -45 shows.
  // Approach radius and retract distance were not typed and must come through OK unchanged.
  EXPECT_DOUBLE_EQ(p.leadInDistance, 0.25);
  EXPECT_DOUBLE_EQ(p.leadInRadius, 0.4);
  EXPECT_DOUBLE_EQ(p.leadInAngle, -45.0);
  EXPECT_DOUBLE_EQ(p.leadOutDistance, 0.7);
  EXPECT_DOUBLE_EQ(p.leadOutRadius, 0.5);
  EXPECT_DOUBLE_EQ(p.leadOutAngle, 90.0);

  // Starts from the values the first dialog stored. Cancel must drop both the radio click and the
  // typed 9, leaving type 3 and radius 0.4.
  CApproachRetractDlg cancelled;
  script.on_dialog(approach_dialog::kTemplate).click(kApproachNone).set_text(kApproachRadius, "9").cancel();
  EXPECT_EQ(cancelled.DoModal(), win::IDCANCEL);
  EXPECT_EQ(p.leadInType, 3);
  EXPECT_DOUBLE_EQ(p.leadInRadius, 0.4);
}

}  // namespace
