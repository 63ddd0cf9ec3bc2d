#include "engine/mesh/height_grid.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <new>
#include <thread>

#include "engine/mesh/mesh_state.h"
#include "model/document.h"
#include "platform/win/progress.h"
#include "platform/win/memory_status.h"
#include "platform/win/message_box.h"

namespace {

void show(std::string_view text) { win::message_box(text, {}, win::MB_OK | win::MB_ICONSTOP); }

}  // namespace

void HeightGridSteps(double width, double height, int mode, double step, double raster, double* nx, double* ny) {
  if (mode == SWEEP_ROWS) {
    *ny = std::ceil(height / step);
    *nx = std::ceil(width / raster);
  } else {
    *ny = std::floor(height / raster);
    *nx = std::floor(width / step);
  }
}

int AllocHeightGrid(CKaratoolDoc& doc, int mode, double* step) {
  FreeHeightGrid();
  const double width = doc.m_maxX - doc.m_minX, height = doc.m_maxY - doc.m_minY;
  if (!(*step > 0) || !std::isfinite(*step) || !(doc.m_dRasterStep > 0) || !std::isfinite(doc.m_dRasterStep)) {
    show(MeshTexts().badGridStep);
    return 1;
  }
  if (!std::isfinite(width) || !std::isfinite(height)) {
    show(MeshTexts().envelopeTooNarrow);
    return 1;
  }
  const bool rows = mode == SWEEP_ROWS;
  double nx = 0, ny = 0;
  HeightGridSteps(width, height, mode, *step, doc.m_dRasterStep, &nx, &ny);
  if (!std::isfinite(nx) || !std::isfinite(ny) || nx > kMaxGridSteps || ny > kMaxGridSteps) {
    show(MeshTexts().gridMemoryLow);
    return 1;
  }
  if (nx < 1 || ny < 1) {
    show(MeshTexts().envelopeTooNarrow);
    return 1;
  }
  if (rows) {
    *step = height / ny;
    doc.m_dRasterStep = width / nx;
  } else {
    doc.m_dRasterStep = height / ny;
    *step = width / nx;
  }
  doc.m_nGridX = static_cast<std::uint32_t>(nx);
  doc.m_nGridY = static_cast<std::uint32_t>(ny);

  const std::uint64_t cells = (std::uint64_t{doc.m_nGridX} + 1) * (std::uint64_t{doc.m_nGridY} + 1);
  const win::MemoryStatus memory = win::memory_status();
  const std::uint64_t needed = cells * kHeightGridCellBytes;
  if (win::usable_memory(memory) < needed) {
    show(MeshTexts().gridMemoryLow);
    return 1;
  }
  g_pHeightGrid = AllocateHeightGridCells(cells);
  if (!g_pHeightGrid) {
    show(MeshTexts().gridAllocFailed);
    return 1;
  }
  // A large grid takes a while to set up: the progress window keeps answering.
  const WorkProgress pump = [](double) {
    PumpProgressWindow();
    return g_bProgressCancel != 0;
  };
  if (SetUpGridCells(CurrentHeightGrid(doc), g_meshEngine.gridThreads, pump)) {
    FreeHeightGrid();
    return 1;
  }
  return 0;
}

int SetUpGridCells(const HeightGridFrame& g, int threads, const WorkProgress& progress) {
  // Each row set up by one worker: the cells are fresh (no contact yet).
  const std::uint64_t stride = std::uint64_t{g.nx} + 1;
  return ForSlices(
      std::size_t{g.ny} + 1, 16, threads,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t j = from; j < to; ++j) {
          const double y = g.minY + double(j) * g.dy;
          RasterPoint* cell = g.cells + j * stride;
          for (std::uint32_t i = 0; i <= g.nx; ++i, ++cell) {
            new (cell) RasterPoint;
            cell->x = g.minX + i * g.dx;
            cell->y = y;
          }
        }
      },
      progress);
}

void FreeHeightGrid() {
  FreeHeightGridCells(g_pHeightGrid);
  g_pHeightGrid = nullptr;
}

HeightGridFrame CurrentHeightGrid(const CKaratoolDoc& doc) {
  HeightGridFrame g;
  g.cells = g_pHeightGrid;
  g.nx = doc.m_nGridX;
  g.ny = doc.m_nGridY;
  g.minX = doc.m_minX;
  g.minY = doc.m_minY;
  g.dx = g.nx ? (doc.m_maxX - doc.m_minX) / g.nx : 0.0;
  g.dy = g.ny ? (doc.m_maxY - doc.m_minY) / g.ny : 0.0;
  return g;
}

std::uint64_t HeightGridIndex(const CKaratoolDoc& doc, int axis, double c) {
  const HeightGridFrame g = CurrentHeightGrid(doc);
  if (axis == 0) return g.nx ? GridLineIndex(c, g.minX, g.dx, g.nx) : 0;
  if (axis == 1) return g.ny ? std::uint64_t{GridLineIndex(c, g.minY, g.dy, g.ny)} * (std::uint64_t{g.nx} + 1) : 0;
  return 0;
}

