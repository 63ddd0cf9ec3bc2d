/*
 * Runs windows without a screen: a test queues the user's acts in a scripted backend, opens a
 * window, and checks the members, the handlers' log and what the backend recorded. A modal run
 * plays its script before it returns, while a modeless window plays a part at each pump, so a
 * script has to be queued before the window runs. Message boxes and file dialogs take their
 * answers from the same backend. The fixture installs the resource set from which windows get
 * their templates and strings. Tests that make mistakes on purpose install a backend of their own.
 */
#include "platform/ui/window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/services.h"
#include "platform/ui/table_text.h"
#include "platform/win/numbers.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using enum ui::Kind;
using win::IDCANCEL;
using win::IDNO;
using win::IDOK;
using win::IDYES;

constexpr int kDialog = 900;
constexpr int kOther = 901;
constexpr int kLength = 1001, kExpr = 1002, kMetric = 1003, kRadio1 = 1004, kRadio2 = 1005, kRadio3 = 1006;
constexpr int kType = 1007, kPasses = 1008, kApplyButton = 1010, kLabel = 1011, kSpin = 1012, kOtherRadio = 1013;

// The order matters. The first control able to take the focus is kLength, and a radio group runs
// from one group style to the next, so kRadio1 to kRadio3 form one group and kOtherRadio another,
// closed by the combo's group style.
constexpr ui::ControlTemplate kControls[] = {
    {ui::kNoId, Static, "Lunghezza:", 4, 4, 40, 8},
    {kLength, Edit, "", 50, 4, 40, 12},
    {kExpr, Edit, "", 50, 20, 40, 12, ui::style::lower_case},
    {kMetric, Check, "Metrico", 4, 36, 60, 10},
    {kRadio1, Radio, "Uno", 4, 50, 40, 10, ui::style::group},
    {kRadio2, Radio, "Due", 4, 62, 40, 10},
    {kRadio3, Radio, "Tre", 4, 74, 40, 10},
    {kOtherRadio, Radio, "Altro", 60, 50, 40, 10, ui::style::group},
    {kType, Combo, "", 100, 4, 60, 40, ui::style::group},
    {kPasses, List, "", 100, 20, 60, 40, ui::style::multi_select},
    {kApplyButton, Button, "Applica", 100, 70, 40, 14},
    {kLabel, Static, "", 4, 90, 100, 8},
    {kSpin, UpDown, "", 160, 20, 10, 20},
    {IDOK, Button, "OK", 60, 110, 40, 14, ui::style::default_button},
    {IDCANCEL, Button, "Annulla", 110, 110, 40, 14},
};

// Id 1 is IDOK, so a click on this button ends the window with that result.
constexpr ui::ControlTemplate kOtherControls[] = {
    {1, Button, "OK", 10, 10, 40, 14},
};

constexpr ui::DialogTemplate kDialogs[] = {
    {kDialog, "Prova", 180, 130, kControls},
    {kOther, "Altra", 60, 30, kOtherControls},
};

constexpr ui::StringEntry kStrings[] = {{700, "Testo"}};
const ui::ResourceSet kSet{"test", kDialogs, kStrings};

// A dialog of the program: members exchanged with the controls, a log of handlers.
class TestDialog : public ui::Window {
 public:
  TestDialog() : ui::Window(kDialog) {
    // One function serves both directions: members go to the controls when the window opens and
    // come back on OK, not on Cancel. radio() counts from the first button, so choice 1 is
    // kRadio2.
    set_exchange([this](ui::DataExchange& dx) {
      dx.text(kLength, length);
      dx.check(kMetric, metric);
      dx.radio(kRadio1, choice);
      dx.index(kType, type);
    });
    // The combo has no items in its template, so they must be added before one can be selected.
    // Selecting from code does not log a type change.
    on_init([this] {
      add_item(kType, "Fresa sferica");
      add_item(kType, "Fresa piana");
      set_selection(kType, type);
      for (const char* p : {"Sgrossatura", "Finitura", "Rotativa"}) add_item(kPasses, p);
      log.push_back("init");
    });
    // next is the control about to receive the focus. It is logged before the check, so a refused
    // move leaves a trace as well.
    on_kill_focus(kLength, [this](int next) {
      log.push_back(win::format("kill %d", next));
      // With refocus set, a value of zero or less sends the focus back to the edit, which makes
      // the backend drop the click that caused the move.
      if (refocus && win::parse_double(text(kLength)) <= 0) set_focus(kLength);
    });
    // The copy into the label shows that the click ran and what the edit held at that moment.
    on_click(kApplyButton, [this] {
      log.push_back("apply");
      set_text(kLabel, text(kLength));
    });
    on_sel_change(kType, [this] { log.push_back("type " + text(kType)); });
    on_delta(kSpin, [this](int d) { log.push_back(win::format("delta %d", d)); });
  }

