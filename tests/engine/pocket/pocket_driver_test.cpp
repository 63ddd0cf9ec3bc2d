/*
 * Drives the pocket computation from selected drawing elements to finished moves. Most tests fill
 * the record in_, call Compute(), and then read the result code, the corrected parameters in out_
 * and the moves in the fixture's list, often measuring how near those moves come to the walls. One
 * test goes through CreatePocketToolpath() instead, where input and results travel in program-wide
 * values. Others set those values to disagree with the record, so that a stray read or write shows
 * up. Moves outlast a Compute() call, so tests that run more than once call FreeMoves() between
 * runs whose moves they compare.
 */
#include "tests/engine/drawing.h"
#include "engine/pocket/raster_facing.h"
#include "model/entry_method.h"
#include "model/operation.h"
#include "model/tool_record.h"
#include "tests/engine/pocket_fixture.h"

#include <algorithm>

namespace {

using namespace engine_test;

// The whole road from the view's side over records: selected elements, the
// operation's parameters, the tool radius and the tool's position in, the moves and
// the corrected parameters out.
class PocketDriver : public PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    in_.params.stepover = 1.0;
    // Equal heights leave no depth range, so the pass at height 0 is not repeated over levels.
    // That is why the tests look for cuts at 0.0.
    in_.params.zTop = in_.params.zBottom = 0.0;
    in_.elements = ll_create_list();
    in_.currentPoint = P3(0, 0, 5);
    in_.settings.settingsUnits = UNITS_MM;
  }
  // The list is emptied before it is destroyed. drawing_ is a member, so it is destroyed after
  // TearDown and outlives the list that refers to its elements.
  void TearDown() override {
    while (in_.elements->count) ll_remove_list_item(in_.elements, LL_HEAD, 0);
    ll_destroy_list(in_.elements);
    PocketTest::TearDown();
  }
  void Line(double x1, double y1, double x2, double y2) { Select(drawing_.line(x1, y1, x2, y2)); }
  // Start and end are the same point, (cx + r, cy), which makes the arc a full turn: a closed loop
  // from a single element.
  void FullCircle(double cx, double cy, double r) { Select(drawing_.arc(1, cx + r, cy, cx + r, cy, cx, cy)); }
  void Rectangle(double x0, double y0, double x1, double y1) {
    Line(x0, y0, x1, y0);
    Line(x1, y0, x1, y1);
    Line(x1, y1, x0, y1);
    Line(x0, y1, x0, y0);
  }
  // The moves go to the fixture's list (Moves, FreeMoves).
  int Compute() {
    // A fresh output record drops the corrected parameters of the previous run, so a value read
    // afterwards comes from this run.
    out_ = PocketOutput{};
    out_.moves = g_engineOutput;
    return ComputePocketToolpath(in_, out_);
  }

  PocketOutput out_;

 private:
  void Select(CEntity* e) { ll_add_list_item(in_.elements, LL_TAIL, e, 0); }
  Drawing drawing_;
};

TEST_F(PocketDriver, SquarePocketGivesTheElementsBack) {
  Rectangle(0, 0, 10, 10);
  ASSERT_EQ(Compute(), POCKET_DONE);
  EXPECT_EQ(in_.elements->count, 4u);
  // Guards the wall check below, which would prove little on an almost empty path.
  ASSERT_GT(out_.moves->count, 10u);
  ll_list* wall = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const WallCheck check = CheckAgainstWalls(Moves(), {wall}, 0.0);
  FreeSegmentList(wall);
  // The tool radius is 1.0 here, so the tool centre may come as near as 1.0 to a wall. The small
  // margin absorbs rounding.
  EXPECT_GE(check.nearest, 1.0 - 1e-9);
  EXPECT_EQ(check.outside, 0);
  EXPECT_TRUE(messages_.empty());
}

