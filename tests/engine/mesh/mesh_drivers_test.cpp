#include "engine/mesh/mesh_drivers.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "model/placement.h"
#include "model/stl_file.h"
#include "tests/engine/mesh/mesh_support.h"

namespace {

using namespace meshtest;

constexpr double kRadius = 10.0;

// A point at angle theta (radians) about the ring's axis, distance r from it and
// `axial` along it, in the frame the unwrap works in (axis along Z).
geo_point_3f AtAngle(double theta, double r, double axial) {
  return {static_cast<float>(r * std::cos(theta)), static_cast<float>(r * std::sin(theta)), static_cast<float>(axial)};
}

double TwiceArea(const FacetGeometry& g) {
  const geo_point_3d n = FacetNormal(g);
  const geo_point_3f* v = g.vertex;
  const double ax = v[1].x - v[0].x, ay = v[1].y - v[0].y, az = v[1].z - v[0].z;
  const double bx = v[2].x - v[0].x, by = v[2].y - v[0].y, bz = v[2].z - v[0].z;
  return n.x * (ay * bz - az * by) + n.y * (az * bx - ax * bz) + n.z * (ax * by - ay * bx);
}

class UnwrapTest : public MeshFixture {
 protected:
  void SetUp() override {
    MeshFixture::SetUp();
    doc.m_stockRadius = kRadius;
  }
  // The model holds the facets given in the unwrap's frame (turned back to the model's).
  void SetModel(const std::vector<FacetGeometry>& facets) {
    auto* s = new CStroke;
    for (const FacetGeometry& f : facets) s->m_entities.push_back(FacetEntity(f));
    doc.m_geometry.push_back(s);
    RotateModel(doc.m_geometry, 1, -90.0);
  }
  std::vector<FacetGeometry> Unwrapped(int keepFaceFrame = 1) {
    MeshPassInput in = MeshPassInput::Current();
    EXPECT_TRUE(UnwrapModel(doc, in, keepFaceFrame));
    std::vector<FacetGeometry> out = FacetsOf(doc.m_workMesh);
    DeleteStrokes(doc.m_workMesh);
    return out;
  }
};

TEST_F(UnwrapTest, SeamVertexFollowsTheRestOfItsFacet) {
  // Two vertices just before the end of the turn, one on the seam: the seam vertex
  // goes to the end of the strip, 2 pi R.
  SetModel({Tri(AtAngle(6.2, 9, 0), AtAngle(6.25, 9, 1), AtAngle(0, 9, 2))});
  const std::vector<FacetGeometry> f = Unwrapped();
  ASSERT_EQ(f.size(), 2u);  // itself, and its copy before the start of the strip
  EXPECT_NEAR(f[0].vertex[0].y, 6.2 * kRadius, 1e-3);
  EXPECT_NEAR(f[0].vertex[2].y, 6.2831855 * kRadius, 1e-3);
  EXPECT_NEAR(f[0].vertex[0].x, 9, 1e-5);  // distance from the axis
  EXPECT_NEAR(f[0].vertex[2].z, 2, 1e-5);  // along the axis
  EXPECT_NEAR(f[1].vertex[2].y, 0, 1e-3);
  EXPECT_NEAR(f[1].vertex[0].y, (6.2 - GEO_TWO_PI) * kRadius, 1e-3);
  // Near the start of the turn the seam vertex stays at 0.
  DeleteStrokes(doc.m_geometry);
  SetModel({Tri(AtAngle(0, 9, 0), AtAngle(0.3, 9, 1), AtAngle(0.5, 9, 2))});
  const std::vector<FacetGeometry> g = Unwrapped();
  ASSERT_EQ(g.size(), 2u);
  EXPECT_NEAR(g[0].vertex[0].y, 0, 1e-3);
  EXPECT_NEAR(g[0].vertex[2].y, 5, 1e-3);
  EXPECT_NEAR(g[1].vertex[0].y, GEO_TWO_PI * kRadius, 1e-3);
}

TEST_F(UnwrapTest, FacetsNearTheSeamAppearOnBothEndsOfTheStrip) {
  SetModel({Tri(AtAngle(0.01, 9, 0), AtAngle(0.05, 9, 0), AtAngle(0.03, 9, 1)),  // within five degrees after
            Tri(AtAngle(1.0, 9, 0), AtAngle(1.1, 9, 0), AtAngle(1.05, 9, 1))});  // far from the seam
  const std::vector<FacetGeometry> f = Unwrapped();
  ASSERT_EQ(f.size(), 3u);
  EXPECT_NEAR(f[0].vertex[0].y, 0.1, 1e-3);
  EXPECT_NEAR(f[1].vertex[0].y, 0.1 + GEO_TWO_PI * kRadius, 1e-3);
  EXPECT_NEAR(f[2].vertex[0].y, 10, 1e-3);
  for (const FacetGeometry& g : f) EXPECT_GT(FacetNormal(g).x, 0.99);  // facing away from the axis
}

TEST_F(UnwrapTest, FacetAcrossTheSeamIsCutThere) {
  SetModel({Tri(AtAngle(-0.1, 9, 0), AtAngle(0.1, 9, 0), AtAngle(0.05, 9, 1))});
  const std::vector<FacetGeometry> f = Unwrapped();
  // Three pieces (one before the seam, two after), each with its copy across it.
  ASSERT_EQ(f.size(), 6u);
  double area = 0;
  for (const FacetGeometry& g : f) {
    const double lo = Min3(g.vertex[0].y, g.vertex[1].y, g.vertex[2].y);
    const double hi = Max3(g.vertex[0].y, g.vertex[1].y, g.vertex[2].y);
    EXPECT_LT(hi - lo, 1.01) << "a piece stretched across the strip";
    EXPECT_GT(FacetNormal(g).x, 0.99);
    if (lo > -0.01 && hi < GEO_TWO_PI * kRadius + 0.01) area += TwiceArea(g);
  }
  // The pieces within the strip cover the facet once: 0.2 rad of arc, 1 along the axis.
  EXPECT_NEAR(area / 2, 0.5 * (0.2 * kRadius) * 1, 0.02);
}

TEST_F(UnwrapTest, RotaryFrameHasTheAxisAlongX) {
  SetModel({Tri(AtAngle(1.0, 9, -2), AtAngle(1.1, 9, -2), AtAngle(1.05, 9, -1))});
  const std::vector<FacetGeometry> f = Unwrapped(0);
  ASSERT_EQ(f.size(), 1u);
  // The model's X (its axis) comes back as X, the distance from the axis is Z.
  const FacetGeometry& model = doc.m_geometry[0]->m_entities[0]->m_facet;
  EXPECT_NEAR(f[0].vertex[0].x, model.vertex[0].x, 1e-5);
  EXPECT_NEAR(f[0].vertex[0].y, 10, 1e-3);
  EXPECT_NEAR(f[0].vertex[0].z, 9, 1e-5);
}

TEST_F(UnwrapTest, SubdivisionTilesTheFacetWithShortPieces) {
  const FacetGeometry big = Tri({10, 0, 0}, {10, 5, 0}, {10, 0, 3}, {1, 0, 0});
  const double maxEdge = 0.2;
  std::vector<FacetGeometry> pieces{big}, done;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    FacetGeometry g = pieces[k];
    ASSERT_TRUE(SubdivideFacet(g, pieces, maxEdge, 1000000));
    done.push_back(g);
  }
  ASSERT_GT(done.size(), 100u);
  double area = 0;
  for (const FacetGeometry& g : done) {
    for (int k = 0; k < 3; ++k)
      EXPECT_LE(std::hypot(double(g.vertex[(k + 1) % 3].y) - g.vertex[k].y,
                           double(g.vertex[(k + 1) % 3].z) - g.vertex[k].z),
                maxEdge + 1e-6);
    area += TwiceArea(g);
    EXPECT_GT(FacetNormal(g).x, 0);  // same winding as the facet cut
  }
  EXPECT_NEAR(area / 2, 7.5, 1e-3);
  // [MESH] Degrees below 0.01 gives half a degree, which the unwrap leaves in its record
  // for the calculation to keep in the settings.
  EXPECT_NEAR(SubdivisionLength(kRadius, 0.5), GEO_TWO_PI * kRadius * 0.5 / 360, 1e-15);
  for (const double degrees : {0.005, -1.0, double(NAN)}) EXPECT_EQ(SubdivisionDegrees(degrees), 0.5) << degrees;
  EXPECT_EQ(SubdivisionDegrees(0.01), 0.01);
  SetModel({Tri(AtAngle(1.0, 9, 0), AtAngle(1.1, 9, 0), AtAngle(1.05, 9, 1))});
  MeshPassInput in = MeshPassInput::Current();
  in.subDivideMesh = true;
  in.subdivisionDegrees = 0.005;
  ASSERT_TRUE(UnwrapModel(doc, in, 1));
  EXPECT_EQ(in.subdivisionDegrees, 0.5);
}

