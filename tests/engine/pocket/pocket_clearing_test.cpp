#include "engine/offset/loops.h"
#include "engine/paths/path_moves.h"
#include "tests/engine/pocket_fixture.h"

#include <random>
#include <set>

namespace {

using namespace engine_test;

class Clearing : public PocketTest {
 protected:
  // Working lists of one region as the driver makes them.
  void Load(std::vector<ll_list*> loops, int flag = 0) {
    CreatePocketWorkLists();
    g_pocketWork.offsetDistance = in_.params.finishStock + in_.toolRadius;
    g_pocketWork.nominalStepover = in_.params.stepover;
    g_pocketWork.regionFlag = flag;
    ll_list* region = ll_create_list();
    for (ll_list* loop : loops) {
      ll_add_list_item(g_pocketWork.linkTestList, LL_TAIL, DuplicateSegmentList(loop), 0);
      ll_add_list_item(region, LL_TAIL, loop, 0);
    }
    LoadRegionLoops(Context(), region, true);
  }
  void BuildTree() {
    PocketProcess* root = CreateNewProcess(-1, 0, 1);
    ll_add_list_item(&root->loops, LL_TAIL, DuplicateSegmentList(Loops(g_pocketWork.boundaryList)[0]), 0);
    ll_add_list_item(PocketProcessList(), LL_TAIL, root, 0);
    BuildOffsetLoops(Context());
  }
  std::vector<PocketProcess*> Processes() {
    std::vector<PocketProcess*> out;
    for (const ll_node* n = PocketProcessList()->head; n; n = n->next)
      out.push_back(static_cast<PocketProcess*>(n->value));
    return out;
  }
};

ll_list* Square(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Half the side of the square about (5, 5) that a point lies on.
double HalfSide(const geo_point_2d& p) { return std::fmax(std::fabs(p.x - 5), std::fabs(p.y - 5)); }

TEST_F(Clearing, SquareLoopsOneStepoverApart) {
  // 10 x 10, r = 1, s = 1.5: loops at 1, 2.5 and 4 inside; the next (5.5) vanishes.
  in_.params.stepover = 1.5;
  ASSERT_EQ(Run({Square(0, 0, 10, 10)}), POCKET_DONE);
  std::set<long> insets;
  for (const PathMove& m : Moves())
    if (m.kind != MOVE_RAPID && m.end.z == 0.0) insets.insert(std::lround((5 - HalfSide({m.end.x, m.end.y})) * 1000));
  EXPECT_EQ(insets, (std::set<long>{1000, 2500, 4000}));
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Clearing, PocketNarrowerThanTheToolGivesNothing) {
  in_.params.stepover = 0.5;
  Run({Square(0, 0, 1.9, 1.9)});  // half-width 0.95 < r = 1
  EXPECT_EQ(g_engineOutput->count, 0u);
}

TEST_F(Clearing, DumbbellSplitsIntoSiblings) {
  // Two 10 x 10 squares joined by a neck 3 wide: the first offset (r = 1) passes the
  // neck, the next ones do not.
  in_.params.stepover = 1.0;
  Load({Polygon({{0, 0},
                 {10, 0},
                 {10, 3.5},
                 {14, 3.5},
                 {14, 0},
                 {24, 0},
                 {24, 10},
                 {14, 10},
                 {14, 6.5},
                 {10, 6.5},
                 {10, 10},
                 {0, 10}})});
  PrepareBoundaryLoops(Context());
  BuildTree();
  const std::vector<PocketProcess*> procs = Processes();
  int pairs = 0;
  for (std::size_t i = 0; i < procs.size(); ++i)
    for (std::size_t j = i + 1; j < procs.size(); ++j)
      if (procs[i]->siblings == 2 && procs[j]->siblings == 2 && procs[i]->parent == procs[j]->parent) {
        ++pairs;
        // One lies in each half.
        double ax, nx, ay, ny, bx, mx, by, my;
        GetSegmentListBox(Loops(&procs[i]->loops)[0], &ax, &nx, &ay, &ny);
        GetSegmentListBox(Loops(&procs[j]->loops)[0], &bx, &mx, &by, &my);
        EXPECT_TRUE((ax < 12 && mx > 12) || (bx < 12 && nx > 12));
      }
  EXPECT_EQ(pairs, 1);
}

TEST_F(Clearing, IslandTouchingTheBoundaryOffsetHasNoSpacingLoop) {
  // r = 1: the island's tool-centre loop reaches x = 0.5, across the boundary's first
  // offset at x = 1; the island in the middle is free.
  in_.params.stepover = 1.0;
  Load({Square(0, 0, 20, 20), Circle(2.5, 10, 1, SEG_ARC_CCW), Circle(10, 10, 1, SEG_ARC_CCW)});
  ASSERT_EQ(OffsetIslands(Context()), ISLANDS_DONE);
  PrepareBoundaryLoops(Context());
  EXPECT_EQ(g_pocketWork.touchingIslands, 1u);
  EXPECT_EQ(g_pocketWork.spacingList->count, 1u);
  ASSERT_EQ(g_pocketWork.islandList->count, 2u);
  // The free island's keep-out lies beyond its tool-centre loop (radius 2) by the
  // spacing (half the tool radius here).
  EXPECT_NEAR(std::fabs(Area(Loops(g_pocketWork.islandList)[0])), kPi * 2.5 * 2.5, 1e-6);
}

TEST_F(Clearing, OverlappingIslandsAreUnited) {
  // Tool-centre loops of radius 2 about centres 3 apart overlap.
  in_.params.stepover = 1.0;
  Load({Square(0, 0, 20, 20), Circle(8, 10, 1, SEG_ARC_CCW), Circle(11, 10, 1, SEG_ARC_CW)});
  ASSERT_EQ(OffsetIslands(Context()), ISLANDS_DONE);
  ASSERT_EQ(g_pocketWork.islandList->count, 1u);
  // The union of two discs of radius 2 whose centres are 3 apart.
  const double half = std::acos(0.75);
  const double lens = 2 * (4 * half - 1.5 * std::sqrt(4 - 2.25));
  EXPECT_NEAR(std::fabs(Area(Loops(g_pocketWork.islandList)[0])), 2 * kPi * 4 - lens, 1e-6);
}

TEST_F(Clearing, IslandOffsetsThatMeetWithoutMergingStayKeepOuts) {
  // Tool-centre loops of radius 2 about centres 4 apart touch in one point: no union is
  // formed, and both stay as islands.
  in_.params.stepover = 1.0;
  Load({Square(0, 0, 20, 20), Circle(6, 10, 1, SEG_ARC_CCW), Circle(10, 10, 1, SEG_ARC_CCW)});
  ASSERT_EQ(OffsetIslands(Context()), ISLANDS_DONE);
  EXPECT_EQ(g_pocketWork.islandList->count, 2u);
}

TEST_F(Clearing, IslandWithoutToolCentreLoopRefusesTheRegion) {
  // A bow tie crosses itself: it has no offset around it. The region is not cleared as
  // if the island were absent.
  in_.params.stepover = 1.0;
  ASSERT_EQ(Run({Square(0, 0, 20, 20), Polygon({{4, 4}, {8, 8}, {8, 4}, {4, 8}}), Square(30, 0, 40, 10)}), POCKET_DONE);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, "POCKET Information");
  // The other pocket is still cut; nothing is cut in the refused one.
  const std::vector<geo_point_2d> points = CuttingPoints(Moves(), 0.0);
  ASSERT_FALSE(points.empty());
  for (const geo_point_2d& p : points) EXPECT_GT(p.x, 30.0);
}

TEST_F(Clearing, IslandSwallowingTheBoundaryIsSkippedSilently) {
  // The island's tool-centre loop (radius 3.95) holds every edge midpoint of the 6 x 6
  // square around it: no tool-centre point is left in the region.
  in_.params.stepover = 0.5;
  ASSERT_EQ(Run({Square(0, 0, 6, 6), Circle(3, 3, 2.95, SEG_ARC_CCW)}), POCKET_DONE);
  EXPECT_EQ(g_engineOutput->count, 0u);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Clearing, StepoverZeroCutsOneLoopInsideAndOneAroundEachIsland) {
  in_.params.stepover = 0.0;
  ASSERT_EQ(Run({Square(0, 0, 20, 20), Circle(6, 6, 1, SEG_ARC_CCW), Circle(14, 14, 1, SEG_ARC_CCW)}), POCKET_DONE);
  // Every pass starts with a rapid at the clearance height and ends with one.
  int passes = 0;
  for (const PathMove& m : Moves()) passes += m.kind == MOVE_RAPID && m.end.z == 5.0;
  EXPECT_EQ(passes, 2 * 3);
  const std::vector<geo_point_2d> points = CuttingPoints(Moves(), 0.0);
  int onBoundary = 0, aroundIslands = 0;
  for (const geo_point_2d& p : points) {
    if (std::fabs(HalfSide({p.x - 5, p.y - 5}) - 9) < 1e-9) ++onBoundary;
    if (std::fabs(std::fmin(Dist(p.x, p.y, 6, 6), Dist(p.x, p.y, 14, 14)) - 2) < 1e-9) ++aroundIslands;
  }
  EXPECT_EQ(onBoundary + aroundIslands, static_cast<int>(points.size()));
  EXPECT_GT(onBoundary, 0);
  EXPECT_GT(aroundIslands, 0);
}

TEST_F(Clearing, StepoverZeroNeverCutsAroundAnIslandOutsideTheReachOfTheTool) {
  // A pin in a slot narrower than the tool: the loop around it would run into the
  // slot's walls.
  in_.params.stepover = 0.0;
  std::vector<ll_list*> walls{
      Polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 10.8}, {-10, 10.8}, {-10, 9.2}, {0, 9.2}}),
      Circle(-6, 10, 0.2, SEG_ARC_CCW)};
  Run({DuplicateSegmentList(walls[0]), DuplicateSegmentList(walls[1])});
  const WallCheck check = CheckAgainstWalls(Moves(), walls, 0.0);
  EXPECT_GT(check.points, 0u);
  EXPECT_GE(check.nearest, 1.0 - 1e-6);
  EXPECT_EQ(check.outside, 0);
  for (ll_list* w : walls) FreeSegmentList(w);
}

