// The limits, rotary and roughing dialogs of the wizard's steps.
#include "app/dialogs/advanced_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/dialogs/preferences_dialog.h"
#include "model/document.h"
#include "model/wizard_state.h"
#include "resources/ktrhino/resources.h"
#include "tests/app/dialogs/edit_dialogs_fixture.h"
#include "tests/support/clean_model.h"

namespace {

using namespace advanced_dialogs;

// Adds shorthands for the dialog tests and resets the globals before each one. The rotary and
// roughing dialogs keep their results in such globals, so values stored by one test would
// otherwise become the opening values of the next.
class AdvancedDialogTest : public testsupport::EditDialogTest {
 protected:
  void SetUp() override { testsupport::ResetAllState(); }
  std::vector<std::string> Texts(ui::Window& w, std::initializer_list<int> ids) {
    std::vector<std::string> v;
    for (int id : ids) v.push_back(w.text(id));
    return v;
  }
  // Takes the backend as an argument because some tests run each case on a local backend and not
  // on the fixture's script.
  std::vector<std::string> Messages(const ui::ScriptedBackend& b) {
    std::vector<std::string> v;
    for (const ui::MessageRecord& m : b.messages()) v.push_back(m.text);
    return v;
  }
  // The three minimums come first, then the three maximums, not pairs by axis.
  void Extents(CKaratoolDoc& d, double minX, double minY, double minZ, double maxX, double maxY, double maxZ) {
    d.m_minX = minX;
    d.m_minY = minY;
    d.m_minZ = minZ;
    d.m_maxX = maxX;
    d.m_maxY = maxY;
    d.m_maxZ = maxZ;
  }
};

TEST_F(AdvancedDialogTest, TheProgramsStringTableHoldsTheDialogsOwnTexts) {
  // These messages exist both as constants in the code and as entries in the string table. A
  // change to one of them alone fails here and names the id.
  for (const MessageText& m : {preferences::kRasterInchesMessage, preferences::kRasterMillimetresMessage,
                               kStartAngleMessage, kEndAngleMessage, kTableRadiusMessage, kMinAboveMaxMessage})
    EXPECT_EQ(ui::load_string(m.id), m.text) << m.id;
}

// ---- Limits

TEST_F(AdvancedDialogTest, LimitsShowTheEnvelopeAndStoreWhatWasTyped) {
  // The dialog is not handed this document but finds it by itself, so the document must exist
  // while the dialog runs.
  CKaratoolDoc doc;
  Extents(doc, -1, -2, -3, 4, 5, 6.25);
  std::vector<std::string> shown;
  CAdvancedLimitsDlg dlg;
  script.on_dialog(kLimitsTemplate)
      .then([&](ui::Window& w) {
        shown = Texts(w, {kMinX, kMinY, kMinZ, kMaxX, kMaxY, kMaxZ});
      })
      .set_text(kMinX, "-10")
      .set_text(kMaxZ, "2")
      .set_text(kMinY, "5")  // equal to its maximum
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  // Captured before the edits: the fields open with four decimals, so 6.25 appears as 6.2500.
  EXPECT_EQ(shown, (std::vector<std::string>{"-1.0000", "-2.0000", "-3.0000", "4.0000", "5.0000", "6.2500"}));
  EXPECT_EQ(doc.m_minX, -10.0);
  // A minimum equal to its maximum is accepted; only one above it is refused.
  EXPECT_EQ(doc.m_minY, 5.0);
  EXPECT_EQ(doc.m_minZ, -3.0);
  EXPECT_EQ(doc.m_maxX, 4.0);
  EXPECT_EQ(doc.m_maxY, 5.0);
  EXPECT_EQ(doc.m_maxZ, 2.0);
}

TEST_F(AdvancedDialogTest, LimitsRefuseAMinimumAboveItsMaximum) {
  struct Case {
    int minId;
    const char* typed;
    const char* axis;
  };
  // The maximums are 4, 5 and 6, so each typed value lies above its own. 5.0001 shows that a
  // difference in the last of the four decimals is enough.
  const Case cases[] = {{kMinX, "4.5", "X"}, {kMinY, "5.0001", "Y"}, {kMinZ, "7", "Z"}};
  for (const Case& c : cases) {
    CKaratoolDoc doc;
    Extents(doc, -1, -2, -3, 4, 5, 6);
    // A backend of its own for each case starts with no messages, so the check below can compare
    // the whole list. The scope makes it the active one until the end of the loop body.
    ui::ScriptedBackend local;
    ui::BackendScope scope(local);
    int focus = 0;
    CAdvancedLimitsDlg dlg;
    local.on_dialog(kLimitsTemplate)
        .set_text(c.minId, c.typed)
        .ok()
        .then([&](ui::Window& w) { focus = w.focus(); })
        .cancel();
    EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
    EXPECT_EQ(Messages(local),
              std::vector<std::string>{std::string("La ") + c.axis + " minima non può essere maggiore della " + c.axis +
                                       " massima."});
    // After the refusal the focus must be on the minimum that was typed, ready to be corrected.
    EXPECT_EQ(focus, c.minId);
    EXPECT_EQ(doc.m_minX, -1.0);
    EXPECT_EQ(doc.m_minY, -2.0);
    EXPECT_EQ(doc.m_minZ, -3.0);
    EXPECT_TRUE(local.problems().empty());
  }
}

TEST_F(AdvancedDialogTest, ThePlugInsLimitsAreEnglish) {
  // Puts the plug-in's resources in front for this test. The same dialog class then finds its
  // template under the name "Advanced Limits" and takes its message text from there too.
  ui::ResourceScope plugin(ktrhino::resources());
  CKaratoolDoc doc;
  Extents(doc, 0, 0, 0, 1, 1, 1);
  std::string caption;
  CAdvancedLimitsDlg dlg;
  script.on_dialog("Advanced Limits")
      .then([&](ui::Window& w) { caption = w.caption(); })
      .set_text(kMinX, "2")
      .ok()
      .cancel();
  dlg.DoModal();
  EXPECT_EQ(caption, "Advanced Limits");
  EXPECT_EQ(Messages(script), std::vector<std::string>{"The minimum X cannot be greater than the maximum X."});
}

// ---- Rotary

TEST_F(AdvancedDialogTest, RotaryOpensWithItsStartValuesAndItsPicture) {
  std::vector<std::string> shown;
  int picture = 0;
  // The second argument is the model's radius, the lower limit for the table radius. No range is
  // stored yet, so the fields open with the dialog's own start values.
  CAdvancedRotaryDlg dlg(nullptr, 12.5);
  script.on_dialog(kRotaryTemplate)
      .then([&](ui::Window& w) {
        shown = Texts(w, {kStartAngle, kEndAngle, kTableRadius});
        picture = w.picture(kRotaryPicture);
      })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_EQ(shown, (std::vector<std::string>{"-60.0", "60.0", "29.0"}));
  EXPECT_EQ(picture, kRotaryBitmap);
  // Still 1 after the cancel: only OK records that a range was chosen.
  EXPECT_EQ(g_bNoAngleRange, 1);
}

TEST_F(AdvancedDialogTest, RotaryFieldsAreCheckedWhenLeft) {
  const std::string start = "L'angolo iniziale deve essere compreso tra 0 e -90°";
  const std::string end = "L'angolo finale deve essere compreso tra 0 e 90°";
  const std::string radius = "Il grezzo deve essere maggiore o uguale al diametro del modello.";
  struct Case {
    int id;
    const char* typed;
    const char* message;  // null: accepted
    const char* shown;
  };
  // The limits themselves are accepted: -90 and 0, 90, and the model radius 12.5. Accepted text
  // stays as typed, while a refused one is replaced by a value with four decimals. For the angles
  // that is the start value, but for the radius it is the limit, 12.5000, and not the 29.0 the
  // field opened with.
  const Case cases[] = {
      {kStartAngle, "10", start.c_str(), "-60.0000"},
      {kStartAngle, "-90", nullptr, "-90"},
      {kStartAngle, "0", nullptr, "0"},
      {kStartAngle, "-90.5", start.c_str(), "-60.0000"},
      {kEndAngle, "91", end.c_str(), "60.0000"},
      {kEndAngle, "90", nullptr, "90"},
      {kEndAngle, "-1", end.c_str(), "60.0000"},
      {kTableRadius, "10", radius.c_str(), "12.5000"},
      {kTableRadius, "12.5", nullptr, "12.5"},
      {kTableRadius, "20", nullptr, "20"},
  };
  for (const Case& c : cases) {
    ui::ScriptedBackend local;
    ui::BackendScope scope(local);
    std::string shown;
    int focus = 0;
    // The check runs when a field loses the focus, so the script needs another field to move to. A
    // refusal must bring the focus back to the first one.
    const int other = c.id == kTableRadius ? kStartAngle : kTableRadius;
    CAdvancedRotaryDlg dlg(nullptr, 12.5);
    local.on_dialog(kRotaryTemplate)
        .set_text(c.id, c.typed)
        .focus(other)
        .then([&](ui::Window& w) {
          shown = w.text(c.id);
          focus = w.focus();
        })
        .cancel();
    dlg.DoModal();
    EXPECT_EQ(Messages(local), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{})
        << c.id << " " << c.typed;
    EXPECT_EQ(shown, c.shown) << c.id << " " << c.typed;
    EXPECT_EQ(focus, c.message ? c.id : other);
    EXPECT_TRUE(local.problems().empty());
  }
}

TEST_F(AdvancedDialogTest, RotaryOkChecksTheFieldsAndStoresTheRange) {
  {
    CAdvancedRotaryDlg dlg(nullptr, 12.5);
    // OK is pressed without leaving the field first, so it has to run the check itself. The
    // refusal keeps the dialog open, and cancel then ends it with the globals untouched.
    script.on_dialog(kRotaryTemplate).set_text(kStartAngle, "10").ok().cancel();
    EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
    EXPECT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(g_bNoAngleRange, 1);
    EXPECT_EQ(g_dRotaryRadius, 0.0);
  }
  CAdvancedRotaryDlg dlg(nullptr, 12.5);
  script.on_dialog(kRotaryTemplate)
      .set_text(kStartAngle, "-45")
      .set_text(kEndAngle, "30")
      .set_text(kTableRadius, "25")
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(g_dRotaryStartAngle, -45.0);
  EXPECT_EQ(g_dRotaryEndAngle, 30.0);
  // OK clears the flag, which marks the two stored angles as a range to be used; the next test
  // shows the dialog opening with them.
  EXPECT_EQ(g_bNoAngleRange, 0);
  EXPECT_EQ(g_dRotaryRadius, 25.0);
}

TEST_F(AdvancedDialogTest, RotaryOpensWithTheCurrentRangeAndKeepsItsLimit) {
  // With the flag at 0 the dialog opens with the stored angles and radius, shown with four
  // decimals, and not with -60.0, 60.0 and 29.0.
  g_bNoAngleRange = 0;
  g_dRotaryStartAngle = -30;
  g_dRotaryEndAngle = 45;
  g_dRotaryRadius = 25;
  std::vector<std::string> shown;
  CAdvancedRotaryDlg dlg(nullptr, 12.5);
  // The table radius written last is no limit: the model's radius is.
  script.on_dialog(kRotaryTemplate)
      .then([&](ui::Window& w) {
        shown = Texts(w, {kStartAngle, kEndAngle, kTableRadius});
      })
      .set_text(kTableRadius, "20")
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"-30.0000", "45.0000", "25.0000"}));
  EXPECT_TRUE(script.messages().empty());
  // 20 is below the stored 25 but above the model's 12.5, so it is taken without a message.
  EXPECT_EQ(g_dRotaryRadius, 20.0);
}