// The system's entry point: the operation's parameters loaded, the program-wide values
// gathered once, the results written back to them.
TEST_F(PocketDriver, EntryPointWorksOnTheProgramWideValues) {
  COperation op;
  op.m_nKind = OP_POCKET;
  g_pCurOperation = &op;
  Rectangle(0, 0, 10, 10);
  g_machiningParams = in_.params;
  g_machiningParams.startDistance = 0.0;  // 0.254 in millimetres
  g_settingsUnits = UNITS_MM;
  // Stores the values in the operation. The next line wipes the program-wide copy, so the expected
  // results can come about only if the entry point loads them back.
  SaveOperationParams(OP_POCKET);
  g_machiningParams = MachiningParams{};  // loaded back from the operation
  g_currentTool.bodyRadius = 1.0;
  g_dToolRadius = 0.0;  // set from the tool by the loading
  g_engineInput = in_.elements;
  g_currentPoint = P3(-3, -4, 0.5);
  // Kept to show that the entry point fills the caller's list and does not put another in its
  // place.
  ll_list* const moves = g_engineOutput;
  ASSERT_EQ(CreatePocketToolpath(), POCKET_DONE);
  EXPECT_EQ(g_engineOutput, moves);
  EXPECT_EQ(g_engineInput->count, 4u);
  EXPECT_EQ(g_machiningParams.startDistance, 0.254);
  EXPECT_EQ(g_dToolRadius, 1.0);
  // The first move rises to 5.0, yet the program-wide position still holds the 0.5 it had before
  // the call.
  EXPECT_EQ(g_currentPoint.z, 0.5);
  const std::vector<PathMove> m = Moves();
  ASSERT_GT(m.size(), 10u);
  EXPECT_EQ(m[0].end.x, -3.0);
  EXPECT_EQ(m[0].end.y, -4.0);
  EXPECT_EQ(m[0].end.z, 5.0);
  ll_list* wall = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
  const WallCheck check = CheckAgainstWalls(m, {wall}, 0.0);
  FreeSegmentList(wall);
  EXPECT_GE(check.nearest, 1.0 - 1e-9);
  EXPECT_EQ(check.outside, 0);
  // Both pointers refer to things that end with this test or its teardown, the local operation and
  // the element list. They are cleared so that nothing later follows them.
  g_engineInput = nullptr;
  g_pCurOperation = nullptr;
  op.DeleteContents();
}

// The core works on its records only: the program-wide values are as it found them.
TEST_F(PocketDriver, CoreLeavesTheProgramWideValuesAlone) {
  Rectangle(0, 0, 10, 10);
  in_.params.startDistance = 0.0;
  // Differs from both the 0.0 in the record and the 0.254 it is corrected to, so a write-back from
  // the core would be seen.
  g_machiningParams.startDistance = 0.1;
  g_dToolRadius = 3.0;
  g_currentPoint = P3(7, 8, 9);
  ll_list* const moves = g_engineOutput;
  // With no program-wide list during the run, the moves can reach the fixture's list only through
  // out_.moves.
  g_engineOutput = nullptr;
  out_ = PocketOutput{};
  out_.moves = moves;
  const PocketResult result = ComputePocketToolpath(in_, out_);
  EXPECT_EQ(g_engineOutput, nullptr);
  // Put back before the first ASSERT, since a failed ASSERT leaves the test at once and the
  // fixture would be left with a null list.
  g_engineOutput = moves;
  ASSERT_EQ(result, POCKET_DONE);
  EXPECT_EQ(out_.moves, moves);
  EXPECT_GT(moves->count, 10u);
  EXPECT_EQ(out_.params.startDistance, 0.254);
  EXPECT_EQ(g_machiningParams.startDistance, 0.1);
  EXPECT_EQ(g_engineInput, nullptr);
  EXPECT_EQ(g_dToolRadius, 3.0);
  EXPECT_EQ(g_currentPoint.x, 7.0);
  EXPECT_EQ(g_currentPoint.z, 9.0);
}

