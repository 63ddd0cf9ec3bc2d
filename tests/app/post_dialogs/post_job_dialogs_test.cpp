// The job list, post settings and tool edit dialogs, driven by control id.
#include "app/post_dialogs/post_job_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cam_settings.h"
#include "post/macro.h"
#include "resources/karatool/resources.h"
#include "tests/support/clean_macro.h"
#include "tests/support/clean_model.h"
#include "tests/support/clean_post.h"
#include "tests/support/scripted_ui.h"

namespace {

using namespace post_job_dialogs;

// Drives the job list, post settings and tool dialogs by queued scripts and compares what the
// windows show with the job array, the post settings and the tool records they leave behind. A
// script has to be queued before the DoModal call that consumes it, and its inner callbacks run
// while the dialog is still open. The macro table, units and feed percentages are program-wide
// state, so each test starts from a reset and a freshly loaded macro text.
class PostJobDialogTest : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    // The first four sections are not offered to the user. Pausa comes fifth and the second start
    // sixth, so the list offers one ordinary macro and one whose name the postprocessor also uses
    // by itself.
    ASSERT_EQ(LoadMacroText("macro start\r\nend\r\nmacro tool\r\nend\r\nmacro notool\r\nend\r\nmacro stop\r\nend\r\n"
                            "macro Pausa\r\nend\r\nmacro start\r\nend\r\n"),
              kMacroLoadOk);
    for (int i = 0; i < 3; ++i) {
      ops_[i].name = "Pass " + std::to_string(i + 1);
      ops_[i].type = MESHOP_TOOL1;
      ops_[i].tool = MakeEmptyTool();
    }
  }
  void TearDown() override {
    testsupport::ResetAllState();
    ScriptedUiTest::TearDown();
  }
  // A dialog holding the three passes.
  void Fill(CPostOperationsDlg& dlg) {
    // The jobs hold pointers into ops_, not copies, so a tool edited through a job changes the
    // fixture's record. The point list stays null because these tests write no NC file.
    for (int i = 0; i < 3; ++i) dlg.m_jobs[static_cast<std::size_t>(i)] = PostJob{MESHOP_TOOL1, &ops_[i], nullptr, {}};
    dlg.m_nJobs = 3;
  }
  static std::vector<std::string> Items(const ui::Window& w, int id) {
    std::vector<std::string> out;
    for (int i = 0; i < w.item_count(id); ++i) out.push_back(w.item(id, i));
    return out;
  }
  // Reads only the first m_nJobs slots. A macro job has no operation, so its kind is tested before
  // the pointer is followed. Pass names come out exactly as the list box shows them, but macro
  // rows differ ("macro PAUSA" here, "Macro -PAUSA" in the window).
  static std::vector<std::string> Jobs(const CPostOperationsDlg& dlg) {
    std::vector<std::string> out;
    for (int i = 0; i < dlg.m_nJobs; ++i) {
      const PostJob& j = dlg.m_jobs[static_cast<std::size_t>(i)];
      out.push_back(j.kind == kPostJobMacro ? "macro " + j.section : j.operation->name);
    }
    return out;
  }

  ui::ResourceScope resources{karatool::resources()};
  MeshOperation ops_[3];
};

TEST_F(PostJobDialogTest, ShowsTheJobsAndTheOfferedMacros) {
  CPostOperationsDlg dlg;
  Fill(dlg);
  script.on_dialog(kJobsTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Operazioni di post processing");
        EXPECT_EQ(Items(w, kJobList), (std::vector<std::string>{"Pass 1", "Pass 2", "Pass 3"}));
        // From the fifth section on, upper-cased.
        EXPECT_EQ(Items(w, kMacroList), (std::vector<std::string>{"PAUSA", "START"}));
        EXPECT_EQ(w.selection(kJobList), 0);
        EXPECT_EQ(w.selection(kMacroList), 0);
      })
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // The text says "Pausa": the table entry itself is upper-cased, not just the row shown.
  EXPECT_EQ(g_macroTable[4].name, "PAUSA");
}

