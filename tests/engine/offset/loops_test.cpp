/*
 * Checks how closed segment loops are oriented, split, classified and combined, using shapes whose
 * areas, boxes and crossings can be worked out by hand. Results mostly come back through shared
 * state: the pieces of a split are read from g_loopList, and combined loops wait inside the
 * processes of g_pocketState.processList until TakeCombined or CollectMergedLoop takes them out. A
 * test that runs two operations therefore has to empty these lists in between, or its counts and
 * area sums would mix both results. Signed area, positive for counter-clockwise loops, shows size
 * and direction at once. The last test repeats a larger mixed workload with the box filter on and
 * off and wants identical segments.
 */
#include "engine/offset/loops.h"

#include "engine/offset/offset.h"
#include "engine/paths/path_moves.h"
#include "engine/paths/segment_geometry.h"
#include "tests/engine/engine_fixture.h"

#include <cstring>

namespace {

using namespace engine_test;

class LoopOps : public EngineTest {};

// With x0 < x1 and y0 < y1 the corners run counter-clockwise, so the signed area is positive and
// the right of travel is outside.
ll_list* Square(double x0, double y0, double x1, double y1) {
  return Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The ASSERT leaves this helper but not the calling test, which goes on after a list without a
// box.
void ExpectBox(const ll_list* loop, double minX, double minY, double maxX, double maxY, double tol = 1e-9) {
  double ax, nx, ay, ny;
  // The box comes back with each maximum before its minimum, x before y; swapping two of these
  // pointers would still compile.
  ASSERT_TRUE(GetSegmentListBox(loop, &ax, &nx, &ay, &ny));
  EXPECT_NEAR(nx, minX, tol);
  EXPECT_NEAR(ny, minY, tol);
  EXPECT_NEAR(ax, maxX, tol);
  EXPECT_NEAR(ay, maxY, tol);
}

// Points are compared byte by byte, so a loop that was recomputed to nearly the same values, or
// that has -0.0 in place of 0.0, counts as changed. Going field by field keeps padding inside
// PathSegment out of the comparison.
bool SameSegments(const std::vector<PathSegment>& a, const std::vector<PathSegment>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const PathSegment &p = a[i], &q = b[i];
    if (p.kind != q.kind || p.mark != q.mark || std::memcmp(&p.start, &q.start, sizeof p.start) ||
        std::memcmp(&p.end, &q.end, sizeof p.end) || std::memcmp(&p.centre, &q.centre, sizeof p.centre))
      return false;
  }
  return true;
}

// The loops the last combination made, taken out of their processes.
std::vector<ll_list*> TakeCombined() {
  // Drains the process list and hands the loops to the caller, who has to free them. A null
  // process list gives an empty result.
  std::vector<ll_list*> loops;
  ll_list* processes = g_pocketState.processList;
  while (processes && processes->count) {
    auto* process = static_cast<PocketProcess*>(ll_remove_list_item(processes, LL_HEAD, 0));
    // The loops are unlinked first, so they no longer belong to the process when it is freed.
    while (process->loops.count)
      loops.push_back(static_cast<ll_list*>(ll_remove_list_item(&process->loops, LL_HEAD, 0)));
    FreeProcess(process);
  }
  return loops;
}

TEST_F(LoopOps, ClockwiseSquareTurnsCounterClockwise) {
  for (int units : {0, 1}) {
    SCOPED_TRACE(units);
    ll_list* square = Polygon({{0, 0}, {0, 1}, {1, 1}, {1, 0}});  // clockwise
    const std::vector<PathSegment> before = Segments(square);
    // The square already runs clockwise, so asking for direction -1 must leave it untouched to the
    // last bit.
    OrientLoop(square, -1, units, kCloseAccuracy);
    EXPECT_TRUE(SameSegments(Segments(square), before));
    OrientLoop(square, 1, units, kCloseAccuracy);
    const std::vector<PathSegment> s = Segments(square);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].start.x, 0.0);  // the old first segment, from its old end
    EXPECT_EQ(s[0].start.y, 1.0);
    EXPECT_EQ(s[0].end.y, 0.0);
    // Next comes the old last segment, (1, 0) to (0, 0), turned round: reversing flips the order
    // of the others but keeps the first segment in front.
    EXPECT_EQ(s[1].start.y, 0.0);
    EXPECT_EQ(s[1].end.x, 1.0);
    EXPECT_TRUE(IsClosedLoop(square));
    EXPECT_NEAR(Area(square), 1.0, 1e-12);
    FreeSegmentList(square);
  }
  // Reversing an arc has to switch its kind as well as swap its ends; with the kind left clockwise
  // it would run round the other side of its circle.
  ll_list* circle = Circle(0, 0, 2, SEG_ARC_CW);
  OrientLoop(circle, 1, UNITS_INCH, kCloseAccuracy);
  for (const PathSegment& q : Segments(circle)) EXPECT_EQ(q.kind, SEG_ARC_CCW);
  EXPECT_NEAR(Area(circle), 4 * kPi, 1e-9);
  FreeSegmentList(circle);
}

