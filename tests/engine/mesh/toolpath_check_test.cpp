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
#include "tests/engine/mesh/ring_fixtures.h"
#include "tests/support/end_to_end_scale.h"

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
  double area = 0;
  for (std::size_t k = 0; k < poly.size(); ++k) {
    const V2 a = poly[k], b = poly[(k + 1) % poly.size()];
    best = std::min(best, SegmentDistance(p, a, b));
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    positive += cross > 0 ? 1 : 0;
    negative += cross < 0 ? 1 : 0;
    area += a.x * b.y - a.y * b.x;
  }
  // A polygon without area (a vertical facet seen from above) has no inside: a point on
  // its line but beyond its ends is not in it.
  if (poly.size() >= 3 && std::fabs(area) > 1e-12 && (positive == 0 || negative == 0)) return 0;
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
  for (const RasterPoint& p : path) {
    bool cut = false;
    index.near(p.x, p.y, [&](const Triangle& t) { cut = cut || Cuts(tool, {p.x, p.y, p.z}, t); });
    if (cut && out.size() < 10)
      out.push_back(std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z));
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
      ASSERT_EQ(CalcFinishPass(doc, doc.m_geometry, nullptr, MeshPassInput::Current()), 1);
      const RasterPointList* path = doc.m_meshOps[1].points.get();
      ASSERT_NE(path, nullptr);
      EXPECT_GT(path->size(), 500u);
      EXPECT_EQ(Gouges(*path, mesh, t.check), std::vector<std::string>{}) << name << ", " << t.name;
      doc.FreeMeshOperationPaths();
    }
  }
}

// ---- Rotary and face paths, checked in the model's own frame ---------------------------

V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

enum class PathFrame { rotary, faceSide1, faceSide2 };

// Where the real tool stands for a point of a rotary or face path, in the model's
// frame (ring axis along X; arc length y is the angle y / R from +Z towards +Y): its
// tip, its axis (from the tip up the tool) and the direction along its row.
//  rotary: X along the axis, Z the distance from it; the tool axis is radial.
//  face, side 1: X the distance, Z along the axis towards -X; the tool comes from -X.
//  face, side 2: the same turned half a turn about Y (X and Z negated); from +X.
struct Stance {
  V3 tip, axis, along;
};

Stance StanceOf(PathFrame frame, const RasterPoint& p, double R) {
  const double t = p.y / R;
  const V3 radial{0, std::sin(t), std::cos(t)};
  switch (frame) {
    case PathFrame::rotary:
      return {V3{p.x, 0, 0} + p.z * radial, radial, {1, 0, 0}};
    case PathFrame::faceSide1:
      return {V3{-p.z, 0, 0} + p.x * radial, {-1, 0, 0}, radial};
    case PathFrame::faceSide2:
      break;
  }
  return {V3{p.z, 0, 0} + (-p.x) * radial, {1, 0, 0}, radial};
}

// The points of the path where the tool comes closer to the mesh than the allowance
// (less `tol`): the tool grown by that much (a flat end mill becomes a bull-nose with
// that corner), its tip lowered by as much, must not reach into any facet.
std::vector<std::string> CloserThan(const RasterPointList& path, PathFrame frame, double R,
                                    const std::vector<FacetGeometry>& mesh, const CheckTool& tool, double allowance,
                                    double tol, std::size_t* count) {
  const double grow = allowance - tol;
  const CheckTool grown{tool.R + grow, std::max(0.0, tool.rc + grow)};
  std::map<double, std::vector<const RasterPoint*>> rows;  // the points of one row share a frame
  for (const RasterPoint& p : path) rows[p.y].push_back(&p);
  std::vector<std::string> out;
  *count = 0;
  for (const auto& [y, points] : rows) {
    const Stance first = StanceOf(frame, *points.front(), R);
    const V3 ez = first.axis, ex = first.along, ey = Cross(ez, ex);
    auto local = [&](V3 q) { return V3{Dot(q, ex), Dot(q, ey), Dot(q, ez)}; };
    double lowest = std::numeric_limits<double>::infinity();
    for (const RasterPoint* p : points) lowest = std::min(lowest, local(StanceOf(frame, *p, R).tip).z - grow);
    std::vector<Triangle> near;
    for (const FacetGeometry& g : mesh) {
      Triangle t{local({g.vertex[0].x, g.vertex[0].y, g.vertex[0].z}),
                 local({g.vertex[1].x, g.vertex[1].y, g.vertex[1].z}),
                 local({g.vertex[2].x, g.vertex[2].y, g.vertex[2].z})};
      t.minX = std::min({t.a.x, t.b.x, t.c.x});
      t.maxX = std::max({t.a.x, t.b.x, t.c.x});
      t.minY = std::min({t.a.y, t.b.y, t.c.y});
      t.maxY = std::max({t.a.y, t.b.y, t.c.y});
      t.maxZ = std::max({t.a.z, t.b.z, t.c.z});
      if (t.maxZ < lowest || t.minY > grown.R + 1e-3 || t.maxY < -grown.R - 1e-3) continue;
      near.push_back(t);
    }
    for (const RasterPoint* p : points) {
      const V3 tip = local(StanceOf(frame, *p, R).tip) - V3{0, 0, grow};
      bool cut = false;
      for (const Triangle& t : near) {
        if (t.minX > tip.x + grown.R || t.maxX < tip.x - grown.R || t.minY > tip.y + grown.R ||
            t.maxY < tip.y - grown.R)
          continue;
        if ((cut = Cuts(grown, tip, t))) break;
      }
      if (!cut) continue;
      ++*count;
      if (out.size() < 5) out.push_back(std::to_string(p->x) + " " + std::to_string(p->y) + " " + std::to_string(p->z));
    }
  }
  return out;
}

