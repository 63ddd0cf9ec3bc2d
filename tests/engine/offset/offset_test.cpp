/*
 * Checks offsetting on single segments, corners and whole contours by comparing the results with
 * exact distances, areas and segment counts. The steps run in a fixed order: OffsetSegments moves
 * each segment by itself, JoinOffsetCorners closes the gaps between neighbours using the source
 * list as a guide, and SplitOffsetLoop cuts the result and leaves the valid loops in g_loopList.
 * OffsetContour goes from source to finished contour in one call. Side 1 is the right of travel
 * and -1 the left, so for the counter-clockwise shapes used here 1 is outside. The remaining tests
 * pin down the tolerances of the intersection and arc helpers.
 */
#include "engine/offset/offset.h"

#include "engine/offset/loops.h"
#include "engine/paths/path_moves.h"
#include "engine/paths/segment_geometry.h"
#include "tests/engine/engine_fixture.h"

#include <algorithm>
#include <random>

namespace {

using namespace engine_test;

class Offsetting : public EngineTest {};

// Counter-clockwise from the bottom side, so the first corner reached is (1, 0).
ll_list* UnitSquare() { return Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }

double LineLength(const PathSegment& s) { return Dist(s.start.x, s.start.y, s.end.x, s.end.y); }

// Expects a quarter turn round the given corner. The sweep is checked because an arc with the
// right ends and centre but the wrong kind would go the long way, 270 degrees.
void ExpectCornerArc(const PathSegment& s, double cx, double cy, double r, int kind) {
  EXPECT_EQ(s.kind, kind);
  EXPECT_NEAR(s.centre.x, cx, 1e-12);
  EXPECT_NEAR(s.centre.y, cy, 1e-12);
  EXPECT_NEAR(Radius(s), r, 1e-12);
  EXPECT_NEAR(Dist(s.end.x, s.end.y, cx, cy), r, 1e-12);
  EXPECT_NEAR(Sweep(s), kPi / 2, 1e-9);
}

TEST_F(Offsetting, UnitSquareOutsideWithCornerArcs) {
  ll_list* square = UnitSquare();
  ll_list* out = ll_create_list();
  OffsetSegments(square, out, 1, 0.1, 0);
  // True here, where arcs are put in; the tests below that gain no segment expect false.
  EXPECT_TRUE(JoinOffsetCorners(square, out, 1, 1, 1, kCloseAccuracy));
  const std::vector<PathSegment> s = Segments(out);
  ASSERT_EQ(s.size(), 8u);
  // In the order of travel: the bottom side comes first and ends at (1, 0).
  const double corners[4][2] = {{1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[2 * i].kind, SEG_LINE);
    EXPECT_NEAR(LineLength(s[2 * i]), 1.0, 1e-12);
    ExpectCornerArc(s[2 * i + 1], corners[i][0], corners[i][1], 0.1, SEG_ARC_CCW);
  }
  EXPECT_TRUE(IsClosedLoop(out));
  // The square, four strips of 1 by 0.1 and four quarter discs that make one full disc of radius
  // 0.1: 1 + 0.4 + 0.0314.
  EXPECT_NEAR(Area(out), 1 + 4 * 0.1 + kPi * 0.01, 1e-12);
  FreeSegmentList(square);
  FreeSegmentList(out);
}

TEST_F(Offsetting, PreparedSquareStartsInTheMiddleOfItsLongestSide) {
  ll_list* square = UnitSquare();
  ll_list* out = ll_create_list();
  // The last argument asks for the source to be prepared: its longest side is halved so that the
  // loop starts on a straight stretch and not at a corner. With equal sides the bottom one is
  // taken.
  OffsetSegments(square, out, 1, 0.1, 1);
  JoinOffsetCorners(square, out, 1, 1, 1, kCloseAccuracy);
  const std::vector<PathSegment> s = Segments(out);
  // Five lines, as one side is in halves, and four arcs. The joint between the halves needs no
  // arc, or there would be ten.
  ASSERT_EQ(s.size(), 9u);
  const double lengths[5] = {0.5, 1, 1, 1, 0.5};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(LineLength(s[2 * i]), lengths[i], 1e-12) << i;
  for (int i = 0; i < 4; ++i)
    ExpectCornerArc(s[2 * i + 1], i == 0 || i == 1 ? 1 : 0, i == 0 || i == 3 ? 0 : 1, 0.1, SEG_ARC_CCW);
  EXPECT_NEAR(s[0].start.x, 0.5, 1e-12);  // the joint of the two halves stays as it is
  EXPECT_NEAR(s[8].end.x, 0.5, 1e-12);
  FreeSegmentList(square);
  FreeSegmentList(out);
}

TEST_F(Offsetting, UnitSquareInsideAndSharpOutside) {
  struct Case {
    int side, arcCorners;
    double length, first;  // each side's length, the first corner's coordinate
  } cases[] = {{-1, 1, 0.8, 0.1}, {-1, 0, 0.8, 0.1}, {1, 0, 1.2, -0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side * 10 + c.arcCorners);
    ll_list* square = UnitSquare();
    ll_list* out = ll_create_list();
    OffsetSegments(square, out, c.side, 0.1, 0);
    // The sides are only trimmed or lengthened to their common point, so no segment is added.
    EXPECT_FALSE(JoinOffsetCorners(square, out, 1, c.side, c.arcCorners, kCloseAccuracy));
    const std::vector<PathSegment> s = Segments(out);
    ASSERT_EQ(s.size(), 4u);
    for (const PathSegment& q : s) {
      EXPECT_EQ(q.kind, SEG_LINE);
      EXPECT_NEAR(LineLength(q), c.length, 1e-12);
    }
    EXPECT_NEAR(s[0].start.x, c.first, 1e-12);
    EXPECT_NEAR(s[0].start.y, c.first, 1e-12);
    EXPECT_TRUE(IsClosedLoop(out));
    FreeSegmentList(square);
    FreeSegmentList(out);
  }
}

TEST_F(Offsetting, ArcsChangeTheirRadius) {
  struct Case {
    // The side is relative to travel, so the same side enlarges one kind of arc and shrinks the
    // other: the right of a counter-clockwise arc is away from its centre, 0.5 + 0.2 = 0.7, and
    // the right of a clockwise arc is towards it, 0.5 - 0.2 = 0.3.
    int kind, side;
    double distance, radius;  // radius 0: collapsed
  } cases[] = {
      {SEG_ARC_CCW, 1, 0.2, 0.7},
      {SEG_ARC_CCW, -1, 0.2, 0.3},
      {SEG_ARC_CW, 1, 0.2, 0.3},
      {SEG_ARC_CW, -1, 0.2, 0.7},
      // Inward by the radius or more: collapsed, never turned inside out.
      {SEG_ARC_CCW, -1, 0.5, 0.0},
      {SEG_ARC_CCW, -1, 0.7, 0.0},
      {SEG_ARC_CW, 1, 0.9, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.side * 10 + c.distance);
    // Quarter arcs of radius 0.5 about (1, 1) between (1.5, 1) and (1, 1.5).
    const PathSegment arc = c.kind == SEG_ARC_CCW ? Arc(c.kind, 1.5, 1, 1, 1.5, 1, 1)
                                                  : Arc(c.kind, 1, 1.5, 1.5, 1, 1, 1);
    ll_list* in = List({arc});
    ll_list* out = ll_create_list();
    OffsetSegments(in, out, c.side, c.distance, 0);
    const PathSegment o = Segments(out)[0];
    EXPECT_EQ(o.kind, c.kind);
    // Distances alone would also accept an arc mirrored through its centre. The scalar product of
    // the old and new start directions is 0.5 * radius when they agree, 0.35 for radius 0.7, and
    // negative when the arc has flipped.
    if (c.radius > 0) {
      EXPECT_NEAR(Dist(o.start.x, o.start.y, 1, 1), c.radius, 1e-12);
      EXPECT_NEAR(Dist(o.end.x, o.end.y, 1, 1), c.radius, 1e-12);
      // Still the same quarter: start and end in their own directions from the centre.
      EXPECT_NEAR((o.start.x - 1) * (arc.start.x - 1) + (o.start.y - 1) * (arc.start.y - 1), 0.5 * c.radius, 1e-12);
    } else {
      // One point, as far from both ends as the offset distance, on the centre's side.
      EXPECT_EQ(o.start.x, o.end.x);
      EXPECT_EQ(o.start.y, o.end.y);
      EXPECT_EQ(o.centre.x, o.end.x);
      // The point lies on the line through the centre and the chord's middle, (1.25, 1.25). At
      // distance 0.5 it is the centre itself; at 0.7 it has moved past it to about (0.823, 0.823).
      EXPECT_NEAR(Dist(o.start.x, o.start.y, 1.5, 1), c.distance, 1e-12);
      EXPECT_NEAR(Dist(o.start.x, o.start.y, 1, 1.5), c.distance, 1e-12);
      // The chord is the line x + y = 2.5. The mirrored point beyond it is just as far from both
      // ends and would pass the two checks above.
      EXPECT_LT(o.start.x + o.start.y, 2.5);
      if (c.distance == 0.5) {
        EXPECT_NEAR(Dist(o.start.x, o.start.y, 1, 1), 0.0, 1e-12);
      }
    }
    // Filled with values that no case produces, so a point left unwritten is noticed. OffsetPoint
    // must agree exactly with the end that OffsetSegments computed.
    geo_point_3d p{9, 9, 9};
    OffsetPoint(&arc, c.side, c.distance, 1, &p);
    EXPECT_EQ(p.x, o.end.x);
    EXPECT_EQ(p.y, o.end.y);
    FreeSegmentList(in);
    FreeSegmentList(out);
  }
}

TEST_F(Offsetting, CollapsedFilletsLeaveTheInsetSquare) {
  // A square with fillets of radius 0.1, offset inside by the fillet radius and beyond.
  for (double d : {0.1, 0.2}) {
    SCOPED_TRACE(d);
    ll_list* in = List({Line(0.1, 0, 0.9, 0), Arc(SEG_ARC_CCW, 0.9, 0, 1, 0.1, 0.9, 0.1), Line(1, 0.1, 1, 0.9),
                        Arc(SEG_ARC_CCW, 1, 0.9, 0.9, 1, 0.9, 0.9), Line(0.9, 1, 0.1, 1),
                        Arc(SEG_ARC_CCW, 0.1, 1, 0, 0.9, 0.1, 0.9), Line(0, 0.9, 0, 0.1),
                        Arc(SEG_ARC_CCW, 0, 0.1, 0.1, 0, 0.1, 0.1)});
    // The corner arcs put round the collapsed fillets' ends take the short way.
    ll_list* joined = ll_create_list();
    OffsetSegments(in, joined, -1, d, 0);
    JoinOffsetCorners(in, joined, 1, -1, 1, kCloseAccuracy);
    for (const PathSegment& s : Segments(joined)) {
      // A collapsed fillet is an arc with no radius, whose sweep means nothing, so it is left out.
      if (s.kind != SEG_LINE && Radius(s) > 0) {
        EXPECT_LT(Sweep(s), kPi);
      }
    }
    FreeSegmentList(joined);
    ll_list* out = ll_create_list();
    OffsetContour(in, out, -1, 1, d, 1, kCloseAccuracy);
    EXPECT_TRUE(IsClosedLoop(out));
    // The rounded corners vanish completely, leaving a sharp square with sides 0.8 or 0.6 and
    // areas 0.64 or 0.36.
    EXPECT_NEAR(Area(out), (1 - 2 * d) * (1 - 2 * d), 1e-9);
    double maxX, minX, maxY, minY;
    ASSERT_TRUE(GetSegmentListBox(out, &maxX, &minX, &maxY, &minY));
    EXPECT_NEAR(minX, d, 1e-9);
    EXPECT_NEAR(maxX, 1 - d, 1e-9);
    EXPECT_NEAR(minY, d, 1e-9);
    EXPECT_NEAR(maxY, 1 - d, 1e-9);
    // The finished contour goes to out, and nothing may stay behind in the shared list.
    EXPECT_EQ(g_loopList->count, 0u);
    FreeSegmentList(in);
    FreeSegmentList(out);
  }
}

// Inside offsets of a wavy contour whose small outward arcs collapse (radius about
// 0.26): every point of every loop kept lies at the offset distance from the contour.
TEST_F(Offsetting, InsideOffsetsOfAWavyContourKeepTheirDistance) {
  for (double d : {0.15, 0.6, 1.1}) {
    SCOPED_TRACE(d);
    ll_list* source = Wavy(240, 0, 0);
    ll_list* offset = ll_create_list();
    OffsetSegments(source, offset, -1, d, 1);
    JoinOffsetCorners(source, offset, 1, -1, 1, kCloseAccuracy);
    SplitOffsetLoop(offset, source, d);
    ASSERT_EQ(g_loopList->count, 1u);
    const ll_list* loop = g_loopList->head->value ? static_cast<const ll_list*>(g_loopList->head->value) : nullptr;
    EXPECT_TRUE(IsClosedLoop(loop, 1.5e-4));  // joints closer than OffsetPointCloseAccy stay
    // Start values beyond the range of real distances, so the first sample replaces both. With
    // both extremes within 1e-6 of d, the samples in between are too.
    double lowest = 1e300, highest = 0;
    for (const PathSegment& s : Segments(loop))
      for (const geo_point_2d& p : Sample(s, 6)) {
        const double dist = LoopDistance(p, source);
        lowest = std::fmin(lowest, dist);
        highest = std::fmax(highest, dist);
      }
    EXPECT_NEAR(lowest, d, 1e-6);
    EXPECT_NEAR(highest, d, 1e-6);
    FreeSegmentList(source);
    // The next distance expects exactly one loop in the list.
    FreeLoops(g_loopList);
  }
}

TEST_F(Offsetting, JointsAlreadyMeetingAreLeftAlone) {
  ll_list* source = List({Line(0, -1, 1, -1), Line(1, -1, 1, 1)});
  ll_list* offset = List({Line(0, 0, 1, 0), Line(1.00005, 0, 1, 1)});
  // The gap of 0.00005 counts as meeting: no end is moved and no arc is added.
  EXPECT_FALSE(JoinOffsetCorners(source, offset, 0, 1, 1, kCloseAccuracy));
  const std::vector<PathSegment> s = Segments(offset);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_DOUBLE_EQ(s[0].end.x, 1.0);
  EXPECT_DOUBLE_EQ(s[1].start.x, 1.00005);
  FreeSegmentList(source);
  FreeSegmentList(offset);
}

TEST_F(Offsetting, DegenerateSegmentsAreDropped) {
  // The first segment moves in z alone, so it has no direction in the plane to offset from. The
  // arc starts on its own centre and so has no radius. The middle line is the one that can be
  // offset.
  ll_list* in = List({{SEG_LINE, P3(0, 0, 0), P3(0, 0, 1), P3(0, 0), 1},
                      Line(0, 0, 1, 0),
                      Arc(SEG_ARC_CCW, 1, 1, 2, 2, 1, 1)});
  ll_list* out = ll_create_list();
  OffsetSegments(in, out, 1, 0.1, 0);
  // The dropped segments leave the source list too, so source and offset still match one to one,
  // as joining the corners needs.
  EXPECT_EQ(in->count, 1u);
  ASSERT_EQ(out->count, 1u);
  EXPECT_NEAR(Segments(out)[0].start.y, -0.1, 1e-12);
  FreeSegmentList(in);
  FreeSegmentList(out);
}

TEST_F(Offsetting, IntersectLinesParameterBounds) {
  const geo_segment a{{0, 0}, {1, 0}};
  geo_point_2d p;
  // The first line has unit length, so the overshoot is also the excess of its parameter over 1:
  // 1e-7 is accepted and 3e-7 is not.
  const geo_segment inside{{1.0000001, -1}, {1.0000001, 1}}, beyond{{1.0000003, -1}, {1.0000003, 1}};
  ASSERT_TRUE(IntersectLines2D(&a, &inside, &p));
  // The crossing is reported where it really is, not pulled back to the segment's end.
  EXPECT_NEAR(p.x, 1.0000001, 1e-15);
  EXPECT_EQ(p.y, 0.0);
  EXPECT_FALSE(IntersectLines2D(&a, &beyond, &p));
  const geo_segment parallel{{0, 1}, {1, 1}};
  EXPECT_FALSE(IntersectLines2D(&a, &parallel, &p));
}

TEST_F(Offsetting, NearTangentPointsCountAsOne) {
  const PathSegment arc = Arc(SEG_ARC_CCW, 1, 0, -1, 0, 0, 0);
  struct Case {
    double half;  // half the distance between the two crossings
    int units, count;
  } cases[] = {{2.5e-7, 0, 1}, {1e-6, 0, 2}, {1e-6, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.half);
    g_settingsUnits = c.units;
    // The height at which a horizontal line cuts the unit circle at x = -half and x = half, just
    // below the top.
    const double y = std::sqrt(1 - c.half * c.half);
    const PathSegment line = Line(-5, y, 5, y);
    geo_point_2d p1, p2;
    int count = 0;
    EXPECT_TRUE(IntersectSegments(&line, &arc, &p1, &p2, &count));
    EXPECT_EQ(count, c.count);
    EXPECT_NEAR(p1.y, y, 1e-12);
  }
}

TEST_F(Offsetting, TangentsMeetingAtSmallAnglesAreNotParallel) {
  const double theta = 0.03 * kPi / 180;
  double t1 = 0, t2 = 0;
  const geo_point_3d p1 = P3(0, 0), p2 = P3(0.02, 0.001);
  const geo_point_3d d1 = P3(0.01, 0), d2 = P3(0.01 * std::cos(theta), 0.01 * std::sin(theta));
  // Zero means that the lines meet. At 0.03 degrees they do so far behind both points: t2 is about
  // -191 and the meeting point has x near -1.89.
  ASSERT_EQ(TangentLinesMeet(p1, d1, p2, d2, &t1, &t2), 0);
  EXPECT_NEAR(p1.x + t1 * d1.x, p2.x + t2 * d2.x, 1e-9);
  EXPECT_NEAR(p1.y + t1 * d1.y, p2.y + t2 * d2.y, 1e-12);
  EXPECT_EQ(TangentLinesMeet(p1, d1, p2, P3(0.02, 0), &t1, &t2), 1);
  // The angle must decide, not the bare cross product. This product is 1e-4, far larger than the
  // 5.2e-8 of the short tangents above, yet these lines are the ones to be called parallel.
  EXPECT_EQ(TangentLinesMeet(p1, P3(100, 0), p2, P3(100, 1e-6), &t1, &t2), 1);  // 1e-8 rad
  // A tangent without length has no direction and is treated like a parallel one.
  EXPECT_EQ(TangentLinesMeet(p1, P3(0, 0), p2, d2, &t1, &t2), 1);
}

// A polyline of 0.01-inch pieces turning 0.03 degrees to the left at each joint.
std::vector<geo_point_2d> FinePolyline(int pieces) {
  std::vector<geo_point_2d> pts{{0, 0}};
  double heading = 0;
  for (int i = 0; i < pieces; ++i) {
    pts.push_back({pts.back().x + 0.01 * std::cos(heading), pts.back().y + 0.01 * std::sin(heading)});
    heading += 0.03 * kPi / 180;
  }
  return pts;
}

// Every segment must carry mark 1, and the sampled points must be neither nearer nor farther than
// d. The closed flag adds the side from the last point back to the first to the polyline measured
// against.
void ExpectAtDistance(const ll_list* out, const std::vector<geo_point_2d>& pts, bool closed, double d) {
  double lowest = 1e300, highest = 0;
  for (const PathSegment& s : Segments(out)) {
    EXPECT_EQ(s.mark, 1);
    for (const geo_point_2d& p : Sample(s, 4)) {
      const double dist = PolylineDistance(p, pts, closed);
      lowest = std::fmin(lowest, dist);
      highest = std::fmax(highest, dist);
    }
  }
  EXPECT_NEAR(lowest, d, 1e-7);
  EXPECT_NEAR(highest, d, 1e-7);
}

TEST_F(Offsetting, FineInchPolylineOffsetsToOneContour) {
  const std::vector<geo_point_2d> pts = FinePolyline(300);
  ll_list* in = ll_create_list();
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) Append(in, Line(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y));
  ll_list* out = ll_create_list();
  // The polyline turns left, so its right side opens at each joint by about 0.25 * 0.000524 =
  // 1.3e-4. Gaps this small must still be closed, or the result would fall into 300 loose lines.
  // The 0 after the side marks an open contour.
  OffsetContour(in, out, 1, 0, 0.25, 1, kCloseAccuracy);  // the convex side: every joint gapes
  const std::vector<PathSegment> s = Segments(out);
  ASSERT_EQ(s.size(), 599u);  // 300 lines and 299 corner arcs
  for (std::size_t i = 1; i < s.size(); ++i)
    ASSERT_LT(Dist(s[i - 1].end.x, s[i - 1].end.y, s[i].start.x, s[i].start.y), 1e-12);
  ExpectAtDistance(out, pts, false, 0.25);
  FreeSegmentList(in);
  FreeSegmentList(out);