TEST_F(AdvancedDialogTest, RotaryTakesTheModelRadiusFromTheDocument) {
  CKaratoolDoc doc;
  // Built without arguments, the dialog takes its limit from the document: 7.9 is below 8, so on
  // leaving the field the text becomes 8.0000.
  doc.m_stockRadius = 8;
  std::string shown;
  CAdvancedRotaryDlg dlg;
  script.on_dialog(kRotaryTemplate)
      .set_text(kTableRadius, "7.9")
      .focus(kStartAngle)
      .then([&](ui::Window& w) { shown = w.text(kTableRadius); })
      .cancel();
  dlg.DoModal();
  EXPECT_EQ(shown, "8.0000");
}

// ---- Roughing

TEST_F(AdvancedDialogTest, RoughingOpensWithTheGlobalsAndStoresTheChecks) {
  // The checks to click, and the flags expected after OK. All three start checked, so a click
  // clears one: clicking the bezel alone gives 1, 0, 1.
  struct Case {
    std::vector<int> clicks;
    unsigned char left, bezel, right;
  };
  const Case cases[] = {
      {{kRoughLeft, kRoughBezel, kRoughRight}, 0, 0, 0},
      {{kRoughBezel}, 1, 0, 1},
      {{}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    // OK stores the flags in globals that the next dialog opens with. Without this reset, the last
    // case, which clicks nothing, would still see the bezel cleared by the case before it.
    g_wizard.reset();
    auto& s = script.on_dialog(kRoughingTemplate);
    for (int id : c.clicks) s.click(id);
    s.ok();
    CAdvancedRoughingDlg dlg;
    EXPECT_EQ(dlg.DoModal(), win::IDOK);
    EXPECT_EQ(g_bRoughLeft, c.left);
    EXPECT_EQ(g_bRoughBezel, c.bezel);
    EXPECT_EQ(g_bRoughRight, c.right);
  }
  // The next run shows what was stored.
  g_bRoughLeft = 0;
  g_bRoughBezel = 1;
  g_bRoughRight = 0;
  std::vector<int> shown;
  script.on_dialog(kRoughingTemplate)
      .then([&](ui::Window& w) {
        shown = {w.check(kRoughLeft), w.check(kRoughBezel), w.check(kRoughRight)};
      })
      .ok();
  CAdvancedRoughingDlg dlg;
  dlg.DoModal();
  EXPECT_EQ(shown, (std::vector<int>{0, 1, 0}));
}

}  // namespace
