// The expression field and the evaluating dialog, driven through the scripted backend.
#include "evaluator/exprcalc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scripted_ui.h"

namespace {

using enum ui::Kind;
using VOLMAR::CEvalDialog;
using VOLMAR::CExpressionEdit;
using win::IDCANCEL;
using win::IDOK;

// The label, list and combo below carry this style too, so the style alone cannot be what makes a
// control an expression field.
constexpr unsigned kLower = ui::style::lower_case;  // the marker of an expression field
constexpr int kDialog = 940;
constexpr int kFirst = 1001, kSecond = 1002, kPlain = 1003, kList = 1004, kCombo = 1005, kLabel = 1006;
constexpr int kClose = 1007;

// kPlain is the one edit without kLower: the dialog must pass it over, yet a field can still be
// attached to it by hand. The label, list and combo are the reverse, marked but not plain edits.
constexpr ui::ControlTemplate kControls[] = {
    {kLabel, Static, "Valore:", 4, 4, 40, 8, kLower},
    {kFirst, Edit, "", 50, 4, 60, 12, kLower},
    {kSecond, Edit, "", 50, 20, 60, 12, kLower},
    {kPlain, Edit, "", 50, 36, 60, 12},
    {kList, List, "", 120, 4, 60, 40, kLower},
    {kCombo, Combo, "", 120, 50, 60, 40, kLower | ui::style::editable},
    {kClose, Button, "Chiudi", 4, 70, 40, 14},
    {IDOK, Button, "OK", 60, 90, 40, 14, ui::style::default_button},
    {IDCANCEL, Button, "Annulla", 110, 90, 40, 14},
};
constexpr ui::DialogTemplate kDialogs[] = {{kDialog, "Calcolatrice", 190, 110, kControls}};
const ui::ResourceSet kSet{"exprcalc-test", kDialogs, {}};

// The defaulted comparison lets a test check a whole run of boxes at once: their number, order,
// text, caption and style.
struct Message {
  std::string text, caption;
  unsigned style;
  bool operator==(const Message&) const = default;
};

class ExpressionFieldTest : public testsupport::ScriptedUiTest {
 protected:
  std::vector<Message> shown() const {
    std::vector<Message> out;
    for (const ui::MessageRecord& m : script.messages()) out.push_back({m.text, m.caption, m.style});
    return out;
  }
  ui::ResourceScope resources{kSet};
};

// A dialog of a program with two expression fields of its own.
class FieldDialog : public ui::Window {
 public:
  FieldDialog() : ui::Window(kDialog) {
    // The fields are attached from the init handler, when the dialog's controls exist to be found
    // by id; constructing the dialog does not create them.
    on_init([this] {
      first.SubclassDlgItem(kFirst, this);
      second.SubclassDlgItem(kSecond, this);
    });
  }
  CExpressionEdit first, second;
};

// Where the focus goes when it leaves the first field.
constexpr int kLeavesProgram = ui::kFocusNone;
constexpr int kOtherWindow = ui::kFocusOther;

// caret is compared only in rows with a message, so the 0 in the other rows states nothing about
// where the caret ends up.
struct FieldCase {
  const char* typed;
  int next;             // control id, or where the focus went outside the window
  const char* result;   // text of the field afterwards
  const char* message;  // "Parse Error" text, or null
  int caret;            // where the caret is put back after a message
};

// A good expression is replaced by its value with four decimals, 1/3 becoming 0.3333, while empty
// text stays empty instead of turning into zero. Bad text is kept and the caret goes to its end: 3
// for "1/0", 4 for "2*(3". Moving to Cancel or out of the program leaves "1/0" unreported, but
// moving to another window of the program still evaluates.
TEST_F(ExpressionFieldTest, FieldEvaluatesWhenTheFocusLeaves) {
  const FieldCase cases[] = {
      {"2*3", kSecond, "6.0000", nullptr, 0},
      {"1/3", kSecond, "0.3333", nullptr, 0},
      {"SQR(16)", kSecond, "256.0000", nullptr, 0},
      {"-2.5", kOtherWindow, "-2.5000", nullptr, 0},
      {"", kSecond, "", nullptr, 0},
      {"1/0", kSecond, "1/0", "Division by zero", 3},
      {"2*(3", kOtherWindow, "2*(3", "No closing paren", 4},
      {"1/0", IDCANCEL, "1/0", nullptr, 0},
      {"1/0", kLeavesProgram, "1/0", nullptr, 0},
  };
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " -> " + std::to_string(c.next));
    // Each row gets a backend of its own in place of the fixture's script, so the message count of
    // one row cannot include boxes from the rows before it.
    ui::ScriptedBackend local;
    ui::BackendScope in(local);
    FieldDialog dlg;
    std::string result;
    int focus = 0;
    std::pair<int, int> caret;
    local.on_dialog(kDialog)
        .set_text(kFirst, c.typed)
        .then([&](ui::Window& w) {
          // Control ids are positive, and the two targets outside the window are told apart by not
          // being so.
          if (c.next > 0)
            w.user_focus(c.next);
          else
            w.user_focus_leaves(c.next);
          // Text, focus and caret are taken before the cancel step, so they show what the focus
          // change alone did.
          result = w.text(kFirst);
          focus = w.focus();
          caret = w.edit_selection(kFirst);
        })
        .cancel();
    dlg.run_modal();
    EXPECT_EQ(result, c.result);
    if (c.message) {
      ASSERT_EQ(local.messages().size(), 1u);
      EXPECT_EQ(local.messages()[0].text, c.message);
      EXPECT_EQ(local.messages()[0].caption, "Parse Error");
      EXPECT_EQ(local.messages()[0].style, win::MB_OK);
      EXPECT_EQ(focus, kFirst);
      // Equal ends mean a bare caret with nothing selected.
      EXPECT_EQ(caret, std::make_pair(c.caret, c.caret));
    } else {
      EXPECT_TRUE(local.messages().empty());
    }
    EXPECT_TRUE(local.problems().empty());
  }
}

