#include "engine/mesh/raster_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "engine/mesh/pass_memory.h"
#include "engine/mesh/pass_progress.h"
#include "engine/mesh/worker_threads.h"
#include "platform/win/memory_status.h"
#include "tests/engine/mesh/mesh_support.h"
#include "tests/support/raster_points.h"

namespace {

using namespace meshtest;

using P = testsupport::RasterPt;
using testsupport::RasterPoints;

std::vector<P> Points(const RasterPath& path) { return testsupport::RasterPtsOf(path); }
std::vector<P> Points(const RasterPointList& list) { return testsupport::RasterPtsOf(&list); }

class RasterPassTest : public MeshFixture {
 protected:
  void SetUp() override {
    MeshFixture::SetUp();
    // A plate at z = 1 reaching past the envelope [0, 10] x [0, 5].
    auto* s = new CStroke;
    AddSquare(*s, -1, -1, 11, 6, 1);
    model.push_back(s);
    SetEnvelope(0, 0, 0, 10, 5, 2);
    passInput.rasterPixs = 2;  // raster step 0.5
    passInput.floorZ = 0;
    passInput.passNumber = 1;
    doc.m_finishOp.tool = BallTool(0.5);
    doc.m_finishOp.stepover = 1;
    doc.m_roughOp = doc.m_finishOp;
    doc.m_roughOp.passes = 3;
  }
  void TearDown() override {
    DeleteStrokes(model);
    win::set_memory_status_hook({});
    MeshFixture::TearDown();
  }
  StrokeList model;
};

TEST_F(RasterPassTest, FlatPlateGivesTheEndsOfEachRow) {
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  std::vector<P> expected;
  for (int j = 0; j <= 5; ++j) {
    // The tool goes down to the first point (kind 2: the start blocks plunge there);
    // every move after it, the first row's too, cuts at the cutting feed (kind 1).
    const double first = j % 2 == 0 ? 0 : 10;
    expected.push_back({first, double(j), 1, j == 0 ? 2 : 1});
    expected.push_back({10 - first, double(j), 1, 1});
  }
  EXPECT_EQ(Points(doc.m_meshOps[1].points), expected);
  EXPECT_EQ(doc.m_finishOp.points, doc.m_meshOps[1].points);
  const DisplayListRecord* list = g_displayLists.find(ToolpathListId(1));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->vertices.size(), expected.size());
  EXPECT_EQ(g_pHeightGrid, nullptr);
  EXPECT_FALSE(IsProgressWindowOpen());
  EXPECT_EQ(progress.caption, kPassWindowCaption.text);
}

TEST_F(RasterPassTest, CrosswisePassAppendsColumnsAlongY) {
  doc.m_finishOp.crosswise = 1;
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  const std::vector<P> points = Points(doc.m_meshOps[1].points);
  ASSERT_EQ(points.size(), 12u + 22u);
  for (std::size_t k = 0; k < 12; k += 2) EXPECT_EQ(points[k].y, points[k + 1].y);
  for (int i = 0; i <= 10; ++i) {
    const P& a = points[12 + 2 * i];
    const P& b = points[13 + 2 * i];
    EXPECT_EQ(a.x, i);
    EXPECT_EQ(b.x, i);
    EXPECT_EQ(a.y, i % 2 == 0 ? 0 : 5);
    EXPECT_EQ(b.y, i % 2 == 0 ? 5 : 0);
    EXPECT_EQ(a.kind, POINT_CUT);  // the columns go on from the rows: no second plunge
    EXPECT_EQ(b.kind, POINT_CUT);
  }
  EXPECT_NE(std::find(progress.pumpMessages.begin(), progress.pumpMessages.end(), kSecondPassMessage.text),
            progress.pumpMessages.end());
}

TEST_F(RasterPassTest, RoundStockKeepsCellsWithinItsRadius) {
  SetEnvelope(0, -5, 0, 10, 5, 2);
  auto* s = new CStroke;
  AddSquare(*s, -1, -6, 11, 6, 1);
  DeleteStrokes(model);
  model.push_back(s);
  passInput.roundStock = true;
  doc.m_stockRadius = 3;
  doc.m_stockOffsetX = 5;
  passInput.optimizeToolPath = false;
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  const std::vector<P> points = Points(doc.m_meshOps[1].points);
  ASSERT_FALSE(points.empty());
  for (const P& p : points) EXPECT_LE(std::hypot(p.x - 5, p.y), 3 + 1e-9);
  // The rows at y = -5 and -4 yield nothing: the first points are those of y = -3.
  EXPECT_EQ(points.front().y, -3);
  for (std::size_t k = 0; k < points.size(); ++k) EXPECT_EQ(points[k].kind, k == 0 ? 2 : 1);
}