// A run reads its record alone: program-wide parameters, tool, unit and settings that
// disagree with it change nothing, whichever way the pocket is cut, and the record's
// feed percentages are the ones that scale the base feed.
TEST_F(PocketDriver, ARunReadsItsRecordNotTheProgramWideValues) {
  struct Case {
    const char* name;
    std::int32_t style;
    double stepover;
    std::int32_t entry;
  };
  const Case cases[] = {{"clearing, helix entries", 0, 0.8, ENTRY_HELIX},
                        {"single pass, pre-drilled", 0, 0.0, ENTRY_PREDRILLED},
                        {"facing", 1, 1.5, ENTRY_PLUNGE},
                        {"re-machining, straight ramps", 2, 0.5, ENTRY_STRAIGHT_RAMP}};
  for (const Case& c : cases) {
    in_.params = MachiningParams{};
    PocketBasics(in_.params);
    in_.params.pocketStyle = c.style;
    in_.params.stepover = c.stepover;
    in_.params.entryMethod = c.entry;
    in_.params.remachineRadius = 2.5;
    in_.params.rampAngle = 5.0;
    in_.params.helixRadius = 0.5;
    in_.params.zTop = 0.0;
    // A depth of 1.0 with at most 0.6 per level gives two levels, -0.5 and -1.0, so level and
    // entry code takes part in the comparison too.
    in_.params.zBottom = -1.0;
    in_.params.maxCutDepth = 0.6;
    in_.params.exitMethod = 2;
    in_.params.exitLift = 0.2;
    in_.baseFeed = 10.0;
    in_.settings.RegFeed = 80.0;
    in_.settings.EntryFeed = 40.0;
    // Draws the same selection again for each run and frees the earlier moves, so both runs start
    // alike. Facing gets the rectangle without the circle.
    auto run = [&] {
      while (in_.elements->count) ll_remove_list_item(in_.elements, LL_HEAD, 0);
      Rectangle(0, 0, 20, 12);
      if (c.style != 1) FullCircle(10, 6, 2);
      FreeMoves();
      EXPECT_EQ(Compute(), POCKET_DONE) << c.name;
      return Moves();
    };
    // The first run has program-wide settings and parameters that agree with the record. Its moves
    // are the reference for the second run.
    g_camSettings = in_.settings;
    g_machiningParams = in_.params;
    const std::vector<PathMove> own = run();
    ASSERT_GT(own.size(), 10u) << c.name;
    // 10.0 at 80 percent is a feed of 8.0. The product is written out because the comparison is
    // exact.
    EXPECT_TRUE(std::any_of(own.begin(), own.end(), [](const PathMove& m) { return m.feed == 10.0 * 80.0 * 0.01; }))
        << c.name;

    // From here the program-wide values contradict the record in heights, entry, exit, tool, unit
    // and feeds. The record itself stays as it was.
    g_machiningParams.clearanceZ = 7.0;
    g_machiningParams.startDistance = 0.3;
    g_machiningParams.cutDirection = 0;
    g_machiningParams.exitMethod = 1;
    g_machiningParams.entryMethod = ENTRY_PLUNGE;
    g_currentTool.bodyRadius = 0.25;
    g_dToolRadius = 0.25;
    g_settingsUnits = UNITS_INCH;
    g_camSettings.RegFeed = 100.0;
    g_camSettings.EntryFeed = 50.0;
    g_camSettings.FullCutFeed = 60.0;
    g_camSettings.AirUpFeed = 150.0;
    g_camSettings.InAirFeed = 250.0;
    g_camSettings.DrillInFeed = 30.0;
    g_camSettings.OffsetPointCloseAccy = 0.5;
    const std::vector<PathMove> again = run();
    // Must stop the test on a mismatch, because the loop below indexes both vectors by the length
    // of the first.
    ASSERT_EQ(again.size(), own.size()) << c.name;
    for (std::size_t i = 0; i < own.size(); ++i) {
      EXPECT_EQ(again[i].kind, own[i].kind) << c.name << " " << i;
      EXPECT_EQ(again[i].feed, own[i].feed) << c.name << " " << i;
      EXPECT_EQ(again[i].end.x, own[i].end.x) << c.name << " " << i;
      EXPECT_EQ(again[i].end.y, own[i].end.y) << c.name << " " << i;
      EXPECT_EQ(again[i].end.z, own[i].end.z) << c.name << " " << i;
    }
  }
}

TEST_F(PocketDriver, CancelLeftFromAnEarlierWindowIsCleared) {
  Rectangle(0, 0, 10, 10);
  // A cancel flag still set from before must neither stop the new run nor survive it.
  g_pocketCancel = 1;
  ASSERT_EQ(Compute(), POCKET_DONE);
  EXPECT_EQ(g_pocketCancel, 0);
  EXPECT_GT(out_.moves->count, 10u);
}

TEST_F(PocketDriver, RemachiningWithATooBigToolIsRefused) {
  Rectangle(0, 0, 10, 10);
  MachiningParams& p = in_.params;
  p.pocketStyle = 2;
  p.finishStock = 0.1;
  // The limit itself is refused: 1.0 + 0.1 = 1.1 does not pass, while 1.2 below does.
  p.remachineRadius = 1.1;  // equal to tool radius + stock: refused
  ASSERT_EQ(Compute(), POCKET_TOOL_TOO_BIG);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, "Tool Radius is too big\nfor cutting remaing material");
  EXPECT_EQ(messages_[0].caption, "POCKET Information");
  EXPECT_EQ(messages_[0].style, win::MB_SYSTEMMODAL | win::MB_ICONWARNING);
  EXPECT_EQ(out_.moves->count, 0u);
  EXPECT_EQ(in_.elements->count, 4u);
  p.remachineRadius = 1.2;
  EXPECT_EQ(Compute(), POCKET_DONE);
  // messages_ is not cleared between the runs, so a count of one means the accepted run added no
  // message.
  EXPECT_EQ(messages_.size(), 1u);
}