TEST_F(PostJobDialogTest, InsertsMacroJobsAskingForAutomaticOnes) {
  CPostOperationsDlg dlg;
  Fill(dlg);
  // Answers are used in order, the first for the refused START and the second for the accepted
  // one. PAUSA takes none, which the count of two messages below confirms.
  script.answer_message(win::IDNO).answer_message(win::IDYES);
  script.on_dialog(kJobsTemplate)
      .click(kInsertMacro)  // PAUSA
      .select(kMacroList, "START")
      .click(kInsertMacro)  // asked, No
      .click(kInsertMacro)  // asked, Yes
      .then([](ui::Window& w) {
        // New macros go to the end although the first row is selected.
        EXPECT_EQ(Items(w, kJobList),
                  (std::vector<std::string>{"Pass 1", "Pass 2", "Pass 3", "Macro -PAUSA", "Macro -START"}));
      })
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(Jobs(dlg), (std::vector<std::string>{"Pass 1", "Pass 2", "Pass 3", "macro PAUSA", "macro START"}));
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[0].text,
            "La macro selezionata viene usata automaticamente dal postprocessor.\nInserirla comunque?");
  EXPECT_EQ(script.messages()[0].style & win::MB_BUTTONMASK, win::MB_YESNO);
}

TEST_F(PostJobDialogTest, RowsAndJobsMoveAndGoTogether) {
  CPostOperationsDlg dlg;
  Fill(dlg);
  script.on_dialog(kJobsTemplate)
      .spin(kSpin, -1)  // the first further up: nothing
      .select(kJobList, 2)
      .spin(kSpin, +1)  // the last further down: nothing
      .spin(kSpin, -1)
      .then([&](ui::Window& w) {
        EXPECT_EQ(Items(w, kJobList), (std::vector<std::string>{"Pass 1", "Pass 3", "Pass 2"}));
        // The selection follows the moved row from 2 to 1.
        EXPECT_EQ(w.selection(kJobList), 1);
        // Compared while the dialog is open, so the array has to change with each move and not
        // just on OK.
        EXPECT_EQ(Jobs(dlg), Items(w, kJobList));
      })
      .select(kJobList, 0)
      .click(kDelete)
      .then([&](ui::Window& w) {
        EXPECT_EQ(Items(w, kJobList), (std::vector<std::string>{"Pass 3", "Pass 2"}));
        EXPECT_EQ(Jobs(dlg), Items(w, kJobList));
      })
      .select(kJobList, 1)
      .click(kRemoveRow)  // the arrow button takes the job too
      .click(win::IDOK);
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(Jobs(dlg), std::vector<std::string>{"Pass 3"});
  // Slot 1 held Pass 2 until the last removal; a vacated slot must not keep its old operation
  // pointer.
  EXPECT_EQ(dlg.m_jobs[1].operation, nullptr);
}

TEST_F(PostJobDialogTest, RefusesTheTwentyFirstJob) {
  CPostOperationsDlg dlg;
  // Fills every slot, so a further insertion would have no room in the array.
  for (int i = 0; i < kMaxPostJobs; ++i)
    dlg.m_jobs[static_cast<std::size_t>(i)] = PostJob{kPostJobMacro, nullptr, nullptr, "PAUSA"};
  dlg.m_nJobs = kMaxPostJobs;
  script.on_dialog(kJobsTemplate).click(kInsertMacro).click(win::IDOK);
  dlg.DoModal();
  EXPECT_EQ(dlg.m_nJobs, kMaxPostJobs);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text,
            "L'elenco contiene già 20 lavorazioni: eliminarne una prima di aggiungere una macro.");
}

