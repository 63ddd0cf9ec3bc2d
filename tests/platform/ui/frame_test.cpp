// Frame windows on the scripted backend: the switchable splitter's table, the docking
// bar's sizes and limits, the command table's states and the accelerators, and the
// mistakes the layer reports.
#include "platform/ui/frame.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ui/scripted_backend.h"
#include "tests/support/frame_resources.h"

namespace {

using enum ui::Kind;
using ui::DockBar;
using ui::Size;

using namespace framefixture;

// kBroken has no template in kDialogs, so a window made with it cannot be created.
constexpr int kFormA = 901, kFormB = 902, kFormC = 903, kTree = 904, kBroken = 905;
constexpr int kMissing = 1003;  // a control no form here has
constexpr int kOverwrite = 59140;

constexpr ui::DialogTemplate kDialogs[] = {
    {kFormA, "", 136, 300, kFormControls},
    {kFormB, "", 136, 300, kFormControls},
    {kFormC, "", 136, 300, kFormControls},
    {kTree, "", 120, 200, kTreeControls},
};
constexpr ui::ToolbarButtonTemplate kButtons[] = {{kNew, 0}, {0, 0}, {kZoomAll, 1}, {kHelp, 2}};
constexpr ui::ToolbarTemplate kToolbars[] = {{kFrame, kFrame, 16, 15, kButtons}};
// Text before the line break is the prompt, text after it the tool tip. kZoomAll has no second
// part and kOpen no entry, and the status bar test relies on both.
constexpr ui::StringEntry kStrings[] = {
    {kNew, "Crea un nuovo documento\nNuovo"},
    {kZoomAll, "Mostra tutto il modello"},
    {kOverwrite, "OVR"},
};
const ui::ResourceSet kSet{"frame test", kDialogs, kStrings, nullptr, {}, kMenus, kAccelerators, kToolbars};

class FrameTest : public ::testing::Test {
 protected:
  // Runs before the members go, so script can still be asked, and a mistake reported during any
  // FrameTest fails that test. p.front() is evaluated only when the expectation fails, so it is
  // not called on an empty list.
  ~FrameTest() override {
    const std::vector<std::string> p = script.problems();
    EXPECT_TRUE(p.empty()) << p.front();
  }
  ui::ScriptedBackend script;
  ui::BackendScope scope{script};
  ui::ResourceScope resources{kSet};
  // Declared last and so destroyed first, while the backend and the resources are still in scope.
  // It is not created here, because tests add their command handlers before they call create().
  ui::Frame frame{kFrame};
};

TEST_F(FrameTest, AddedViewsTakeIdsAndOnlyTheLastIsShown) {
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 2);
  const int a = s.add_view(0, 0, std::make_unique<ui::Window>(kFormA));
  const int b = s.add_view(0, 0, std::make_unique<ui::Window>(kFormB));
  const int c = s.add_view(0, 0, std::make_unique<ui::Window>(kFormC));
  EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({1, 2, 3}));
  const int pane = ui::kFirstPaneId;  // row 0, column 0
  EXPECT_EQ(s.child_id(*s.view(c)), pane);
  for (int id : {a, b}) {
    EXPECT_EQ(s.child_id(*s.view(id)), 0) << id;
    EXPECT_FALSE(s.view(id)->window_visible()) << id;
  }
  EXPECT_TRUE(s.view(c)->window_visible());
  int shown = 0;
  EXPECT_EQ(s.current_view(0, 0, &shown), s.view(c));
  EXPECT_EQ(shown, c);
}

