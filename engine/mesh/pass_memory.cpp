#include "engine/mesh/pass_memory.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/height_grid.h"
#include "engine/mesh/mesh_state.h"
#include "engine/mesh/raster_pass.h"
#include "engine/mesh/worker_threads.h"
#include "platform/win/memory_status.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"

namespace {

// What the drop keeps per facet besides the prepared facet: the facets picked and
// their geometries (three pointers), their windings, their rows and the bands' lists.
constexpr double kFacetTableBytes = 64;
// What the single drops between the grid's points keep per facet: its box and top while
// the bins are built, its places in the bins and the bins themselves.
constexpr double kProbeBytes = 72;
constexpr double kPointBytes = sizeof(RasterPoint);

// The envelope counts as widened by far facets when it is more than this many times
// as wide (or as deep) as the rest of the model with the tool's reach about it.
constexpr double kFarWidening = 2.0;
// The share of the facets on each side left out when the rest of the model is measured.
// (at least one on each side).
constexpr double kFarShare = 0.005;
// Fewer facets than this are too few to tell the rest of the model from the far ones.
constexpr std::size_t kFarLeastFacets = 16;
// Facets a worker takes at a time while they are measured.
constexpr std::size_t kFarSlice = 16384;

std::size_t facet_count(const StrokeList& strokes, const WrappedModel* wrapped) {
  if (wrapped) return wrapped->facets.size();
  std::size_t n = 0;
  for (const CStroke* s : strokes) n += s->m_entities.size();
  return n;
}

// The facets lying far from the box of the rest of the model (the facets' extents with
// the outermost kFarShare on each side left out, widened by `reach`); none when the
// envelope is not much larger than that box.
FarFacets far_facets(const StrokeList& strokes, double width, double height, double reach, int threads) {
  // The finite facets, and each one's extent in X and Y, read on the workers (the facets
  // lie all over memory).
  std::vector<const FacetGeometry*> facets;
  FiniteFacetGeometries(strokes, strokes.size(), threads, {}, &facets);
  std::vector<double> lo[2], hi[2];
  for (int axis = 0; axis < 2; ++axis) {
    GrowOnWorkers(lo[axis], facets.size(), threads);
    GrowOnWorkers(hi[axis], facets.size(), threads);
  }
  ForSlices(facets.size(), kFarSlice, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      const geo_point_3f* v = facets[k]->vertex;
      lo[0][k] = std::min({double(v[0].x), double(v[1].x), double(v[2].x)});
      hi[0][k] = std::max({double(v[0].x), double(v[1].x), double(v[2].x)});
      lo[1][k] = std::min({double(v[0].y), double(v[1].y), double(v[2].y)});
      hi[1][k] = std::max({double(v[0].y), double(v[1].y), double(v[2].y)});
    }
  });
  const std::size_t n = facets.size();
  if (n < kFarLeastFacets) return {};
  double box[4];  // min x, max x, min y, max y of the rest
  const std::size_t skip = std::max<std::size_t>(1, static_cast<std::size_t>(double(n) * kFarShare));
  ForSlices(4, 1, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t q = from; q < to; ++q) {
      const std::size_t axis = q / 2;
      if (q % 2 == 0) {
        std::nth_element(lo[axis].begin(), lo[axis].begin() + std::ptrdiff_t(skip), lo[axis].end());
        box[2 * axis] = lo[axis][skip] - reach;
      } else {
        std::nth_element(hi[axis].begin(), hi[axis].begin() + std::ptrdiff_t(n - 1 - skip), hi[axis].end());
        box[2 * axis + 1] = hi[axis][n - 1 - skip] + reach;
      }
    }
  });
  const double restW = box[1] - box[0], restH = box[3] - box[2];
  if (!(width > kFarWidening * restW || height > kFarWidening * restH)) return {};
  // Far: a vertex beyond the rest's box by more than the box's own size.
  const double cx = (box[0] + box[1]) / 2, cy = (box[2] + box[3]) / 2;
  std::vector<FarFacets> part((n + kFarSlice - 1) / kFarSlice);
  ForSlices(n, kFarSlice, threads, [&](std::size_t from, std::size_t to) {
    FarFacets& far = part[from / kFarSlice];
    for (std::size_t k = from; k < to; ++k) {
      double worst = 0;
      bool beyond = false;
      for (const geo_point_3f& v : facets[k]->vertex) {
        beyond = beyond || std::fabs(v.x - cx) > 1.5 * restW || std::fabs(v.y - cy) > 1.5 * restH;
        worst = std::max(worst, std::hypot(v.x - cx, v.y - cy));
      }
      if (!beyond) continue;
      ++far.count;
      far.distance = std::max(far.distance, worst);
    }
  });
  FarFacets far;
  for (const FarFacets& p : part) {
    far.count += p.count;
    far.distance = std::max(far.distance, p.distance);
  }
  return far;
}

// An amount of memory as the messages show it.
std::string amount(double bytes) {
  constexpr double kMB = 1024.0 * 1024.0, kGB = kMB * 1024.0;
  if (bytes >= 1e6 * kGB) return win::format("%.3g GB", bytes / kGB);
  if (bytes >= kGB) return win::format("%.1f GB", bytes / kGB);
  return win::format("%.0f MB", std::ceil(bytes / kMB));
}

}  // namespace

