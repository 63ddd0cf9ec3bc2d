// Entry moves of pocket levels: the entry-method numbering, ramp and helix geometry,
// the footprint test against the walls and the drilling cycles.
#include "engine/pocket/entry_moves.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "model/entry_method.h"
#include "tests/engine/pocket_fixture.h"

#include <cmath>

namespace engine_test {
namespace {

// Checks entry generation on small cases whose points can be worked out by hand, comparing
// positions, heights, feeds and hit results. A test first sets the method, angle and radius in the
// fixture's parameters, adds any wall loops, and only then asks for an entry. Walls reach the ramp
// search through the shared g_pocketWork.linkTestList, so a loop added after the call has no
// effect on it. Other tests call the ramp start, footprint or drilling functions directly. The
// ramp and helix lists end before the target point at zTo, so the tests look at where the descent
// starts.
class EntryMovesTest : public PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    // Feeds are percentages of this base, so at 100 a setting of 40 percent gives a feed of 40.
    g_baseFeed = 100.0;
    g_pocketWork.linkTestList = ll_create_list();
  }
  // A wall loop the entries are tested against.
  void AddWall(ll_list* loop) { ll_add_list_item(g_pocketWork.linkTestList, LL_TAIL, loop, 0); }
  // Collects the moves in a temporary list, then empties it from the head so the vector keeps
  // machining order. Each move is copied before it is freed, and the returned values outlive the
  // list. The return code goes to result, because a refused entry has to be told apart by code as
  // well as by an empty vector.
  std::vector<PathMove> Entry(const geo_point_3d& p, double zFrom, double zTo, double rE, int* result) {
    ll_list* out = ll_create_list();
    *result = EntryMoves(Context(), p, zFrom, zTo, in_.params.startDistance, rE, out);
    std::vector<PathMove> moves;
    while (out->count) {
      auto* m = static_cast<PathMove*>(ll_remove_list_item(out, LL_HEAD, 0));
      moves.push_back(*m);
      std::free(m);
    }
    ll_destroy_list(out);
    return moves;
  }
};

// The nearest approach of a sampled arc (centre c, radius rho, from angle a0 sweeping
// w counter-clockwise) to a loop.
double ArcClearance(const geo_point_2d& c, double rho, double a0, double w, const ll_list* loop) {
  double best = 1e300;
  // Takes 401 samples so that both ends of the arc are included. A sampled minimum can never be
  // below the true distance, only slightly above it.
  for (int i = 0; i <= 400; ++i) {
    const double a = a0 + w * i / 400;
    best = std::fmin(best, LoopDistance({c.x + rho * std::cos(a), c.y + rho * std::sin(a)}, loop));
  }
  return best;
}

TEST(EntryMethodNumbering, RadioButtonsMapToTheMethodsTheyName) {
  // Radio order: plunge, pre-drilled hole, curved ramp, straight ramp, helix, open side.
  const EntryMethod expected[] = {ENTRY_PLUNGE,        ENTRY_PREDRILLED, ENTRY_CURVED_RAMP,
                                  ENTRY_STRAIGHT_RAMP, ENTRY_HELIX,      ENTRY_OPEN_SIDE};
  for (int radio = 0; radio < 6; ++radio) {
    EXPECT_EQ(EntryMethodFromRadio(radio), expected[radio]) << radio;
    EXPECT_EQ(EntryRadioFromMethod(expected[radio]), radio) << radio;
  }
  // Radio values outside 0 to 5 fall back to plunge, and method codes outside the table fall back
  // to radio 0.
  EXPECT_EQ(EntryMethodFromRadio(-1), ENTRY_PLUNGE);
  EXPECT_EQ(EntryMethodFromRadio(6), ENTRY_PLUNGE);
  EXPECT_EQ(EntryRadioFromMethod(0), 0);
  EXPECT_EQ(EntryRadioFromMethod(7), 0);
  for (int code = 0; code <= 7; ++code)
    EXPECT_EQ(IsRampingEntry(code), code == 2 || code == 3 || code == 5 || code == 6) << code;
}

