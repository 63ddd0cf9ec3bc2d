// Re-machining regions: the corners a larger tool left, their caps, the gaps between
// walls, the once-per-operation message and the whole re-machining pocket.
#include "engine/offset/loops.h"
#include "engine/pocket/remachine.h"
#include "tests/engine/pocket_fixture.h"

#include <cmath>

namespace engine_test {
namespace {

class RemachiningTest : public PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    ArmRemachineWarning();
  }
  // The regions for a boundary (clockwise) and islands (counter-clockwise).
  std::vector<ll_list*> Regions(ll_list* boundary, std::vector<ll_list*> islands, double a, double x) {
    ll_list* b = ll_create_list();
    ll_add_list_item(b, LL_TAIL, boundary, 0);
    ll_list* i = ll_create_list();
    for (ll_list* island : islands) ll_add_list_item(i, LL_TAIL, island, 0);
    ll_list* out = ll_create_list();
    BuildRemachineRegions(Context(), b, i, a, x, out);
    EXPECT_EQ(b->count, 0u);
    EXPECT_EQ(i->count, 0u);
    ll_destroy_list(b);
    ll_destroy_list(i);
    std::vector<ll_list*> regions = Loops(out);
    while (out->count) ll_remove_list_item(out, LL_HEAD, 0);
    ll_destroy_list(out);
    return regions;
  }
  static void FreeRegions(std::vector<ll_list*>& regions) {
    for (ll_list* r : regions) {
      FreeLoops(r);
      ll_destroy_list(r);
    }
    regions.clear();
  }
  static const ll_list* Boundary(const ll_list* region) { return static_cast<const ll_list*>(region->head->value); }
  static bool Inside(const ll_list* region, double x, double y) {
    return PointInLoop({x, y}, Boundary(region)) == GEO_INSIDE;
  }
};

ll_list* Rectangle(double w, double h) { return Polygon({{0, 0}, {0, h}, {w, h}, {w, 0}}); }