enum class WrappedPass { rotaryFinishing, rotaryRoughing, faceFinishing };

class WrappedToolpathTest : public ToolpathCheckTest {
 protected:
  // Runs the pass on the model in doc.m_geometry and checks every slot it filled.
  void RunAndCheck(WrappedPass pass, const ToolUnderTest& t, const char* what) {
    g_nMachiningType = MACHINING_ROTARY;
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    const double R = doc.m_stockRadius;
    const std::vector<FacetGeometry> mesh = FacetsOf(doc.m_geometry);
    g_dStockWidth = doc.m_maxX - doc.m_minX + 1;
    g_dRotaryRadius = R + 0.5;
    g_nPassNumber = 1;
    const double allowance = pass == WrappedPass::rotaryRoughing ? 0.2 : 0.0;
    for (MeshOperation* op : {&doc.m_roughOp, &doc.m_rotaryFinishOp, &doc.m_finishOp}) {
      op->tool = t.record;
      op->stepover = 0.3;
      op->passes = 3;
      op->stockAllowance = allowance;
    }
    char ok = 0;
    std::vector<PathFrame> frames{PathFrame::rotary};
    switch (pass) {
      case WrappedPass::rotaryFinishing:
        ok = RunDriver(CalcRotaryFinishing, doc);
        break;
      case WrappedPass::rotaryRoughing:
        ok = RunDriver(CalcRotaryRoughing, doc);
        break;
      case WrappedPass::faceFinishing:
        ok = RunDriver(CalcFaceFinishing, doc);
        frames = {PathFrame::faceSide1, PathFrame::faceSide2};
        break;
    }
    ASSERT_EQ(ok, 1) << what;
    for (std::size_t side = 0; side < frames.size(); ++side) {
      const RasterPointList* path = doc.m_meshOps[side + 1].points.get();
      ASSERT_NE(path, nullptr) << what;
      EXPECT_GT(path->size(), 300u) << what;
      std::size_t count = 0;
      EXPECT_EQ(CloserThan(*path, frames[side], R, mesh, t.check, allowance, 1e-4, &count), std::vector<std::string>{})
          << what << ", side " << side + 1 << ": " << count << " of " << path->size() << " points";
    }
    doc.FreeMeshOperationPaths();
  }
};

TEST_F(WrappedToolpathTest, RotaryAndFacePassesKeepClearOfARingHeadOffTheAxis) {
  LoadDomeAsRingHead(doc.m_geometry);
  g_camSettings.RasterPixs = 10;
  const std::vector<ToolUnderTest> tools = Tools();
  for (WrappedPass pass : {WrappedPass::rotaryFinishing, WrappedPass::rotaryRoughing, WrappedPass::faceFinishing}) {
    // The reduced form of the sanitizer build: each pass once, the mesh as read, one tool.
    for (int subdivide : testsupport::EndToEndCases({0, 1}, {0})) {
      for (std::size_t k : testsupport::EndToEndCases<std::size_t>({0, 1}, {0})) {
        const ToolUnderTest& t = tools[k];
        g_camSettings.SubDivideMesh = subdivide;
        const std::string what = std::string(pass == WrappedPass::rotaryFinishing  ? "rotary finishing"
                                             : pass == WrappedPass::rotaryRoughing ? "rotary roughing"
                                                                                   : "face finishing") +
                                 ", " + t.name + ", SubDivideMesh " + std::to_string(subdivide);
        RunAndCheck(pass, t, what.c_str());
      }
    }
  }
}

TEST_F(WrappedToolpathTest, RotaryAndFacePassesKeepClearOfTheBand) {
  LoadBandOnAxis(doc.m_geometry);
  g_camSettings.RasterPixs = 10;
  g_bTrimFloorPoints = 1;
  for (WrappedPass pass : {WrappedPass::rotaryFinishing, WrappedPass::rotaryRoughing, WrappedPass::faceFinishing})
    RunAndCheck(pass, Tools()[0], "band, ball");
}

}  // namespace
