#include "engine/paths/simplify.h"

#include "engine/paths/path_moves.h"
#include "engine/paths/segment_lists.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/move_checks.h"

namespace {

using namespace engine_test;

class Simplify : public EngineTest {
 protected:
  void TearDown() override {
    for (ll_list* l : lists_) {
      while (l->count) std::free(ll_remove_list_item(l, LL_HEAD, 0));
      ll_destroy_list(l);
    }
    EngineTest::TearDown();
  }
  // A move list: kind and end of each move.
  ll_list* Moves(std::initializer_list<std::pair<int, geo_point_3d>> moves) {
    ll_list* list = ll_create_list();
    for (const auto& [kind, end] : moves) AddMoveToList(kind, end, 100.0, 1, list);
    lists_.push_back(list);
    return list;
  }
  ll_list* Keep(ll_list* list) {
    lists_.push_back(list);
    return list;
  }
  std::vector<ll_list*> lists_;
};

// A polyline of n points spread evenly over `degrees` of a circle about (cx, cy), as
// line segments at height z, counter-clockwise (or clockwise) from angle 0.
ll_list* ArcPolyline(int n, double degrees, double radius, bool ccw, double cx = 0, double cy = 0, double z = 0) {
  ll_list* list = ll_create_list();
  geo_point_3d previous{};
  for (int k = 0; k < n; ++k) {
    const double a = (ccw ? 1 : -1) * degrees * kPi / 180 * k / (n - 1);
    const geo_point_3d p{cx + radius * std::cos(a), cy + radius * std::sin(a), z};
    if (k > 0) AddLineSegment(list, previous, p);
    previous = p;
  }
  return list;
}

void ExpectPoint(const geo_point_3d& p, double x, double y, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
}

TEST_F(Simplify, CollinearLinesBecomeOneLine) {
  ll_list* s = Keep(List({Line(0, 0, 1, 0), Line(1, 0, 3, 0)}));
  SimplifySegmentsByChord(s, 0.001, 0, 0.0);
  const auto out = Segments(s);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, SEG_LINE);
  ExpectPoint(out[0].start, 0, 0);
  ExpectPoint(out[0].end, 3, 0);
}

// A zig-zag whose corners stray 0.01 from the straight line: kept at a tolerance of
// 0.005, one line at 0.02.
TEST_F(Simplify, ChordToleranceDecidesWhatGoes) {
  for (const auto& [tolerance, expected] : {std::pair{0.005, 4u}, std::pair{0.02, 1u}}) {
    ll_list* s = Keep(List({Line(0, 0, 1, 0.01), Line(1, 0.01, 2, -0.01), Line(2, -0.01, 3, 0.01),
                            Line(3, 0.01, 4, 0)}));
    SimplifySegmentsByChord(s, tolerance, 0, 0.0);
    EXPECT_EQ(Segments(s).size(), expected) << tolerance;
  }
}

TEST_F(Simplify, ARunNeedsMoreThanTwoFeedMoves) {
  // (0,0), (1,0), (2,0) are collinear, but the first is a rapid and not part of the run.
  ll_list* m = Moves({{MOVE_RAPID, P3(0, 0)}, {MOVE_FEED, P3(1, 0)}, {MOVE_FEED, P3(2, 0)}, {MOVE_RAPID, P3(2, 5)}});
  SimplifyMovesAtLevel(m, 0.01, 0, 0.0);
  EXPECT_EQ(m->count, 4u);
}

