#include "engine/mesh/surface_probe.h"

#include <algorithm>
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
// Facets sorted at a time before the sorted slices are merged.
constexpr std::size_t kOrderSlice = 16384;

// A fresh cell's height: no contact yet.
const double kFresh = RasterPoint{}.z;

inline double box_distance(double c, double lo, double hi) { return c < lo ? lo - c : (c > hi ? c - hi : 0.0); }

// The bins a box meets: columns [i0, i1], rows [j0, j1] (rows that wrap taken round
// the turn), clamped to the table.
struct BinSpan {
  std::uint32_t facet;
  std::int32_t i0, i1, j0, j1;
};

// The usable facets (their box not empty), highest first and in index order among
// equals: sorted in slices on the workers, then merged.
// 1 when `progress` stopped it (the order then only fit to be dropped), else 0.
int HighestFirst(const SurfaceProbe::Boxes& boxes, const SurfaceProbe::Tops& tops, int threads,
                 const WorkProgress& progress, WorkerVector<std::uint32_t>& order) {
  for (std::size_t f = 0; f < boxes.size(); ++f)
    if (boxes[f][0] <= boxes[f][2]) order.push_back(static_cast<std::uint32_t>(f));
  auto higher = [&](std::uint32_t p, std::uint32_t q) { return tops[p] > tops[q] || (tops[p] == tops[q] && p < q); };
  const std::size_t n = order.size();
  if (ForSlices(
          n, kOrderSlice, threads,
          [&](std::size_t from, std::size_t to) {
            std::sort(order.begin() + std::ptrdiff_t(from), order.begin() + std::ptrdiff_t(to), higher);
          },
          progress))
    return 1;
  for (std::size_t width = kOrderSlice; width < n; width *= 2) {
    const std::size_t pairs = (n + 2 * width - 1) / (2 * width);
    if (ForSlices(
            pairs, 1, threads,
            [&](std::size_t from, std::size_t to) {
              for (std::size_t p = from; p < to; ++p) {
                const std::size_t lo = p * 2 * width, mid = std::min(n, lo + width), hi = std::min(n, lo + 2 * width);
                std::inplace_merge(order.begin() + std::ptrdiff_t(lo), order.begin() + std::ptrdiff_t(mid),
                                   order.begin() + std::ptrdiff_t(hi), higher);
              }
            },
            progress))
      return 1;
  }
  return 0;
}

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

void SurfaceProbe::build(const Boxes& boxes, const Tops& tops, int threads, const Boxes* faceBoxes) {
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
  WorkerVector<std::uint32_t> order;
  if (!go(HighestFirst(boxes, tops, threads, progress_, order))) return;
  if (!go(sort_into(boxes, order, threads, b.start, b.list))) return;
  if (faceBoxes) go(sort_into(*faceBoxes, order, threads, b.faceStart, b.faceList));
}

bool SurfaceProbe::go(int stopped) {
  if (stopped && !stopped_) {
    // A probe cut short answers nothing; its caller ends the pass.
    stopped_ = true;
    bins_.nx = bins_.ny = 0;
    bins_.start.assign(1, 0);
    bins_.faceStart.assign(1, 0);
  }
  return !stopped_;
}

