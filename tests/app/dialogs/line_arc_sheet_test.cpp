// The line and arc definition sheet: the ends of a line, Apply.
#include "app/dialogs/line_arc_sheet.h"

#include <gtest/gtest.h>

#include "tests/app/dialogs/edit_dialogs_fixture.h"

namespace {

using namespace line_sheet;

// Opens the five-page definition sheet under a script and checks its opening state, the
// sharp-corners switch and the Apply button. The sheet has no template id here, so its caption
// both titles it and selects the script that drives it. Script steps cast the window to a sheet to
// reach a page, and clicks and texts go to the page that is active at that moment. Members such as
// m_pt2Pt are read after DoModal, while the sheet object still exists.
constexpr const char* kCaption = "Line/Arc Definition";

class LineSheetTest : public testsupport::EditDialogTest {};

TEST_F(LineSheetTest, OpensWithSharpCornersAndZeroCoordinates) {
  CLineDefinitionPS sheet(kCaption);
  script.on_dialog(kCaption)
      .then([](ui::Window& w) {
        auto& s = static_cast<ui::Sheet&>(w);
        ASSERT_EQ(s.page_count(), 5);
        EXPECT_EQ(s.page_caption(0), "Linea - Punto punto");
        EXPECT_EQ(s.page_caption(1), "Linea - Angolo, lunghezza");
        EXPECT_EQ(s.page_caption(2), "Arco - 2 punti, raggio");
        EXPECT_EQ(s.page_caption(3), "Arco - 3 punti");
        EXPECT_EQ(s.page_caption(4), "Arco - Centro, punto, angolo");
        ui::Page& p = s.page(0);
        for (int id : {kStartX, kStartY, kStartZ, kEndX, kEndY, kEndZ, kFilletRadius, kChamfer})
          EXPECT_EQ(p.text(id), "0.0000") << id;
        EXPECT_EQ(p.check(kSharpCorners), 1);
        EXPECT_EQ(p.check(kStartRelative), 0);
        EXPECT_EQ(p.check(kEndRelative), 0);
        for (int id : {kFilletLabel, kFilletRadius, kChamferLabel, kChamfer}) EXPECT_FALSE(p.enabled(id)) << id;
        EXPECT_EQ(p.picture(kPicture), kSharpPicture);
        // Nothing has been edited yet, so there is nothing to apply; typing enables the button.
        EXPECT_FALSE(s.enabled(ui::kApplyId));
      })
      .cancel();
  EXPECT_EQ(sheet.DoModal(), win::IDCANCEL);
}

// The third argument counts pages from zero, so 1 opens the second page. The start value -1 is no
// page and would reveal a step that did not run.
TEST_F(LineSheetTest, OpensOnTheFirstPageAsked) {
  CLineDefinitionPS sheet(kCaption, nullptr, 1);
  int active = -1;
  script.on_dialog(kCaption).then([&](ui::Window& w) { active = static_cast<ui::Sheet&>(w).active_index(); }).cancel();
  sheet.DoModal();
  EXPECT_EQ(active, 1);
}

// Two clicks go from set to cleared and back, so both directions are seen in one run. The label
// and its edit must change together, hence the paired tests.
TEST_F(LineSheetTest, ClearingSharpCornersEnablesTheEndsAndSwapsThePicture) {
  CLineDefinitionPS sheet(kCaption);
  struct Seen {
    bool fillet, chamfer;
    int picture;
  };
  Seen cleared{}, set{};
  auto look = [](Seen& seen) {
    return [&seen](ui::Window& w) {
      ui::Page& p = static_cast<ui::Sheet&>(w).page(0);
      seen = {p.enabled(kFilletRadius) && p.enabled(kFilletLabel), p.enabled(kChamfer) && p.enabled(kChamferLabel),
              p.picture(kPicture)};
    };
  };
  script.on_dialog(kCaption).click(kSharpCorners).then(look(cleared)).click(kSharpCorners).then(look(set)).cancel();
  sheet.DoModal();
  EXPECT_TRUE(cleared.fillet);
  EXPECT_TRUE(cleared.chamfer);
  EXPECT_EQ(cleared.picture, kRoundedPicture);
  EXPECT_FALSE(set.fillet);
  EXPECT_FALSE(set.chamfer);
  EXPECT_EQ(set.picture, kSharpPicture);
  // The sheet was cancelled, yet the member holds the final state of the box.
  EXPECT_EQ(sheet.m_pt2Pt.m_bSharpCorners, 1);
}

TEST_F(LineSheetTest, TypingEnablesApplyAndApplyOnlyDisablesItAgain) {
  // Every coordinate of the point-to-point page, and the one edit of the angle page.
  struct Case {
    int page, id;
  };
  // The last entry uses the same control id as the first but on page 1, so each case names its
  // page as well. A new sheet per case starts with Apply disabled.
  const Case cases[] = {{0, kStartX}, {0, kStartY}, {0, kStartZ}, {0, kEndX}, {0, kEndY}, {0, kEndZ}, {1, kStartX}};
  for (const Case& c : cases) {
    CLineDefinitionPS sheet(kCaption);
    // Each flag starts at the opposite of what is expected, so a step that is skipped fails the
    // check. Apply keeps the sheet open and leaves the typed 12.5 unformatted.
    bool afterTyping = false, afterApply = true;
    std::string kept;
    script.on_dialog(kCaption)
        .page(c.page)
        .set_text(c.id, "12.5")
        .then([&](ui::Window& w) { afterTyping = w.enabled(ui::kApplyId); })
        .click(ui::kApplyId)
        .then([&](ui::Window& w) {
          afterApply = w.enabled(ui::kApplyId);
          kept = static_cast<ui::Sheet&>(w).page(c.page).text(c.id);
        })
        .cancel();
    EXPECT_EQ(sheet.DoModal(), win::IDCANCEL);
    EXPECT_TRUE(afterTyping) << c.page << " " << c.id;
    EXPECT_FALSE(afterApply) << c.page << " " << c.id;
    EXPECT_EQ(kept, "12.5");
  }
}

// Edits two pages, then applies with page 0 active. That page's m_endX receives the typed "10",
// while its m_startX stays "0.0000", because the "3" went into the control of the same id on page
// 1. The modified mark is cleared on page 1 too, although it was not active.
TEST_F(LineSheetTest, ApplyReadsTheActivePageAndClearsEveryPage) {
  CLineDefinitionPS sheet(kCaption);
  script.on_dialog(kCaption)
      .set_text(kEndX, "10")
      .click(kStartRelative)
      .page(1)
      .set_text(kStartX, "3")
      .page(0)
      .click(ui::kApplyId)
      .then([](ui::Window& w) {
        auto& s = static_cast<ui::Sheet&>(w);
        for (int i = 0; i < s.page_count(); ++i) EXPECT_FALSE(s.page(i).modified()) << i;
      })
      .cancel();
  sheet.DoModal();
  EXPECT_EQ(sheet.m_pt2Pt.m_endX, "10");
  EXPECT_EQ(sheet.m_pt2Pt.m_startX, "0.0000");
}

}  // namespace
