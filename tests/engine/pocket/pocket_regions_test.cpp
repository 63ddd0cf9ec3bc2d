#include "engine/offset/loop_refine.h"
#include "engine/paths/path_moves.h"
#include "tests/engine/pocket_fixture.h"

namespace {

using namespace engine_test;

class Nesting : public PocketTest {
 protected:
  // The regions of the loops, each as the areas of its loops (boundary first).
  std::vector<std::vector<double>> Regions(const std::vector<ll_list*>& loops) {
    ll_list* input = ll_create_list();
    for (ll_list* loop : loops) ll_add_list_item(input, LL_TAIL, loop, 0);
    ll_list* regions = ll_create_list();
    EXPECT_TRUE(BuildRegions(input, regions));
    EXPECT_EQ(input->count, 0u);
    std::vector<std::vector<double>> out;
    for (ll_list* region : Loops(regions)) {
      std::vector<double> areas;
      for (ll_list* loop : Loops(region)) areas.push_back(std::fabs(Area(loop)));
      out.push_back(areas);
      FreeLoops(region);
      ll_destroy_list(region);
    }
    while (regions->count) ll_remove_list_item(regions, LL_HEAD, 0);
    ll_destroy_list(regions);
    ll_destroy_list(input);
    return out;
  }
};

double CircleArea(double r) { return kPi * r * r; }

TEST_F(Nesting, ConcentricCirclesAlternateBetweenBoundaryAndIsland) {
  const auto two = Regions({Circle(0, 0, 1, SEG_ARC_CCW), Circle(0, 0, 3, SEG_ARC_CCW)});
  ASSERT_EQ(two.size(), 1u);
  ASSERT_EQ(two[0].size(), 2u);
  EXPECT_NEAR(two[0][0], CircleArea(3), 1e-6);
  EXPECT_NEAR(two[0][1], CircleArea(1), 1e-6);

  const auto three = Regions({Circle(0, 0, 3, SEG_ARC_CW), Circle(0, 0, 1, SEG_ARC_CCW), Circle(0, 0, 2, SEG_ARC_CW)});
  ASSERT_EQ(three.size(), 2u);
  ASSERT_EQ(three[0].size(), 1u);  // the innermost circle alone first
  EXPECT_NEAR(three[0][0], CircleArea(1), 1e-6);
  ASSERT_EQ(three[1].size(), 2u);  // then the outer one with its island
  EXPECT_NEAR(three[1][0], CircleArea(3), 1e-6);
  EXPECT_NEAR(three[1][1], CircleArea(2), 1e-6);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Nesting, DisjointLoopsAndIslandsInAnyOrder) {
  // Islands given before their boundary, a second pocket beside the first.
  const auto regions = Regions({Circle(2, 2, 1, SEG_ARC_CCW), Circle(8, 2, 1, SEG_ARC_CW),
                                Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}),
                                Polygon({{20, 0}, {24, 0}, {24, 4}, {20, 4}})});
  ASSERT_EQ(regions.size(), 2u);
  std::vector<std::size_t> sizes{regions[0].size(), regions[1].size()};
  std::sort(sizes.begin(), sizes.end());
  EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 3}));
  for (const auto& region : regions)
    if (region.size() == 3) {
      EXPECT_NEAR(region[0], 40.0, 1e-9);
    }
}

TEST_F(Nesting, IslandCrossingAnotherIslandIsAnIslandBesideIt) {
  // The triangle's edge midpoints all lie inside the hexagon, but one corner pokes out:
  // both are islands of the square, not a pocket inside an island.
  const auto regions = Regions({Polygon({{0, 0}, {20, 0}, {20, 20}, {0, 20}}),
                                Polygon({{6, 6}, {12, 6}, {14, 10}, {12, 14}, {6, 14}, {4, 10}}),
                                Polygon({{7, 8}, {11, 8}, {13.9, 13.6}})});
  ASSERT_EQ(regions.size(), 1u);
  EXPECT_EQ(regions[0].size(), 3u);
}

TEST_F(Nesting, LaterSiblingEnclosingTheNewLoopIsReported) {
  // A pokes out of S on both sides (neither contains the other by midpoints); the
  // diamond N encloses A by midpoints and lies inside S by its own.
  const auto regions = Regions({Polygon({{-1, 4.9}, {11, 4.9}, {11, 5.1}, {-1, 5.1}}),
                                Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}),
                                Polygon({{-2, 5}, {5, 3}, {12, 5}, {5, 7}})});
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, "POCKET Information");
  EXPECT_EQ(messages_[0].style, win::MB_SYSTEMMODAL | win::MB_ICONWARNING);
  std::size_t loops = 0;
  for (const auto& region : regions) loops += region.size();
  EXPECT_EQ(loops, 3u);  // every loop still ends up in a region
}