TEST_F(Clearing, ProcessTreeOrder) {
  // Root 0 with children 1, 2 (2 an island process) and 1 with children 3, 4.
  ll_list* list = PocketProcessList();
  const std::int32_t spec[5][2] = {{-1, 1}, {0, 2}, {0, -1}, {1, 2}, {1, 2}};
  for (std::int32_t id = 0; id < 5; ++id) {
    PocketProcess* p = CreateNewProcess(spec[id][0], id, spec[id][1]);
    ll_add_list_item(&p->loops, LL_TAIL, Square(0, 0, 1, 1), 0);
    ll_add_list_item(list, LL_TAIL, p, 0);
  }
  auto order = [&] {
    std::vector<std::int32_t> ids;
    for (const ll_node* n = list->head; n; n = n->next) ids.push_back(static_cast<PocketProcess*>(n->value)->id);
    return ids;
  };
  in_.params.cutDirection = 1;  // groups reversed, islands in front
  OrderProcessTree(Context());
  EXPECT_EQ(order(), (std::vector<std::int32_t>{0, 2, 1, 4, 3}));
}

TEST_F(Clearing, IslandsLastPutsIslandProcessesBehind) {
  ll_list* list = PocketProcessList();
  const std::int32_t spec[4][2] = {{-1, 1}, {0, -1}, {0, 2}, {0, 2}};
  for (std::int32_t id = 0; id < 4; ++id) {
    PocketProcess* p = CreateNewProcess(spec[id][0], id, spec[id][1]);
    ll_add_list_item(&p->loops, LL_TAIL, Square(0, 0, 1, 1), 0);
    ll_add_list_item(list, LL_TAIL, p, 0);
  }
  in_.params.cutDirection = 0;
  in_.params.islandsLast = 1;
  OrderProcessTree(Context());
  std::vector<std::int32_t> ids;
  for (const ll_node* n = list->head; n; n = n->next) ids.push_back(static_cast<PocketProcess*>(n->value)->id);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{0, 2, 3, 1}));
}