int DropOnHeightGrid(CKaratoolDoc& doc, const CEntity& facet, int mode) {
  const HeightGridFrame g = CurrentHeightGrid(doc);
  if (!g.cells || facet.m_kind != ENTITY_FACET) return 0;
  const DropTool tool = MakeDropTool(doc.m_machTool);
  DropFacet f;
  PrepareDropFacet(tool, facet.m_facet, &f);
  if (!f.usable) return 0;
  const double reach = DropReach(tool);
  const std::uint32_t i0 = GridLineIndex(f.minX - reach, g.minX, g.dx, g.nx);
  const std::uint32_t i1 = GridLineIndex(f.maxX + reach, g.minX, g.dx, g.nx);
  const std::uint32_t j0 = GridLineIndex(f.minY - reach, g.minY, g.dy, g.ny);
  const std::uint32_t j1 = GridLineIndex(f.maxY + reach, g.minY, g.dy, g.ny);
  const std::uint64_t stride = std::uint64_t{g.nx} + 1;
  auto visit = [&](std::uint32_t i, std::uint32_t j) {
    DropOnCell(tool, f, g.cells + i + j * stride);
    return g_bProgressCancel != 0;
  };
  if (mode == SWEEP_ROWS) {
    for (std::uint32_t j = j0; j < j1; ++j)
      for (std::uint32_t i = i0; i < i1; ++i)
        if (visit(i, j)) return 1;
  } else {
    for (std::uint32_t i = i0; i < i1; ++i)
      for (std::uint32_t j = j0; j < j1; ++j)
        if (visit(i, j)) return 1;
  }
  return 0;
}

// ---- The banded, parallel drop ----------------------------------------------------------

namespace {

constexpr std::uint32_t kBlock = 8;

// What the band this thread works on did, while a tally counts it (FillTally).
thread_local bool t_counting = false;
thread_local std::uint64_t t_bandLooks = 0, t_bandTests = 0;

void start_band(const FillTally* tally) {
  t_counting = tally != nullptr;
  t_bandLooks = t_bandTests = 0;
}

// DropOnRow, counted while a tally counts.
inline void drop_row(const DropTool& tool, const DropFacet& f, RasterPoint* row, std::uint32_t i0, std::uint32_t i1) {
  if (!t_counting) {
    DropOnRow(tool, f, row, i0, i1);
    return;
  }
  if (i0 < i1) t_bandLooks += i1 - i0;
  t_bandTests += DropOnRowCounted(tool, f, row, i0, i1);
}

// Adds what the band did, and its cells that a contact raised, to the tally.
void tally_band(FillTally* tally, const HeightGridFrame& g, std::uint32_t rowLo, std::uint32_t rowHi) {
  if (!tally) return;
  const std::uint64_t stride = std::uint64_t{g.nx} + 1;
  std::uint64_t raised = 0;
  for (const RasterPoint* c = g.cells + rowLo * stride; c != g.cells + rowHi * stride; ++c)
    raised += c->z > RasterPoint{}.z ? 1 : 0;
  tally->looks.fetch_add(t_bandLooks, std::memory_order_relaxed);
  tally->tests.fetch_add(t_bandTests, std::memory_order_relaxed);
  tally->contactCells.fetch_add(raised, std::memory_order_relaxed);
}
// Facets per slice of the plans' work on the worker threads.
constexpr std::size_t kPlanSlice = 16384;

// The lowest cell of block blk of a row, kept in blockFloor[blk] (or less: cells only
// rise), compared with `top`, the highest contact the facet can give there: true when
// the facet may still raise a cell of the block.
inline bool block_below(const RasterPoint* row, std::uint64_t stride, double* blockFloor, std::uint32_t blk, double t) {
  if (blockFloor[blk] >= t) return false;
  const std::uint32_t first = blk * kBlock;
  const std::uint32_t last = static_cast<std::uint32_t>(std::min<std::uint64_t>(first + kBlock, stride));
  double low = std::numeric_limits<double>::infinity();
  for (std::uint32_t c = first; c < last; ++c) low = std::min(low, row[c].z);
  blockFloor[blk] = low;
  return !(low >= t);
}

// Drops onto the cells i0 .. i1 - 1 of a row through `drop(from, to)`, block by block
// of kBlock cells; a block whose floor lies at or above every contact the facet can
// give there is passed over whole.
template <class Drop>
void drop_blocks(const RasterPoint* row, std::uint64_t stride, double* blockFloor, std::uint32_t i0, std::uint32_t i1,
                 double top, Drop drop) {
  for (std::uint32_t i = i0; i < i1;) {
    const std::uint32_t blk = i / kBlock;
    const std::uint32_t end = std::min<std::uint32_t>((blk + 1) * kBlock, i1);
    if (block_below(row, stride, blockFloor, blk, top)) drop(i, end);
    i = end;
  }
}

// For a ball without a cone: true when none of the cells i .. end - 1 of a row (at
// distance dy from the facet's box in Y, none lower than `floor`) can rise: the
// nearest of them at the floor fails the drop's own per-cell ball bound, so each of
// them does.
inline bool ball_block_clear(const DropTool& tool, const DropFacet& f, const RasterPoint* row, std::uint32_t i,
                             std::uint32_t end, double dy, double floor) {
  const double first = row[i].x, last = row[end - 1].x;
  const double dx = last < f.minX ? f.minX - last : (first > f.maxX ? first - f.maxX : 0.0);
  return BallCannotRise(tool, f.maxZ, dx, dy, floor);
}

// True when some block of the cells i0 .. i1 - 1 of a row lies below its top.
bool blocks_below(const RasterPoint* row, std::uint64_t stride, double* blockFloor, std::uint32_t i0, std::uint32_t i1,
                  double top) {
  if (i0 >= i1) return false;
  for (std::uint32_t blk = i0 / kBlock; blk <= (i1 - 1) / kBlock; ++blk)
    if (block_below(row, stride, blockFloor, blk, top)) return true;
  return false;
}

// Rows per band: enough bands for every thread to stay busy to the end, few enough
// that a facet is seen by only a handful of them.
std::uint64_t band_rows(std::uint64_t rowCount, int threads) {
  return std::max<std::uint64_t>(8, rowCount / (std::uint64_t(threads) * 12));
}

struct FacetRows {
  std::uint32_t j0, j1;  // rows within reach: [j0, j1)
};

class BandedFill {
 public:
  BandedFill(const HeightGridFrame& g, const DropTool& tool, std::span<const DropFacet> facets, FillTally* tally)
      : g_(g), tool_(tool), facets_(facets), reach_(DropReach(tool)), tally_(tally) {}