TEST_F(FrameTest, SwitchingShowsOneViewPerPaneAndIgnoresUnknownIds) {
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 2);
  // Ids run over the whole splitter and not per pane: right is 1, a is 2 and b is 3. That makes 4
  // the first unknown id below.
  const int right = s.add_view(0, 1, std::make_unique<ui::Window>(kFormC));
  const int a = s.add_view(0, 0, std::make_unique<ui::Window>(kFormA));
  const int b = s.add_view(0, 0, std::make_unique<ui::Window>(kFormB));
  EXPECT_TRUE(s.switch_view(a));
  EXPECT_TRUE(s.view(a)->window_visible());
  EXPECT_FALSE(s.view(b)->window_visible());
  EXPECT_TRUE(s.view(right)->window_visible()) << "the other pane keeps its view";
  EXPECT_EQ(s.child_id(*s.view(right)), ui::Splitter::pane_id(0, 1));
  // Switching to the shown view keeps it.
  EXPECT_TRUE(s.switch_view(a));
  EXPECT_TRUE(s.view(a)->window_visible());
  EXPECT_EQ(s.child_id(*s.view(a)), ui::kFirstPaneId);
  // Unknown ids change nothing.
  for (int id : {0, 4, -1}) EXPECT_FALSE(s.switch_view(id)) << id;
  int shown = 0;
  s.current_view(0, 0, &shown);
  EXPECT_EQ(shown, a);
  // No pane here has row or column 7, so a row still at 7 shows that a failed lookup leaves it
  // alone. The lookup of right then gives 0 and 1, the pane it was added to.
  int row = 7, column = 7;
  EXPECT_FALSE(s.view_pane(99, row, column));
  EXPECT_EQ(row, 7);
  EXPECT_TRUE(s.view_pane(right, row, column));
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 1);
}

TEST_F(FrameTest, AViewThatCannotBeCreatedLeavesThePaneAsItWas) {
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 1);
  const int a = s.add_view(0, 0, std::make_unique<ui::Window>(kFormA));
  // The failed window gives -1 and must not displace a, which stays visible under the pane's id.
  // The next view gets 2, so ids count the views that were really created.
  EXPECT_EQ(s.add_view(0, 0, std::make_unique<ui::Window>(kBroken)), -1);
  EXPECT_TRUE(s.view(a)->window_visible());
  EXPECT_EQ(s.child_id(*s.view(a)), ui::kFirstPaneId);
  EXPECT_EQ(s.add_view(0, 0, std::make_unique<ui::Window>(kFormB)), 2) << "no id was used up";
}

TEST_F(FrameTest, WritesReachAHiddenFormAndItRefusesTheUsersActs) {
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 1);
  const int a = s.add_view(0, 0, std::make_unique<ui::Window>(kFormA));
  const int b = s.add_view(0, 0, std::make_unique<ui::Window>(kFormB));
  frame.show_window();
  s.view(a)->set_text(kName, "anello");
  // set_text() is the program's way in and works on a hidden form; user_text() plays the user, who
  // cannot type into a form that is not shown. The refused "x" has to leave "anello" as it is.
  EXPECT_FALSE(s.view(a)->user_text(kName, "x"));
  s.switch_view(a);
  EXPECT_EQ(s.view(a)->text(kName), "anello");
  EXPECT_TRUE(s.view(a)->user_text(kName, "fascia"));
  EXPECT_FALSE(s.view(b)->user_click(kApply));
}

TEST_F(FrameTest, FormsAndFramesMayGoInEitherOrder) {
  {
    // A form the caller keeps goes before its frame.
    ui::Frame first(kFrame);
    ASSERT_TRUE(first.create());
    auto form = std::make_unique<ui::Window>(kFormA);
    first.create_splitter(1, 1).add_view(0, 0, *form);
    // The form goes while it is still in the splitter's pane, so it has to take itself out;
    // otherwise destroy() would reach a deleted window.
    form.reset();
    first.destroy();
  }
  // A frame that goes first closes the form and leaves it on its own.
  ui::Window form(kFormA);
  bool closed = false;
  form.on_destroy([&] { closed = true; });
  {
    ui::Frame second(kFrame);
    ASSERT_TRUE(second.create());
    // The frame ends at the closing brace without a call of destroy(). That has to close the form,
    // run its on_destroy handler and undo its tie to the parent, or the calls below would follow a
    // frame that is gone.
    second.create_splitter(1, 1).add_view(0, 0, form);
  }
  EXPECT_TRUE(closed);
  EXPECT_FALSE(form.is_open());
  EXPECT_FALSE(form.is_child());
  EXPECT_FALSE(form.user_enter());
}