  // Closed by a chord: a convex loop whose outside offset has the Steiner area.
  ll_list* closed = Polygon(pts);
  const double area = Area(closed);
  double perimeter = 0;
  for (const PathSegment& q : Segments(closed)) perimeter += LineLength(q);
  ll_list* ring = ll_create_list();
  OffsetContour(closed, ring, 1, 1, 0.25, 1, kCloseAccuracy);
  ASSERT_GT(ring->count, 300u);
  EXPECT_TRUE(IsClosedLoop(ring));
  // Round a closed convex loop the corner arcs turn through 360 degrees in total, whatever the
  // number of corners, so they add one full disc: pi * 0.25 * 0.25.
  EXPECT_NEAR(Area(ring), area + perimeter * 0.25 + kPi * 0.0625, 1e-9);
  ExpectAtDistance(ring, pts, true, 0.25);
  FreeSegmentList(closed);
  FreeSegmentList(ring);
}

TEST_F(Offsetting, ClockwiseArcsTakeTheirRadiusFromTheStart) {
  // The end lies a little off the start's circle (radius 1.01 at 240 degrees).
  const PathSegment arc = Arc(SEG_ARC_CW, 0, 1, -0.505, -0.874685657, 0, 0);
  geo_arc kernelArc;
  SegmentToArc(&arc, &kernelArc);
  EXPECT_DOUBLE_EQ(kernelArc.radius, 1.0);
  // Clockwise from 90 down to -120 degrees, which is 210, at radius 1; the end's radius of 1.01
  // would make it 1% longer.
  EXPECT_NEAR(SegmentLength(&arc), 210 * kPi / 180, 1e-8);
  ll_list* loop = List({arc});
  double maxX, minX, maxY, minY;
  GetSegmentListBox(loop, &maxX, &minX, &maxY, &minY);
  // The arc passes through (1, 0) and (0, -1), so these limits show the radius in use. The left
  // limit is the end point as given, off the circle.
  EXPECT_DOUBLE_EQ(maxX, 1.0);
  EXPECT_DOUBLE_EQ(minY, -1.0);
  EXPECT_DOUBLE_EQ(maxY, 1.0);
  EXPECT_DOUBLE_EQ(minX, -0.505);
  const PathSegment axis = Line(0, 0, 2, 0);
  geo_point_2d p1, p2;
  int count = 0;
  ASSERT_TRUE(IntersectSegments(&axis, &arc, &p1, &p2, &count));
  EXPECT_NEAR(p1.x, 1.0, 1e-12);
  ll_list* chords = ll_create_list();
  ArcToChords(&arc, chords, 8 * kPi / 180);
  const std::vector<PathSegment> c = Segments(chords);
  EXPECT_EQ(c.size(), 27u);  // ceil(210 / 8)
  // Starts are checked, not ends, because the last chord ends on the given end point at radius
  // 1.01.
  for (std::size_t i = 1; i < c.size(); ++i) EXPECT_NEAR(Dist(c[i].start.x, c[i].start.y, 0, 0), 1.0, 1e-12);
  FreeSegmentList(loop);
  FreeSegmentList(chords);
}

