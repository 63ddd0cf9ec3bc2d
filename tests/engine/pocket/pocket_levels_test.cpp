// Depth levels of the pocket: the level heights, the descents and entries at each
// level, the once-per-operation messages, the exit move, the start of a single contour,
// and the whole pocket over its levels kept clear of the walls.
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_levels.h"
#include "engine/profile/profile_levels.h"
#include "model/entry_method.h"
#include "tests/engine/pocket_fixture.h"

#include <cmath>
#include <algorithm>
#include <limits>

namespace engine_test {
namespace {

// Base for the level tests. It lays down a small hand-made pass whose moves have known positions,
// expands it over depth levels, and lets tests pick moves by index.
class PocketLevelsTest : public PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    // With a base of 100 a feed has the same number as its percentage.
    g_baseFeed = 100.0;
    // The warnings appear once per arming. Without this, a message shown by an earlier test could
    // be missing here.
    ArmPocketWarnings();
  }
  double Feed(double percentage) const { return g_baseFeed * percentage * 0.01; }
  // One pass at the contour height 0: over the start, down to the start distance, into
  // the contour, two cuts and the retract.
  void Template() {
    const MachiningParams& prm = in_.params;
    const CamSettings& cam = in_.settings;
    // Matches the height of the cuts below. The pass has six moves, so after a plain plunge
    // expansion level i starts at index 6 * i.
    g_contourZ = 0.0;
    AddMoveToList(MOVE_RAPID, {0, 0, prm.clearanceZ}, cam.InAirFeed, 1, g_engineOutput);
    AddMoveToList(MOVE_RAPID, {0, 0, prm.startDistance}, cam.AirDnFeed, 1, g_engineOutput);
    AddMoveToList(MOVE_FEED, {0, 0, 0}, cam.EntryFeed, 1, g_engineOutput);
    AddMoveToList(MOVE_FEED, {5, 0, 0}, cam.RegFeed, 1, g_engineOutput);
    AddMoveToList(MOVE_FEED, {5, 5, 0}, cam.RegFeed, 1, g_engineOutput);
    AddMoveToList(MOVE_RAPID, {5, 5, prm.clearanceZ}, cam.AirUpFeed, 1, g_engineOutput);
  }
  void Depths(double top, double bottom, double maxDepth, double finish) {
    MachiningParams& prm = in_.params;
    prm.zTop = top, prm.zBottom = bottom, prm.maxCutDepth = maxDepth, prm.bottomFinishCut = finish;
  }
  // The template expanded over the levels of the heights.
  std::vector<PathMove> Levels(double top, double bottom, double maxDepth, double finish) {
    // Drops the previous expansion, so each call returns the moves of one template alone and
    // indices start at 0.
    FreeMoves();
    Template();
    Depths(top, bottom, maxDepth, finish);
    ExpandDepthLevels(Context());
    return Moves();
  }
  int Count(std::string_view text) const {
    int n = 0;
    for (const Message& m : messages_) n += m.text == text;
    return n;
  }
};

TEST_F(PocketLevelsTest, LevelHeightsWithAndWithoutTheFinishingLevel) {
  struct Case {
    double top, bottom, maxDepth, finish;
    // First case: the finish cut raises the bottom to -0.9, which takes three steps of 0.3 at a
    // limit of 0.4, and then -1.0 is cut on its own. Second: the raised bottom -0.9 lies above the
    // top -0.95, so just the finishing level is left. Third: 1.0 divides exactly into two steps of
    // 0.5.
    std::vector<double> levels;
  } cases[] = {
      {0.0, -1.0, 0.4, 0.1, {-0.3, -0.6, -0.9, -1.0}},
      {-0.95, -1.0, 0.4, 0.1, {-1.0}},  // the raised bottom is not below Z top
      {0.0, -1.0, 0.5, 0.0, {-0.5, -1.0}},
  };
  for (const Case& c : cases) {
    const std::vector<PathMove> m = Levels(c.top, c.bottom, c.maxDepth, c.finish);
    ASSERT_EQ(m.size(), 6 * c.levels.size()) << c.top;
    double previous = c.top;
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
      const PathMove* level = &m[6 * i];
      EXPECT_EQ(level[0].end.z, in_.params.clearanceZ);
      // Plunge: down to the start distance above the level cut before, into the level at
      // the entry feed.
      EXPECT_NEAR(level[1].end.z, previous + in_.params.startDistance, 1e-12);
      EXPECT_DOUBLE_EQ(level[2].feed, Feed(in_.settings.EntryFeed));
      // Moves 2 to 4 are the plunge end and the two cuts, the moves that the template has at
      // height 0.
      for (int k = 2; k <= 4; ++k) EXPECT_NEAR(level[k].end.z, c.levels[i], 1e-12) << i;
      EXPECT_EQ(level[5].end.z, in_.params.clearanceZ);
      previous = c.levels[i];
    }
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PocketLevelsTest, NoLevelsWithoutARange) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Bottom equal to the top, bottom above it, then a depth per level of zero, below zero and not a
  // number. NaN compares false with everything, so it needs a check that does not rely on a plain
  // "less or equal zero".
  const double cases[][2] = {{0.0, 0.4}, {1.0, 0.4}, {-0.5, 0.0}, {-0.5, -1.0}, {-0.5, nan}};
  for (const auto& c : cases) {
    const std::vector<PathMove> m = Levels(0.0, c[0], c[1], 0.0);
    ASSERT_EQ(m.size(), 6u);
    // The first cut is still at 0.0: the template came back unexpanded.
    EXPECT_EQ(m[3].end.z, 0.0);
  }
}