TEST_F(EntryMovesTest, StraightRampStartTable) {
  const geo_point_3d p{1, 2, 0};
  // The horizontal run is the depth over the tangent of the angle: 0.5 / tan 30 = 0.866. An angle
  // of 150 gives the same run as 30, 90 gives no run, and 0 or 180 has no finite run, so no start
  // is found.
  struct Case {
    double angle;
    bool found;
    double dx;
  } cases[] = {{30, true, 0.8660254}, {150, true, 0.8660254}, {90, true, 0.0}, {0, false, 0}, {180, false, 0}};
  for (const Case& c : cases) {
    geo_point_3d s{};
    ASSERT_EQ(StraightRampStart(p, 0.0, -0.5, c.angle, 1.0, &s), c.found ? 1 : 0) << c.angle;
    if (!c.found) continue;
    // With no walls in the list the ramp is not turned, so the start is offset along +x only.
    EXPECT_NEAR(s.x, p.x + c.dx, 1e-7) << c.angle;
    EXPECT_NEAR(s.y, p.y, 1e-12);
    EXPECT_DOUBLE_EQ(s.z, 0.0);
  }
}

TEST_F(EntryMovesTest, StraightRampEntryMoves) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_STRAIGHT_RAMP;
  prm.rampAngle = 90.0;
  int result = 0;
  // At 90 degrees the run is zero and the start lies directly above P. The three moves stop at
  // zFrom = -0.2; the descent to zTo = -0.6 is not among them.
  const std::vector<PathMove> m = Entry({3, 4, 0}, -0.2, -0.6, 1.0, &result);
  ASSERT_EQ(result, 1);
  ASSERT_EQ(m.size(), 3u);
  EXPECT_EQ(m[0].kind, MOVE_RAPID);
  EXPECT_DOUBLE_EQ(m[0].end.z, prm.clearanceZ);
  EXPECT_DOUBLE_EQ(m[1].end.z, -0.2 + prm.startDistance);
  EXPECT_EQ(m[2].kind, MOVE_FEED);
  EXPECT_DOUBLE_EQ(m[2].feed, g_baseFeed * in_.settings.EntryFeed * 0.01);
  EXPECT_DOUBLE_EQ(m[2].end.x, 3.0);
  EXPECT_DOUBLE_EQ(m[2].end.z, -0.2);
}

TEST_F(EntryMovesTest, CurvedRampTable) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_CURVED_RAMP;
  const geo_point_3d p{0, 0, 0};
  // h is the horizontal distance at which the arc reaches zFrom, sqrt(R^2 - (R - dz)^2). For R = 1
  // and dz = 0.2 that is sqrt(1 - 0.64) = 0.6. In the last case the depth 0.6 exceeds the radius
  // 0.5, and the entry is refused with no moves at all.
  struct Case {
    double radius, dz;
    int points;
    double h;
  } cases[] = {{0.5, 0.5, 10, 0.5}, {1.0, 0.2, 9, 0.6}, {0.5, 0.6, 0, 0}};
  for (const Case& c : cases) {
    prm.helixRadius = c.radius;
    int result = 0;
    const std::vector<PathMove> m = Entry(p, 0.0, -c.dz, 1.0, &result);
    ASSERT_EQ(result, c.points ? 1 : 0) << c.radius << " " << c.dz;
    if (!c.points) {
      EXPECT_TRUE(m.empty());
      continue;
    }
    // Two approach moves come before the curve, so its first point is m[2].
    ASSERT_EQ(m.size(), 2u + c.points);
    EXPECT_NEAR(m[2].end.x, c.h, 1e-9);
    EXPECT_NEAR(m[2].end.z, 0.0, 1e-12);
    // Every point on the circle of radius R whose centre lies R above P at zTo.
    for (std::size_t i = 2; i < m.size(); ++i) {
      EXPECT_NEAR(std::hypot(m[i].end.x, m[i].end.z - (-c.dz + c.radius)), c.radius, 1e-9);
      EXPECT_NEAR(m[i].end.y, 0.0, 1e-12);
      // The first curve point is skipped because the move before it belongs to the approach.
      if (i > 2) {
        EXPECT_LT(m[i].end.z, m[i - 1].end.z);
      }
    }
  }
}

