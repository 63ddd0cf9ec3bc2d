/*
 * Checks the 2D arc kernel: making arcs, their boxes, lengths and distances, and where arcs and
 * circles meet rays, segments, lines and each other. Arcs run counter-clockwise from start to end,
 * and equal angles mean a full circle. The intersection tests share ExpectPoints, which compares
 * the return value, the count and up to two points in a fixed order. Counts and points start at 9,
 * so an output that a call failed to set does not pass for a result.
 */
#include "kernel/geo_arc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

geo_point_2d P(double x, double y) { return {x, y}; }
geo_segment S(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }
// The angles are stored as given, in the unit named by mode, with no conversion. In pseudo units a
// quarter turn is 1, so 0 to 1 covers the same arc as 0 to 90 degrees.
geo_arc Arc(double cx, double cy, double r, double start, double end, geo_arc_mode mode = geo_arc_mode::radians) {
  return {{cx, cy}, r, mode, start, end};
}

const double kPi = GEO_PI;
// On the unit circle, x = 0.5 goes with y = sqrt(3)/2, and the diagonal meets it at x = y =
// sqrt(2)/2. Many expected points below are built from these two.
const double kHalfRoot3 = 0.8660254037844386;
const double kHalfRoot2 = 0.7071067811865476;

// Compares the points an intersection found with the expected ones, in order.
void ExpectPoints(bool result, int count, const geo_point_2d& p1, const geo_point_2d& p2,
                  const std::vector<geo_point_2d>& expected, double tol = 1e-9) {
  // The return value must agree with the count: true exactly when at least one point is expected.
  EXPECT_EQ(result, !expected.empty());
  // Must come before the loop, which takes the count as settled. On a mismatch it leaves this
  // helper only, and the caller goes on with its next case.
  ASSERT_EQ(count, static_cast<int>(expected.size()));
  const geo_point_2d got[2] = {p1, p2};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(got[i].x, expected[i].x, tol) << "point " << i;
    EXPECT_NEAR(got[i].y, expected[i].y, tol) << "point " << i;
  }
}

TEST(KernelArcs, MakeArcAndEndPoints) {
  const geo_point_2d s = P(3, 1), c = P(1, 1), e = P(1, 3);
  geo_arc arc;
  // The radius is the distance from centre to start, 3 - 1 = 2. The start lies to the right of the
  // centre, giving angle 0, and the end straight above it, giving pi/2.
  geo_make_arc(&s, &c, &e, &arc);
  EXPECT_EQ(arc.mode, geo_arc_mode::radians);
  EXPECT_DOUBLE_EQ(arc.radius, 2);
  EXPECT_NEAR(arc.start_angle, 0, 1e-12);
  EXPECT_NEAR(arc.end_angle, kPi / 2, 1e-12);

  // The same arc in each unit gives the same end points.
  const geo_arc arcs[] = {arc, Arc(1, 1, 2, 0, 90, geo_arc_mode::degrees), Arc(1, 1, 2, 0, 1, geo_arc_mode::pseudo)};
  for (const geo_arc& a : arcs) {
    geo_point_2d ps, pe;
    geo_arc_end_points(&a, &ps, &pe);
    EXPECT_NEAR(ps.x, 3, 1e-9);
    EXPECT_NEAR(ps.y, 1, 1e-9);
    EXPECT_NEAR(pe.x, 1, 1e-9);
    EXPECT_NEAR(pe.y, 3, 1e-9);
  }
}