// The storage of the facets a sweep prepared is kept for the next one: a later pass
// over a model of fewer facets, with another tool, reads none of the facets before.
TEST_F(RasterPassTest, AKeptFacetStorageHoldsOnlyTheFacetsOfItsOwnPass) {
  // First a plate at z = 3 of 200 facets, with a ball of radius 1.
  StrokeList high;
  auto* many = new CStroke;
  for (int i = 0; i < 10; ++i)
    for (int j = 0; j < 10; ++j)
      AddSquare(*many, -1.0f + 1.2f * i, -1.0f + 0.7f * j, -1.0f + 1.2f * (i + 1), -1.0f + 0.7f * (j + 1), 3);
  high.push_back(many);
  doc.m_finishOp.tool = BallTool(1);
  ASSERT_EQ(CalcFinishPass(doc, high, nullptr, passInput), 1);
  DeleteStrokes(high);
  EXPECT_GE(g_meshEngine.sweepFacets.bytes(), 200 * sizeof(DropFacet));
  // Then the plate at z = 1 (2 facets) with a ball of radius 0.5: every point at 1.
  doc.m_finishOp.tool = BallTool(0.5);
  passInput.optimizeToolPath = false;
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  const std::vector<P> kept = Points(doc.m_meshOps[1].points);
  ASSERT_EQ(kept.size(), 21u * 6u);
  for (const P& p : kept) EXPECT_EQ(p.z, 1);
  // And the same as a pass with fresh storage gives.
  ReleaseSweepStorage();
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  EXPECT_EQ(Points(doc.m_meshOps[1].points), kept);
}

// The kept storage goes first when a pass would not fit beside it.
TEST_F(RasterPassTest, AKeptFacetStorageGoesWhenMemoryIsShort) {
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  ASSERT_GT(g_meshEngine.sweepFacets.bytes(), 0u);
  PassMemory fits;
  fits.grid = 1;
  EXPECT_TRUE(CheckPassMemory(fits));
  EXPECT_GT(g_meshEngine.sweepFacets.bytes(), 0u);
  PassMemory tooLarge;
  tooLarge.grid = 1e30;
  EXPECT_FALSE(CheckPassMemory(tooLarge));
  EXPECT_EQ(g_meshEngine.sweepFacets.bytes(), 0u);
}

TEST_F(RasterPassTest, RoughingLevelsWalkTheSurfaceBothWays) {
  // Two rows of a surface; three levels from 10 down to the floor at 0.
  const RasterPointList surface = RasterPoints({{0, 0, 8, 2}, {1, 0, 2, 2}, {1, 1, 5, 1}, {0, 1, 9, 1}});
  RasterPointList out;
  PassProgress progress;
  doc.m_maxZ = 10;
  ASSERT_FALSE(BuildRoughLevels(doc, surface, 3, out, progress, passInput));
  const double l0 = 10 - (10 - 0.001) / 3, l1 = 10 - 2 * (10 - 0.001) / 3;
  EXPECT_NEAR(l0, 6.667, 1e-12);
  EXPECT_NEAR(l1, 3.334, 1e-12);
  const std::vector<P> expected = {// level 1, forward: the first point, the first row, then the copied kinds; the
                                   // end of the clamped run is appended once more.
                                   {0, 0, 8, 3},
                                   {1, 0, l0, 2},
                                   {1, 1, l0, 1},
                                   {0, 1, 9, 1},
                                   {0, 1, 9, 1},
                                   // level 2, backward: kinds above 1 become 1 after the first row.
                                   {0, 1, 9, 3},
                                   {1, 1, 5, 2},
                                   {1, 0, l1, 1},
                                   {0, 0, 8, 1},
                                   {0, 0, 8, 1},
                                   // level 3 lies at the floor plus 0.001, exactly.
                                   {0, 0, 8, 3},
                                   {1, 0, 2, 2},
                                   {1, 1, 5, 1},
                                   {0, 1, 9, 1}};
  const std::vector<P> got = Points(out);
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].x, expected[k].x) << k;
    EXPECT_EQ(got[k].y, expected[k].y) << k;
    EXPECT_NEAR(got[k].z, expected[k].z, 1e-12) << k;
    EXPECT_EQ(got[k].kind, expected[k].kind) << k;
  }
  out.clear();
  // A walk that ends clamped repeats its last point.
  const RasterPointList low = RasterPoints({{0, 0, 8, 2}, {1, 0, 2, 2}});
  ASSERT_FALSE(BuildRoughLevels(doc, low, 1, out, progress, passInput));
  EXPECT_EQ(Points(out), (std::vector<P>{{0, 0, 8, 3}, {1, 0, 2, 2}}));
  out.clear();
  ASSERT_FALSE(BuildRoughLevels(doc, low, 3, out, progress, passInput));
  const std::vector<P> all = Points(out);
  const std::vector<P> first(all.begin(), all.begin() + 3);
  EXPECT_EQ(first, (std::vector<P>{{0, 0, 8, 3}, {1, 0, l0, 2}, {1, 0, l0, 2}}));
}