// Random pockets with islands: a star-shaped boundary and circles or polygons inside
// it that may cross each other (an island inside another is not drawn).
struct RandomPocket {
  std::vector<ll_list*> walls;  // boundary first
  ~RandomPocket() {
    for (ll_list* w : walls) FreeSegmentList(w);
  }
};

// Every fourth side of the boundary may be an arc, bulging in or out.
void MakeRandomPocket(std::mt19937& rng, RandomPocket* pocket, bool arcs) {
  std::uniform_real_distribution<double> u(0, 1);
  const int n = 30 + static_cast<int>(u(rng) * 30);
  const double f1 = u(rng) * 6.28, f2 = u(rng) * 6.28;
  std::vector<geo_point_2d> pts;
  for (int i = 0; i < n; ++i) {
    const double t = 2 * kPi * i / n, k = 1 + 0.12 * std::sin(3 * t + f1) + 0.06 * std::cos(7 * t + f2);
    pts.push_back({50 + 50 * k * std::cos(t), 30 + 30 * k * std::sin(t)});
  }
  ll_list* boundary = ll_create_list();
  for (int i = 0; i < n; ++i) {
    const geo_point_2d a = pts[i], b = pts[(i + 1) % n];
    if (!arcs || i % 4) {
      Append(boundary, Line(a.x, a.y, b.x, b.y));
      continue;
    }
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2, len = Dist(a.x, a.y, b.x, b.y);
    const double off = std::sqrt(4 * len * len - len * len / 4) * (i % 8 == 0 ? 1 : -1);
    Append(boundary, Arc(i % 8 == 0 ? SEG_ARC_CCW : SEG_ARC_CW, a.x, a.y, b.x, b.y, mx - (b.y - a.y) / len * off,
                         my + (b.x - a.x) / len * off));
  }
  if (u(rng) < 0.5) ReverseSegments(boundary);
  pocket->walls.push_back(boundary);
  const std::vector<geo_point_2d> outline = SampleLoop(boundary);
  const int wanted = 1 + static_cast<int>(u(rng) * 6);
  for (int i = 0; i < wanted; ++i) {
    const double cx = 20 + 60 * u(rng), cy = 12 + 36 * u(rng);
    ll_list* island;
    if (u(rng) < 0.4) {
      island = Circle(cx, cy, 0.3 + 5 * u(rng), u(rng) < 0.5 ? SEG_ARC_CW : SEG_ARC_CCW);
    } else {
      const int sides = 3 + static_cast<int>(u(rng) * 4);
      const double r = 0.4 + 7 * u(rng), a0 = u(rng) * 6.28;
      std::vector<geo_point_2d> corners;
      for (int k = 0; k < sides; ++k)
        corners.push_back({cx + r * std::cos(a0 + 2 * kPi * k / sides), cy + r * std::sin(a0 + 2 * kPi * k / sides)});
      island = Polygon(corners);
    }
    const std::vector<geo_point_2d> shape = SampleLoop(island);
    bool ok = true;
    for (const geo_point_2d& p : shape)
      if (!InsideSampled(p, outline) || LoopDistance(p, boundary) < 0.05) ok = false;
    for (std::size_t j = 1; j < pocket->walls.size() && ok; ++j) {
      const std::vector<geo_point_2d> other = SampleLoop(pocket->walls[j]);
      bool allIn = true, allOut = true, otherIn = true;
      for (const geo_point_2d& p : shape) (InsideSampled(p, other) ? allOut : allIn) = false;
      for (const geo_point_2d& p : other) otherIn = otherIn && InsideSampled(p, shape);
      if (allIn || (allOut && otherIn)) ok = false;
    }
    if (ok)
      pocket->walls.push_back(island);
    else
      FreeSegmentList(island);
  }
}

