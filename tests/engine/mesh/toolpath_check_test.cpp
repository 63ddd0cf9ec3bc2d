// Finishing toolpaths on the ring fixtures, checked point by point against the mesh
// with geometry of the test's own: the tool standing at a toolpath point must not
// reach into any facet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "engine/mesh/mesh_drivers.h"
#include "engine/mesh/raster_pass.h"
#include "model/placement.h"
#include "model/stl_file.h"
#include "tests/engine/mesh/mesh_support.h"

namespace {

using namespace meshtest;

struct V3 {
  double x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator*(double s, V3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Length(V3 a) { return std::sqrt(Dot(a, a)); }

struct Triangle {
  V3 a, b, c;
  double minX = 0, minY = 0, maxX = 0, maxY = 0, maxZ = 0;
};

// The point of the triangle closest to p (by the regions of its vertices and edges).
V3 ClosestOnTriangle(V3 p, const Triangle& t) {
  const V3 ab = t.b - t.a, ac = t.c - t.a, ap = p - t.a;
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  if (d1 <= 0 && d2 <= 0) return t.a;
  const V3 bp = p - t.b;
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return t.b;
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return t.a + (d1 / (d1 - d3)) * ab;
  const V3 cp = p - t.c;
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return t.c;
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return t.a + (d2 / (d2 - d6)) * ac;
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && d4 - d3 >= 0 && d5 - d6 >= 0) return t.b + ((d4 - d3) / ((d4 - d3) + (d5 - d6))) * (t.c - t.b);
  const double denom = 1 / (va + vb + vc);
  return t.a + (vb * denom) * ab + (vc * denom) * ac;
}

double Distance(V3 p, const Triangle& t) { return Length(p - ClosestOnTriangle(p, t)); }

struct V2 {
  double x, y;
};

// The part of the triangle at or above height h, seen from above.
std::vector<V2> ClipAbove(const Triangle& t, double h) {
  const V3 v[3] = {t.a, t.b, t.c};
  std::vector<V2> out;
  for (int k = 0; k < 3; ++k) {
    const V3 p = v[k], q = v[(k + 1) % 3];
    if (p.z >= h) out.push_back({p.x, p.y});
    if ((p.z >= h) != (q.z >= h)) {
      const double s = (h - p.z) / (q.z - p.z);
      out.push_back({p.x + s * (q.x - p.x), p.y + s * (q.y - p.y)});
    }
  }
  return out;
}

double SegmentDistance(V2 p, V2 a, V2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double s = l2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(p.x - a.x - s * dx, p.y - a.y - s * dy);
}

// Distance of p from the convex polygon (0 inside).
double Distance2D(V2 p, const std::vector<V2>& poly) {
  if (poly.empty()) return std::numeric_limits<double>::infinity();
  double best = std::numeric_limits<double>::infinity();
  int positive = 0, negative = 0;
  for (std::size_t k = 0; k < poly.size(); ++k) {
    const V2 a = poly[k], b = poly[(k + 1) % poly.size()];
    best = std::min(best, SegmentDistance(p, a, b));
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    positive += cross > 0 ? 1 : 0;
    negative += cross < 0 ? 1 : 0;
  }
  if (poly.size() >= 3 && (positive == 0 || negative == 0)) return 0;
  return best;
}

struct CheckTool {
  double R;   // body radius
  double rc;  // corner radius (R for a ball, 0 for a flat tool)
};

constexpr double kTol = 1e-6;

// True when the tool with its tip at p reaches into the triangle by more than kTol.
bool Cuts(const CheckTool& tool, V3 p, const Triangle& t) {
  if (t.maxZ < p.z + kTol) return false;  // the tool lies wholly above its tip
  const V2 axis{p.x, p.y};
  const double a = tool.R - tool.rc;  // radius of the corner circle (0 for a ball)
  // The flat core below the corner circle and the body above it.
  if (a > 0 && Distance2D(axis, ClipAbove(t, p.z + kTol)) < a - kTol) return true;
  if (Distance2D(axis, ClipAbove(t, p.z + tool.rc + kTol)) < tool.R - kTol) return true;
  if (tool.rc <= 0) return false;
  // The round part: points within rc of the corner circle at height p.z + rc.
  const double h = p.z + tool.rc;
  const double centre = Distance({p.x, p.y, h}, t);
  if (a <= 0) return centre < tool.rc - kTol;
  if (centre >= a + tool.rc) return false;  // the whole ring is out of reach
  auto at = [&](double phi) { return Distance({p.x + a * std::cos(phi), p.y + a * std::sin(phi), h}, t); };
  const int n = 96;
  std::vector<double> f(n);
  for (int k = 0; k < n; ++k) f[k] = at(GEO_TWO_PI * k / n);
  for (int k = 0; k < n; ++k) {
    if (f[k] > f[(k + 1) % n] || f[k] > f[(k + n - 1) % n]) continue;
    double lo = GEO_TWO_PI * (k - 1) / n, hi = GEO_TWO_PI * (k + 1) / n;  // golden section about the minimum
    for (int i = 0; i < 60; ++i) {
      const double m1 = hi - (hi - lo) * 0.618033988749895, m2 = lo + (hi - lo) * 0.618033988749895;
      if (at(m1) < at(m2))
        hi = m2;
      else
        lo = m1;
    }
    if (at((lo + hi) / 2) < tool.rc - kTol) return true;
  }
  return false;
}

// The facets sorted into square buckets of XY, for the points to find those near them.
class FacetIndex {
 public:
  FacetIndex(const std::vector<FacetGeometry>& facets, double reach) : reach_(reach) {
    for (const FacetGeometry& g : facets) {
      Triangle t{{g.vertex[0].x, g.vertex[0].y, g.vertex[0].z},
                 {g.vertex[1].x, g.vertex[1].y, g.vertex[1].z},
                 {g.vertex[2].x, g.vertex[2].y, g.vertex[2].z}};
      t.minX = std::min({t.a.x, t.b.x, t.c.x});
      t.maxX = std::max({t.a.x, t.b.x, t.c.x});
      t.minY = std::min({t.a.y, t.b.y, t.c.y});
      t.maxY = std::max({t.a.y, t.b.y, t.c.y});
      t.maxZ = std::max({t.a.z, t.b.z, t.c.z});
      triangles_.push_back(t);
    }
    for (std::size_t k = 0; k < triangles_.size(); ++k) {
      const Triangle& t = triangles_[k];
      for (long i = key(t.minX - reach_); i <= key(t.maxX + reach_); ++i)
        for (long j = key(t.minY - reach_); j <= key(t.maxY + reach_); ++j) buckets_[{i, j}].push_back(k);
    }
  }
  template <class Visit>
  void near(double x, double y, Visit visit) const {
    auto it = buckets_.find({key(x), key(y)});
    if (it == buckets_.end()) return;
    for (std::size_t k : it->second) visit(triangles_[k]);
  }