  double length = 1.5;
  int metric = 0;
  int choice = 1;
  int type = 0;
  bool refocus = false;
  std::vector<std::string> log;
};

class WindowTest : public testsupport::ScriptedUiTest {
 protected:
  ui::ResourceScope resources{kSet};
};

TEST_F(WindowTest, ModalRunExchangesMembersBothWays) {
  TestDialog dlg;
  // Queued first, because run_modal plays the script and returns when the window closes. The
  // function given to then() runs at its place in the script, with the window still open.
  script.on_dialog(kDialog)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.text(kLength), "1.5000");
        EXPECT_EQ(w.check(kRadio2), 1);
        EXPECT_EQ(w.text(kType), "Fresa sferica");
        EXPECT_EQ(w.focus(), kLength);  // the first control that takes the focus
      })
      .set_text(kLength, "2.5")
      .click(kMetric)
      .click(kRadio3)
      .select(kType, "Fresa piana")
      .click(IDOK);
  EXPECT_EQ(dlg.run_modal(), IDOK);
  EXPECT_DOUBLE_EQ(dlg.length, 2.5);
  EXPECT_EQ(dlg.metric, 1);
  EXPECT_EQ(dlg.choice, 2);
  EXPECT_EQ(dlg.type, 1);
  // One kill entry for five acts: the focus leaves kLength once, at the click on kMetric, and
  // later moves start from other controls.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", win::format("kill %d", kMetric), "type Fresa piana"}));
}

TEST_F(WindowTest, KillFocusRunsBeforeTheClickThatMovedTheFocus) {
  TestDialog dlg;
  script.on_dialog(kDialog).set_text(kLength, "3").click(kApplyButton).click(IDCANCEL);
  EXPECT_EQ(dlg.run_modal(), IDCANCEL);
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", win::format("kill %d", kApplyButton), "apply"}));
  // The controls can still be read after the window has closed.
  EXPECT_EQ(dlg.text(kLabel), "3");
  EXPECT_DOUBLE_EQ(dlg.length, 1.5);  // Cancel exchanges nothing
}

TEST_F(WindowTest, EnterAndEscPressOkAndCancelWithoutKillFocus) {
  for (bool enter : {true, false}) {
    TestDialog dlg;
    // The reference lets the same script be finished by either branch. Each round queues a new one
    // for its own run.
    auto& s = script.on_dialog(kDialog).set_text(kLength, "4");
    if (enter)
      s.ok();
    else
      s.cancel();
    EXPECT_EQ(dlg.run_modal(), enter ? IDOK : IDCANCEL);
    // The focus was in kLength, yet its handler did not run: Enter and Esc end the window without
    // moving the focus.
    EXPECT_EQ(dlg.log, std::vector<std::string>{"init"});
    EXPECT_DOUBLE_EQ(dlg.length, enter ? 4.0 : 1.5);
  }
}

TEST_F(WindowTest, EnterPressesTheFocusedPushButton) {
  TestDialog dlg;
  // Enter goes to the focused push button before the default one, so the window stays open and the
  // script needs the cancel.
  script.on_dialog(kDialog).focus(kApplyButton).ok().cancel();
  dlg.run_modal();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", win::format("kill %d", kApplyButton), "apply"}));
}