TEST_F(UnwrapTest, RunawaySubdivisionIsRefused) {
  g_camSettings.SubDivideMesh = 1;
  g_meshEngine.maxUnwrappedFacets = 2000;
  doc.m_stockRadius = 1e-4;  // pieces of a millionth of a unit
  SetModel({Tri(AtAngle(1.0, 9, 0), AtAngle(1.1, 9, 0), AtAngle(1.05, 9, 1))});
  MeshPassInput in = MeshPassInput::Current();
  EXPECT_FALSE(UnwrapModel(doc, in, 1));
  EXPECT_TRUE(doc.m_workMesh.empty());
  EXPECT_EQ(messages, (std::vector<std::string>{std::string(kTooManyFacets.text)}));
}

TEST_F(UnwrapTest, StockRadiusMustBePositive) {
  SetModel({Tri(AtAngle(1.0, 9, 0), AtAngle(1.1, 9, 0), AtAngle(1.05, 9, 1))});
  for (double r : {0.0, -2.0, double(NAN)}) {
    messages.clear();
    doc.m_stockRadius = r;
    MeshPassInput in = MeshPassInput::Current();
    EXPECT_FALSE(UnwrapModel(doc, in, 0));
    EXPECT_EQ(RunDriver(CalcRotaryFinishing, doc), 0);
    EXPECT_TRUE(doc.m_workMesh.empty());
    EXPECT_EQ(messages, (std::vector<std::string>(2, std::string(kBadStockRadius.text))));
  }
  EXPECT_EQ(progress.opened, 0);
}

