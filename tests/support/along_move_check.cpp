#include "tests/support/along_move_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace alongmove {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

// The tool's lower surface in its own frame: the height above the tip at distance d
// from the axis; +infinity beyond its reach.
// The allowance lowers the surface by `drop` (the tube's centre stays rc above the tip).
struct Profile {
  double inner, tube, reach, drop;
  double operator()(double d) const {
    if (d <= inner) return -drop;
    if (d > reach) return std::numeric_limits<double>::infinity();
    const double e = d - inner;
    return tube - std::sqrt(std::max(0.0, tube * tube - e * e)) - drop;
  }
};

// A triangle in the tool's frame: (u, v) across the axis, h along it from the tip.
struct Local {
  Vec3 p[3];
};

// The highest g = h - profile(d) along the edge from a to b (concave in the edge's
// parameter: the profile is convex and rising in d, and d is convex along a line).
double edge_max(const Profile& prof, Vec3 a, Vec3 b, double best) {
  if (std::max(a.z, b.z) + prof.drop <= best) return kNone;  // the surface is nowhere lower
  // Where the edge lies within the tool's reach: |a + t (b - a)| <= reach in (u, v).
  const double du = b.x - a.x, dv = b.y - a.y;
  const double qa = du * du + dv * dv, qb = 2 * (a.x * du + a.y * dv),
               qc = a.x * a.x + a.y * a.y - prof.reach * prof.reach;
  double t0 = 0, t1 = 1;
  if (qa <= 1e-300) {
    if (qc > 0) return kNone;
  } else {
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) return kNone;
    const double r = std::sqrt(disc);
    t0 = std::max(0.0, (-qb - r) / (2 * qa));
    t1 = std::min(1.0, (-qb + r) / (2 * qa));
    if (t0 > t1) return kNone;
  }
  // No point of the interval rises above its higher end less the surface's height at
  // the interval's point nearest the axis.
  const double tn = qa > 1e-300 ? std::clamp(-qb / (2 * qa), t0, t1) : t0;
  const double dn = std::min(std::hypot(a.x + tn * du, a.y + tn * dv), prof.reach);
  const double h0 = a.z + t0 * (b.z - a.z), h1 = a.z + t1 * (b.z - a.z);
  if (std::max(h0, h1) - prof(dn) <= best) return kNone;
  auto g = [&](double t) {
    const double u = a.x + t * du, v = a.y + t * dv, h = a.z + t * (b.z - a.z);
    // At the ends of the interval d is the reach up to rounding: no further.
    const double d = std::min(std::hypot(u, v), prof.reach);
    return h - prof(d);
  };
  double lo = t0, hi = t1;
  double m = std::max(g(t0), g(t1));
  if (prof.tube <= 0) return m;  // flat under its whole reach: g is linear there
  // Halving down to 1e-10 of length along the edge.
  const double stop = 1e-10 / std::max(std::sqrt(qa + (b.z - a.z) * (b.z - a.z)), 1e-300);
  constexpr double kGolden = 0.6180339887498949;
  double x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  double g1 = g(x1), g2 = g(x2);
  for (int i = 0; i < 80 && hi - lo > stop; ++i) {
    if (g1 < g2) {
      lo = x1;
      x1 = x2;
      g1 = g2;
      x2 = lo + kGolden * (hi - lo);
      g2 = g(x2);
    } else {
      hi = x2;
      x2 = x1;
      g2 = g1;
      x1 = hi - kGolden * (hi - lo);
      g1 = g(x1);
    }
  }
  return std::max({m, g1, g2});
}

