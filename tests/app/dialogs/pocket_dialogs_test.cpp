// The pocket dialog and its entry and exit methods, driven by control id.
#include "app/dialogs/pocket_dialogs.h"

#include <gtest/gtest.h>

#include <set>

#include "app/common/tool_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "model/entry_method.h"
#include "tests/app/dialogs/operation_dialog_fixture.h"

namespace {

using namespace operation_dialog;
using namespace pocket_dialog;
using dialogtest::Tool;

// Plays scripted clicks and typing into the pocket dialog and its entry, exit and tool
// sub-dialogs, then checks what they show, refuse and store. A test queues its steps with
// script.on_dialog before DoModal, which plays them on the dialog with the matching template. The
// lambdas given to then read controls while the dialog is open; the checks on stored values follow
// once it has closed. Results land in two places: the operation's saved parameters, filled by OK,
// and g_machiningParams, which the dialogs share. This constant is the message style expected of
// the refusals.
constexpr unsigned kWarningStyle = win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL;

class PocketDialogTest : public dialogtest::OperationDialogTest {
 protected:
  // A pocket operation of the document with its tool and, when given, its stock.
  COperation* add_pocket(double toolRadius, const double* stock) {
    // The document takes the raw pointer, and TearDown deletes it.
    auto* op = new COperation;
    op->m_nKind = OP_POCKET;
    op->m_tool = Tool(toolRadius, "Piana");
    // A null stock leaves the parameter out altogether instead of storing 0.
    if (stock) op->m_params.push_back(new CParameter(PRM_FINISH_STOCK, *stock));
    document.push_back(op);
    return op;
  }
  // The list holds raw pointers, so each operation is emptied and then deleted here, before the
  // base fixture is torn down.
  void TearDown() override {
    for (COperation* op : document) {
      op->DeleteContents();
      delete op;
    }
    dialogtest::OperationDialogTest::TearDown();
  }
  OperationList document;
};

TEST_F(PocketDialogTest, OpensWithTheToolsRadiusAndDescription) {
  struct Case {
    double radius;
    const char* shown;
    const char* tool;
  };
  // The empty tool has radius 0 and no description, so its label stops right after the colon and
  // space.
  const Case cases[] = {{1.0, "1.0000", "Current Tool: Piana 2"}, {0.0, "0.0000", "Current Tool: "}};
  for (const Case& c : cases) {
    g_currentTool = c.radius > 0 ? Tool(c.radius, "Piana 2") : MakeEmptyTool();
    CPocketParamsDlg dlg(nullptr, &document);
    script.on_dialog(kTemplate)
        .then([&](ui::Window& w) {
          EXPECT_EQ(w.text(kStepover), c.shown);
          EXPECT_EQ(w.text(kMaxCutDepth), c.shown);
          EXPECT_EQ(w.text(kToolText), c.tool);
          EXPECT_EQ(w.text(kEntryName), "Plunge");
          EXPECT_EQ(w.text(kExitName), "Straight Up");
          EXPECT_EQ(w.check(kUseRapids), 1);
          EXPECT_EQ(w.check(kSegmentation), 0);
          // checked_radio takes the first and last id of a group and gives the id of the checked
          // one.
          EXPECT_EQ(w.checked_radio(kFull, kRemachine), kFull);
          EXPECT_EQ(w.checked_radio(kConventional, kClimb), kClimb);
          EXPECT_EQ(w.focus(), kSelectTool);
          EXPECT_EQ(w.picture(kPicture), kPocketPicture);
        })
        .cancel();
    EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  }
}

TEST_F(PocketDialogTest, WithoutAToolOkRefusesAndStaysOpen) {
  g_currentTool = MakeEmptyTool();
  CPocketParamsDlg dlg(nullptr, &document);
  // The refused OK leaves the dialog open, so the script needs the cancel to end it; the IDCANCEL
  // result shows that OK did not close it.
  script.on_dialog(kTemplate).click(win::IDOK).cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, kNoTool);
  EXPECT_EQ(script.messages()[0].caption, "Warning!");
  EXPECT_EQ(script.messages()[0].style, kWarningStyle);
  EXPECT_FALSE(saved());
}