  // Which facets each band lists, in facet order, worked out slice by slice of the
  // facets on the worker threads; each band sorts its own list when it is taken.
  void plan(int threads) {
    const std::uint64_t rowCount = std::uint64_t{g_.ny} + 1;
    band_ = band_rows(rowCount, threads);
    bands_ = static_cast<std::size_t>((rowCount + band_ - 1) / band_);
    const std::size_t n = facets_.size();
    GrowOnWorkers(rows_, n, threads);
    const std::size_t slices = (n + kPlanSlice - 1) / kPlanSlice;
    std::vector<std::uint64_t> at(slices * bands_, 0);  // per slice and band: its facets, then where they go
    ForSlices(n, kPlanSlice, threads, [&](std::size_t from, std::size_t to) {
      std::uint64_t* count = at.data() + from / kPlanSlice * bands_;
      for (std::size_t k = from; k < to; ++k) {
        const DropFacet& f = facets_[k];
        FacetRows& r = rows_[k];
        r = {0, 0};
        if (!f.usable) continue;
        r.j0 = GridLineIndex(f.minY - reach_, g_.minY, g_.dy, g_.ny);
        r.j1 = GridLineIndex(f.maxY + reach_, g_.minY, g_.dy, g_.ny);
        if (r.j0 >= r.j1) continue;
        for (std::uint64_t b = r.j0 / band_; b <= (r.j1 - 1) / band_; ++b) ++count[b];
      }
    });
    start_ = SliceOffsets(at, slices, bands_);
    GrowOnWorkers(list_, start_[bands_], threads);
    ForSlices(n, kPlanSlice, threads, [&](std::size_t from, std::size_t to) {
      std::uint64_t* next = at.data() + from / kPlanSlice * bands_;
      for (std::size_t k = from; k < to; ++k) {
        const FacetRows& r = rows_[k];
        if (r.j0 >= r.j1) continue;
        for (std::uint64_t b = r.j0 / band_; b <= (r.j1 - 1) / band_; ++b)
          list_[next[b]++] = static_cast<std::uint32_t>(k);
      }
    });
    total_ = list_.size();
  }

  std::size_t units() const { return bands_; }
  double fraction() const { return total_ ? double(done_.load(std::memory_order_relaxed)) / double(total_) : 1.0; }
  void stop() { stop_.store(true, std::memory_order_relaxed); }
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }

  // Takes bands until none is left. `poll`, when given, is called every few facets
  // (the calling thread's own share of the work, when no worker could be started).
  template <class Poll>
  void work(Poll poll) {
    const std::uint64_t stride = std::uint64_t{g_.nx} + 1;
    for (;;) {
      const std::size_t b = next_.fetch_add(1, std::memory_order_relaxed);
      if (b >= bands_ || stopped()) return;
      const std::uint32_t rowLo = static_cast<std::uint32_t>(b * band_);
      const std::uint32_t rowHi = static_cast<std::uint32_t>(std::min<std::uint64_t>((b + 1) * band_, g_.ny + 1ull));
      std::uint64_t pending = 0;
      start_band(tally_);
      const std::uint64_t blocksPerRow = (stride + kBlock - 1) / kBlock;
      std::vector<double> floor(std::size_t((rowHi - rowLo) * blocksPerRow), -std::numeric_limits<double>::infinity());
      // Highest facets first: cells reach their height early and most later facets are
      // passed over at once. A cell's height is the highest of its contacts, each worked
      // out on its own, so the order changes no bit of the grid.
      std::sort(list_.begin() + std::ptrdiff_t(start_[b]), list_.begin() + std::ptrdiff_t(start_[b + 1]),
                [&](std::uint32_t p, std::uint32_t q) {
                  return facets_[p].maxZ > facets_[q].maxZ || (facets_[p].maxZ == facets_[q].maxZ && p < q);
                });
      // A ball first drops each facet onto the cells of its face contact's box only
      // (the facet's box moved as its offset triangle is): every cell soon stands near
      // its height, and the drop of each facet onto every cell within reach then passes
      // over most of them. Every contact made here is one the full drop makes; the cells
      // only see their contacts sooner, as with the highest-first order, and the grid is
      // the serial drop's in facet order bit for bit (the banded-drop tests compare
      // them cell for cell). Flat and bull-nose tools gain nothing by it.
      if (SphereBound(tool_)) {
        for (std::uint64_t e = start_[b]; e < start_[b + 1]; ++e) {
          const DropFacet& f = facets_[list_[e]];
          const double ox = f.face ? f.tx - f.v[0].x : 0.0, oy = f.face ? f.ty - f.v[0].y : 0.0;
          const std::uint32_t j0 = std::max(GridLineIndex(f.minY + oy, g_.minY, g_.dy, g_.ny), rowLo);
          const std::uint32_t j1 = std::min(GridLineIndex(f.maxY + oy, g_.minY, g_.dy, g_.ny), rowHi);
          const std::uint32_t i0 = GridLineIndex(f.minX + ox, g_.minX, g_.dx, g_.nx);
          const std::uint32_t i1 = GridLineIndex(f.maxX + ox, g_.minX, g_.dx, g_.nx);
          for (std::uint32_t j = j0; j < j1; ++j) drop_row(tool_, f, g_.cells + j * stride, i0, i1);
        }
      }
      for (std::uint64_t e = start_[b]; e < start_[b + 1]; ++e) {
        const std::uint32_t k = list_[e];
        const DropFacet& f = facets_[k];
        const FacetRows& r = rows_[k];
        const std::uint32_t j0 = std::max(r.j0, rowLo), j1 = std::min(r.j1, rowHi);
        for (std::uint32_t j = j0; j < j1; ++j) {
          RasterPoint* row = g_.cells + j * stride;
          const double y = row->y;
          const double dyd = y < f.minY ? f.minY - y : (y > f.maxY ? y - f.maxY : 0.0);
          if (dyd >= reach_) continue;
          const double w = std::sqrt(reach_ * reach_ - dyd * dyd);
          const std::uint32_t i0 = GridLineIndex(f.minX - w, g_.minX, g_.dx, g_.nx);
          const std::uint32_t i1 = GridLineIndex(f.maxX + w, g_.minX, g_.dx, g_.nx);
          const double top = RowContactBound(tool_, f, dyd);
          double* blockFloor = floor.data() + (j - rowLo) * blocksPerRow;
          if (f.sphereBound) {
            drop_blocks(row, stride, blockFloor, i0, i1, top, [&](std::uint32_t i, std::uint32_t end) {
              if (!ball_block_clear(tool_, f, row, i, end, dyd, blockFloor[i / kBlock]))
                drop_row(tool_, f, row, i, end);
            });
          } else {
            drop_blocks(row, stride, blockFloor, i0, i1, top,
                        [&](std::uint32_t i, std::uint32_t end) { drop_row(tool_, f, row, i, end); });
          }
        }
        if (++pending == 64) {
          done_.fetch_add(pending, std::memory_order_relaxed);
          pending = 0;
          if (stopped()) return;
          poll();
        }
      }
      done_.fetch_add(pending, std::memory_order_relaxed);
      tally_band(tally_, g_, rowLo, rowHi);
    }
  }

 private:
  HeightGridFrame g_;
  const DropTool& tool_;
  std::span<const DropFacet> facets_;
  double reach_;
  FillTally* tally_;
  std::uint64_t band_ = 1;
  std::size_t bands_ = 0;
  WorkerVector<FacetRows> rows_;
  std::vector<std::uint64_t> start_;
  WorkerVector<std::uint32_t> list_;
  std::uint64_t total_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

int FillHeightGrid(const HeightGridFrame& grid, const DropTool& tool, std::span<const DropFacet> facets, int threads,
                   const GridFillProgress& progress, FillTally* tally) {
  if (!grid.cells) return 0;
  threads = WorkerCount(threads);
  BandedFill fill(grid, tool, facets, tally);
  fill.plan(threads);
  return workers::Run(fill, threads, progress);
}

// ---- Grids around the ring's axis -------------------------------------------------------

namespace {

inline void wrap_point(WrapKind kind, const geo_point_3d& p, double co, double si, double y, geo_point_3d* out) {
  const double u = p.x * co + p.y * si, v = p.y * co - p.x * si + y;
  switch (kind) {
    case WrapKind::rotary:
      *out = {-p.z, v, u};
      break;
    case WrapKind::faceTop:
      *out = {u, v, p.z};
      break;
    case WrapKind::faceBottom:
      *out = {-u, v, -p.z};
      break;
  }
}

// Distance of the origin from the triangle's outline in XY, 0 when it lies inside.
double axis_distance(const std::array<geo_point_3d, 3>& t) {
  double best = std::numeric_limits<double>::infinity();
  int positive = 0, negative = 0;
  for (int k = 0; k < 3; ++k) {
    const geo_point_3d& a = t[std::size_t(k)];
    const geo_point_3d& b = t[std::size_t((k + 1) % 3)];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    const double s = l2 > 0 ? std::clamp(-(a.x * dx + a.y * dy) / l2, 0.0, 1.0) : 0.0;
    best = std::min(best, std::hypot(a.x + s * dx, a.y + s * dy));
    const double cross = dx * -a.y - dy * -a.x;
    positive += cross > 0 ? 1 : 0;
    negative += cross < 0 ? 1 : 0;
  }
  return positive == 0 || negative == 0 ? 0.0 : best;
}

constexpr double kFacingAway = kWrapFacingAway;

struct WrapEntry {
  std::uint32_t facet;
  std::uint32_t j0, j1;    // the rows it may reach: [j0, j1)
  double top;              // no point of it lies higher in any row
  double minX, maxX;       // nor farther along the rows
  std::uint32_t base = 0;  // face rows: its prepared facet
};

class WrappedFill {
 public:
  WrappedFill(const HeightGridFrame& g, const DropTool& tool, const WrappedModel& model, double skip, FillTally* tally)
      : g_(g),
        tool_(tool),
        model_(model),
        tally_(tally),
        skip_(skip),
        reach_(DropReach(tool)),
        rotary_(model.kind == WrapKind::rotary) {}