TEST_F(RemachiningTest, SquareCornersNearestFirst) {
  g_currentPoint = {9, 5, 0};
  std::vector<ll_list*> regions = Regions(Rectangle(10, 6), {}, 1.0, 0.25);
  ASSERT_EQ(regions.size(), 4u);
  // From the top right: the bottom right is nearer than the top left, and so on.
  const geo_point_2d corners[] = {{10, 6}, {10, 0}, {0, 0}, {0, 6}};
  for (std::size_t k = 0; k < 4; ++k) {
    const ll_list* region = regions[k];
    ASSERT_EQ(region->count, 1u);
    const ll_list* loop = Boundary(region);
    EXPECT_TRUE(IsClosedLoop(loop, 1e-9));
    const geo_point_2d c = corners[k];
    const double sx = c.x > 5 ? -1 : 1, sy = c.y > 3 ? -1 : 1;
    EXPECT_TRUE(Inside(region, c.x + 0.05 * sx, c.y + 0.05 * sy)) << k;
    // Not the previous tool's corner position, nor the middle of the pocket.
    EXPECT_FALSE(Inside(region, c.x + sx, c.y + sy)) << k;
    EXPECT_FALSE(Inside(region, 5, 3)) << k;
    // The walls are touched at the feet of the perpendiculars from the corner (A away
    // from the wall corner) and the loop keeps to them between those feet.
    bool alongX = false, alongY = false;
    for (const PathSegment& s : Segments(loop)) {
      if (s.kind != SEG_LINE) continue;
      alongX = alongX || (std::fabs(s.start.y - c.y) < 1e-9 && std::fabs(std::fabs(s.start.x - s.end.x) - 1.0) < 1e-9);
      alongY = alongY || (std::fabs(s.start.x - c.x) < 1e-9 && std::fabs(std::fabs(s.start.y - s.end.y) - 1.0) < 1e-9);
    }
    EXPECT_TRUE(alongX && alongY) << k;
  }
  FreeRegions(regions);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(RemachiningTest, TangentContinuousPreviousPathLeavesNothing) {
  // A rounded rectangle whose corners are wider than the previous tool, and a circle.
  ll_list* rounded = List({Line(0, 2.5, 0, 3.5), Arc(SEG_ARC_CW, 0, 3.5, 2.5, 6, 2.5, 3.5), Line(2.5, 6, 7.5, 6),
                           Arc(SEG_ARC_CW, 7.5, 6, 10, 3.5, 7.5, 3.5), Line(10, 3.5, 10, 2.5),
                           Arc(SEG_ARC_CW, 10, 2.5, 7.5, 0, 7.5, 2.5), Line(7.5, 0, 2.5, 0),
                           Arc(SEG_ARC_CW, 2.5, 0, 0, 2.5, 2.5, 2.5)});
  for (ll_list* boundary : {rounded, Circle(5, 5, 4, SEG_ARC_CW)}) {
    std::vector<ll_list*> regions = Regions(boundary, {}, 1.0, 0.25);
    EXPECT_TRUE(regions.empty());
    FreeRegions(regions);
  }
}

TEST_F(RemachiningTest, CornerCapShapes) {
  // A = 2x: t = 1.1x, the band does not fit, two arcs of radius t; A = 4x: t = 1.3x,
  // half circles of radius t joined by an arc of radius A - 2t about the corner.
  struct Case {
    double x;
    std::vector<double> radii;
  } cases[] = {{0.5, {0.55, 0.55}}, {0.25, {0.325, 0.35, 0.325}}};
  const geo_point_3d corner{1, 1, -0.5};
  for (const Case& c : cases) {
    const double a = 1.0, t = c.x + (a - c.x) * 0.1;
    ll_list* cap = ll_create_list();
    BuildCornerCap(corner, {0, 1}, {1, 0}, a, t, in_.settings.settingsUnits, cap);
    const std::vector<PathSegment> s = Segments(cap);
    ASSERT_EQ(s.size(), c.radii.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      EXPECT_NEAR(Radius(s[i]), c.radii[i], 1e-12) << i;
      EXPECT_EQ(s[i].mark, kCapMark);
      EXPECT_EQ(s[i].start.z, -0.5);
      if (i) {
        EXPECT_NEAR(Dist(s[i - 1].end.x, s[i - 1].end.y, s[i].start.x, s[i].start.y), 0.0, 1e-12);
      }
    }
    EXPECT_NEAR(Dist(s.front().start.x, s.front().start.y, 0, 1), 0.0, 1e-12);
    EXPECT_NEAR(Dist(s.back().end.x, s.back().end.y, 1, 0), 0.0, 1e-12);
    if (s.size() == 2) {
      // The two arcs meet on the line towards the corner.
      EXPECT_NEAR(s[0].end.x, s[0].end.y, 1e-12);
    } else {
      EXPECT_EQ(s[1].kind, SEG_ARC_CCW);
      EXPECT_NEAR(Dist(s[1].centre.x, s[1].centre.y, 1, 1), 0.0, 1e-12);
    }
    FreeSegmentList(cap);
  }
}

TEST_F(RemachiningTest, GapBetweenIslandAndWall) {
  g_currentPoint = {5, 5, 0};
  // The island stands 0.5 off the bottom wall: the previous tool (A = 1) went round it
  // and left the gap beneath it.
  std::vector<ll_list*> regions = Regions(Rectangle(10, 10), {Polygon({{4, 0.5}, {6, 0.5}, {6, 2}, {4, 2}})}, 1.0, 0.2);
  EXPECT_TRUE(messages_.empty());
  ASSERT_EQ(regions.size(), 5u);
  int gaps = 0;
  for (const ll_list* region : regions) {
    EXPECT_TRUE(IsClosedLoop(Boundary(region), 1e-9));
    if (Inside(region, 5, 0.25)) {
      ++gaps;
      EXPECT_TRUE(Inside(region, 3.5, 0.1));
      EXPECT_TRUE(Inside(region, 6.5, 0.1));
      EXPECT_FALSE(Inside(region, 5, 1));  // the island itself
      EXPECT_FALSE(Inside(region, 5, 3));  // above the island, where the tool went
    }
  }
  EXPECT_EQ(gaps, 1);
  FreeRegions(regions);
}

TEST_F(RemachiningTest, GeometryMessageOncePerOperation) {
  ll_list* outer = Rectangle(10, 10);
  ll_list* island = Polygon({{4, 4}, {6, 4}, {6, 6}, {4, 6}});
  const std::vector<const ll_list*> walls{outer, island};
  // Two first touches in a row on the boundary: no piece of it can be closed.
  auto touch = [](double x, double y, std::int16_t loop, std::int32_t segment) {
    return CornerTouch{{x, y, 0}, {x, y}, 0.0, loop, segment};
  };
  const std::vector<CornerPair> pairs{{touch(0, 5, 0, 0), touch(4, 5, 1, 3)}, {touch(10, 5, 0, 2), touch(6, 5, 1, 1)}};
  for (int corner = 0; corner < 2; ++corner) {
    ll_list* out = ll_create_list();
    BuildCrossPairLoops(walls, pairs, 1.0, 0.3, in_.settings.settingsUnits, out);
    FreeLoops(out);
    ll_destroy_list(out);
  }
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].text, kRemachineGeometryWarning);
  EXPECT_EQ(messages_[0].caption, kRemachineCaption);
  EXPECT_EQ(messages_[0].style, unsigned{win::MB_SYSTEMMODAL | win::MB_ICONWARNING});
  ArmRemachineWarning();
  ll_list* out = ll_create_list();
  BuildCrossPairLoops(walls, pairs, 1.0, 0.3, in_.settings.settingsUnits, out);
  FreeLoops(out);
  ll_destroy_list(out);
  EXPECT_EQ(messages_.size(), 2u);
  FreeSegmentList(outer);
  FreeSegmentList(island);
}

