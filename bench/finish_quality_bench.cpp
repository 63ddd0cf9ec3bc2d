// How much a finishing pass leaves on a signet ring's head, by raster, stepover and
// chord tolerance: the 3-D finishing pass of a 0.6 mm ball over the signet of
// tests/fixtures/signet-x.stl (its flat face up, a cross 0.8 mm wide and 0.4 mm deep
// engraved in it), timed; then, on a 0.01 mm grid over the head, the material left
// above every point of the surface that the ball can reach at all (the ball's own
// envelope over a dense grid of drops) by the ball swept along every move of the pass.
// Counters: proud_max (mm, where a move passed), proud_over_20um (% of the reachable
// head, untouched points included), uncut (% no move came near), points.
//   Arguments: RasterPixs (cells a millimetre), stepover in micrometres, Tolerance in
//   micrometres. The shipped program folder's values are among them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "bench/finish_pass.h"
#include "engine/mesh/raster_pass.h"
#include "model/cam_settings.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/win/display_lists.h"
#include "platform/win/message_box.h"
#include "tests/support/along_move_check.h"

namespace {

constexpr double kBall = 0.3;  // radius of the finishing ball
constexpr double kCell = 0.01;
// The head: its face at z 11.5 over x -2.5..2.5, y -4..4.
constexpr double kX0 = -2.5, kX1 = 2.5, kY0 = -4.0, kY1 = 4.0;

ToolRecord Ball(double radius) {
  ToolRecord t = MakeEmptyTool();
  t.bodyRadius = t.tipRadius = t.cornerRadius = radius;
  t.bodyDiameter = t.bodyDiameter2 = 2 * radius;
  t.flutes = 2;
  t.metric = 1;
  return t;
}

std::vector<alongmove::Triangle> Triangles(const StrokeList& strokes) {
  std::vector<alongmove::Triangle> mesh;
  for (const CStroke* s : strokes)
    for (const CEntity* e : s->m_entities) {
      if (e->m_kind != ENTITY_FACET) continue;
      alongmove::Triangle t;
      for (std::size_t k = 0; k < 3; ++k)
        t[k] = {e->m_facet.vertex[k].x, e->m_facet.vertex[k].y, e->m_facet.vertex[k].z};
      mesh.push_back(t);
    }
  return mesh;
}

// A height map over the head, grown by the ball's reach on every side.
struct Grid {
  int nx, ny;
  double x0, y0;
  std::vector<double> z;
  Grid(double margin, double fill)
      : nx(static_cast<int>(std::lround((kX1 - kX0 + 2 * margin) / kCell)) + 1),
        ny(static_cast<int>(std::lround((kY1 - kY0 + 2 * margin) / kCell)) + 1),
        x0(kX0 - margin),
        y0(kY0 - margin),
        z(static_cast<std::size_t>(nx) * ny, fill) {}
  double& at(int i, int j) { return z[static_cast<std::size_t>(j) * nx + i]; }
  double x(int i) const { return x0 + i * kCell; }
  double y(int j) const { return y0 + j * kCell; }
  // The ball's lower surface with its tip at (cx, cy, cz) lowers the map where it is lower.
  void splat(double cx, double cy, double cz) {
    const int reach = static_cast<int>(std::ceil(kBall / kCell));
    const int ci = static_cast<int>(std::lround((cx - x0) / kCell)),
              cj = static_cast<int>(std::lround((cy - y0) / kCell));
    for (int j = std::max(0, cj - reach); j <= std::min(ny - 1, cj + reach); ++j)
      for (int i = std::max(0, ci - reach); i <= std::min(nx - 1, ci + reach); ++i) {
        const double dx = x(i) - cx, dy = y(j) - cy, d2 = dx * dx + dy * dy;
        if (d2 > kBall * kBall) continue;
        const double h = cz + kBall - std::sqrt(kBall * kBall - d2);
        double& m = at(i, j);
        m = std::min(m, h);
      }
  }
};

struct Quality {
  double proudMax = 0, over20 = 0, uncut = 0;
  double worstX = 0, worstY = 0, worstSlope = 0;  // where the most is left, and how steep the surface is there
};

Quality Measure(const std::vector<alongmove::Triangle>& mesh, const RasterPointList& path) {
  const alongmove::AlongMoveChecker surface(mesh, {1e-4, 0}, 0), ball(mesh, {kBall, kBall}, 0);
  // Each tool stands above the ring and is let down along Z onto it: minus the depth is
  // how far it comes down.
  constexpr double kAbove = 13.0, kWindow = 5.0;
  const double inf = std::numeric_limits<double>::infinity();
  Grid top(0, 0), ideal(0, inf), cut(0, inf), drops(kBall, 0);
  for (int j = 0; j < top.ny; ++j)
    for (int i = 0; i < top.nx; ++i) top.at(i, j) = kAbove + surface.Depth({{top.x(i), top.y(j), kAbove}}, kWindow);
  for (int j = 0; j < drops.ny; ++j)
    for (int i = 0; i < drops.nx; ++i) {
      const double d = kAbove + ball.Depth({{drops.x(i), drops.y(j), kAbove}}, kWindow);
      ideal.splat(drops.x(i), drops.y(j), d);
    }
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    const RasterPoint &a = path[k], &b = path[k + 1];
    const double len = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
    const int n = std::max(1, static_cast<int>(std::ceil(len / (kCell / 2))));
    for (int s = 0; s <= n; ++s) {
      const double t = double(s) / n;
      const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
      if (x < kX0 - kBall || x > kX1 + kBall || y < kY0 - kBall || y > kY1 + kBall) continue;
      cut.splat(x, y, a.z + t * (b.z - a.z));
    }
  }
  Quality q;
  std::size_t reachable = 0, over = 0, uncut = 0;
  for (std::size_t c = 0; c < top.z.size(); ++c) {
    if (ideal.z[c] - top.z[c] > 0.0005) continue;  // the ball cannot touch this point
    ++reachable;
    // No move came within the ball's reach: the stock stands there untouched.
    if (!std::isfinite(cut.z[c])) {
      ++uncut;
      ++over;
      continue;
    }
    const double proud = cut.z[c] - top.z[c];
    if (proud > q.proudMax) {
      const int i = static_cast<int>(c % static_cast<std::size_t>(top.nx)), j = static_cast<int>(c / top.nx);
      q.worstX = top.x(i);
      q.worstY = top.y(j);
      double slope = 0;
      for (auto [di, dj] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int a = std::clamp(i + di, 0, top.nx - 1), b = std::clamp(j + dj, 0, top.ny - 1);
        slope = std::max(slope, std::fabs(top.at(a, b) - top.at(i, j)) / kCell);
      }
      q.worstSlope = slope;
    }
    q.proudMax = std::max(q.proudMax, proud);
    over += proud > 0.02 ? 1 : 0;
  }
  q.over20 = reachable ? 100.0 * double(over) / double(reachable) : 0;
  q.uncut = reachable ? 100.0 * double(uncut) / double(reachable) : 0;
  return q;
}