int SurfaceProbe::sort_into(const Boxes& boxes, const WorkerVector<std::uint32_t>& order, int threads,
                            WorkerVector<std::uint64_t>& start, WorkerVector<std::uint32_t>& list) const {
  const Bins& b = bins_;
  const std::uint64_t count = std::uint64_t{b.nx} * b.ny;
  // Each facet's bins, in the order the lists keep.
  WorkerVector<BinSpan> spans;
  GrowUnwritten(spans, order.size());
  const int spanned = ForSlices(
      order.size(), kSortSlice, threads,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t e = from; e < to; ++e) {
          const std::array<double, 4>& box = boxes[order[e]];
          auto column = [&](double x) {
            return static_cast<std::int32_t>(std::clamp(std::floor((x - b.minX) / b.sizeX), -1.0, double(b.nx)));
          };
          BinSpan& sp = spans[e];
          sp.facet = order[e];
          sp.i0 = std::max(column(box[0]), 0);
          sp.i1 = std::min(column(box[2]), std::int32_t(b.nx) - 1);
          // Rows: within [-1, ny] (wrapped: j0 within the turn, j1 at most a turn on).
          const double r0 = std::floor((box[1] - b.minY) / b.sizeY), r1 = std::floor((box[3] - b.minY) / b.sizeY);
          if (!b.wrapY) {
            sp.j0 = static_cast<std::int32_t>(std::clamp(r0, -1.0, double(b.ny)));
            sp.j1 = static_cast<std::int32_t>(std::clamp(r1, -1.0, double(b.ny)));
          } else if (!(r1 - r0 < double(b.ny))) {
            sp.j0 = 0;
            sp.j1 = std::int32_t(b.ny) - 1;
          } else {
            const double turns = std::floor(r0 / double(b.ny));
            sp.j0 = static_cast<std::int32_t>(r0 - turns * double(b.ny));
            sp.j1 = static_cast<std::int32_t>(r1 - turns * double(b.ny));
          }
          if (!(box[0] <= box[2])) sp.i0 = 1, sp.i1 = 0;  // no box: no bin
        }
      },
      progress_);
  if (spanned) return 1;
  // The bins of rows [rowLo, rowHi) a span meets.
  auto visit = [&](const BinSpan& sp, std::int64_t rowLo, std::int64_t rowHi, auto each) {
    if (sp.i0 > sp.i1) return;
    for (std::int64_t j = sp.j0; j <= sp.j1; ++j) {
      const std::int64_t jj = b.wrapY && j >= std::int64_t{b.ny} ? j - b.ny : j;
      if (jj < rowLo || jj >= rowHi) continue;
      for (std::int64_t i = sp.i0; i <= sp.i1; ++i)
        each(static_cast<std::uint64_t>(i) + static_cast<std::uint64_t>(jj) * b.nx);
    }
  };
  // Each worker counts, then lists, the bins of its own rows, the facets taken in
  // order: every bin's list comes out highest first, whatever the threads.
  // Every slice reads all the spans: one slice on one thread, eight per worker else.
  const std::size_t workers = std::size_t(WorkerCount(threads));
  const std::size_t slices = workers > 1 ? 8 * workers : 1;
  const std::size_t rowSlice = std::max<std::size_t>(1, (b.ny + slices - 1) / slices);
  start.clear();
  if (GrowOnWorkers(start, count + 1, threads, progress_)) return 1;
  if (ForSlices(
          b.ny, rowSlice, threads,
          [&](std::size_t rowLo, std::size_t rowHi) {
            for (const BinSpan& sp : spans)
              if (sp.j1 >= std::int64_t(rowLo) && (b.wrapY || sp.j0 < std::int64_t(rowHi)))
                visit(sp, std::int64_t(rowLo), std::int64_t(rowHi), [&](std::uint64_t k) { ++start[k + 1]; });
          },
          progress_))
    return 1;
  for (std::uint64_t k = 0; k < count; ++k) start[k + 1] += start[k];
  // Every place of the list is written below, once.
  list.clear();
  GrowUnwritten(list, start[count]);
  return ForSlices(
      b.ny, rowSlice, threads,
      [&](std::size_t rowLo, std::size_t rowHi) {
        std::vector<std::uint64_t> next(start.begin() + std::ptrdiff_t(rowLo * b.nx),
                                        start.begin() + std::ptrdiff_t(rowHi * b.nx));
        const std::uint64_t first = rowLo * b.nx;
        for (const BinSpan& sp : spans)
          if (sp.j1 >= std::int64_t(rowLo) && (b.wrapY || sp.j0 < std::int64_t(rowHi)))
            visit(sp, std::int64_t(rowLo), std::int64_t(rowHi),
                  [&](std::uint64_t k) { list[next[k - first]++] = sp.facet; });
      },
      progress_);
}

SurfaceProbe::SurfaceProbe(const DropTool& tool, std::span<const DropFacet> facets, int threads,
                           const WorkProgress& progress)
    : tool_(tool), reach_(DropReach(tool)), facets_(facets), progress_(progress) {
  Boxes boxes;
  Tops tops;
  if (!go(GrowOnWorkers(boxes, facets.size(), threads, progress_)) ||
      !go(GrowOnWorkers(tops, facets.size(), threads, progress_)))
    return;
  const int stopped = ForSlices(
      facets.size(), kSortSlice, threads,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
          const DropFacet& f = facets[k];
          tops[k] = f.maxZ;
          boxes[k] = f.usable
                         ? std::array<double, 4>{f.minX - reach_, f.minY - reach_, f.maxX + reach_, f.maxY + reach_}
                         : std::array<double, 4>{1, 0, 0, 0};
        }
      },
      progress_);
  if (go(stopped)) build_flat(boxes, tops, threads);
}

void SurfaceProbe::build_flat(const Boxes& boxes, const Tops& tops, int threads) {
  const std::size_t n = facets_.size();
  if (!go(GrowOnWorkers(reach_of_, n, threads, progress_)) || !go(GrowOnWorkers(faceBox_, n, threads, progress_)))
    return;
  const int stopped = ForSlices(
      n, kSortSlice, threads,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to; ++k) {
          const DropFacet& f = facets_[k];
          reach_of_[k] = {f.maxZ, f.minX, f.minY, f.maxX, f.maxY};
          faceBox_[k] = {1, 0, 0, 0};
          if (!f.face || !(boxes[k][0] <= boxes[k][2])) continue;
          const double ox = f.tx - f.v[0].x, oy = f.ty - f.v[0].y;
          faceBox_[k] = {f.minX + ox, f.minY + oy, f.maxX + ox, f.maxY + oy};
        }
      },
      progress_);
  if (go(stopped)) build(boxes, tops, threads, &faceBox_);
}