TEST_F(EntryMovesTest, HelixTable) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_HELIX;
  const geo_point_3d p{2, 1, 0};
  struct Case {
    double angle, radius;
    int points;
  } cases[] = {{360, 0.25, 20}, {30, 0.1, 3}};
  for (const Case& c : cases) {
    prm.rampAngle = c.angle;
    prm.helixRadius = c.radius;
    int result = 0;
    const double dz = 0.4;
    const std::vector<PathMove> m = Entry(p, 0.0, -dz, 0.5, &result);
    ASSERT_EQ(result, 1);
    ASSERT_EQ(m.size(), 2u + c.points) << c.angle;
    for (std::size_t i = 2; i < m.size(); ++i) {
      // The unturned circle has its centre one radius below P in y, which puts P itself on the
      // circle.
      EXPECT_NEAR(Dist(m[i].end.x, m[i].end.y, p.x, p.y - c.radius), c.radius, 1e-9);
      if (i > 2) {
        // The depth is divided by the number of points, not by the gaps between them. With 20
        // points each step is 0.02 and the last listed point is at -0.38, one step above zTo.
        EXPECT_NEAR(m[i - 1].end.z - m[i].end.z, dz / c.points, 1e-12);
      }
    }
    EXPECT_NEAR(m[2].end.z, 0.0, 1e-12);
    // A full turn starts and ends at the same plan position, so the first point lies above P.
    if (c.angle == 360) {
      EXPECT_NEAR(Dist(m[2].end.x, m[2].end.y, p.x, p.y), 0.0, 1e-9);
    }
  }
}

TEST_F(EntryMovesTest, HelixBlockedTowardsPlusXTakesTheFirstFreeTurn) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_HELIX;
  prm.rampAngle = 90.0;
  prm.helixRadius = 1.0;
  const double rE = 0.5;
  // The unturned helix runs from (1, -1) about (0, -1) up to P = (0, 0); an island to
  // its right blocks it.
  AddWall(Polygon({{1.3, -1.5}, {2.3, -1.5}, {2.3, -0.5}, {1.3, -0.5}}));
  const ll_list* island = static_cast<const ll_list*>(g_pocketWork.linkTestList->head->value);
  int expected = -1;
  // Finds the answer independently by turning the helix about P in steps of 10 degrees. At 40
  // degrees the start (1.409, -0.123) is only 0.377 from the island; at 50 degrees it is (1.409,
  // 0.123), 0.623 away, which exceeds rE = 0.5.
  for (int k = 0; k < 36 && expected < 0; ++k) {
    const double turn = k * kPi / 18;
    const geo_point_2d c{std::sin(turn), -std::cos(turn)};
    const double clearance = ArcClearance(c, 1.0, turn, kPi / 2, island);
    // A clearance too close to rE could be decided differently by sampling and by the exact
    // footprint test, so such a geometry fails here instead of giving an unreliable expectation.
    ASSERT_GT(std::fabs(clearance - rE), 1e-3) << "borderline turn " << k;
    if (clearance > rE) expected = k;
  }
  // Rules out both 0, where the island would not block the unturned helix, and -1, where no turn
  // is free.
  ASSERT_GT(expected, 0);
  int result = 0;
  const std::vector<PathMove> m = Entry({0, 0, 0}, 0.0, -0.5, rE, &result);
  ASSERT_EQ(result, 1);
  const double turn = expected * kPi / 18;
  // The start is the turned start of the unturned helix, (1, -1).
  EXPECT_NEAR(m[2].end.x, std::cos(turn) + std::sin(turn), 1e-9);
  EXPECT_NEAR(m[2].end.y, std::sin(turn) - std::cos(turn), 1e-9);
}