TEST_F(Simplify, LevelDecidesWhoJoinsTheRun) {
  // Chord runs take points within 0.0001 of the level: of four collinear feed moves
  // with the second off the level by dz, the two inner ones go only when it joins.
  for (const auto& [dz, expected] : {std::pair{0.00009, 2u}, std::pair{0.0002, 4u}}) {
    ll_list* m = Moves({{MOVE_FEED, P3(0, 0)},
                        {MOVE_FEED, P3(1, 0, dz)},
                        {MOVE_FEED, P3(2, 0)},
                        {MOVE_FEED, P3(3, 0)}});
    SimplifyMovesAtLevel(m, 0.01, 0, 0.0);
    EXPECT_EQ(m->count, expected) << dz;
  }
  // Arc runs take points exactly at the level: twenty points on an arc become one arc
  // move, unless one of them is off the level by any amount.
  for (const double dz : {0.0, 1e-9}) {
    ll_list* m = ll_create_list();
    for (int k = 0; k < 20; ++k) {
      const double a = kPi / 3 * k / 19;
      AddMoveToList(MOVE_FEED, P3(2 * std::cos(a), 2 * std::sin(a), k == 10 ? dz : 0.0), 100.0, 1, m);
    }
    Keep(m);
    FitArcsAtLevel(m, 0.001, 0, 50, 0.001, 0.001, 0.0);
    if (dz == 0.0)
      EXPECT_EQ(m->count, 2u);
    else
      EXPECT_GT(m->count, 3u);
  }
}

TEST_F(Simplify, TwentyPointsOverSixtyDegreesBecomeOneArc) {
  for (const bool ccw : {true, false}) {
    ll_list* s = Keep(ArcPolyline(20, 60, 2, ccw, 1, -1));
    const PathSegment first = Segments(s).front(), last = Segments(s).back();
    FitArcsToSegments(s, 0.001, 0, 50, 0.001, 0.001, 0.0);
    const auto out = Segments(s);
    ASSERT_EQ(out.size(), 1u) << ccw;
    EXPECT_EQ(out[0].kind, ccw ? SEG_ARC_CCW : SEG_ARC_CW);
    ExpectPoint(out[0].start, first.start.x, first.start.y);
    ExpectPoint(out[0].end, last.end.x, last.end.y);
    ExpectPoint(out[0].centre, 1, -1, 1e-9);
    EXPECT_EQ(out[0].mark, 1);
  }
}

// Over 90 degrees the midpoints between neighbours lie about 0.0017 inside the circle;
// with a maximum radius of 1 a radius of 2 is refused.
TEST_F(Simplify, ArcsOutsideTheLimitsStayLines) {
  struct Case {
    double degrees, maxRadius;
  };
  for (const Case& c : {Case{90, 50}, Case{60, 1}}) {
    ll_list* s = Keep(ArcPolyline(20, c.degrees, 2, true));
    FitArcsToSegments(s, 0.001, 0, c.maxRadius, 0.001, 0.001, 0.0);
    const auto out = Segments(s);
    EXPECT_EQ(out.size(), 19u) << c.degrees;
    for (const PathSegment& seg : out) EXPECT_EQ(seg.kind, SEG_LINE);
  }
}

TEST_F(Simplify, ZeroToleranceChangesNothing) {
  ll_list* s = Keep(List({Line(0, 0, 1, 0), Line(1, 0, 3, 0)}));
  SimplifySegmentsByChord(s, 1e-7, 0, 0.0);
  FitArcsToSegments(s, -1e-7, 0, 50, 0.001, 0.001, 0.0);
  EXPECT_EQ(Segments(s).size(), 2u);
  ll_list* m = Moves({{MOVE_FEED, P3(0, 0)}, {MOVE_FEED, P3(1, 0)}, {MOVE_FEED, P3(2, 0)}});
  SimplifyByChord(m, 0.0, 0);
  EXPECT_EQ(m->count, 3u);
}

TEST_F(Simplify, AnArcInTheContourStaysAndSplitsTheRuns) {
  // Collinear lines, a half circle, collinear lines again; no chord may span the arc.
  ll_list* s = Keep(List({Line(-2, 0, -1.5, 0), Line(-1.5, 0, -1, 0), Arc(SEG_ARC_CW, -1, 0, 1, 0, 0, 0),
                          Line(1, 0, 1.5, 0), Line(1.5, 0, 2, 0), Line(2, 0, 3, 0)}));
  SimplifySegmentsByChord(s, 0.001, 0, 0.0);
  const auto out = Segments(s);
  // Before the arc the run starts at the contour's start: one line. After it the run
  // starts at the end of the first line, which the arc's end point does not join.
  ASSERT_EQ(out.size(), 4u);
  ExpectPoint(out[0].start, -2, 0);
  ExpectPoint(out[0].end, -1, 0);
  EXPECT_EQ(out[1].kind, SEG_ARC_CW);
  ExpectPoint(out[1].start, -1, 0);
  ExpectPoint(out[1].end, 1, 0);
  ExpectPoint(out[1].centre, 0, 0);
  ExpectPoint(out[2].end, 1.5, 0);
  ExpectPoint(out[3].start, 1.5, 0);
  ExpectPoint(out[3].end, 3, 0);
}