TEST_F(ExpressionFieldTest, FieldKeepsTheTextInLowerCase) {
  FieldDialog dlg;
  std::string typed;
  // The text is read once before the focus moves, because leaving the field overwrites it with the
  // result, here pi squared.
  script.on_dialog(kDialog)
      .set_text(kFirst, "SQR(PI)")
      .then([&](ui::Window& w) { typed = w.text(kFirst); })
      .focus(kSecond)
      .cancel();
  dlg.run_modal();
  EXPECT_EQ(typed, "sqr(pi)");
  EXPECT_EQ(dlg.text(kFirst), "9.8696");
}

// Two fields holding bad text: the box of the one the user leaves takes the focus back
// to it without the other reporting in turn; the other reports when it is left.
TEST_F(ExpressionFieldTest, BadTextInTwoFieldsReportsOneAtATime) {
  FieldDialog dlg;
  // This handler runs as well as the one set in the constructor, and puts the bad text in the
  // second field without the user ever having been there.
  dlg.on_init([&] { dlg.set_text(kSecond, "2*(3"); });
  std::vector<std::pair<int, std::pair<int, int>>> after;  // focus and caret
  auto note = [&](ui::Window& w) { after.push_back({w.focus(), w.edit_selection(w.focus())}); };
  script.on_dialog(kDialog)
      .set_text(kFirst, "1/0")
      .focus(kSecond)
      .then(note)
      .set_text(kFirst, "1")
      .focus(kSecond)
      .then(note)
      .focus(kFirst)
      .then(note)
      .cancel();
  dlg.run_modal();
  EXPECT_EQ(shown(), (std::vector<Message>{{"Division by zero", "Parse Error", win::MB_OK},
                                           {"No closing paren", "Parse Error", win::MB_OK}}));
  // First the box for "1/0" pulls the focus back, caret at 3. Then "1" evaluates and the focus
  // stays in the second field, its caret still at 0. Last, leaving that field reports "2*(3" and
  // returns to it with the caret at 4.
  const std::vector<std::pair<int, std::pair<int, int>>> expected = {{kFirst, {3, 3}},
                                                                     {kSecond, {0, 0}},
                                                                     {kSecond, {4, 4}}};
  EXPECT_EQ(after, expected);
  EXPECT_EQ(dlg.text(kFirst), "1.0000");
  EXPECT_EQ(dlg.text(kSecond), "2*(3");
}

TEST_F(ExpressionFieldTest, OnlyEditControlsCanBeAttached) {
  FieldDialog dlg;
  std::vector<int> attached;
  dlg.on_init([&] {
    // kPlain attaches without the style while the marked list, combo and label are refused, so
    // attaching goes by the kind of control. No control has the id 4242, which must fail as well.
    for (int id : {kPlain, kList, kCombo, kLabel, 4242}) {
      // The object lives for one turn of the loop, so kPlain is already detached when the script
      // types into it and "2*3" stays unevaluated.
      CExpressionEdit edit;
      if (edit.SubclassDlgItem(static_cast<unsigned>(id), &dlg)) attached.push_back(edit.GetDlgCtrlID());
    }
  });
  // A field whose object is gone is a plain edit again.
  script.on_dialog(kDialog).set_text(kPlain, "2*3").focus(kFirst).cancel();
  dlg.run_modal();
  EXPECT_EQ(attached, std::vector<int>{kPlain});
  EXPECT_EQ(dlg.text(kPlain), "2*3");
}

// ---- the dialog ----

int g_deleted = 0;

class CalcDialog : public CEvalDialog {
 public:
  CalcDialog() {
    on_click(kClose, [this] { destroy(); });
  }
  // The count outlives the object, which is how a test can tell that a dialog has deleted itself.
  ~CalcDialog() override { ++g_deleted; }
  std::vector<int> fields() const {
    std::vector<int> ids;
    for (const CExpressionEdit* e : m_editList) ids.push_back(e->GetDlgCtrlID());
    return ids;
  }
};