void BM_SignetFinishing(benchmark::State& state) {
  win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
  CKaratoolDoc doc;
  if (ReadStlFile(std::string(KARATOOL_BENCH_FIXTURES) + "/signet-x.stl", doc.m_geometry).status != StlStatus::ok) {
    state.SkipWithError("signet-x.stl not read");
    return;
  }
  const RasterPath path = benchfinish::RunOneSideFinish(state, doc, double(state.range(0)),
                                                        double(state.range(2)) / 1000.0, Ball(kBall),
                                                        double(state.range(1)) / 1000.0);
  if (!path) return;
  const Quality q = Measure(Triangles(doc.m_geometry), *path);
  state.counters["proud_max"] = q.proudMax;
  state.counters["proud_over_20um"] = q.over20;
  state.counters["uncut"] = q.uncut;
  state.counters["worst_x"] = q.worstX;
  state.counters["worst_y"] = q.worstY;
  state.counters["worst_slope"] = q.worstSlope;
  state.counters["points"] = double(path->size());
  doc.FreeMeshOperationPaths();
  DeleteStrokes(doc.m_geometry);
}

// The old shipped values (1 cell a millimetre, 1.016 fine stepover, 0.0254 tolerance),
// then candidates.
BENCHMARK(BM_SignetFinishing)
    ->Args({1, 1016, 25})
    ->Args({1, 100, 25})
    ->Args({10, 100, 5})
    ->Args({20, 100, 5})
    ->Args({20, 150, 5})
    ->Args({25, 100, 2})
    ->Args({20, 100, 2})
    ->Args({20, 80, 5})
    ->Args({25, 80, 5})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// A ramp of `degrees` between two flats (z 0 below x 0, z 5 beyond it), finished in