TEST_F(PocketLevelsTest, LevelCountIsAtLeastOneAndCappedOncePerOperation) {
  // A huge depth per level must still give one level, at the bottom.
  const std::vector<PathMove> one = Levels(0.0, -1.0, 1e300, 0.0);
  ASSERT_EQ(one.size(), 6u);
  EXPECT_EQ(one[3].end.z, -1.0);

  for (int run = 0; run < 2; ++run) {
    // 1.0 / 1e-12 would ask for 1e12 levels. The count is capped, and the range is divided evenly
    // over the capped number, so the pass still reaches the bottom.
    const std::vector<PathMove> m = Levels(0.0, -1.0, 1e-12, 0.0);
    ASSERT_EQ(m.size(), 6u * kMaxProfileLevels);
    EXPECT_NEAR(m[3].end.z, -1.0 / kMaxProfileLevels, 1e-12);
    EXPECT_EQ(m.back().end.z, in_.params.clearanceZ);
    // Third from the end is the first cut of the last level. The comparison is exact: stepping
    // down must not leave a rounding remainder at the bottom.
    EXPECT_EQ(m[m.size() - 3].end.z, -1.0);
  }
  // Two runs, one message. Arming again, as at the start of a new operation, lets it appear once
  // more.
  EXPECT_EQ(Count(kPocketLevelsCapped), 1);
  ArmPocketWarnings();
  Levels(0.0, -1.0, 1e-12, 0.0);
  EXPECT_EQ(Count(kPocketLevelsCapped), 2);
}

TEST_F(PocketLevelsTest, EntryThatCannotBePlacedPlungesAndWarnsOncePerOperation) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_HELIX;
  prm.rampAngle = 360.0;
  // A helix of radius 0 cannot be placed, so each level falls back to the six moves of a plunge,
  // twelve for two levels.
  prm.helixRadius = 0.0;
  for (int run = 0; run < 2; ++run) {
    const std::vector<PathMove> m = Levels(0.0, -1.0, 0.5, 0.0);
    ASSERT_EQ(m.size(), 12u);
    // Index 7 is the second move of the second level: down to the start distance above -0.5, the
    // level cut before.
    EXPECT_NEAR(m[7].end.z, -0.5 + prm.startDistance, 1e-12);
    EXPECT_EQ(m[7].end.x, 0.0);
  }
  ASSERT_EQ(Count(kEntryMethodWarning), 1);
  EXPECT_EQ(messages_[0].caption, "POCKET Information");
  EXPECT_TRUE(messages_[0].style & win::MB_SYSTEMMODAL);
  EXPECT_EQ(messages_[0].style & win::MB_ICONMASK, win::MB_ICONWARNING);
  ArmPocketWarnings();
  Levels(0.0, -1.0, 0.5, 0.0);
  EXPECT_EQ(Count(kEntryMethodWarning), 2);
}