TEST(KernelArcs, ArcBox) {
  struct Case {
    geo_circle circle;
    geo_point_2d start, end;
    // In the order min x, min y, max x, max y. A side reaches the full radius only where the arc
    // passes that axis direction; otherwise the end points set it. From (-0.8,-0.6) to (-0.6,-0.8)
    // no axis is passed and the box spans just the two ends, while the same ends swapped pass all
    // four and give the whole circle's box.
    double box[4];
  } cases[] = {
      {{{0, 0}, 1}, P(1, 0), P(0, 1), {0, 0, 1, 1}},                          // a quarter
      {{{0, 0}, 1}, P(0, 1), P(1, 0), {-1, -1, 1, 1}},                        // three quarters
      {{{0, 0}, 1}, P(1, 0), P(1, 0), {-1, -1, 1, 1}},                        // equal ends: full circle
      {{{0, 0}, 1}, P(1, 0), P(-1, 0), {-1, 0, 1, 1}},                        // upper half
      {{{0, 0}, 1}, P(-1, 0), P(1, 0), {-1, -1, 1, 0}},                       // lower half
      {{{0, 0}, 1}, P(0, -1), P(0, 1), {0, -1, 1, 1}},                        // right half, through +x
      {{{0, 0}, 1}, P(0, -1), P(-1, 0), {-1, -1, 1, 1}},                      // three quarters from -y
      {{{0, 0}, 1}, P(-0.8, -0.6), P(-0.6, -0.8), {-0.8, -0.8, -0.6, -0.6}},  // short, in quadrant 3
      {{{0, 0}, 1}, P(-0.6, -0.8), P(-0.8, -0.6), {-1, -1, 1, 1}},            // all the way round
      {{{0, 0}, 1}, P(-0.6, 0.8), P(-0.8, 0.6), {-0.8, 0.6, -0.6, 0.8}},      // short, in quadrant 2
      {{{2, 3}, 1}, P(3, 3), P(2, 4), {2, 3, 3, 4}},                          // off the origin
      {{{2, 3}, 1}, P(2, 4), P(2, 2), {1, 2, 2, 4}},                          // left half
  };
  for (const Case& c : cases) {
    double box[4];
    geo_arc_box(&c.circle, &c.start, &c.end, box);
    for (int i = 0; i < 4; ++i)
      EXPECT_DOUBLE_EQ(box[i], c.box[i]) << "(" << c.start.x << "," << c.start.y << ")-(" << c.end.x << "," << c.end.y
                                         << ") side " << i;
    geo_box e;
    // The same box by name instead of by index, so the numbers must be identical, not merely
    // close.
    geo_arc_extents(&c.circle, &c.start, &c.end, &e);
    EXPECT_EQ(e.min_x, box[0]);
    EXPECT_EQ(e.max_y, box[3]);
  }
}

