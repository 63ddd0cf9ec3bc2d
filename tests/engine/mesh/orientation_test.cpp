// Facet winding never changes a toolpath: a mesh wound the other way (mirrored model,
// exporter of the other convention) or with some facets flipped gives the toolpath
// of the correctly wound mesh in every driver, whatever FixSurfNormals says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>
#include <utility>

#include "engine/mesh/facet_orientation.h"
#include "engine/mesh/mesh_drivers.h"
#include "engine/mesh/mesh_state.h"
#include "model/placement.h"
#include "engine/mesh/raster_pass.h"
#include "tests/engine/mesh/mesh_support.h"
#include "tests/engine/mesh/ring_fixtures.h"
#include "tests/support/end_to_end_scale.h"

namespace {

using namespace meshtest;

using Point = std::tuple<double, double, double, int>;

// Every `every`-th facet (all of them for 1) turned over: two vertices swapped.
void Flip(StrokeList& model, int every) {
  int k = 0;
  for (CStroke* s : model)
    for (CEntity* e : s->m_entities)
      if (k++ % every == 0) std::swap(e->m_facet.vertex[1], e->m_facet.vertex[2]);
}

struct Driver {
  const char* name;
  bool ring;  // works about the ring's axis (X)
  std::function<char(CKaratoolDoc&)> run;
};

std::vector<Driver> Drivers() {
  // The three-axis passes gather their input as the wizard's calculation does.
  return {{"three-axis finishing", false,
           [](CKaratoolDoc& d) { return CalcFinishPass(d, d.m_geometry, nullptr, MeshPassInput::Current()); }},
          {"three-axis roughing", false,
           [](CKaratoolDoc& d) { return CalcRoughPass(d, d.m_geometry, nullptr, MeshPassInput::Current()); }},
          {"face roughing", true, [](CKaratoolDoc& d) { return RunDriver(CalcFaceRoughing, d); }},
          {"face finishing", true, [](CKaratoolDoc& d) { return RunDriver(CalcFaceFinishing, d); }},
          {"rotary finishing", true, [](CKaratoolDoc& d) { return RunDriver(CalcRotaryFinishing, d); }},
          {"rotary roughing", true, [](CKaratoolDoc& d) { return RunDriver(CalcRotaryRoughing, d); }}};
}

class OrientationTest : public MeshFixture {
 protected:
  // The points of every slot the driver filled, for the model loaded and flipped.
  // coarse: a 1 mm raster, 0.8 stepover and 0.005 tolerance, where the refinement of the
  // moves adds many points.
  std::vector<std::vector<Point>> Run(const Driver& driver, const char* fixture, int flipEvery, int fixNormals,
                                      int threads = 0, bool coarse = false) {
    g_meshEngine.gridThreads = threads;
    DeleteStrokes(doc.m_geometry);
    doc.FreeMeshOperationPaths();
    const bool dome = std::string(fixture) == "dome";
    if (dome)
      LoadDomeAsRingHead(doc.m_geometry);
    else if (driver.ring)
      LoadBandOnAxis(doc.m_geometry);
    else
      EXPECT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl", doc.m_geometry).status,
                StlStatus::ok);
    if (flipEvery > 0) Flip(doc.m_geometry, flipEvery);
    g_camSettings.FixSurfNormals = fixNormals;
    g_camSettings.RasterPixs = coarse ? 1 : 10;
    if (coarse) g_camSettings.Tolerance = 0.005;
    g_nMachiningType = driver.ring ? MACHINING_ROTARY : MACHINING_3D;
    g_bRectangularStock = 1;
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    g_dFloorZ = doc.m_minZ;
    g_dStockWidth = doc.m_maxX - doc.m_minX + 1;
    g_dRotaryRadius = doc.m_stockRadius + 0.5;
    g_nPassNumber = 1;
    for (MeshOperation* op : {&doc.m_finishOp, &doc.m_roughOp, &doc.m_rotaryFinishOp}) {
      op->tool = BullNoseTool(0.5, 0.2);
      op->stepover = coarse ? 0.8 : 0.5;
      op->passes = 2;
      op->stockAllowance = 0.1;
    }
    EXPECT_EQ(driver.run(doc), 1);
    std::vector<std::vector<Point>> out;
    for (int n = 1; n <= g_nPassNumber; ++n) {
      out.emplace_back();
      if (const RasterPointList* list = doc.m_meshOps[std::size_t(n)].points.get())
        for (const RasterPoint& p : *list) out.back().emplace_back(p.x, p.y, p.z, p.kind);
    }
    return out;
  }
};

