#include "engine/profile/profile_levels.h"

#include "engine/paths/path_moves.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/move_checks.h"
#include "platform/win/message_box.h"

#include <string>

namespace {

using namespace engine_test;

class ProfileLevels : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ProfileBasics(in_.params, in_.baseFeed);
    g_baseFeed = in_.baseFeed;  // as the engine's scope lends it for a run
    out_ = ll_create_list();
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned) {
      messages_.emplace_back(text);
      return win::IDOK;
    });
  }
  void TearDown() override {
    win::set_message_box_hook({});
    for (ll_list* l : {out_, pass_}) {
      EmptyMoves(l);
      ll_destroy_list(l);
    }
    EngineTest::TearDown();
  }
  // The steps' context, from the record as the test has set it so far.
  PathEngineContext Context() const { return PathEngineContext(in_); }
  ll_list* Square() { return pass_ = PassOver(Context(), Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}})); }
  ll_list* Straight(double length = 10, int pieces = 1) {
    ll_list* s = ll_create_list();
    for (int i = 0; i < pieces; ++i) Append(s, Line(length * i / pieces, 0, length * (i + 1) / pieces, 0));
    return pass_ = PassOver(Context(), s);
  }
  std::vector<PathMove> Emit(ll_list* moves, int first = 1) {
    EmitDepthLevels(Context(), moves, out_, first, 0.0);
    return MoveValues(out_);
  }
  PathEngineInput in_;
  ll_list* out_ = nullptr;
  ll_list* pass_ = nullptr;
  std::vector<std::string> messages_;
};

struct Expected {
  int kind;
  double x, y, z;
};

void ExpectMoves(const std::vector<PathMove>& moves, const std::vector<Expected>& expected) {
  ASSERT_EQ(moves.size(), expected.size());
  for (std::size_t i = 0; i < moves.size(); ++i) {
    EXPECT_EQ(moves[i].kind, expected[i].kind) << i;
    EXPECT_NEAR(moves[i].end.x, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(moves[i].end.y, expected[i].y, 1e-12) << i;
    EXPECT_NEAR(moves[i].end.z, expected[i].z, 1e-12) << i;
  }
}

// The heights of the horizontal cuts, in order of first appearance.
std::vector<double> CutHeights(const std::vector<PathMove>& moves) {
  std::vector<double> out;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    const PathMove& m = moves[i];
    if (m.kind == MOVE_RAPID || std::fabs(moves[i - 1].end.z - m.end.z) > 1e-12) continue;
    if (Dist(moves[i - 1].end.x, moves[i - 1].end.y, m.end.x, m.end.y) < 1e-12) continue;
    if (out.empty() || std::fabs(out.back() - m.end.z) > 1e-12) out.push_back(m.end.z);
  }
  return out;
}

TEST_F(ProfileLevels, LevelTables) {
  struct Case {
    double bottom, maxDepth;
    std::vector<double> heights;
  };
  const Case cases[] = {
      {-1.0, 0.3, {-0.25, -0.5, -0.75, -1.0}},  // 3.33 levels: four of 0.25
      {-0.9, 0.3, {-0.3, -0.6, -0.9}},          // exactly three
      {0.0, 0.3, {0.0}},                        // top equals bottom: the contour's own height
      {-1.0, 0.0, {0.0}},                       // no maximum depth: one level, as drawn
  };
  for (const Case& c : cases) {
    in_.params.zTop = 0.0;
    in_.params.zBottom = c.bottom;
    in_.params.maxCutDepth = c.maxDepth;
    const auto heights = CutHeights(Emit(Square()));
    ASSERT_EQ(heights.size(), c.heights.size()) << c.bottom << " " << c.maxDepth;
    for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], c.heights[i], 1e-12);
    EmptyMoves(out_);
    ll_destroy_list(pass_);
    pass_ = nullptr;
  }
}