TEST_F(RasterPassTest, RoughingPassGrowsTheSurfaceByTheAllowance) {
  doc.m_roughOp.stockAllowance = 0.2;
  ASSERT_EQ(CalcRoughPass(doc, model, nullptr, passInput), 1);
  const std::vector<P> points = Points(doc.m_meshOps[1].points);
  int starts = 0;
  double lowest = 1e9;
  for (const P& p : points) {
    starts += p.kind == POINT_LEVEL_START ? 1 : 0;
    lowest = std::min(lowest, p.z);
  }
  EXPECT_EQ(starts, 3);
  EXPECT_NEAR(lowest, 1.2, 1e-12);  // the plate plus the allowance, above the last level
  EXPECT_DOUBLE_EQ(doc.m_machTool.bodyRadius, 0.7);
}

// A row of n points one unit apart along X, point k at height z(k).
template <class Height>
RasterPointList RowAlongX(int n, Height z) {
  RasterPointList row;
  for (int k = 0; k < n; ++k) {
    RasterPoint r;
    r.x = k;
    r.z = z(k);
    row.push_back(r);
  }
  return row;
}

TEST_F(RasterPassTest, FloorLeadsAreTrimmedToTheLeadLength) {
  passInput.rotaryOffset = 2.5;
  passInput.rasterPixs = 25;
  // Ten floor points one unit apart, two off the floor, ten on the floor again.
  RasterPointList row = RowAlongX(22, [](int k) { return (k == 10 || k == 11) ? 1.0 : 0.0; });
  TrimFloorPoints(row, passInput);
  std::vector<double> xs;
  for (const RasterPoint& r : row) xs.push_back(r.x);
  EXPECT_EQ(xs, (std::vector<double>{6.5, 7, 8, 9, 10, 11, 12, 13, 14, 14.5}));
  row.clear();
  // A row wholly on the floor (within (|floor| + 1) / RasterPixs) loses every point.
  for (int k = 0; k < 5; ++k) {
    RasterPoint r;
    r.x = k;
    r.z = 0.03;
    row.push_back(r);
  }
  TrimFloorPoints(row, passInput);
  EXPECT_TRUE(row.empty());
}

// The floor band has one width whatever the unit: a rotary floor 9 mm from the axis
// with a 1 mm raster keeps a ring's surface 1.5 mm above it (in inches the band is
// (0.354 + 1) steps; read as millimetres it was ten steps, every row on the floor).
TEST_F(RasterPassTest, FloorBandIsOneWidthInInchesAndMillimetres) {
  const struct {
    int units;
    double floor, rasterPixs, bandInInches;
  } cases[] = {
      {0, 9 / 25.4, 1 * 25.4, (9 / 25.4 + 1) / 25.4},
      {1, 9, 1, (9 / 25.4 + 1) / 25.4},
      {0, 0, 25, 0.04},
      {1, 0, 25 / 25.4, 0.04},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    const double inch = c.units == 1 ? 25.4 : 1.0;
    MeshPassInput in = passInput;
    in.inch = inch;
    in.floorZ = c.floor;
    in.rasterPixs = c.rasterPixs;
    EXPECT_NEAR(FloorBand(in) / inch, c.bandInInches, 1e-12);
  }
  passInput.inch = 25.4;  // millimetres
  passInput.floorZ = 9;
  passInput.rasterPixs = 1;
  passInput.rotaryOffset = 2.54;
  RasterPointList row = RowAlongX(12, [](int k) { return (k >= 4 && k < 8) ? 10.5 : 9.0; });
  TrimFloorPoints(row, passInput);
  ASSERT_FALSE(row.empty());
  EXPECT_DOUBLE_EQ(row.front().x, 3 - 2.54);  // the lead: 2.54 mm from the floor point next to the ring
  EXPECT_DOUBLE_EQ(row.back().x, 8 + 2.54);
}

