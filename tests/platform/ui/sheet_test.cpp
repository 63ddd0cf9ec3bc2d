/*
 * Plays scripted users against tabbed and wizard sheets and checks the order in which pages are
 * created, entered, left and applied. LogPage writes its init, active, leave and apply callbacks
 * to a log shared by the pages of a test. The script's then steps look at the sheet between acts,
 * while run_modal is still going. The whole script is therefore queued before run_modal, and the
 * log can be compared once it returns.
 */
#include "platform/ui/sheet.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_ui.h"

namespace {

using enum ui::Kind;
using win::IDCANCEL;
using win::IDOK;

constexpr int kPageA = 801, kPageB = 802, kPageC = 803;
constexpr int kTabSheet = 34079, kWizardSheet = 6100;
constexpr int kField = 120, kCheck = 186;

constexpr ui::ControlTemplate kFieldControls[] = {
    {kField, Edit, "", 10, 10, 50, 12},
    {kCheck, Check, "Spigoli vivi", 10, 30, 60, 10},
};

constexpr ui::DialogTemplate kPages[] = {
    {kPageA, "Linea - Punto punto", 200, 120, kFieldControls},
    {kPageB, "Linea - Angolo, lunghezza", 180, 140, kFieldControls},
    {kPageC, "Arco - 3 punti", 100, 100, kFieldControls},
};

const ui::ResourceSet kSet{"sheets", kPages, {}};

// A page that logs its life in the sheet.
class LogPage : public ui::Page {
 public:
  LogPage(int id, std::vector<std::string>& log) : ui::Page(id) {
    // name is a local, so the handlers copy it; log is held by reference and must outlive the
    // page.
    const std::string name = std::to_string(id);
    on_init([&log, name] { log.push_back("init " + name); });
    on_set_active([&log, name] {
      log.push_back("active " + name);
      return true;
    });
    on_kill_active([this, &log, name] {
      log.push_back("leave " + name);
      return !refuse_leave;
    });
    on_apply([&log, name] { log.push_back("apply " + name); });
    // An edit of the field marks the page modified; this class wires no such handler to kCheck.
    on_change(kField, [this] { set_modified(); });
  }
  bool refuse_leave = false;
};

class SheetTest : public testsupport::ScriptedUiTest {
 protected:
  ui::ResourceScope resources{kSet};
  std::vector<std::string> log;
};

TEST_F(SheetTest, TabsCreatePagesWhenFirstShownAndApplyFollowsModifiedPages) {
  LogPage a(kPageA, log), b(kPageB, log);
  ui::Sheet sheet("Line/Arc Definition", kTabSheet);
  sheet.add_page(a);
  sheet.add_page(b);
  sheet.on_init([&] { log.push_back("sheet init"); });
  script.on_dialog(kTabSheet)
      .then([&](ui::Window& w) {
        EXPECT_FALSE(b.is_open());
        EXPECT_FALSE(w.enabled(ui::kApplyId));
        EXPECT_EQ(sheet.page_caption(1), "Linea - Angolo, lunghezza");
      })
      .set_text(kField, "1.5")  // goes to the active page
      .then([&](ui::Window& w) { EXPECT_TRUE(w.enabled(ui::kApplyId)); })
      .click(ui::kApplyId)
      .then([&](ui::Window& w) {
        EXPECT_FALSE(w.enabled(ui::kApplyId));
        EXPECT_FALSE(a.modified());
      })
      .page(1)
      .click(kCheck)
      .ok();
  EXPECT_EQ(sheet.run_modal(), IDOK);
  EXPECT_EQ(a.text(kField), "1.5");
  EXPECT_EQ(b.check(kCheck), 1);
  // Apply leaves and applies page 801 without switching. OK then leaves 802, the active page, and
  // applies both created pages, 801 included although Apply had already cleared its modified flag.
  EXPECT_EQ(log,
            (std::vector<std::string>{"init 801", "active 801", "sheet init", "leave 801", "apply 801", "leave 801",
                                      "init 802", "active 802", "leave 802", "apply 801", "apply 802"}));
}

TEST_F(SheetTest, PageThatRefusesToLeaveKeepsTheSheetOpen) {
  LogPage a(kPageA, log), b(kPageB, log);
  a.refuse_leave = true;
  ui::Sheet sheet("Fogli");
  sheet.add_page(a);
  sheet.add_page(b);
  script.on_dialog("Fogli")
      .page(1)
      .ok()
      .then([&](ui::Window&) {
        // Both the tab change and OK were refused, so page 0 is still active. The refusal is
        // lifted before Cancel, so the test does not show whether Cancel asks the page.
        EXPECT_EQ(sheet.active_index(), 0);
        a.refuse_leave = false;
      })
      .cancel();
  EXPECT_EQ(sheet.run_modal(), IDCANCEL);
  EXPECT_FALSE(b.is_open());
}

TEST_F(SheetTest, WizardMovesByNextBackAndJumpsAndFinishes) {
  LogPage a(kPageA, log), b(kPageB, log), c(kPageC, log);
  ui::Sheet sheet("3 Axis Wizard", kWizardSheet);
  sheet.set_wizard_mode();
  for (ui::Page* p : {&a, &b, &c}) sheet.add_page(*p);
  // This replaces the handler set by LogPage, so the log has no active entry for 801, nor for 803
  // below.
  a.on_set_active([&] {
    sheet.set_wizard_buttons(ui::wizard::next);
    return true;
  });
  c.on_set_active([&] {
    sheet.set_wizard_buttons(ui::wizard::back | ui::wizard::finish);
    return true;
  });
  // The handler reads answer at each press: -1 stays, a page id jumps to that page, and 0 goes on
  // to the neighbour.
  int answer = -1;  // page A first keeps itself, then jumps to C
  a.on_wizard_next([&] { return answer; });
  b.on_wizard_back([&] {
    log.push_back("back 802");
    return 0;
  });

  script.on_dialog(kWizardSheet)
      .then([](ui::Window& w) {
        EXPECT_FALSE(w.enabled(ui::kBackId));
        EXPECT_TRUE(w.visible(ui::kNextId));
        EXPECT_FALSE(w.visible(ui::kFinishId));
      })
      .click(ui::kNextId)
      .then([&](ui::Window&) {
        EXPECT_EQ(sheet.active_index(), 0);
        answer = kPageC;
      })
      .ok()  // Enter presses Next
      .then([&](ui::Window& w) {
        EXPECT_EQ(sheet.active_index(), 2);
        EXPECT_TRUE(w.visible(ui::kFinishId));
        EXPECT_FALSE(w.visible(ui::kNextId));
        sheet.set_active_page(1);
        EXPECT_TRUE(w.enabled(ui::kBackId));
      })
      .click(ui::kBackId)
      .then([&](ui::Window&) {
        EXPECT_EQ(sheet.active_index(), 0);
        answer = 0;
      })
      .click(ui::kNextId)
      .then([&](ui::Window&) { EXPECT_EQ(sheet.active_index(), 1); })
      .click(ui::kNextId)
      .ok();  // Enter presses Finish
  EXPECT_EQ(sheet.run_modal(), ui::kFinishId);
  // The refused first Next logs nothing, since the wizard handler is asked before the page is
  // left. A page gets init once, so the return to 802 logs only active, and Finish adds no leave
  // 803.
  EXPECT_EQ(log, (std::vector<std::string>{"init 801", "leave 801", "init 803", "leave 803", "init 802", "active 802",
                                           "back 802", "leave 802", "leave 801", "active 802", "leave 802"}));
}

}  // namespace