TEST_F(WindowTest, KillFocusThatTakesTheFocusBackStopsTheClick) {
  TestDialog dlg;
  dlg.refocus = true;
  script.on_dialog(kDialog)
      .set_text(kLength, "-1")
      .click(kApplyButton)
      .then([](ui::Window& w) { EXPECT_EQ(w.focus(), kLength); })
      .set_text(kLength, "2")
      .click(kApplyButton)
      .cancel();
  dlg.run_modal();
  // First click: -1 is not positive, so there is a kill entry and no apply. Second click: 2
  // passes, so kill is followed by apply. The final cancel adds nothing.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", win::format("kill %d", kApplyButton),
                                               win::format("kill %d", kApplyButton), "apply"}));
}

TEST_F(WindowTest, RadioButtonsClearTheirGroupOnly) {
  TestDialog dlg;
  script.on_dialog(kDialog)
      .click(kOtherRadio)
      .click(kRadio1)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.checked_radio(kRadio1, kRadio3), kRadio1);
        EXPECT_EQ(w.check(kOtherRadio), 1);
      })
      .click(kMetric)
      .click(kMetric)
      .ok();
  dlg.run_modal();
  EXPECT_EQ(dlg.choice, 0);
  // Two clicks bring the check box from 0 to 1 and back.
  EXPECT_EQ(dlg.metric, 0);
}

TEST_F(WindowTest, ActsOnDisabledOrHiddenControlsAreRefused) {
  TestDialog dlg;
  dlg.on_init([&] {
    dlg.enable(kApplyButton, false);
    dlg.show(kLength, false);
  });
  script.on_dialog(kDialog).click(kApplyButton).set_text(kLength, "9").cancel();
  dlg.run_modal();
  // A refused act is counted and skipped, and the script goes on to its cancel. Neither the label
  // nor the edit changed.
  EXPECT_EQ(script.refused().size(), 2u);
  EXPECT_EQ(dlg.text(kLabel), "");
  EXPECT_EQ(dlg.text(kLength), "1.5000");
}

TEST_F(WindowTest, LowerCaseEditKeepsLowerCase) {
  TestDialog dlg;
  script.on_dialog(kDialog).set_text(kExpr, "SQR(2)*PI").cancel();
  dlg.run_modal();
  // The style changes letters as they are entered; digits and signs stay as typed.
  EXPECT_EQ(dlg.text(kExpr), "sqr(2)*pi");
}

TEST_F(WindowTest, MultipleSelectionListAndUpDown) {
  TestDialog dlg;
  script.on_dialog(kDialog).select_items(kPasses, {0, 2}).spin(kSpin, -1).spin(kSpin, 1).cancel();
  dlg.run_modal();
  EXPECT_EQ(dlg.selected_items(kPasses), (std::vector<int>{0, 2}));
  // Selecting in the list moves the focus out of kLength, hence the kill entry. The spin steps
  // reach the handler with their sign.
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", win::format("kill %d", kPasses), "delta -1", "delta 1"}));
}

TEST_F(WindowTest, TreeItemsAndDoubleClick) {
  constexpr int kTreeId = 105, kTreeDialogId = 902;
  // Static, because the dialog template refers to this array and a constexpr object can refer only
  // to objects of static storage.
  static constexpr ui::ControlTemplate kTree[] = {{kTreeId, Tree, "", 0, 0, 100, 100}};
  static constexpr ui::DialogTemplate kTreeDialog[] = {{kTreeDialogId, "Operazioni", 100, 100, kTree}};
  const ui::ResourceSet set{"tree", kTreeDialog, {}};
  ui::ResourceScope scope(set);
  ui::Window w(kTreeDialogId);
  int clicked = 0;
  w.on_init([&] {
    // tree_insert returns the item's number, counted from 1, which serves as the parent of the
    // next. The root is 1 and Objects is 2, the item double-clicked below.
    const int root = w.tree_insert(kTreeId, "Pocket - Full");
    w.tree_insert(kTreeId, "Objects", root);
  });
  w.on_double_click(kTreeId, [&](int item) { clicked = item; });
  script.on_dialog(kTreeDialogId).double_click(kTreeId, 2).cancel();
  w.run_modal();
  EXPECT_EQ(clicked, 2);
  EXPECT_EQ(w.text(kTreeId), "Objects");
  // The vector counts from 0, so item 2 is at index 1, while its parent is stored as an item
  // number.
  EXPECT_EQ(w.control(kTreeId)->tree[1].parent, 1);
}

