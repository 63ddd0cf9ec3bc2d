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
#include "model/progress.h"
#include "platform/win/memory_status.h"
#include "platform/win/message_box.h"

RasterPoint* g_pHeightGrid = nullptr;

namespace {

void show(const MessageText& text) { win::message_box(text.text, {}, win::MB_OK | win::MB_ICONSTOP); }

// The number of steps of one axis; false when the quotient is not a usable count.
bool step_count(double width, double step, bool roundUp, double* count) {
  const double q = width / step;
  if (!std::isfinite(q) || q > kMaxGridSteps) return false;
  *count = roundUp ? std::ceil(q) : std::floor(q);
  return true;
}

}  // namespace

int AllocHeightGrid(CKaratoolDoc& doc, int mode, double* step) {
  FreeHeightGrid();
  const double width = doc.m_maxX - doc.m_minX, height = doc.m_maxY - doc.m_minY;
  if (!(*step > 0) || !std::isfinite(*step) || !(doc.m_dRasterStep > 0) || !std::isfinite(doc.m_dRasterStep)) {
    show(kBadGridStep);
    return 1;
  }
  if (!std::isfinite(width) || !std::isfinite(height)) {
    show(kEnvelopeTooNarrow);
    return 1;
  }
  const bool rows = mode == 1;
  double nx = 0, ny = 0;
  const bool sized = rows ? step_count(height, *step, true, &ny) && step_count(width, doc.m_dRasterStep, true, &nx)
                          : step_count(height, doc.m_dRasterStep, false, &ny) && step_count(width, *step, false, &nx);
  if (!sized) {
    show(kGridMemoryLow);
    return 1;
  }
  if (nx < 1 || ny < 1) {
    show(kEnvelopeTooNarrow);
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
  if (memory.availVirtual + memory.availPageFile < needed) {
    show(kGridMemoryLow);
    return 1;
  }
  g_pHeightGrid = new (std::nothrow) RasterPoint[cells];
  if (!g_pHeightGrid) {
    show(kGridAllocFailed);
    return 1;
  }
  const HeightGridFrame g = CurrentHeightGrid(doc);
  RasterPoint* cell = g_pHeightGrid;
  for (std::uint32_t j = 0; j <= g.ny; ++j) {
    const double y = g.minY + j * g.dy;
    for (std::uint32_t i = 0; i <= g.nx; ++i, ++cell) {
      cell->x = g.minX + i * g.dx;
      cell->y = y;
    }
  }
  return 0;
}

void FreeHeightGrid() {
  delete[] g_pHeightGrid;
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
  if (mode == 1) {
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

constexpr std::uint32_t kBlock = 16;

struct FacetRows {
  std::uint32_t j0, j1;  // rows within reach: [j0, j1)
};

class BandedFill {
 public:
  BandedFill(const HeightGridFrame& g, const DropTool& tool, const std::vector<DropFacet>& facets)
      : g_(g), tool_(tool), facets_(facets), reach_(DropReach(tool)) {}

  void plan(int threads) {
    const std::uint64_t rowCount = std::uint64_t{g_.ny} + 1;
    // Enough bands for every thread to stay busy to the end, few enough that a facet
    // is seen by only a handful of them.
    band_ = std::max<std::uint64_t>(8, rowCount / (std::uint64_t(threads) * 12));
    bands_ = static_cast<std::size_t>((rowCount + band_ - 1) / band_);
    rows_.resize(facets_.size());
    std::vector<std::uint64_t> count(bands_ + 1, 0);
    for (std::size_t k = 0; k < facets_.size(); ++k) {
      const DropFacet& f = facets_[k];
      FacetRows& r = rows_[k];
      r = {0, 0};
      if (!f.usable) continue;
      r.j0 = GridLineIndex(f.minY - reach_, g_.minY, g_.dy, g_.ny);
      r.j1 = GridLineIndex(f.maxY + reach_, g_.minY, g_.dy, g_.ny);
      if (r.j0 >= r.j1) continue;
      for (std::uint64_t b = r.j0 / band_; b <= (r.j1 - 1) / band_; ++b) ++count[b + 1];
    }
    for (std::size_t b = 0; b < bands_; ++b) count[b + 1] += count[b];
    start_ = count;
    list_.resize(count[bands_]);
    // Highest facets first: cells reach their height early and most later facets are
    // passed over at once. A cell's height is the highest of its contacts, each worked
    // out on its own, so the order changes no bit of the grid.
    std::vector<std::uint32_t> order(facets_.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return facets_[a].maxZ > facets_[b].maxZ; });
    for (const std::uint32_t k : order) {
      const FacetRows& r = rows_[k];
      if (r.j0 >= r.j1) continue;
      for (std::uint64_t b = r.j0 / band_; b <= (r.j1 - 1) / band_; ++b) list_[count[b]++] = static_cast<std::uint32_t>(k);
    }
    total_ = list_.size();
  }

  std::size_t bands() const { return bands_; }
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
      // The lowest cell of each block of kBlock cells of the band's rows, or less:
      // cells only rise, so a block whose floor lies above every contact a facet can
      // give on that row is passed over whole.
      const std::uint64_t blocksPerRow = (stride + kBlock - 1) / kBlock;
      std::vector<double> floor(std::size_t((rowHi - rowLo) * blocksPerRow), -std::numeric_limits<double>::infinity());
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
          for (std::uint32_t i = i0; i < i1;) {
            const std::uint32_t blk = i / kBlock;
            const std::uint32_t end = std::min<std::uint32_t>((blk + 1) * kBlock, i1);
            if (!(blockFloor[blk] >= top)) {
              const std::uint32_t first = blk * kBlock;
              const std::uint32_t last = static_cast<std::uint32_t>(std::min<std::uint64_t>(first + kBlock, stride));
              double low = std::numeric_limits<double>::infinity();
              for (std::uint32_t c = first; c < last; ++c) low = std::min(low, row[c].z);
              blockFloor[blk] = low;
              if (!(low >= top)) DropOnRow(tool_, f, row, i, end);
            }
            i = end;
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
    }
  }

 private:
  HeightGridFrame g_;
  const DropTool& tool_;
  const std::vector<DropFacet>& facets_;
  double reach_;
  std::uint64_t band_ = 1;
  std::size_t bands_ = 0;
  std::vector<FacetRows> rows_;
  std::vector<std::uint64_t> start_;
  std::vector<std::uint32_t> list_;
  std::uint64_t total_ = 0;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::uint64_t> done_{0};
  std::atomic<bool> stop_{false};
};

}  // namespace