// The highest g over the triangle: the face contact when it lies inside, else the
// highest over the edges.
double triangle_max(const Profile& prof, const Local& t, double best) {
  const Vec3 a = t.p[0], b = t.p[1], c = t.p[2];
  if (std::max({a.z, b.z, c.z}) + prof.drop <= best) return kNone;
  Vec3 n = cross(b - a, c - a);
  const double nl = length(n);
  if (nl > 0) {
    n = (1.0 / nl) * n;
    if (n.z < 0) n = -1.0 * n;
    if (n.z > 1e-12) {
      // The point of the tool's surface that meets the plane first as it comes down.
      const double s = std::hypot(n.x, n.y);
      Vec3 p{0, 0, -prof.drop};
      if (s > 1e-15) {
        const double r = prof.inner + prof.tube * s;
        p = {-n.x / s * r, -n.y / s * r, prof.tube - prof.tube * n.z - prof.drop};
      }
      const double lift = dot(n, a - p) / n.z;
      const Vec3 q{p.x, p.y, p.z + lift};
      // Inside the triangle: the signs of the three sub-areas along n.
      const double w0 = dot(cross(b - a, q - a), n), w1 = dot(cross(c - b, q - b), n), w2 = dot(cross(a - c, q - c), n);
      const double slack = -1e-12 * nl;
      if (w0 >= slack && w1 >= slack && w2 >= slack) return lift;
    }
  }
  double m = kNone;
  m = std::max(m, edge_max(prof, a, b, std::max(best, m)));
  m = std::max(m, edge_max(prof, b, c, std::max(best, m)));
  m = std::max(m, edge_max(prof, c, a, std::max(best, m)));
  return m;
}

}  // namespace

ToolStance ThreeAxisStance(const MovePoint& p) { return {{p.x, p.y, p.z}, {0, 0, 1}}; }

ToolStance StanceTurnedAboutX(const MovePoint& p, double aSign) {
  const double t = -aSign * p.a * 3.14159265358979323846 / 180.0;
  const double c = std::cos(t), s = std::sin(t);
  return {{p.x, c * p.y - s * p.z, s * p.y + c * p.z}, {0, -s, c}};
}

std::string AlongMoveReport::Describe() const {
  char buf[512];
  std::snprintf(buf, sizeof buf,
                "worst depth %.4f on move %zu at %.3f (X%.4f Y%.4f Z%.4f A%.4f; tip %.4f %.4f %.4f); "
                "%zu of %zu samples deeper than the limit over %zu moves; worst at the points %.4f",
                worstDepth, worstMove, worstAt, worstPoint.x, worstPoint.y, worstPoint.z, worstPoint.a,
                worstStance.tip.x, worstStance.tip.y, worstStance.tip.z, samplesDeeper, samples, moves,
                deepestAtPoints);
  return buf;
}

AlongMoveChecker::AlongMoveChecker(std::vector<Triangle> mesh, CheckerTool tool, double allowance)
    : mesh_(std::move(mesh)), tool_(tool), allowance_(allowance) {
  const double rc = std::clamp(tool.cornerRadius, 0.0, tool.radius);
  inner_ = tool.radius - rc;
  tube_ = rc + allowance;
  reach_ = inner_ + tube_;
  const double inf = std::numeric_limits<double>::infinity();
  lo_ = {inf, inf, inf};
  hi_ = {-inf, -inf, -inf};
  for (const Triangle& t : mesh_)
    for (const Vec3& p : t) {
      lo_ = {std::min(lo_.x, p.x), std::min(lo_.y, p.y), std::min(lo_.z, p.z)};
      hi_ = {std::max(hi_.x, p.x), std::max(hi_.y, p.y), std::max(hi_.z, p.z)};
    }
  if (mesh_.empty()) {
    lo_ = hi_ = {0, 0, 0};
  }
  const double extent = std::max({hi_.x - lo_.x, hi_.y - lo_.y, hi_.z - lo_.z});
  cell_ = std::max({reach_, extent / 80.0, 1e-3});
  for (int k = 0; k < 3; ++k) {
    const double w = k == 0 ? hi_.x - lo_.x : (k == 1 ? hi_.y - lo_.y : hi_.z - lo_.z);
    n_[k] = std::max(1, static_cast<int>(std::floor(w / cell_)) + 1);
  }
  cells_.resize(std::size_t(n_[0]) * n_[1] * n_[2]);
  auto index = [&](double c, double lo, int k) {
    return std::clamp(static_cast<int>(std::floor((c - lo) / cell_)), 0, n_[k] - 1);
  };
  for (std::size_t i = 0; i < mesh_.size(); ++i) {
    const Triangle& t = mesh_[i];
    const int x0 = index(std::min({t[0].x, t[1].x, t[2].x}), lo_.x, 0),
              x1 = index(std::max({t[0].x, t[1].x, t[2].x}), lo_.x, 0);
    const int y0 = index(std::min({t[0].y, t[1].y, t[2].y}), lo_.y, 1),
              y1 = index(std::max({t[0].y, t[1].y, t[2].y}), lo_.y, 1);
    const int z0 = index(std::min({t[0].z, t[1].z, t[2].z}), lo_.z, 2),
              z1 = index(std::max({t[0].z, t[1].z, t[2].z}), lo_.z, 2);
    for (int z = z0; z <= z1; ++z)
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) cells_[(std::size_t(z) * n_[1] + y) * n_[0] + x].push_back(i);
  }
  stamp_.assign(mesh_.size(), 0);
}