TEST_F(PostJobDialogTest, SettingsTakeTheTypedPercentages) {
  CPostOperationsDlg dlg;
  Fill(dlg);
  // Each click on the feeds button opens the settings once and uses up the next of the two scripts
  // below.
  script.on_dialog(kJobsTemplate).click(kFeeds).click(kFeeds).click(win::IDOK);
  script.on_dialog(kSettingsTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.text(kPlungePct), "10.0");
        EXPECT_EQ(w.text(kFullDepthPct), "10.0");
        EXPECT_EQ(w.text(kRotaryPct), "100.0");
        EXPECT_EQ(w.text(kFromHour), "0.0");
        EXPECT_EQ(w.text(kToHour), "12.0");
      })
      .set_text(kPlungePct, "50")
      .set_text(kToHour, "nine")
      .click(win::IDOK);
  script.on_dialog(kSettingsTemplate).set_text(kRotaryPct, "75").cancel();  // changes nothing
  dlg.DoModal();
  EXPECT_EQ(g_dPlungeFeedPct, 50);
  EXPECT_EQ(g_dToHour, 0);  // not a number: 0
  // The second opening typed 75 and was cancelled, so 100 stays.
  EXPECT_EQ(g_dRotaryFeedPct, 100);
  // The next NC file plunges at half the cut feed.
  ToolRecord t = MakeEmptyTool();
  SetToolText(t.feed, "800");
  t.feedMode = FEED_PER_MINUTE;
  t.feedUnits = 1;
  g_units = UNITS_MM;
  // Feed units and program units are both millimetres, so nothing is converted: 800 at 50 % gives
  // 400.
  EXPECT_DOUBLE_EQ(ComputePassFeeds(t).plunge, 400);
}

TEST_F(PostJobDialogTest, ToolsEditsThePassToolButNotAMacroRow) {
  // A reference to the record the second job points at, so the dialog's edits show up here without
  // copying back.
  ToolRecord& t = ops_[1].tool;
  SetToolText(t.description, "Sferica 1.0");
  SetToolText(t.toolNumber, "3");
  SetToolText(t.feed, "0.05");
  SetToolText(t.speed, "10000");
  t.flutes = 2;
  t.feedUnits = 1;
  t.feedMode = FEED_PER_TOOTH;
  g_units = UNITS_MM;
  // Taken with two flutes, before the dialog changes the count to 4.
  const double before = ToolFeedRate(t, 1);
  CPostOperationsDlg dlg;
  Fill(dlg);
  script.on_dialog(kJobsTemplate)
      .click(kInsertMacro)
      .select(kJobList, 3)
      .click(kTools)  // a macro row: nothing opens
      .select(kJobList, 1)
      .click(kTools)
      .click(win::IDOK);
  script.on_dialog(kToolTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.text(kToolDescription), "Sferica 1.0");
        EXPECT_EQ(w.text(kToolNumber), "3");
        EXPECT_EQ(w.text(kFlutes), "2");
        EXPECT_EQ(w.text(kFeed), "0.05");
        EXPECT_EQ(w.checked_radio(kInches, kMillimetres), kMillimetres);
        EXPECT_EQ(w.checked_radio(kPerTooth, kPerSecond), kPerTooth);
      })
      .set_text(kFlutes, "4")
      .set_text(kToolNumber, "5")
      .set_text(kSpeed, std::string(35, '9'))  // the record keeps 29 characters
      .click(kPerTooth + 1)
      .click(kPerTooth)
      .click(win::IDOK);
  dlg.DoModal();
  // A single tool window for two clicks on the tools button: the macro row opened none.
  EXPECT_EQ(script.opened_windows(), (std::vector<int>{kJobsTemplate, kToolTemplate}));
  EXPECT_EQ(t.flutes, 4);
  EXPECT_EQ(ToolTextView(t.toolNumber), "5");
  EXPECT_EQ(ToolTextView(t.speed), std::string(29, '9'));
  EXPECT_EQ(ToolTextView(t.description), "Sferica 1.0");
  // The overlong speed typed above would distort the comparison, so the original is put back. With
  // the mode again per tooth, only the flute count differs from the earlier rate.
  SetToolText(t.speed, "10000");
  EXPECT_DOUBLE_EQ(ToolFeedRate(t, 1), 2 * before);  // four flutes: twice the feed
}

TEST_F(PostJobDialogTest, ToolCancelChangesNothing) {
  ToolRecord t = MakeEmptyTool();
  SetToolText(t.toolNumber, "1");
  CToolParamsEditDlg dlg(&t);
  script.on_dialog(kToolTemplate).set_text(kToolNumber, "9").set_text(kFlutes, "8").cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_EQ(ToolTextView(t.toolNumber), "1");
  // An empty tool has 0 flutes, so the typed 8 was dropped.
  EXPECT_EQ(t.flutes, 0);
}

}  // namespace