// The unit cube as twelve facets wound outwards.
std::vector<FacetGeometry> Cube() {
  const geo_point_3f p[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  std::vector<FacetGeometry> out;
  for (const auto& q : quads) {
    out.push_back(Tri(p[q[0]], p[q[1]], p[q[2]]));
    out.push_back(Tri(p[q[0]], p[q[2]], p[q[3]]));
  }
  return out;
}

std::vector<std::int8_t> Winding(const std::vector<FacetGeometry>& facets) {
  std::vector<const FacetGeometry*> list;
  for (const FacetGeometry& f : facets) list.push_back(&f);
  return OutwardWinding(list);
}

TEST(OutwardWindingTest, ClosedShellsAreTurnedOutOpenOrTangledOnesAreUnknown) {
  std::vector<FacetGeometry> cube = Cube();
  EXPECT_EQ(Winding(cube), std::vector<std::int8_t>(12, 1));
  for (std::size_t k = 0; k < cube.size(); k += 3) std::swap(cube[k].vertex[1], cube[k].vertex[2]);
  for (std::size_t k = 0; k < cube.size(); ++k) EXPECT_EQ(Winding(cube)[k], k % 3 == 0 ? -1 : 1) << k;
  // A second cube apart, wound inwards throughout, is a shell of its own.
  std::vector<FacetGeometry> two = Cube();
  for (FacetGeometry f : Cube()) {
    for (geo_point_3f& v : f.vertex) v.x += 5;
    std::swap(f.vertex[1], f.vertex[2]);
    two.push_back(f);
  }
  const std::vector<std::int8_t> w = Winding(two);
  EXPECT_EQ(std::vector<std::int8_t>(w.begin(), w.begin() + 12), std::vector<std::int8_t>(12, 1));
  EXPECT_EQ(std::vector<std::int8_t>(w.begin() + 12, w.end()), std::vector<std::int8_t>(12, -1));
  // Open (a face missing), an edge shared by three facets, a facet without area.
  std::vector<FacetGeometry> open = Cube();
  open.pop_back();
  EXPECT_EQ(Winding(open), std::vector<std::int8_t>(11, 0));
  std::vector<FacetGeometry> fin = Cube();
  fin.push_back(Tri({0, 0, 0}, {1, 0, 0}, {0.5f, -1, 0}));
  EXPECT_EQ(Winding(fin), std::vector<std::int8_t>(13, 0));
  std::vector<FacetGeometry> sliver = Cube();
  sliver[0].vertex[2] = sliver[0].vertex[0];
  EXPECT_EQ(Winding(sliver)[5], 0);
}

TEST_F(OrientationTest, InvertedAndPartlyFlippedMeshesGiveTheSameToolpath) {
  for (const Driver& driver : Drivers()) {
    for (const char* fixture : {"band", "dome"}) {
      if (!driver.ring && std::string(fixture) == "dome") continue;
      const std::vector<std::vector<Point>> reference = Run(driver, fixture, 0, 0);
      ASSERT_FALSE(reference.empty());
      EXPECT_GT(reference[0].size(), 50u) << driver.name << ", " << fixture;
      for (int fix : {0, 1}) {
        for (int every : {1, 20}) {
          EXPECT_TRUE(Run(driver, fixture, every, fix) == reference)
              << driver.name << ", " << fixture << ", " << (every == 1 ? "inverted" : "every 20th facet flipped")
              << ", FixSurfNormals " << fix;
        }
      }
    }
  }
}

// The same toolpath, bit for bit, on one thread and on several: the workers share out
// the preparation, the drop, the closing of the grid and the rows, never the result.
TEST_F(OrientationTest, EveryDriverGivesTheSamePointsOnAnyNumberOfThreads) {
  for (const Driver& driver : Drivers()) {
    for (const char* fixture : {"band", "dome"}) {
      if (!driver.ring && std::string(fixture) == "dome") continue;
      for (int fix : {0, 1}) {
        const std::vector<std::vector<Point>> one = Run(driver, fixture, 20, fix, 1);
        ASSERT_FALSE(one.empty());
        EXPECT_GT(one[0].size(), 50u) << driver.name << ", " << fixture;
        // The reduced form of the sanitizer build: one uneven share-out.
        for (int threads : testsupport::EndToEndCases({2, 3, 8}, {3}))
          EXPECT_TRUE(Run(driver, fixture, 20, fix, threads) == one)
              << driver.name << ", " << fixture << ", FixSurfNormals " << fix << ", " << threads << " threads";
      }
    }
  }
}

// The same at a coarse raster, where the moves of every row and the links between rows
// are refined: each row's on the worker that built it, the links as the rows are joined.
TEST_F(OrientationTest, TheRefinedPassesGiveTheSamePointsOnAnyNumberOfThreads) {
  for (const Driver& driver : Drivers()) {
    for (const char* fixture : {"band", "dome"}) {
      if (!driver.ring && std::string(fixture) == "dome") continue;
      const std::vector<std::vector<Point>> one = Run(driver, fixture, 20, 0, 1, true);
      ASSERT_FALSE(one.empty());
      EXPECT_GT(one[0].size(), 50u) << driver.name << ", " << fixture;
      if (!driver.ring) {
        // Points added between the raster's own (1 mm apart along a row).
        std::size_t added = 0;
        for (std::size_t k = 1; k < one[0].size(); ++k) {
          const auto [x0, y0, z0, k0] = one[0][k - 1];
          const auto [x1, y1, z1, k1] = one[0][k];
          const double gap = std::fabs(x1 - x0);
          if (y1 == y0 && gap > 0 && gap < 0.5) ++added;
        }
        EXPECT_GT(added, 10u) << driver.name;
      }
      for (int threads : {2, 8})
        EXPECT_TRUE(Run(driver, fixture, 20, 0, threads, true) == one)
            << driver.name << ", " << fixture << ", " << threads << " threads";
    }
  }
}

// A model that winds its facets any way at all: the band with every fifth facet
// flipped and one hole, a cube wound inwards beside it.
std::vector<FacetGeometry> MixedModel() {
  StrokeList band;
  EXPECT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl", band).status, StlStatus::ok);
  std::vector<FacetGeometry> out = FacetsOf(band);
  DeleteStrokes(band);
  for (std::size_t k = 0; k < out.size(); k += 5) std::swap(out[k].vertex[1], out[k].vertex[2]);
  out.erase(out.begin() + std::ptrdiff_t(out.size() / 2));
  for (FacetGeometry f : Cube()) {
    for (geo_point_3f& v : f.vertex) v.x += 30;
    std::swap(f.vertex[1], f.vertex[2]);
    out.push_back(f);
  }
  return out;
}

std::vector<const FacetGeometry*> Pointers(const std::vector<FacetGeometry>& facets) {
  std::vector<const FacetGeometry*> list;
  for (const FacetGeometry& f : facets) list.push_back(&f);
  return list;
}

TEST(OutwardWindingTest, TheSameOnAnyNumberOfThreads) {
  const std::vector<FacetGeometry> model = MixedModel();
  const std::vector<std::int8_t> one = OutwardWinding(Pointers(model), 1);
  EXPECT_EQ(std::count(one.end() - 12, one.end(), std::int8_t(-1)), 12);  // the cube, inwards
  EXPECT_GT(std::count(one.begin(), one.end() - 12, std::int8_t(0)), 0);  // the band, open
  for (int threads : {2, 3, 8, 0}) EXPECT_EQ(OutwardWinding(Pointers(model), threads), one) << threads;
}

// A closed shell that encloses nothing (a flat polygon fanned from one corner, and its
// twin fanned from the next corner and wound the other way) has no outside to trust,
// whatever sign the rounding of its volume's sum leaves.
TEST(OutwardWindingTest, AShellWithoutVolumeIsUnknown) {
  const int m = 24;
  std::vector<geo_point_3f> v;
  for (int k = 0; k < m; ++k) {
    const double a = GEO_TWO_PI * k / m;
    const float u = float(3.1 * std::cos(a)), w = float(2.3 * std::sin(a));
    v.push_back({u + 7.7f, 0.6f * u - 0.45f * w + 1.3f, 4.1f});  // in one plane, exactly
  }
  std::vector<FacetGeometry> sheet;
  for (int i = 1; i + 1 < m; ++i) sheet.push_back(Tri(v[0], v[i], v[i + 1]));
  for (int i = 2; i + 1 < m; ++i) sheet.push_back(Tri(v[1], v[i + 1], v[i]));
  sheet.push_back(Tri(v[1], v[0], v[m - 1]));
  EXPECT_EQ(OutwardWinding(Pointers(sheet)), std::vector<std::int8_t>(sheet.size(), 0));
}

// ---- The windings kept between passes ------------------------------------------------------

class OrientationCacheTest : public MeshFixture {
 protected:
  int Computed() const { return g_meshEngine.orientations.computed(); }
  std::vector<std::int8_t> Kept(const std::vector<FacetGeometry>& facets) {
    return *g_meshEngine.orientations.Of(Pointers(facets), 0);
  }
};

TEST_F(OrientationCacheTest, WorkedOutOnceForAMeshAndAgainForAnyChange) {
  std::vector<FacetGeometry> model = MixedModel();
  EXPECT_EQ(Kept(model), OutwardWinding(Pointers(model), 1));
  EXPECT_EQ(Kept(model), OutwardWinding(Pointers(model), 1));
  const std::vector<FacetGeometry> copy = model;  // the same vertices elsewhere in memory
  EXPECT_EQ(Kept(copy), OutwardWinding(Pointers(model), 1));
  EXPECT_EQ(Computed(), 1);
  // Each change: a facet turned over, a vertex moved by the least step, the model
  // turned (a placement), a stroke added (a stock or core), the facets reordered.
  const std::vector<std::function<void(std::vector<FacetGeometry>&)>> changes = {
      [](std::vector<FacetGeometry>& m) { std::swap(m[7].vertex[1], m[7].vertex[2]); },
      [](std::vector<FacetGeometry>& m) { m[3].vertex[0].z = std::nextafter(m[3].vertex[0].z, 100.0f); },
      [](std::vector<FacetGeometry>& m) {
        for (FacetGeometry& f : m)
          for (geo_point_3f& v : f.vertex) v = {v.x, -v.z, v.y};
      },
      [](std::vector<FacetGeometry>& m) {
        for (const FacetGeometry& f : Cube()) m.push_back(f);
      },
      [](std::vector<FacetGeometry>& m) { std::swap(m[0], m[m.size() - 1]); },
  };
  int expected = 1;
  for (const auto& change : changes) {
    change(model);
    EXPECT_EQ(Kept(model), OutwardWinding(Pointers(model), 1)) << expected;
    EXPECT_EQ(Computed(), ++expected);
  }
}

TEST_F(OrientationCacheTest, AMeshTurnedOverKeepsItsWindings) {
  std::vector<FacetGeometry> model = MixedModel();
  const std::vector<std::int8_t> wound = Kept(model);
  const auto before = FacetOrientationCache::DigestOf(Pointers(model), 0);
  ASSERT_TRUE(before.has_value());
  // Half a turn about X, exact in floats: every facet keeps its outward side.
  for (FacetGeometry& f : model)
    for (geo_point_3f& v : f.vertex) v = {v.x, -v.y, -v.z};
  g_meshEngine.orientations.Turned(*before, Pointers(model), 0);
  EXPECT_EQ(Kept(model), wound);
  EXPECT_EQ(Kept(model), OutwardWinding(Pointers(model), 1));
  EXPECT_EQ(Computed(), 1);
  // A mesh whose windings were never worked out carries nothing: the turned one's are
  // worked out when asked for.
  std::vector<FacetGeometry> cube = Cube();
  const auto unknown = FacetOrientationCache::DigestOf(Pointers(cube), 0);
  for (FacetGeometry& f : cube)
    for (geo_point_3f& v : f.vertex) v = {v.x, -v.y, -v.z};
  g_meshEngine.orientations.Turned(*unknown, Pointers(cube), 0);
  EXPECT_EQ(Computed(), 1);
  EXPECT_EQ(Kept(cube), std::vector<std::int8_t>(12, 1));
  EXPECT_EQ(Computed(), 2);
}

TEST_F(OrientationCacheTest, PassesOverAnUnchangedModelShareOneAndAPlacementGivesANewOne) {
  const Driver finishing = Drivers()[0], rotary = Drivers()[4];
  StrokeList& model = doc.m_geometry;
  ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl", model).status, StlStatus::ok);
  Flip(model, 20);
  auto run = [&](const Driver& driver) {
    g_nMachiningType = driver.ring ? MACHINING_ROTARY : MACHINING_3D;
    doc.BuildModelDisplayList(LIST_MODEL, model);
    g_dFloorZ = doc.m_minZ;
    g_dStockWidth = doc.m_maxX - doc.m_minX + 1;
    g_dRotaryRadius = doc.m_stockRadius + 0.5;
    g_nPassNumber = 1;
    g_camSettings.RasterPixs = 10;
    for (MeshOperation* op : {&doc.m_finishOp, &doc.m_roughOp, &doc.m_rotaryFinishOp}) {
      op->tool = BallTool(0.5);
      op->stepover = 0.5;
    }
    EXPECT_EQ(driver.run(doc), 1);
    std::vector<Point> out;
    for (const RasterPoint& p : *doc.m_meshOps[1].points) out.emplace_back(p.x, p.y, p.z, p.kind);
    doc.FreeMeshOperationPaths();
    return out;
  };
  const std::vector<Point> first = run(finishing);
  EXPECT_EQ(run(finishing), first);
  EXPECT_EQ(Computed(), 1);
  // Turned for rotary work: the windings of the turned model, as a fresh engine finds.
  RotateModel(model, 1, 90.0);
  const std::vector<Point> turned = run(rotary);
  EXPECT_EQ(run(rotary), turned);
  EXPECT_EQ(Computed(), 2);
  ResetMeshEngineState();
  EXPECT_EQ(run(rotary), turned);
}

}  // namespace