TEST_F(FrameTest, DockBarSizesComeFromItsDialog) {
  ASSERT_TRUE(frame.create());
  DockBar& bar = frame.add_dock_bar(102, "Operation List");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  // 120 x 200 dialog units are 180 x 325 pixels of the reference font.
  EXPECT_EQ(bar.floating_size(), (Size{180, 325}));
  // Docking adds 9 pixels across the bar and leaves its length alone: 180 + 9 = 189 wide when
  // vertical, 325 + 9 = 334 high when horizontal.
  EXPECT_EQ(bar.vertical_size(), (Size{189, 325}));
  EXPECT_EQ(bar.horizontal_size(), (Size{180, 334}));
  EXPECT_FALSE(bar.create(std::make_unique<ui::Window>(kTree))) << "one dialog per bar";
}

TEST_F(FrameTest, DraggingTheEdgeOfALeftBarIsLimited) {
  ASSERT_TRUE(frame.create());
  frame.set_size({800, 600});
  DockBar& bar = frame.add_dock_bar(102, "Operation List");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  bar.set_allowed(DockBar::kLeft);
  bar.dock(DockBar::Side::Left);
  bar.dock(DockBar::Side::Top);
  EXPECT_EQ(bar.side(), DockBar::Side::Left) << "only the left side is allowed";
  struct Case {
    int dx, dy, width;
  } cases[] = {
      {50, 0, 189 + 50},                     // right by 50 widens by 50
      {0, 40, 189},                          // along the bar: no change
      {-50, 0, 189 - 50},   {-1000, 0, 32},  // stops at the minimum
      {5000, 0, 189 + 800},                  // at most the frame's width more
  };
  for (const Case& c : cases) {
    // A drag works on the present extent, so each case starts again from 189 or they would add up.
    // Left by 1000 would give -811 and stops at 32; right by 5000 stops at 189 + 800 = 989.
    bar.user_resize_docked(189);
    bar.user_drag_edge(c.dx, c.dy);
    EXPECT_EQ(bar.docked_extent(), c.width) << c.dx;
  }
  bar.user_resize_docked(10);
  EXPECT_EQ(bar.docked_extent(), 32);
}

TEST_F(FrameTest, DraggingTheEdgeOfOtherSidesMovesTheOtherWay) {
  ASSERT_TRUE(frame.create());
  frame.set_size({800, 600});
  DockBar& bar = frame.add_dock_bar(102, "Bar");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  // Without set_allowed() a new bar accepts each of these sides. On the right and at the bottom
  // the edge that is dragged faces the other way, so the sign turns round: right by 30 leaves 189
  // - 30 = 159.
  const struct {
    DockBar::Side side;
    int dx, dy, extent;
  } cases[] = {
      {DockBar::Side::Right, 30, 0, 189 - 30},
      {DockBar::Side::Top, 0, 30, 334 + 30},
      {DockBar::Side::Bottom, 0, 30, 334 + 30 - 30},  // the height the top left
  };
  // The bar is not reset between cases, so their order counts. Top goes from 334 to 364, and
  // Bottom starts from that 364 and comes back to 334: the two horizontal sides share one height,
  // kept apart from the width at the right.
  for (const auto& c : cases) {
    bar.dock(c.side);
    bar.user_drag_edge(c.dx, c.dy);
    EXPECT_EQ(bar.docked_extent(), c.extent);
  }
}

TEST_F(FrameTest, CloseHidesAndDoubleClickFloatsAtTheDialogsSize) {
  ASSERT_TRUE(frame.create());
  DockBar& bar = frame.add_dock_bar(102, "Operation List");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  bar.set_allowed(DockBar::kLeft);
  bar.dock(DockBar::Side::Left);
  bar.user_close();
  EXPECT_FALSE(bar.visible());
  bar.show();
  EXPECT_EQ(bar.side(), DockBar::Side::Left);
  bar.user_double_click();
  EXPECT_TRUE(bar.floating());
  // The argument is the length for a docked bar; a floating one ignores it and gives its own size.
  // At the end of the test, docked on the left, the same 500 becomes the height.
  EXPECT_EQ(bar.size(500), (Size{180, 325}));
  bar.user_resize_floating(10, 400);
  // A width of 10 is raised to the minimum of 32, and 400 is taken as it is. The docked width is
  // kept separately and is still 189 at the end.
  EXPECT_EQ(bar.floating_size(), (Size{32, 400}));
  bar.user_close();
  EXPECT_FALSE(bar.visible()) << "a floating bar's close hides it too";
  bar.show();
  bar.user_double_click();
  EXPECT_FALSE(bar.floating());
  EXPECT_EQ(bar.side(), DockBar::Side::Left);
  EXPECT_EQ(bar.size(500), (Size{189, 500}));
}