TEST_F(PocketDriver, SelectionWithoutClosedLoopIsRefused) {
  Line(0, 0, 10, 0);
  Line(10, 0, 10, 10);
  ASSERT_EQ(Compute(), POCKET_NO_CLOSED_LOOP);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, "POCKET Information");
  EXPECT_EQ(out_.moves->count, 0u);
  EXPECT_EQ(in_.elements->count, 2u);
}

// A start distance of 0 means not set and is replaced by 0.01 inch, which is 0.254 in millimetres.
// The correction shows in out_.params.
TEST_F(PocketDriver, StartDistanceDefaultsByUnit) {
  Rectangle(0, 0, 10, 10);
  in_.params.startDistance = 0.0;
  Compute();
  EXPECT_EQ(out_.params.startDistance, 0.254);
  FreeMoves();
  in_.settings.settingsUnits = UNITS_INCH;
  in_.params.startDistance = 0.0;
  Compute();
  EXPECT_EQ(out_.params.startDistance, 0.01);
}

TEST_F(PocketDriver, StepoverCorrections) {
  struct Case {
    std::int32_t style;
    double stepover, expected;
  };
  // With a tool radius of 1.0, facing (style 1) accepts a stepover up to the diameter, so 2.0
  // stays while 3.0, 0.0 and -0.5 become 1.0. Clearing (style 0) keeps 0.0, which asks for a
  // single pass, and corrects just the negative value.
  const Case cases[] = {{1, 0.0, 1.0}, {1, 3.0, 1.0}, {1, 2.0, 2.0}, {1, -0.5, 1.0}, {0, -0.5, 1.0}, {0, 0.0, 0.0}};
  for (const Case& c : cases) {
    while (in_.elements->count) ll_remove_list_item(in_.elements, LL_HEAD, 0);
    Rectangle(0, 0, 10, 10);
    in_.params.pocketStyle = c.style;
    in_.params.stepover = c.stepover;
    Compute();
    EXPECT_EQ(out_.params.stepover, c.expected) << c.style << " " << c.stepover;
    EXPECT_GT(out_.moves->count, 0u);
    FreeMoves();
  }
}

TEST_F(PocketDriver, SingleCircleIsOneRegion) {
  FullCircle(0, 0, 5);
  ASSERT_EQ(Compute(), POCKET_DONE);
  EXPECT_EQ(in_.elements->count, 1u);
  const std::vector<geo_point_2d> points = CuttingPoints(Moves(), 0.0);
  ASSERT_FALSE(points.empty());
  double farthest = 0;
  for (const geo_point_2d& p : points) farthest = std::fmax(farthest, std::hypot(p.x, p.y));
  // The outermost cut runs at circle radius less tool radius, 5 - 1 = 4.
  EXPECT_NEAR(farthest, 4.0, 1e-9);
}

TEST_F(PocketDriver, FaceMillingMachinesOnlyTheLastRegion) {
  Rectangle(0, 0, 10, 4);
  Rectangle(20, 0, 30, 4);
  in_.params.pocketStyle = 1;
  in_.params.stepover = 1.5;
  ASSERT_EQ(Compute(), POCKET_DONE);
  bool left = false, right = false;
  // x = 15 lies in the gap between the rectangles, which end at 10 and begin at 20. The final
  // check demands cuts in exactly one of them, without saying which, and also fails if nothing is
  // cut.
  for (const geo_point_2d& p : CuttingPoints(Moves(), 0.0)) (p.x < 15 ? left : right) = true;
  EXPECT_NE(left, right);
}

