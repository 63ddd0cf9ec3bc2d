/*
 * Checks how contour segments become feed, rapid and arc moves, and the segment helpers that this
 * conversion is used with: splitting arcs at quadrants, measuring, orienting, reversing and
 * splicing. Most tests build a small segment list, run one engine call on it and compare copies of
 * the resulting records with hand-worked coordinates. Results also come back through globals:
 * tests that need base feeds or an output list set them first, then read the last move and current
 * point afterwards. Each test frees the lists it creates, and moves and segments have separate
 * release routines.
 */
#include "engine/paths/path_moves.h"

#include "tests/engine/engine_fixture.h"
#include "model/entity.h"

#include <vector>

namespace {

using namespace engine_test;

class PathMoves : public EngineTest {};

// Copies the records out from head to tail, so the vector stays usable after the list is freed and
// the list itself is left as it was.
std::vector<PathMove> Moves(const ll_list* list) {
  std::vector<PathMove> out;
  for (const ll_node* n = list->head; n; n = n->next) out.push_back(*static_cast<const PathMove*>(n->value));
  return out;
}

// Removing an item hands back its move, which is released with free before the emptied list itself
// is destroyed.
void FreeMoves(ll_list* list) {
  while (list->count) std::free(ll_remove_list_item(list, LL_HEAD, 0));
  ll_destroy_list(list);
}

// Height is always compared: a call with only two coordinates also asserts that z is 0.
void ExpectPoint(const geo_point_3d& p, double x, double y, double z = 0.0) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
  EXPECT_NEAR(p.z, z, 1e-12);
}

struct QuadrantCase {
  const char* name;
  PathSegment arc;
  // Expected crossings in the order of travel; a crossing that coincides with the arc's start or
  // end is not listed.
  std::vector<geo_point_2d> points;
};

TEST_F(PathMoves, QuadrantPointsOfArcs) {
  const double s = std::sqrt(0.5);
  // The radius comes from the start point. In the case that goes all the way, the start (0.9, 0.1)
  // gives sqrt(0.82) = 0.9055 although the end lies at radius 1, and the expected crossings use
  // 0.9055.
  const QuadrantCase cases[] = {
      {"quarter ending on the north point", Arc(SEG_ARC_CCW, 1, 0, 0, 1, 0, 0), {}},
      {"passes north, west and south",
       Arc(SEG_ARC_CCW, 1, 0.1, 0.1, -1, 0, 0),
       {{0, 1.00498756211}, {-1.00498756211, 0}, {0, -1.00498756211}}},
      {"clockwise, same quadrant, end beyond", Arc(SEG_ARC_CW, s, s, 0.9, 0.1, 0, 0), {}},
      {"clockwise, same quadrant, all the way",
       Arc(SEG_ARC_CW, 0.9, 0.1, s, s, 0, 0),
       {{0.905538513814, 0}, {0, -0.905538513814}, {-0.905538513814, 0}, {0, 0.905538513814}}},
      {"clockwise from north to south", Arc(SEG_ARC_CW, 0, 1, 0, -1, 0, 0), {{1, 0}}},
      {"full circle gets no points", Arc(SEG_ARC_CCW, 1, 0, 1, 0, 0, 0), {}},
      // A chord within 1e-6 is a zero sweep, not a turn all the way round.
      {"tiny chord, end just behind, same quadrant", Arc(SEG_ARC_CCW, 0.6, 0.8, 0.6 + 4e-7, 0.8 - 3e-7, 0, 0), {}},
      {"tiny chord across the east axis", Arc(SEG_ARC_CCW, 1, 0, 1, -5e-7, 0, 0), {}},
      {"short but real chord keeps its points",
       Arc(SEG_ARC_CCW, 0.6, 0.8, 0.6008, 0.7994, 0, 0),
       {{0, 1}, {-1, 0}, {0, -1}, {1, 0}}},
  };
  for (const QuadrantCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Four places are enough, since an arc of at most one turn crosses each axis direction no more
    // than once. The count starts at -1 so that a call which never sets it fails, even where no
    // points are expected.
    geo_point_3d points[4];
    int count = -1;
    SplitArcAtQuadrants(&c.arc, points, &count);
    ASSERT_EQ(count, static_cast<int>(c.points.size()));
    for (int i = 0; i < count; ++i) {
      EXPECT_NEAR(points[i].x, c.points[i].x, 1e-9);
      EXPECT_NEAR(points[i].y, c.points[i].y, 1e-9);
    }
  }
}

