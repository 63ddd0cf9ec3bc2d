#include "engine/offset/loop_refine.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_linking.h"
#include "tests/engine/pocket_fixture.h"

namespace {

using namespace engine_test;

class Linking : public PocketTest {
 protected:
  // A process holding the loops (outermost first), appended to the process list.
  PocketProcess* Process(std::int32_t parent, std::int32_t id, std::int32_t siblings, std::vector<ll_list*> loops) {
    PocketProcess* p = CreateNewProcess(parent, id, siblings);
    for (ll_list* loop : loops) ll_add_list_item(&p->loops, LL_TAIL, loop, 0);
    ll_add_list_item(PocketProcessList(), LL_TAIL, p, 0);
    return p;
  }
  void Walls(std::vector<ll_list*> loops) {
    for (ll_list* loop : loops) ll_add_list_item(g_pocketWork.linkTestList, LL_TAIL, loop, 0);
  }
  void SetUp() override {
    PocketTest::SetUp();
    CreatePocketWorkLists();
    g_pocketWork.offsetDistance = 1.0;
    in_.settings.FullCutFeed = 75;
    in_.settings.RegFeed = 100;
    g_baseFeed = 100;  // feeds read as their percentages
  }
};

// Clockwise squares about (5, 5), each of 4 lines starting at the bottom left.
ll_list* CwSquare(double inset) {
  const double a = inset, b = 10 - inset;
  return Polygon({{a, a}, {a, b}, {b, b}, {b, a}});
}

TEST_F(Linking, LinkClearance) {
  ll_list* walls = ll_create_list();
  ll_add_list_item(walls, LL_TAIL, Circle(5, 3, 0.5, SEG_ARC_CCW), 0);
  struct Case {
    const char* name;
    geo_point_3d a, b;
    double d;
    int blocked;
  };
  const std::vector<Case> cases = {
      {"far from the island", P3(0, 0), P3(10, 0), 1.0, 0},       // 2.5 from the circle
      {"side line crosses it", P3(0, 1.7), P3(10, 1.7), 1.0, 1},  // 0.8 away
      {"centre line crosses it", P3(0, 3), P3(10, 3), 1.0, 1},
      {"within reach, no side crossed", P3(0, 4), P3(10, 4), 4.0, 1},  // the pin lies between both side lines
      {"ends short of it", P3(0, 3), P3(3, 3), 1.0, 0},                // 1.5 from the circle
      {"no reach", P3(0, 3), P3(10, 3), 0.0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsLinkClear(c.a, c.b, c.d, walls), c.blocked) << c.name;
  FreeLoops(walls);
  ll_destroy_list(walls);
}

TEST_F(Linking, LoopPartForms) {
  ll_list* loop = CwSquare(1);  // (1,1) (1,9) (9,9) (9,1)
  EmitLoopPart(Context(), loop, 2, 2, 2, 100);
  EmitLoopPart(Context(), loop, 1, 3, 1, 100);
  EmitLoopPart(Context(), loop, 3, 1, 1, 100);
  const std::vector<PathMove> m = Moves();
  ASSERT_EQ(m.size(), 1u + 3u + 3u);
  EXPECT_EQ(m[0].end.x, 9.0);  // one move to the start of segment 2
  EXPECT_EQ(m[0].end.y, 9.0);
  EXPECT_EQ(m[1].feed, 75.0);  // onto the start of segment 1 at FullCutFeed
  EXPECT_EQ(m[1].end.y, 9.0);
  EXPECT_EQ(m[2].feed, 100.0);
  EXPECT_EQ(m[3].end.x, 9.0);  // segments 1 and 2
  EXPECT_EQ(m[3].end.y, 1.0);
  EXPECT_EQ(m[4].feed, 100.0);  // wrapping: start of 3, segments 3 and 0
  EXPECT_EQ(m[5].end.x, 1.0);
  EXPECT_EQ(m[5].end.y, 1.0);
  EXPECT_EQ(m[6].end.y, 9.0);
  FreeSegmentList(loop);
}

TEST_F(Linking, LoopReversedRunsBackAtNoMaterialFeed) {
  in_.settings.NoMatlFeed = 200;
  ll_list* loop = CwSquare(1);
  EmitLoopReversed(Context(), loop, 3, 1);  // from the start of 3 (9,1) back to the start of 1 (1,9)
  const std::vector<PathMove> m = Moves();
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].end.x, 9.0);
  EXPECT_EQ(m[0].end.y, 1.0);
  EXPECT_EQ(m[1].end.y, 9.0);  // (9,9)
  EXPECT_EQ(m[2].end.x, 1.0);  // (1,9)
  for (const PathMove& move : m) EXPECT_EQ(move.feed, 200.0);
  FreeMoves();
  EmitLoopReversed(Context(), loop, 1, 2);  // wrapping: 1 back over 0, 3 and 2
  EXPECT_EQ(Moves().size(), 4u);
  FreeSegmentList(loop);
}