TEST_F(RemachiningTest, RemachiningPocketReachesTheCornersAndKeepsClearOfTheWalls) {
  MachiningParams& prm = in_.params;
  in_.toolRadius = 0.5;
  prm.pocketStyle = 2;
  prm.remachineRadius = 1.5;
  prm.stepover = 0.3;
  prm.zTop = 0.0;
  prm.zBottom = -1.0;
  prm.maxCutDepth = 0.6;
  prm.entryMethod = 3;
  prm.rampAngle = 360.0;
  prm.helixRadius = 0.3;
  std::vector<ll_list*> walls{Rectangle(10, 6)};
  ASSERT_EQ(Run({Rectangle(10, 6)}), POCKET_DONE);
  const std::vector<PathMove> m = Moves();
  const WallCheck check = CheckAgainstWalls(m, walls, prm.zTop);
  EXPECT_GT(check.points, 0u);
  EXPECT_EQ(check.outside, 0);
  EXPECT_GE(check.nearest, in_.toolRadius * (1 - 1e-3));
  // Each corner is reached nearer than the previous tool's centre could (1.5 sqrt 2),
  // and nothing is cut in the middle, which the previous tool cleared.
  const std::vector<geo_point_2d> points = CuttingPoints(m, prm.zTop);
  for (const geo_point_2d c : {geo_point_2d{0, 0}, {10, 0}, {10, 6}, {0, 6}}) {
    double nearest = 1e300;
    for (const geo_point_2d& p : points) nearest = std::fmin(nearest, Dist(p.x, p.y, c.x, c.y));
    EXPECT_LT(nearest, 1.0) << c.x << "," << c.y;
  }
  for (const geo_point_2d& p : points) EXPECT_FALSE(std::fabs(p.x - 5) < 2 && std::fabs(p.y - 3) < 1);
  FreeSegmentList(walls[0]);
}

}  // namespace
}  // namespace engine_test