TEST_F(PathMoves, SegmentLengthFollowsTheArcSense) {
  // Coinciding ends are read differently by sense: counter-clockwise they give length 0, clockwise
  // a whole turn, 2 * pi * 2 = 4 pi.
  const PathSegment ccwFull = Arc(SEG_ARC_CCW, 2, 0, 2, 0, 0, 0), cwFull = Arc(SEG_ARC_CW, 2, 0, 2, 0, 0, 0);
  EXPECT_DOUBLE_EQ(SegmentLength(&ccwFull), 0.0);
  EXPECT_NEAR(SegmentLength(&cwFull), 4 * kPi, 1e-12);
  // The same ends at radius 2 give a quarter turn (pi) clockwise and the remaining three quarters
  // (3 pi) counter-clockwise, so swapping the sense without swapping the ends changes the length.
  const PathSegment quarter = Arc(SEG_ARC_CW, 0, 2, 2, 0, 0, 0), threeQuarters = Arc(SEG_ARC_CCW, 0, 2, 2, 0, 0, 0);
  EXPECT_NEAR(SegmentLength(&quarter), kPi, 1e-12);
  EXPECT_NEAR(SegmentLength(&threeQuarters), 3 * kPi, 1e-12);
  const PathSegment line{SEG_LINE, P3(0, 0, 0), P3(1, 2, 2), P3(0, 0), 1};
  EXPECT_DOUBLE_EQ(SegmentLength(&line), 3.0);
}

TEST_F(PathMoves, AppendedMovesCarryFeedsAndPlaces) {
  g_engineOutput = ll_create_list();
  g_baseFeed = 20.0;
  // The feed argument is a percentage of the base feed: 50 of 20.0 gives 10.0. The last argument
  // picks the place, 1 for the tail and 0 for the head.
  PathMove* tail = AppendMove(MOVE_FEED, P3(1, 2, 3), 50, 1);
  PathMove* head = AppendArcMove(MOVE_ARC_CW, P3(4, 5, 6), P3(1, 1, 1), 100, 0);
  // Place 2 links the move into no list, so the output count stays at 2 and the caller has to free
  // it. A rapid stores feed 0 whatever percentage is passed.
  PathMove* loose = AppendMove(MOVE_RAPID, P3(7, 8, 9), 300, 2);
  EXPECT_EQ(g_lastMove, loose);
  ASSERT_EQ(g_engineOutput->count, 2u);
  EXPECT_EQ(g_engineOutput->head->value, head);
  EXPECT_EQ(g_engineOutput->tail->value, tail);
  EXPECT_DOUBLE_EQ(tail->feed, 10.0);
  EXPECT_DOUBLE_EQ(head->feed, 20.0);
  EXPECT_DOUBLE_EQ(loose->feed, 0.0);
  ExpectPoint(tail->centre, 0, 0);
  ExpectPoint(head->centre, 1, 1, 1);
  ExpectPoint(tail->axis, 0, 0, 1);
  EXPECT_EQ(tail->reserved, 0);
  std::free(loose);

  ll_list* list = ll_create_list();
  g_drillBaseFeed = 10.0;
  PathMove* rapid = AddMoveToList(MOVE_RAPID, P3(0, 0), 500, 1, list);
  // Drill moves scale by their own base feed, so 50 percent of 10.0 gives 5.0 and g_baseFeed plays
  // no part.
  PathMove* drill = AddDrillMove(MOVE_FEED, P3(0, 0), 50, 0, list);
  EXPECT_DOUBLE_EQ(rapid->feed, 0.0);
  EXPECT_DOUBLE_EQ(drill->feed, 5.0);
  EXPECT_EQ(list->head->value, drill);
  EXPECT_EQ(g_lastMove, loose);  // list moves leave it alone
  FreeMoves(list);
  FreeMoves(g_engineOutput);
}