TEST_F(PocketLevelsTest, StraightRampReplacesTheDescentAtEveryLevel) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = ENTRY_STRAIGHT_RAMP;
  prm.rampAngle = 45.0;
  const std::vector<PathMove> m = Levels(0.0, -1.0, 0.5, 0.0);
  // Per level: over S, down to the start distance, onto S, the ramp to P, two cuts, retract.
  ASSERT_EQ(m.size(), 14u);
  const double levels[] = {-0.5, -1.0};
  double previous = 0.0;
  for (int i = 0; i < 2; ++i) {
    // A drop of 0.5 at 45 degrees needs a length of 0.5, so S lies at x = 0.5 on the first cut,
    // and the ramp runs back to the contour start at x = 0.
    const PathMove* l = &m[7 * i];
    const double length = previous - levels[i];  // dz / tan 45
    EXPECT_NEAR(l[0].end.x, length, 1e-9);
    EXPECT_EQ(l[0].end.z, prm.clearanceZ);
    EXPECT_NEAR(l[1].end.z, previous + prm.startDistance, 1e-12);
    // The ramp starts at the height already cut, 0 and then -0.5.
    EXPECT_NEAR(l[2].end.z, previous, 1e-12);
    EXPECT_EQ(l[3].end.x, 0.0);
    EXPECT_NEAR(l[3].end.z, levels[i], 1e-12);
    EXPECT_DOUBLE_EQ(l[3].feed, Feed(in_.settings.EntryFeed));
    previous = levels[i];
  }
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PocketLevelsTest, ArcExitFromTheWall) {
  MachiningParams& prm = in_.params;
  prm.exitMethod = 1;
  prm.exitRadius = 0.2;
  prm.exitLift = 0.1;
  prm.cutDirection = 1;
  ll_list* moves = ll_create_list();
  AddMoveToList(MOVE_FEED, {0, 0, 0}, 100, 1, moves);
  AddMoveToList(MOVE_FEED, {1, 0, 0}, 100, 1, moves);
  AddMoveToList(MOVE_RAPID, {1, 0, prm.clearanceZ}, 100, 1, moves);
  AddPocketExit(Context(), moves, 0.0);
  ASSERT_EQ(moves->count, 4u);
  // The exit circle has its centre at (1, -0.2), below the wall point (1, 0), which sits at angle
  // pi/2. The exit ends half a radian further on, at about (0.904, -0.024).
  const double a = kPi / 2 + 0.5;
  // The exit goes in before the retract, so it is now next to last. The retract moves to the
  // exit's end point and stays vertical.
  const auto* up = static_cast<const PathMove*>(moves->tail->prev->value);
  EXPECT_NEAR(up->end.x, 1.0 + 0.2 * std::cos(a), 1e-12);
  EXPECT_NEAR(up->end.y, -0.2 + 0.2 * std::sin(a), 1e-12);
  EXPECT_NEAR(up->end.z, 0.1, 1e-12);
  const auto* retract = static_cast<const PathMove*>(moves->tail->value);
  EXPECT_EQ(retract->end.x, up->end.x);
  EXPECT_EQ(retract->end.z, prm.clearanceZ);
  FreeMoveList(moves);

  // After an arc of radius 0.1 the exit circle of radius 0.2 does not fit.
  moves = ll_create_list();
  AddMoveToList(MOVE_FEED, {1, 0, 0}, 100, 1, moves);
  AddArcMoveToList(MOVE_ARC_CCW, {1, 0.2, 0}, {1, 0.1, 0}, 100, 1, moves);
  AddMoveToList(MOVE_RAPID, {1, 0.2, prm.clearanceZ}, 100, 1, moves);
  AddPocketExit(Context(), moves, 0.0);
  // Still three moves, with the retract where it was: an exit that does not fit leaves the list
  // unchanged.
  ASSERT_EQ(moves->count, 3u);
  EXPECT_EQ(static_cast<const PathMove*>(moves->tail->value)->end.z, prm.clearanceZ);
  EXPECT_EQ(static_cast<const PathMove*>(moves->tail->value)->end.y, 0.2);
  FreeMoveList(moves);
}

TEST_F(PocketLevelsTest, SingleContourStartsAtItsExtremePoint) {
  struct Case {
    double width, height;
    geo_point_2d start;
  } cases[] = {{4, 3, {0, 3}}, {3, 4, {3, 0}}};
  for (const Case& c : cases) {
    ll_list* moves = ll_create_list();
    const double w = c.width, h = c.height, clear = in_.params.clearanceZ;
    AddMoveToList(MOVE_RAPID, {w / 2, 0, clear}, 100, 1, moves);
    AddMoveToList(MOVE_RAPID, {w / 2, 0, 0.1}, 100, 1, moves);
    AddMoveToList(MOVE_FEED, {w / 2, 0, 0}, 100, 1, moves);
    // The contour begins and ends in the middle of the bottom edge, so both cases have to move
    // their start.
    const geo_point_2d contour[] = {{w, 0}, {w, h}, {0, h}, {0, 0}, {w / 2, 0}};
    for (const geo_point_2d& p : contour) AddMoveToList(MOVE_FEED, {p.x, p.y, 0}, 100, 1, moves);
    AddMoveToList(MOVE_RAPID, {w / 2, 0, clear}, 100, 1, moves);
    StartSingleContourAtExtreme(moves);
    std::vector<PathMove> m;
    for (const ll_node* n = moves->head; n; n = n->next) m.push_back(*static_cast<const PathMove*>(n->value));
    ASSERT_EQ(m.size(), 9u);
    // The three approach moves, the closing cut and the retract must all sit on the new start.
    // Moving the start of the cuts alone would make the approach come down elsewhere.
    for (int i : {0, 1, 2, 7, 8}) {
      EXPECT_EQ(m[i].end.x, c.start.x) << i;
      EXPECT_EQ(m[i].end.y, c.start.y) << i;
    }
    EXPECT_EQ(m[0].end.z, clear);
    EXPECT_EQ(m[8].end.z, clear);
    // The closed contour still visits every corner once.
    std::vector<geo_point_2d> visited;
    for (int i = 3; i < 8; ++i) visited.push_back({m[i].end.x, m[i].end.y});
    for (const geo_point_2d& p : contour)
      EXPECT_EQ(std::count_if(visited.begin(), visited.end(),
                              [&](const geo_point_2d& q) { return q.x == p.x && q.y == p.y; }),
                1);
    FreeMoveList(moves);
  }
}

