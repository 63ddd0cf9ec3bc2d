#include "engine/paths/chain.h"

#include "engine/paths/engine_records.h"
#include "engine/paths/segment_lists.h"
#include "tests/engine/drawing.h"
#include "tests/engine/engine_fixture.h"

namespace {

using namespace engine_test;

class Chaining : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_engineInput = ll_create_list();
    g_chainList = ll_create_list();
  }
  void TearDown() override {
    for (ll_list* l : {g_engineInput, g_chainList}) {
      while (l && l->count) ll_remove_list_item(l, LL_HEAD, 0);
      ll_destroy_list(l);
    }
    EngineTest::TearDown();
  }
  void Select(std::initializer_list<CEntity*> elements) {
    for (CEntity* e : elements) ll_add_list_item(g_engineInput, LL_TAIL, e, 0);
  }
  // Chains once and builds the chain's segments.
  std::vector<PathSegment> Chain(int* closed) {
    const PathEngineContext context(in_);
    ChainElements(context, closed);
    ll_list* out = ll_create_list();
    BuildChainSegments(context, out);
    std::vector<PathSegment> result = Segments(out);
    FreeSegmentList(out);
    return result;
  }
  PathEngineInput in_;  // the parameters and settings the chaining reads
  Drawing d;
};

void ExpectPoint(const geo_point_3d& p, double x, double y) {
  EXPECT_NEAR(p.x, x, 1e-12);
  EXPECT_NEAR(p.y, y, 1e-12);
}

TEST_F(Chaining, SingleLineRunsFromTheEndNearerTheEntryPoint) {
  Select({d.line(0, 0, 10, 0)});
  g_currentPoint = P3(9, 1);
  int closed = -1;
  const auto s = Chain(&closed);
  EXPECT_EQ(closed, 0);
  ASSERT_EQ(s.size(), 1u);
  ExpectPoint(s[0].start, 10, 0);
  ExpectPoint(s[0].end, 0, 0);
  EXPECT_EQ(g_engineInput->count, 0u);
}

// A square drawn with elements in a shuffled order and mixed directions, joints off by
// less than the assembly tolerance, chains into one closed run of connected segments.
TEST_F(Chaining, ShuffledSquareChainsClosed) {
  in_.settings.AssembleGeoAccy = 0.001;
  Select({d.line(10, 10, 0, 10), d.line(0, 0, 10, 0), d.line(0, 0, 0, 10.0005), d.line(10, 0, 10, 10)});
  g_currentPoint = P3(-1, -1);
  int closed = 0;
  const auto s = Chain(&closed);
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(s.size(), 4u);
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    EXPECT_LE(Dist(s[i].end.x, s[i].end.y, s[i + 1].start.x, s[i + 1].start.y), 0.001) << i;
  EXPECT_LE(Dist(s[3].end.x, s[3].end.y, s[0].start.x, s[0].start.y), 0.001);
}

TEST_F(Chaining, UnconnectedElementsStayForTheNextChain) {
  Select({d.line(0, 0, 1, 0), d.line(5, 5, 6, 5), d.line(1, 0, 2, 0)});
  g_currentPoint = P3(0, 0);
  int closed = 0;
  const auto first = Chain(&closed);
  ASSERT_EQ(first.size(), 2u);
  ExpectPoint(first[0].start, 0, 0);
  ExpectPoint(first[1].end, 2, 0);
  ASSERT_EQ(g_engineInput->count, 1u);
  while (g_chainList->count) ll_remove_list_item(g_chainList, LL_HEAD, 0);
  // The second chain starts at its free end nearer to the end of the first.
  g_currentPoint = P3(2, 0);
  const auto second = Chain(&closed);
  ASSERT_EQ(second.size(), 1u);
  ExpectPoint(second[0].start, 5, 5);
}