TEST_F(PathMoves, SegmentsToMovesSplitsArcsAndRetracts) {
  PathEngineInput in;
  in.params.clearanceZ = 5.0;
  in.params.useRapids = 1;
  g_baseFeed = 100.0;
  ll_list* segments = List({Line(2, 0, 1, 0), Arc(SEG_ARC_CCW, 1, 0, -1, 0, 0, 0)});
  ll_list* moves = ll_create_list();
  SegmentsToMoves(PathEngineContext(in), segments, 0, moves, 1);
  const std::vector<PathMove> m = Moves(moves);
  // Two segments give five moves: the entry to the first start point, the line, the half circle
  // cut at its north point (0, 1) into two arcs, and the rapid up to the clearance height.
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[0].kind, MOVE_FEED);
  ExpectPoint(m[0].end, 2, 0);
  EXPECT_DOUBLE_EQ(m[0].feed, 50.0);  // EntryFeed
  ExpectPoint(m[1].end, 1, 0);
  EXPECT_DOUBLE_EQ(m[1].feed, 100.0);  // RegFeed
  EXPECT_EQ(m[2].kind, MOVE_ARC_CCW);
  ExpectPoint(m[2].end, 0, 1);
  EXPECT_EQ(m[3].kind, MOVE_ARC_CCW);
  ExpectPoint(m[3].end, -1, 0);
  EXPECT_EQ(m[4].kind, MOVE_RAPID);
  ExpectPoint(m[4].end, -1, 0, 5);
  ExpectPoint(g_currentPoint, -1, 0, 5);

  // Reversed: the segments turn round in place and are walked from the tail.
  ll_list* back = ll_create_list();
  in.params.useRapids = 0;
  SegmentsToMoves(PathEngineContext(in), segments, 1, back, 0);
  const std::vector<PathMove> r = Moves(back);
  ASSERT_EQ(r.size(), 4u);
  ExpectPoint(r[0].end, -1, 0);
  EXPECT_EQ(r[1].kind, MOVE_ARC_CW);
  ExpectPoint(r[1].end, 0, 1);
  ExpectPoint(r[2].end, 1, 0);
  ExpectPoint(r[3].end, 2, 0);
  ExpectPoint(g_currentPoint, 2, 0);
  // The list order is unchanged after the reversed walk; only the ends and the arc sense of each
  // segment were swapped. A caller that uses the list again therefore gets the segments in their
  // turned state.
  EXPECT_EQ(static_cast<PathSegment*>(segments->head->value)->kind, SEG_LINE);
  EXPECT_EQ(static_cast<PathSegment*>(segments->tail->value)->kind, SEG_ARC_CW);
  FreeMoves(moves);
  FreeMoves(back);
  FreeSegmentList(segments);
}

TEST_F(PathMoves, EmitSegmentPassPositionsWithRapids) {
  MachiningParams p;
  p.clearanceZ = 3.0;
  p.startDistance = 0.5;
  p.useRapids = 0;  // the pass's positioning is rapid regardless
  g_engineOutput = ll_create_list();
  ll_list* segments = List({{SEG_LINE, P3(0, 0, -1), P3(1, 0, -1), P3(0, 0), 1}});
  EmitSegmentPass(p, CamSettings{}, segments, 0);
  const std::vector<PathMove> m = Moves(g_engineOutput);
  ASSERT_EQ(m.size(), 5u);
  const int kinds[] = {MOVE_RAPID, MOVE_RAPID, MOVE_FEED, MOVE_FEED, MOVE_RAPID};
  // Rapid to the clearance height 3, rapid to 0.5 above the segment's start (-1 + 0.5 = -0.5),
  // feed down to -1, feed along the line, then rapid back up to 3.
  const double z[] = {3.0, -0.5, -1, -1, 3.0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(m[i].kind, kinds[i]) << i;
    EXPECT_DOUBLE_EQ(m[i].end.z, z[i]) << i;
  }
  ExpectPoint(g_currentPoint, 1, 0, 3);
  EXPECT_EQ(g_lastMove, g_engineOutput->tail->value);
  FreeMoves(g_engineOutput);
  FreeSegmentList(segments);
}

TEST_F(PathMoves, OrientSegmentsOpenAndClosed) {
  ll_list* open = List({Line(0, 0, 1, 0), Line(1, 0, 2, 0)});
  // The point is 2.1 from the start and 0.1 from the end, so the open run is reversed to begin at
  // (2, 0).
  OrientSegments(open, 0, P3(2.1, 0));
  std::vector<PathSegment> s = Segments(open);
  ExpectPoint(s[0].start, 2, 0);
  ExpectPoint(s[1].end, 0, 0);
  OrientSegments(open, 0, P3(1, 5));  // equally far: kept
  ExpectPoint(Segments(open)[0].start, 2, 0);

  ll_list* square = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // A closed run keeps its direction and is rotated instead: (1, 1) is the nearest start, at
  // squared distance 0.01 + 0.04 = 0.05, and the last segment then ends there too.
  OrientSegments(square, 1, P3(0.9, 1.2));
  s = Segments(square);
  ExpectPoint(s[0].start, 1, 1);
  ExpectPoint(s[3].end, 1, 1);
  OrientSegments(square, 1, P3(4000, 0));  // every start beyond 1e7 squared: unchanged
  ExpectPoint(Segments(square)[0].start, 1, 1);
  FreeSegmentList(open);
  FreeSegmentList(square);
}