  void plan(int threads) {
    const std::uint32_t rowCount = g_.ny + 1;
    band_ = band_rows(rowCount, threads);
    bands_ = static_cast<std::size_t>((rowCount + band_ - 1) / band_);
    // A row's cells lie on the ray of its angle (the line, for a face grid reaching
    // across the axis); a facet farther than the tool's reach from the axis reaches
    // only the rows within asin(reach / distance) of its own angles.
    bool byAngle = model_.radius > 0;
    if (model_.kind != WrapKind::rotary) {
      const double maxX = g_.minX + g_.nx * g_.dx;
      const double nearest = model_.kind == WrapKind::faceTop ? g_.minX : -maxX;
      byAngle = byAngle && nearest >= 0;
    }
    // The rows' turns, worked out once for the whole grid.
    const std::uint64_t stride = std::uint64_t{g_.nx} + 1;
    co_.resize(rowCount);
    si_.resize(rowCount);
    for (std::uint32_t j = 0; j < rowCount; ++j) {
      const double theta = g_.cells[j * stride].y / model_.radius;
      co_[j] = std::cos(theta);
      si_[j] = std::sin(theta);
    }
    // The facets' entries, slice by slice of the facets on the worker threads, in
    // facet order. A rotary row passes over a facet facing away from its radial tool:
    // only the rows between the first and the last that it faces are listed, and what
    // each listed facet keeps when turned is worked out once.
    const std::size_t n = model_.facets.size();
    const std::size_t slices = (n + kPlanSlice - 1) / kPlanSlice;
    std::vector<std::vector<WrapEntry>> sliceEntries(slices);
    std::vector<std::uint32_t> listed(slices, 0);  // facets with an entry, per slice
    if (rotary_) GrowOnWorkers(shapes_, n, threads);
    ForSlices(n, kPlanSlice, threads, [&](std::size_t from, std::size_t to) {
      std::vector<WrapEntry>& entries = sliceEntries[from / kPlanSlice];
      for (std::size_t k = from; k < to; ++k) {
        const std::size_t before = entries.size();
        auto add = [&](WrapEntry e) {
          if (!rotary_ || facing_rows(e)) entries.push_back(e);
        };
        facet(k, byAngle, rowCount, add);
        if (entries.size() == before) continue;
        ++listed[from / kPlanSlice];
        if (rotary_) shapes_[k] = ShapeOfTriangle(model_.facets[k].data());
      }
    });
    // Face rows: each listed facet prepared once, in the frame of the face (the face
    // frame turned half a turn about Y for the other side); the rows turn it about Z.
    if (!rotary_) {
      std::vector<std::uint32_t> first(slices + 1, 0);
      for (std::size_t sl = 0; sl < slices; ++sl) first[sl + 1] = first[sl] + listed[sl];
      base_ = PreparedFacets(first[slices]);
      ForSlices(n, kPlanSlice, threads, [&](std::size_t from, std::size_t) {
        std::uint32_t next = first[from / kPlanSlice];
        std::uint32_t last = UINT32_MAX;
        for (WrapEntry& e : sliceEntries[from / kPlanSlice]) {
          if (e.facet != last) {
            last = e.facet;
            geo_point_3d v[3];
            const std::array<geo_point_3d, 3>& t = model_.facets[e.facet];
            const double flip = model_.kind == WrapKind::faceTop ? 1.0 : -1.0;
            for (int k = 0; k < 3; ++k)
              v[k] = {flip * t[std::size_t(k)].x, t[std::size_t(k)].y, flip * t[std::size_t(k)].z};
            PrepareDropTriangle(tool_, v, new (base_.data() + next) DropFacet);
            ++next;
          }
          e.base = next - 1;
        }
      });
    }
    // The bands' lists, in facet order; each band sorts its own when it is taken.
    std::vector<std::uint64_t> at(slices * bands_, 0);
    ForSlices(n, kPlanSlice, threads, [&](std::size_t from, std::size_t) {
      std::uint64_t* count = at.data() + from / kPlanSlice * bands_;
      for (const WrapEntry& e : sliceEntries[from / kPlanSlice])
        for (std::uint64_t b = e.j0 / band_; b <= (e.j1 - 1) / band_; ++b) ++count[b];
    });
    start_ = SliceOffsets(at, slices, bands_);
    GrowOnWorkers(list_, start_[bands_], threads);
    ForSlices(n, kPlanSlice, threads, [&](std::size_t from, std::size_t) {
      std::uint64_t* next = at.data() + from / kPlanSlice * bands_;
      std::vector<WrapEntry>& entries = sliceEntries[from / kPlanSlice];
      for (const WrapEntry& e : entries)
        for (std::uint64_t b = e.j0 / band_; b <= (e.j1 - 1) / band_; ++b) list_[next[b]++] = e;
      std::vector<WrapEntry>().swap(entries);
    });
  }

