#include "engine/mesh/surface_probe.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "engine/mesh/worker_threads.h"
#include "kernel/geo_point.h"

namespace {

// No more bins than this per facet, nor in all (the bins grow to stay within it).
constexpr double kBinsPerFacet = 4.0;
constexpr double kMaxBins = 1 << 22;
// Facets (or bins) a worker takes at a time while the bins are built.
constexpr std::size_t kSortSlice = 4096;

// A fresh cell's height: no contact yet.
const double kFresh = RasterPoint{}.z;

inline double box_distance(double c, double lo, double hi) { return c < lo ? lo - c : (c > hi ? c - hi : 0.0); }

}  // namespace

std::uint64_t SurfaceProbe::Bins::bin(double x, double y) const {
  const double fx = std::floor((x - minX) / sizeX), fy = std::floor((y - minY) / sizeY);
  if (!(fx >= 0) || !(fx < nx)) return UINT64_MAX;
  std::int64_t j = std::isfinite(fy) ? static_cast<std::int64_t>(std::clamp(fy, -1e15, 1e15)) : -1;
  if (wrapY) {
    j %= std::int64_t{ny};
    if (j < 0) j += ny;
  } else if (j < 0 || j >= std::int64_t{ny}) {
    return UINT64_MAX;
  }
  return static_cast<std::uint64_t>(fx) + static_cast<std::uint64_t>(j) * nx;
}

void SurfaceProbe::build(const std::vector<std::array<double, 4>>& boxes, const std::vector<double>& tops, int threads,
                         const std::vector<std::array<double, 4>>* faceBoxes) {
  Bins& b = bins_;
  // The bins' extent: the boxes' (for wrapped Y: the whole turn, set by the caller).
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
  std::size_t used = 0;
  for (const auto& box : boxes) {
    if (!(box[0] <= box[2])) continue;
    ++used;
    x0 = std::min(x0, box[0]);
    x1 = std::max(x1, box[2]);
    y0 = std::min(y0, box[1]);
    y1 = std::max(y1, box[3]);
  }
  if (!used) {
    b.nx = b.ny = 0;
    b.start.assign(1, 0);
    b.faceStart.assign(1, 0);
    return;
  }
  if (b.wrapY) {
    y0 = 0;
    y1 = GEO_TWO_PI;
  }
  const double w = std::max(x1 - x0, 1e-9), h = std::max(y1 - y0, 1e-9) / b.yPerLength;
  const double most = std::min(kMaxBins, kBinsPerFacet * double(used) + 1);
  b.sizeX = std::max({0.5 * reach_, std::sqrt(w * h / most), 1e-9});
  b.sizeY = b.sizeX * b.yPerLength;
  if (b.wrapY) b.sizeY = GEO_TWO_PI / std::max(1.0, std::floor(GEO_TWO_PI / std::min(b.sizeY, GEO_TWO_PI)));
  b.minX = x0;
  b.minY = y0;
  b.nx = static_cast<std::uint32_t>(std::max(1.0, std::ceil(w / b.sizeX)));
  b.ny = static_cast<std::uint32_t>(std::max(1.0, b.wrapY ? std::round(GEO_TWO_PI / b.sizeY)
                                                          : std::ceil((y1 - y0) / b.sizeY)));
  sort_into(boxes, tops, threads, b.start, b.list);
  if (faceBoxes) sort_into(*faceBoxes, tops, threads, b.faceStart, b.faceList);
}