TEST_F(LoopOps, NarrowHShapeSplitsIntoItsUprights) {
  // The uprights are 1 wide and the bar between them is 0.2 high, from y = 1.4 to 1.6. An inset of
  // 0.2 from both sides needs 0.4, so the bar cannot survive while the uprights can.
  ll_list* h =
      Polygon({{0, 0}, {1, 0}, {1, 1.4}, {2, 1.4}, {2, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1.6}, {1, 1.6}, {1, 3}, {0, 3}});
  OrientLoop(h, -1, UNITS_INCH, kCloseAccuracy);  // a pocket boundary: clockwise, offset to the right moves inward
  ll_list* offset = ll_create_list();
  OffsetSegments(h, offset, 1, 0.2, 1);
  JoinOffsetCorners(h, offset, 1, 1, 1, kCloseAccuracy);
  EXPECT_TRUE(SplitOffsetLoop(offset, h, 0.2));
  std::vector<ll_list*> loops = Loops(g_loopList);
  ASSERT_EQ(loops.size(), 2u);  // the folded bar is dropped
  // The corner arcs about (1, 1.4) and (1, 1.6) meet sqrt(0.2^2 - 0.1^2) short of the bar.
  const double reach = std::sqrt(0.03);
  // Sorted by their left edge, so the checks below do not depend on the order in which the split
  // stored the loops.
  std::sort(loops.begin(), loops.end(), [](const ll_list* a, const ll_list* b) {
    double ax, nx, ay, ny, bx, mx, by, my;
    GetSegmentListBox(a, &ax, &nx, &ay, &ny);
    GetSegmentListBox(b, &bx, &mx, &by, &my);
    return nx < mx;
  });
  // Away from the bar the inset upright ends at x = 0.8. At the bar's mouth there is no wall to
  // keep clear of, so the loop bulges to 1 - 0.1732 = 0.8268, and that sets the right side of its
  // box.
  ExpectBox(loops[0], 0.2, 0.2, 1 - reach, 2.8);
  ExpectBox(loops[1], 2 + reach, 0.2, 2.8, 2.8);
  for (const ll_list* loop : loops) {
    EXPECT_TRUE(IsClosedLoop(loop));
    EXPECT_TRUE(IsValidOffsetLoop(loop, h, 0.2));
    EXPECT_LT(Area(loop), 0);  // clockwise like the boundary
  }
  FreeSegmentList(h);
}