TEST_F(WindowTest, UnscriptedModalClosesWithEscAndUnplayedScriptsAreReported) {
  TestDialog dlg;
  // Without a script the run ends as if Esc were pressed, so a test does not hang on an unexpected
  // window.
  EXPECT_EQ(dlg.run_modal(), IDCANCEL);
  EXPECT_EQ(script.opened_windows(), std::vector<int>{kDialog});

  ui::ScriptedBackend other;
  // This backend is never installed, so its script cannot be played and is reported when
  // problems() is read.
  other.on_dialog(kOther).ok();
  ASSERT_EQ(other.problems().size(), 1u);
}

TEST_F(WindowTest, ScriptMistakesAreReported) {
  ui::ScriptedBackend other;
  ui::BackendScope scope(other);
  TestDialog dlg;
  constexpr int kNoControl = 4242;
  // No step closes the window, and that makes the second problem. The step after the unknown
  // control does not add one.
  other.on_dialog(kDialog).click(kNoControl).set_text(kLength, "1");
  dlg.run_modal();
  // The unknown control and the window left open.
  EXPECT_EQ(other.problems().size(), 2u);
}

TEST_F(WindowTest, MissingTemplateShowsNothing) {
  ui::Window w(12345);
  // -1 is distinct from the button ids, so a caller can tell a window that never opened from one
  // that was cancelled.
  EXPECT_EQ(w.run_modal(), -1);
  EXPECT_FALSE(w.create());
  EXPECT_TRUE(script.opened_windows().empty());
}

TEST_F(WindowTest, NestedModalRunsPlayTheirOwnScripts) {
  TestDialog dlg;
  ui::Window inner(kOther);
  int innerResult = 0;
  // The inner run starts inside the outer click and returns before the outer script goes on to its
  // OK.
  dlg.on_click(kApplyButton, [&] { innerResult = inner.run_modal(&dlg); });
  script.on_dialog(kDialog).click(kApplyButton).click(IDOK);
  // A script can be found by the window's title as well as by its id.
  script.on_dialog("Altra").click(IDOK);
  EXPECT_EQ(dlg.run_modal(), IDOK);
  EXPECT_EQ(innerResult, IDOK);
}

TEST_F(WindowTest, ModelessWindowPlaysItsScriptAtEachPump) {
  TestDialog dlg;
  // next_pump() splits the script: the first pump types the 7, and the second clicks and cancels.
  // create() plays nothing.
  script.on_dialog(kDialog).set_text(kLength, "7").next_pump().click(kApplyButton).click(IDCANCEL);
  ASSERT_TRUE(dlg.create());
  EXPECT_TRUE(dlg.is_open());
  ui::pump();
  EXPECT_EQ(dlg.text(kLength), "7");
  EXPECT_EQ(dlg.text(kLabel), "");
  ui::pump();
  EXPECT_EQ(dlg.text(kLabel), "7");
  EXPECT_FALSE(dlg.is_open());  // Cancel closes a modeless window
  EXPECT_EQ(script.pumps(), 2);
}

TEST_F(WindowTest, MessageBoxesAreRecordedAndAnswered) {
  // Hides the fixture's script on purpose: the misfit answer below is then counted here and not
  // against the test.
  ui::ScriptedBackend script;
  ui::BackendScope scope(script);
  script.answer_message(IDNO).answer_message(IDYES);
  EXPECT_EQ(win::message_box("Sovrascrivere?", "Attenzione", win::MB_YESNO), IDNO);
  // An answer that fits no button of the box is a mistake of the script.
  EXPECT_EQ(ui::message_box("File completo!"), IDOK);
  // No answer is left in the queue, so the box takes its default button, here the second one,
  // Cancel. That is not counted as a problem.
  EXPECT_EQ(ui::message_box("Continuare?", "", win::MB_OKCANCEL | win::MB_DEFBUTTON2), IDCANCEL);
  ASSERT_EQ(script.messages().size(), 3u);
  EXPECT_EQ(script.messages()[0].text, "Sovrascrivere?");
  EXPECT_EQ(script.messages()[0].caption, "Attenzione");
  EXPECT_EQ(script.messages()[1].answer, IDOK);
  EXPECT_EQ(script.problems().size(), 1u);
}

