// Picking, window selection, navigation and the view commands' prompts, with synthetic
// mouse events on a view of the scripted backend.
#include <gtest/gtest.h>

#include <cmath>

#include "app/dialogs/entity_dialogs.h"
#include "app/dialogs/profile_dialogs.h"
#include "tests/app/view/view_commands_fixture.h"

namespace {

using namespace viewtest;

// Drives a view, its command handler and a document through scripted mouse, key and paint events,
// then checks what was picked, turned, prompted or regrouped. SetUp gives the tests the same three
// strokes. A typical test starts a command with OnCommand, fills view.m_selection by Click or
// Window at positions that Pixel works out from drawing coordinates, and ends with a right click
// to finish or Escape to give up. Results are read from the view, the document, the command bar
// and globals such as g_ptPicked and g_machiningParams. A dialog's answer has to be scripted
// before the event that opens the dialog.
class ViewInteractionTest : public ViewCommandsTest {
 protected:
  // Three strokes in colours of their own: a line along y 0 (red), a line along y 10
  // (green), a full circle about (5, 5) of radius 2 (blue); the box 0..10 square.
  void SetUp() override {
    ViewCommandsTest::SetUp();
    low = Single(Line(0, 0, 10, 0, 0x0000FF));
    high = Single(Line(0, 10, 10, 10, 0x00FF00));
    // Equal start and end points stand for a full turn, not an empty arc; the radius is 7 - 5 = 2.
    circle = Single(Arc({7, 5}, {7, 5}, {5, 5}, 0xFF0000));
    // The order low, high, circle matters: later tests index m_geometry and expect new strokes
    // behind those that remain.
    for (CStroke* s : {low, high, circle}) doc.m_geometry.push_back(s);
    Show(0, 0, 10, 10);
  }
  CStroke *low = nullptr, *high = nullptr, *circle = nullptr;
};

TEST_F(ViewInteractionTest, AClickPicksWhatIsDrawnUnderTheCursorInEveryShownOrientation) {
  struct Case {
    const char* name;
    int type;
    double rotZ, scale, panX, panY;
  };
  const Case cases[] = {
      {"top", VIEW_TOP, 0, 1, 0, 0},
      {"isometric", VIEW_ISOMETRIC, 0, 1, 0, 0},
      {"top turned, zoomed and panned", VIEW_TOP, 15, 0.8, 30, 20},
      {"isometric zoomed out", VIEW_ISOMETRIC, 0, 0.7, 0, 0},
  };
  struct Target {
    CStroke* stroke;
    int r, g, b;
  };
  for (const Case& c : cases) {
    doc.OnStandardView(c.type);
    doc.m_rotZ = c.rotZ, doc.m_scale = c.scale, doc.m_panX = c.panX, doc.m_panY = c.panY;
    // The members above are written directly, so a paint has to follow before colours are looked
    // up and clicked; otherwise the pixels would still belong to the previous orientation.
    script.view_paint(pane, kView);
    for (const Target& t : {Target{low, 255, 0, 0}, Target{high, 0, 255, 0}, Target{circle, 0, 0, 255}}) {
      // Escape at the end of the loop body leaves selection mode, so the command is started anew
      // for each target and the selection begins empty.
      commands.OnCommand(CViewCommands::ID_POCKET);
      // The target is found by its drawn colour rather than by computed coordinates, so the
      // picture itself is the reference for the pick. Stroke colours keep red in the low byte:
      // 0x0000FF is looked up as 255, 0, 0.
      const auto [x, y] = FindColour(t.r, t.g, t.b);
      ASSERT_GE(x, 0) << c.name << " " << t.r << t.g << t.b;
      Click(x, y);
      ASSERT_EQ(view.m_selection.size(), 1u) << c.name;
      EXPECT_EQ(view.m_selection.front(), t.stroke) << c.name;
      script.view_key(pane, kView, ui::key::escape);
    }
  }
}

TEST_F(ViewInteractionTest, SeenEdgeOnTheDrawingCannotBePicked) {
  // From the front the flat drawing shrinks to a line, so a pixel no longer stands for one point
  // of its plane and the picking map is marked invalid.
  doc.OnStandardView(VIEW_FRONT);
  script.view_paint(pane, kView);
  EXPECT_FALSE(view.GetPickingMap().valid);
  commands.OnCommand(CViewCommands::ID_POCKET);
  // Selection mode is on here, so an empty selection comes from the invalid map and not from a
  // missing command.
  Click(200, 100);
  EXPECT_TRUE(view.m_selection.empty());
}

TEST_F(ViewInteractionTest, TheMapFollowsEveryResize) {
  const auto before = Pixel(10, 10);
  ASSERT_TRUE(script.view_size(pane, kView, 300, 300));
  const auto after = Pixel(10, 10);
  EXPECT_NE(before, after);
  // The top view fits the square drawing in a square window: its corners 1 % in.
  const double margin = 300 * 0.1 / 10.2;
  // The window spans 10.2 units, the 10 of the drawing plus 1 % on either side. That makes margin
  // 2.94 pixels, so x is expected near 300 - 1.44 - 1.5 = 297.06 and y near 1.47, as pixel rows
  // count downwards.
  EXPECT_NEAR(after.first, 300 - margin / 2 * 0.98 - 1.5, 2);
  EXPECT_NEAR(after.second, margin / 2, 2);
}

TEST_F(ViewInteractionTest, ClickingAGroupTwiceRemovesItAgain) {
  commands.OnCommand(CViewCommands::ID_POCKET);
  const auto [x, y] = Pixel(5, 0);
  Click(x, y);
  EXPECT_TRUE(Selected(low));
  Click(x, y);
  EXPECT_TRUE(view.m_selection.empty());
}

TEST_F(ViewInteractionTest, AWindowSelectsWhatLiesInsideAndTurnsNothing) {
  commands.OnCommand(CViewCommands::ID_POCKET);
  // Outside selection mode the same left drag would turn the view, so the angles are kept to show
  // that the window took the drag for itself.
  const double rotX = doc.m_rotX, rotZ = doc.m_rotZ;
  // From below-left of the low line to above the circle, short of the high line.
  const auto a = Pixel(-1, -1), b = Pixel(10.1, 8);
  Window(a.first, a.second, b.first, b.second);
  EXPECT_EQ(doc.m_rotX, rotX);
  EXPECT_EQ(doc.m_rotZ, rotZ);
  // The order is that of m_geometry, low before circle. The circle reaches up to y 7 and so fits
  // below the upper edge at 8, while the high line at y 10 does not.
  ASSERT_EQ(view.m_selection.size(), 2u);
  // Single entities wrapped in strokes the view owns.
  EXPECT_EQ(view.m_selection[0]->m_entities.front(), low->m_entities.front());
  EXPECT_EQ(view.m_selection[1]->m_entities.front(), circle->m_entities.front());
  EXPECT_TRUE(view.IsWindowStroke(view.m_selection[0]));
  EXPECT_FALSE(view.WindowSelecting());
}

TEST_F(ViewInteractionTest, WithoutItsReleaseTheNextPressRestartsTheRectangleAndEndsSelection) {
  commands.OnCommand(CViewCommands::ID_POCKET);
  const auto a = Pixel(-1, -1);
  script.view_press(pane, kView, ui::MouseButton::Left, a.first, a.second);
  EXPECT_TRUE(view.WindowSelecting());
  const auto b = Pixel(11, 11);
  script.view_press(pane, kView, ui::MouseButton::Left, b.first, b.second);
  EXPECT_TRUE(view.WindowSelecting());
  // Selection mode and the open rectangle are separate states: the second press ends the first but
  // leaves the second on.
  EXPECT_FALSE(view.SelectionMode());
  // The rectangle now starts at the second press: releasing there selects nothing.
  script.view_release(pane, kView, ui::MouseButton::Left, b.first, b.second);
  EXPECT_TRUE(view.m_selection.empty());
}

TEST_F(ViewInteractionTest, TheRubberBandIsDrawnWhileTheWindowIsOpen) {
  commands.OnCommand(CViewCommands::ID_POCKET);
  const auto a = Pixel(-0.3, -0.3), b = Pixel(4, 4);
  // Black may occur elsewhere in the picture, so the band is measured against this count and not
  // against zero.
  const int before = CountColour(0, 0, 0);
  script.view_press(pane, kView, ui::MouseButton::Left, a.first, a.second);
  script.view_move(pane, kView, b.first, b.second, ui::mouse::left);
  script.view_paint(pane, kView);
  // The two horizontal sides alone give about twice the width in black pixels, so exceeding that
  // takes the vertical sides as well.
  EXPECT_GT(CountColour(0, 0, 0), before + 2 * (b.first - a.first));
  EXPECT_EQ(view.Cursor(), kSelectionCursor);
  // No stroke fits wholly into a window that ends at (4, 4): the low line runs on to x 10 and the
  // circle to x 7. With nothing selected, the last paint can match the first count exactly.
  script.view_release(pane, kView, ui::MouseButton::Left, b.first, b.second);
  script.view_paint(pane, kView);
  EXPECT_EQ(CountColour(0, 0, 0), before);
}

TEST_F(ViewInteractionTest, GroupedStrokesCannotBePickedByTheGroupCommand) {
  // A group number other than 0 marks the stroke as grouped already. The group command refuses it,
  // while the pocket command below accepts the same click.
  high->m_nGroup = 2;
  commands.OnCommand(CViewCommands::ID_GROUP);
  const auto [x, y] = Pixel(5, 10);
  Click(x, y);
  EXPECT_TRUE(view.m_selection.empty());
  script.view_key(pane, kView, ui::key::escape);
  commands.OnCommand(CViewCommands::ID_POCKET);
  Click(x, y);
  EXPECT_TRUE(Selected(high));
}

// Checks how far a drag turns, pans or zooms, depending on buttons and modifier keys. Two equal
// moves are sent so that a step measured from the press instead of the last position would show
// up. For the first case the moves add up to (20, -12), and halves of that give rotZ 10 and rotX
// -6. Zooming goes by the number of moves, not their length: two moves upwards give 1.15 * 1.15 =
// 1.3225.
TEST_F(ViewInteractionTest, NavigationFactors) {
  struct Case {
    const char* name;
    unsigned keys;
    int dx, dy;
    double rotX, rotY, rotZ, panX, panY, scale;
  };
  // From (100, 100) to (100 + dx, 100 + dy) in one move, then once more by the same.
  const Case cases[] = {
      {"left turns about Z and X by halves", ui::mouse::left, 10, -6, -6, 0, 10, 0, 0, 1},
      {"shift left turns about Y", ui::mouse::left | ui::mouse::shift, 10, 6, 0, 10, 0, 0, 0, 1},
      {"ctrl left turns nothing", ui::mouse::left | ui::mouse::control, 10, 6, 0, 0, 0, 0, 0, 1},
      {"both buttons pan by the whole move", ui::mouse::left | ui::mouse::right, 7, -3, 0, 0, 0, 14, -6, 1},
      {"right up zooms in", ui::mouse::right, 0, -4, 0, 0, 0, 0, 0, 1.15 * 1.15},
      {"right without vertical change zooms out", ui::mouse::right, 5, 0, 0, 0, 0, 0, 0,
       0.8695652173913044 * 0.8695652173913044},
  };
  for (const Case& c : cases) {
    // Moves add to these values, so each case has to start from zero and from scale 1.
    doc.m_rotX = doc.m_rotY = doc.m_rotZ = doc.m_panX = doc.m_panY = 0;
    doc.m_scale = 1;
    if (c.keys & ui::mouse::left) script.view_press(pane, kView, ui::MouseButton::Left, 100, 100, c.keys);
    // For panning both buttons go down, left first. No command is active, so the left press opens
    // no selection window.
    if (c.keys & ui::mouse::right) script.view_press(pane, kView, ui::MouseButton::Right, 100, 100, c.keys);
    script.view_move(pane, kView, 100 + c.dx, 100 + c.dy, c.keys);
    script.view_move(pane, kView, 100 + 2 * c.dx, 100 + 2 * c.dy, c.keys);
    EXPECT_EQ(doc.m_rotX, c.rotX) << c.name;
    EXPECT_EQ(doc.m_rotY, c.rotY) << c.name;
    EXPECT_EQ(doc.m_rotZ, c.rotZ) << c.name;
    EXPECT_EQ(doc.m_panX, c.panX) << c.name;
    EXPECT_EQ(doc.m_panY, c.panY) << c.name;
    // The angles and pans are exact in binary, so they are compared for equality; the scale is a
    // product of rounded factors and gets a few units of tolerance.
    EXPECT_DOUBLE_EQ(doc.m_scale, c.scale) << c.name;
    // A button left down would carry over into the next case and change what its moves mean.
    if (c.keys & ui::mouse::left) script.view_release(pane, kView, ui::MouseButton::Left, 100, 100);
    if (c.keys & ui::mouse::right) script.view_release(pane, kView, ui::MouseButton::Right, 100, 100);
  }
}

TEST_F(ViewInteractionTest, CommandsShowTheirPromptsAndEscapePutsTheSavedOneBack) {
  struct Case {
    int id;
    const char* prompt;
    int command;
  };
  // Both property ids lead to the same prompt and the same command number.
  const Case cases[] = {
      {CViewCommands::ID_PROFILE, "Select Profile Entities: ", VIEWCMD_PROFILE},
      {CViewCommands::ID_POCKET, "Select Pocket Entities: ", VIEWCMD_POCKET},
      {CViewCommands::ID_FACE_MILL, "Select Face Entities: ", VIEWCMD_FACE_MILL},
      {CViewCommands::ID_GROUP, "Select entities to group: ", VIEWCMD_GROUP},
      {CViewCommands::ID_UNGROUP, "Select group to ungroup: ", VIEWCMD_UNGROUP},
      {CViewCommands::ID_PROPERTIES, "Select Entity: ", VIEWCMD_PROPERTIES},
      {CViewCommands::ID_PROPERTIES_ALT, "Select Entity: ", VIEWCMD_PROPERTIES},
  };
  for (const Case& c : cases) {
    // The command saves whatever prompt it finds here, and Escape has to bring exactly that text
    // back.
    bar.prompt = "Command: ";
    commands.OnCommand(c.id);
    EXPECT_EQ(bar.prompt, c.prompt);
    EXPECT_EQ(g_nViewCommand, c.command);
    EXPECT_EQ(view.Cursor(), kSelectionCursor);
    script.view_key(pane, kView, ui::key::escape);
    EXPECT_EQ(bar.prompt, "Command: ");
    EXPECT_FALSE(view.SelectionMode());
    EXPECT_EQ(view.Cursor(), ui::cursor::arrow);
  }
}

TEST_F(ViewInteractionTest, ANewCommandEmptiesTheSelection) {
  commands.OnCommand(CViewCommands::ID_POCKET);
  const auto [x, y] = Pixel(5, 0);
  Click(x, y);
  ASSERT_EQ(view.m_selection.size(), 1u);
  // Started while the pocket command is still active. It must not save that command's prompt, or
  // Escape would return to "Select Pocket Entities: ".
  commands.OnCommand(CViewCommands::ID_PROFILE);
  EXPECT_TRUE(view.m_selection.empty());
  // The prompt to come back to is still the one from before both.
  script.view_key(pane, kView, ui::key::escape);
  EXPECT_EQ(bar.prompt, "Command: ");
}

TEST_F(ViewInteractionTest, AProfileAsksForItsTwoPointsBeforeItsDialogAndPicksNothingMeanwhile) {
  commands.OnCommand(CViewCommands::ID_PROFILE);
  const auto [x, y] = Pixel(5, 0);
  Click(x, y);
  // The right click finishes the selection. A profile still lacks its start and entry points, so
  // the command asks for the first instead of opening its dialog.
  RightClick(x, y);
  EXPECT_EQ(bar.prompt, "Pick Start Point: ");
  EXPECT_TRUE(view.PointPending());
  EXPECT_EQ(bar.focused, 1);
  EXPECT_EQ(view.Cursor(), ui::cursor::cross);
  EXPECT_TRUE(doc.m_operations.empty());
  // A right click while the point is pending changes nothing.
  RightClick(x, y);
  EXPECT_EQ(bar.prompt, "Pick Start Point: ");
  // The start point by a click on the high line: no pick, the point is taken.
  const auto p = Pixel(2, 10);
  Click(p.first, p.second);
  // The count stays at 1 although the click lies on the high line: a pending point takes the click
  // before picking sees it.
  EXPECT_EQ(view.m_selection.size(), 1u);
  // A pixel covers a small stretch of the drawing, so a clicked point comes back near the wanted
  // one, whereas the typed entry point below is compared as a double.
  EXPECT_NEAR(g_machiningParams.startX, 2, 0.05);
  EXPECT_NEAR(g_machiningParams.startY, 10, 0.05);
  EXPECT_EQ(bar.prompt, "Pick Entry Point: ");
  // The entry point typed; the dialog opens at this third finish (cancelled here).
  bar.edit = "1,-2";
  // Scripted beforehand because the dialog opens inside the OnCommand call that delivers the typed
  // point.
  script.on_dialog(profile_dialog::kTemplate).cancel();
  EXPECT_TRUE(commands.OnCommand(CViewCommands::ID_TYPED_POINT));
  EXPECT_DOUBLE_EQ(g_machiningParams.entryX, 1);
  EXPECT_DOUBLE_EQ(g_machiningParams.entryY, -2);
  EXPECT_TRUE(doc.m_operations.empty());
  // Cancelling leaves no operation behind, neither in the document nor as the current one, and the
  // command ends as it would after Escape.
  EXPECT_EQ(g_pCurOperation, nullptr);
  EXPECT_FALSE(view.SelectionMode());
  EXPECT_TRUE(view.m_selection.empty());
  EXPECT_EQ(bar.prompt, "Command: ");
}

TEST_F(ViewInteractionTest, ANewDocumentEndsTheCommandAndForgetsItsSelection) {
  commands.OnCommand(CViewCommands::ID_POCKET);
  const auto [x, y] = Pixel(5, 0);
  Click(x, y);
  const auto a = Pixel(-1, -1), b = Pixel(11, 11);
  // The rectangle encloses all three strokes, so the selection can hold strokes the view made as
  // well as the document's own low stroke; both kinds have to be dropped.
  Window(a.first, a.second, b.first, b.second);
  ASSERT_FALSE(view.m_selection.empty());
  doc.OnNewDocument();
  EXPECT_TRUE(view.m_selection.empty());
  EXPECT_FALSE(view.SelectionMode());
  EXPECT_EQ(bar.prompt, "Command: ");
  RightClick(390, 190);  // nothing left to finish
  EXPECT_TRUE(doc.m_operations.empty());
}

TEST_F(ViewInteractionTest, TypedPoints) {
  struct Case {
    const char* typed;
    double x, y, z;
  };
  // Fields are split at commas, and a field that is missing or not a number counts as 0: "x,7"
  // gives (0, 7, 0) and ",,9" gives (0, 0, 9).
  const Case cases[] = {{"12.5,3", 12.5, 3, 0}, {"1,2,3", 1, 2, 3}, {"-4", -4, 0, 0},
                        {"", 0, 0, 0},          {"x,7", 0, 7, 0},   {",,9", 0, 0, 9}};
  for (const Case& c : cases) {
    // Taking a point clears the pending state, so each case has to prompt again.
    view.PromptForPoint("Pick Start Point: ", true);
    bar.edit = c.typed;
    EXPECT_TRUE(commands.OnCommand(CViewCommands::ID_TYPED_POINT));
    EXPECT_EQ(g_ptPicked.x, c.x) << c.typed;
    EXPECT_EQ(g_ptPicked.y, c.y) << c.typed;
    EXPECT_EQ(g_ptPicked.z, c.z) << c.typed;
    EXPECT_FALSE(view.PointPending());
  }
  // Enter with no point pending sends nothing.
  g_ptPicked = {5, 5, 5};
  bar.edit = "1,1";
  EXPECT_FALSE(view.OnTypedPoint());
  EXPECT_EQ(g_ptPicked.x, 5);
}

TEST_F(ViewInteractionTest, TheViewWorksWithoutACommandBar) {
  g_pCommandBar = nullptr;
  commands.OnCommand(CViewCommands::ID_POCKET);
  const auto [x, y] = Pixel(5, 0);
  Click(x, y);
  EXPECT_TRUE(Selected(low));
  view.PromptForPoint("Pick Start Point: ", true);
  // Without a bar there is no text to read; the point is still taken, with x 0, and the call
  // reports success.
  EXPECT_TRUE(view.OnTypedPoint());
  EXPECT_EQ(g_ptPicked.x, 0);
  script.view_key(pane, kView, ui::key::escape);
}

TEST_F(ViewInteractionTest, ABarWindowShowsThePromptsAndSendsTypedPointsOnEnter) {
  ui::Window window(kBar);
  WindowCommandBar windowBar(window, kBarPrompt, kBarEdit, commands);
  ASSERT_TRUE(window.create());
  g_pCommandBar = &windowBar;
  commands.OnCommand(CViewCommands::ID_PROFILE);
  EXPECT_EQ(window.text(kBarPrompt), "Select Profile Entities: ");
  // Enter with no point pending sends nothing.
  window.user_text(kBarEdit, "7,8");
  g_ptPicked = {0, 0, 0};
  // Enter must neither send the text, which would set x to 7, nor close the window as it might
  // close a dialog.
  window.user_enter();
  EXPECT_EQ(g_ptPicked.x, 0);
  EXPECT_TRUE(window.is_open());
  view.PromptForPoint("Pick Start Point: ", false);
  EXPECT_EQ(window.text(kBarPrompt), "Pick Start Point: ");
  EXPECT_EQ(window.focus(), kBarEdit);
  // The prompt has left the earlier "7,8" in the edit field, so this second Enter sends it.
  window.user_enter();
  EXPECT_EQ(g_ptPicked.x, 7);
  EXPECT_EQ(g_ptPicked.y, 8);
  // Escape in the bar leaves its window open; the command itself is ended by Escape in the view,
  // two lines on.
  window.user_escape();
  EXPECT_TRUE(window.is_open());
  script.view_key(pane, kView, ui::key::escape);
  EXPECT_EQ(window.text(kBarPrompt), "Command: ");
  // windowBar is local to this test, so the global must stop pointing at it before it goes out of
  // scope.
  g_pCommandBar = &bar;
  window.destroy();
}

// ---- groups

TEST_F(ViewInteractionTest, GroupingTwoSingleStrokesMakesOneGreenGroupAndFreesThem) {
  g_nextGroupNumber = 4;
  commands.OnCommand(CViewCommands::ID_GROUP);
  for (auto [x, y] : {Pixel(5, 0), Pixel(5, 10)}) Click(x, y);
  // Kept now because grouping frees the two strokes; their entities move into the new group and
  // remain valid.
  const CEntity* a = low->m_entities.front();
  const CEntity* b = high->m_entities.front();
  script.on_dialog(entity_dialogs::kNewGroupTemplate).set_text(entity_dialogs::kGroupDescription, "Bordo").ok();
  RightClick(300, 150);
  ASSERT_EQ(doc.m_geometry.size(), 2u);  // the circle and the new group
  const CStroke* g = doc.m_geometry.back();
  EXPECT_EQ(g->m_strName, "Bordo");
  EXPECT_EQ(g->m_nGroup, 5);  // the dialog took 4 to show it, the group the next
  EXPECT_EQ(g_nextGroupNumber, 6);
  ASSERT_EQ(g->m_entities.size(), 2u);
  EXPECT_EQ(g->m_entities[0], a);
  EXPECT_EQ(g->m_entities[1], b);
  for (const CEntity* e : g->m_entities) EXPECT_EQ(e->m_color, kGroupColor);
  EXPECT_TRUE(view.m_selection.empty());
  EXPECT_FALSE(view.SelectionMode());
}

TEST_F(ViewInteractionTest, GroupingMovesEveryEntityOfAPickedStrokeAndWindowPicksToo) {
  // The low stroke holds two lines; the circle comes by a window.
  low->m_entities.push_back(Line(10, 0, 10, 3));
  const std::size_t before = doc.m_geometry.size();
  commands.OnCommand(CViewCommands::ID_GROUP);
  const auto p = Pixel(5, 0);
  Click(p.first, p.second);
  const auto a = Pixel(2.5, 2.5), b = Pixel(7.5, 7.5);
  Window(a.first, a.second, b.first, b.second);
  // One pick is the whole low stroke with its two lines, the other a stroke of the view's own
  // around the circle's entity. Grouping has to trace the latter back to the document's stroke to
  // empty it.
  ASSERT_EQ(view.m_selection.size(), 2u);
  script.on_dialog(entity_dialogs::kNewGroupTemplate).ok();
  RightClick(300, 150);
  // low and circle emptied and freed; high stays; the group is new.
  ASSERT_EQ(doc.m_geometry.size(), before - 1);
  EXPECT_EQ(doc.m_geometry[0], high);
  // Two lines from the low stroke and one circle make three entities.
  EXPECT_EQ(doc.m_geometry.back()->m_entities.size(), 3u);
}

TEST_F(ViewInteractionTest, UngroupGivesEveryEntityAStrokeOfItsOwn) {
  low->m_entities.push_back(Line(10, 0, 10, 3));
  low->m_nGroup = 3;
  commands.OnCommand(CViewCommands::ID_UNGROUP);
  const auto p = Pixel(5, 0);
  Click(p.first, p.second);  // the first pick finishes
  EXPECT_FALSE(view.SelectionMode());
  // Three strokes less the ungrouped one plus two new ones make four; high and circle move up to 0
  // and 1, so the new ones are at 2 and 3.
  ASSERT_EQ(doc.m_geometry.size(), 4u);
  for (std::size_t i = 2; i < 4; ++i) {
    EXPECT_EQ(doc.m_geometry[i]->m_entities.size(), 1u);
    EXPECT_EQ(doc.m_geometry[i]->m_nGroup, 0);
    EXPECT_EQ(doc.m_geometry[i]->m_entities.front()->m_color, kEntityColor);
  }
  // A finish by a click leaves no button marked as held.
  EXPECT_FALSE(view.RightDown());
}

TEST_F(ViewInteractionTest, PropertiesShowTheGroupsCountsAndTellCirclesByBothCoordinates) {
  low->m_nGroup = 3;
  low->m_strName = "Imported";
  // A full circle, an arc whose ends share x only (half a circle), and the line.
  low->m_entities.push_back(Arc({12, 0}, {12, 0}, {11, 0}));
  // Both ends have x 11 but differ in y, -1 against 1. A test on x alone would count two circles
  // and no arc.
  low->m_entities.push_back(Arc({11, -1}, {11, 1}, {11, 0}));
  commands.OnCommand(CViewCommands::ID_PROPERTIES);
  script.on_dialog(entity_dialogs::kGroupTemplate)
      .then([](ui::Window& w) {
        // The number shown is one below the stored one: m_nGroup 3 reads as 2.
        EXPECT_EQ(w.text(entity_dialogs::kNumber), "2");
        EXPECT_EQ(w.text(entity_dialogs::kDescription), "Imported");
        EXPECT_EQ(w.text(entity_dialogs::kLines), "1");
        EXPECT_EQ(w.text(entity_dialogs::kArcs), "1");
        EXPECT_EQ(w.text(entity_dialogs::kCircles), "1");
      })
      .ok();
  const auto p = Pixel(5, 0);
  Click(p.first, p.second);
  EXPECT_EQ(doc.m_geometry.size(), 3u);
}

TEST_F(ViewInteractionTest, PropertiesOfASingleEntityUseItsKindsDialog) {
  // The circle about (5, 5); a half circle whose ends share x only is an arc.
  CStroke* half = Single(Arc({12, 4}, {12, 6}, {12, 5}));
  doc.m_geometry.push_back(half);
  // The half circle reaches x 13, outside the box of SetUp, so the view is fitted again to make it
  // clickable.
  Show(0, 0, 14, 10);
  struct Case {
    const char* name;
    geo_point_2d at;
    int dialog;
  };
  // The points lie on the strokes themselves, not at centres: (5, 7) is 2 above the circle's
  // centre, and (13, 5) is the outermost point of the half circle of radius 1 about (12, 5).
  const Case cases[] = {{"line", {5, 0}, entity_dialogs::kLineTemplate},
                        {"circle", {5, 7}, entity_dialogs::kCircleTemplate},
                        {"half circle", {13, 5}, entity_dialogs::kArcTemplate}};
  for (const Case& c : cases) {
    commands.OnCommand(CViewCommands::ID_PROPERTIES);
    script.on_dialog(c.dialog).ok();
    const auto [x, y] = Pixel(c.at.x, c.at.y);
    Click(x, y);
    EXPECT_FALSE(view.SelectionMode()) << c.name;
    // The pointer serves the dialog while it is open and must be null again once the command has
    // ended.
    EXPECT_EQ(g_pPropertyGeometry, nullptr) << c.name;
  }
}

}  // namespace