// The whole pocket over its levels with each ramping entry: no cutting move, ramps
// and helices included, comes nearer to a wall than the tool radius plus the finish
// stock, and every level is cut.
class PocketEntriesTest : public PocketLevelsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PocketEntriesTest, LevelsAndEntriesKeepClearOfTheWalls) {
  MachiningParams& prm = in_.params;
  prm.entryMethod = GetParam();
  prm.rampAngle = GetParam() == ENTRY_HELIX ? 360.0 : 12.0;
  prm.helixRadius = GetParam() == ENTRY_HELIX ? 1.5 : 6.0;
  // Together with the tool radius of 1.0 this keeps the path 1.8 from the walls. The 5 wide gaps
  // above and below the island still leave 1.4 for the tool centre.
  prm.finishStock = 0.8;
  prm.stepover = 0.8;
  prm.exitMethod = 1;
  prm.exitRadius = 0.3;
  prm.exitLift = 0.1;
  Depths(0.0, -2.0, 0.7, 0.0);
  const std::vector<geo_point_2d> outer{{0, 0}, {20, 0}, {20, 14}, {0, 14}};
  const std::vector<geo_point_2d> inner{{8, 5}, {12, 5}, {12, 9}, {8, 9}};
  // Separate copies for the check, freed at the end. The lists handed to Run are not touched again
  // here.
  std::vector<ll_list*> walls{Polygon(outer), Polygon(inner)};
  ASSERT_EQ(Run({Polygon(outer), Polygon(inner)}), POCKET_DONE);
  const std::vector<PathMove> m = Moves();
  ASSERT_FALSE(m.empty());

  const double offset = in_.toolRadius + prm.finishStock;
  const WallCheck check = CheckAgainstWalls(m, walls, prm.zTop);
  EXPECT_GT(check.points, 100u);
  EXPECT_EQ(check.outside, 0);
  EXPECT_GE(check.nearest, offset * (1 - 1e-3));

  // Three levels of 2/3 each, and the entries ramp: feed moves at the entry feed that
  // go down while moving sideways.
  std::vector<double> levels;
  int ramps = 0;
  for (std::size_t i = 1; i < m.size(); ++i) {
    const PathMove& a = m[i - 1];
    const PathMove& b = m[i];
    if (b.kind == MOVE_FEED && b.end.z < a.end.z - 1e-9 && Dist(a.end.x, a.end.y, b.end.x, b.end.y) > 1e-6) ++ramps;
    // A height counts as a level when a move below the top ends at the height it started from,
    // which leaves out ramps and plunges. Comparing with the last entry just saves repeats in a
    // row.
    if (b.end.z < prm.zTop - 1e-9 && (levels.empty() || std::fabs(levels.back() - b.end.z) > 1e-9) &&
        std::fabs(a.end.z - b.end.z) < 1e-12)
      levels.push_back(b.end.z);
  }
  EXPECT_GT(ramps, 0);
  std::sort(levels.begin(), levels.end());
  // After sorting, equal heights are neighbours, so levels visited more than once collapse to one
  // entry. The deepest comes first.
  levels.erase(std::unique(levels.begin(), levels.end(), [](double x, double y) { return std::fabs(x - y) < 1e-9; }),
               levels.end());
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_NEAR(levels[0], -2.0, 1e-12);
  EXPECT_NEAR(levels[1], -4.0 / 3, 1e-9);
  EXPECT_NEAR(levels[2], -2.0 / 3, 1e-9);
  for (ll_list* wall : walls) FreeSegmentList(wall);
}

// ENTRY_PLUNGE is not in the list because a plunge goes straight down and the test demands at
// least one ramp.
INSTANTIATE_TEST_SUITE_P(Methods, PocketEntriesTest,
                         ::testing::Values(ENTRY_STRAIGHT_RAMP, ENTRY_CURVED_RAMP, ENTRY_HELIX));

}  // namespace
}  // namespace engine_test