TEST_F(Clearing, RandomPocketsNeverCutNearerToAWallThanTheOffset) {
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<double> u(0, 1);
  const double radii[3] = {1.0, 1.5, 3.0};
  for (int trial = 0; trial < 18; ++trial) {
    RandomPocket pocket;
    MakeRandomPocket(rng, &pocket, trial % 3 == 1);
    in_.toolRadius = radii[trial % 3];
    in_.params.stepover = (0.25 + 0.65 * u(rng)) * 2 * in_.toolRadius;
    in_.params.finishStock = trial % 2 ? 0.2 : 0.0;
    in_.params.cutDirection = trial % 4 < 2 ? 1 : 0;
    in_.params.islandsLast = trial % 5 == 0 ? 1 : 0;
    FreeMoves();
    ResetPocket();
    std::vector<ll_list*> input;
    for (const ll_list* w : pocket.walls) input.push_back(DuplicateSegmentList(w));
    ASSERT_EQ(Run(input), POCKET_DONE);
    const WallCheck check = CheckAgainstWalls(Moves(), pocket.walls, 0.0);
    const double offset = in_.toolRadius + in_.params.finishStock;
    EXPECT_GT(check.points, 100u) << "trial " << trial;
    EXPECT_GE(check.nearest, offset - 1e-3) << "trial " << trial;
    EXPECT_EQ(check.outside, 0) << "trial " << trial;
    ExpectNoRapidBelow(Moves(), in_.params.clearanceZ);
  }
}