TEST_F(PocketDriver, FirstMoveLeavesFromTheCurrentPointAtClearanceHeight) {
  Rectangle(0, 0, 10, 10);
  // The height 0.5 is below the clearance height 5.0, so the first move must rise on the spot
  // before the second travels.
  in_.currentPoint = P3(-3, -4, 0.5);
  ASSERT_EQ(Compute(), POCKET_DONE);
  const std::vector<PathMove> m = Moves();
  ASSERT_GT(m.size(), 2u);
  EXPECT_EQ(m[0].kind, MOVE_RAPID);
  EXPECT_EQ(m[0].end.x, -3.0);
  EXPECT_EQ(m[0].end.y, -4.0);
  EXPECT_EQ(m[0].end.z, 5.0);
  EXPECT_EQ(m[1].kind, MOVE_RAPID);
  EXPECT_EQ(m[1].end.z, 5.0);
  EXPECT_EQ(out_.currentPoint.z, 0.5);  // restored

  FreeMoves();
  // Without rapids the same positioning moves are made as feed moves.
  in_.params.useRapids = 0;
  ASSERT_EQ(Compute(), POCKET_DONE);
  EXPECT_EQ(Moves()[0].kind, MOVE_FEED);
  EXPECT_EQ(Moves()[1].kind, MOVE_FEED);
}

TEST_F(PocketDriver, SettingsAreRestoredOnEveryWayOut) {
  // Whatever changes OffsetPointCloseAccy and the tool position while the pocket is
  // computed (here: the message boxes) is undone on return.
  win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned) {
    // This hook replaces the fixture's own, so caption and style are not recorded here. It writes
    // values that differ from those expected below, so a missing restore cannot go unnoticed.
    messages_.push_back({std::string(text), "", 0});
    g_camSettings.OffsetPointCloseAccy = 9.0;
    g_currentPoint = P3(7, 7, 7);
    return win::IDOK;
  });
  struct Case {
    const char* name;
    std::int32_t style;
    double remachine;
    bool closed;
    bool badIsland;
    int result;
  };
  const Case cases[] = {{"tool too big", 2, 0.5, true, false, POCKET_TOOL_TOO_BIG},
                        {"no loop", 0, 0, false, false, POCKET_NO_CLOSED_LOOP},
                        {"island refused", 0, 0, true, true, POCKET_DONE},
                        {"facing", 1, 0, true, false, POCKET_DONE}};
  for (const Case& c : cases) {
    while (in_.elements->count) ll_remove_list_item(in_.elements, LL_HEAD, 0);
    messages_.clear();
    FreeMoves();
    if (c.closed) {
      Rectangle(0, 0, 20, 20);
    } else {
      Line(0, 0, 10, 0);
    }
    if (c.badIsland) {  // a bow tie
      // The two diagonals cross at (6, 6), so the loop is closed but cuts itself.
      Line(4, 4, 8, 8);
      Line(8, 8, 8, 4);
      Line(8, 4, 4, 8);
      Line(4, 8, 4, 4);
    }
    in_.params.pocketStyle = c.style;
    in_.params.remachineRadius = c.remachine;
    // Set afresh for each case, so one case cannot pass or fail on what the previous one left
    // behind.
    g_camSettings.OffsetPointCloseAccy = 0.00254;
    in_.currentPoint = P3(1, 2, 3);
    EXPECT_EQ(Compute(), c.result) << c.name;
    EXPECT_EQ(g_camSettings.OffsetPointCloseAccy, 0.00254) << c.name;
    EXPECT_EQ(out_.currentPoint.x, 1.0) << c.name;
    EXPECT_EQ(out_.currentPoint.z, 3.0) << c.name;
  }
}

TEST_F(PocketDriver, ChainedIslandIsKeptClear) {
  Rectangle(0, 0, 30, 20);
  FullCircle(15, 10, 3);
  Rectangle(4, 4, 8, 16);
  in_.params.stepover = 0.8;
  in_.params.finishStock = 0.1;
  ASSERT_EQ(Compute(), POCKET_DONE);
  std::vector<ll_list*> walls{Polygon({{0, 0}, {30, 0}, {30, 20}, {0, 20}}), Circle(15, 10, 3, SEG_ARC_CCW),
                              Polygon({{4, 4}, {8, 4}, {8, 16}, {4, 16}})};
  const WallCheck check = CheckAgainstWalls(Moves(), walls, 0.0);
  for (ll_list* w : walls) FreeSegmentList(w);
  EXPECT_GT(check.points, 100u);
  // Tool radius 1.0 plus finish stock 0.1 gives the least distance of 1.1, which holds for the
  // outer wall and both islands.
  EXPECT_GE(check.nearest, 1.1 - 1e-6);
  EXPECT_EQ(check.outside, 0);
  ExpectNoRapidBelow(Moves(), in_.params.clearanceZ);
}

}  // namespace