int FillHeightGrid(const HeightGridFrame& grid, const DropTool& tool, const std::vector<DropFacet>& facets,
                   int threads, const GridFillProgress& progress) {
  if (!grid.cells) return 0;
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  BandedFill fill(grid, tool, facets);
  fill.plan(threads);
  if (progress(0.0)) return 1;
  threads = static_cast<int>(std::min<std::size_t>(std::size_t(threads), std::max<std::size_t>(1, fill.bands())));

  std::mutex m;
  std::condition_variable cv;
  int running = 0;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    {
      std::lock_guard<std::mutex> lock(m);
      ++running;
    }
    try {
      workers.emplace_back([&] {
        fill.work([] {});
        std::lock_guard<std::mutex> lock(m);
        --running;
        cv.notify_one();
      });
    } catch (...) {
      std::lock_guard<std::mutex> lock(m);
      --running;
      break;  // no more threads to be had: the ones started (or this one) do the work
    }
  }
  if (workers.empty()) {
    // The calling thread alone, reporting as it goes.
    auto last = std::chrono::steady_clock::now();
    fill.work([&] {
      const auto now = std::chrono::steady_clock::now();
      if (now - last < std::chrono::milliseconds(40)) return;
      last = now;
      if (progress(fill.fraction())) fill.stop();
    });
  } else {
    std::unique_lock<std::mutex> lock(m);
    while (!cv.wait_for(lock, std::chrono::milliseconds(40), [&] { return running == 0; })) {
      lock.unlock();
      if (!fill.stopped() && progress(fill.fraction())) fill.stop();
      lock.lock();
    }
    lock.unlock();
    for (std::thread& w : workers) w.join();
  }
  if (!fill.stopped() && progress(1.0)) fill.stop();
  return fill.stopped() ? 1 : 0;
}
