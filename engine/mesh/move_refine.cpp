#include "engine/mesh/move_refine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The share of the tolerance the sampled surface may rise above a move; the rest is
// left for its bulge between two samples, which they do not see.
constexpr double kSampledShare = 0.75;
// A piece is cut into at most this many at once.
constexpr int kMostPieces = 16;
// Heights at or below this are no surface (a cell outside a round stock, or no contact
// at all): a move over them is not brought down to them.
constexpr double kNoSurface = -999999.0;

double usable_tolerance(double tolerance) { return std::isfinite(tolerance) && tolerance > 1e-4 ? tolerance : 1e-4; }

class MoveRefiner {
 public:
  MoveRefiner(const SurfaceHeight& surface, const SurfaceHeights& along, const RefineGrid& grid, double tol,
              double roundRadius)
      : surface_(surface),
        along_(along),
        grid_(grid),
        tol_(tol),
        sampledTol_(kSampledShare * tol),
        bulgeTol_(tol - kSampledShare * tol),
        round_(roundRadius),
        shortest_(0.25 * tol) {}

  double height(const RasterPoint& p) const { return surface_(p.x, p.y); }

  // Appends to `out` the points to add between a and b (not b itself); ha and hb are
  // the surface's heights under them.
  void between(const RasterPoint& a, double ha, const RasterPoint& b, double hb, RasterPointList& out) {
    stack_.clear();
    stack_.push_back({b, hb, false});
    RasterPoint cur = a;
    double hcur = ha;
    while (!stack_.empty()) {
      if (!stack_.back().checked) {
        const Target end = stack_.back();
        const Finding f = examine(cur, hcur, end.p, end.h);
        if (f.what == Finding::point) {
          stack_.push_back({at(cur, end.p, f.t0, f.z0), f.z0, false});
          continue;
        }
        if (f.what == Finding::step) {
          // Up first and then across, or across and then down, over the piece.
          const double top = std::max(f.z0, f.z1);
          stack_.pop_back();
          if (f.t1 < 1.0) {
            stack_.push_back(end);
            stack_.push_back({at(cur, end.p, f.t1, f.z1), f.z1, true});
          } else {
            stack_.push_back({end.p, end.h, true});
          }
          stack_.push_back({at(cur, end.p, f.z0 > f.z1 ? f.t1 : f.t0, top), top, true});
          if (f.t0 > 0.0) stack_.push_back({at(cur, end.p, f.t0, f.z0), f.z0, false});
          continue;
        }
      }
      const Target end = stack_.back();
      stack_.pop_back();
      if (!stack_.empty()) out.push_back(end.p);
      cur = end.p;
      hcur = end.h;
    }
  }

 private:
  struct Target {
    RasterPoint p;
    double h;      // the surface's height under p
    bool checked;  // the move to p needs no check
  };
  struct Finding {
    enum What { none, point, step } what = none;
    double t0 = 0, z0 = 0, t1 = 0, z1 = 0;  // the new point (t0, z0), or the piece of the step
  };

  static RasterPoint at(const RasterPoint& a, const RasterPoint& b, double t, double z) {
    RasterPoint p = a;
    p.x = a.x + t * (b.x - a.x);
    p.y = a.y + t * (b.y - a.y);
    p.z = z;
    return p;
  }

  // The bulge of the tool's round under a chord of length `len` and slope `slope`, as
  // seen along the tool's axis.
  double bulge(double len, double slope) const {
    const double k = 1.0 + slope * slope;
    return len * len * k * std::sqrt(k) / (8.0 * round_);
  }
  // The longest piece whose bulge at that slope stays within its share.
  double spacing(double slope) const {
    const double k = 1.0 + slope * slope;
    return std::sqrt(8.0 * round_ * bulgeTol_ / (k * std::sqrt(k)));
  }