TEST_F(PocketDialogTest, EnterStoresTheEvaluatedFields) {
  struct Case {
    int id;
    const char* typed;
    int param;
    double stored;
  };
  // Step-over, cut depth and start distance are stored without their sign, so -1.5 becomes 1.5.
  // The Z levels keep theirs: -5+1 is stored as -4.
  const Case cases[] = {
      {kStepover, "2*3", PRM_STEPOVER, 6.0},
      {kStepover, "-1.5", PRM_STEPOVER, 1.5},
      {kMaxCutDepth, "-0.25", PRM_MAX_CUT_DEPTH, 0.25},
      {kStartDistance, "-2", PRM_START_DISTANCE, 2.0},
      {kClearanceZ, "-5+1", PRM_CLEARANCE_Z, -4.0},
      {kZBottom, "-1.5", PRM_Z_BOTTOM, -1.5},
      {kZTop, "0.5*2", PRM_Z_TOP, 1.0},
      {pocket_dialog::kStock, "0.1", PRM_FINISH_STOCK, 0.1},
      {kFinishCut, "1/4", PRM_BOTTOM_FINISH_CUT, 0.25},
  };
  for (const Case& c : cases) {
    // Clears the parameters of the preceding case, so that saved_double cannot find an old value.
    operation.DeleteContents();
    CPocketParamsDlg dlg(nullptr, &document);
    script.on_dialog(kTemplate).set_text(c.id, c.typed).ok();
    EXPECT_EQ(dlg.DoModal(), win::IDOK) << c.typed;
    EXPECT_DOUBLE_EQ(saved_double(c.param), c.stored) << c.typed;
  }
}

TEST_F(PocketDialogTest, ABadExpressionOnOkStoresNothing) {
  CPocketParamsDlg dlg(nullptr, &document);
  int focus = 0;
  // The valid 0.5 comes with an unfinished expression in another field, to show that one bad field
  // holds back the good ones too: the step-over stays 0.0.
  script.on_dialog(kTemplate)
      .set_text(kStepover, "0.5")
      .set_text(kZTop, "2*(")
      .ok()
      .then([&](ui::Window& w) { focus = w.focus(); })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_EQ(focus, kZTop);
  EXPECT_FALSE(saved());
  EXPECT_DOUBLE_EQ(g_machiningParams.stepover, 0.0);
  // The refusal shows as focus on the failing field, with no message box.
  EXPECT_TRUE(script.messages().empty());
}

TEST_F(PocketDialogTest, TheCutDirectionRadiosStoreTheEnginesPairing) {
  struct Case {
    int radio;
    int stored;
  };
  // Climb is already checked when the dialog opens, so the second case clicks a radio that does
  // not change and must still store its value.
  for (const Case c : {Case{kConventional, CUT_DIRECTION_CONVENTIONAL}, Case{kClimb, CUT_DIRECTION_CLIMB}}) {
    operation.DeleteContents();
    CPocketParamsDlg dlg(nullptr, &document);
    script.on_dialog(kTemplate).click(c.radio).click(win::IDOK);
    EXPECT_EQ(dlg.DoModal(), win::IDOK);
    EXPECT_EQ(saved_int(PRM_CUT_DIRECTION), c.stored);
  }
  EXPECT_EQ(CUT_DIRECTION_CONVENTIONAL, 1);  // the engine's reading
}

TEST_F(PocketDialogTest, RemachiningTakesTheLastPocketOfTheDocument) {
  // The last pocket has radius 1.5 and stock 0.1, which gives 1.6. The first pocket, with 0.5, is
  // too early, and the profile with radius 3.0 must be passed over although it ends the list.
  const double stock = 0.1;
  add_pocket(0.5, nullptr);
  add_pocket(1.5, &stock);
  auto* profile = new COperation;
  profile->m_nKind = OP_PROFILE;
  profile->m_tool = Tool(3.0, "Grande");
  document.push_back(profile);
  CPocketParamsDlg dlg(nullptr, &document);
  script.on_dialog(kTemplate).click(kRemachine).click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // The style is stored as a number: 2 for remachining, 0 for a full pocket.
  EXPECT_EQ(saved_int(PRM_POCKET_STYLE), 2);
  EXPECT_DOUBLE_EQ(saved_double(PRM_REMACHINE_RADIUS), 1.5 + 0.1);
}