TEST_F(Nesting, NoLoopIsNoRegion) {
  ll_list* empty = ll_create_list();
  ll_list* regions = ll_create_list();
  EXPECT_FALSE(BuildRegions(empty, regions));
  EXPECT_FALSE(BuildRegions(nullptr, regions));
  EXPECT_EQ(regions->count, 0u);
  ll_destroy_list(empty);
  ll_destroy_list(regions);
}

TEST_F(Nesting, ClosedChainValidation) {
  struct Case {
    const char* name;
    std::vector<PathSegment> segments;
    bool kept;
    std::size_t left;
  };
  const std::vector<Case> cases = {
      {"triangle", {Line(0, 0, 1, 0), Line(1, 0, 0, 1), Line(0, 1, 0, 0)}, true, 3},
      {"two lines", {Line(0, 0, 1, 0), Line(1, 0, 0, 0)}, false, 2},
      {"line and arc", {Line(-1, 0, 1, 0), Arc(SEG_ARC_CCW, 1, 0, -1, 0, 0, 0)}, true, 2},
      {"full circle", {Arc(SEG_ARC_CW, 1, 0, 1, 0, 0, 0)}, true, 1},
      {"half circle alone", {Arc(SEG_ARC_CCW, 1, 0, -1, 0, 0, 0)}, false, 1},
      {"crumbs dropped", {Line(0, 0, 1, 0), Line(1, 0, 1, 5e-6), Line(1, 5e-6, 0, 1), Line(0, 1, 0, 0)}, true, 3},
      {"arc about its start", {Line(0, 0, 1, 0), Arc(SEG_ARC_CCW, 1, 0, 1, 1, 1, 0), Line(1, 0, 0, 0)}, false, 2},
  };
  for (const Case& c : cases) {
    ll_list* loop = ll_create_list();
    for (const PathSegment& s : c.segments) Append(loop, s);
    EXPECT_EQ(ValidateClosedChain(loop), c.kept) << c.name;
    EXPECT_EQ(loop->count, c.left) << c.name;
    FreeSegmentList(loop);
  }
}

TEST_F(Nesting, ToolAgainstBoxDiagonal) {
  // A 1 x 1 square: diagonal^2 = 2; 4 r^2 = 2.56 with r = 0.8, 1.96 with r = 0.7.
  EXPECT_TRUE(ToolExceedsBox(0.8, 1, 0, 1, 0));
  EXPECT_FALSE(ToolExceedsBox(0.7, 1, 0, 1, 0));
}

TEST_F(Nesting, RegionSmallerThanTheToolIsSkipped) {
  in_.toolRadius = 0.8;
  in_.params.stepover = 0.5;
  EXPECT_EQ(Run({Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})}), POCKET_DONE);
  EXPECT_EQ(g_engineOutput->count, 0u);
  in_.toolRadius = 0.7;  // passed on, but no tool-centre loop fits: still nothing cut
  EXPECT_EQ(Run({Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}})}), POCKET_DONE);
  EXPECT_EQ(g_engineOutput->count, 0u);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Nesting, SegmentationOfLongSides) {
  // 10 x 2: a = 10, T = 6.25; the long sides (h = 100) become 5 parts of 2, the short
  // sides (h = 4) stay whole.
  ll_list* rect = Polygon({{0, 0}, {10, 0}, {10, 2}, {0, 2}});
  SegmentLoop(rect);
  ASSERT_EQ(rect->count, 12u);
  EXPECT_TRUE(IsClosedLoop(rect));
  int twos = 0;
  for (const PathSegment& s : Segments(rect))
    twos += std::fabs(Dist(s.start.x, s.start.y, s.end.x, s.end.y) - 2.0) < 1e-12;
  EXPECT_EQ(twos, 12);
  FreeSegmentList(rect);

  // A circle of radius 4 in quarters: a = 8, T = 4; each quarter (h = (2 pi)^2, m =
  // floor(pi + 0.5) = 3) in 4 parts.
  ll_list* circle = Circle(0, 0, 4, SEG_ARC_CW);
  SegmentLoop(circle);
  ASSERT_EQ(circle->count, 16u);
  for (const PathSegment& s : Segments(circle)) {
    EXPECT_NEAR(Radius(s), 4.0, 1e-12);
    EXPECT_NEAR(Sweep(s), kPi / 8, 1e-12);
  }
  EXPECT_TRUE(IsClosedLoop(circle, 1e-12));
  FreeSegmentList(circle);
}

TEST_F(Nesting, RegionsOfManySegmentsAreNotSegmented) {
  std::vector<geo_point_2d> points;
  for (int i = 0; i < 40; ++i) points.push_back({i < 20 ? i * 0.5 : 10.0 - (i - 20) * 0.5, i < 20 ? 0.0 : 2.0});
  ll_list* region = ll_create_list();
  ll_add_list_item(region, LL_TAIL, Polygon(points), 0);
  ll_add_list_item(region, LL_TAIL, Polygon({{0, 0}, {10, 0}, {10, 2}, {0, 2}}), 0);
  ll_list* regions = ll_create_list();
  ll_add_list_item(regions, LL_TAIL, region, 0);
  SegmentRegionBoundaries(regions);
  EXPECT_EQ(Loops(region)[0]->count, 40u);
  EXPECT_EQ(Loops(region)[1]->count, 12u);
  FreeLoops(region);
  ll_destroy_list(region);
  ll_remove_list_item(regions, LL_HEAD, 0);
  ll_destroy_list(regions);
}