  // The entries of facet k (0 to 4, by `add`), in the order the rows reach it.
  template <class Add>
  void facet(std::size_t k, bool byAngle, std::uint32_t rowCount, Add add) const {
    const std::array<geo_point_3d, 3>& t = model_.facets[k];
    double rmax = 0, cmin = t[0].z, cmax = t[0].z;
    bool finite = true;
    for (const geo_point_3d& p : t) {
      finite = finite && std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
      rmax = std::max(rmax, std::hypot(p.x, p.y));
      cmin = std::min(cmin, p.z);
      cmax = std::max(cmax, p.z);
    }
    if (!finite) return;
    // A face pass's tool always comes from the same side of the axis.
    const geo_point_3d out = k < model_.outward.size() ? model_.outward[k] : geo_point_3d{0, 0, 0};
    if (model_.kind == WrapKind::faceTop && out.z < -kFacingAway) return;
    if (model_.kind == WrapKind::faceBottom && -out.z < -kFacingAway) return;
    const double top = model_.kind == WrapKind::rotary ? rmax : (model_.kind == WrapKind::faceTop ? cmax : -cmin);
    if (!(top > skip_)) return;
    const auto facet = static_cast<std::uint32_t>(k);
    // Where its points lie along a row turned by at most `turn` from them (u, the
    // distance along the row's direction, lies between rmin cos(turn) and rmax).
    auto entry = [&](std::uint32_t j0, std::uint32_t j1, double rmin, double turn) {
      const double u = turn < GEO_PI / 2 ? rmin * std::cos(turn) : -rmax;
      switch (model_.kind) {
        case WrapKind::rotary:
          return WrapEntry{facet, j0, j1, top, -cmax, -cmin};
        case WrapKind::faceTop:
          return WrapEntry{facet, j0, j1, top, u, rmax};
        case WrapKind::faceBottom:
          break;
      }
      return WrapEntry{facet, j0, j1, top, -rmax, -u};
    };
    const double rmin = byAngle ? axis_distance(t) : 0.0;
    if (!(rmin > reach_)) {
      add(entry(0, rowCount, 0.0, GEO_PI));
      return;
    }
    const double theta0 = std::atan2(t[0].y, t[0].x);
    const double d1 = std::remainder(std::atan2(t[1].y, t[1].x) - theta0, GEO_TWO_PI);
    const double d2 = std::remainder(std::atan2(t[2].y, t[2].x) - theta0, GEO_TWO_PI);
    const double widen = std::asin(reach_ / rmin) + 1e-9;
    const double lo = theta0 + std::min({0.0, d1, d2}) - widen, hi = theta0 + std::max({0.0, d1, d2}) + widen;
    if (hi - lo >= GEO_TWO_PI) {
      add(entry(0, rowCount, 0.0, GEO_PI));
      return;
    }
    for (int turn = -1; turn <= 2; ++turn) {
      const double shift = turn * GEO_TWO_PI;
      const std::uint32_t j0 = GridLineIndex((lo + shift) * model_.radius, g_.minY, g_.dy, g_.ny);
      const std::uint32_t j1 = GridLineIndex((hi + shift) * model_.radius, g_.minY, g_.dy, g_.ny);
      if (j0 < j1) add(entry(j0, j1, rmin, hi - lo));
    }
  }

  std::size_t units() const { return bands_; }
  double fraction() const { return double(done_.load(std::memory_order_relaxed)) / (double(g_.ny) + 1.0); }
  void stop() { stop_.store(true, std::memory_order_relaxed); }
  bool stopped() const { return stop_.load(std::memory_order_relaxed); }