TEST_F(Linking, NearestStartsAndShorterWay) {
  ll_list* a = CwSquare(1);
  ll_list* b = CwSquare(3);  // (3,3) (3,7) (7,7) (7,3)
  std::uint32_t i = 9, j = 9;
  ASSERT_TRUE(FindNearestStartPair(a, b, &i, &j));
  EXPECT_EQ(i, 3u);  // four equally near pairs: the last wins
  EXPECT_EQ(j, 3u);
  EXPECT_EQ(RotateLoopToNearestStart(b, P3(8, 8), false), 2u);
  EXPECT_EQ(RotateLoopToNearestStart(b, P3(8, 8), true), 2u);
  EXPECT_EQ(Segments(b)[0].start.x, 7.0);
  double length = 0;
  EXPECT_TRUE(ChooseShorterWay(a, 0, 1, &length));  // 8 forward, 24 back
  EXPECT_DOUBLE_EQ(length, 8.0);
  EXPECT_FALSE(ChooseShorterWay(a, 0, 3, &length));
  EXPECT_DOUBLE_EQ(length, 8.0);
  ll_list* single = List({Line(0, 0, 1, 0)});
  EXPECT_FALSE(FindNearestStartPair(a, single, &i, &j));
  FreeSegmentList(a);
  FreeSegmentList(b);
  FreeSegmentList(single);
}

TEST_F(Linking, OnlyTheBoundaryCopyIsNothingToCut) {
  Process(-1, 0, 1, {CwSquare(0)});
  EXPECT_EQ(EmitPocketPasses(Context()), 1);
  EXPECT_EQ(g_engineOutput->count, 0u);
}

TEST_F(Linking, FirstLoopPlungesAndNeighboursAreSteppedOver) {
  in_.settings.InAirFeed = 500;
  in_.settings.AirDnFeed = 300;
  in_.settings.EntryFeed = 50;
  Walls({CwSquare(0)});
  Process(-1, 0, 1, {CwSquare(0), CwSquare(1), CwSquare(2)});
  ASSERT_EQ(EmitPocketPasses(Context()), 0);
  DropCoincidentMoves(g_engineOutput);
  const std::vector<PathMove> m = Moves();
  ASSERT_GE(m.size(), 3u);
  // Clearance height, start distance, EntryFeed down; no retract before.
  EXPECT_EQ(m[0].kind, MOVE_RAPID);
  EXPECT_EQ(m[0].end.z, 5.0);
  EXPECT_EQ(m[1].end.z, 0.1);
  EXPECT_EQ(m[2].kind, MOVE_FEED);
  EXPECT_EQ(m[2].end.z, 0.0);
  EXPECT_EQ(m[2].feed, 50.0);
  EXPECT_EQ(m[0].end.x, m[2].end.x);
  // The inner loop after the plunge at FullCutFeed, then one feed move at FullCutFeed
  // onto the outer loop, which is cut at RegFeed; then the retract.
  ASSERT_EQ(m.size(), 3u + 4u + 1u + 4u + 1u);
  for (int k = 3; k < 7; ++k) EXPECT_EQ(m[k].feed, 75.0) << k;
  EXPECT_EQ(m[7].feed, 75.0);
  EXPECT_NEAR(Dist(m[6].end.x, m[6].end.y, m[7].end.x, m[7].end.y), std::sqrt(2.0), 1e-12);
  for (int k = 8; k < 12; ++k) EXPECT_EQ(m[k].feed, 100.0) << k;
  EXPECT_EQ(m[12].end.z, 5.0);
  EXPECT_FALSE(g_pocketWork.singleContour);
}

