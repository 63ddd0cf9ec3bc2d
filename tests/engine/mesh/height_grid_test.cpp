#include "engine/mesh/height_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "engine/mesh/mesh_drivers.h"
#include "engine/mesh/raster_pass.h"
#include "engine/mesh/surface_probe.h"
#include "model/stl_file.h"
#include "platform/win/memory_status.h"
#include "tests/engine/mesh/mesh_support.h"
#include "tests/engine/mesh/ring_fixtures.h"

namespace {

using namespace meshtest;

class HeightGridTest : public MeshFixture {
 protected:
  void TearDown() override {
    win::set_memory_status_hook({});
    MeshFixture::TearDown();
  }
  // Cells one unit apart over [0, 10]^2.
  void AllocUnitGrid() {
    SetEnvelope(0, 0, -1, 10, 10, 3);
    doc.m_dRasterStep = 1;
    double step = 1;
    ASSERT_EQ(AllocHeightGrid(doc, SWEEP_ROWS, &step), 0);
  }
};

TEST_F(HeightGridTest, RowsRoundUpColumnsRoundDownAndStepsAreEqualised) {
  SetEnvelope(0, 0, 0, 10, 5, 1);
  struct Case {
    int mode;
    std::uint32_t nx, ny;
  } cases[] = {{SWEEP_ROWS, 25, 17}, {SWEEP_COLUMNS, 33, 12}};
  for (const Case& c : cases) {
    doc.m_dRasterStep = 0.4;
    double step = 0.3;
    ASSERT_EQ(AllocHeightGrid(doc, c.mode, &step), 0);
    EXPECT_EQ(doc.m_nGridX, c.nx);
    EXPECT_EQ(doc.m_nGridY, c.ny);
    // The stepover lies across the passes and the raster step along them.
    EXPECT_DOUBLE_EQ(c.mode == SWEEP_ROWS ? step : doc.m_dRasterStep, 5.0 / c.ny);
    EXPECT_DOUBLE_EQ(c.mode == SWEEP_ROWS ? doc.m_dRasterStep : step, 10.0 / c.nx);
    const RasterPoint& last = g_pHeightGrid[(c.nx + 1) * (c.ny + 1) - 1];
    EXPECT_NEAR(last.x, 10, 1e-12);
    EXPECT_NEAR(last.y, 5, 1e-12);
    EXPECT_EQ(last.z, -1000000.0);
    EXPECT_EQ(last.kind, POINT_NONE);
    EXPECT_EQ(last.lowZ, 1000000.0f);
    EXPECT_EQ(last.highZ, -1000000.0f);
    EXPECT_EQ(g_pHeightGrid[c.nx + 1].y, 5.0 / c.ny);  // the first cell of the second row
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(HeightGridTest, UnusableSizesAreRefusedBeforeAllocating) {
  struct Case {
    double width, step, raster;
    int mode;
    std::string_view message;
  } cases[] = {
      {10, 0, 0.1, SWEEP_ROWS, kBadGridStep.text},
      {10, -1, 0.1, SWEEP_ROWS, kBadGridStep.text},
      {10, NAN, 0.1, SWEEP_ROWS, kBadGridStep.text},
      {10, 0.5, INFINITY, SWEEP_ROWS, kBadGridStep.text},
      {0, 0.5, 0.1, SWEEP_ROWS, kEnvelopeTooNarrow.text},       // no width at all
      {0.3, 0.5, 0.1, SWEEP_COLUMNS, kEnvelopeTooNarrow.text},  // narrower than one stepover
      {10, 1e-300, 0.1, SWEEP_ROWS, kGridMemoryLow.text},       // more steps than any grid holds
  };
  for (const Case& c : cases) {
    messages.clear();
    SetEnvelope(0, 0, 0, c.width, 4, 1);
    doc.m_dRasterStep = c.raster;
    double step = c.step;
    EXPECT_EQ(AllocHeightGrid(doc, c.mode, &step), 1);
    EXPECT_EQ(g_pHeightGrid, nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
  }
}

TEST_F(HeightGridTest, MemoryCheckCountsFortyBytesPerCell) {
  SetEnvelope(0, 0, 0, 10, 10, 1);
  doc.m_dRasterStep = 0.1;
  const std::uint64_t needed = 101ull * 101ull * 40ull;
  for (std::uint64_t available : {needed - 1, needed}) {
    messages.clear();
    win::set_memory_status_hook([available] {
      win::MemoryStatus s;
      s.availPhys = s.availVirtual = s.availData = available;
      return s;
    });
    double step = 0.1;
    const bool enough = available >= needed;
    EXPECT_EQ(AllocHeightGrid(doc, SWEEP_ROWS, &step), enough ? 0 : 1);
    EXPECT_EQ(g_pHeightGrid != nullptr, enough);
    EXPECT_EQ(messages.size(), enough ? 0u : 1u);
    if (!enough) {
      EXPECT_EQ(messages[0], kGridMemoryLow.text);
    }
  }
}

TEST_F(HeightGridTest, IndexCountsGridLinesWithTheGridsOwnSpacing) {
  SetEnvelope(0, 0, 0, 10, 5, 1);
  doc.m_dRasterStep = 1;
  double step = 1;
  ASSERT_EQ(AllocHeightGrid(doc, SWEEP_ROWS, &step), 0);  // 10 x 5 steps of 1
  EXPECT_EQ(HeightGridIndex(doc, 0, -3), 0u);
  EXPECT_EQ(HeightGridIndex(doc, 0, 0), 1u);
  EXPECT_EQ(HeightGridIndex(doc, 0, 4.95), 5u);  // cells 0 to 4 lie at or below 4.95
  EXPECT_EQ(HeightGridIndex(doc, 0, 5), 6u);
  EXPECT_EQ(HeightGridIndex(doc, 0, 10), 11u);  // the envelope's maximum: n + 1
  EXPECT_EQ(HeightGridIndex(doc, 0, 99), 11u);
  EXPECT_EQ(HeightGridIndex(doc, 1, 2.5), 3u * 11u);
  EXPECT_EQ(HeightGridIndex(doc, 2, 2.5), 0u);
}

TEST_F(HeightGridTest, EveryCellWithinReachOfAFacetIsVisited) {
  // A ball of radius 1 and a facet whose box starts at x = 5.95: the cell at x = 5 is
  // 0.95 away. (Dividing by (max - min) / (n + 1) would start the visit at cell 6.)
  AllocUnitGrid();
  UseTool(BallTool(1.0), SHAPE_BALL);
  CEntity* e = FacetEntity(Tri({5.95f, 4, 1}, {8, 4, 1}, {8, 6, 1}));
  EXPECT_EQ(DropOnHeightGrid(doc, *e, SWEEP_ROWS), 0);
  EXPECT_NEAR(g_pHeightGrid[5 + 4 * 11].z, std::sqrt(1 - 0.95f * 0.95f), 1e-6);
  delete e;
}

TEST_F(HeightGridTest, DropStopsAfterTheFirstCellOnCancel) {
  AllocUnitGrid();
  UseTool(FlatTool(0.5), SHAPE_FLAT);
  CEntity* e = FacetEntity(Tri({2, 2, 1}, {8, 2, 1}, {8, 8, 1}));
  g_bProgressCancel = 1;
  EXPECT_EQ(DropOnHeightGrid(doc, *e, SWEEP_ROWS), 1);
  int raised = 0;
  for (int k = 0; k < 121; ++k) raised += g_pHeightGrid[k].z > -1000000.0 ? 1 : 0;
  EXPECT_LE(raised, 1);
  delete e;
}

// ---- The banded drop equals the plain one, bit for bit ---------------------------------

// Facets of every sort: small and large, steep, vertical, without area, facing down.
std::vector<FacetGeometry> RandomMesh(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(0.0f, 10.0f), size(-1.5f, 1.5f), height(0.0f, 3.0f);
  std::vector<FacetGeometry> out;
  for (int k = 0; k < count; ++k) {
    const geo_point_3f a{pos(rng), pos(rng), height(rng)};
    geo_point_3f b{a.x + size(rng), a.y + size(rng), height(rng)};
    geo_point_3f c{a.x + size(rng), a.y + size(rng), height(rng)};
    switch (k % 10) {
      case 7:
        c = {b.x, b.y, a.z};
        break;  // vertical
      case 8:
        c = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2};
        break;  // no area
      default:
        break;
    }
    out.push_back(Tri(a, b, c));
  }
  return out;
}

struct ToolCase {
  ToolRecord tool;
  const char* name;
};

std::vector<ToolCase> AllShapes() {
  return {{BallTool(0.5), "ball"},
          {FlatTool(0.4), "flat"},
          {BullNoseTool(0.6, 0.15), "bull-nose"},
          {Tool(1.0, 0.0, 20.0, 0.2), "tapered flat"},
          {Tool(1.0, 0.3, 15.0, 0.3), "tapered ball"},
          {Tool(1.0, 0.1, 10.0, 0.3), "tapered bull-nose"}};
}

class BandedDropTest : public HeightGridTest {
 protected:
  // The allocated grid filled by `reference(grid)`, then by `fill(grid, threads)` with
  // each thread count: the two agree on every height as `seen` shows it, bit for bit
  // (tolerance 0) or within the tolerance.
  template <class Reference, class Fill, class Seen>
  void ExpectSameCells(Reference reference, Fill fill, std::initializer_list<int> threadCounts, Seen seen,
                       double tolerance, const std::string& what) {
    const HeightGridFrame g = CurrentHeightGrid(doc);
    const std::uint64_t cells = (g.nx + 1ull) * (g.ny + 1ull);
    reference(g);
    std::vector<double> expected(cells);
    int touched = 0;
    for (std::uint64_t k = 0; k < cells; ++k) {
      expected[k] = g.cells[k].z;
      touched += g.cells[k].z > -1000000.0 ? 1 : 0;
    }
    EXPECT_GT(touched, 0) << what;
    for (int threads : threadCounts) {
      for (std::uint64_t k = 0; k < cells; ++k) g.cells[k].z = -1000000.0;
      ASSERT_EQ(fill(g, threads), 0);
      std::uint64_t differ = 0;
      for (std::uint64_t k = 0; k < cells; ++k) {
        const double a = seen(g.cells[k].z), b = seen(expected[k]);
        differ += tolerance > 0 ? !(std::fabs(a - b) <= tolerance)
                                : std::bit_cast<std::uint64_t>(a) != std::bit_cast<std::uint64_t>(b);
      }
      EXPECT_EQ(differ, 0u) << what << ", " << threads << " threads";
    }
  }

  // The drop at single points gives every cell of the filled grid the height the
  // grid's drop gave it, as `seen` shows it (bit for bit, or within the tolerance).
  template <class Seen>
  void ExpectProbeAgrees(const SurfaceProbe& probe, Seen seen, double tolerance, const std::string& what) {
    const HeightGridFrame g = CurrentHeightGrid(doc);
    std::uint64_t differ = 0;
    for (std::uint64_t k = 0; k < (g.nx + 1ull) * (g.ny + 1ull); ++k) {
      const double a = seen(probe.DropAt(g.cells[k].x, g.cells[k].y)), b = seen(g.cells[k].z);
      differ += tolerance > 0 ? !(std::fabs(a - b) <= tolerance)
                              : std::bit_cast<std::uint64_t>(a) != std::bit_cast<std::uint64_t>(b);
    }
    EXPECT_EQ(differ, 0u) << what << ": the drop at single points";
  }

  // The banded grid with each thread count against the plain serial one.
  void ExpectSameGrid(const std::vector<FacetGeometry>& facets, double step, const char* what) {
    MeshOperation slot;
    for (const ToolCase& t : AllShapes()) {
      slot.tool = t.tool;
      ASSERT_TRUE(PrepareMeshPass(doc, slot, false, passInput));
      const DropTool tool = MakeDropTool(doc.m_machTool);
      doc.m_dRasterStep = step;
      double across = step * 1.5;
      ASSERT_EQ(AllocHeightGrid(doc, SWEEP_ROWS, &across), 0);
      const std::vector<DropFacet> prepared = Prepared(tool, facets);
      ExpectSameCells([&](const HeightGridFrame& g) { ReferenceFill(g, tool, facets); },
                      [&](const HeightGridFrame& g, int threads) {
                        return FillHeightGrid(g, tool, prepared, threads, [](double) { return false; });
                      },
                      {1, 3, 8}, [](double z) { return z; }, 0.0, std::string(what) + ", " + t.name);
      const SurfaceProbe probe(tool, prepared, 3);
      ExpectProbeAgrees(
          probe, [](double z) { return z; }, 0.0, std::string(what) + ", " + t.name);
      // Off the grid's points: every facet dropped on the one point.
      std::mt19937 random(11);
      std::uniform_real_distribution<double> x(doc.m_minX, doc.m_maxX), y(doc.m_minY, doc.m_maxY);
      for (int k = 0; k < 300; ++k) {
        RasterPoint cell;
        cell.x = x(random);
        cell.y = y(random);
        for (const DropFacet& f : prepared) DropOnCell(tool, f, &cell);
        EXPECT_EQ(probe.DropAt(cell.x, cell.y), cell.z) << what << ", " << t.name << " at " << cell.x << ", " << cell.y;
      }
      FreeHeightGrid();
    }
  }
};

TEST_F(BandedDropTest, RandomMeshes) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SetEnvelope(-1, -1, -1, 11, 11, 4);
    passInput.floorZ = 0;
    ExpectSameGrid(RandomMesh(seed, 400), 0.07, "random mesh");
  }
}

TEST_F(BandedDropTest, RingFixtures) {
  for (const char* name : {"band-binary.stl", "dome-binary.stl"}) {
    StrokeList model;
    ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/" + name, model).status, StlStatus::ok);
    SetEnvelope(-11, -11, -2, 11, 11, 9);
    passInput.floorZ = -2;
    ExpectSameGrid(FacetsOf(model), 0.15, name);
    DeleteStrokes(model);
  }
}

// ---- The drop about the ring's axis equals the plain one, bit for bit ----------------

// Every facet turned to every row and dropped on every cell within reach.
void ReferenceWrappedFill(const HeightGridFrame& g, const DropTool& tool, const WrappedModel& model) {
  const double reach = DropReach(tool);
  for (std::uint32_t j = 0; j <= g.ny; ++j) {
    RasterPoint* row = g.cells + std::uint64_t(j) * (g.nx + 1ull);
    for (const std::array<geo_point_3d, 3>& t : model.facets) {
      geo_point_3d v[3];
      WrappedTriangle(model.kind, t, row->y / model.radius, row->y, v);
      DropFacet f;
      PrepareDropTriangle(tool, v, &f);
      if (!f.usable) continue;
      DropOnRow(tool, f, row, GridLineIndex(f.minX - reach, g.minX, g.dx, g.nx),
                GridLineIndex(f.maxX + reach, g.minX, g.dx, g.nx));
    }
  }
}

TEST_F(BandedDropTest, DropAboutTheAxisPassesOverNoContact) {
  // The ring head (not round about the axis) in each frame, on grids that stay off the
  // axis and on face grids that reach across it.
  LoadDomeAsRingHead(doc.m_geometry);
  g_nMachiningType = MACHINING_ROTARY;
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  const double R = doc.m_stockRadius;
  struct Frame {
    WrapKind kind;
    double minX, maxX;
  };
  const Frame frames[] = {{WrapKind::rotary, -8.0, 13.0},
                          {WrapKind::faceTop, 9.0, R},
                          {WrapKind::faceTop, -3.0, R},
                          {WrapKind::faceBottom, -R, -9.0},
                          {WrapKind::faceBottom, -R, 2.0}};
  const std::vector<ToolCase> shapes = AllShapes();
  for (const Frame& frame : frames) {
    const WrappedModel model = WrapModel(doc, MeshPassInput::Current(), frame.kind);
    ASSERT_GT(model.facets.size(), 1000u);
    for (const ToolCase& t : {shapes[0], shapes[1], shapes[4]}) {
      MeshOperation slot;
      slot.tool = t.tool;
      doc.m_minX = frame.minX;
      doc.m_maxX = frame.maxX;
      doc.m_minY = 0;
      doc.m_maxY = GEO_TWO_PI * R;
      doc.m_maxZ = R;
      passInput.floorZ = 0;
      ASSERT_TRUE(PrepareMeshPass(doc, slot, false, passInput));
      const DropTool tool = MakeDropTool(doc.m_machTool);
      doc.m_dRasterStep = 0.4;
      double across = GEO_TWO_PI * R / 70;
      ASSERT_EQ(AllocHeightGrid(doc, SWEEP_ROWS, &across), 0);
      // The rotary tool never stands beyond the axis: contacts below 0 are not sought.
      // Facets hidden by their own shell are passed over: an edge they share with a
      // facet that is dropped may give its contact rounded the other way.
      const bool rotary = frame.kind == WrapKind::rotary;
      ExpectSameCells([&](const HeightGridFrame& g) { ReferenceWrappedFill(g, tool, model); },
                      [&](const HeightGridFrame& g, int threads) {
                        return FillWrappedGrid(g, tool, model, -std::numeric_limits<double>::infinity(), threads,
                                               [](double) { return false; });
                      },
                      {1, 3}, [&](double z) { return rotary ? std::max(z, 0.0) : z; }, 1e-9,
                      "frame " + std::to_string(int(frame.kind)) + " from " + std::to_string(frame.minX) + ", " +
                          t.name);
      const SurfaceProbe probe(tool, model, -std::numeric_limits<double>::infinity(), 3);
      ExpectProbeAgrees(
          probe, [&](double z) { return rotary ? std::max(z, 0.0) : z; }, 1e-9,
          "frame " + std::to_string(int(frame.kind)) + ", " + t.name);
      FreeHeightGrid();
    }
  }
}

TEST_F(BandedDropTest, ProgressCanStopTheDrop) {
  SetEnvelope(-1, -1, -1, 11, 11, 4);
  const DropTool tool = UseTool(BallTool(0.5), SHAPE_BALL);
  doc.m_dRasterStep = 0.01;
  double step = 0.01;
  ASSERT_EQ(AllocHeightGrid(doc, SWEEP_ROWS, &step), 0);
  const std::vector<DropFacet> facets = Prepared(tool, RandomMesh(5, 2000));
  int reports = 0;
  EXPECT_EQ(FillHeightGrid(CurrentHeightGrid(doc), tool, facets, 2,
                           [&](double) {
                             ++reports;
                             return true;
                           }),
            1);
  EXPECT_GE(reports, 1);
}

}  // namespace