TEST_F(Nesting, SmoothingClosesGapsAndKeepsArcRadius) {
  // Corners that miss by 0.01, and a quarter circle whose start misses the line's end.
  ll_list* loop = List({Line(0, 0, 2, 0), Line(2, 0.01, 2, 0.99), Arc(SEG_ARC_CCW, 2, 1, 1, 2, 1, 1), Line(1, 2, 0, 2),
                        Line(0, 2, 0, 0.01)});
  SmoothChainJoints(loop, 1);
  EXPECT_TRUE(IsClosedLoop(loop, 1e-12));
  const std::vector<PathSegment> s = Segments(loop);
  EXPECT_NEAR(s[0].end.y, 0.005, 1e-12);
  EXPECT_NEAR(s[1].end.y, 0.995, 1e-12);
  EXPECT_NEAR(s[4].end.y, 0.005, 1e-12);
  EXPECT_NEAR(Radius(s[2]), 1.0, 1e-9);
  EXPECT_NEAR(Dist(s[2].end.x, s[2].end.y, s[2].centre.x, s[2].centre.y), 1.0, 1e-9);
  EXPECT_NEAR(Dist(s[2].centre.x, s[2].centre.y, 1, 1), 0.0, 0.01);  // the nearer of the two centres
  FreeSegmentList(loop);
}

TEST_F(Nesting, ArcCentresAndQuadratics) {
  double roots[2];
  EXPECT_EQ(SolveQuadratic(0, 0, 1, roots), 0);
  ASSERT_EQ(SolveQuadratic(0, 2, -4, roots), 1);
  EXPECT_DOUBLE_EQ(roots[0], 2.0);
  ASSERT_EQ(SolveQuadratic(1, -2, 1, roots), 1);
  EXPECT_DOUBLE_EQ(roots[0], 1.0);
  ASSERT_EQ(SolveQuadratic(1, 0, -4, roots), 2);
  EXPECT_DOUBLE_EQ(roots[0], 2.0);
  EXPECT_DOUBLE_EQ(roots[1], -2.0);
  EXPECT_EQ(SolveQuadratic(1, 0, 4, roots), 0);

  geo_point_2d c[2];
  // Chord of length 2 along x, radius sqrt(2): centres 1 above and below the middle.
  ASSERT_EQ(ArcCentreForEnds(P3(0, 0), P3(2, 0), std::sqrt(2.0), c), 2);
  EXPECT_NEAR(c[0].x, 1, 1e-12);
  EXPECT_NEAR(std::fabs(c[0].y), 1, 1e-12);
  EXPECT_NEAR(c[0].y, -c[1].y, 1e-12);
  // A slanted chord: both centres at the radius from both ends.
  ASSERT_EQ(ArcCentreForEnds(P3(0, 0), P3(3, 4), 5, c), 2);
  for (const geo_point_2d& q : c) {
    EXPECT_NEAR(Dist(q.x, q.y, 0, 0), 5, 1e-9);
    EXPECT_NEAR(Dist(q.x, q.y, 3, 4), 5, 1e-9);
  }
  // Radius equal to half the chord: the middle, once; shorter: none.
  ASSERT_EQ(ArcCentreForEnds(P3(0, 0), P3(0, 2), 1, c), 1);
  EXPECT_NEAR(c[0].y, 1, 1e-12);
  EXPECT_EQ(ArcCentreForEnds(P3(0, 0), P3(3, 4), 2, c), 0);
}

TEST_F(Nesting, CoincidentMovesDropped) {
  ll_list* moves = ll_create_list();
  for (const geo_point_3d& p : {P3(0, 0), P3(0, 0), P3(1, 0), P3(1, 0, 5e-8), P3(1, 1), P3(0, 0)})
    AddMoveToList(MOVE_FEED, p, 100, 1, moves);
  DropCoincidentMoves(moves);
  std::vector<geo_point_3d> left;
  for (const ll_node* n = moves->head; n; n = n->next) left.push_back(static_cast<const PathMove*>(n->value)->end);
  ASSERT_EQ(left.size(), 4u);
  EXPECT_EQ(left[1].x, 1.0);
  EXPECT_EQ(left[2].y, 1.0);
  EXPECT_EQ(left[3].x, 0.0);
  while (moves->count) std::free(ll_remove_list_item(moves, LL_HEAD, 0));
  ll_destroy_list(moves);
}

}  // namespace