TEST_F(UnwrapTest, CopyTakesFacetsOnly) {
  auto* s = new CStroke;
  auto* line = new CEntity;
  line->m_kind = ENTITY_LINE;
  line->m_line = {{0, 0, 0}, {1, 1, 0}};
  s->m_entities.push_back(line);
  CEntity* f = FacetEntity(Tri({0, 0, 1}, {1, 0, 1}, {0, 1, 1}));
  f->m_color = 7;
  f->m_id = 42;
  s->m_entities.push_back(f);
  s->m_entities.push_back(FacetEntity(Tri({0, 0, NAN}, {1, 0, 1}, {0, 1, 1})));
  doc.m_geometry.push_back(s);
  StrokeList copy;
  CopyModelTriangles(doc.m_geometry, copy);
  ASSERT_EQ(copy.size(), 1u);
  ASSERT_EQ(copy[0]->m_entities.size(), 1u);
  const CEntity* c = copy[0]->m_entities[0];
  EXPECT_EQ(c->m_kind, ENTITY_FACET);
  EXPECT_EQ(c->m_color, 0);
  EXPECT_EQ(c->m_id, 0);
  EXPECT_EQ(std::memcmp(&c->m_facet, &f->m_facet, sizeof(FacetGeometry)), 0);
  EXPECT_EQ(c->m_box.maxZ, 1);
  DeleteStrokes(copy);
}