TEST_F(FrameTest, MenuOpeningAndIdleRefreshTheStates) {
  bool overwrite = false;
  int isos = 0;
  frame.commands().on_command(kNew, [] {});
  // The update handler for kIso sets its check and never enables it, so having a command handler
  // is enough for that. kOverwrite has an update handler alone.
  frame.commands().on_command(kIso, [&] { ++isos; });
  frame.commands().on_update(kIso, [&](ui::CommandUpdate& u) { u.set_check(overwrite ? 1 : 0); });
  frame.commands().on_update(kOverwrite, [&](ui::CommandUpdate& u) { u.enable(!overwrite); });
  ASSERT_TRUE(frame.create());
  ASSERT_NE(frame.add_toolbar(kFrame), nullptr);
  frame.create_status_bar({kOverwrite});
  frame.show_window();
  EXPECT_FALSE(frame.state(kNew).enabled) << "not refreshed yet";

  frame.user_menu_opening(0);
  EXPECT_TRUE(frame.state(kNew).enabled);
  EXPECT_FALSE(frame.state(kOpen).enabled) << "no handler";
  EXPECT_FALSE(frame.state(kIso).enabled) << "another menu";

  overwrite = true;
  frame.user_menu_opening(1);
  EXPECT_TRUE(frame.state(kIso).enabled);
  EXPECT_EQ(frame.state(kIso).checked, 1);
  EXPECT_FALSE(frame.state(kZoomAll).enabled);

  // overwrite is true at this point, so the handler disables the indicator, and a disabled
  // indicator shows no text.
  frame.idle();
  EXPECT_FALSE(frame.state(kHelp).enabled);
  EXPECT_EQ(frame.indicator_text(kOverwrite), "");
  overwrite = false;
  // Cleared so that the list holds what the next idle() does and nothing earlier. A pass that
  // changes states records one entry; a pass that finds nothing different must record none, or
  // idling would keep redrawing.
  script.clear_frame_changes();
  frame.idle();
  EXPECT_EQ(frame.indicator_text(kOverwrite), "OVR");
  EXPECT_EQ(script.frame_changes(), std::vector<ui::FrameChange>{ui::FrameChange::States});
  script.clear_frame_changes();
  frame.idle();
  EXPECT_TRUE(script.frame_changes().empty()) << "nothing changed, nothing redrawn";

  EXPECT_TRUE(frame.user_command(kIso));
  EXPECT_EQ(isos, 1);
  EXPECT_FALSE(frame.user_command(kOpen));
}

TEST_F(FrameTest, AnUpdateHandlerThatDisablesStopsTheCommand) {
  int runs = 0;
  bool allowed = false;
  frame.commands().on_range(kZoomAll, kIso, [&](int) { ++runs; });
  frame.commands().on_update_range(kZoomAll, kIso, [&](ui::CommandUpdate& u) { u.enable(allowed); });
  ASSERT_TRUE(frame.create());
  frame.show_window();
  EXPECT_FALSE(frame.user_command(kZoomAll));
  // No idle() or menu opening comes between this and the command, so user_command() has to ask the
  // update handler at that moment and not rely on a stored state.
  allowed = true;
  EXPECT_TRUE(frame.user_command(kZoomAll));
  EXPECT_EQ(runs, 1);
}

TEST(Keys, OneSpellingPerKey) {
  // Modifiers come out in a fixed order, Ctrl before Shift, whatever the order and case of the
  // input. The key must come last, so "N+Ctrl" is rejected, while in "Ctrl++" the second plus is
  // the key itself. Rejected input gives an empty string.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"Ctrl+N", "Ctrl+N"},
      {"ctrl+n", "Ctrl+N"},
      {"shift+ctrl+f6", "Ctrl+Shift+F6"},
      {"Alt+Backspace", "Alt+Backspace"},
      {"Return", "Enter"},
      {"escape", "Esc"},
      {"F25", ""},
      {"Ctrl+", ""},
      {"N+Ctrl", ""},
      {"Ctrl++", "Ctrl++"},
      {"", ""},
      {"Hyper+N", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ui::normalize_key(c.in), c.out) << c.in;
}