  // What the move from a to b needs: nothing, a new point, or a step.
  Finding examine(const RasterPoint& a, double ha, const RasterPoint& b, double hb) {
    a_ = a;
    b_ = b;
    len_ = std::hypot(b.x - a.x, b.y - a.y);
    // A hollow under the move counts only between two points on the surface: an end
    // the assembly lifted level with its neighbour stays level with it.
    deficits_ = a.z - ha <= tol_ && b.z - hb <= tol_;
    Finding f;
    if (!(len_ > 0)) return f;
    const std::size_t n = grid_points_between(a, b);
    if (n < 2) {
      check(0.0, ha, 1.0, hb, &f);
      return f;
    }
    // Along a grid line: cut first at its points, whose heights are known.
    nodes_.resize(n + 1);
    nodes_[0] = ha;
    nodes_[n] = hb;
    for (std::size_t i = 1; i < n; ++i) {
      const double t = double(i) / double(n);
      nodes_[i] = surface_(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
    }
    if (worst_of(nodes_.data(), 0.0, 1.0, int(n), &f)) return f;
    for (std::size_t i = 0; i < n; ++i)
      if (check(double(i) / double(n), nodes_[i], double(i + 1) / double(n), nodes_[i + 1], &f)) return f;
    return f;
  }

  // The number of grid steps from a to b when both are points of the grid on one of
  // its lines, else 0.
  std::size_t grid_points_between(const RasterPoint& a, const RasterPoint& b) const {
    if (!(grid_.dx > 0) || !(grid_.dy > 0)) return 0;
    double ia, ib, ja, jb;
    auto on = [](double c, double min, double d, double* k) {
      const double q = (c - min) / d;
      *k = std::round(q);
      return std::fabs(q - *k) <= 1e-6;
    };
    if (!on(a.x, grid_.minX, grid_.dx, &ia) || !on(b.x, grid_.minX, grid_.dx, &ib) ||
        !on(a.y, grid_.minY, grid_.dy, &ja) || !on(b.y, grid_.minY, grid_.dy, &jb))
      return 0;
    if (ja == jb) return static_cast<std::size_t>(std::fabs(ib - ia));
    if (ia == ib) return static_cast<std::size_t>(std::fabs(jb - ja));
    return 0;
  }

  // Among the heights z[1 .. n - 1] at t0 + (t1 - t0) i / n: the highest above the move
  // by more than its share of the tolerance, else the deepest below it by more than
  // the tolerance (the move would leave that much standing: a hollow between two
  // points). True when there is one (in *f, a new point).
  bool worst_of(const double* z, double t0, double t1, int n, Finding* f) const {
    double worst = sampledTol_, deepest = tol_;
    int worstAt = 0, deepestAt = 0;
    for (int i = 1; i < n; ++i) {
      const double t = t0 + (t1 - t0) * i / n;
      const double excess = z[i] - chord(t);
      if (excess > worst) {
        worst = excess;
        worstAt = i;
      } else if (deficits_ && -excess > deepest && z[i] > kNoSurface) {
        deepest = -excess;
        deepestAt = i;
      }
    }
    if (worstAt == 0) worstAt = deepestAt;
    if (worstAt == 0) return false;
    *f = {Finding::point, t0 + (t1 - t0) * worstAt / n, z[worstAt], 0, 0};
    return true;
  }

  double chord(double t) const { return a_.z + t * (b_.z - a_.z); }

  // Checks the piece of the move from t0 to t1, over surface heights z0 and z1; true
  // when it found something (in *f).
  bool check(double t0, double z0, double t1, double z1, Finding* f) {
    const double len = len_ * (t1 - t0);
    const double slope = std::fabs(z1 - z0) / len;
    if (!(bulge(len, slope) > bulgeTol_)) return false;
    if (len <= shortest_) {
      // The surface runs with the move across the piece, or jumps beside it.
      if (std::fabs((z1 - z0) - (b_.z - a_.z) * (t1 - t0)) <= bulgeTol_) return false;
      *f = {Finding::step, t0, z0, t1, z1};
      return true;
    }
    const int n = static_cast<int>(std::clamp(std::ceil(len / std::max(spacing(slope), shortest_)), 2.0,
                                              double(kMostPieces)));
    std::array<double, kMostPieces + 1> z{};
    z[0] = z0;
    z[std::size_t(n)] = z1;
    if (along_) {
      std::array<double, kMostPieces> x{}, y{};
      for (int i = 1; i < n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        x[std::size_t(i - 1)] = a_.x + t * (b_.x - a_.x);
        y[std::size_t(i - 1)] = a_.y + t * (b_.y - a_.y);
      }
      along_(x.data(), y.data(), z.data() + 1, std::size_t(n - 1));
    } else {
      for (int i = 1; i < n; ++i) {
        const double t = t0 + (t1 - t0) * i / n;
        z[std::size_t(i)] = surface_(a_.x + t * (b_.x - a_.x), a_.y + t * (b_.y - a_.y));
      }
    }
    if (worst_of(z.data(), t0, t1, n, f)) return true;
    for (int i = 0; i < n; ++i)
      if (check(t0 + (t1 - t0) * i / n, z[std::size_t(i)], t0 + (t1 - t0) * (i + 1) / n, z[std::size_t(i + 1)], f))
        return true;
    return false;
  }

  const SurfaceHeight& surface_;
  const SurfaceHeights& along_;
  RefineGrid grid_;
  double tol_;
  double sampledTol_;
  double bulgeTol_;
  double round_;
  double shortest_;  // no piece shorter than this is cut
  RasterPoint a_, b_;
  double len_ = 0;
  bool deficits_ = true;
  std::vector<double> nodes_;
  std::vector<Target> stack_;
};

}  // namespace

std::size_t RefineRowMoves(RasterPointList& out, std::size_t from, const SurfaceHeight& surface, const RefineGrid& grid,
                           double tolerance, double roundRadius, const SurfaceHeights& along) {
  if (out.size() <= from || !surface) return 0;
  const double tol = usable_tolerance(tolerance);
  MoveRefiner refiner(surface, along, grid, tol, roundRadius > 0 ? roundRadius : tol);
  const std::vector<RasterPoint> row(out.begin() + std::ptrdiff_t(from), out.end());
  out.resize(from);
  double hlast = 0;
  for (std::size_t k = 0; k < row.size(); ++k) {
    RasterPoint p = row[k];
    const double h = refiner.height(p);
    if (h > p.z + tol) p.z = h;  // a point below the surface is raised onto it
    if (!out.empty()) {
      if (k == 0) hlast = refiner.height(out.back());
      refiner.between(out.back(), hlast, p, h, out);
    }
    out.push_back(p);
    hlast = h;
  }
  return out.size() - from - row.size();
}

void RefineMove(const RasterPoint& a, const RasterPoint& b, const SurfaceHeight& surface, const RefineGrid& grid,
                double tolerance, double roundRadius, RasterPointList& out, const SurfaceHeights& along) {
  if (!surface) return;
  const double tol = usable_tolerance(tolerance);
  MoveRefiner refiner(surface, along, grid, tol, roundRadius > 0 ? roundRadius : tol);
  refiner.between(a, refiner.height(a), b, refiner.height(b), out);
}