// The triangles whose cells lie within the tool's reach of its axis, from `below`
// under the tip up to where the axis leaves the mesh's box.
void AlongMoveChecker::near_triangles(const ToolStance& s, double below, std::vector<std::size_t>& out) const {
  out.clear();
  if (mesh_.empty()) return;
  if (++epoch_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    epoch_ = 1;
  }
  const double grow = reach_ + 1e-9;
  // The part of the axis's line within the box grown by the reach.
  double s0 = -below, s1 = std::numeric_limits<double>::infinity();
  const double o[3] = {s.tip.x, s.tip.y, s.tip.z}, d[3] = {s.axis.x, s.axis.y, s.axis.z};
  const double lo[3] = {lo_.x - grow, lo_.y - grow, lo_.z - grow}, hi[3] = {hi_.x + grow, hi_.y + grow, hi_.z + grow};
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(d[k]) < 1e-15) {
      if (o[k] < lo[k] || o[k] > hi[k]) return;
      continue;
    }
    double a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
    if (a > b) std::swap(a, b);
    s0 = std::max(s0, a);
    s1 = std::min(s1, b);
  }
  if (s0 > s1) return;
  const double lo3[3] = {lo_.x, lo_.y, lo_.z};
  auto clampIndex = [&](double c, int k) {
    return std::clamp(static_cast<int>(std::floor((c - lo3[k]) / cell_)), 0, n_[k] - 1);
  };
  const double step = cell_ * 0.5;
  for (double at = s0;; at += step) {
    const double e = std::min(at, s1);
    const double c[3] = {o[0] + e * d[0], o[1] + e * d[1], o[2] + e * d[2]};
    const double r = grow + step;
    int i0[3], i1[3];
    for (int k = 0; k < 3; ++k) {
      i0[k] = clampIndex(c[k] - r, k);
      i1[k] = clampIndex(c[k] + r, k);
    }
    for (int z = i0[2]; z <= i1[2]; ++z)
      for (int y = i0[1]; y <= i1[1]; ++y)
        for (int x = i0[0]; x <= i1[0]; ++x)
          for (std::size_t t : cells_[(std::size_t(z) * n_[1] + y) * n_[0] + x])
            if (stamp_[t] != epoch_) {
              stamp_[t] = epoch_;
              out.push_back(t);
            }
    if (e >= s1) break;
  }
}

double AlongMoveChecker::Depth(const ToolStance& stance, double window) const { return measure(stance, window, true); }

double AlongMoveChecker::Rise(const ToolStance& stance, double window) const { return measure(stance, window, false); }

