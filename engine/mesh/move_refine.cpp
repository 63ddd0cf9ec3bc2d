#include "engine/mesh/move_refine.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// No more divisions of a grid step than this: the fine grid stays within a small
// multiple of the pass's own.
constexpr std::uint32_t kMaxDivisions = 32;
// Fractions of a sample spacing below this count as on the grid line.
constexpr double kOnLine = 1e-6;
// The share of the tolerance the sampled surface may rise above a move: the surface
// between two fine samples may bulge above them by up to a quarter of the tolerance
// (RefineSpacing), which the samples do not see.
constexpr double kSampledShare = 0.75;

class MoveRefiner {
 public:
  MoveRefiner(const HeightGridFrame& fine, double tol, double roundRadius)
      : g_(fine),
        tol_(tol),
        sampledTol_(kSampledShare * tol),
        round_(roundRadius),
        spacing_(std::min(fine.dx, fine.dy)) {}

  // The surface at (x, y): the highest of the fine cells about it (the cell itself on
  // a node, the two on a grid line). Below every cell outside the grid.
  double surface(double x, double y) const {
    std::uint32_t i0, i1, j0, j1;
    if (!bracket(x, g_.minX, g_.dx, g_.nx, &i0, &i1) || !bracket(y, g_.minY, g_.dy, g_.ny, &j0, &j1)) return -1e300;
    const std::uint64_t stride = std::uint64_t{g_.nx} + 1;
    return std::max(std::max(g_.cells[i0 + j0 * stride].z, g_.cells[i1 + j0 * stride].z),
                    std::max(g_.cells[i0 + j1 * stride].z, g_.cells[i1 + j1 * stride].z));
  }

  // A point standing more than the tolerance below the surface is raised onto it.
  void settle(RasterPoint& p) const {
    const double h = surface(p.x, p.y);
    if (h > p.z + tol_) p.z = h;
  }

  // Appends to `out` the points to add between a and b (not b itself).
  void between(const RasterPoint& a, const RasterPoint& b, RasterPointList& out) {
    stack_.clear();
    stack_.push_back(b);
    RasterPoint cur = a;
    while (!stack_.empty()) {
      const RasterPoint end = stack_.back();
      const double dx = end.x - cur.x, dy = end.y - cur.y;
      const double len = std::hypot(dx, dy);
      if (len > 0) {
        const double n = std::ceil(len / spacing_ - kOnLine);
        const double slope = std::fabs(end.z - cur.z) / len;
        // A chord this steep over one sample spacing may pass under the tool's round
        // by more than the share of the tolerance the samples leave.
        const bool steep = bulge(std::min(len, spacing_), slope) > tol_ - sampledTol_;
        double worstT = -1, worstZ = 0, worstExcess = -1e300;
        for (double i = 1; i < n; i += 1.0) {
          const double t = i / n;
          const double h = surface(cur.x + t * dx, cur.y + t * dy);
          const double excess = h - (cur.z + t * (end.z - cur.z));
          if (excess > worstExcess) {
            worstExcess = excess;
            worstT = t;
            worstZ = h;
          }
        }
        if (worstT > 0 && (worstExcess > sampledTol_ || steep)) {
          RasterPoint p = cur;
          p.x = cur.x + worstT * dx;
          p.y = cur.y + worstT * dy;
          p.z = std::max(worstZ, cur.z + worstT * (end.z - cur.z));
          stack_.push_back(p);
          continue;
        }
        if (worstT < 0 && steep) {
          // Within one sample: up first, or across first and then down.
          RasterPoint corner = end.z > cur.z ? cur : end;
          corner.z = std::max(cur.z, end.z);
          corner.kind = cur.kind;
          out.push_back(corner);
        }
      }
      stack_.pop_back();
      if (!stack_.empty()) out.push_back(end);
      cur = end;
    }
  }

 private:
  // The grid lines about c: both the same when c lies on one. False outside the grid.
  static bool bracket(double c, double min, double d, std::uint32_t n, std::uint32_t* lo, std::uint32_t* hi) {
    const double q = d > 0 ? (c - min) / d : 0.0;
    if (!(q > -kOnLine) || !(q < double(n) + kOnLine)) return false;
    const double r = std::round(q);
    if (std::fabs(q - r) <= kOnLine) {
      *lo = *hi = static_cast<std::uint32_t>(std::clamp(r, 0.0, double(n)));
      return true;
    }
    *lo = static_cast<std::uint32_t>(std::floor(q));
    *hi = std::min(*lo + 1, n);
    return true;
  }

  // The bulge of the tool's round under a chord of length `len` and slope `slope`, as
  // seen along the tool's axis.
  double bulge(double len, double slope) const {
    const double k = 1.0 + slope * slope;
    return len * len * k * std::sqrt(k) / (8.0 * round_);
  }

  const HeightGridFrame& g_;
  double tol_;
  double sampledTol_;
  double round_;
  double spacing_;
  std::vector<RasterPoint> stack_;
};

}  // namespace

double RefineSpacing(const DropTool& tool, double tolerance) {
  const double tol = std::isfinite(tolerance) && tolerance > 1e-4 ? tolerance : 1e-4;
  const double round = tool.rc > 0 ? tool.rc : tool.R;
  const double spacing = 0.5 * std::sqrt(8.0 * std::max(round, 0.0) * tol);
  return std::max(spacing, tol);
}

std::uint32_t RefineDivisions(double gridStep, double spacing) {
  if (!(gridStep > spacing) || !(spacing > 0)) return 1;
  const double k = std::ceil(gridStep / spacing - 1e-9);
  return static_cast<std::uint32_t>(std::min<double>(k, kMaxDivisions));
}

std::size_t RefineRowMoves(RasterPointList& out, std::size_t from, const HeightGridFrame& fine, double tolerance,
                           double roundRadius) {
  if (out.size() <= from || !fine.cells || !(fine.dx > 0) || !(fine.dy > 0)) return 0;
  const double tol = std::isfinite(tolerance) && tolerance > 1e-4 ? tolerance : 1e-4;
  MoveRefiner refiner(fine, tol, roundRadius > 0 ? roundRadius : std::min(fine.dx, fine.dy));
  const std::vector<RasterPoint> row(out.begin() + std::ptrdiff_t(from), out.end());
  out.resize(from);
  for (const RasterPoint& q : row) {
    RasterPoint p = q;
    refiner.settle(p);
    if (!out.empty()) refiner.between(out.back(), p, out);
    out.push_back(p);
  }
  return out.size() - from - row.size();
}

void RefineMove(const RasterPoint& a, const RasterPoint& b, const HeightGridFrame& fine, double tolerance,
                double roundRadius, RasterPointList& out) {
  if (!fine.cells || !(fine.dx > 0) || !(fine.dy > 0)) return;
  const double tol = std::isfinite(tolerance) && tolerance > 1e-4 ? tolerance : 1e-4;
  MoveRefiner refiner(fine, tol, roundRadius > 0 ? roundRadius : std::min(fine.dx, fine.dy));
  refiner.between(a, b, out);
}
