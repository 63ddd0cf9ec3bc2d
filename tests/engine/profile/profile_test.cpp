#include "engine/profile/profile.h"

#include "tests/engine/drawing.h"
#include "tests/engine/engine_fixture.h"
#include "model/operation.h"
#include "model/profile_codes.h"
#include "model/tool_record.h"
#include "tests/engine/move_checks.h"
#include "platform/win/message_box.h"

namespace {

using namespace engine_test;

class Profile : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    in_.tool.bodyRadius = 0.5;
    in_.tool.tipRadius = 0.5;
    in_.tool.angle = 0.0;
    in_.toolRadius = in_.tool.bodyRadius;
    ProfileBasics(in_.params, in_.baseFeed);
    in_.elements = ll_create_list();
    moves_ = ll_create_list();
    win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
  }
  void TearDown() override {
    win::set_message_box_hook({});
    EmptyMoves(moves_);
    ll_destroy_list(moves_);
    while (in_.elements->count) ll_remove_list_item(in_.elements, LL_HEAD, 0);
    ll_destroy_list(in_.elements);
    EngineTest::TearDown();
  }
  void Select(std::initializer_list<CEntity*> elements) {
    for (CEntity* e : elements) ll_add_list_item(in_.elements, LL_TAIL, e, 0);
  }
  void Deselect() {
    while (in_.elements->count) ll_remove_list_item(in_.elements, LL_HEAD, 0);
  }
  void Entry(double x, double y) {
    in_.params.entryX = x;
    in_.params.entryY = y;
  }
  std::vector<PathMove> Run() {
    EmptyMoves(moves_);
    out_ = ProfileOutput{};
    out_.moves = moves_;
    EXPECT_EQ(ComputeProfileToolpath(in_, out_), 0);
    return MoveValues(out_.moves);
  }
  // The closed contour of the tests: lines and arcs of both senses, a convex rounded
  // corner and a concave notch, some elements drawn backwards.
  void SelectMixedContour() {
    Select({d.line(0, 0, 8, 0), d.arc(1, 8, 0, 10, 2, 8, 2), d.line(10, 8, 10, 2), d.line(10, 8, 6, 8),
            d.arc(0, 6, 8, 2, 8, 4, 8), d.line(2, 8, 0, 8), d.line(0, 0, 0, 8)});
  }
  static std::vector<PathSegment> MixedContour() {
    return {Line(0, 0, 8, 0),  Arc(SEG_ARC_CCW, 8, 0, 10, 2, 8, 2), Line(10, 2, 10, 8),
            Line(10, 8, 6, 8), Arc(SEG_ARC_CW, 6, 8, 2, 8, 4, 8),   Line(2, 8, 0, 8),
            Line(0, 8, 0, 0)};
  }
  Drawing d;
  ProfileInput in_;
  ProfileOutput out_;

 private:
  ll_list* moves_ = nullptr;
};

// The horizontal cutting moves below the clearance height, as travelled.
std::vector<PathSegment> Cuts(const std::vector<PathMove>& moves, double clearance = 1.0) {
  std::vector<PathSegment> out;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    const PathMove& m = moves[i];
    const geo_point_3d& from = moves[i - 1].end;
    if (m.kind == MOVE_RAPID || from.z >= clearance - 1e-9 || std::fabs(from.z - m.end.z) > 1e-12) continue;
    if (m.kind == MOVE_FEED && Dist(from.x, from.y, m.end.x, m.end.y) < 1e-12) continue;
    out.push_back(Travel(from, m));
  }
  return out;
}

// Every point along every cut lies at `distance` from the contour (brute force over
// the contour's elements).
void ExpectCutsAtDistance(const std::vector<PathSegment>& cuts, const std::vector<PathSegment>& contour,
                          double distance) {
  ASSERT_FALSE(cuts.empty());
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    for (const geo_point_2d& p : Sample(cuts[i], 32)) {
      double best = 1e300;
      for (const PathSegment& s : contour) best = std::fmin(best, SegmentDistance(p, s));
      ASSERT_NEAR(best, distance, 1e-6) << "cut " << i << " at (" << p.x << ", " << p.y << ")";
    }
  }
}