// Clockwise arcs chain like counter-clockwise ones: an arc walked backwards changes its
// sense so that the segment still follows the drawn curve.
TEST_F(Chaining, ClockwiseArcsChainAndKeepTheirCurve) {
  // Upper half of the unit circle drawn clockwise from (-1,0) to (1,0), closed by the
  // diameter.
  CEntity* upper = d.arc(0, -1, 0, 1, 0, 0, 0);
  Select({upper, d.line(1, 0, -1, 0)});
  CleanEngineInput(g_engineInput);
  ASSERT_EQ(g_engineInput->count, 2u);
  g_currentPoint = P3(-1, 0.1);
  int closed = 0;
  const auto s = Chain(&closed);
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(s.size(), 2u);
  const PathSegment& arc = s[0].kind == SEG_LINE ? s[1] : s[0];
  // Whatever the direction of travel, the arc's midpoint is the top of the circle.
  const double mid = std::atan2(arc.start.y, arc.start.x) + (arc.kind == SEG_ARC_CCW ? 1 : -1) * Sweep(arc) / 2;
  EXPECT_NEAR(std::sin(mid), 1.0, 1e-12);
  EXPECT_NEAR(Sweep(arc), kPi, 1e-12);
}

TEST_F(Chaining, CleanUpKeepsLinesAndArcsOfBothSenses) {
  CEntity* cw = d.arc(0, 1, 0, 0, 1, 0, 0);
  CEntity* ccw = d.arc(1, 1, 0, 0, 1, 0, 0);
  CEntity* line = d.line(0, 0, 1, 1);
  Select({cw, d.facet(), ccw, line});
  CleanEngineInput(g_engineInput);
  ASSERT_EQ(g_engineInput->count, 3u);
  EXPECT_EQ(g_engineInput->head->value, cw);
  EXPECT_EQ(g_engineInput->tail->value, line);
}

TEST_F(Chaining, FullCircleBecomesFourQuarterArcs) {
  Select({d.arc(1, 3, 1, 3, 1, 1, 1)});
  g_currentPoint = P3(0, 0);
  int closed = 0;
  const auto s = Chain(&closed);
  EXPECT_EQ(closed, 1);
  ASSERT_EQ(s.size(), 4u);
  const double x[5] = {3, 1, -1, 1, 3}, y[5] = {1, 3, 1, -1, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i].kind, SEG_ARC_CCW);
    ExpectPoint(s[i].start, x[i], y[i]);
    ExpectPoint(s[i].end, x[i + 1], y[i + 1]);
  }
}

TEST_F(Chaining, RotationPicksTheNearestElementFirstOfEquals) {
  CEntity* a = d.line(0, 0, 1, 0);
  CEntity* b = d.line(5, 0, 6, 0, 2);
  CEntity* c = d.line(5, 1, 6, 1, 2);
  Select({a, b, c});
  // b's and c's starts lie equally near: the first of them in the list wins.
  g_currentPoint = P3(5.5, 0.5, 2);
  RotateToNearestElement();
  EXPECT_EQ(g_engineInput->head->value, b);
  // By height alone a is nearest, though b and c lie nearer in the plane.
  g_currentPoint = P3(5, 1, 0.1);
  RotateToNearestZ();
  EXPECT_EQ(g_engineInput->head->value, a);
  EXPECT_EQ(g_engineInput->head->next->value, b);
  EXPECT_EQ(g_engineInput->count, 3u);
}

class LoopCleanUp : public EngineTest {};

TEST_F(LoopCleanUp, FullCirclesSplitOtherSingleSegmentLoopsGo) {
  ll_list* loops = ll_create_list();
  ll_list* cw = List({Arc(SEG_ARC_CW, 0, 2, 0, 2, 0, 1)});  // clockwise, radius 1 about (0, 1)
  ll_list* single = List({Line(0, 0, 1, 0)});
  ll_list* square = Polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  ll_list* halfArc = List({Arc(SEG_ARC_CCW, 1, 0, -1, 0, 0, 0)});
  for (ll_list* l : {cw, single, square, halfArc}) ll_add_list_item(loops, LL_TAIL, l, 0);
  CleanUpLoops(loops);
  const auto kept = Loops(loops);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0], cw);
  EXPECT_EQ(kept[1], square);
  const auto s = Segments(cw);
  ASSERT_EQ(s.size(), 4u);
  // East, south, west, north and back to east about (0, 1).
  const double x[5] = {1, 0, -1, 0, 1}, y[5] = {1, 0, 1, 2, 1};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s[i].kind, SEG_ARC_CW);
    EXPECT_EQ(s[i].mark, 1);
    ExpectPoint(s[i].start, x[i], y[i]);
    ExpectPoint(s[i].end, x[i + 1], y[i + 1]);
    ExpectPoint(s[i].centre, 0, 1);
  }
  EXPECT_EQ(Segments(square).size(), 4u);
  FreeLoops(loops);
  ll_destroy_list(loops);
}

}  // namespace