TEST_F(WindowTest, FileDialogAddsTheExtensionAndAsksBeforeReplacing) {
  testsupport::TempDir dir;
  const std::string existing = dir.file("anello.stl");
  { std::ofstream(existing) << "solid"; }
  ui::FileDialogRequest save;
  save.save = true;
  save.filter = "STL File (*.stl)|*.stl||";
  save.default_ext = "stl";
  save.folder = dir.folder();
  save.overwrite_prompt = true;

  // Trace: anello becomes anello.stl, which exists; the answer No reopens the dialog; nuovo
  // becomes nuovo.stl, which is free and is returned.
  script.answer_file(dir.file("anello")).answer_message(IDNO).answer_file(dir.file("nuovo"));
  EXPECT_EQ(ui::choose_file(save), dir.file("nuovo.stl"));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_NE(script.messages()[0].text.find(existing), std::string::npos);
  EXPECT_EQ(script.file_requests().size(), 2u);
  // The reopened dialog starts with the refused name, extension included.
  EXPECT_EQ(script.file_requests()[1].file_name, existing);

  script.answer_file(dir.file("anello.stl")).answer_message(IDYES);
  EXPECT_EQ(ui::choose_file(save), existing);

  // The copy keeps overwrite_prompt set, so it is the save flag that decides whether the question
  // is asked.
  ui::FileDialogRequest open = save;
  open.save = false;
  // The name already has an extension, so default_ext is not added to it.
  script.answer_file(dir.file("modello.v2")).cancel_file();
  EXPECT_EQ(ui::choose_file(open), dir.file("modello.v2"));
  EXPECT_FALSE(ui::choose_file(open).has_value());
  EXPECT_EQ(script.messages().size(), 2u);  // no question when opening
}

TEST(FileFilter, SplitsNamesAndPatterns) {
  struct Case {
    const char* filter;
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  };
  // Names and patterns alternate between bars, and a semicolon separates patterns, with the space
  // after it dropped. The third case gives Disegni with two patterns and Tutti with one; an empty
  // filter gives no entries.
  const Case cases[] = {
      {"STL File (*.stl)|*.stl||", {{"STL File (*.stl)", {"*.stl"}}}},
      {"*.mac File (*.mac)|*.mac||", {{"*.mac File (*.mac)", {"*.mac"}}}},
      {"Disegni|*.dxf; *.DXF|Tutti|*.*||", {{"Disegni", {"*.dxf", "*.DXF"}}, {"Tutti", {"*.*"}}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::vector<std::string>>> got;
    for (const ui::FileFilter& f : ui::parse_filter(c.filter)) got.emplace_back(f.name, f.patterns);
    EXPECT_EQ(got, c.expected) << c.filter;
  }
}

TEST_F(WindowTest, WaitCursorNests) {
  {
    ui::WaitCursor a;
    ui::WaitCursor b;
    EXPECT_TRUE(script.wait_cursor_shown());
  }
  EXPECT_FALSE(script.wait_cursor_shown());
  // Two objects but one showing: the inner one neither shows the cursor again nor hides it on
  // leaving.
  EXPECT_EQ(script.wait_cursor_count(), 1);
}

TEST_F(WindowTest, ResourcesInstalledLastComeFirst) {
  constexpr ui::StringEntry kOverride[] = {{700, "Altro testo"}};
  EXPECT_EQ(ui::load_string(700), "Testo");
  {
    // Sets are searched from the last installed. When the scope ends, the earlier text for 700 is
    // found again.
    const ui::ResourceSet set{"override", {}, kOverride};
    ui::ResourceScope scope(set);
    EXPECT_EQ(ui::load_string(700), "Altro testo");
  }
  EXPECT_EQ(ui::load_string(700), "Testo");
  EXPECT_EQ(ui::load_string(701), "");
  EXPECT_EQ(ui::standard_texts().cancel, "Cancel");
}

TEST_F(WindowTest, TableTextElseOurOwn) {
  EXPECT_EQ(ui::table_text(700, "Text"), "Testo");
  // An id without an entry gives the fallback, where load_string gives an empty string.
  EXPECT_EQ(ui::table_text(701, "Text"), "Text") << "no such string";
  EXPECT_EQ(ui::table_text(0, "Text"), "Text") << "a text of our own";
}

}  // namespace