TEST_F(PocketDialogTest, RemachiningWithoutAPreviousPocketRefusesAndStaysOpen) {
  CPocketParamsDlg dlg(nullptr, &document);
  // The first OK is refused, the switch to the full pocket removes the reason and the second OK
  // goes through, so the single message belongs to the first.
  script.on_dialog(kTemplate).click(kRemachine).click(win::IDOK).click(kFull).click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  ASSERT_EQ(message_texts().size(), 1u);
  EXPECT_EQ(message_texts()[0], kNoPreviousPocket);
  EXPECT_EQ(script.messages()[0].style, kWarningStyle);
  EXPECT_EQ(saved_int(PRM_POCKET_STYLE), 0);
}

// The check boxes the user changed survive a refresh of the dialog (tool, entry, exit).
TEST_F(PocketDialogTest, ARefreshKeepsTheUsersCheckBoxes) {
  for (int button : {kSelectTool, kEntrySelect, kExitSelect}) {
    operation.DeleteContents();
    CPocketParamsDlg dlg(nullptr, &document);
    // Starting from -1 tells a step that never ran from a check box that reads 0.
    int rapids = -1, segmentation = -1;
    script.on_dialog(kTemplate)
        .click(kUseRapids)
        .click(kSegmentation)
        .click(button)
        .then([&](ui::Window& w) {
          rapids = w.check(kUseRapids);
          segmentation = w.check(kSegmentation);
        })
        .click(win::IDOK);
    EXPECT_EQ(dlg.DoModal(), win::IDOK);
    // Rapids opens checked and segmentation unchecked, so one click turns each the other way; a
    // refresh that reloaded the defaults would give 1 and 0.
    EXPECT_EQ(rapids, 0) << button;
    EXPECT_EQ(segmentation, 1) << button;
    EXPECT_EQ(saved_int(PRM_USE_RAPIDS), 0) << button;
  }
}

TEST_F(PocketDialogTest, SelectingAToolShowsItsRadius) {
  CPocketParamsDlg dlg(nullptr, &document);
  std::string stepover, depth, tool;
  // Z top is typed but not yet saved when the tool changes. It has to survive the refresh, while
  // step-over and depth take the new radius.
  script.on_dialog(kTemplate)
      .set_text(kZTop, "3")
      .click(kSelectTool)
      .then([&](ui::Window& w) {
        stepover = w.text(kStepover);
        depth = w.text(kMaxCutDepth);
        tool = w.text(kToolText);
      })
      .cancel();
  // This script plays while the pocket dialog is still open. The lambda sets the global tool
  // itself, so the choice counts even though the tool dialog ends with cancel.
  script.on_dialog(tool_dialog::kTemplate)
      .then([](ui::Window&) { g_currentTool = Tool(0.25, "Sferica 0.5", TOOL_BALL); })
      .cancel();
  dlg.DoModal();
  EXPECT_EQ(stepover, "0.2500");
  EXPECT_EQ(depth, "0.2500");
  EXPECT_EQ(tool, "Current Tool: Sferica 0.5");
  // Read after the dialog has closed: the typed 3 was kept and reformatted.
  EXPECT_EQ(dlg.text(kZTop), "3.0000");
}

// ---- entry methods

struct EntryCase {
  int radio;
  EntryMethod method;
  const char* name;
  std::set<int> enabled;
  int picture;
};

TEST_F(PocketDialogTest, EachEntryMethodEnablesItsFieldsAndPicture) {
  const EntryCase cases[] = {
      {247, ENTRY_PLUNGE, "Plunge", {}, 180},
      {248, ENTRY_PREDRILLED, "Pre-Drilled Hole", {261, 260, 257}, 183},
      {249, ENTRY_CURVED_RAMP, "Curves Ramp", {255, 256}, 181},
      {250, ENTRY_STRAIGHT_RAMP, "Straight Ramp", {253, 254}, 182},
      {251, ENTRY_HELIX, "Helix", {253, 254, 255, 256}, 184},
      {252, ENTRY_OPEN_SIDE, "Open Side", {262, 263, 264, 258, 259}, 185},
  };
  for (const EntryCase& c : cases) {
    CPocketParamsDlg dlg(nullptr, &document);
    std::string name;
    // The name is read after the entry dialog has closed with OK and before the pocket dialog is
    // cancelled.
    script.on_dialog(kTemplate).click(kEntrySelect).then([&](ui::Window& w) { name = w.text(kEntryName); }).cancel();
    script.on_dialog(entry_dialog::kTemplate)
        .click(c.radio)
        .then([&](ui::Window& w) {
          // The click sets the method in the global at once, ahead of OK.
          EXPECT_EQ(g_machiningParams.entryMethod, c.method);
          // Tests both directions, so a field wrongly left on fails as well: for Helix, 253 to 256
          // are on and 257 to 264 off.
          for (int id = 253; id <= 264; ++id) EXPECT_EQ(w.enabled(id), c.enabled.count(id) == 1) << c.name << " " << id;
          EXPECT_EQ(w.picture(kPicture), c.picture);
        })
        .click(win::IDOK);
    dlg.DoModal();
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(PocketEntryName(c.method), c.name);
  }
}