TEST_F(ProfileLevels, LevelCountIsAtLeastOneAndCapped) {
  struct Case {
    double total, maxDepth;
    int levels;
    bool capped;
  };
  for (const Case& c : {Case{1.0, 0.3, 4, false}, Case{0.9, 0.3, 3, false}, Case{1.5e-7, 100.0, 1, false},
                        Case{1.0, 0.001, 1000, false}, Case{1.0, 0.0009, kMaxProfileLevels, true},
                        Case{1e6, 1e-6, kMaxProfileLevels, true}, Case{1.0, 1e-300, kMaxProfileLevels, true}}) {
    bool capped = !c.capped;
    EXPECT_EQ(ProfileLevelCount(c.total, c.maxDepth, &capped), c.levels) << c.total << " " << c.maxDepth;
    EXPECT_EQ(capped, c.capped) << c.total << " " << c.maxDepth;
  }
}

TEST_F(ProfileLevels, TooManyLevelsAreCappedWithAWarning) {
  in_.params.zBottom = -1.0;
  in_.params.maxCutDepth = 1e-6;
  ll_list* chains = ll_create_list();
  ll_add_list_item(chains, LL_TAIL, Straight(), 0);
  pass_ = nullptr;
  g_engineOutput = out_;
  EmitProfileChains(Context(), chains);
  ll_destroy_list(chains);
  const auto heights = CutHeights(MoveValues(out_));
  ASSERT_EQ(heights.size(), static_cast<std::size_t>(kMaxProfileLevels));
  EXPECT_NEAR(heights.back(), -1.0, 1e-9);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], kProfileLevelsCapped.text);
}

// With a lift of 0.05 between levels: a closed pass ends each level but the last 0.05
// above its last cut and starts the next one from there; at the last level it retracts.
TEST_F(ProfileLevels, ClosedPassLiftsBetweenLevels) {
  MachiningParams& p = in_.params;
  p.zBottom = -0.6;
  p.maxCutDepth = 0.3;
  p.levelLift = 0.05;
  ExpectMoves(Emit(Square()), {{MOVE_RAPID, 0, 0, 1},
                               {MOVE_RAPID, 0, 0, 0.1},
                               {MOVE_FEED, 0, 0, -0.3},
                               {MOVE_FEED, 10, 0, -0.3},
                               {MOVE_FEED, 10, 10, -0.3},
                               {MOVE_FEED, 0, 10, -0.3},
                               {MOVE_FEED, 0, 0, -0.3},
                               {MOVE_RAPID, 0, 0, -0.25},
                               {MOVE_FEED, 0, 0, -0.6},
                               {MOVE_FEED, 10, 0, -0.6},
                               {MOVE_FEED, 10, 10, -0.6},
                               {MOVE_FEED, 0, 10, -0.6},
                               {MOVE_FEED, 0, 0, -0.6},
                               {MOVE_RAPID, 0, 0, 1}});
}

// An open pass goes back to its first point between levels over the clearance height
// and comes down to 0.05 above the level it cut; a negative lift leaves the lift out,
// and the way down stops at the level cut.
TEST_F(ProfileLevels, OpenPassReturnsOverTheClearanceHeight) {
  MachiningParams& p = in_.params;
  p.zBottom = -0.6;
  p.maxCutDepth = 0.3;
  p.levelLift = 0.05;
  const auto moves = Emit(Straight());
  ExpectMoves(moves, {{MOVE_RAPID, 0, 0, 1},
                      {MOVE_RAPID, 0, 0, 0.1},
                      {MOVE_FEED, 0, 0, -0.3},
                      {MOVE_FEED, 10, 0, -0.3},
                      {MOVE_RAPID, 10, 0, -0.25},
                      {MOVE_RAPID, 10, 0, 1},
                      {MOVE_RAPID, 0, 0, 1},
                      {MOVE_RAPID, 0, 0, -0.25},
                      {MOVE_FEED, 0, 0, -0.6},
                      {MOVE_FEED, 10, 0, -0.6},
                      {MOVE_RAPID, 10, 0, 1}});
  EXPECT_EQ(moves[2].feed, g_baseFeed * in_.settings.EntryFeed * 0.01);
  EmptyMoves(out_);
  ll_destroy_list(pass_);
  p.levelLift = -0.01;
  ExpectMoves(Emit(Straight()), {{MOVE_RAPID, 0, 0, 1},
                                 {MOVE_RAPID, 0, 0, 0.1},
                                 {MOVE_FEED, 0, 0, -0.3},
                                 {MOVE_FEED, 10, 0, -0.3},
                                 {MOVE_RAPID, 10, 0, 1},
                                 {MOVE_RAPID, 0, 0, 1},
                                 {MOVE_RAPID, 0, 0, -0.3},
                                 {MOVE_FEED, 0, 0, -0.6},
                                 {MOVE_FEED, 10, 0, -0.6},
                                 {MOVE_RAPID, 10, 0, 1}});
}