TEST_F(RasterPassTest, RowOnTheFloorYieldsNoPointsWhenTrimmed) {
  passInput.trimFloorPoints = true;
  passInput.floorZ = 1;  // the plate lies on the floor
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  ASSERT_NE(doc.m_meshOps[1].points, nullptr);
  EXPECT_TRUE(doc.m_meshOps[1].points->empty());
}

// ---- Row assembly -----------------------------------------------------------------------

// The assembly as first described: the window is tested whole at every point.
std::vector<P> PlainAssembly(std::vector<P> row, double tol) {
  std::vector<P> out, window;
  bool first = true;
  for (const P& p : row) {
    if (window.size() < 2) {
      window.push_back(p);
      continue;
    }
    if (first) {
      first = false;
      if (window[1].z > window[0].z + 3 * tol) window[0].z = window[1].z;
    }
    std::vector<RasterPoint> cells;
    std::vector<RasterPoint*> run;
    for (const P& q : window) cells.push_back({q.x, q.y, q.z, q.kind});
    cells.push_back({p.x, p.y, p.z, p.kind});
    for (RasterPoint& c : cells) run.push_back(&c);
    if (IsRunWithinTolerance(run, tol)) {
      window.push_back(p);
      continue;
    }
    if (out.empty()) out.push_back(window.front());
    out.push_back(window.back());
    window = {window.back(), p};
  }
  if (!window.empty()) {
    if (out.empty() && window.size() > 1) out.push_back(window.front());
    P last = window.back();
    if (window.size() > 1 && window[window.size() - 2].z > last.z + 3 * tol) last.z = window[window.size() - 2].z;
    out.push_back(last);
  }
  return out;
}

TEST_F(RasterPassTest, AssemblyKeepsTheEndsOfStraightRuns) {
  passInput.tolerance = 0.001;
  struct Case {
    std::vector<P> row, expected;
  } cases[] = {
      // A lead-in that climbs more than 3 tol lifts the first point.
      {{{0, 0, 0, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}}, {{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 2, 1}}},
      // A last point that falls more than 3 tol is lifted to its predecessor.
      {{{0, 0, 5, 1}, {1, 0, 5, 1}, {2, 0, 0, 1}}, {{0, 0, 5, 1}, {1, 0, 5, 1}, {2, 0, 5, 1}}},
      {{{0, 0, 5, 1}}, {{0, 0, 5, 1}}},
      {{{0, 0, 5, 1}, {1, 0, 6, 1}}, {{0, 0, 5, 1}, {1, 0, 6, 1}}},
  };
  for (const Case& c : cases) {
    RasterPointList row = RasterPoints(c.row), out;
    EXPECT_EQ(AssembleRasterRows(row, out, passInput), int(c.expected.size()));
    EXPECT_TRUE(row.empty());
    EXPECT_EQ(Points(out), c.expected);
  }
}

TEST_F(RasterPassTest, AssemblyMatchesTheWholeWindowTestOnRandomRows) {
  passInput.tolerance = 0.001;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> runLength(1, 40), kindOf(0, 3);
  std::normal_distribution<double> slope(0.0, 0.3), noise(0.0, 0.0004);
  for (int r = 0; r < 300; ++r) {
    // Straight runs with noise below and above the tolerance, along X or Y.
    std::vector<P> row;
    const bool alongX = r % 2 == 0;
    double z = 1, s = 0;
    int left = 0;
    for (int k = 0; k < 400; ++k) {
      if (left-- <= 0) {
        left = runLength(rng);
        s = kindOf(rng) == 0 ? 0 : slope(rng);
      }
      z += s * 0.02 + (r % 3 == 0 ? noise(rng) : 0.0);
      const double a = (r % 4 < 2 ? k : 399 - k) * 0.02;
      row.push_back({alongX ? a : 3.0, alongX ? 3.0 : a, z, 1});
    }
    RasterPointList list = RasterPoints(row), out;
    AssembleRasterRows(list, out, passInput);
    EXPECT_EQ(Points(out), PlainAssembly(row, 0.001)) << "row " << r;
  }
}