double AlongMoveChecker::measure(const ToolStance& stance, double window, bool depth) const {
  const Vec3 w = unit(stance.axis);
  // Two directions across the axis.
  const Vec3 helper = std::fabs(w.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
  const Vec3 e1 = unit(cross(helper, w)), e2 = cross(w, e1);
  thread_local std::vector<std::size_t> near;
  thread_local std::vector<Local> local;
  near_triangles({stance.tip, w}, window + tube_ + allowance_, near);
  local.resize(near.size());
  for (std::size_t n = 0; n < near.size(); ++n)
    for (int k = 0; k < 3; ++k) {
      const Vec3 q = mesh_[near[n]][std::size_t(k)] - stance.tip;
      local[n].p[k] = {dot(q, e1), dot(q, e2), dot(q, w)};
    }
  // How far the tool worn away by `wear` all round (its round first, then its flat
  // core, its bottom rising alike) must rise to clear every triangle.
  auto lift = [&](double wear, double floor) {
    const double tube = std::max(0.0, tube_ - wear);
    const double inner = std::max(0.0, inner_ - std::max(0.0, wear - tube_));
    const Profile prof{inner, tube, inner + tube, allowance_ - wear};
    double best = floor;
    for (const Local& l : local) best = std::max(best, triangle_max(prof, l, best));
    return best;
  };
  const double clear = lift(0.0, -window);
  if (!depth || clear <= 0) return clear;
  // It reaches into the mesh: the depth is the largest wear that still leaves it
  // touching, the distance of the deepest point of the mesh inside it from its surface.
  double lo = 0, hi = inner_ + tube_;
  if (lift(hi, 0.0) > 0) return hi;  // the mesh crosses the axis itself
  for (int i = 0; i < 48 && hi - lo > 1e-12; ++i) {
    const double mid = 0.5 * (lo + hi);
    (lift(mid, 0.0) > 0 ? lo : hi) = mid;
  }
  return std::max(hi, 1e-12);
}

AlongMoveReport AlongMoveChecker::CheckMoves(const std::vector<MovePoint>& path, const MachineToModel& toModel,
                                             const AlongMoveOptions& options) const {
  AlongMoveReport r;
  r.worstDepth = -options.window;
  r.deepestAtPoints = -options.window;
  const double step = options.sampleStep > 0 ? options.sampleStep : 0.005;
  auto sample = [&](std::size_t move, const MovePoint& m, double t, bool atPoint) {
    const ToolStance s = toModel(m);
    const double depth = Depth(s, options.window);
    ++r.samples;
    if (depth > options.countDeeperThan) ++r.samplesDeeper;
    if (atPoint) r.deepestAtPoints = std::max(r.deepestAtPoints, depth);
    if (depth > r.worstDepth) {
      r.worstDepth = depth;
      r.worstMove = move;
      r.worstAt = t;
      r.worstPoint = m;
      r.worstStance = s;
    }
  };
  bool startSampled = false;
  for (std::size_t k = 0; k + 1 < path.size(); ++k) {
    const MovePoint& p = path[k];
    const MovePoint& q = path[k + 1];
    if (!q.checked) {
      startSampled = false;
      continue;
    }
    ++r.moves;
    // The move's length at the tip in the model's frame, from a few points along it.
    double len = 0;
    Vec3 prev = toModel(p).tip;
    for (int i = 1; i <= 8; ++i) {
      const Vec3 tip = toModel(Lerp(p, q, i / 8.0)).tip;
      len += length(tip - prev);
      prev = tip;
    }
    const std::size_t n = std::max<std::size_t>(1, static_cast<std::size_t>(std::ceil(len / step)));
    if (!startSampled) sample(k, p, 0.0, true);
    for (std::size_t i = 1; i <= n; ++i) {
      const double t = double(i) / double(n);
      sample(k, i == n ? q : Lerp(p, q, t), t, i == n);
    }
    startSampled = true;
  }
  return r;
}

}  // namespace alongmove