// The first chain comes in from the start point; chains after it come down over their
// own first point.
TEST_F(ProfileLevels, ApproachFromTheStartPoint) {
  MachiningParams& p = in_.params;
  p.noEntryPoint = 0;
  p.startX = -2;
  p.startY = 0;
  ExpectMoves(Emit(Straight()), {{MOVE_RAPID, -2, 0, 1},
                                 {MOVE_RAPID, -2, 0, 0.1},
                                 {MOVE_FEED, -2, 0, 0},
                                 {MOVE_FEED, 0, 0, 0},
                                 {MOVE_FEED, 10, 0, 0},
                                 {MOVE_RAPID, 10, 0, 1}});
  EmptyMoves(out_);
  ll_destroy_list(pass_);
  ExpectMoves(Emit(Straight(), 0), {{MOVE_RAPID, 0, 0, 1},
                                    {MOVE_RAPID, 0, 0, 0.1},
                                    {MOVE_FEED, 0, 0, 0},
                                    {MOVE_FEED, 10, 0, 0},
                                    {MOVE_RAPID, 10, 0, 1}});
}

// Linked chains: only the last retracts; the next chain links on from where the previous
// one ended, or, going back to the start point, lifts before crossing.
TEST_F(ProfileLevels, LinkedChains) {
  MachiningParams& p = in_.params;
  for (const int back : {0, 1}) {
    p.returnToStart = back;
    p.startX = -2;
    p.startY = 5;
    ll_list* a = Straight();
    ll_list* b = PassOver(Context(), List({Line(10, 5, 0, 5)}));
    pass_ = nullptr;
    EmitLinkedDepthLevels(Context(), a, out_, 1, 0, 0.0);
    EmitLinkedDepthLevels(Context(), b, out_, 0, 1, 0.0);
    ll_destroy_list(a);
    ll_destroy_list(b);
    const auto moves = MoveValues(out_);
    std::vector<Expected> expected{{MOVE_RAPID, -2, 5, 1},
                                   {MOVE_RAPID, -2, 5, 0.1},
                                   {MOVE_FEED, -2, 5, 0},
                                   {MOVE_FEED, 0, 0, 0},
                                   {MOVE_FEED, 10, 0, 0}};
    if (back) {
      expected.insert(expected.end(), {{MOVE_RAPID, 10, 0, 1}, {MOVE_RAPID, -2, 5, 1}, {MOVE_FEED, -2, 5, 0}});
    }
    expected.insert(expected.end(), {{MOVE_FEED, 10, 5, 0}, {MOVE_FEED, 0, 5, 0}, {MOVE_RAPID, 0, 5, 1}});
    ExpectMoves(moves, expected);
    ExpectNoRapidBelow(moves, 1.0);
    EmptyMoves(out_);
  }
}

// Arc lead-in of 90 degrees, radius 0.2, on the right of a cut towards +x from (0, 0):
// centre (0, -0.2), starting at (-0.2, -0.2), clockwise, arriving tangent to the line.
TEST_F(ProfileLevels, ArcLeadInGeometry) {
  MachiningParams& p = in_.params;
  p.leadInType = 3;
  p.leadInAngle = 90;
  p.leadInRadius = 0.2;
  p.offsetSide = 1;
  for (const double runUp : {0.0, 0.1}) {
    p.leadInDistance = runUp;
    ll_list* pass = Straight(1);
    std::int16_t side = 0;
    AddLeadIn(Context(), pass, &side, P3(-5, 5));
    EXPECT_EQ(side, 1);
    const auto m = MoveValues(pass);
    const std::size_t q = runUp > 0 ? 1 : 0;
    ASSERT_EQ(m.size(), 4 + q);
    if (runUp > 0) {
      // Straight up into the arc, tangent at its start.
      EXPECT_NEAR(m[0].end.x, -0.2, 1e-12);
      EXPECT_NEAR(m[0].end.y, -0.3, 1e-12);
    }
    EXPECT_EQ(m[q].kind, MOVE_FEED);
    EXPECT_NEAR(m[q].end.x, -0.2, 1e-12);
    EXPECT_NEAR(m[q].end.y, -0.2, 1e-12);
    EXPECT_EQ(m[q + 1].kind, MOVE_ARC_CW);
    EXPECT_NEAR(m[q + 1].end.x, 0, 1e-12);
    EXPECT_NEAR(m[q + 1].end.y, 0, 1e-12);
    EXPECT_NEAR(m[q + 1].centre.x, 0, 1e-12);
    EXPECT_NEAR(m[q + 1].centre.y, -0.2, 1e-12);
    EmptyMoves(pass);
    ll_destroy_list(pass);
    pass_ = nullptr;
  }
}

