// The new-group dialog and the property dialogs of lines, arcs, circles and groups.
#include "app/dialogs/entity_dialogs.h"

#include <gtest/gtest.h>

#include <string>

#include "model/document_state.h"
#include "tests/app/dialogs/edit_dialogs_fixture.h"
#include "tests/support/clean_model.h"

namespace {

using namespace entity_dialogs;

// Drives each entity dialog modally from a script: a test first queues the steps for a dialog
// template, then DoModal plays them, and lambdas inside the script copy the field texts out while
// the window is still open, so most checks follow DoModal. The new-group tests work through the
// globals g_nextGroupNumber and g_szNewGroupName, which are set before the dialog runs and read
// after it. The property tests supply their data by a global pointer, a constructor argument or
// public members, and compare the texts shown.
class EntityDialogTest : public testsupport::EditDialogTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    g_szNewGroupName[0] = '\0';
  }
};

// The number is used up even when the dialog is cancelled: both cases show 4 and leave 5. Only OK
// stores the typed name, so the cancelled case must find the buffer still empty.
TEST_F(EntityDialogTest, NewGroupShowsTheCounterAndAdvancesItOnOkAndOnCancel) {
  struct Case {
    bool ok;
    const char* typed;
    const char* stored;
  };
  const Case cases[] = {{true, "Anello", "Anello"}, {false, "Anello", ""}};
  for (const Case& c : cases) {
    g_nextGroupNumber = 4;
    g_szNewGroupName[0] = '\0';
    std::string shown;
    CNewGroupDlg dlg;
    auto& s = script.on_dialog(kNewGroupTemplate)
                  .then([&](ui::Window& w) { shown = w.text(kGroupNumber); })
                  .set_text(kGroupDescription, c.typed);
    if (c.ok)
      s.click(win::IDOK);
    else
      s.click(win::IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), c.ok ? win::IDOK : win::IDCANCEL);
    EXPECT_EQ(shown, "4");
    EXPECT_EQ(g_nextGroupNumber, 5);
    EXPECT_STREQ(g_szNewGroupName, c.stored);
  }
}

// A name that is too long is cut and not refused: 300 characters typed still end with OK, and the
// first 255 are kept.
TEST_F(EntityDialogTest, NewGroupNameKeepsAtMost255Characters) {
  CNewGroupDlg dlg;
  script.on_dialog(kNewGroupTemplate).set_text(kGroupDescription, std::string(300, 'g')).ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(std::string(g_szNewGroupName), std::string(255, 'g'));
}

// Cancel normally advances the counter too, so a cancelled dialog is enough to show that it stops
// at kMaxDocumentId.
TEST_F(EntityDialogTest, TheGroupCounterNeverPassesItsLargestValue) {
  g_nextGroupNumber = kMaxDocumentId;
  CNewGroupDlg dlg;
  std::string shown;
  script.on_dialog(kNewGroupTemplate).then([&](ui::Window& w) { shown = w.text(kGroupNumber); }).cancel();
  dlg.DoModal();
  EXPECT_EQ(shown, std::to_string(kMaxDocumentId));
  EXPECT_EQ(g_nextGroupNumber, kMaxDocumentId);
}

// Keeps the order of the ids, so expected lists are matched by position. It reads live controls
// and is therefore called from within a script step.
std::vector<std::string> Texts(ui::Window& w, std::initializer_list<int> ids) {
  std::vector<std::string> v;
  for (int id : ids) v.push_back(w.text(id));
  return v;
}

TEST_F(EntityDialogTest, LinePropertiesShowBothEnds) {
  CEntity line;
  line.m_kind = ENTITY_LINE;
  line.m_line = {{0, 0, 0}, {10, 5, 2}};
  // The line dialog finds its entity through this global, unlike the arc and circle dialogs. It is
  // cleared at the end because it points to a local.
  g_pPropertyGeometry = &line;
  CLinePropertiesDlg dlg;
  std::vector<std::string> shown;
  script.on_dialog(kLineTemplate)
      .then([&](ui::Window& w) {
        shown = Texts(w, {kStartX, kStartY, kStartZ, kEndX, kEndY, kEndZ});
      })
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"0.0000", "0.0000", "0.0000", "10.0000", "5.0000", "2.0000"}));
  g_pPropertyGeometry = nullptr;
}

TEST_F(EntityDialogTest, ArcAndCircleShowTheRadiusFromEndToCentre) {
  CEntity arc;
  arc.m_kind = ENTITY_ARC;
  // The points are start, end and centre. From (4,5) to (1,1) is 3 across and 4 down, hence 5; the
  // omitted z values show as 0.0000.
  arc.m_arc = {{1, 6}, {4, 5}, {1, 1}};  // radius 5 to both ends
  std::vector<std::string> shownArc, shownCircle;
  CArcPropertiesDlg arcDlg(&arc);
  script.on_dialog(kArcTemplate)
      .then([&](ui::Window& w) {
        shownArc = Texts(w, {kStartX, kStartY, kStartZ, kEndX, kEndY, kEndZ, kCentreX, kCentreY, kCentreZ, kRadius});
      })
      .ok();
  arcDlg.DoModal();
  EXPECT_EQ(shownArc, (std::vector<std::string>{"1.0000", "6.0000", "0.0000", "4.0000", "5.0000", "0.0000", "1.0000",
                                                "1.0000", "0.0000", "5.0000"}));

  CEntity circle;
  circle.m_kind = ENTITY_ARC;
  // A circle is an arc whose ends coincide: (-2,3) to the centre (-2,0.5) gives the radius 2.5.
  circle.m_arc = {{-2, 3}, {-2, 3}, {-2, 0.5}};
  CCirclePropertiesDlg circleDlg(&circle);
  script.on_dialog(kCircleTemplate)
      .then([&](ui::Window& w) {
        shownCircle = Texts(w, {kCentreX, kCentreY, kCentreZ, kRadius});
      })
      .ok();
  circleDlg.DoModal();
  EXPECT_EQ(shownCircle, (std::vector<std::string>{"-2.0000", "0.5000", "0.0000", "2.5000"}));
}

TEST_F(EntityDialogTest, GroupPropertiesShowWhatTheCallerSet) {
  CGroupPropertiesDlg dlg;
  dlg.m_description = "Castone";
  dlg.m_groupNumber = "4";
  dlg.m_lines = "3";
  dlg.m_arcs = "2";
  dlg.m_circles = "1";
  std::vector<std::string> shown;
  script.on_dialog(kGroupTemplate)
      .then([&](ui::Window& w) {
        shown = Texts(w, {kDescription, kNumber, kLines, kArcs, kCircles});
      })
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(shown, (std::vector<std::string>{"Castone", "4", "3", "2", "1"}));
}

}  // namespace