  template <class Poll>
  void work(Poll poll) {
    const std::uint64_t stride = std::uint64_t{g_.nx} + 1;
    const std::uint64_t blocksPerRow = (stride + kBlock - 1) / kBlock;
    std::vector<double> floor;
    DropFacet f;
    std::uint32_t pending = 0;
    for (;;) {
      const std::size_t b = next_.fetch_add(1, std::memory_order_relaxed);
      if (b >= bands_ || stopped()) return;
      const std::uint32_t rowLo = static_cast<std::uint32_t>(b * band_);
      const std::uint32_t rowHi = static_cast<std::uint32_t>(std::min<std::uint64_t>((b + 1) * band_, g_.ny + 1ull));
      floor.assign(std::size_t((rowHi - rowLo) * blocksPerRow), -std::numeric_limits<double>::infinity());
      start_band(tally_);
      // Highest first, as in the flat drop: most later facets are passed over at once.
      std::stable_sort(list_.begin() + std::ptrdiff_t(start_[b]), list_.begin() + std::ptrdiff_t(start_[b + 1]),
                       [](const WrapEntry& p, const WrapEntry& q) { return p.top > q.top; });
      // A ball first drops each facet onto the rows it lies across, onto the cells under
      // its face contact only, as the flat drop does: the cells stand near their
      // heights early and the drop below passes over most of them. These are contacts
      // the drop below makes too (the same facet, turned and prepared alike, for the
      // same cells; facing away and wholly below the floor left out alike): the cells
      // only see them sooner, and the grid stays the same bit for bit (the tests of the
      // drop about the axis compare it with the drop one facet after the other).
      if (SphereBound(tool_)) {
        for (std::uint64_t e = start_[b]; e < start_[b + 1]; ++e) {
          const WrapEntry& entry = list_[e];
          const std::array<geo_point_3d, 3>& t = model_.facets[entry.facet];
          const geo_point_3d out = rotary_ && entry.facet < model_.outward.size() ? model_.outward[entry.facet]
                                                                                  : geo_point_3d{0, 0, 0};
          for (std::uint32_t j = std::max(entry.j0, rowLo); j < std::min(entry.j1, rowHi); ++j) {
            RasterPoint* row = g_.cells + j * stride;
            if (faces_away(out, j)) continue;
            const double y = row->y;
            if (!rotary_) {
              drop_turned_under(base_.span()[entry.base], row, j);
              continue;
            }
            geo_point_3d v[3];
            for (int k = 0; k < 3; ++k) wrap_point(model_.kind, t[std::size_t(k)], co_[j], si_[j], y, &v[k]);
            if (!(Max3(v[0].z, v[1].z, v[2].z) > skip_)) continue;
            if (y < Min3(v[0].y, v[1].y, v[2].y) || y > Max3(v[0].y, v[1].y, v[2].y)) continue;
            prepare_wrapped(entry, j, v, &f);
            drop_under(f, row, Min3(v[0].x, v[1].x, v[2].x), Max3(v[0].x, v[1].x, v[2].x));
          }
        }
      }
      // Facet by facet (each read once per band), row by row within its reach.
      for (std::uint64_t e = start_[b]; e < start_[b + 1]; ++e) {
        const WrapEntry& entry = list_[e];
        const std::array<geo_point_3d, 3>& t = model_.facets[entry.facet];
        const std::uint32_t j0 = std::max(entry.j0, rowLo), j1 = std::min(entry.j1, rowHi);
        // Before turning the facet to a row: the cells it may reach there, and a height
        // none of its contacts rises above.
        const geo_point_3d out = rotary_ && entry.facet < model_.outward.size() ? model_.outward[entry.facet]
                                                                                : geo_point_3d{0, 0, 0};
        const std::uint32_t ri0 = GridLineIndex(entry.minX - reach_, g_.minX, g_.dx, g_.nx);
        const std::uint32_t ri1 = GridLineIndex(entry.maxX + reach_, g_.minX, g_.dx, g_.nx);
        for (std::uint32_t j = j0; j < j1; ++j) {
          RasterPoint* row = g_.cells + j * stride;
          double* rowFloor = floor.data() + (j - rowLo) * blocksPerRow;
          // Facing away from the radial tool of this row.
          if (faces_away(out, j)) continue;
          if (!blocks_below(row, stride, rowFloor, ri0, ri1, entry.top)) continue;
          const double y = row->y;
          if (!rotary_) {
            drop_turned(base_.span()[entry.base], row, rowFloor, j);
            continue;
          }
          geo_point_3d v[3];
          for (int k = 0; k < 3; ++k) wrap_point(model_.kind, t[std::size_t(k)], co_[j], si_[j], y, &v[k]);
          const double maxZ = Max3(v[0].z, v[1].z, v[2].z);
          if (!(maxZ > skip_)) continue;
          const double minY = Min3(v[0].y, v[1].y, v[2].y), maxY = Max3(v[0].y, v[1].y, v[2].y);
          const double dyd = y < minY ? minY - y : (y > maxY ? y - maxY : 0.0);
          if (dyd >= reach_) continue;
          const double w = std::sqrt(reach_ * reach_ - dyd * dyd);
          const std::uint32_t i0 = GridLineIndex(Min3(v[0].x, v[1].x, v[2].x) - w, g_.minX, g_.dx, g_.nx);
          const std::uint32_t i1 = GridLineIndex(Max3(v[0].x, v[1].x, v[2].x) + w, g_.minX, g_.dx, g_.nx);
          bool prepared = false;
          drop_blocks(row, stride, rowFloor, i0, i1, ContactBound(tool_, maxZ, dyd),
                      [&](std::uint32_t from, std::uint32_t to) {
                        if (!prepared) prepare_wrapped(entry, j, v, &f);
                        prepared = true;
                        drop_row(tool_, f, row, from, to);
                      });
        }
        if (++pending == 64) {
          pending = 0;
          if (stopped()) return;
          poll();
        }
      }
      done_.fetch_add(rowHi - rowLo, std::memory_order_relaxed);
      tally_band(tally_, g_, rowLo, rowHi);
    }
  }

 private:
  HeightGridFrame g_;
  const DropTool& tool_;
  const WrappedModel& model_;
  FillTally* tally_;
  // The facet of a rotary row as the row sees it (v, turned to row j), prepared with
  // its own normal and lengths turned with it.
  void prepare_wrapped(const WrapEntry& entry, std::uint32_t j, const geo_point_3d v[3], DropFacet* f) const {
    TriangleShape shape = shapes_[entry.facet];
    wrap_point(model_.kind, shapes_[entry.facet].normal, co_[j], si_[j], 0.0, &shape.normal);
    PrepareDropTriangle(tool_, v, f, &shape);
  }

  // Drops the prepared facet onto the cells of the row from minX to maxX moved along
  // the row as its face contact is (its offset triangle).
  void drop_under(const DropFacet& f, RasterPoint* row, double minX, double maxX) const {
    const double ox = f.face ? f.tx - f.v[0].x : 0.0;
    const std::uint32_t i0 = GridLineIndex(minX + ox, g_.minX, g_.dx, g_.nx);
    const std::uint32_t i1 = GridLineIndex(maxX + ox, g_.minX, g_.dx, g_.nx);
    drop_row(tool_, f, row, i0, i1);
  }

  // The turn of face row j (cosine c, sine s) and the vertices of the face's prepared
  // facet turned to the row at y (x along the row, yy across the rows).
  void turn_to_face_row(const DropFacet& base, std::uint32_t j, double y, double* c, double* s, double x[3],
                        double yy[3]) const {
    *c = co_[j];
    *s = model_.kind == WrapKind::faceTop ? -si_[j] : si_[j];
    for (int k = 0; k < 3; ++k) {
      x[k] = base.v[k].x * *c - base.v[k].y * *s;
      yy[k] = base.v[k].x * *s + base.v[k].y * *c + y;
    }
  }