// Signed area of the closed run of straight cuts (positive counter-clockwise).
double CutArea(const std::vector<PathSegment>& cuts) {
  double area = 0;
  for (const PathSegment& s : cuts) area += 0.5 * (s.start.x * s.end.y - s.end.x * s.start.y);
  return area;
}

TEST_F(Profile, SingleLineRunsFromTheEndNearerTheEntryPoint) {
  Select({d.line(0, 0, 10, 0)});
  Entry(9, 1);
  const auto moves = Run();
  const auto cuts = Cuts(moves);
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_NEAR(cuts[0].start.x, 10, 1e-12);
  EXPECT_NEAR(cuts[0].end.x, 0, 1e-12);
  // The toolpath starts at the clearance height over its first point, and the current
  // point is left there.
  EXPECT_EQ(moves[0].end.z, 1.0);
  EXPECT_NEAR(out_.currentPoint.x, 10, 1e-12);
  EXPECT_EQ(in_.elements->count, 1u);
  // With PRM_INT_12 0 every move is a rapid.
  in_.params.keepMoveKinds = 0;
  for (const PathMove& m : Run()) EXPECT_EQ(m.kind, MOVE_RAPID);
}

// A run reads its record alone: program-wide values that disagree with it (another
// clearance height, tool radius and feed percentages) change nothing, and the record's
// feed percentages are the ones that scale the base feed.
TEST_F(Profile, ARunReadsItsRecordNotTheProgramWideValues) {
  Select({d.line(0, 0, 10, 0)});
  Entry(9, 1);
  in_.params.offsetSide = OFFSET_SIDE_LEFT;
  in_.settings.RegFeed = 80.0;
  g_machiningParams.clearanceZ = 7.0;
  g_machiningParams.offsetSide = OFFSET_SIDE_NONE;
  g_currentTool.bodyRadius = 2.0;
  g_dToolRadius = 2.0;
  g_camSettings.RegFeed = 30.0;
  const auto moves = Run();
  const auto cuts = Cuts(moves);
  ASSERT_EQ(cuts.size(), 1u);
  // One tool radius (0.5) off the line, the record's clearance height 1.
  EXPECT_NEAR(std::fabs(cuts[0].start.y), 0.5, 1e-12);
  for (const PathMove& m : moves) EXPECT_LE(m.end.z, 1.0);
  // The cut (the move along the whole line) at the base feed 10 times the record's
  // RegFeed 80 %.
  int cutMoves = 0;
  for (std::size_t i = 1; i < moves.size(); ++i) {
    if (Dist(moves[i - 1].end.x, moves[i - 1].end.y, moves[i].end.x, moves[i].end.y) < 9.0) continue;
    ++cutMoves;
    EXPECT_DOUBLE_EQ(moves[i].feed, 8.0) << i;
  }
  EXPECT_EQ(cutMoves, 1);
  EXPECT_EQ(g_machiningParams.clearanceZ, 7.0);  // and writes none of them
  EXPECT_EQ(g_dToolRadius, 2.0);
}

// The system's entry point: the operation's parameters loaded, the program-wide values
// gathered once, the results written back to them.
TEST_F(Profile, EntryPointWorksOnTheProgramWideValues) {
  Select({d.line(0, 0, 10, 0)});
  Entry(9, 1);
  COperation op;
  op.m_nKind = OP_PROFILE;
  g_pCurOperation = &op;
  g_machiningParams = in_.params;
  SaveOperationParams(OP_PROFILE);
  g_machiningParams = MachiningParams{};  // loaded back from the operation
  g_currentTool = in_.tool;
  g_baseFeed = in_.baseFeed;
  g_engineInput = in_.elements;
  g_engineOutput = ll_create_list();
  EXPECT_EQ(CreateProfileToolpath(), 0);
  const auto cuts = Cuts(MoveValues(g_engineOutput));
  ASSERT_EQ(cuts.size(), 1u);
  EXPECT_NEAR(cuts[0].start.x, 10, 1e-12);
  EXPECT_NEAR(cuts[0].end.x, 0, 1e-12);
  EXPECT_NEAR(g_currentPoint.x, 10, 1e-12);
  EXPECT_EQ(g_engineInput->count, 1u);
  EXPECT_EQ(g_machiningParams.entryX, 9);
  EXPECT_EQ(g_dToolRadius, 0.5);
  EmptyMoves(g_engineOutput);
  ll_destroy_list(g_engineOutput);
  g_engineOutput = nullptr;
  g_engineInput = nullptr;
  g_pCurOperation = nullptr;
  op.DeleteContents();
}

