// The dialog bases: expression fields when left and on OK, the font rule.
#include "app/dialogs/standard_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_ui.h"

namespace {

using enum ui::Kind;

// kOther gets no ExpressionField call below, so tests move the focus there to make another field
// be left without a second evaluation joining in.
constexpr int kDialog = 960, kSheet = 962, kLength = 1001, kSigned = 1002, kCount = 1003, kOther = 1004;
constexpr ui::ControlTemplate kControls[] = {
    {kLength, Edit, "", 10, 10, 60, 12},
    {kSigned, Edit, "", 10, 26, 60, 12},
    {kCount, Edit, "", 10, 42, 60, 12},
    {kOther, Edit, "", 10, 58, 60, 12},
    {win::IDOK, Button, "OK", 40, 80, 40, 14, ui::style::default_button},
    {win::IDCANCEL, Button, "Annulla", 90, 80, 40, 14},
};
constexpr ui::DialogTemplate kDialogs[] = {{kDialog, "Prova", 140, 100, kControls}};
// Only template 960 is in the set. The sheet's id 962 has no template here, and neither has 961,
// which the last test relies on.
const ui::ResourceSet kSet{"standard dialog test", kDialogs, {}};

// A dialog with a length, a signed and a count field; OK reads them only when every
// field evaluated.
class FieldsDialog : public CStandardDialog {
 public:
  FieldsDialog() : CStandardDialog(kDialog) {
    ExpressionField(kLength, FieldRule::Length);
    ExpressionField(kSigned, FieldRule::Signed);
    ExpressionField(kCount, FieldRule::Count);
    // Returning without end() keeps the dialog open, so after a refused OK a script can still look
    // at the fields and then cancel.
    on_ok([this] {
      if (!EvaluateExpressionFields()) return;
      stored = true;
      // The texts are read after the evaluation because it rewrites the fields: a typed "-1.5" is
      // stored here as "1.5000".
      length = text(kLength);
      signedValue = text(kSigned);
      count = text(kCount);
      end(win::IDOK);
    });
  }
  bool stored = false;
  std::string length, signedValue, count;
};

class StandardDialogTest : public testsupport::ScriptedUiTest {
 protected:
  ui::ResourceScope resources{kSet};
};

struct LeaveCase {
  int id;
  const char* typed;
  const char* shown;
};

TEST_F(StandardDialogTest, LeavingAFieldShowsItsValueByItsRule) {
  // Length drops the sign and shows four decimals, with empty becoming zero. Signed keeps the sign
  // and leaves empty alone. Count drops the sign and the fraction, so 7/2 = 3.5 shows "3".
  const LeaveCase cases[] = {
      {kLength, "2*3", "6.0000"},
      {kLength, "-1.5", "1.5000"},
      {kLength, "", "0.0000"},
      {kLength, "3.5/2", "1.7500"},
      {kSigned, "-1.5", "-1.5000"},
      {kSigned, "", ""},
      {kSigned, "2*(1-3)", "-4.0000"},
      {kCount, "-3", "3"},
      {kCount, "", "0"},
      {kCount, "7/2", "3"},
  };
  for (const LeaveCase& c : cases) {
    FieldsDialog dlg;
    std::string shown;
    // The script must be queued before DoModal, which plays it. The text is captured while the
    // dialog is still open, right after the focus has moved.
    script.on_dialog(kDialog)
        .set_text(c.id, c.typed)
        .focus(kOther)
        .then([&](ui::Window& w) { shown = w.text(c.id); })
        .cancel();
    EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
    EXPECT_EQ(shown, c.shown) << c.id << " " << c.typed;
  }
}

TEST_F(StandardDialogTest, ABadExpressionKeepsTheTextAndPutsTheCaretWhereItStopped) {
  FieldsDialog dlg;
  std::string shown;
  int focus = 0;
  std::pair<int, int> caret;
  // Starts at -1 so that the check for a positive position also proves the lambda ran.
  int where = -1;
  script.on_dialog(kDialog)
      .set_text(kLength, "2*(3")
      .focus(kOther)
      .then([&](ui::Window& w) {
        shown = w.text(kLength);
        focus = w.focus();
        caret = w.edit_selection(kLength);
        where = dlg.Evaluator().where();
      })
      .cancel();
  dlg.DoModal();
  EXPECT_EQ(shown, "2*(3");
  EXPECT_EQ(focus, kLength);
  // Both ends of the selection equal the stop position: a bare caret, with no text selected.
  EXPECT_EQ(caret.first, where);
  EXPECT_EQ(caret.second, where);
  EXPECT_GT(where, 0);
  EXPECT_TRUE(script.messages().empty());
  // The user's acts that the refusal stopped are not reported as problems.
}

TEST_F(StandardDialogTest, LeavingForCancelKeepsTheText) {
  FieldsDialog dlg;
  // Had Cancel evaluated the field on the way out, the text would read "6.0000".
  script.on_dialog(kDialog).set_text(kLength, "-2*3").click(win::IDCANCEL);
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_EQ(dlg.text(kLength), "-2*3");
}

TEST_F(StandardDialogTest, EnterEvaluatesEveryFieldBeforeOkReadsThem) {
  FieldsDialog dlg;
  script.on_dialog(kDialog).set_text(kLength, "-1.5").set_text(kSigned, "-2*2").set_text(kCount, "2*3").ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_TRUE(dlg.stored);
  EXPECT_EQ(dlg.length, "1.5000");
  EXPECT_EQ(dlg.signedValue, "-4.0000");
  EXPECT_EQ(dlg.count, "6");
}

TEST_F(StandardDialogTest, EnterInAnEmptyFieldLeavesItEmpty) {
  FieldsDialog dlg;
  // The empty field is typed last, so no later typing leaves it before OK. Leaving it would have
  // written "0.0000"; OK keeps it empty.
  script.on_dialog(kDialog).set_text(kSigned, "1").set_text(kLength, "").ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(dlg.length, "");
  EXPECT_EQ(dlg.signedValue, "1.0000");
}

TEST_F(StandardDialogTest, EnterWithABadFieldStoresNothingAndGoesToTheField) {
  FieldsDialog dlg;
  int focus = 0;
  std::pair<int, int> caret{-1, -1};
  // The first field is valid and the second is not, so the focus check tells the failing field
  // from merely the first one.
  script.on_dialog(kDialog)
      .set_text(kLength, "2")
      .set_text(kSigned, "1+")
      .ok()
      .then([&](ui::Window& w) {
        focus = w.focus();
        caret = w.edit_selection(kSigned);
      })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_FALSE(dlg.stored);
  EXPECT_EQ(focus, kSigned);
  EXPECT_EQ(caret.first, dlg.Evaluator().where());
  EXPECT_EQ(dlg.text(kSigned), "1+");
}

bool g_small = false;
// The query is a plain function pointer and can't capture, so the answer travels through a global.
bool small_buttons() { return g_small; }

TEST_F(StandardDialogTest, TheFontFollowsTheButtonSize) {
  struct Case {
    bool (*query)();
    bool small;
    int points;
  };
  // With no query installed the font is 8 points, the same as when the query answers false; true
  // gives 10.
  const Case cases[] = {{nullptr, false, 8}, {small_buttons, true, 10}, {small_buttons, false, 8}};
  for (const Case& c : cases) {
    CStandardDialog::SetSmallButtonsQuery(c.query);
    g_small = c.small;
    FieldsDialog dlg;
    int points = 0;
    script.on_dialog(kDialog).then([&](ui::Window& w) { points = w.font_points(); }).cancel();
    dlg.DoModal();
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(dlg.FontPoints(), c.points);
  }
  // The query is static and outlives each dialog, so it is cleared for the tests that follow.
  CStandardDialog::SetSmallButtonsQuery(nullptr);
}

// A page of a property sheet: its fields evaluate when left, as a dialog's.
class FieldsPage : public CStandardPropertyPage {
 public:
  FieldsPage() : CStandardPropertyPage(kDialog) {
    ExpressionField(kLength, FieldRule::Length);
    ExpressionField(kSigned, FieldRule::Signed);
  }
};

TEST_F(StandardDialogTest, APropertyPagesFieldsEvaluateWhenLeft) {
  FieldsPage page;
  ui::Sheet sheet("Foglio", kSheet);
  sheet.add_page(page);
  std::string length, signedValue;
  // The script is keyed by the sheet's id, not by the page's template, yet its steps reach the
  // page's controls.
  script.on_dialog(kSheet)
      .set_text(kLength, "-2*3")
      .set_text(kSigned, "-1/4")
      .focus(kOther)
      .then([&](ui::Window&) {
        length = page.text(kLength);
        signedValue = page.text(kSigned);
      })
      .cancel();
  sheet.run_modal();
  EXPECT_EQ(length, "6.0000");
  EXPECT_EQ(signedValue, "-0.2500");
  EXPECT_EQ(page.Second(), 0);
}

TEST_F(StandardDialogTest, AMissingTemplateShowsNothing) {
  CStandardDialog dlg(961);
  EXPECT_EQ(dlg.DoModal(), -1);
  EXPECT_TRUE(script.opened_windows().empty());
}

}  // namespace