TEST_F(EntryMovesTest, RampKeepsTheFinishStockFromTheWalls) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_STRAIGHT_RAMP;
  prm.rampAngle = 45.0;
  // 1.2 from the ramp towards +x: free for the tool's radius 1, not for radius plus
  // finish stock 1.5.
  AddWall(Polygon({{1.0, 1.2}, {3.0, 1.2}, {3.0, 2.0}, {1.0, 2.0}}));
  const ll_list* island = static_cast<const ll_list*>(g_pocketWork.linkTestList->head->value);
  const double reach = 1.5 * 0.9999;
  geo_point_3d s{};
  // Depth 2 at 45 degrees gives a run of 2, so the unturned ramp passes below the island at
  // distance 1.2, less than the reach of 1.49985.
  ASSERT_EQ(StraightRampStart({0, 0, 0}, 0.0, -2.0, prm.rampAngle, reach, &s), 1);
  // A nonzero y shows that the ramp was turned away from +x.
  EXPECT_GT(std::fabs(s.y), 1e-6);
  double nearest = 1e300;
  // P is the origin, so scaling the start point by i / 200 walks along the whole ramp in plan.
  for (int i = 0; i <= 200; ++i) nearest = std::fmin(nearest, LoopDistance({s.x * i / 200, s.y * i / 200}, island));
  EXPECT_GE(nearest, reach - 1e-9);
}

TEST_F(EntryMovesTest, FootprintTouchingAtOnePointDoesNotBlock) {
  const PathSegment line = Line(0, 0, 2, 0);
  ll_list* footprint = ll_create_list();
  ToolFootprint(&line, 0.5, footprint);
  ASSERT_EQ(footprint->count, 4u);
  // A 2 by 1 rectangle plus two half discs of radius 0.5, which together make one full disc.
  EXPECT_NEAR(Area(footprint), 2 * 1.0 + kPi * 0.25, 1e-9);
  struct Case {
    std::vector<geo_point_2d> loop;
    int hit;
  } cases[] = {
      {{{2.5, -1}, {4, -1}, {4, 1}, {2.5, 1}}, 0},              // tangent to the end cap
      {{{1, 0.4}, {4, 0.4}, {4, 3}, {1, 3}}, 1},                // corner inside
      {{{0.5, -1}, {1.5, -1}, {1.5, 1}, {0.5, 1}}, 1},          // straight through
      {{{0.9, -0.1}, {1.1, -0.1}, {1.1, 0.1}, {0.9, 0.1}}, 1},  // wholly inside
      {{{3, -1}, {4, -1}, {4, 1}, {3, 1}}, 0},                  // clear of it
  };
  for (const Case& c : cases) {
    ll_list* loop = Polygon(c.loop);
    // The wholly inside loop crosses no footprint edge, so looking for intersections alone would
    // miss it. The tangent loop meets the end cap at x = 2.5 without entering it and must not
    // count.
    EXPECT_EQ(LineFootprintHitsLoop(footprint, loop), c.hit) << c.loop[0].x << "," << c.loop[0].y;
    FreeSegmentList(loop);
  }
  FreeSegmentList(footprint);
}

TEST_F(EntryMovesTest, ArcFootprintHasAHoleOnlyWhenTheToolIsNarrower) {
  const PathSegment arc = Arc(SEG_ARC_CCW, 1, 0, 0, 1, 0, 0);
  ll_list* footprint = ll_create_list();
  ToolFootprint(&arc, 0.25, footprint);
  ASSERT_EQ(footprint->count, 4u);
  // Quarter annulus between radii 0.75 and 1.25 plus two half discs.
  EXPECT_NEAR(Area(footprint), kPi / 4 * (1.25 * 1.25 - 0.75 * 0.75) + kPi * 0.0625, 1e-9);
  // The corners are about 0.07 from the arc centre, far inside the inner radius 1 - 0.25 = 0.75.
  ll_list* atCentre = Polygon({{-0.05, -0.05}, {0.05, -0.05}, {0.05, 0.05}, {-0.05, 0.05}});
  EXPECT_EQ(ArcFootprintHitsLoop(footprint, atCentre, 1.0, 0.25), 0);
  FreeSegmentList(footprint);
  footprint = ll_create_list();
  ToolFootprint(&arc, 1.0, footprint);
  // With the tool radius equal to the arc radius the inner radius is 0, so the inner edge
  // disappears and the footprint reaches the centre.
  ASSERT_EQ(footprint->count, 3u);
  EXPECT_EQ(ArcFootprintHitsLoop(footprint, atCentre, 1.0, 1.0), 1);
  FreeSegmentList(footprint);
  FreeSegmentList(atCentre);
}