void SurfaceProbe::sort_into(const std::vector<std::array<double, 4>>& boxes, const std::vector<double>& tops,
                             int threads, WorkerVector<std::uint64_t>& start, WorkerVector<std::uint32_t>& list) const {
  const Bins& b = bins_;
  const std::uint64_t count = std::uint64_t{b.nx} * b.ny;
  // Each facet into the bins its box meets: counted first, then listed.
  auto visit = [&](const std::array<double, 4>& box, auto each) {
    const auto i0 = static_cast<std::int64_t>(std::floor((box[0] - b.minX) / b.sizeX));
    const auto i1 = static_cast<std::int64_t>(std::floor((box[2] - b.minX) / b.sizeX));
    std::int64_t j0 = static_cast<std::int64_t>(std::floor((box[1] - b.minY) / b.sizeY));
    std::int64_t j1 = static_cast<std::int64_t>(std::floor((box[3] - b.minY) / b.sizeY));
    if (b.wrapY && j1 - j0 >= std::int64_t{b.ny}) {
      j0 = 0;
      j1 = std::int64_t{b.ny} - 1;
    }
    for (std::int64_t j = j0; j <= j1; ++j) {
      std::int64_t jj = j;
      if (b.wrapY) {
        jj %= std::int64_t{b.ny};
        if (jj < 0) jj += b.ny;
      } else if (jj < 0 || jj >= std::int64_t{b.ny}) {
        continue;
      }
      for (std::int64_t i = std::max<std::int64_t>(i0, 0); i <= std::min<std::int64_t>(i1, b.nx - 1); ++i)
        each(static_cast<std::uint64_t>(i) + static_cast<std::uint64_t>(jj) * b.nx);
    }
  };
  // The tables are cleared and both passes over the facets run on the workers: a bin's
  // list is sorted below by a total order (height, then index), so the order the
  // workers fill it in leaves no trace.
  start.clear();
  GrowOnWorkers(start, count + 1, threads);
  ForSlices(boxes.size(), kSortSlice, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t f = from; f < to; ++f)
      if (boxes[f][0] <= boxes[f][2])
        visit(boxes[f], [&](std::uint64_t k) {
          std::atomic_ref<std::uint64_t>(start[k + 1]).fetch_add(1, std::memory_order_relaxed);
        });
  });
  for (std::uint64_t k = 0; k < count; ++k) start[k + 1] += start[k];
  list.clear();
  GrowOnWorkers(list, start[count], threads);
  WorkerVector<std::uint64_t> next;
  GrowOnWorkers(next, count, threads);
  ForSlices(count, kSortSlice, threads, [&](std::size_t from, std::size_t to) {
    std::copy(start.begin() + std::ptrdiff_t(from), start.begin() + std::ptrdiff_t(to),
              next.begin() + std::ptrdiff_t(from));
  });
  ForSlices(boxes.size(), kSortSlice, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t f = from; f < to; ++f)
      if (boxes[f][0] <= boxes[f][2])
        visit(boxes[f], [&](std::uint64_t k) {
          list[std::atomic_ref<std::uint64_t>(next[k]).fetch_add(1, std::memory_order_relaxed)] =
              static_cast<std::uint32_t>(f);
        });
  });
  ForSlices(count, 1024, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k)
      std::sort(list.begin() + std::ptrdiff_t(start[k]), list.begin() + std::ptrdiff_t(start[k + 1]),
                [&](std::uint32_t p, std::uint32_t q) { return tops[p] > tops[q] || (tops[p] == tops[q] && p < q); });
  });
}

SurfaceProbe::SurfaceProbe(const DropTool& tool, std::span<const DropFacet> facets, int threads)
    : tool_(tool), reach_(DropReach(tool)), facets_(facets) {
  std::vector<std::array<double, 4>> boxes(facets.size());
  std::vector<double> tops(facets.size());
  for (std::size_t k = 0; k < facets.size(); ++k) {
    const DropFacet& f = facets[k];
    tops[k] = f.maxZ;
    boxes[k] = f.usable ? std::array<double, 4>{f.minX - reach_, f.minY - reach_, f.maxX + reach_, f.maxY + reach_}
                        : std::array<double, 4>{1, 0, 0, 0};
  }
  build_flat(boxes, tops, threads);
}