TEST_F(PocketDialogTest, CancellingTheEntryDialogKeepsTheMethod) {
  g_machiningParams.entryMethod = ENTRY_PLUNGE;
  CPocketEntryDlg dlg;
  script.on_dialog(entry_dialog::kTemplate)
      .click(entry_dialog::kHelix)
      .set_text(entry_dialog::kRampAngle, "7")
      .click(win::IDCANCEL);
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  // A radio click changes the global straight away, so Cancel has to put the old method back; the
  // typed 7 must not arrive either.
  EXPECT_EQ(g_machiningParams.entryMethod, ENTRY_PLUNGE);
  EXPECT_DOUBLE_EQ(g_machiningParams.rampAngle, 0.0);
}

// The sub-dialogs open with the values set before: OK without typing changes none.
TEST_F(PocketDialogTest, SubDialogsOpenWithTheCurrentValues) {
  // A reference, so the checks at the end read what the dialogs left in the global.
  MachiningParams& p = g_machiningParams;
  p.entryMethod = ENTRY_HELIX;
  p.rampAngle = 5;
  p.helixRadius = 0.75;
  p.exitMethod = 1;
  p.exitRadius = 0.3;
  p.exitLift = -0.2;
  CPocketEntryDlg entry;
  script.on_dialog(entry_dialog::kTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.checked_radio(entry_dialog::kFirstRadio, entry_dialog::kLastRadio), entry_dialog::kHelix);
        EXPECT_EQ(w.text(entry_dialog::kRampAngle), "5.0000");
        EXPECT_EQ(w.text(entry_dialog::kHelixRadius), "0.7500");
      })
      .ok();
  EXPECT_EQ(entry.DoModal(), win::IDOK);
  CPocketExitDlg exit;
  script.on_dialog(exit_dialog::kTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.checked_radio(exit_dialog::kFirstRadio, exit_dialog::kLastRadio), exit_dialog::kArcTangent);
        EXPECT_EQ(w.text(exit_dialog::kRadius), "0.3000");
        EXPECT_EQ(w.text(exit_dialog::kLift), "-0.2000");
      })
      .ok();
  EXPECT_EQ(exit.DoModal(), win::IDOK);
  EXPECT_EQ(p.entryMethod, ENTRY_HELIX);
  EXPECT_DOUBLE_EQ(p.rampAngle, 5);
  EXPECT_DOUBLE_EQ(p.helixRadius, 0.75);
  EXPECT_EQ(p.exitMethod, 1);
  EXPECT_DOUBLE_EQ(p.exitRadius, 0.3);
  EXPECT_DOUBLE_EQ(p.exitLift, -0.2);
}

TEST_F(PocketDialogTest, TheEntryDialogStoresRampAndHelixNotTheOpenSidePoint) {
  CPocketEntryDlg dlg;
  // A copy by value, taken before the dialog runs, to compare the start point with afterwards.
  const MachiningParams before = g_machiningParams;
  script.on_dialog(entry_dialog::kTemplate)
      .click(entry_dialog::kHelix)
      .set_text(entry_dialog::kRampAngle, "-3*2")
      .set_text(entry_dialog::kHelixRadius, "-0.5")
      .click(entry_dialog::kOpenSide)
      .set_text(entry_dialog::kOpenSideX, "4")
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // The ramp angle keeps its sign, -3*2 giving -6, while the helix radius loses it. The method is
  // that of the last radio clicked, not the one chosen while typing.
  EXPECT_DOUBLE_EQ(g_machiningParams.rampAngle, -6.0);
  EXPECT_DOUBLE_EQ(g_machiningParams.helixRadius, 0.5);
  EXPECT_EQ(g_machiningParams.entryMethod, ENTRY_OPEN_SIDE);
  EXPECT_DOUBLE_EQ(g_machiningParams.startX, before.startX);
}