SurfaceProbe::SurfaceProbe(const DropTool& tool, const WrappedModel& model, double skipAtOrBelow, int threads,
                           const WorkProgress& progress)
    : tool_(tool), reach_(DropReach(tool)), skip_(skipAtOrBelow), progress_(progress) {
  const std::size_t n = model.facets.size();
  Boxes boxes(n, {1, 0, 0, 0});
  Tops tops(n, 0.0);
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

void SurfaceProbe::plane_point(double x, double y, double* px, double* py) const {
  *px = x;
  *py = y;
  if (!faceFacets_.empty()) {
    // The row at arc length y stands at the angle y / radius about the axis.
    const double theta = y / faceRadius_;
    *px = x * std::cos(theta);
    *py = x * std::sin(theta) * faceSign_;
  }
}

double SurfaceProbe::drop_flat(double x, double y) const {
  RasterPoint cell;
  plane_point(x, y, &cell.x, &cell.y);
  const std::uint64_t k = bins_.bin(cell.x, cell.y);
  if (k != UINT64_MAX) drop_flat_together(k, &cell, 1);
  return cell.z;
}

void SurfaceProbe::DropAlong(const double* x, const double* y, double* z, std::size_t n) const {
  if (bins_.start.size() < 2 || model_) {
    for (std::size_t i = 0; i < n; ++i) z[i] = DropAt(x[i], y[i]);
    return;
  }
  constexpr std::size_t kTogether = 16;
  std::array<RasterPoint, kTogether> cells;
  std::array<std::size_t, kTogether> index;
  for (std::size_t i = 0; i < n;) {
    // The next points in one bin: the first one's bin, and those after it in the same.
    double px, py;
    plane_point(x[i], y[i], &px, &py);
    const std::uint64_t k = bins_.bin(px, py);
    std::size_t m = 0;
    for (; i < n && m < kTogether; ++i) {
      if (m) {
        plane_point(x[i], y[i], &px, &py);
        if (bins_.bin(px, py) != k) break;
      }
      cells[m] = RasterPoint{};
      cells[m].x = px;
      cells[m].y = py;
      index[m++] = i;
    }
    if (k != UINT64_MAX) drop_flat_together(k, cells.data(), m);
    for (std::size_t j = 0; j < m; ++j) z[index[j]] = cells[j].z;
  }
}

void SurfaceProbe::drop_flat_together(std::uint64_t k, RasterPoint* cells, std::size_t n) const {
  // First the facets whose face contact may lie under a point (their offset triangle's
  // box holds it), from the bin's own list of them: the point soon stands near its
  // height, and the drop of every facet within reach below passes over most of them.
  // Each contact is worked out on its own, so the order changes no bit of a height.
  for (std::uint64_t e = bins_.faceStart[k]; e < bins_.faceStart[k + 1]; ++e) {
    const std::array<double, 4>& box = faceBox_[bins_.faceList[e]];
    for (std::size_t j = 0; j < n; ++j)
      if (cells[j].x >= box[0] && cells[j].x <= box[2] && cells[j].y >= box[1] && cells[j].y <= box[3])
        DropOnCell(tool_, facets_[bins_.faceList[e]], cells + j);
  }
  // Then the bin's facets highest first (no later one rises above a height found), once
  // for all the points. A facet that cannot raise the lowest of them from the box that
  // holds them all (the bound grows with the height and the distance) cannot raise any:
  // it is passed over at once. Each point that remains meets the facet's own tests and
  // drop; a facet those pass over is not read at all.
  double lowest = cells[0].z, x0 = cells[0].x, x1 = x0, y0 = cells[0].y, y1 = y0;
  for (std::size_t j = 1; j < n; ++j) {
    lowest = std::min(lowest, cells[j].z);
    x0 = std::min(x0, cells[j].x);
    x1 = std::max(x1, cells[j].x);
    y0 = std::min(y0, cells[j].y);
    y1 = std::max(y1, cells[j].y);
  }
  const bool sphere = SphereBound(tool_);
  for (std::uint64_t e = bins_.start[k]; e < bins_.start[k + 1]; ++e) {
    const Reach& r = reach_of_[bins_.list[e]];
    if (!(lowest < r.maxZ)) break;
    if (sphere && n > 1) {
      const double dx = x1 < r.minX ? r.minX - x1 : (x0 > r.maxX ? x0 - r.maxX : 0.0);
      const double dy = y1 < r.minY ? r.minY - y1 : (y0 > r.maxY ? y0 - r.maxY : 0.0);
      if (BallCannotRise(tool_, r.maxZ, dx, dy, lowest)) continue;
    }
    bool raised = false;
    for (std::size_t j = 0; j < n; ++j) {
      RasterPoint& cell = cells[j];
      if (!(cell.z < r.maxZ)) continue;  // past this point's own end of the walk
      if (sphere && BallCannotRise(tool_, r.maxZ, box_distance(cell.x, r.minX, r.maxX),
                                   box_distance(cell.y, r.minY, r.maxY), cell.z))
        continue;
      raised = DropOnCell(tool_, facets_[bins_.list[e]], &cell) != 0 || raised;
    }
    if (raised) {
      lowest = cells[0].z;
      for (std::size_t j = 1; j < n; ++j) lowest = std::min(lowest, cells[j].z);
    }
  }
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