TEST(KernelArcs, ArcLength) {
  struct Case {
    // Length is radius times sweep, and a sweep through 0 must gain a full turn: from 3*pi/2 to
    // pi/2 it is pi, so radius 2 gives 2*pi. In pseudo units the result is 0.
    geo_arc arc;
    double length;
  } cases[] = {
      {Arc(0, 0, 2, 0, kPi / 2), kPi},
      {Arc(0, 0, 2, 3 * kPi / 2, kPi / 2), 2 * kPi},  // through 0
      {Arc(0, 0, 2, 1, 1), 4 * kPi},                  // full circle
      {Arc(0, 0, 2, 270, 90, geo_arc_mode::degrees), 2 * kPi},
      {Arc(0, 0, 2, 45, 45, geo_arc_mode::degrees), 4 * kPi},
      {Arc(0, 0, 2, 0, 1, geo_arc_mode::pseudo), 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(geo_arc_length(&c.arc), c.length, 1e-8) << c.arc.start_angle;
}

TEST(KernelArcs, ArcThroughThreePoints) {
  struct Case {
    geo_point_2d s, m, e;
    int result;
    geo_point_2d centre;
    double radius, start, end;
    // 2 stands for clockwise input and 3 for counter-clockwise. The stored arc is
    // counter-clockwise either way, so for clockwise input its start angle belongs to the last
    // point: (0,0), (1,1), (2,0) starts at angle 0, which is (2,0).
    int sense;
  } cases[] = {
      {P(0, 0), P(1, 1), P(2, 0), GEO_OK, P(1, 0), 1, 0, kPi, 2},  // clockwise, stored from the end
      {P(2, 0), P(1, 1), P(0, 0), GEO_OK, P(1, 0), 1, 0, kPi, 3},
      {P(1, 0), P(0, 1), P(0, -1), GEO_OK, P(0, 0), 1, 0, 3 * kPi / 2, 3},
      {P(-60, 0), P(0, 60), P(60, 0), GEO_OK, P(0, 0), 60, 0, kPi, 2},  // large, half a turn
      {P(0, 0), P(1, 1), P(2, 2), GEO_COLLINEAR, {}, 0, 0, 0, 0},
      {P(0, 0), P(10, 0.1), P(20, 0), GEO_ARC_TOO_FLAT, {}, 0, 0, 0, 0},  // radius 500.05
  };
  for (const Case& c : cases) {
    // Starting in degrees shows that a success really sets the mode to radians.
    geo_arc arc{{9, 9}, 9, geo_arc_mode::degrees, 9, 9};
    int sense = 9;
    ASSERT_EQ(geo_arc_through_points(&c.s, &c.m, &c.e, &arc, &sense), c.result) << c.m.x << "," << c.m.y;
    if (c.result != GEO_OK) {
      // On failure the sense keeps its old value, so it must not be read before the result has
      // been tested.
      EXPECT_EQ(sense, 9);
      continue;
    }
    EXPECT_EQ(arc.mode, geo_arc_mode::radians);
    EXPECT_NEAR(arc.centre.x, c.centre.x, 1e-9);
    EXPECT_NEAR(arc.centre.y, c.centre.y, 1e-9);
    EXPECT_NEAR(arc.radius, c.radius, 1e-9);
    EXPECT_NEAR(arc.start_angle, c.start, 1e-9);
    EXPECT_NEAR(arc.end_angle, c.end, 1e-9);
    EXPECT_EQ(sense, c.sense);
  }
}

TEST(KernelArcs, BulgeCentre) {
  // A bulge is the tangent of a quarter of the arc's angle: pi/2 gives tan(pi/8), and a half
  // circle gives tan(pi/4) = 1.
  const double quarter = std::tan(kPi / 8);  // the bulge of a quarter circle
  struct Case {
    geo_point_3d s, e;
    // The sign gives the side: a positive bulge turns counter-clockwise and sets the flag to 1.
    // For the quarter from (0,0) to (2,0) the centre lies half a chord from the midpoint (1,0), to
    // the left at (1,1), and for the negative bulge to the right at (1,-1).
    double bulge;
    geo_point_3d centre;
    int flag;
  } cases[] = {
      {{0, 0, 0}, {2, 0, 0}, 1, {1, 0, 0}, 1},       {{0, 0, 0}, {2, 0, 0}, -1, {1, 0, 0}, 0},
      {{0, 0, 0}, {2, 0, 0}, quarter, {1, 1, 0}, 1}, {{0, 0, 0}, {2, 0, 0}, -quarter, {1, -1, 0}, 0},
      {{1, 1, 3}, {1, 3, 3}, 1, {1, 2, 0}, 1},
  };
  for (const Case& c : cases) {
    geo_point_3d centre{9, 9, 9};
    int flag = 9;
    geo_bulge_center(&c.s, &c.e, c.bulge, &centre, &flag);
    EXPECT_NEAR(centre.x, c.centre.x, 1e-9) << c.bulge;
    EXPECT_NEAR(centre.y, c.centre.y, 1e-9) << c.bulge;
    // The result lies in the plane z = 0 even when the end points have z = 3.
    EXPECT_EQ(centre.z, 0);
    EXPECT_EQ(flag, c.flag);
  }
}

TEST(KernelArcs, SweepAndDistance) {
  // Here the start is greater than the end, so the sweep passes through 0. A plain test for start
  // <= angle <= end would turn away 330 and 30 degrees, which are both inside.
  const geo_arc wrap = Arc(0, 0, 1, 300, 60, geo_arc_mode::degrees);
  const geo_arc wrap_rad = Arc(0, 0, 1, 300 * kPi / 180, kPi / 3);
  const geo_arc quarter = Arc(0, 0, 1, 0, kPi / 2);
  const geo_arc second_quadrant = Arc(0, 0, 1, 1, 2, geo_arc_mode::pseudo);
  // Equal angles, whatever their value, so each direction is inside.
  const geo_arc full = Arc(0, 0, 1, 2, 2);
  struct Case {
    const geo_arc* arc;
    double degrees;
    bool in;
  } cases[] = {
      {&wrap, 330, true},
      {&wrap, 30, true},
      {&wrap, 0, true},
      {&wrap, 180, false},
      {&wrap, 290, false},
      {&wrap_rad, 330, true},
      {&wrap_rad, 180, false},
      {&quarter, 45, true},
      {&quarter, 90, true},
      {&quarter, 135, false},
      {&quarter, 359, false},
      {&second_quadrant, 135, true},
      {&second_quadrant, 45, false},
      {&full, 200, true},
  };
  for (const Case& c : cases) {
    const double a = c.degrees * kPi / 180;
    // At three times the radius the points are off the circle, which shows that only the direction
    // from the centre counts.
    const geo_point_2d p = P(3 * std::cos(a), 3 * std::sin(a));
    EXPECT_EQ(geo_point_in_arc_sweep(c.arc, &p), c.in) << c.arc->start_angle << " " << c.degrees;
  }

  // Inside the sweep the distance is that to the circle: (0.3,0.4) is 0.5 from the centre, so 1 -
  // 0.5 = 0.5. Outside it is the distance to the nearer end: from (0,-1) to (1,0) it is sqrt(2),
  // though the point lies on the circle itself.
  struct Distance {
    const geo_arc* arc;
    geo_point_2d p;
    double d;
  } distances[] = {
      {&quarter, P(std::sqrt(2.0), std::sqrt(2.0)), 1},  // within the sweep: off the circle
      {&quarter, P(0.3, 0.4), 0.5},
      {&quarter, P(0, -1), std::sqrt(2.0)},  // outside: to the nearer end (1, 0)
      {&quarter, P(-3, 1), 3},               // nearer end (0, 1)
      {&wrap, P(2, 0), 1},
      {&wrap, P(-1, 0), std::sqrt(3.0)},  // both ends at the same distance
      {&second_quadrant, P(-2, 2), 2 * std::sqrt(2.0) - 1},
      {&second_quadrant, P(1, 0), std::sqrt(2.0)},
      {&full, P(0, -4), 3},
  };
  for (const Distance& c : distances)
    EXPECT_NEAR(geo_point_arc_distance(c.arc, &c.p), c.d, 1e-9) << c.p.x << "," << c.p.y;
  const geo_point_2d p = P(1, 1);
  // Only the ends count here: (1,1) is 1 away from both, while the arc itself passes at sqrt(2) -
  // 1.
  EXPECT_NEAR(geo_point_arc_end_distance(&quarter, &p), 1, 1e-12);
}

TEST(KernelArcs, CircleWithRayAndSegment) {
  const geo_circle unit{{0, 0}, 1};
  // A ray acts as a line in both directions: from (0,0) along (1,1) the point behind the origin is
  // found too. Points come in the order of the direction, so reversing it swaps them. The
  // direction need not have unit length, but a null one gives no points.
  struct RayCase {
    geo_ray ray;
    std::vector<geo_point_2d> points;
  } rays[] = {
      {{{-2, 0}, {2, 0}}, {P(-1, 0), P(1, 0)}},
      {{{2, 0}, {-1, 0}}, {P(1, 0), P(-1, 0)}},
      {{{-2, 1}, {1, 0}}, {P(0, 1)}},  // tangent
      {{{-2, 2}, {1, 0}}, {}},
      {{{0, 0}, {1, 1}}, {P(-kHalfRoot2, -kHalfRoot2), P(kHalfRoot2, kHalfRoot2)}},
      {{{0, 0}, {0, 0}}, {}},  // no direction
  };
  for (const RayCase& c : rays) {
    geo_point_2d p1{9, 9}, p2{9, 9};
    int count = 9;
    const bool r = geo_intersect_circle_ray(&unit, &c.ray, &p1, &p2, &count);
    ExpectPoints(r, count, p1, p2, c.points);
  }

  // When just one crossing lies on the segment it is returned in the first point: from (0,0) to
  // (2,0) that is (1,0), although the circle's line also crosses at (-1,0).
  struct SegmentCase {
    geo_segment s;
    std::vector<geo_point_2d> points;
  } segments[] = {
      {S(-2, 0, 2, 0), {P(-1, 0), P(1, 0)}},
      {S(0, 0, 2, 0), {P(1, 0)}},   // only the second crossing is on the segment
      {S(-2, 0.5, -1.5, 0.5), {}},  // the line crosses, the segment does not
      {S(-1, 1, 1, 1), {P(0, 1)}},  // tangent
      {S(0.5, -2, 0.5, 2), {P(0.5, -kHalfRoot3), P(0.5, kHalfRoot3)}},
      {S(1, 1, 1, 1), {}},
  };
  for (const SegmentCase& c : segments) {
    for (int variant = 0; variant < 2; ++variant) {
      geo_point_2d p1{9, 9}, p2{9, 9};
      int count = 9;
      // The variant with an explicit tolerance must give the same points in the same order as the
      // one without.
      const bool r = variant == 0 ? geo_intersect_circle_segment(&unit, &c.s, &p1, &p2, &count)
                                  : geo_intersect_circle_segment_tol(&unit, &c.s, &p1, &p2, &count, 1e-6);
      SCOPED_TRACE(variant);
      ExpectPoints(r, count, p1, p2, c.points);
    }
  }
}

TEST(KernelArcs, TwoCircles) {
  struct Case {
    // The first point lies to the left when looking from the first centre to the second. For radii
    // 3 and 4 at distance 5, the foot is (9 - 16 + 25) / 10 = 1.8 along that line and the height
    // is sqrt(9 - 3.24) = 2.4. A touching pair gives one point, and identical circles give none
    // although they share all their points.
    geo_circle c1, c2;
    std::vector<geo_point_2d> points;
  } cases[] = {
      {{{0, 0}, 1}, {{2, 0}, 1}, {P(1, 0)}},  // touching
      {{{0, 0}, 1}, {{1, 0}, 1}, {P(0.5, kHalfRoot3), P(0.5, -kHalfRoot3)}},
      {{{0, 0}, 3}, {{5, 0}, 4}, {P(1.8, 2.4), P(1.8, -2.4)}},  // a 3-4-5 triangle
      {{{1, 1}, 5}, {{1, 9}, 5}, {P(-2, 5), P(4, 5)}},
      {{{0, 0}, 1}, {{3, 0}, 1}, {}},    // apart
      {{{0, 0}, 3}, {{0.5, 0}, 1}, {}},  // one inside the other
      {{{0, 0}, 1}, {{0, 0}, 2}, {}},    // concentric
      {{{0, 0}, 1}, {{0, 0}, 1}, {}},    // the same circle
  };
  for (const Case& c : cases) {
    geo_point_2d p1{9, 9}, p2{9, 9};
    int count = 9;
    const bool r = geo_intersect_circles(&c.c1, &c.c2, &p1, &p2, &count, 1e-6);
    SCOPED_TRACE(c.c2.centre.x);
    ExpectPoints(r, count, p1, p2, c.points);
  }
}

TEST(KernelArcs, ArcIntersections) {
  const geo_arc full = Arc(0, 0, 1, 0, 0);
  const geo_arc upper = Arc(0, 0, 1, 0, kPi);
  const geo_arc lower = Arc(0, 0, 1, 180, 360, geo_arc_mode::degrees);
  const geo_arc quarter = Arc(0, 0, 1, 0, kPi / 2);
  struct SegmentCase {
    // The circle's crossings are filtered by the sweep: x = 0.5 meets the circle at y = -0.866 and
    // 0.866, but the quarter keeps only the upper one, moved to the first place. The ends of the
    // arc belong to it, so the upper half keeps both (-1,0) and (1,0).
    const geo_arc* arc;
    geo_segment s;
    std::vector<geo_point_2d> points;
  } segments[] = {
      {&full, S(-2, 0, 2, 0), {P(-1, 0), P(1, 0)}},   // through the centre of a full circle
      {&upper, S(-2, 0, 2, 0), {P(-1, 0), P(1, 0)}},  // at both ends of the arc
      {&upper, S(0, -2, 0, 2), {P(0, 1)}},
      {&lower, S(0, -2, 0, 2), {P(0, -1)}},
      {&quarter, S(0.5, -2, 0.5, 2), {P(0.5, kHalfRoot3)}},
      {&quarter, S(-1, 1, 1, 1), {P(0, 1)}},  // tangent at the end
      {&quarter, S(-2, -0.5, 2, -0.5), {}},   // boxes apart
      {&quarter, S(5, 5, 6, 6), {}},
  };
  for (const SegmentCase& c : segments) {
    geo_point_2d p1{9, 9}, p2{9, 9};
    int count = 9;
    const bool r = geo_intersect_arc_segment(c.arc, &c.s, &p1, &p2, &count);
    SCOPED_TRACE(testing::Message() << c.arc->end_angle << " " << c.s.start.x << "," << c.s.start.y);
    ExpectPoints(r, count, p1, p2, c.points);
  }

  // Rays and lines have no box; the sweep alone filters.
  const geo_ray diagonal{{0, 0}, {1, 1}};
  // A line holds the coefficients of a*x + b*y + c = 0, so {0, 2, -1} is y = 0.5. With a and b
  // both 0 there is no direction, and nothing can be met.
  const geo_line x_equals_y{1, -1, 0}, y_is_half{0, 2, -1}, null_line{0, 0, 1};
  struct OpenCase {
    const geo_arc* arc;
    // A row sets either the ray or the line and leaves the other null; the choice of call below
    // rests on that.
    const geo_ray* ray;
    const geo_line* line;
    std::vector<geo_point_2d> points;
  } open[] = {
      {&quarter, &diagonal, nullptr, {P(kHalfRoot2, kHalfRoot2)}},
      {&full, &diagonal, nullptr, {P(-kHalfRoot2, -kHalfRoot2), P(kHalfRoot2, kHalfRoot2)}},
      {&quarter, nullptr, &x_equals_y, {P(kHalfRoot2, kHalfRoot2)}},
      {&upper, nullptr, &y_is_half, {P(-kHalfRoot3, 0.5), P(kHalfRoot3, 0.5)}},
      {&lower, nullptr, &y_is_half, {}},
      {&upper, nullptr, &null_line, {}},
  };
  for (const OpenCase& c : open) {
    geo_point_2d p1{9, 9}, p2{9, 9};
    int count = 9;
    const bool r = c.ray ? geo_intersect_arc_ray(c.arc, c.ray, &p1, &p2, &count)
                         : geo_intersect_arc_line(c.arc, c.line, &p1, &p2, &count);
    SCOPED_TRACE(testing::Message() << c.arc->end_angle << (c.ray ? " ray" : " line"));
    ExpectPoints(r, count, p1, p2, c.points);
  }

  struct ArcCase {
    // A crossing must lie in both sweeps. The lower half and the upper half around (1,0) have
    // circles that cross at (0.5, 0.866) and (0.5, -0.866), but each of these is on one of the
    // arcs only, so there is no result.
    geo_arc a1, a2;
    std::vector<geo_point_2d> points;
  } arcs[] = {
      {full, Arc(1, 0, 1, 0, 0), {P(0.5, kHalfRoot3), P(0.5, -kHalfRoot3)}},
      {upper, Arc(1, 0, 1, 0, kPi), {P(0.5, kHalfRoot3)}},
      {lower, Arc(1, 0, 1, 0, kPi), {}},         // the crossings lie on one arc each
      {upper, Arc(2, 0, 1, 0, kPi), {P(1, 0)}},  // touching end to end
      {quarter, Arc(0, 3, 1, 0, kPi), {}},       // boxes apart
      {Arc(0, -1, 1, 0, kPi), Arc(0, 1, 1, kPi, 0), {P(0, 0)}},
  };
  for (const ArcCase& c : arcs) {
    geo_point_2d q1{9, 9}, q2{9, 9};
    int n = 9;
    const bool r = geo_intersect_arcs(&c.a1, &c.a2, &q1, &q2, &n);
    SCOPED_TRACE(testing::Message() << c.a2.centre.x << "," << c.a2.centre.y);
    // Where circles touch, the height is the root of a number near 0, and a rounding error of
    // 1e-16 can grow to 1e-8 there. The default tolerance of 1e-9 would be too narrow for that.
    ExpectPoints(r, n, q1, q2, c.points, 1e-7);
  }
}

}  // namespace