// rows along X by a 0.5 mm ball at a 0.05 mm raster and a 0.08 mm stepover over
// 4 mm of rows; the rows start and end on the flats. Counters: points_per_row,
// z_only (moves that change Z alone), high_max (how far the tip stands above the
// ball's exact drop, at the points and every 0.01 mm along the moves, in mm) and
// depth_max (the deepest cut, mm).
//   Arguments: degrees, Tolerance in tenths of a micrometre.
void BM_RampFinishing(benchmark::State& state) {
  win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
  constexpr double kRampBall = 0.25, kHigh = 5.0;
  const double a = double(state.range(0)) * GEO_PI / 180.0, run = kHigh / std::tan(a);
  CKaratoolDoc doc;
  auto* stroke = new CStroke;
  auto facet = [&](geo_point_3f p, geo_point_3f q, geo_point_3f r) {
    auto* e = new CEntity;
    e->m_kind = ENTITY_FACET;
    e->m_facet.vertex[0] = p;
    e->m_facet.vertex[1] = q;
    e->m_facet.vertex[2] = r;
    e->SetFacetBox();
    stroke->m_entities.push_back(e);
  };
  const float xs[] = {-3.0f, 0.0f, float(run), float(run + 3)}, zs[] = {0.0f, 0.0f, float(kHigh), float(kHigh)};
  for (int k = 0; k < 3; ++k) {
    facet({xs[k], -1, zs[k]}, {xs[k + 1], -1, zs[k + 1]}, {xs[k + 1], 5, zs[k + 1]});
    facet({xs[k], -1, zs[k]}, {xs[k + 1], 5, zs[k + 1]}, {xs[k], 5, zs[k]});
  }
  doc.m_geometry.push_back(stroke);
  doc.SetExtents(-2, 0, -1, run + 2, 4, kHigh + 1, doc.m_stockRadius);
  g_units = UNITS_MM;
  g_nMachiningType = MACHINING_3D;
  g_nSideMode = SIDE_ONE;
  g_bRectangularStock = 1;
  g_dFloorZ = -1;
  g_camSettings.RasterPixs = 20;
  g_camSettings.Tolerance = double(state.range(1)) / 10000.0;
  const RasterPath path = benchfinish::TimeFinishPass(state, doc, Ball(kRampBall), 0.08);
  if (!path || path->empty()) return;
  const alongmove::AlongMoveChecker ball(Triangles(doc.m_geometry), {kRampBall, kRampBall}, 0);
  double high = 0, depth = -1;
  std::size_t zOnly = 0;
  const RasterPointList& p = *path;
  for (std::size_t k = 0; k + 1 < p.size(); ++k) {
    const RasterPoint &s = p[k], &e = p[k + 1];
    if (s.x == e.x && s.y == e.y && s.z != e.z) ++zOnly;
    const int n = std::max(1, static_cast<int>(std::ceil(std::hypot(e.x - s.x, e.y - s.y, e.z - s.z) / 0.01)));
    for (int i = 0; i <= n; ++i) {
      const double t = double(i) / n;
      const double d = ball.Depth({{s.x + t * (e.x - s.x), s.y + t * (e.y - s.y), s.z + t * (e.z - s.z)}}, 1.0);
      high = std::max(high, -d);
      depth = std::max(depth, d);
    }
  }
  state.counters["points_per_row"] = double(p.size()) / 51.0;
  state.counters["z_only"] = double(zOnly);
  state.counters["high_max"] = high;
  state.counters["depth_max"] = depth;
  doc.FreeMeshOperationPaths();
  DeleteStrokes(doc.m_geometry);
}

BENCHMARK(BM_RampFinishing)
    ->Args({30, 50})
    ->Args({60, 50})
    ->Args({30, 1})
    ->Args({60, 1})
    ->Args({85, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