TEST_F(Profile, InsideSquareDirectionFollowsTheOffsetSide) {
  in_.params.closedSide = 0;
  Entry(-1, -1);
  for (const int side : {1, -1}) {
    Select({d.line(0, 0, 10, 0), d.line(10, 0, 10, 10), d.line(10, 10, 0, 10), d.line(0, 10, 0, 0)});
    in_.params.offsetSide = side;
    const auto cuts = Cuts(Run());
    // The 9 by 9 square 0.5 inside, clockwise for the right side, else counter-clockwise.
    EXPECT_NEAR(CutArea(cuts), side == 1 ? -81.0 : 81.0, 1e-9);
    ExpectCutsAtDistance(cuts, {Line(0, 0, 10, 0), Line(10, 0, 10, 10), Line(10, 10, 0, 10), Line(0, 10, 0, 0)}, 0.5);
    Deselect();
  }
}

TEST_F(Profile, SidePassesAndFinishStock) {
  struct Case {
    int extra;
    double stepover, stock;
    std::vector<double> offsets;  // y of the passes along the line, in cutting order
  };
  const Case cases[] = {
      {2, 0.1, 0.0, {-0.7, -0.6, -0.5}},  // outermost first
      {2, 0.0, 0.0, {-0.5}},              // no stepover: one pass
      {0, 0.0, -0.6, {0.1}},              // stock below the radius: the other side
  };
  for (const Case& c : cases) {
    Select({d.line(0, 0, 10, 0)});
    Entry(-1, 0);
    MachiningParams& p = in_.params;
    p.offsetSide = 1;  // the right of travel towards +x
    p.extraSidePasses = c.extra;
    p.stepover = c.stepover;
    p.finishStock = c.stock;
    std::vector<double> ys;
    for (const PathSegment& cut : Cuts(Run()))
      if (std::fabs(cut.end.x - cut.start.x) > 1) ys.push_back(cut.start.y);
    ASSERT_EQ(ys.size(), c.offsets.size()) << c.extra << " " << c.stepover;
    for (std::size_t i = 0; i < ys.size(); ++i) EXPECT_NEAR(ys[i], c.offsets[i], 1e-9);
    Deselect();
  }
}

TEST_F(Profile, FullCircleOutside) {
  Select({d.arc(1, 5, 0, 5, 0, 0, 0)});
  Entry(10, 0);
  in_.params.offsetSide = 1;
  in_.params.closedSide = 1;
  double sweep = 0;
  for (const PathSegment& cut : Cuts(Run())) {
    ASSERT_EQ(cut.kind, SEG_ARC_CCW);
    EXPECT_NEAR(Radius(cut), 5.5, 1e-9);
    EXPECT_NEAR(Dist(cut.end.x, cut.end.y, 0, 0), 5.5, 1e-9);
    sweep += Sweep(cut);
  }
  EXPECT_NEAR(sweep, 2 * kPi, 1e-9);
}

// For a closed contour offset outside, every cutting move lies at the offset distance
// from the contour: the tool radius, plus the finish stock.
TEST_F(Profile, OutsideOffsetKeepsItsDistanceEverywhere) {
  for (const double stock : {0.0, 0.25}) {
    SelectMixedContour();
    Entry(-1, -1);
    MachiningParams& p = in_.params;
    p.offsetSide = 1;
    p.closedSide = 1;
    p.finishStock = stock;
    const auto cuts = Cuts(Run());
    ExpectCutsAtDistance(cuts, MixedContour(), 0.5 + stock);
    // Cut counter-clockwise round the outside, and every element handed back.
    EXPECT_GT(CutArea(cuts), 0);
    EXPECT_EQ(in_.elements->count, 7u);
    Deselect();
  }
}