TEST_F(Linking, LinkOverAnIslandIsLifted) {
  // Two sibling branches on either side of an island: the way from one to the other
  // crosses it.
  Walls({Polygon({{0, 0}, {0, 10}, {30, 10}, {30, 0}}), Polygon({{13, 2}, {17, 2}, {17, 8}, {13, 8}})});
  Process(-1, 0, 1, {Polygon({{0, 0}, {0, 10}, {30, 10}, {30, 0}})});
  Process(0, 1, 2, {Polygon({{2, 3}, {2, 7}, {8, 7}, {8, 3}})});
  Process(0, 2, 2, {Polygon({{22, 3}, {22, 7}, {28, 7}, {28, 3}})});
  ASSERT_EQ(EmitPocketPasses(Context()), 0);
  int lifts = 0;
  for (const PathMove& m : Moves()) lifts += m.kind == MOVE_RAPID && m.end.z == 5.0;
  EXPECT_EQ(lifts, 1 /* first entry */ + 2 /* up and over the island */ + 1 /* last retract */);
  // Nothing at the cutting height crosses the island.
  for (const geo_point_2d& p : CuttingPoints(Moves(), 0.0)) EXPECT_FALSE(p.x > 12 && p.x < 18 && p.y > 1 && p.y < 9);
}

TEST_F(Linking, ClimbCuttingRunsTheOtherWay) {
  auto signedArea = [&] {
    const std::vector<PathMove> m = Moves();
    double area = 0;
    for (std::size_t k = 1; k < m.size(); ++k)
      if (m[k].end.z == 0 && m[k - 1].end.z == 0)
        area += 0.5 * (m[k - 1].end.x * m[k].end.y - m[k].end.x * m[k - 1].end.y);
    return area;
  };
  Process(-1, 0, 1, {CwSquare(0), CwSquare(1)});
  in_.params.cutDirection = 1;
  EmitPocketPasses(Context());
  EXPECT_LT(signedArea(), 0.0);
  FreeMoves();
  FreeProcessList(PocketProcessList());
  Process(-1, 0, 1, {CwSquare(0), CwSquare(1)});
  in_.params.cutDirection = 0;
  EmitPocketPasses(Context());
  EXPECT_GT(signedArea(), 0.0);
  EXPECT_TRUE(g_pocketWork.singleContour);
}

TEST_F(Linking, ClimbReversalKeepsLiftedLinksLifted) {
  // A loop with a lifted link in it (up, across, down to the start distance, down):
  // reversed, the rises are positioning moves and the old way up ends the start
  // distance above the cut, from where a feed move goes down.
  ll_list* loop = CwSquare(2);
  PathSegment* last = static_cast<PathSegment*>(loop->tail->value);
  const geo_point_3d p = last->end;  // back at (2,2)
  AddLineSegment(loop, p, P3(p.x, p.y, 5))->kind = SEG_POSITION;
  AddLineSegment(loop, P3(p.x, p.y, 5), P3(1, 1, 5))->kind = SEG_POSITION;
  AddLineSegment(loop, P3(1, 1, 5), P3(1, 1, 0.1));
  AddLineSegment(loop, P3(1, 1, 0.1), P3(1, 1, 0));
  AddLineSegment(loop, P3(1, 1, 0), P3(2, 2, 0));
  Process(-1, 0, 1, {CwSquare(0), loop});
  in_.params.cutDirection = 0;
  EmitPocketPasses(Context());
  for (const PathMove& m : Moves())
    EXPECT_TRUE(m.kind != MOVE_FEED || m.end.z <= 0.1 + 1e-12) << m.end.x << " " << m.end.z;
  int downs = 0;
  for (const PathMove& m : Moves()) downs += m.kind == MOVE_FEED && m.end.z == 0.0 && m.end.x == 2.0 && m.end.y == 2.0;
  EXPECT_GE(downs, 1);
}

}  // namespace