TEST_F(LoopOps, OffsetValidity) {
  ll_list* source = Square(0, 0, 1, 1);
  ll_list* inset = Square(0.1, 0.1, 0.9, 0.9);
  ll_list* crossing = Square(0.5, 0.5, 1.5, 1.5);
  ll_list* empty = ll_create_list();
  EXPECT_TRUE(IsValidOffsetLoop(inset, source, 0.1));
  EXPECT_FALSE(IsValidOffsetLoop(inset, source, 0.2));  // midpoints too near
  // These squares cross at (1, 0.5) and (0.5, 1), which are also midpoints of two sides of the
  // tested loop, so even a distance of 0.01 is not kept.
  EXPECT_FALSE(IsValidOffsetLoop(crossing, source, 0.01));
  EXPECT_FALSE(IsValidOffsetLoop(empty, source, 0.1));
  // The same loop passed with distance 0.1 above; a mark of -1 on one segment is enough to reject
  // it.
  static_cast<PathSegment*>(inset->tail->value)->mark = -1;
  EXPECT_FALSE(IsValidOffsetLoop(inset, source, 0.1));
  for (ll_list* l : {source, inset, crossing, empty}) FreeSegmentList(l);
}

TEST_F(LoopOps, FigureEightSplitsIntoItsLobes) {
  // The two diagonals cross at (1, 1), which gives two triangles of area 1 that are travelled in
  // opposite directions.
  ll_list* eight = Polygon({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
  EXPECT_TRUE(SplitSelfIntersections(eight, 0, 1));
  EXPECT_EQ(eight->count, 4u);  // only tested
  EXPECT_TRUE(SplitSelfIntersections(eight, 1, 1));
  ASSERT_EQ(g_loopList->count, 1u);
  const ll_list* lobe = Loops(g_loopList)[0];
  EXPECT_TRUE(IsClosedLoop(eight));
  EXPECT_TRUE(IsClosedLoop(lobe));
  // The loop passed in keeps the part holding its first point, (0, 0), (1, 1), (0, 2), which is
  // counter-clockwise. The part cut off, (1, 1), (2, 2), (2, 0), is clockwise, and the two areas
  // add up to the figure's zero.
  EXPECT_NEAR(Area(eight), 1.0, 1e-12);
  EXPECT_NEAR(Area(lobe), -1.0, 1e-12);
  FreeSegmentList(eight);
}

// A seven-pointed star drawn in one line crosses itself fourteen times.
ll_list* Star() {
  std::vector<geo_point_2d> pts;
  // Each step goes 3/7 of a turn, so a side crosses four others: 7 * 4 / 2 = 14 crossings.
  for (int k = 0; k < 7; ++k) pts.push_back({std::cos(k * 3 * 2 * kPi / 7), std::sin(k * 3 * 2 * kPi / 7)});
  return Polygon(pts);
}

// Cutting a loop at a crossing keeps the sum of the signed areas.
double TotalArea(const ll_list* loop) {
  // Counts whatever is in g_loopList, so the list may hold nothing but pieces of this loop.
  double area = Area(loop);
  for (const ll_list* piece : Loops(g_loopList)) area += Area(piece);
  return area;
}

TEST_F(LoopOps, SplittingSelfIntersectionsIsBounded) {
  ll_list* star = Star();
  const double area = Area(star);
  // The last argument limits the number of cuts. With none allowed the result is false and no
  // piece is made, although the star does cross itself.
  EXPECT_FALSE(SplitAllSelfIntersections(star, 1, 0));
  EXPECT_EQ(EngineLoopList()->count, 0u);
  // True reports that a cut was made, not that the loop is now simple: the unlimited run below
  // finds more to cut in the same star.
  EXPECT_TRUE(SplitAllSelfIntersections(star, 1, 1));
  EXPECT_EQ(g_loopList->count, 1u);
  EXPECT_NEAR(TotalArea(star), area, 1e-12);
  FreeSegmentList(star);
  // Without this the pieces of the first star would be added to the total area of the second.
  FreeLoops(g_loopList);

  star = Star();
  EXPECT_TRUE(SplitAllSelfIntersections(star, 1));
  EXPECT_GT(g_loopList->count, 1u);
  EXPECT_NEAR(TotalArea(star), area, 1e-12);
  EXPECT_FALSE(SplitSelfIntersections(star, 0, 1));
  for (ll_list* loop : Loops(g_loopList)) {
    EXPECT_TRUE(IsClosedLoop(loop));
    EXPECT_FALSE(SplitSelfIntersections(loop, 0, 1));
  }
  FreeSegmentList(star);
}

TEST_F(LoopOps, PointsNearArcsAreJudgedByTheTrueArc) {
  // A quarter arc cut at 8 degrees gives 12 chords of 7.5 degrees, so the first chord's middle is
  // at 3.75 degrees. There the chord is cos(3.75) = 0.9979 from the centre, so a point at radius
  // 0.999 lies beyond the chord yet within the arc.
  const double chordMid = 3.75 * kPi / 180;  // middle of the first of twelve chords
  for (int kind : {SEG_ARC_CCW, SEG_ARC_CW}) {
    SCOPED_TRACE(kind);
    ll_list* circle = Circle(0, 0, 1, kind);
    auto at = [](double r, double a) { return geo_point_2d{r * std::cos(a), r * std::sin(a)}; };
    EXPECT_EQ(PointInLoop(at(0.999, chordMid), circle), GEO_INSIDE);  // between chord and arc
    EXPECT_EQ(PointInLoop(at(1.0, chordMid), circle), GEO_ON_OUTLINE);
    EXPECT_EQ(PointInLoop(at(1.0005, chordMid), circle), GEO_OUTSIDE);
    EXPECT_EQ(PointInLoop(at(0.5, 1.0), circle), GEO_INSIDE);
    EXPECT_EQ(PointInLoop(at(3, 1.0), circle), GEO_OUTSIDE);
    FreeSegmentList(circle);
  }
  // A square with a half-disc bitten out of its bottom side (a clockwise arc).
  ll_list* bitten = List({Line(0, 0, 0.5, 0), Arc(SEG_ARC_CW, 0.5, 0, 1.5, 0, 1, 0), Line(1.5, 0, 2, 0),
                          Line(2, 0, 2, 2), Line(2, 2, 0, 2), Line(0, 2, 0, 0)});
  // 180 / 8 = 22.5 gives 23 chords, and mid is the middle of the first one, near (0.5, 0). Its
  // distance from (1, 0) is about 0.4988, so the point at 0.4995 lies between chord and arc. Here
  // that strip belongs to the bite, so the answer is the reverse of the circle's.
  const double step = kPi / 23, mid = kPi - step / 2;  // 23 chords over 180 degrees
  EXPECT_EQ(PointInLoop({1 + 0.4995 * std::cos(mid), 0.4995 * std::sin(mid)}, bitten), GEO_OUTSIDE);
  EXPECT_EQ(PointInLoop({1 + 0.5 * std::cos(mid), 0.5 * std::sin(mid)}, bitten), GEO_ON_OUTLINE);
  EXPECT_EQ(PointInLoop({1 + 0.6 * std::cos(mid), 0.6 * std::sin(mid)}, bitten), GEO_INSIDE);
  EXPECT_EQ(PointInLoop({1, 0.3}, bitten), GEO_OUTSIDE);
  EXPECT_EQ(PointInLoop({2, 1}, bitten), GEO_ON_OUTLINE);
  FreeSegmentList(bitten);

  ll_list* chords = ll_create_list();
  const PathSegment quarter = Arc(SEG_ARC_CCW, 1, 0, 0, 1, 0, 0);
  ArcToChords(&quarter, chords, 8 * kPi / 180);
  EXPECT_EQ(chords->count, 12u);
  // Compared exactly: the last chord has to end on the arc's own end point, or the chain would no
  // longer meet the next segment.
  EXPECT_EQ(static_cast<PathSegment*>(chords->tail->value)->end.y, 1.0);
  FreeSegmentList(chords);
}

TEST_F(LoopOps, Containment) {
  ll_list* outer = Square(0, 0, 4, 4);
  ll_list* inner = Square(1, 1, 2, 2);
  ll_list* touching = Square(0, 1, 1, 2);  // shares part of an edge with outer
  ll_list* crossing = Square(3, 3, 5, 5);
  ll_list* apart = Square(6, 6, 7, 7);
  ll_list* empty = ll_create_list();
  EXPECT_EQ(LoopContains(outer, inner), LOOP_A_HOLDS_B);
  EXPECT_EQ(LoopContains(inner, outer), LOOP_B_HOLDS_A);
  EXPECT_EQ(LoopContains(outer, touching), LOOP_A_HOLDS_B);  // a midpoint on the edge counts as inside
  // Crossing loops and separate loops get the same answer; telling them apart takes
  // LoopsIntersect.
  EXPECT_EQ(LoopContains(outer, crossing), LOOPS_APART);
  EXPECT_EQ(LoopContains(outer, apart), LOOPS_APART);
  EXPECT_EQ(LoopContains(outer, empty), LOOPS_APART);
  EXPECT_TRUE(LoopsIntersect(outer, crossing));
  EXPECT_FALSE(LoopsIntersect(outer, inner));
  EXPECT_FALSE(LoopsIntersect(outer, empty));
  for (ll_list* l : {outer, inner, touching, crossing, apart, empty}) FreeSegmentList(l);
}

TEST_F(LoopOps, SortingByContainmentKeepsTheOutermostAndItsContents) {
  ll_list* loops = ll_create_list();
  // The outermost square is added third and must come out first. The square at (6, 6) lies in no
  // other and holds none, so it is the one dropped.
  for (ll_list* l : {Square(6, 6, 7, 7), Square(1, 1, 2, 2), Square(0, 0, 4, 4), Square(2.5, 2.5, 3, 3)})
    ll_add_list_item(loops, LL_TAIL, l, 0);
  ASSERT_TRUE(SortLoopsByContainment(loops));
  const std::vector<ll_list*> kept = Loops(loops);
  ASSERT_EQ(kept.size(), 3u);
  ExpectBox(kept[0], 0, 0, 4, 4);
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(LoopContains(kept[0], kept[i]), LOOP_A_HOLDS_B);

  ll_list* unrelated = ll_create_list();
  for (ll_list* l : {Square(0, 0, 1, 1), Square(2, 0, 3, 1), Square(4, 0, 5, 1)})
    ll_add_list_item(unrelated, LL_TAIL, l, 0);
  EXPECT_FALSE(SortLoopsByContainment(unrelated));
  // When no loop holds another the sort fails, and the list keeps its three loops for the caller.
  EXPECT_EQ(unrelated->count, 3u);
  for (ll_list* l : {loops, unrelated}) {
    // FreeLoops empties the list but leaves the list itself, which needs its own ll_destroy_list.
    FreeLoops(l);
    ll_destroy_list(l);
  }
}

TEST_F(LoopOps, SquareMinusCircle) {
  ll_list* square = Square(0, 0, 2, 2);
  ll_list* circle = Circle(1, 0.2, 0.5, SEG_ARC_CCW);
  const std::vector<PathSegment> squareBefore = Segments(square), circleBefore = Segments(circle);
  // Arbitrary values that differ from each other, so the new process can be seen to take its
  // parent from currentProcess and its id from lastProcessId + 1 = 8.
  g_pocketState.currentProcess = 3;
  g_pocketState.lastProcessId = 7;
  ASSERT_EQ(CombineLoops(square, circle, COMBINE_DIFFERENCE), COMBINE_DONE);
  EXPECT_TRUE(SameSegments(Segments(square), squareBefore));
  EXPECT_TRUE(SameSegments(Segments(circle), circleBefore));
  ASSERT_EQ(g_pocketState.processList->count, 1u);
  const auto* process = static_cast<const PocketProcess*>(g_pocketState.processList->head->value);
  EXPECT_EQ(process->parent, 3);
  EXPECT_EQ(process->id, 8);
  EXPECT_EQ(process->siblings, 1);
  // This frees the process, so its fields are read above.
  const std::vector<ll_list*> loops = TakeCombined();
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_TRUE(IsClosedLoop(loops[0]));
  const double r = 0.5, h = 0.2;
  // The circle's centre is 0.2 above the square's bottom side, so a cap sticks out below: 0.25 *
  // acos(0.4) - 0.2 * sqrt(0.21) = 0.198. The bite is the circle's 0.785 less this cap, leaving an
  // area of about 3.413.
  const double below = r * r * std::acos(h / r) - h * std::sqrt(r * r - h * h);
  EXPECT_NEAR(Area(loops[0]), 4 - (kPi * r * r - below), 1e-9);
  for (const PathSegment& s : Segments(loops[0])) {
    if (s.kind != SEG_LINE) {
      EXPECT_EQ(s.kind, SEG_ARC_CW);  // the bite runs against the circle
    }
  }
  FreeSegmentList(loops[0]);
  FreeSegmentList(square);
  FreeSegmentList(circle);
}

TEST_F(LoopOps, UnionOfTwoCircles) {
  ll_list* a = Circle(0, 0, 1, SEG_ARC_CCW);
  ll_list* b = Circle(1, 0, 1, SEG_ARC_CCW);
  ASSERT_EQ(CombineLoops(a, b, COMBINE_UNION), COMBINE_DONE);
  // Takes the outer loop out of the processes and leaves their list empty; the test then owns the
  // loop.
  ll_list* merged = CollectMergedLoop();
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(g_pocketState.leftoverList->count, 0u);
  EXPECT_EQ(g_pocketState.processList->count, 0u);
  EXPECT_TRUE(IsClosedLoop(merged));
  // The centres are one radius apart, so each half of the overlap is a 120 degree sector less its
  // triangle: pi / 3 - 0.433. The overlap of 1.228 is counted twice in 2 * pi, hence one
  // subtraction.
  const double lens = 2 * (kPi / 3 - 0.5 * std::sqrt(0.75));
  EXPECT_NEAR(Area(merged), 2 * kPi - lens, 1e-9);
  ExpectBox(merged, -1, -1, 2, 1);
  FreeSegmentList(merged);
  FreeSegmentList(a);
  FreeSegmentList(b);
}

TEST_F(LoopOps, UnionWithAHoleLeavesTheHoleOver) {
  ll_list* a = Polygon({{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 2}, {3, 2}, {3, 3}, {0, 3}});
  ll_list* b = Polygon({{2, -0.5}, {5, -0.5}, {5, 3.5}, {2, 3.5}, {2, 1.8}, {4, 1.8}, {4, 1.2}, {2, 1.2}});
  ASSERT_EQ(CombineLoops(a, b, COMBINE_UNION), COMBINE_DONE);
  EXPECT_EQ(g_pocketState.processList->count, 2u);
  ll_list* outer = CollectMergedLoop();
  ASSERT_NE(outer, nullptr);
  // The outlines are 3 by 3 and 3 by 4 and overlap in 1 by 3: 9 + 12 - 3 = 18, with the slots
  // ignored.
  EXPECT_NEAR(Area(outer), 18.0, 1e-9);
  ASSERT_EQ(g_pocketState.leftoverList->count, 1u);
  // The two slots face each other and close into one hole: 1 of a's slot lies left of b, 0.6 is
  // common to both slots, and 0.6 of b's slot lies right of a. The hole's direction is left open,
  // hence the absolute value.
  EXPECT_NEAR(std::fabs(Area(Loops(g_pocketState.leftoverList)[0])), 2.2, 1e-9);
  FreeSegmentList(outer);
  FreeSegmentList(a);
  FreeSegmentList(b);
}

TEST_F(LoopOps, LoopsThatOnlyTouchFormNoLoop) {
  // Two squares sharing an edge: their union is the rectangle; their difference has no
  // crossing piece to close a loop, and both inputs stay as they are.
  ll_list* left = Square(0, 0, 1, 1);
  ll_list* right = Square(1, 0, 2, 1);
  const std::vector<PathSegment> leftBefore = Segments(left);
  EXPECT_EQ(CombineLoops(left, right, COMBINE_DIFFERENCE), COMBINE_NO_LOOP);
  EXPECT_TRUE(g_pocketState.processList == nullptr || g_pocketState.processList->count == 0);
  EXPECT_TRUE(SameSegments(Segments(left), leftBefore));
  ASSERT_EQ(CombineLoops(left, right, COMBINE_UNION), COMBINE_DONE);
  const std::vector<ll_list*> loops = TakeCombined();
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_TRUE(IsClosedLoop(loops[0]));
  EXPECT_NEAR(Area(loops[0]), 2.0, 1e-12);
  ExpectBox(loops[0], 0, 0, 2, 1);
  FreeSegmentList(loops[0]);

  // The centres are 2 apart, the sum of the radii, so the circles share a single point. That
  // counts as meeting without forming a loop, while the far circle gives COMBINE_NO_CROSSING.
  const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
  ll_list* one = Circle(0, 0, 1, SEG_ARC_CCW);
  ll_list* other = Circle(2 * c, 2 * s, 1, SEG_ARC_CCW);  // touching at (cos 30, sin 30)
  ll_list* far = Circle(5, 5, 1, SEG_ARC_CCW);
  EXPECT_EQ(CombineLoops(one, other, COMBINE_UNION), COMBINE_NO_LOOP);
  EXPECT_EQ(CombineLoops(one, far, COMBINE_UNION), COMBINE_NO_CROSSING);
  EXPECT_EQ(CollectMergedLoop(), nullptr);
  for (ll_list* l : {left, right, one, other, far}) FreeSegmentList(l);
}

struct Outcome {
  // Copies by value, so two runs can be compared after their lists have been freed.
  std::vector<std::vector<PathSegment>> loops;
  std::vector<int> classes;
  int combined = -1;
};

Outcome RunAll() {
  Outcome out;
  for (double d : {0.15, 0.6, 1.1}) {
    ll_list* source = Wavy(240, 0, 0);
    // Turned clockwise, the contour has its inside on the right, so side 1 below is an inward
    // offset.
    OrientLoop(source, -1, UNITS_INCH, kCloseAccuracy);
    ll_list* offset = ll_create_list();
    OffsetSegments(source, offset, 1, d, 1);
    JoinOffsetCorners(source, offset, 1, 1, 1, kCloseAccuracy);
    SplitOffsetLoop(offset, source, d);
    for (ll_list* loop : Loops(g_loopList)) out.loops.push_back(Segments(loop));
    // Emptied for every distance, so each pass copies its own loops and the second run starts from
    // the same state as the first.
    FreeLoops(g_loopList);
    FreeSegmentList(source);
  }
  ll_list* a = Wavy(240, 0, 0);
  ll_list* b = Wavy(120, 3.1, 0.7);
  out.combined = CombineLoops(a, b, COMBINE_UNION);
  for (ll_list* loop : TakeCombined()) {
    out.loops.push_back(Segments(loop));
    FreeSegmentList(loop);
  }
  // 141 points on a line from (-7, -2.59) to (7, 2.59) through the origin.
  for (int i = -70; i <= 70; ++i) out.classes.push_back(PointInLoop({0.1 * i, 0.037 * i}, a));
  FreeSegmentList(a);
  FreeSegmentList(b);
  return out;
}

TEST_F(LoopOps, BoxFilterChangesNoResult) {
  g_engineState.boxFilter = true;
  const Outcome filtered = RunAll();
  g_engineState.boxFilter = false;
  const Outcome plain = RunAll();
  // Two runs that both failed would also agree, so this and the loop count below make sure that
  // there was something to compare.
  EXPECT_EQ(filtered.combined, COMBINE_DONE);
  EXPECT_EQ(filtered.combined, plain.combined);
  EXPECT_EQ(filtered.classes, plain.classes);
  ASSERT_EQ(filtered.loops.size(), plain.loops.size());
  EXPECT_GT(filtered.loops.size(), 3u);
  for (std::size_t i = 0; i < filtered.loops.size(); ++i)
    EXPECT_TRUE(SameSegments(filtered.loops[i], plain.loops[i])) << i;
}

}  // namespace