void SurfaceProbe::build_flat(const std::vector<std::array<double, 4>>& boxes, const std::vector<double>& tops,
                              int threads) {
  const std::size_t n = facets_.size();
  reach_of_.resize(n);
  faceBox_.assign(n, {1, 0, 0, 0});
  for (std::size_t k = 0; k < n; ++k) {
    const DropFacet& f = facets_[k];
    reach_of_[k] = {f.maxZ, f.minX, f.minY, f.maxX, f.maxY};
    if (!f.face || !(boxes[k][0] <= boxes[k][2])) continue;
    const double ox = f.tx - f.v[0].x, oy = f.ty - f.v[0].y;
    faceBox_[k] = {f.minX + ox, f.minY + oy, f.maxX + ox, f.maxY + oy};
  }
  build(boxes, tops, threads, &faceBox_);
}

SurfaceProbe::SurfaceProbe(const DropTool& tool, const WrappedModel& model, double skipAtOrBelow, int threads)
    : tool_(tool), reach_(DropReach(tool)), skip_(skipAtOrBelow) {
  const std::size_t n = model.facets.size();
  std::vector<std::array<double, 4>> boxes(n, {1, 0, 0, 0});
  std::vector<double> tops(n, 0.0);
  auto outward = [&](std::size_t k) { return k < model.outward.size() ? model.outward[k] : geo_point_3d{0, 0, 0}; };
  auto finite = [](const std::array<geo_point_3d, 3>& t) {
    for (const geo_point_3d& p : t)
      if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
  };
  if (model.kind != WrapKind::rotary) {
    // A face's tool stands along the ring's axis: the facets prepared once in the
    // face's frame, a point turned to them (the tool is round about its axis).
    const double flip = model.kind == WrapKind::faceTop ? 1.0 : -1.0;
    faceRadius_ = model.radius;
    faceSign_ = flip;
    faceFacets_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      const std::array<geo_point_3d, 3>& t = model.facets[k];
      if (!finite(t) || flip * outward(k).z < -kWrapFacingAway) continue;
      geo_point_3d v[3];
      for (int i = 0; i < 3; ++i) v[i] = {flip * t[std::size_t(i)].x, t[std::size_t(i)].y, flip * t[std::size_t(i)].z};
      DropFacet& f = faceFacets_[k];
      PrepareDropTriangle(tool, v, &f);
      if (!f.usable || !(f.maxZ > skip_)) {
        f.usable = false;
        continue;
      }
      tops[k] = f.maxZ;
      boxes[k] = {f.minX - reach_, f.minY - reach_, f.maxX + reach_, f.maxY + reach_};
    }
    facets_ = faceFacets_;
    build_flat(boxes, tops, threads);
    return;
  }
  // Rotary: bins over the grid's X (minus the position along the axis) and the angle.
  model_ = &model;
  bins_.wrapY = true;
  bins_.yPerLength = model.radius > 0 ? 1.0 / model.radius : 1.0;
  for (std::size_t k = 0; k < n; ++k) {
    const std::array<geo_point_3d, 3>& t = model.facets[k];
    if (!finite(t)) continue;
    double rmax = 0;
    for (const geo_point_3d& p : t) rmax = std::max(rmax, std::hypot(p.x, p.y));
    if (!(rmax > skip_)) continue;
    const double cmin = Min3(t[0].z, t[1].z, t[2].z), cmax = Max3(t[0].z, t[1].z, t[2].z);
    double lo = 0, hi = GEO_TWO_PI;
    const double rmin = AxisDistance(t);
    if (rmin > reach_) {
      const double theta0 = std::atan2(t[0].y, t[0].x);
      const double d1 = std::remainder(std::atan2(t[1].y, t[1].x) - theta0, GEO_TWO_PI);
      const double d2 = std::remainder(std::atan2(t[2].y, t[2].x) - theta0, GEO_TWO_PI);
      const double widen = std::asin(reach_ / rmin) + 1e-9;
      const double a = theta0 + std::min({0.0, d1, d2}) - widen, b = theta0 + std::max({0.0, d1, d2}) + widen;
      if (b - a < GEO_TWO_PI) {
        lo = a;
        hi = b;
      }
    }
    tops[k] = rmax;
    boxes[k] = {-cmax - reach_, lo, -cmin + reach_, hi};
  }
  top_ = tops;
  build(boxes, tops, threads);
}