// ---- Cancel and refusals ------------------------------------------------------------------

class PassCancelTest : public RasterPassTest {
 protected:
  // The record holds a list of its own before the pass, as after an earlier run.
  void GiveRecordAList() {
    doc.m_meshOps[1].points = testsupport::RasterPathOf({{1, 2, 3, 1}});
    doc.m_finishOp.points = doc.m_roughOp.points = doc.m_meshOps[1].points;
  }
  void ExpectRecordUntouched() {
    EXPECT_EQ(Points(doc.m_meshOps[1].points), (std::vector<P>{{1, 2, 3, 1}}));
    EXPECT_EQ(g_displayLists.find(ToolpathListId(1)), nullptr);
    EXPECT_FALSE(IsProgressWindowOpen());
    EXPECT_EQ(g_pHeightGrid, nullptr);
  }
  // Runs the pass once uncancelled to count its pumps, then cancels at each of them.
  // A first run works out the model's windings, which the later runs find kept: it is
  // not counted, so that the count comes from a run like those that follow.
  template <class Pass>
  void CancelAtEveryPump(Pass pass, std::initializer_list<std::string_view> stages) {
    GiveRecordAList();
    ASSERT_EQ(pass(), 1);
    doc.FreeMeshOperationPaths();
    GiveRecordAList();
    progress.pumps = 0;
    progress.pumpMessages.clear();
    ASSERT_EQ(pass(), 1);
    const int pumps = progress.pumps;
    for (std::string_view stage : stages)
      EXPECT_NE(std::find(progress.pumpMessages.begin(), progress.pumpMessages.end(), stage),
                progress.pumpMessages.end())
          << "no events dispatched during " << stage;
    ASSERT_GT(pumps, 3);
    doc.FreeMeshOperationPaths();
    int cancelled = 0;
    for (int k = 1; k <= pumps; ++k) {
      GiveRecordAList();
      g_displayLists.clear();
      progress.pumps = 0;
      progress.cancelAt = k;
      const char result = pass();
      // The worker stages pump by the clock, so a run may pump less often than the one
      // counted: where its cancel point never came, the pass rightly finished.
      if (progress.pumps >= k) {
        ++cancelled;
        EXPECT_EQ(result, 0) << "cancelled at pump " << k;
        ExpectRecordUntouched();
      }
      doc.FreeMeshOperationPaths();
    }
    EXPECT_GT(cancelled, 3);
  }
};

TEST_F(PassCancelTest, FinishingStopsAtEveryStage) {
  doc.m_finishOp.crosswise = 1;
  CancelAtEveryPump([&] { return CalcFinishPass(doc, model, nullptr, passInput); },
                    {kClosingMessage.text, kOptimizingMessage.text, kSecondPassMessage.text});
}

TEST_F(PassCancelTest, RoughingStopsAtEveryStage) {
  CancelAtEveryPump([&] { return CalcRoughPass(doc, model, nullptr, passInput); },
                    {kOptimizingMessage.text, kRoughLevelsMessage.text});
}