 private:
  static long key(double c) { return static_cast<long>(std::floor(c)); }
  double reach_;
  std::vector<Triangle> triangles_;
  std::map<std::pair<long, long>, std::vector<std::size_t>> buckets_;
};

// The points of the path where the tool cuts into the mesh.
std::vector<std::string> Gouges(const RasterPointList& path, const std::vector<FacetGeometry>& mesh,
                                const CheckTool& tool) {
  const FacetIndex index(mesh, tool.R + 1e-3);
  std::vector<std::string> out;
  for (const RasterPoint* p : path) {
    bool cut = false;
    index.near(p->x, p->y, [&](const Triangle& t) { cut = cut || Cuts(tool, {p->x, p->y, p->z}, t); });
    if (cut && out.size() < 10) out.push_back(std::to_string(p->x) + " " + std::to_string(p->y) + " " + std::to_string(p->z));
  }
  return out;
}

struct ToolUnderTest {
  ToolRecord record;
  CheckTool check;
  const char* name;
};

std::vector<ToolUnderTest> Tools() {
  return {{BallTool(0.5), {0.5, 0.5}, "ball"},
          {FlatTool(0.5), {0.5, 0.0}, "flat"},
          {BullNoseTool(0.5, 0.2), {0.5, 0.2}, "bull-nose"}};
}

class ToolpathCheckTest : public MeshFixture {
 protected:
  void SetUp() override {
    MeshFixture::SetUp();
    g_camSettings.RasterPixs = 20;
    g_nPassNumber = 1;
  }
  void Load(const char* name) {
    ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/" + name, doc.m_geometry).status, StlStatus::ok);
  }
};

TEST_F(ToolpathCheckTest, ThreeAxisFinishingNeverCutsIntoTheRings) {
  for (const char* name : {"dome-binary.stl", "band-binary.stl"}) {
    DeleteStrokes(doc.m_geometry);
    Load(name);
    const std::vector<FacetGeometry> mesh = FacetsOf(doc.m_geometry);
    for (const ToolUnderTest& t : Tools()) {
      doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);  // the envelope is the model's box
      g_dFloorZ = doc.m_minZ;
      doc.m_finishOp.tool = t.record;
      doc.m_finishOp.stepover = 0.25;
      ASSERT_EQ(CalcFinishPass(doc, doc.m_geometry), 1);
      const RasterPointList* path = doc.m_meshOps[1].points;
      ASSERT_NE(path, nullptr);
      EXPECT_GT(path->size(), 500u);
      EXPECT_EQ(Gouges(*path, mesh, t.check), std::vector<std::string>{}) << name << ", " << t.name;
      doc.FreeMeshOperationPaths();
    }
  }
}

TEST_F(ToolpathCheckTest, RotaryFinishingNeverCutsIntoTheUnwrappedBand) {
  Load("band-binary.stl");
  RotateModel(doc.m_geometry, 1, 90.0);  // the ring's axis along X
  g_nMachiningType = 1;
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  ASSERT_NEAR(doc.m_stockRadius, 10.45, 0.01);
  g_bTrimFloorPoints = 1;
  // The mesh the pass drops onto, unwrapped once more for the check.
  ASSERT_TRUE(UnwrapModel(doc, 0));
  const std::vector<FacetGeometry> unwrapped = FacetsOf(doc.m_workMesh);
  DeleteStrokes(doc.m_workMesh);
  doc.m_rotaryFinishOp.tool = BallTool(0.5);
  doc.m_rotaryFinishOp.stepover = 0.25;
  ASSERT_EQ(CalcRotaryFinishing(doc), 1);
  const RasterPointList* path = doc.m_meshOps[1].points;
  ASSERT_NE(path, nullptr);
  EXPECT_GT(path->size(), 500u);
  EXPECT_EQ(Gouges(*path, unwrapped, {0.5, 0.5}), std::vector<std::string>{});
}

}  // namespace