TEST_F(FrameTest, AcceleratorsSendTheirCommandsAndTakeEnterBeforeAForm) {
  int news = 0, enters = 0, applies = 0;
  bool enter_enabled = true;
  frame.commands().on_command(kNew, [&] { ++news; });
  frame.commands().on_command(kEnterCmd, [&] { ++enters; });
  frame.commands().on_update(kEnterCmd, [&](ui::CommandUpdate& u) { u.enable(enter_enabled); });
  ASSERT_TRUE(frame.create());
  ui::Splitter& s = frame.create_splitter(1, 1);
  auto form = std::make_unique<ui::Window>(kFormA);
  form->on_click(kApply, [&] { ++applies; });
  ui::Window& f = *form;
  s.add_view(0, 0, std::move(form));
  frame.show_window();

  EXPECT_TRUE(frame.user_key("Ctrl+N"));
  EXPECT_TRUE(frame.user_key("ctrl+n"));
  EXPECT_EQ(news, 2);
  EXPECT_TRUE(frame.user_key("Ctrl+O")) << "the key is taken even when its command has no handler";
  EXPECT_FALSE(frame.user_key("Ctrl+Q"));

  // The form offers Enter to its frame before its own default button. The result is true because
  // the key was used, either to run the command or, once that is disabled, by the accelerator
  // alone.
  EXPECT_TRUE(f.user_enter());
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(applies, 0) << "the frame's accelerator wins over the form's default button";
  enter_enabled = false;
  EXPECT_TRUE(f.user_enter());
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(applies, 0) << "a disabled accelerator still takes its key";
  EXPECT_TRUE(f.is_open()) << "Esc closes no form";
  EXPECT_TRUE(f.user_escape());
  EXPECT_TRUE(f.is_open());
}

TEST_F(FrameTest, WithoutAnEnterAcceleratorEnterPressesTheFormsDefaultButton) {
  // A table for kFrame with no keys in it, which hides the one in kSet. kFormA is not in this set
  // and still comes from kSet, so a lookup tries the newer scope first and falls back to the
  // older.
  constexpr ui::AcceleratorTemplate kNone[] = {{kFrame, {}}};
  const ui::ResourceSet no_keys{"no keys", {}, {}, nullptr, {}, {}, kNone};
  ui::ResourceScope scope2(no_keys);
  int applies = 0;
  ASSERT_TRUE(frame.create());
  auto form = std::make_unique<ui::Window>(kFormA);
  form->on_click(kApply, [&] { ++applies; });
  ui::Window& f = *form;
  frame.create_splitter(1, 1).add_view(0, 0, std::move(form));
  frame.show_window();
  EXPECT_TRUE(f.user_enter());
  EXPECT_EQ(applies, 1);
}

TEST_F(FrameTest, StatusBarShowsThePromptOfTheCommandUnderThePointer) {
  ASSERT_TRUE(frame.create());
  frame.set_idle_message("Pronto");
  frame.create_status_bar();
  EXPECT_EQ(frame.toolbar(kFrame), nullptr);
  ui::Toolbar* tools = frame.add_toolbar(kFrame);
  ASSERT_NE(tools, nullptr);
  tools->set_button_text(2, "Tutto");
  EXPECT_EQ(tools->tooltip(0), "Nuovo");
  EXPECT_EQ(tools->tooltip(2), "Tutto") << "no short form: the button's text";
  EXPECT_EQ(tools->tooltip(1), "") << "a separator";
  EXPECT_EQ(frame.status_text(), "Pronto");
  // The prompt is cut at the line break, which leaves out the tool tip. A command without a string
  // brings back the idle message, and so does 0, which stands for no command under the pointer.
  frame.user_hover(kNew);
  EXPECT_EQ(frame.status_text(), "Crea un nuovo documento");
  frame.user_hover(kOpen);
  EXPECT_EQ(frame.status_text(), "Pronto") << "no prompt";
  frame.user_hover(kZoomAll);
  frame.user_hover(0);
  EXPECT_EQ(frame.status_text(), "Pronto");
}