// The bar fills once per pass: each stage takes its own part of it, a stage's message
// comes with a percentage below the full bar, and the window closes at 100%.
TEST_F(PassCancelTest, TheBarFillsOnceAndEndsFull) {
  doc.m_finishOp.crosswise = 1;
  struct Case {
    const char* name;
    std::function<char()> pass;
    std::string_view laterStage;
  };
  const Case cases[] = {
      {"roughing", [&] { return CalcRoughPass(doc, model, nullptr, passInput); }, kRoughLevelsMessage.text},
      {"finishing", [&] { return CalcFinishPass(doc, model, nullptr, passInput); }, kSecondPassMessage.text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    progress.percents.clear();
    progress.percentMessages.clear();
    ASSERT_EQ(c.pass(), 1);
    ASSERT_FALSE(progress.percents.empty());
    std::string seen;
    for (std::size_t k = 0; k < progress.percents.size(); ++k)
      seen += progress.percentMessages[k] + " " + std::to_string(progress.percents[k]) + "; ";
    EXPECT_EQ(progress.percents.back(), 100) << seen;
    EXPECT_EQ(progress.percents.front(), 0) << seen;
    const auto later = std::find(progress.percentMessages.begin(), progress.percentMessages.end(), c.laterStage);
    ASSERT_NE(later, progress.percentMessages.end()) << seen;
    const int atLater = progress.percents[static_cast<std::size_t>(later - progress.percentMessages.begin())];
    EXPECT_GT(atLater, 0) << seen;
    EXPECT_LT(atLater, 100) << seen;
    doc.FreeMeshOperationPaths();
  }
}

// Cancel is seen within one unit of work in every stage: with the calling thread alone
// reporting after every unit, no stage runs more than a few units between two pumps of
// the window. The grid here gives each stage that scales with it more units than that
// (the fine grid's 701 rows set up 16 at a time, the links and the copy of 101 rows 4
// at a time), and the model's windings, worked out on its first pass, match vertices
// and edges in 256 partitions each.
TEST_F(PassCancelTest, EveryStageReportsWithinAFewUnitsOfWork) {
  SetEnvelope(0, 0, 0, 10, 20, 2);
  DeleteStrokes(model);
  auto* s = new CStroke;
  AddSquare(*s, -1, -1, 11, 21, 1);
  model.push_back(s);
  doc.m_finishOp.stepover = 0.2;
  // A ball of 0.5 samples every 0.5 sqrt(8 x 0.5 x 0.001) = 0.0316: the steps of 0.5
  // and 0.2 are divided 16 and 7 times.
  passInput.tolerance = 1e-3;
  g_meshEngine.gridThreads = passInput.gridThreads = 1;
  g_meshEngine.reportEveryUnit = true;
  std::uint64_t last = 0, widest = 0;
  progress.onPump = [&] {
    widest = std::max(widest, workers::UnitsDone() - last);
    last = workers::UnitsDone();
  };
  // The model's first pass works out its windings; the second finds them kept.
  for (const char* run : {"first pass", "windings kept"}) {
    last = workers::UnitsDone();
    widest = 0;
    ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1) << run;
    EXPECT_LT(widest, 16u) << run;
    EXPECT_LT(workers::UnitsDone() - last, 16u) << run;
    doc.FreeMeshOperationPaths();
  }
  progress.onPump = nullptr;
}

// Cancel while a model's first pass picks its facets and works out their windings:
// the pass ends, the record is put back, and no winding is kept half made. With every
// unit of work reported, the windings' vertex matching and edge pairing alone pump
// the window once for each of their 3 x 256 partitions.
TEST_F(PassCancelTest, ACancelWhileTheWindingsAreWorkedOutKeepsNone) {
  g_meshEngine.gridThreads = passInput.gridThreads = 1;
  g_meshEngine.reportEveryUnit = true;
  int before = 0;  // pumps of the first pass before its windings were known
  progress.onPump = [&] { before += g_meshEngine.orientations.computed() == 0 ? 1 : 0; };
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  progress.onPump = nullptr;
  doc.FreeMeshOperationPaths();
  EXPECT_GT(before, 3 * 256);
  for (int k = 1; k <= before; k += std::max(1, before / 16)) {
    g_meshEngine.orientations = FacetOrientationCache{};
    GiveRecordAList();
    g_displayLists.clear();
    progress.pumps = 0;
    progress.cancelAt = k;
    EXPECT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 0) << "cancelled at pump " << k;
    ExpectRecordUntouched();
    EXPECT_EQ(g_meshEngine.orientations.computed(), 0) << "cancelled at pump " << k;
    doc.FreeMeshOperationPaths();
  }
}

TEST_F(PassCancelTest, RefusedGridEndsThePassLikeACancel) {
  GiveRecordAList();
  win::set_memory_status_hook([] { return win::MemoryStatus{}; });
  EXPECT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 0);
  EXPECT_EQ(g_bProgressCancel, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind(kPassMemoryRefused.text, 0), 0u) << messages[0];
  ExpectRecordUntouched();
  doc.FreeMeshOperationPaths();
}

TEST_F(PassCancelTest, ToolOfUnusableSizeIsRefused) {
  GiveRecordAList();
  doc.m_finishOp.tool = Tool(NAN, 0.0);
  EXPECT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 0);
  EXPECT_EQ(messages, (std::vector<std::string>{std::string(kBadMeshTool.text)}));
  ExpectRecordUntouched();
  doc.FreeMeshOperationPaths();
}

TEST_F(PassCancelTest, ResultReplacesTheRecordsEarlierList) {
  GiveRecordAList();
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  EXPECT_EQ(Points(doc.m_meshOps[1].points).size(), 12u);
  EXPECT_EQ(doc.m_roughOp.points, nullptr);  // the running slot no longer holds the freed list
}

}  // namespace