TEST_F(UnwrapTest, FixedNormalsFaceUp) {
  StrokeList mesh;
  auto* s = new CStroke;
  s->m_entities.push_back(FacetEntity(Tri({0, 0, 1}, {0, 1, 1}, {1, 0, 1}, {0, 0, 0})));   // clockwise
  s->m_entities.push_back(FacetEntity(Tri({0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {0, 0, -1})));  // wrong normal
  mesh.push_back(s);
  FixTriangleNormals(mesh);
  for (const CEntity* e : s->m_entities) {
    EXPECT_EQ(FacetNormal(e->m_facet).z, 1);
    EXPECT_EQ(e->m_facet.normal.z, 1);
  }
  DeleteStrokes(mesh);
}

// ---- Drivers -----------------------------------------------------------------------------

// A band about the X axis: radius 5, from x = -1 to 1, facets facing outwards.
class DriverTest : public MeshFixture {
 protected:
  void SetUp() override {
    MeshFixture::SetUp();
    auto* s = new CStroke;
    const int n = 48;
    for (int k = 0; k < n; ++k) {
      const double a = GEO_TWO_PI * k / n, b = GEO_TWO_PI * (k + 1) / n;
      auto at = [](double x, double t) {
        return geo_point_3f{float(x), float(5 * std::sin(t)), float(5 * std::cos(t))};
      };
      s->m_entities.push_back(FacetEntity(Tri(at(-1, a), at(-1, b), at(1, b))));
      s->m_entities.push_back(FacetEntity(Tri(at(-1, a), at(1, b), at(1, a))));
    }
    for (CEntity* e : s->m_entities) {  // outwards: the normal points away from the axis
      const geo_point_3d nrm = FacetNormal(e->m_facet);
      const geo_point_3f& v = e->m_facet.vertex[0];
      if (nrm.y * v.y + nrm.z * v.z < 0) std::swap(e->m_facet.vertex[1], e->m_facet.vertex[2]);
    }
    doc.m_geometry.push_back(s);
    g_nMachiningType = MACHINING_RING;
    g_nRingStyle = RING_TWO_FACES_FULL;
    doc.BuildModelDisplayList(LIST_MODEL_FIRST_STROKE, doc.m_geometry);
    g_camSettings.RasterPixs = 10;
    g_dStockWidth = 3;
    g_dRotaryRadius = 6;
    g_nPassNumber = 1;
    for (MeshOperation* op : {&doc.m_finishOp, &doc.m_roughOp, &doc.m_rotaryFinishOp}) {
      op->tool = BallTool(0.5);
      op->stepover = 0.5;
      op->passes = 2;
    }
  }
  std::vector<float> ModelVertices() const {
    std::vector<float> out;
    for (const FacetGeometry& g : FacetsOf(doc.m_geometry))
      for (const geo_point_3f& v : g.vertex) out.insert(out.end(), {v.x, v.y, v.z});
    return out;
  }
  struct State {
    double minX, maxX, minY, maxY, minZ, maxZ, radius;
    int type;
    bool operator==(const State&) const = default;
  };
  State Now() const {
    return {doc.m_minX, doc.m_maxX, doc.m_minY,        doc.m_maxY,
            doc.m_minZ, doc.m_maxZ, doc.m_stockRadius, g_nMachiningType};
  }
};

TEST_F(DriverTest, RotaryPassesLeaveTheModelAndTheDocumentAsTheyWere) {
  ASSERT_NEAR(doc.m_stockRadius, 5, 1e-5);
  const std::vector<float> before = ModelVertices();
  const State state = Now();
  ASSERT_EQ(RunDriver(CalcRotaryFinishing, doc), 1);
  g_nPassNumber = 2;
  ASSERT_EQ(RunDriver(CalcRotaryRoughing, doc), 1);
  EXPECT_EQ(ModelVertices(), before);
  EXPECT_EQ(doc.m_geometry.size(), 1u);
  EXPECT_TRUE(doc.m_workMesh.empty());
  EXPECT_EQ(Now(), state);
  // The finishing path runs over the unwrapped band, 5 from the axis, within the arc.
  const RasterPointList* finish = doc.m_meshOps[1].points.get();
  ASSERT_NE(finish, nullptr);
  ASSERT_FALSE(finish->empty());
  for (const RasterPoint& p : *finish) {
    EXPECT_GE(p.y, -1e-9);
    EXPECT_LE(p.y, GEO_TWO_PI * 5 + 1e-4);
    EXPECT_GE(p.z, 4.9);
  }
  EXPECT_EQ(doc.m_finishOp.points, nullptr);  // the finishing slot got its own list back
  ASSERT_NE(doc.m_meshOps[2].points, nullptr);
  EXPECT_NE(g_displayLists.find(ToolpathListId(2)), nullptr);
}

TEST_F(DriverTest, FullTurnCutsTheFirstRowOnce) {
  // Rows at fixed angles all the way round: the row at the full turn is the row at 0.
  const double turn = GEO_TWO_PI * doc.m_stockRadius;
  ASSERT_EQ(RunDriver(CalcRotaryFinishing, doc), 1);
  g_nPassNumber = 2;
  ASSERT_EQ(RunDriver(CalcRotaryRoughing, doc), 1);
  g_nPassNumber = 3;
  ASSERT_EQ(RunDriver(CalcFaceFinishing, doc), 1);
  for (int n = 1; n <= 4; ++n) {
    const RasterPointList* path = doc.m_meshOps[std::size_t(n)].points.get();
    ASSERT_NE(path, nullptr);
    int atZero = 0;
    for (const RasterPoint& p : *path) {
      atZero += std::fabs(p.y) < 1e-9 ? 1 : 0;
      EXPECT_LT(p.y, turn - 1e-6) << "path " << n << ": a row at the full turn";
    }
    EXPECT_GT(atZero, 0) << "path " << n;
  }
}

TEST_F(DriverTest, FaceFinishingComputesBothSides) {
  const State state = Now();
  MeshPassInput left;
  ASSERT_EQ(RunDriver(CalcFaceFinishing, doc, &left), 1);
  EXPECT_EQ(left.passNumber, 2);
  EXPECT_NE(doc.m_meshOps[1].points, nullptr);
  EXPECT_NE(doc.m_meshOps[2].points, nullptr);
  EXPECT_NE(doc.m_meshOps[1].points, doc.m_meshOps[2].points);
  EXPECT_EQ(left.machiningType, state.type);
  EXPECT_EQ(Now(), state);
  EXPECT_EQ(doc.m_stockRadius, state.radius);
  EXPECT_TRUE(doc.m_workMesh.empty());
}

TEST_F(DriverTest, CancelledFirstSideSkipsTheSecond) {
  const State state = Now();
  progress.cancelAt = 1;
  MeshPassInput left;
  EXPECT_EQ(RunDriver(CalcFaceFinishing, doc, &left), 0);
  EXPECT_EQ(left.passNumber, 1);
  EXPECT_EQ(doc.m_meshOps[1].points, nullptr);
  EXPECT_EQ(doc.m_meshOps[2].points, nullptr);
  EXPECT_EQ(progress.opened, 1);
  EXPECT_EQ(left.machiningType, state.type);
  EXPECT_EQ(doc.m_stockRadius, state.radius);
  EXPECT_TRUE(doc.m_workMesh.empty());
}

TEST_F(DriverTest, FaceRoughingCanDuplicateTheFirstSide) {
  g_bDuplicateSide = 1;
  MeshPassInput left;
  ASSERT_EQ(RunDriver(CalcFaceRoughing, doc, &left), 1);
  EXPECT_EQ(left.passNumber, 2);
  ASSERT_NE(doc.m_meshOps[1].points, nullptr);
  EXPECT_EQ(doc.m_meshOps[2].points, doc.m_meshOps[1].points);
  EXPECT_EQ(progress.opened, 1);  // one side computed
  const DisplayListRecord* first = g_displayLists.find(ToolpathListId(1));
  const DisplayListRecord* second = g_displayLists.find(ToolpathListId(2));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->vertices.size(), second->vertices.size());
  doc.FreeMeshOperationPaths();
  // Without duplication the second side is computed on the copy turned over.
  g_bDuplicateSide = 0;
  g_nPassNumber = 1;
  ASSERT_EQ(RunDriver(CalcFaceRoughing, doc, &left), 1);
  EXPECT_EQ(progress.opened, 3);
  EXPECT_NE(doc.m_meshOps[2].points, doc.m_meshOps[1].points);
  EXPECT_EQ(left.passCaption, "Creazione percorso lato dx - Ut. 1");  // the second face is the right one
}

}  // namespace