double SurfaceProbe::DropAt(double x, double y) const {
  if (bins_.start.size() < 2) return kFresh;
  return model_ ? drop_rotary(x, y) : drop_flat(x, y);
}

double SurfaceProbe::drop_flat(double x, double y) const {
  double px = x, py = y;
  if (!faceFacets_.empty()) {
    // The row at arc length y stands at the angle y / radius about the axis.
    const double theta = y / faceRadius_;
    px = x * std::cos(theta);
    py = x * std::sin(theta) * faceSign_;
  }
  RasterPoint cell;
  cell.x = px;
  cell.y = py;
  const std::uint64_t k = bins_.bin(px, py);
  if (k == UINT64_MAX) return cell.z;
  // First the facets whose face contact may lie under the point (their offset
  // triangle's box holds it), from the bin's own list of them: the point soon stands
  // near its height, and the drop of every facet within reach below passes over most
  // of them. Each contact is worked out on its own, so the order changes no bit of the
  // height.
  for (std::uint64_t e = bins_.faceStart[k]; e < bins_.faceStart[k + 1]; ++e) {
    const std::array<double, 4>& box = faceBox_[bins_.faceList[e]];
    if (px >= box[0] && px <= box[2] && py >= box[1] && py <= box[3])
      DropOnCell(tool_, facets_[bins_.faceList[e]], &cell);
  }
  // A facet the drop's own first tests pass over is not read at all.
  const bool sphere = SphereBound(tool_);
  for (std::uint64_t e = bins_.start[k]; e < bins_.start[k + 1]; ++e) {
    const Reach& r = reach_of_[bins_.list[e]];
    if (!(cell.z < r.maxZ)) break;  // highest first: no later facet rises above the height found
    if (sphere &&
        BallCannotRise(tool_, r.maxZ, box_distance(px, r.minX, r.maxX), box_distance(py, r.minY, r.maxY), cell.z))
      continue;
    DropOnCell(tool_, facets_[bins_.list[e]], &cell);
  }
  return cell.z;
}

double SurfaceProbe::drop_rotary(double x, double y) const {
  const WrappedModel& m = *model_;
  const double theta = y / m.radius;
  const double co = std::cos(theta), si = std::sin(theta);
  RasterPoint cell;
  cell.x = x;
  cell.y = y;
  const std::uint64_t k = bins_.bin(x, theta);
  if (k == UINT64_MAX) return cell.z;
  const bool sphere = SphereBound(tool_);
  for (std::uint64_t e = bins_.start[k]; e < bins_.start[k + 1]; ++e) {
    const std::uint32_t n = bins_.list[e];
    if (!(cell.z < top_[n])) break;
    const geo_point_3d out = n < m.outward.size() ? m.outward[n] : geo_point_3d{0, 0, 0};
    if (out.x * co + out.y * si < -kWrapFacingAway) continue;  // faces away from the radial tool
    const std::array<geo_point_3d, 3>& t = m.facets[n];
    geo_point_3d v[3];
    for (int i = 0; i < 3; ++i) WrapPoint(m.kind, t[std::size_t(i)], co, si, y, &v[i]);
    const double maxZ = Max3(v[0].z, v[1].z, v[2].z);
    if (!(maxZ > skip_) || !(cell.z < maxZ)) continue;
    const double dx = box_distance(x, Min3(v[0].x, v[1].x, v[2].x), Max3(v[0].x, v[1].x, v[2].x));
    const double dy = box_distance(y, Min3(v[0].y, v[1].y, v[2].y), Max3(v[0].y, v[1].y, v[2].y));
    if (dx * dx + dy * dy >= reach_ * reach_) continue;
    if (sphere && BallCannotRise(tool_, maxZ, dx, dy, cell.z)) continue;
    // Prepared as the grid's drop prepares it: the facet's normal and lengths turned.
    TriangleShape shape = ShapeOfTriangle(t.data());
    WrapPoint(m.kind, shape.normal, co, si, 0.0, &shape.normal);
    DropFacet f;
    PrepareDropTriangle(tool_, v, &f, &shape);
    DropOnCell(tool_, f, &cell);
  }
  return cell.z;
}