// Every point of the outside offset of a convex polygon by d lies at least d from it;
// with round corners exactly d, and the area follows Steiner's formula.
TEST_F(Offsetting, RandomConvexPolygonsOffsetOutward) {
  // A fixed seed, so a failing trial can be run again by its number.
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int trial = 0; trial < 120; ++trial) {
    SCOPED_TRACE(trial);
    // Between 3 and 14 corners.
    const int n = 3 + static_cast<int>(unit(random) * 12);
    const double a = 0.5 + 4 * unit(random), b = 0.5 + 4 * unit(random);
    const double cx = 20 * unit(random) - 10, cy = 20 * unit(random) - 10;
    std::vector<double> angles(n);
    for (double& t : angles) t = 2 * kPi * unit(random);
    // Points of an ellipse taken by rising angle form a convex, counter-clockwise polygon, which
    // makes side 1 the outside and keeps the area formula valid.
    std::sort(angles.begin(), angles.end());
    std::vector<geo_point_2d> pts;
    for (double t : angles) pts.push_back({cx + a * std::cos(t), cy + b * std::sin(t)});
    ll_list* polygon = Polygon(pts);
    const double area = Area(polygon);
    double perimeter = 0;
    for (const PathSegment& q : Segments(polygon)) perimeter += LineLength(q);
    const double d = 0.01 + 2 * unit(random);
    // Even trials have sharp corners, odd ones round.
    const int arcCorners = trial % 2;
    ll_list* out = ll_create_list();
    OffsetContour(polygon, out, 1, 1, d, arcCorners, kCloseAccuracy);
    ASSERT_TRUE(IsClosedLoop(out, 1e-9));
    double lowest = 1e300, highest = 0;
    for (const PathSegment& s : Segments(out)) {
      EXPECT_EQ(s.mark, 1);
      for (const geo_point_2d& p : Sample(s)) {
        const double dist = PolylineDistance(p, pts, true);
        lowest = std::fmin(lowest, dist);
        highest = std::fmax(highest, dist);
      }
    }
    // Holds for both kinds of corner. A sharp corner reaches farther than d from the polygon, so
    // the upper limit and the area are checked for round ones alone.
    EXPECT_GE(lowest, d - 1e-7);
    if (arcCorners) {
      EXPECT_LE(highest, d + 1e-7);
      // The tolerance grows with the area, since rounding errors grow with the size of the
      // polygon.
      EXPECT_NEAR(Area(out), area + perimeter * d + kPi * d * d, 1e-7 * (1 + area));
    }
    FreeSegmentList(polygon);
    FreeSegmentList(out);
  }
}

}  // namespace