TEST_F(ProfileLevels, StraightLeads) {
  MachiningParams& p = in_.params;
  struct Case {
    int type;
    double x, y;  // the lead-in's start
  };
  // Tangent: 0.1 before the first point. Perpendicular without a side: on the side
  // facing the start point (0, -5), the right.
  for (const Case& c : {Case{2, -0.1, 0}, Case{1, 0, -0.1}}) {
    p.leadInType = c.type;
    p.leadInDistance = 0.1;
    ll_list* pass = Straight(1);
    std::int16_t side = 0;
    AddLeadIn(Context(), pass, &side, P3(0, -5));
    const auto m = MoveValues(pass);
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].kind, MOVE_FEED);
    EXPECT_NEAR(m[0].end.x, c.x, 1e-12);
    EXPECT_NEAR(m[0].end.y, c.y, 1e-12);
    EXPECT_EQ(m[0].feed, g_baseFeed * in_.settings.RegFeed * 0.01);
    EXPECT_EQ(side, 1);
    EmptyMoves(pass);
    ll_destroy_list(pass);
    pass_ = nullptr;
  }
}

TEST_F(ProfileLevels, ArcLeadOut) {
  MachiningParams& p = in_.params;
  p.leadOutType = 3;
  p.leadOutAngle = 90;
  p.leadOutRadius = 0.2;
  // A pass of three moves gets none.
  ll_list* shortPass = Straight(2, 1);
  AddLeadOut(Context(), shortPass, 1);
  EXPECT_EQ(shortPass->count, 3u);
  EmptyMoves(shortPass);
  ll_destroy_list(shortPass);
  // On the right of a cut ending at (2, 0) towards +x: clockwise about (2, -0.2) to
  // (2.2, -0.2), then up.
  ll_list* pass = Straight(2, 2);
  AddLeadOut(Context(), pass, 1);
  const auto m = MoveValues(pass);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[3].kind, MOVE_ARC_CW);
  EXPECT_NEAR(m[3].end.x, 2.2, 1e-12);
  EXPECT_NEAR(m[3].end.y, -0.2, 1e-12);
  EXPECT_NEAR(m[3].centre.x, 2, 1e-12);
  EXPECT_NEAR(m[3].centre.y, -0.2, 1e-12);
  EXPECT_EQ(m[4].kind, MOVE_RAPID);
  EXPECT_NEAR(m[4].end.x, 2.2, 1e-12);
  EXPECT_NEAR(m[4].end.z, 1, 1e-12);
}

// Without an offset or compensation side, a tangent lead-in decides none; the lead-out
// then takes the side facing the start point, as the lead-in would.
TEST_F(ProfileLevels, LeadOutWithoutASideTakesTheLeadInRule) {
  MachiningParams& p = in_.params;
  p.leadInType = 2;
  p.leadInDistance = 0.1;
  p.leadOutType = 1;
  p.leadOutDistance = 0.3;
  for (const double startY : {5.0, -5.0}) {
    ll_list* pass = Straight(2, 2);
    std::int16_t side = 0;
    AddLeadIn(Context(), pass, &side, P3(0, startY));
    AddLeadOut(Context(), pass, side);
    const auto m = MoveValues(pass);
    ASSERT_EQ(m.size(), 6u);
    EXPECT_NEAR(m[4].end.x, 2, 1e-12);
    EXPECT_NEAR(m[4].end.y, startY > 0 ? 0.3 : -0.3, 1e-12);
    EXPECT_EQ(m[5].kind, MOVE_RAPID);
    EmptyMoves(pass);
    ll_destroy_list(pass);
    pass_ = nullptr;
  }
}

}  // namespace