  // drop_under for a face row that the facet lies across.
  void drop_turned_under(const DropFacet& base, RasterPoint* row, std::uint32_t j) const {
    if (!(base.maxZ > skip_)) return;
    const double y = row->y;
    double c, s, x[3], yy[3];
    turn_to_face_row(base, j, y, &c, &s, x, yy);
    if (y < Min3(yy[0], yy[1], yy[2]) || y > Max3(yy[0], yy[1], yy[2])) return;
    DropFacet f;
    TurnDropFacet(base, c, s, y, &f);
    drop_under(f, row, Min3(x[0], x[1], x[2]), Max3(x[0], x[1], x[2]));
  }

  // A face row's tool stands along the ring's axis, so the facet prepared once in the
  // face's frame is only turned about the axis to the row (and the cells along it).
  void drop_turned(const DropFacet& base, RasterPoint* row, double* rowFloor, std::uint32_t j) const {
    if (!(base.maxZ > skip_)) return;
    const double y = row->y;
    double c, s, x[3], yy[3];
    turn_to_face_row(base, j, y, &c, &s, x, yy);
    const double minY = Min3(yy[0], yy[1], yy[2]), maxY = Max3(yy[0], yy[1], yy[2]);
    const double dyd = y < minY ? minY - y : (y > maxY ? y - maxY : 0.0);
    if (dyd >= reach_) return;
    const double w = std::sqrt(reach_ * reach_ - dyd * dyd);
    const std::uint32_t i0 = GridLineIndex(Min3(x[0], x[1], x[2]) - w, g_.minX, g_.dx, g_.nx);
    const std::uint32_t i1 = GridLineIndex(Max3(x[0], x[1], x[2]) + w, g_.minX, g_.dx, g_.nx);
    bool turned = false;
    DropFacet f;
    drop_blocks(row, std::uint64_t{g_.nx} + 1, rowFloor, i0, i1, ContactBound(tool_, base.maxZ, dyd),
                [&](std::uint32_t from, std::uint32_t to) {
                  if (!turned) TurnDropFacet(base, c, s, y, &f);
                  turned = true;
                  drop_row(tool_, f, row, from, to);
                });
  }

  // The facet at row j faces away from the radial tool there.
  bool faces_away(const geo_point_3d& out, std::uint32_t j) const {
    return out.x * co_[j] + out.y * si_[j] < -kFacingAway;
  }

  // Narrows the entry's rows to those between the first and the last its facet faces;
  // false when it faces none. The angles between the first and last rows span less than
  // a half turn as a rule: unless the normal's direction lies among them, the facet
  // faces no row more than it faces one of those two, so a facet facing away from both
  // by a clear margin is left out at once.
  bool facing_rows(WrapEntry& e) const {
    if (e.j0 >= e.j1) return false;
    const geo_point_3d out = e.facet < model_.outward.size() ? model_.outward[e.facet] : geo_point_3d{0, 0, 0};
    const std::uint64_t stride = std::uint64_t{g_.nx} + 1;
    const std::uint32_t a = e.j0, b = e.j1 - 1;
    const double span = (g_.cells[b * stride].y - g_.cells[a * stride].y) / model_.radius;
    if (span >= 0 && span < GEO_PI - 1e-6) {
      const bool between = co_[a] * out.y - si_[a] * out.x >= -1e-9 && out.x * si_[b] - out.y * co_[b] >= -1e-9;
      const double best = std::max(out.x * co_[a] + out.y * si_[a], out.x * co_[b] + out.y * si_[b]);
      if (!between && best < -kFacingAway - 1e-9) return false;
    }
    while (e.j0 < e.j1 && faces_away(out, e.j0)) ++e.j0;
    while (e.j1 > e.j0 && faces_away(out, e.j1 - 1)) --e.j1;
    return e.j0 < e.j1;
  }

  double skip_;
  double reach_;
  bool rotary_;
  std::vector<double> co_, si_;         // of each row's angle
  WorkerVector<TriangleShape> shapes_;  // rotary rows: each facet's, in the model's frame
  PreparedFacets base_{0};              // face rows: the listed facets prepared in the face's frame
  std::uint64_t band_ = 1;
  std::size_t bands_ = 0;
  std::vector<std::uint64_t> start_;
  WorkerVector<WrapEntry> list_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

void WrapPoint(WrapKind kind, const geo_point_3d& p, double co, double si, double y, geo_point_3d* out) {
  wrap_point(kind, p, co, si, y, out);
}

double AxisDistance(const std::array<geo_point_3d, 3>& facet) { return axis_distance(facet); }

void WrappedTriangle(WrapKind kind, const std::array<geo_point_3d, 3>& facet, double theta, double y,
                     geo_point_3d out[3]) {
  const double co = std::cos(theta), si = std::sin(theta);
  for (int k = 0; k < 3; ++k) wrap_point(kind, facet[std::size_t(k)], co, si, y, &out[k]);
}

int FillWrappedGrid(const HeightGridFrame& grid, const DropTool& tool, const WrappedModel& model, double skipAtOrBelow,
                    int threads, const GridFillProgress& progress, FillTally* tally) {
  if (!grid.cells) return 0;
  threads = WorkerCount(threads);
  WrappedFill fill(grid, tool, model, skipAtOrBelow, tally);
  fill.plan(threads);
  return workers::Run(fill, threads, progress);
}