TEST_F(PathMoves, SplitFullCircleInTravelOrder) {
  for (int kind : {SEG_ARC_CCW, SEG_ARC_CW}) {
    ll_list* list = List({Arc(kind, 1, 3, 1, 3, 1, 1)});
    ASSERT_TRUE(SplitFullCircle(list));
    const std::vector<PathSegment> s = Segments(list);
    ASSERT_EQ(s.size(), 4u);
    // The circle has centre (1, 1) and radius 2. From its east point the first quarter leads to y
    // = 3 counter-clockwise or y = -1 clockwise; both senses meet again at the west point (-1, 1).
    const double second = kind == SEG_ARC_CCW ? 3 : -1;  // north or south
    ExpectPoint(s[0].start, 3, 1);
    ExpectPoint(s[0].end, 1, second);
    ExpectPoint(s[2].start, -1, 1);
    ExpectPoint(s[3].end, 3, 1);
    for (const PathSegment& q : s) EXPECT_EQ(q.kind, kind);
    // Four quarter arcs are no longer a single full circle, so a second call reports false.
    EXPECT_FALSE(SplitFullCircle(list));
    FreeSegmentList(list);
  }
}

TEST_F(PathMoves, ListSplicingAndReversal) {
  ll_list* a = List({Line(0, 0, 1, 0)});
  ll_list* b = List({Line(1, 0, 2, 0), Arc(SEG_ARC_CW, 2, 0, 3, 1, 3, 0)});
  ll_list* empty = ll_create_list();
  // Without a destination the call returns 1 and leaves the source intact, which is why its line
  // can still be spliced next.
  EXPECT_EQ(SpliceList(nullptr, a, 1), 1);
  EXPECT_EQ(SpliceList(empty, a, 1), 0);  // an empty list takes over
  // Splicing moves the items and leaves the source as an empty list that still has to be destroyed
  // by its owner.
  EXPECT_EQ(a->count, 0u);
  EXPECT_EQ(a->head, nullptr);
  EXPECT_EQ(SpliceList(empty, b, 1), 0);
  ASSERT_EQ(empty->count, 3u);
  ReverseSegments(empty);
  const std::vector<PathSegment> s = Segments(empty);
  EXPECT_EQ(s[0].kind, SEG_ARC_CCW);
  ExpectPoint(s[0].start, 3, 1);
  ExpectPoint(s[2].end, 0, 0);
  // Positions count from zero, so 2 is the last of three items. Position 3 is refused and the
  // cursor stays where it was, on the tail.
  EXPECT_TRUE(SetListCursor(empty, 2));
  EXPECT_FALSE(SetListCursor(empty, 3));
  EXPECT_EQ(empty->current, empty->tail);
  FreeSegmentList(empty);
  ll_destroy_list(a);
  ll_destroy_list(b);
}

TEST_F(PathMoves, ElementEndsOfLinesAndArcs) {
  CEntity line, arc, facet;
  line.m_kind = ENTITY_LINE;
  line.m_line = {P3(1, 2, 3), P3(4, 5, 6)};
  arc.m_kind = ENTITY_ARC;
  arc.m_arc = {{1, 0}, {0, 1}, {0, 0}};
  facet.m_kind = ENTITY_FACET;
  geo_point_3d s = P3(9, 9, 9), e = P3(9, 9, 9);
  // An element that is neither line nor arc leaves the start point untouched, so callers must not
  // take it for a result.
  GetElementEnds(&facet, &s, &e);
  ExpectPoint(s, 9, 9, 9);
  GetElementEnds(&line, &s, &e);
  ExpectPoint(e, 4, 5, 6);
  // Arc ends are stored in the plane only, and z is written as 0. The earlier call left heights 3
  // and 6 here, so stale values would show.
  GetElementEnds(&arc, &s, &e);
  ExpectPoint(s, 1, 0, 0);
  ExpectPoint(e, 0, 1, 0);
}

}  // namespace