// The flatness limit of the arc construction is 50 inches: a radius of 60 mm over 30
// degrees is an arc in millimetre units, while 60 inches is too flat.
TEST_F(Simplify, FlatnessLimitFollowsTheWorkingUnit) {
  for (const int units : {0, 1}) {
    g_units = units;
    ll_list* s = Keep(ArcPolyline(20, 30, 60, true));
    FitArcsToSegments(s, 0.01, 0, 1250, 0.001, 0.001, 0.0);
    EXPECT_EQ(Segments(s).size(), units == 1 ? 1u : 19u) << units;
  }
}

TEST_F(Simplify, ArcInAnotherPlaneTakesTheLevelCoordinateForItsCentre) {
  // Points on a circle of radius 2 about (x 0, z 1) in the plane y = 0.5, over 60 degrees.
  ll_list* m = ll_create_list();
  for (int k = 0; k < 20; ++k) {
    const double a = 60.0 * kPi / 180 * k / 19;
    AddMoveToList(MOVE_FEED, {2 * std::cos(a), 0.5, 1 + 2 * std::sin(a)}, 100.0, 1, m);
  }
  Keep(m);
  FitArcsAtLevel(m, 0.001, 2, 50, 0.001, 0.001, 0.5);
  const auto out = MoveValues(m);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].kind, MOVE_ARC_CCW);
  EXPECT_NEAR(out[1].centre.x, 0, 1e-9);
  EXPECT_NEAR(out[1].centre.y, 0.5, 1e-12);
  EXPECT_NEAR(out[1].centre.z, 1, 1e-9);
}

TEST_F(Simplify, ThreePointConstructionFailures) {
  ll_list* m = Moves({{MOVE_FEED, P3(0, 0)}, {MOVE_FEED, P3(1, 0)}, {MOVE_FEED, P3(1, 0)}, {MOVE_FEED, P3(2, 0)}});
  const auto v = MoveValues(m);
  PathSegment arc{};
  double r = 0, len = 0;
  EXPECT_EQ(ArcFromThreeMoves(&v[0], &v[1], &v[2], &arc, &r, &len, 0), ARC_FIT_SAME_POINTS);
  EXPECT_EQ(ArcFromThreeMoves(&v[0], &v[1], &v[3], &arc, &r, &len, 0), ARC_FIT_NO_ARC);
  const PathMove top{MOVE_FEED, 0, 0, P3(0, 1), P3(0, 0), P3(0, 0, 1)};
  const PathMove east{MOVE_FEED, 0, 0, P3(1, 0), P3(0, 0), P3(0, 0, 1)};
  const PathMove west{MOVE_FEED, 0, 0, P3(-1, 0), P3(0, 0), P3(0, 0, 1)};
  ASSERT_EQ(ArcFromThreeMoves(&east, &top, &west, &arc, &r, &len, 0), ARC_FIT_OK);
  EXPECT_EQ(arc.kind, SEG_ARC_CCW);
  EXPECT_NEAR(r, 1, 1e-12);
  EXPECT_NEAR(len, kPi, 1e-12);
}

TEST_F(Simplify, ChordDistanceIsClampedToTheChord) {
  const geo_point_2d a{0, 0}, b{2, 0};
  EXPECT_NEAR(PointToChordDistanceSquared({1, 3}, a, b), 9, 1e-12);
  EXPECT_NEAR(PointToChordDistanceSquared({5, 4}, a, b), 25, 1e-12);
  EXPECT_NEAR(PointToChordDistanceSquared({-3, 4}, a, b), 25, 1e-12);
  EXPECT_NEAR(PointToChordDistanceSquared({3, 4}, a, a), 25, 1e-12);
}

}  // namespace