TEST_F(FrameTest, IdleUpdatesTheBarsControlsThatHaveUpdateHandlers) {
  bool tree_on = false;
  // kItems is a control in the bar's dialog and not a menu command; the frame's command table is
  // asked about it under the control's id.
  frame.commands().on_update(kItems, [&](ui::CommandUpdate& u) { u.enable(tree_on); });
  ASSERT_TRUE(frame.create());
  DockBar& bar = frame.add_dock_bar(102, "Operation List");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  auto* form = new ui::Window(kFormA);
  frame.create_splitter(1, 1).add_view(0, 0, std::unique_ptr<ui::Window>(form));
  frame.idle();
  EXPECT_FALSE(bar.dialog()->enabled(kItems));
  EXPECT_TRUE(form->enabled(kName)) << "forms in panes are left alone";
  tree_on = true;
  frame.idle();
  EXPECT_TRUE(bar.dialog()->enabled(kItems));
}

TEST_F(FrameTest, IdleLeavesTheFloatingBarActive) {
  frame.commands().on_command(kNew, [] {});
  ASSERT_TRUE(frame.create());
  frame.add_toolbar(kFrame);
  DockBar& bar = frame.add_dock_bar(102, "Operation List");
  ASSERT_TRUE(bar.create(std::make_unique<ui::Window>(kTree)));
  frame.show_window();
  bar.user_double_click();
  frame.user_activate(bar.id());
  bar.dialog()->set_focus(kItems);
  script.clear_frame_changes();
  frame.idle();
  EXPECT_EQ(frame.active(), bar.id());
  EXPECT_EQ(bar.dialog()->focus(), kItems);
  // States may change, since kNew has a handler to enable it. Any other kind of change would mean
  // that idle() did more than refresh.
  for (ui::FrameChange c : script.frame_changes()) EXPECT_EQ(c, ui::FrameChange::States);
}

// Stands outside FrameTest, because that fixture's destructor fails on any reported problem and
// this test causes three on purpose.
TEST(Mistakes, HandlersAndExchangesNamingMissingControls) {
  ui::ScriptedBackend script;
  ui::BackendScope scope{script};
  ui::ResourceScope resources{kSet};
  ui::Window good(kFormA);
  good.on_click(kApply, [] {});
  good.on_ok([] {});  // Enter and Esc reach OK and Cancel in any window
  std::string name;
  good.set_exchange([&](ui::DataExchange& dx) { dx.text(kName, name); });
  ASSERT_TRUE(good.create());
  EXPECT_TRUE(script.problems().empty());
  good.destroy();

  ui::Window bad(kFormA);
  bad.on_click(kMissing, [] {});
  int value = 0;
  bad.set_exchange([&](ui::DataExchange& dx) { dx.check(kMissing + 1, value); });
  ASSERT_TRUE(bad.create());
  // Added when the window is already open, so it has to be checked without another create().
  bad.on_change(kMissing + 2, [] {});
  const std::vector<std::string> p = script.problems();
  bad.destroy();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_NE(p[0].find("handler names control 1003"), std::string::npos) << p[0];
  EXPECT_NE(p[1].find("data exchange names control 1004"), std::string::npos) << p[1];
  EXPECT_NE(p[2].find("control 1005"), std::string::npos) << p[2];
}

TEST_F(FrameTest, MenuItemsCanBeReplaced) {
  ASSERT_TRUE(frame.create());
  ui::Menu m = frame.menu();
  ASSERT_TRUE(m.replace_item(kOpen, {{ui::MenuEntry::Item, 57616, "&1 a.nc", "", {}},
                                     {ui::MenuEntry::Item, 57617, "&2 b.nc", "", {}}}));
  // kOpen is gone from m by now, replaced by two items, so there is nothing left to match. The
  // first menu thus went from two entries to three.
  EXPECT_FALSE(m.replace_item(kOpen, {}));
  frame.set_menu(m);
  ASSERT_EQ(frame.menu().entries()[0].entries.size(), 3u);
  EXPECT_EQ(frame.menu().entries()[0].entries[2].text, "&2 b.nc");
}

}  // namespace