// A chamfer 0.2 wide, the tool's tip 0.3 deep: one level at 0.3 below the contour, the
// tool's axis where its cone meets the top 0.2 inside the edge. The program-wide depth
// values are left as they were.
TEST_F(Profile, ChamferIsOneLevelAtTheChamferDepth) {
  struct Case {
    double halfAngle, tip, offset;
  };
  // 45 degrees: 0.3 + 0.05 - 0.2; a flat tool: its radius less the width.
  for (const Case& c : {Case{45.0, 0.05, 0.15}, Case{0.0, 0.5, 0.3}}) {
    SelectMixedContour();
    Entry(-1, -1);
    in_.tool.angle = c.halfAngle;
    in_.tool.tipRadius = c.tip;
    MachiningParams& p = in_.params;
    p.offsetSide = 1;
    p.closedSide = 1;
    p.chamferDistance = 0.2;
    p.chamferDepth = 0.3;
    p.zTop = 5;
    p.zBottom = 2;
    p.maxCutDepth = 0.7;
    const auto cuts = Cuts(Run());
    ExpectCutsAtDistance(cuts, MixedContour(), c.offset);
    for (const PathSegment& cut : cuts) EXPECT_NEAR(cut.end.z, -0.3, 1e-12);
    EXPECT_EQ(out_.params.zTop, 5);
    EXPECT_EQ(out_.params.zBottom, 2);
    EXPECT_EQ(out_.params.maxCutDepth, 0.7);
    Deselect();
  }
}

TEST_F(Profile, SecondChainStartsNearTheEndOfTheFirst) {
  Select({d.line(20, 5, 12, 5), d.line(0, 0, 10, 0)});
  Entry(-1, 0);
  const auto cuts = Cuts(Run());
  ASSERT_EQ(cuts.size(), 2u);
  EXPECT_NEAR(cuts[0].start.x, 0, 1e-12);
  EXPECT_NEAR(cuts[0].end.x, 10, 1e-12);
  EXPECT_NEAR(cuts[1].start.x, 12, 1e-12);
  EXPECT_NEAR(cuts[1].end.x, 20, 1e-12);
}

// Whatever links the passes, levels and chains, the tool never crosses the part at
// rapid rate below the clearance height; an open chain going back to the start point
// between passes lifts first and comes down there.
TEST_F(Profile, NoRapidCrossesThePartBelowTheClearanceHeight) {
  struct Case {
    const char* name;
    bool closed, backToStart, linked, levels, leads;
  };
  const Case cases[] = {
      {"open, back to start", false, true, false, false, false},
      {"open, back to start, levels", false, true, false, true, false},
      {"open, levels", false, false, false, true, false},
      {"open, linked, back to start", false, true, true, true, false},
      {"closed, leads, levels", true, false, false, true, true},
  };
  for (const Case& c : cases) {
    in_.params = MachiningParams{};
    ProfileBasics(in_.params, in_.baseFeed);
    MachiningParams& p = in_.params;
    p.noEntryPoint = 0;
    p.startX = -3;
    p.startY = -3;
    p.offsetSide = 1;
    p.closedSide = 1;
    p.extraSidePasses = 1;
    p.stepover = 0.1;
    p.returnToStart = c.backToStart;
    p.linkChains = c.linked;
    if (c.levels) {
      p.zBottom = -0.6;
      p.maxCutDepth = 0.3;
      p.levelLift = 0.05;
    }
    if (c.leads) {
      p.leadInType = p.leadOutType = 3;
      p.leadInRadius = p.leadOutRadius = 0.3;
      p.leadInAngle = p.leadOutAngle = 90;
    }
    Entry(-1, -1);
    // A U-shaped open chain, or a square; and a second chain apart.
    if (c.closed)
      Select({d.line(0, 0, 5, 0), d.line(5, 0, 5, 5), d.line(5, 5, 0, 5), d.line(0, 5, 0, 0)});
    else
      Select({d.line(0, 0, 0, 5), d.line(0, 5, 5, 5), d.line(5, 5, 5, 0)});
    Select({d.line(10, 0, 10, 5)});
    const auto moves = Run();
    SCOPED_TRACE(c.name);
    ExpectNoRapidBelow(moves, 1.0);
    if (c.backToStart && !c.linked) {
      bool plungedAtStart = false;
      for (const PathMove& m : moves)
        plungedAtStart |= m.kind == MOVE_FEED && m.end.x == -3 && m.end.y == -3 && m.end.z < 0.0 + 1e-12;
      EXPECT_TRUE(plungedAtStart);
    }
    Deselect();
  }
}

}  // namespace