double PassMemory::Peak() const {
  const double grids = grid + fineGrid;
  return held + std::max({grids + preparedFacets + facetTables, grids + rows, rows + toolpath, toolpath + roughLevels});
}

PassMemory EstimatePassMemory(const CKaratoolDoc& doc, const MeshPassInput& in, int mode, double stepover,
                              const StrokeList& strokes, const WrappedModel* wrapped, std::uint64_t heldPoints,
                              int levels) {
  PassMemory m;
  m.width = doc.m_maxX - doc.m_minX;
  m.height = doc.m_maxY - doc.m_minY;
  m.stepover = stepover;
  m.rasterPixs = in.rasterPixs;
  m.tolerance = in.tolerance;
  m.cornerRound = in.tool.rc > 0;
  m.round = m.cornerRound ? in.tool.rc : in.tool.R;
  // Steps and envelopes that size no grid are refused by AllocHeightGrid, by name.
  const double raster = 1.0 / in.rasterPixs;
  if (!(stepover > 0) || !std::isfinite(stepover) || !(raster > 0) || !std::isfinite(raster) ||
      !std::isfinite(m.width) || !std::isfinite(m.height))
    return m;
  HeightGridSteps(m.width, m.height, mode, stepover, raster, &m.nx, &m.ny);
  m.nx = std::max(m.nx, 1.0);
  m.ny = std::max(m.ny, 1.0);
  // The grid along the passes: finer along X in rows, along Y otherwise.
  const bool byRows = mode == SWEEP_ROWS;
  const std::uint32_t k = AlongDivisions(in.tool, in.tolerance, byRows ? m.width / m.nx : m.height / m.ny);
  m.kx = byRows ? k : 1;
  m.ky = byRows ? 1 : k;
  m.facets = facet_count(strokes, wrapped);
  m.levels = levels;
  if (!wrapped) m.far = far_facets(strokes, m.width, m.height, DropReach(in.tool), in.gridThreads);

  m.grid = (m.nx + 1) * (m.ny + 1) * double(kHeightGridCellBytes);
  if (m.kx > 1 || m.ky > 1) m.fineGrid = (m.nx * m.kx + 1) * (m.ny * m.ky + 1) * kPointBytes;
  m.preparedFacets = double(m.facets) * sizeof(DropFacet);
  m.facetTables = double(m.facets) * (kFacetTableBytes + kProbeBytes);
  // A generous estimate of the path: a point for every sample of the grid along the
  // passes on every row (the refinement adds drops only where the surface leaves a move;
  // the rows run along X for SWEEP_ROWS, along Y otherwise).
  m.pathPoints = (byRows ? (m.ny + 1) * (m.nx * m.kx + 1) : (m.nx + 1) * (m.ny * m.ky + 1));
  m.rows = m.pathPoints * kPointBytes;
  m.toolpath = m.pathPoints * kPointBytes;
  m.roughLevels = m.toolpath * levels;
  m.held = double(heldPoints) * kPointBytes;
  return m;
}

std::string PassMemoryMessage(const PassMemory& m, bool ranOut, std::uint64_t usable) {
  std::string text(ranOut ? MeshTexts().memoryRanOut : MeshTexts().memoryRefused);
  text += '\n';
  text += win::format(std::string(MeshTexts().memoryNeeded).c_str(), amount(m.Peak()).c_str(),
                      amount(double(usable)).c_str());
  text += '\n';
  // The largest term names the cause; facets far away come first, whatever the term
  // they swell.
  const double largest = std::max({m.grid, m.fineGrid, m.preparedFacets + m.facetTables, m.toolpath});
  if (m.far.count > 0) {
    text += win::format(std::string(MeshTexts().memoryFarFacets).c_str(), m.far.count, m.far.distance, m.width,
                        m.height);
  } else if (m.fineGrid > 0 && m.fineGrid >= largest) {
    text += win::format(std::string(MeshTexts().memoryFineGrid).c_str(), amount(m.fineGrid).c_str(), m.round,
                        m.tolerance);
  } else if (m.grid >= largest || m.toolpath >= largest) {
    text += win::format(std::string(MeshTexts().memoryGrid).c_str(), amount(m.grid).c_str(), m.stepover, m.rasterPixs);
  } else {
    text += win::format(std::string(MeshTexts().memoryFacets).c_str(), m.facets);
  }
  text += '\n';
  text += MeshTexts().memoryAddMemory;
  return text;
}

bool CheckPassMemory(const PassMemory& m) {
  std::uint64_t usable = win::usable_memory(win::memory_status());
  // The facets kept from the sweep before go when the pass does not fit beside them.
  if (m.Peak() > double(usable) && g_meshEngine.sweepFacets.bytes() > 0) {
    ReleaseSweepStorage();
    usable = win::usable_memory(win::memory_status());
  }
  if (!(m.Peak() > double(usable))) return true;
  win::message_box(PassMemoryMessage(m, false, usable), {}, win::MB_OK | win::MB_ICONSTOP);
  return false;
}

void ShowPassMemoryRanOut(const PassMemory& m) {
  const std::string text = PassMemoryMessage(m, true, win::usable_memory(win::memory_status()));
  win::message_box(text, {}, win::MB_OK | win::MB_ICONSTOP);
}