TEST_F(EntryMovesTest, OpenSideGoesDownAtTheOpenSidePoint) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_OPEN_SIDE;
  prm.startX = -3.0;
  prm.startY = 7.0;
  int result = 0;
  // The entry point (1, 1) passed here is not used for the position; both moves go to startX,
  // startY.
  const std::vector<PathMove> m = Entry({1, 1, 0}, 0.0, -0.5, 1.0, &result);
  ASSERT_EQ(result, 1);
  ASSERT_EQ(m.size(), 2u);
  for (const PathMove& move : m) {
    EXPECT_EQ(move.kind, MOVE_RAPID);
    EXPECT_EQ(move.feed, 0.0);
    EXPECT_EQ(move.end.x, -3.0);
    EXPECT_EQ(move.end.y, 7.0);
  }
  EXPECT_EQ(m[0].end.z, prm.clearanceZ);
  // The second rapid goes straight to zTo, with no stop at zFrom and no feed move.
  EXPECT_EQ(m[1].end.z, -0.5);
}

TEST_F(EntryMovesTest, PlungeAndEqualHeightsMakeNoEntry) {
  int result = 1;
  in_.params.entryMethod = ENTRY_PLUNGE;
  EXPECT_TRUE(Entry({0, 0, 0}, 0.0, -1.0, 1.0, &result).empty());
  EXPECT_EQ(result, 0);
  in_.params.entryMethod = ENTRY_OPEN_SIDE;
  // Open side normally yields moves, so the empty result here comes from zFrom and zTo being
  // equal.
  EXPECT_TRUE(Entry({0, 0, 0}, -1.0, -1.0, 1.0, &result).empty());
  EXPECT_EQ(result, 0);
}

TEST_F(EntryMovesTest, DrillingCycleAtEveryEntryPoint) {
  MachiningParams& prm = in_.params;
  prm.zTop = 0.0;
  prm.zBottom = -2.0;
  g_drillBaseFeed = 10.0;
  g_preDrillList = ll_create_list();
  AddMoveToList(MOVE_RAPID, {1, 1, prm.clearanceZ}, 0, 1, g_engineOutput);
  AddMoveToList(MOVE_RAPID, {1, 1, 0.1}, 0, 1, g_engineOutput);
  AddMoveToList(MOVE_FEED, {4, 1, 0.0}, 100, 1, g_engineOutput);
  AddMoveToList(MOVE_RAPID, {4, 1, prm.clearanceZ}, 0, 1, g_engineOutput);
  AddMoveToList(MOVE_RAPID, {6, 2, prm.clearanceZ}, 0, 1, g_engineOutput);
  AddMoveToList(MOVE_FEED, {6, 2, 0.0}, 100, 1, g_engineOutput);
  // A clearance move at the end gives no cycle.
  AddMoveToList(MOVE_RAPID, {6, 2, prm.clearanceZ}, 0, 1, g_engineOutput);
  AddPreDrilledHoles(Context());
  std::vector<PathMove> drill;
  for (const ll_node* n = g_preDrillList->head; n; n = n->next) drill.push_back(*static_cast<PathMove*>(n->value));
  // Four clearance rapids go in but only two cycles of four moves come out: the retract at (4, 1)
  // gives no hole either.
  ASSERT_EQ(drill.size(), 8u);
  const double x[] = {1, 6};
  for (int h = 0; h < 2; ++h) {
    const PathMove* c = &drill[4 * h];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c[i].end.x, x[h]);
    EXPECT_EQ(c[0].end.z, prm.clearanceZ);
    EXPECT_EQ(c[1].end.z, prm.zTop + prm.startDistance);
    EXPECT_EQ(c[2].kind, MOVE_FEED);
    // The hole goes down to zBottom = -2 although the entry feeds above end at 0.
    EXPECT_EQ(c[2].end.z, prm.zBottom);
    // The percentage applies to the drill's own base feed of 10, not to the milling base of 100.
    EXPECT_DOUBLE_EQ(c[2].feed, 10.0 * in_.settings.DrillInFeed * 0.01);
    EXPECT_EQ(c[3].end.z, prm.clearanceZ);
  }
  FreePreDrillList(g_preDrillList);
}

}  // namespace
}  // namespace engine_test