TEST_F(PocketDialogTest, SelectingTheHoleToolKeepsTheOperationsTool) {
  CPocketEntryDlg dlg;
  std::string hole;
  script.on_dialog(entry_dialog::kTemplate)
      .click(entry_dialog::kHole)
      .click(entry_dialog::kSelectHole)
      .then([&](ui::Window& w) { hole = w.text(entry_dialog::kHoleTool); })
      .click(win::IDOK);
  // The tool dialog works on g_currentTool, also when it picks a hole tool. The entry dialog must
  // therefore move the choice to g_holeTool and bring the operation's own tool back.
  script.on_dialog(tool_dialog::kTemplate)
      .then([](ui::Window&) { g_currentTool = Tool(0.2, "Punta 0.4", 6); })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(hole, "Punta 0.4");
  EXPECT_EQ(ToolTextView(g_holeTool.description), "Punta 0.4");
  EXPECT_EQ(ToolTextView(g_currentTool.description), "Piana 2");
}

// One row per exit radio; enabled lists the ids between 269 and 272 that must be on.
struct ExitCase {
  int radio;
  int method;
  const char* name;
  std::set<int> enabled;
  int picture;
};

TEST_F(PocketDialogTest, EachExitMethodEnablesItsFieldsAndPicture) {
  const ExitCase cases[] = {
      {266, 0, "Straight Up", {}, 188},
      {267, 1, "Arc Tangent from Wall", {269, 270, 271, 272}, 189},
      {268, 2, "Perpendicular from Wall", {271, 272}, 187},
  };
  for (const ExitCase& c : cases) {
    // Starts from a method other than the one clicked, so that the click changes something and
    // Cancel has something to restore: method 0 starts from 1, the others from 0.
    g_machiningParams.exitMethod = c.method == 0 ? 1 : 0;
    CPocketExitDlg dlg;
    script.on_dialog(exit_dialog::kTemplate)
        .click(c.radio)
        .then([&](ui::Window& w) {
          EXPECT_EQ(g_machiningParams.exitMethod, c.method);
          for (int id = 269; id <= 272; ++id) EXPECT_EQ(w.enabled(id), c.enabled.count(id) == 1) << c.name << " " << id;
          EXPECT_EQ(w.picture(kPicture), c.picture);
        })
        .click(win::IDCANCEL);
    dlg.DoModal();
    // The click had already changed the global, so this shows the restore done by Cancel.
    EXPECT_EQ(g_machiningParams.exitMethod, c.method == 0 ? 1 : 0);
    EXPECT_EQ(PocketExitName(c.method), c.name);
  }
}

TEST_F(PocketDialogTest, TheExitDialogStoresRadiusAndLift) {
  CPocketExitDlg dlg;
  script.on_dialog(exit_dialog::kTemplate)
      .click(exit_dialog::kArcTangent)
      .set_text(exit_dialog::kRadius, "-0.4")
      .set_text(exit_dialog::kLift, "-0.1*2")
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(g_machiningParams.exitMethod, 1);
  // The radius is stored without its sign; the lift keeps it, -0.1*2 giving -0.2.
  EXPECT_DOUBLE_EQ(g_machiningParams.exitRadius, 0.4);
  EXPECT_DOUBLE_EQ(g_machiningParams.exitLift, -0.2);
}

TEST_F(PocketDialogTest, OkSavesThePocketSetIntoTheOperation) {
  CPocketParamsDlg dlg(nullptr, &document);
  script.on_dialog(kTemplate).set_text(kStepover, "0.4").click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // One saved parameter for each entry of the set. Only the step-over was typed, so the values
  // below are what the dialog holds untouched.
  EXPECT_EQ(operation.m_params.size(), kPocketParamSet.size());
  EXPECT_EQ(saved_int(PRM_ISLANDS_LAST), 0);
  EXPECT_EQ(saved_int(PRM_ENTRY_METHOD), ENTRY_PLUNGE);
  EXPECT_EQ(saved_int(PRM_EXIT_METHOD), 0);
  EXPECT_EQ(saved_int(PRM_USE_RAPIDS), 1);
  EXPECT_EQ(saved_int(PRM_CUT_DIRECTION), CUT_DIRECTION_CLIMB);
}

}  // namespace