TEST_F(Clearing, BoxFilterChangesNothing) {
  std::mt19937 rng(7);
  RandomPocket pocket;
  MakeRandomPocket(rng, &pocket, true);
  in_.params.stepover = 0.8;
  std::vector<std::vector<PathMove>> results;
  for (bool filter : {true, false}) {
    g_engineState.boxFilter = filter;
    FreeMoves();
    ResetPocket();
    std::vector<ll_list*> input;
    for (const ll_list* w : pocket.walls) input.push_back(DuplicateSegmentList(w));
    Run(input);
    results.push_back(Moves());
  }
  ASSERT_EQ(results[0].size(), results[1].size());
  ASSERT_GT(results[0].size(), 0u);
  for (std::size_t i = 0; i < results[0].size(); ++i) {
    EXPECT_EQ(results[0][i].kind, results[1][i].kind);
    EXPECT_EQ(results[0][i].end.x, results[1][i].end.x);
    EXPECT_EQ(results[0][i].end.y, results[1][i].end.y);
    EXPECT_EQ(results[0][i].end.z, results[1][i].end.z);
  }
}

TEST_F(Clearing, LoopCapStopsWithAMessage) {
  // A stepover of 5e-4 would need about 48000 loops in this square.
  in_.params.stepover = 5e-4;
  ASSERT_EQ(Run({Square(0, 0, 50, 50)}), POCKET_DONE);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_NE(messages_[0].text.find("20000"), std::string::npos);
  EXPECT_LE(g_pocketWork.loopsMade, kMaxPocketLoops + 2);
  ll_list* wall = Square(0, 0, 50, 50);
  const WallCheck check = CheckAgainstWalls(Moves(), {wall}, 0.0, 1);  // straight moves: their ends
  FreeSegmentList(wall);
  EXPECT_GE(check.nearest, 1.0 - 1e-6);
  EXPECT_EQ(check.outside, 0);
}

}  // namespace