namespace {

// The advanced roughing dialog's left and right choices: a face left out is counted as
// done without a pass, and its record keeps no toolpath.
TEST_F(DriverTest, FaceRoughingFollowsTheLeftAndRightChoices) {
  struct Case {
    unsigned char left, right;
  } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
  for (const Case& c : cases) {
    doc.FreeMeshOperationPaths();
    progress.opened = 0;
    g_nPassNumber = 1;
    g_bRoughLeft = c.left;
    g_bRoughRight = c.right;
    MeshPassInput left;
    ASSERT_EQ(RunDriver(CalcFaceRoughing, doc, &left), 1);
    EXPECT_EQ(left.passNumber, 2);  // both faces are counted either way
    EXPECT_EQ(doc.m_meshOps[1].points != nullptr, c.left == 1) << int(c.left) << int(c.right);
    EXPECT_EQ(doc.m_meshOps[2].points != nullptr, c.right == 1) << int(c.left) << int(c.right);
    EXPECT_EQ(progress.opened, c.left + c.right);
  }
}

}  // namespace

namespace {

// Rings with a head, their axis along X as ring milling holds them, standing on supports
// 1 thick (the face passes' floor): face finishing at a coarse raster reaches every angle
// round the axis, the band's face as well as the head's. The band's faces stand 0.5
// (head-ring.scad) and 1 (prong-ring.scad) above the floor, no more than a raster step.
class FaceCoverageTest : public MeshFixture {
 protected:
  void LoadRing(const std::string& name) {
    ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/" + name, doc.m_geometry).status, StlStatus::ok);
    RotateModel(doc.m_geometry, 1, 90.0);
    g_nMachiningType = MACHINING_RING;
    g_nRingStyle = RING_TWO_FACES_FULL;
    doc.BuildModelDisplayList(LIST_MODEL_FIRST_STROKE, doc.m_geometry);
    g_bCoreAndSupports = 1;
    g_dSupportThickness = 1.0;
    g_bTrimFloorPoints = 1;
    g_bRectangularStock = 0;
    g_nPassNumber = 1;
    g_camSettings.Tolerance = 0.005;
    g_camSettings.RotaryOffset = 2.54;
    doc.m_finishOp.tool = BallTool(0.3);
    doc.m_finishOp.stepover = 0.5;
    doc.m_finishOp.passes = 1;
  }
};

TEST_F(FaceCoverageTest, FaceFinishingReachesEveryAngleAtCoarseRasters) {
  const struct {
    const char* ring;
    double rasterPixs;
  } cases[] = {{"head-ring.stl", 1}, {"head-ring.stl", 2}, {"prong-ring.stl", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.ring) + " at RasterPixs " + std::to_string(c.rasterPixs));
    DeleteStrokes(doc.m_geometry);
    doc.FreeMeshOperationPaths();
    LoadRing(c.ring);
    g_camSettings.RasterPixs = c.rasterPixs;
    ASSERT_EQ(RunDriver(CalcFaceFinishing, doc), 1);
    // The rows' points by their angle about the axis (y is the arc at the stock radius),
    // in 10 degree sectors: every sector of both faces holds points on the band's face.
    const double radius = doc.m_stockRadius;
    for (int n : {1, 2}) {
      const RasterPointList* path = doc.m_meshOps[static_cast<std::size_t>(n)].points.get();
      ASSERT_NE(path, nullptr);
      std::array<int, 36> onFace{};
      for (const RasterPoint& p : *path) {
        const int sector = static_cast<int>(std::floor(p.y / radius * 180.0 / GEO_PI / 10.0));
        if (sector >= 0 && sector < 36 && p.z > 1.0 + 1e-3) ++onFace[static_cast<std::size_t>(sector)];
      }
      std::string bare;
      for (int k = 0; k < 36; ++k)
        if (onFace[static_cast<std::size_t>(k)] == 0) bare += " " + std::to_string(k * 10);
      EXPECT_TRUE(bare.empty()) << "face " << n << ": nothing cut from" << bare << " degrees";
    }
  }
}

}  // namespace