class EvalDialogTest : public ExpressionFieldTest {
 protected:
  void SetUp() override { g_deleted = 0; }
  // Creates the dialog, plays its script and gives it back open.
  CalcDialog* open() {
    // Once created, the dialog belongs to itself: a test ends it with destroy() and must not
    // delete it or use the pointer afterwards.
    auto* dlg = new CalcDialog;
    EXPECT_NE(dlg->Create(kDialog), 0);
    // The pump plays the script up to its end or to a next_pump step, so the checks after open()
    // see the finished state.
    ui::pump();
    EXPECT_TRUE(dlg->is_open());
    return dlg;
  }
};

TEST_F(EvalDialogTest, ExpressionFieldsAreTheLowerCaseEdits) {
  CalcDialog* dlg = open();
  // The order is part of the check: kFirst comes before kSecond, as in the template.
  EXPECT_EQ(dlg->fields(), (std::vector<int>{kFirst, kSecond}));
  dlg->destroy();
  EXPECT_EQ(g_deleted, 1);
}

TEST_F(EvalDialogTest, EnterEvaluatesTheFocusedFieldAndKeepsTheDialogOpen) {
  std::vector<int> valid;
  auto note = [&](ui::Window& w) { valid.push_back(static_cast<CEvalDialog&>(w).m_bValid); };
  script.on_dialog(kDialog)
      .then(note)
      .set_text(kFirst, "2*3")
      .ok()
      .then(note)
      .then([](ui::Window& w) { EXPECT_EQ(w.text(kFirst), "6.0000"); })
      .set_text(kSecond, "")
      .ok()
      .then(note)
      .set_text(kFirst, "1/0")
      .ok()
      .then(note)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.focus(), kFirst);
        EXPECT_EQ(w.edit_selection(kFirst), std::make_pair(3, 3));
      })
      .set_text(kFirst, "5")
      .focus(IDOK)
      .ok()
      .then(note)
      .set_text(kPlain, "2*3")
      .ok()
      .then(note);
  CalcDialog* dlg = open();
  // One value for each note: 1 at the start, after "2*3" and after the empty field, 0 after "1/0",
  // then 1 again once "5" evaluates, and still 1 after Enter in the plain field, whose text is not
  // evaluated.
  EXPECT_EQ(valid, (std::vector<int>{1, 1, 1, 0, 1, 1}));
  EXPECT_EQ(shown(), (std::vector<Message>{{"Division by zero", "Parse Error", win::MB_OK}}));
  EXPECT_EQ(dlg->text(kFirst), "5.0000");
  EXPECT_EQ(dlg->text(kPlain), "2*3");
  dlg->destroy();
}

// Esc never closes the dialog here. The second field shows 7.0000 because moving on to the combo
// evaluated it; the combo keeps "4+4" despite its style, and Esc on a button empties nothing.
TEST_F(EvalDialogTest, EscEmptiesTheFocusedFieldOnly) {
  script.on_dialog(kDialog)
      .set_text(kFirst, "2*3")
      .cancel()
      .set_text(kSecond, "7")
      .set_text(kCombo, "4+4")
      .cancel()
      .set_text(kPlain, "9")
      .cancel()
      .focus(kClose)
      .cancel();
  CalcDialog* dlg = open();
  EXPECT_EQ(dlg->text(kFirst), "");
  EXPECT_EQ(dlg->text(kSecond), "7.0000");
  EXPECT_EQ(dlg->text(kCombo), "4+4");
  EXPECT_EQ(dlg->text(kPlain), "9");
  EXPECT_TRUE(shown().empty());
  dlg->destroy();
}

TEST_F(EvalDialogTest, EndsOnlyWhenItsWindowIsDestroyedAndThenDeletesItself) {
  // Cancel and OK are clicked in the first pump and must leave the dialog open; next_pump holds
  // the closing click back for the second, so the count can be read in between.
  script.on_dialog(kDialog).click(IDCANCEL).click(IDOK).next_pump().click(kClose);
  open();
  EXPECT_EQ(g_deleted, 0);
  ui::pump();
  EXPECT_EQ(g_deleted, 1);
  EXPECT_EQ(script.opened_windows(), std::vector<int>{kDialog});
}

TEST_F(EvalDialogTest, FailedCreationAttachesNothing) {
  // No template has the id 4711. With no window to be destroyed, the dialog does not delete
  // itself, so the test still owns it and deletes it.
  auto* dlg = new CalcDialog;
  EXPECT_EQ(dlg->Create(4711), 0);
  EXPECT_TRUE(dlg->fields().empty());
  delete dlg;
  EXPECT_TRUE(script.opened_windows().empty());
}

}  // namespace
