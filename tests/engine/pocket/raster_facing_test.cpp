#include "engine/pocket/raster_facing.h"
#include "tests/engine/pocket_fixture.h"

namespace {

using namespace engine_test;

class Facing : public PocketTest {
 protected:
  void SetUp() override {
    PocketTest::SetUp();
    MachiningParams& p = in_.params;
    p.stepover = 1.5;
    p.zTop = 0.0;
    p.cutMethod = FACE_CUT_ALTERNATING;
  }
  void Face(ll_list* boundary) {
    CreatePocketWorkLists();
    ll_list* region = ll_create_list();
    ll_add_list_item(region, LL_TAIL, boundary, 0);
    LoadRegionLoops(Context(), region, false);
    EXPECT_EQ(CutRasterFacing(Context()), 0);
  }
  // The rows: feed moves at the face level running the whole width, as (from, to).
  std::vector<std::pair<geo_point_3d, geo_point_3d>> Rows(double width) {
    std::vector<std::pair<geo_point_3d, geo_point_3d>> rows;
    const std::vector<PathMove> m = Moves();
    for (std::size_t k = 1; k < m.size(); ++k)
      if (m[k].kind == MOVE_FEED && m[k].end.z == 0.0 && m[k - 1].end.z == 0.0 &&
          std::fabs(Dist(m[k - 1].end.x, m[k - 1].end.y, m[k].end.x, m[k].end.y) - width) < 1e-9)
        rows.push_back({m[k - 1].end, m[k].end});
    return rows;
  }
};

TEST_F(Facing, RowsCoverTheHeightWithTheTopRowWhenSpacingExceedsTheRadius) {
  // 10 x 4, r = 1, s = 1.5: n = 3, d = 4/3 > r: rows at 0, 4/3, 8/3 and 4.
  Face(Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}));
  const auto rows = Rows(10.0);
  ASSERT_EQ(rows.size(), 4u);
  const double expected[4] = {0.0, 4.0 / 3, 8.0 / 3, 4.0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(rows[i].first.y, expected[i], 1e-12);
    EXPECT_NEAR(rows[i].second.y, expected[i], 1e-12);
  }
  // Alternating: the first row from xmin (conventional), the next back.
  EXPECT_EQ(rows[0].first.x, 0.0);
  EXPECT_EQ(rows[1].first.x, 10.0);
  EXPECT_EQ(rows[2].first.x, 0.0);
  // No retract between rows: the clearance height only at the start and the end.
  const std::vector<PathMove> m = Moves();
  int high = 0;
  for (const PathMove& move : m) high += move.end.z == 5.0;
  EXPECT_EQ(high, 2);
  // The entry 2r below the first row's start, the exit 2r beyond the last row.
  EXPECT_EQ(m[0].end.x, 0.0);
  EXPECT_EQ(m[0].end.y, -2.0);
  EXPECT_EQ(m[m.size() - 2].end.y, 6.0);
  EXPECT_EQ(m.back().end.z, 5.0);
}

TEST_F(Facing, RowSpacingEqualToTheRadiusLeavesOutTheTopRow) {
  in_.params.stepover = 1.0;  // n = 4, d = 1 = r
  Face(Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}));
  const auto rows = Rows(10.0);
  ASSERT_EQ(rows.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(rows[i].first.y, i, 1e-12);
}

TEST_F(Facing, OneWayRowsRetractAndPlungeBeforeEachRow) {
  in_.params.cutMethod = FACE_CUT_ONE_WAY;
  Face(Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}));
  const auto rows = Rows(10.0);
  ASSERT_EQ(rows.size(), 4u);
  for (const auto& row : rows) EXPECT_EQ(row.first.x, 0.0);
  const std::vector<PathMove> m = Moves();
  int plunges = 0;
  for (std::size_t k = 1; k < m.size(); ++k)
    if (m[k].kind == MOVE_FEED && m[k].end.z == 0.0 && m[k - 1].end.z == 0.1) {
      ++plunges;
      EXPECT_EQ(m[k].end.x, -2.0);  // one tool diameter before the row
    }
  EXPECT_EQ(plunges, 4);
}

TEST_F(Facing, RowsAtNinetyDegreesRunAlongY) {
  in_.params.cutAngle = 90.0;
  Face(Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}));
  const auto rows = Rows(4.0);
  // Height 10 across the rows: n = 7, d = 10/7 > r, so 8 rows.
  ASSERT_EQ(rows.size(), 8u);
  for (const auto& row : rows) {
    EXPECT_NEAR(row.first.x, row.second.x, 1e-9);
    EXPECT_GE(row.first.x, -1e-9);
    EXPECT_LE(row.first.x, 10 + 1e-9);
  }
}

TEST_F(Facing, NoHeightNoRowsNoMoves) {
  Face(List({Line(0, 0, 10, 0), Line(10, 0, 0, 0)}));
  EXPECT_EQ(g_engineOutput->count, 0u);
}

TEST_F(Facing, RowCountIsCappedWithAMessage) {
  in_.params.stepover = 1e-4;  // 40000 rows over a height of 4
  Face(Polygon({{0, 0}, {10, 0}, {10, 4}, {0, 4}}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].caption, "POCKET Information");
  EXPECT_EQ(Rows(10.0).size(), kMaxFacingRows);
}

TEST_F(Facing, ArcsBoundTheRows) {
  // A circle of radius 5: each row runs across the circle at its height.
  in_.params.stepover = 2.0;
  Face(Circle(0, 0, 5, SEG_ARC_CCW));
  const std::vector<PathMove> m = Moves();
  int rows = 0;
  for (std::size_t k = 1; k < m.size(); ++k)
    if (m[k].kind == MOVE_FEED && m[k].end.z == 0 && m[k - 1].end.z == 0 && m[k].end.y == m[k - 1].end.y &&
        std::fabs(m[k].end.x + m[k - 1].end.x) < 1e-9 && m[k].end.x != m[k - 1].end.x) {
      ++rows;
      EXPECT_NEAR(std::hypot(m[k].end.x, m[k].end.y), 5.0, 1e-9);
    }
  EXPECT_EQ(rows, 4);  // rows at -5 + 2i for i = 1..4 have width; the bottom and top touch
}

}  // namespace
