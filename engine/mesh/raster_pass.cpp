#include "engine/mesh/raster_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/facet_orientation.h"
#include "engine/mesh/height_grid.h"
#include "engine/mesh/mesh_state.h"
#include "engine/mesh/move_refine.h"
#include "engine/mesh/pass_memory.h"
#include "engine/mesh/pass_progress.h"
#include "engine/mesh/surface_probe.h"
#include "engine/mesh/worker_threads.h"
#include "kernel/geo_3d.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "platform/win/progress.h"
#include "model/wizard_state.h"
#include "platform/win/memory_status.h"
#include "platform/win/message_box.h"

namespace {

// Height given to cells outside a round stock: below any floor.
constexpr double kOutsideStockZ = -999999.9;

bool finite_values(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Facets, rows and cells per unit of the work on the worker threads.
constexpr std::size_t kFacetSlice = 4096;
constexpr std::size_t kRowSlice = 4;

// The facets of the strokes that the sweep drops, prepared for the drop, in their
// order, on the worker threads.
// `facets` is storage to set them up in (Resize).
void collect_facets(const DropTool& tool, const StrokeList& strokes, bool skipBelowFloor, double floorZ, int threads,
                    PassProgress& progress, PreparedFacets& facets, bool* cancelled) {
  const GridFillProgress report = [&](double) { return progress.report(0.0); };
  std::vector<const FacetGeometry*> source;
  *cancelled = FiniteFacetGeometries(strokes, strokes.size(), threads, report, &source) != 0;
  if (*cancelled) return;
  // The file's winding is not trusted: a facet is passed over only when the closed
  // shell it belongs to shows that it faces down, hidden by the shell's own material.
  const auto winding = g_meshEngine.orientations.Of(source, threads, report);
  *cancelled = winding == nullptr;
  if (*cancelled) return;
  auto dropped = [&](std::size_t k) {
    const FacetGeometry& g = *source[k];
    if ((*winding)[k] != 0 && (*winding)[k] * FacetNormal(g).z < -1e-9) return false;
    return !(skipBelowFloor && !(Max3(g.vertex[0].z, g.vertex[1].z, g.vertex[2].z) > floorZ));
  };
  const std::size_t slices = (source.size() + kFacetSlice - 1) / kFacetSlice;
  std::vector<std::size_t> at(slices + 1, 0);
  *cancelled = ForSlices(
                   source.size(), kFacetSlice, threads,
                   [&](std::size_t from, std::size_t to) {
                     std::size_t count = 0;
                     for (std::size_t k = from; k < to; ++k) count += dropped(k) ? 1 : 0;
                     at[from / kFacetSlice + 1] = count;
                   },
                   report) != 0;
  if (*cancelled) return;
  for (std::size_t sl = 0; sl < slices; ++sl) at[sl + 1] += at[sl];
  facets.Resize(at[slices]);
  *cancelled = ForSlices(
                   source.size(), kFacetSlice, threads,
                   [&](std::size_t from, std::size_t to) {
                     DropFacet* f = facets.data() + at[from / kFacetSlice];
                     for (std::size_t k = from; k < to; ++k) {
                       if (!dropped(k)) continue;
                       PrepareDropFacet(tool, *source[k], new (f) DropFacet);
                       ++f;  // every source facet is finite, so every prepared one usable
                     }
                   },
                   report) != 0;
}

}  // namespace

namespace {

int pick_finite(const StrokeList& strokes, std::size_t count, int threads, const WorkProgress& progress,
                std::vector<const CEntity*>* facets) {
  count = std::min(count, strokes.size());
  std::vector<const CEntity*> all;
  std::size_t total = 0;
  for (std::size_t s = 0; s < count; ++s) total += strokes[s]->m_entities.size();
  if (GrowOnWorkers(all, total, threads, progress) != 0) return 1;
  auto next = all.begin();
  for (std::size_t s = 0; s < count; ++s)
    next = std::copy(strokes[s]->m_entities.begin(), strokes[s]->m_entities.end(), next);
  std::vector<std::uint64_t> start;
  WorkerVector<std::uint32_t> picked;
  if (ByPartition(
          all.size(), 1, 1, kFacetSlice, threads,
          [&](std::size_t i) { return all[i]->m_kind == ENTITY_FACET && FacetIsFinite(all[i]->m_facet) ? 0 : 1; },
          &picked, &start, progress) != 0 ||
      GrowOnWorkers(*facets, picked.size(), threads, progress) != 0)
    return 1;
  return ForSlices(
      picked.size(), kFacetSlice, threads,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) (*facets)[i] = all[picked[i]];
      },
      progress);
}

int geometries_of(const std::vector<const CEntity*>& facets, int threads, const WorkProgress& progress,
                  std::vector<const FacetGeometry*>* geometry) {
  if (GrowOnWorkers(*geometry, facets.size(), threads, progress) != 0) return 1;
  return ForSlices(
      facets.size(), kFacetSlice, threads,
      [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) (*geometry)[i] = &facets[i]->m_facet;
      },
      progress);
}

}  // namespace

std::vector<const CEntity*> FiniteFacets(const StrokeList& strokes, std::size_t count, int threads) {
  std::vector<const CEntity*> facets;
  pick_finite(strokes, count, threads, {}, &facets);
  return facets;
}

int FiniteFacetGeometries(const StrokeList& strokes, std::size_t count, int threads, const WorkProgress& progress,
                          std::vector<const FacetGeometry*>* geometry) {
  std::vector<const CEntity*> facets;
  return pick_finite(strokes, count, threads, progress, &facets) != 0 ||
                 geometries_of(facets, threads, progress, geometry) != 0
             ? 1
             : 0;
}

SliceRunner PointSlices(const MeshPassInput& in) {
  const int threads = in.gridThreads;
  return [threads](std::size_t count, const std::function<void(std::size_t, std::size_t)>& body) {
    ForSlices(count, std::size_t{1} << 16, threads, body);
  };
}

std::vector<const FacetGeometry*> FacetGeometries(const std::vector<const CEntity*>& facets, int threads) {
  std::vector<const FacetGeometry*> geometry;
  geometries_of(facets, threads, {}, &geometry);
  return geometry;
}

namespace {

int assemble_row(RasterPointList& row, RasterPointList& out, const MeshPassInput& in);
void trim_floor_points(RasterPointList& list, std::size_t start, const MeshPassInput& in);

enum class SweepKind { finish, rough };

// Which cells of a row become points and the kinds they get.
struct RowRule {
  bool floorTest;      // only cells at or above the floor
  bool firstYielding;  // POINT_FIRST_ROW for the first row that yields a point (else for row 0)
};

RowRule row_rule(SweepKind kind, const MeshPassInput& in) {
  const int type = in.machiningType;
  const bool round = in.roundStock;
  if (kind == SweepKind::finish) return {true, type == MACHINING_3D && round};
  const bool allCells = (type == MACHINING_3D && !round) || type == MACHINING_ROTARY || type == MACHINING_RING;
  return {!allCells, !allCells};
}

// The points of row r of the closed grid (SWEEP_ROWS: row r along X; else column r along
// Y), in zig-zag order: every cell the rule takes, POINT_CUT.
void BuildRow(const HeightGridFrame& grid, bool byRows, std::uint32_t r, const RowRule& rule, double floorZ,
              RasterPointList& row) {
  row.clear();
  const std::uint32_t rowLength = (byRows ? grid.nx : grid.ny) + 1;
  const std::uint64_t stride = std::uint64_t{grid.nx} + 1;
  const bool forward = r % 2 == 0;
  row.reserve(rowLength);
  for (std::uint32_t n = 0; n < rowLength; ++n) {
    const std::uint32_t a = forward ? n : rowLength - 1 - n;
    const RasterPoint& c = byRows ? grid.cells[a + r * stride] : grid.cells[r + a * stride];
    if (rule.floorTest && !(c.z >= floorZ)) continue;
    RasterPoint p;
    p.x = c.x;
    p.y = c.y;
    p.z = c.z;
    p.kind = POINT_CUT;
    row.push_back(p);
  }
}

// A built row as it goes to the toolpath: the ends of its straight runs (with its
// floor leads trimmed) when `assemble`, else every point. `row` is left empty.
void FinishRow(RasterPointList& row, RasterPointList& out, bool assemble, const MeshPassInput& in) {
  if (assemble)
    assemble_row(row, out, in);
  else
    out.insert(out.end(), row.begin(), row.end());
  row.clear();
}

// Cells of a grid of the sweep's own, freed as the height grid's are.
struct GridCellsFree {
  void operator()(RasterPoint* cells) const { FreeHeightGridCells(cells); }
};
using GridCells = std::unique_ptr<RasterPoint, GridCellsFree>;

// A grid over the envelope of `grid` with its steps divided into (kx, ky), fresh cells
// set up on the worker threads; `cells` left empty when the progress stopped the set-up.
// Throws std::bad_alloc when memory for it cannot be had: the pass says what it needed.
void make_fine_grid(const HeightGridFrame& grid, std::uint32_t kx, std::uint32_t ky, int threads, GridCells& cells,
                    HeightGridFrame* fine, const GridFillProgress& progress) {
  *fine = grid;
  const std::uint64_t nx = std::uint64_t{grid.nx} * kx, ny = std::uint64_t{grid.ny} * ky;
  if (nx > std::uint64_t(kMaxGridSteps) || ny > std::uint64_t(kMaxGridSteps)) throw std::bad_alloc();
  fine->nx = static_cast<std::uint32_t>(nx);
  fine->ny = static_cast<std::uint32_t>(ny);
  fine->dx = grid.dx / kx;
  fine->dy = grid.dy / ky;
  const std::uint64_t count = (nx + 1) * (ny + 1);
  const win::MemoryStatus memory = win::memory_status();
  if (win::usable_memory(memory) < count * kHeightGridCellBytes) throw std::bad_alloc();
  cells.reset(AllocateHeightGridCells(count));
  if (!cells) throw std::bad_alloc();
  fine->cells = cells.get();
  if (SetUpGridCells(*fine, threads, progress)) cells.reset();
}

}  // namespace

std::uint32_t AlongDivisions(const DropTool& tool, double tolerance, double step) {
  constexpr double kMostAlong = 32;
  const double round = tool.rc > 0 ? tool.rc : tool.R;
  const double spacing = std::sqrt(2.0 * std::max(round, 0.0) * std::max(tolerance, 1e-4));
  return spacing > 0 && step > spacing ? std::uint32_t(std::min(std::ceil(step / spacing - 1e-9), kMostAlong)) : 1;
}

namespace {

// What the stages of one sweep share: the pass, its grid, and what the drop leaves
// for the stages after it (the facets, the grid along the passes).
struct Sweep {
  Sweep(CKaratoolDoc& d, const MeshPassInput& i, int mode, const WrappedModel* w, PassProgress& p, SweepKind sk)
      : doc(d),
        in(i),
        wrapped(w),
        progress(p),
        finishing(sk == SweepKind::finish),
        kind(sk),
        byRows(mode == SWEEP_ROWS),
        lo(p.lo()),
        hi(p.hi()),
        grid(CurrentHeightGrid(d)),
        report([&p](double f) { return p.report(f); }),
        skip(finishing ? i.floorZ : -std::numeric_limits<double>::infinity()),
        facets(std::move(g_meshEngine.sweepFacets)),
        along(grid) {}
  // The facets' storage is kept for the next sweep.
  ~Sweep() { g_meshEngine.sweepFacets = std::move(facets); }
  Sweep(const Sweep&) = delete;
  Sweep& operator=(const Sweep&) = delete;

  // Starts the part from a to b of the sweep's share of the bar; true on Cancel.
  bool part(double a, double b) const { return progress.stage(lo + (hi - lo) * a, lo + (hi - lo) * b); }

  CKaratoolDoc& doc;
  const MeshPassInput& in;
  const WrappedModel* wrapped;
  PassProgress& progress;
  const bool finishing;
  const SweepKind kind;
  const bool byRows;
  const double lo, hi;
  const HeightGridFrame grid;
  const GridFillProgress report;
  const double skip;  // a wrapped model's facets at or below it are passed over
  PreparedFacets facets;
  GridCells alongCells;
  HeightGridFrame along;
};

// The drop onto the grid; the facets stay for the drops at single points that the
// moves between the grid's points are checked against (move_refine.h). True when
// stopped.
bool fill_grids(Sweep& s, const StrokeList& strokes) {
  const MeshPassInput& in = s.in;
  const WrappedModel* wrapped = s.wrapped;
  const bool finishing = s.finishing;
  const double floorZ = in.floorZ;
  const DropTool& tool = in.tool;
  const HeightGridFrame& grid = s.grid;
  const bool byRows = s.byRows;
  // Along the passes, a grid finer by k: its cells are drops at the points the moves
  // are first checked at, filled as fast as the grid is (the pass's memory check counts it).
  const std::uint32_t k = AlongDivisions(tool, in.tolerance, byRows ? grid.dx : grid.dy);
  if (s.part(0.0, k > 1 ? 0.45 : 0.85)) return true;
  const GridFillProgress& report = s.report;
  bool cancelled = false;
  const double skip = s.skip;
  if (wrapped) {
    cancelled = FillWrappedGrid(grid, tool, *wrapped, skip, in.gridThreads, report, in.fillTally) != 0;
  } else {
    collect_facets(tool, strokes, finishing, floorZ, in.gridThreads, s.progress, s.facets, &cancelled);
    cancelled = cancelled || FillHeightGrid(grid, tool, s.facets.span(), in.gridThreads, report, in.fillTally) != 0;
  }
  if (!cancelled) {
    if (k > 1) {
      make_fine_grid(grid, byRows ? k : 1, byRows ? 1 : k, in.gridThreads, s.alongCells, &s.along, report);
      cancelled = !s.alongCells || s.part(0.45, 0.85);
      if (!cancelled && wrapped)
        cancelled = FillWrappedGrid(s.along, tool, *wrapped, skip, in.gridThreads, report, in.fillTally) != 0;
      else if (!cancelled)
        cancelled = FillHeightGrid(s.along, tool, s.facets.span(), in.gridThreads, report, in.fillTally) != 0;
    }
  }
  return cancelled;
}

// The closed height of a drop at (x, y): the allowance, the floor, the round stock.
struct CellClosing {
  double allowance, floorZ;
  bool fill, stockCut;
  double r2, stockX;

  double operator()(double x, double y, double z) const {
    if (allowance > 0) z += allowance;
    if (fill && z < floorZ) z = floorZ;
    if (stockCut && z >= floorZ) {
      const double dx = x - stockX;
      if (dx * dx + y * y > r2) z = kOutsideStockZ;
    }
    return z;
  }
};

CellClosing closing_of(const Sweep& s) {
  const CKaratoolDoc& doc = s.doc;
  const MeshPassInput& in = s.in;
  const bool finishing = s.finishing;
  const double allowance = finishing ? 0.0 : doc.m_dStockAllowance;
  const bool fill = in.fillToFloor;
  const int type = in.machiningType;
  const bool stockCut = in.roundStock && (type == MACHINING_3D || (!finishing && (type == MACHINING_FACE_SIDE1 ||
                                                                                  type == MACHINING_FACE_SIDE2)));
  const double r2 = doc.m_stockRadius * doc.m_stockRadius;
  const double stockX = doc.m_stockOffsetX;
  return {allowance, in.floorZ, fill, stockCut, r2, stockX};
}

// Closing the grids: the allowance, the floor, the round stock. True when stopped.
bool close_grids(const Sweep& s, const CellClosing& closed) {
  if (s.finishing) SetProgressMessage(MeshTexts().closing);
  if (s.part(0.85, 0.9)) return true;
  const MeshPassInput& in = s.in;
  const GridFillProgress& report = s.report;
  // Each grid row by row on the worker threads.
  auto close = [&](const HeightGridFrame& g) {
    const std::uint64_t cellsPerRow = std::uint64_t{g.nx} + 1;
    return ForSlices(
               std::size_t{g.ny} + 1, kRowSlice, in.gridThreads,
               [&](std::size_t from, std::size_t to) {
                 for (RasterPoint* c = g.cells + from * cellsPerRow; c != g.cells + to * cellsPerRow; ++c)
                   c->z = closed(c->x, c->y, c->z);
               },
               report) != 0;
  };
  return close(s.grid) || (s.alongCells && close(s.along));
}

// POINT_FIRST_ROW for the first point of the path, in the first row (or the first row that
// yields a point): the tool goes down to it at the plunge feed; every move after it
// cuts at the cutting feed, the first row's too.
void mark_plunge(std::vector<RasterPointList>& rows, const std::vector<std::uint8_t>& yields, const RowRule& rule) {
  bool yielded = false;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const bool firstRow = rule.firstYielding ? !yielded : r == 0;
    if (firstRow && !rows[r].empty()) rows[r].front().kind = POINT_FIRST_ROW;
    if (yields[r]) yielded = true;
  }
}

// The rows of the closed grids, each built and its moves refined on its own by a
// worker, and the link to each from the point before it (the last of `out` for the
// first), refined alike. True when stopped.
bool refine_rows(const Sweep& s, const CellClosing& closed, const RasterPointList& out,
                 std::vector<RasterPointList>& rows, std::vector<RasterPointList>& links) {
  const MeshPassInput& in = s.in;
  const WrappedModel* wrapped = s.wrapped;
  const DropTool& tool = in.tool;
  const HeightGridFrame& grid = s.grid;
  const bool byRows = s.byRows;
  const GridFillProgress& report = s.report;
  const double skip = s.skip;
  // The surface between the grid's points: the tool dropped there, closed alike.
  const SurfaceProbe probe = wrapped ? SurfaceProbe(tool, *wrapped, skip, in.gridThreads, report)
                                     : SurfaceProbe(tool, s.facets.span(), in.gridThreads, report);
  if (probe.Stopped()) return true;
  // At a point of the grid along the passes (the grid's own points among them), its cell.
  const HeightGridFrame& known = s.alongCells ? s.along : grid;
  const std::uint64_t knownStride = std::uint64_t{known.nx} + 1;
  // Its cell's height when (x, y) is a point of the grid.
  auto cell_at = [&](double x, double y) -> const RasterPoint* {
    const double i = std::round((x - known.minX) / known.dx), j = std::round((y - known.minY) / known.dy);
    if (std::fabs(known.minX + i * known.dx - x) <= 1e-9 * known.dx &&
        std::fabs(known.minY + j * known.dy - y) <= 1e-9 * known.dy && i >= 0 && i <= known.nx && j >= 0 &&
        j <= known.ny)
      return known.cells + (std::uint64_t(i) + std::uint64_t(j) * knownStride);
    return nullptr;
  };
  const SurfaceHeight surface = [&](double x, double y) {
    const RasterPoint* c = cell_at(x, y);
    return c ? c->z : closed(x, y, probe.DropAt(x, y));
  };
  // The points of a piece of a move: those between the grid's points dropped together.
  const SurfaceHeights along = [&](const double* x, const double* y, double* z, std::size_t n) {
    std::array<double, 16> px{}, py{}, pz{};
    std::array<std::size_t, 16> at{};
    std::size_t m = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const RasterPoint* c = cell_at(x[i], y[i]);
      if (c) {
        z[i] = c->z;
      } else if (m < px.size()) {
        px[m] = x[i];
        py[m] = y[i];
        at[m++] = i;
      } else {
        z[i] = closed(x[i], y[i], probe.DropAt(x[i], y[i]));
      }
    }
    probe.DropAlong(px.data(), py.data(), pz.data(), m);
    for (std::size_t j = 0; j < m; ++j) z[at[j]] = closed(px[j], py[j], pz[j]);
  };
  const RefineGrid refineGrid{known.minX, known.minY, known.dx, known.dy};

  // The rows.
  const int type = in.machiningType;
  const bool columnsAsTheyAre = type > MACHINING_3D && in.columnPasses;
  SetProgressMessage(columnsAsTheyAre ? MeshTexts().assembling
                                      : (in.optimizeToolPath ? MeshTexts().optimizing : std::string_view{}));
  if (s.part(0.9, 1.0)) return true;
  const RowRule rule = row_rule(s.kind, in);
  const double roundRadius = tool.rc > 0 ? tool.rc : tool.R;
  // Rows about the ring's axis that go all the way round end where they began: the
  // row at the full turn is the first row again, and is not cut twice.
  const bool fullTurn = wrapped && byRows && grid.ny > 1 &&
                        std::fabs(grid.ny * grid.dy - GEO_TWO_PI * wrapped->radius) <=
                            1e-9 * GEO_TWO_PI * wrapped->radius;
  const std::uint32_t rowCount = (byRows ? grid.ny : grid.nx) + (fullTurn ? 0 : 1);
  const bool assemble = !columnsAsTheyAre && in.optimizeToolPath;
  // Each row built and its moves refined on its own by a worker (rows of the roughing
  // surface and of the finishing pass alike), then joined in order.
  rows.resize(rowCount);
  std::vector<std::uint8_t> yields(rowCount, 0);
  const bool rowsStopped = ForSlices(
                               rowCount, kRowSlice, in.gridThreads,
                               [&](std::size_t from, std::size_t to) {
                                 RasterPointList row;
                                 for (std::size_t r = from; r < to; ++r) {
                                   BuildRow(grid, byRows, std::uint32_t(r), rule, in.floorZ, row);
                                   yields[r] = !row.empty();
                                   FinishRow(row, rows[r], assemble, in);
                                   RefineRowMoves(rows[r], 0, surface, refineGrid, in.tolerance, roundRadius, along);
                                   rows[r].shrink_to_fit();
                                 }
                               },
                               report) != 0;
  if (rowsStopped) return true;
  if (out.empty()) mark_plunge(rows, yields, rule);
  // The link to each row from the point before it, refined as the row's own moves are.
  std::vector<const RasterPoint*> before(rowCount, nullptr);
  const RasterPoint* last = out.empty() ? nullptr : &out.back();
  for (std::uint32_t r = 0; r < rowCount; ++r) {
    if (rows[r].empty()) continue;
    before[r] = last;
    last = &rows[r].back();
  }
  links.resize(rowCount);
  return ForSlices(
             rowCount, kRowSlice, in.gridThreads,
             [&](std::size_t from, std::size_t to) {
               for (std::size_t r = from; r < to; ++r)
                 if (before[r])
                   RefineMove(*before[r], rows[r].front(), surface, refineGrid, in.tolerance, roundRadius, links[r],
                              along);
             },
             report) != 0;
}

// Every link and row copied into its place after the points `out` holds, on the
// worker threads; the rows and links are emptied. True when stopped: `out` then keeps
// what it held, the rows' copies being only appended to it.
bool append_rows(const Sweep& s, std::vector<RasterPointList>& rows, std::vector<RasterPointList>& links,
                 RasterPointList& out) {
  const MeshPassInput& in = s.in;
  const GridFillProgress& report = s.report;
  const std::size_t rowCount = rows.size();
  std::vector<std::size_t> at(rowCount + 1);
  at[0] = out.size();
  for (std::size_t r = 0; r < rowCount; ++r) at[r + 1] = at[r] + links[r].size() + rows[r].size();
  const std::size_t held = out.size();
  const bool copyStopped = GrowOnWorkers(out, at[rowCount], in.gridThreads, report) != 0 ||
                           ForSlices(
                               rowCount, kRowSlice, in.gridThreads,
                               [&](std::size_t from, std::size_t to) {
                                 for (std::size_t r = from; r < to; ++r) {
                                   const auto dst = std::copy(links[r].begin(), links[r].end(),
                                                              out.begin() + std::ptrdiff_t(at[r]));
                                   std::copy(rows[r].begin(), rows[r].end(), dst);
                                   RasterPointList().swap(links[r]);
                                   RasterPointList().swap(rows[r]);
                                 }
                               },
                               report) != 0;
  if (copyStopped) out.resize(held);
  return copyStopped;
}

// The tool dropped onto the grid of the pass, the grid closed, and its rows appended
// to `out` as the toolpath goes (SWEEP_ROWS: rows along X; SWEEP_COLUMNS: columns along Y). The
// grid is freed. 1 when stopped, else 0.
int sweep(CKaratoolDoc& doc, const MeshPassInput& in, int mode, const StrokeList& strokes, const WrappedModel* wrapped,
          RasterPointList& out, PassProgress& progress, SweepKind kind) {
  Sweep s(doc, in, mode, wrapped, progress, kind);
  const CellClosing closed = closing_of(s);
  if (fill_grids(s, strokes) || close_grids(s, closed)) {
    FreeHeightGrid();
    return 1;
  }
  std::vector<RasterPointList> rows, links;
  const bool stopped = refine_rows(s, closed, out, rows, links);
  // The grids are done with: their memory goes before the path takes its own.
  s.alongCells.reset();
  FreeHeightGrid();
  if (stopped) return 1;
  return append_rows(s, rows, links, out) ? 1 : 0;
}

// Opens the pass's window with its message and caption.
void open_window(bool roughing, const std::string& caption) {
  if (roughing)
    CreateRoughProgressWindow(caption);
  else
    CreateCalcProgressWindow(caption);
  SetProgressCaption(kPassWindowCaption.text);
}

// A refused grid ends the pass as a cancel does.
char refuse_grid() {
  g_bProgressCancel = 1;
  CloseProgressWindow();
  return 0;
}

// An allocation of the pass failed, on any thread: what it held goes, the message
// says so, and the pass ends as a refused one.
char ran_out(const PassMemory& estimate, RasterPointList& held) {
  FreeHeightGrid();
  ReleaseSweepStorage();
  RasterPointList().swap(held);
  ShowPassMemoryRanOut(estimate);
  return refuse_grid();
}

}  // namespace

MeshPassInput MeshPassInput::Current() {
  MeshPassInput in;
  in.passNumber = g_nPassNumber;
  in.machiningType = g_nMachiningType;
  in.roundStock = g_bRectangularStock == 0;
  in.floorZ = g_dFloorZ;
  in.fillToFloor = g_bFillToFloor == 1;
  in.trimFloorPoints = g_bTrimFloorPoints == 1;
  in.optimizeToolPath = g_bOptimizeToolPath == 1;
  in.tolerance = g_camSettings.Tolerance;
  in.rasterPixs = g_camSettings.RasterPixs;
  in.inch = g_units == UNITS_MM ? 25.4 : 1.0;
  in.rotaryOffset = g_camSettings.RotaryOffset;
  in.gridThreads = g_meshEngine.gridThreads;
  in.fillTally = g_meshEngine.fillTally;
  in.passCaption = g_strPassCaption;
  in.stockWidth = g_dStockWidth;
  in.rotaryRadius = g_dRotaryRadius;
  in.noAngleRange = g_bNoAngleRange == 1;
  in.rotaryStartAngle = g_dRotaryStartAngle;
  in.rotaryEndAngle = g_dRotaryEndAngle;
  in.roughLeft = g_bRoughLeft != 0;
  in.roughRight = g_bRoughRight != 0;
  in.duplicateSide = g_bDuplicateSide != 0;
  in.coreAndSupports = g_bCoreAndSupports != 0;
  in.supportThickness = g_dSupportThickness;
  in.ringStyle = g_nRingStyle;
  in.fixSurfNormals = g_camSettings.FixSurfNormals == 1;
  in.subDivideMesh = g_camSettings.SubDivideMesh == 1;
  in.subdivisionDegrees = g_camSettings.Degrees;
  return in;
}

bool PrepareMeshPass(CKaratoolDoc& doc, const MeshOperation& slot, bool roughing, const MeshPassInput& in) {
  doc.m_machTool = slot.tool;
  doc.ConvertUnits();
  const double d = roughing ? slot.stockAllowance : 0.0;
  doc.m_dStockAllowance = d;
  ToolRecord& t = doc.m_machTool;
  const double alpha = t.angle;
  if (!finite_values({t.bodyRadius, t.tipRadius, t.cornerRadius, alpha, d}) || t.bodyRadius < 0 || t.tipRadius < 0 ||
      alpha >= 90.0) {
    win::message_box(MeshTexts().badMeshTool, {}, win::MB_OK | win::MB_ICONSTOP);
    return false;
  }
  const double rad = alpha > 0 ? alpha * GEO_PI / 180.0 : 0.0;
  const double tanA = std::tan(rad);
  if (alpha > 0) {
    // The flute reaches the whole machining depth; the body is the cone's width there.
    g_dTaperOffset = t.tipRadius / tanA;
    t.fluteLength = doc.m_maxZ - in.floorZ;
    t.bodyRadius = std::min(t.bodyRadius, std::max(t.tipRadius, tanA * (t.fluteLength + g_dTaperOffset)));
  }
  const double rc0 = t.cornerRadius > 1e-7 ? t.cornerRadius : 0.0;
  g_dBallTaperDrop = rc0 * (1.0 - std::cos(rad));
  const bool round = rc0 > 0;
  const bool ball = round && std::fabs(rc0 - t.tipRadius) <= geo_tol(t.tipRadius);
  if (roughing) {
    t.bodyRadius += d;
    t.tipRadius += d;
    if (t.cornerRadius > 0) t.cornerRadius += d;
    t.bodyDiameter += 2 * d;
    t.bodyDiameter2 += 2 * d;
    if (t.bodyRadius < 0 || t.tipRadius < 0 || t.cornerRadius < 0) {
      win::message_box(MeshTexts().badMeshTool, {}, win::MB_OK | win::MB_ICONSTOP);
      return false;
    }
  }
  const bool tapered = alpha > 0;
  g_nToolShape = !round ? (tapered ? SHAPE_TAPERED_FLAT : SHAPE_FLAT)
                        : (ball ? (tapered ? SHAPE_TAPERED_BALL : SHAPE_BALL)
                                : (tapered ? SHAPE_TAPERED_BULL_NOSE : SHAPE_BULL_NOSE));
  if (g_nToolShape == SHAPE_TAPERED_FLAT || g_nToolShape == SHAPE_TAPERED_BULL_NOSE)
    g_dTaperOffset = t.tipRadius / tanA;
  else if (g_nToolShape == SHAPE_TAPERED_BALL)
    g_dTaperOffset = (t.tipRadius - t.cornerRadius * (1.0 - std::cos(rad))) / tanA;
  doc.m_dRasterStep = 1.0 / in.rasterPixs;
  return true;
}

int SweepFinishGrid(CKaratoolDoc& doc, const MeshPassInput& in, int mode, const StrokeList& strokes,
                    RasterPointList& out, PassProgress& progress, const WrappedModel* wrapped) {
  return sweep(doc, in, mode, strokes, wrapped, out, progress, SweepKind::finish);
}

int SweepRoughGrid(CKaratoolDoc& doc, const MeshPassInput& in, int mode, const StrokeList& strokes,
                   RasterPointList& out, PassProgress& progress, const WrappedModel* wrapped) {
  return sweep(doc, in, mode, strokes, wrapped, out, progress, SweepKind::rough);
}

char CalcFinishPass(CKaratoolDoc& doc, const StrokeList& strokes, const WrappedModel* wrapped,
                    const MeshPassInput& in) {
  const LongTaskScope task;
  MeshOperation& slot = doc.m_finishOp;
  RasterPointList out;
  PassMemory memory;
  try {
    if (!PrepareMeshPass(doc, slot, false, in)) return 0;
    MeshPassInput pass = in;
    pass.tool = MakeDropTool(doc.m_machTool);
    const int mode = slot.crosswise == 0 && slot.column == 1 ? SWEEP_COLUMNS : SWEEP_ROWS;
    pass.columnPasses = mode == SWEEP_COLUMNS;
    open_window(false, pass.passCaption);
    PassProgress progress;
    const bool crosswise = slot.crosswise == 1;
    progress.stage(0, crosswise ? 50 : 100);
    memory = EstimatePassMemory(doc, pass, mode, slot.stepover, strokes, wrapped, 0, 0);
    if (!CheckPassMemory(memory) || AllocHeightGrid(doc, mode, &slot.stepover)) return refuse_grid();
    int cancelled = SweepFinishGrid(doc, pass, mode, strokes, out, progress, wrapped);
    if (!cancelled && crosswise) {
      SetProgressMessage(MeshTexts().secondPass);
      pass.columnPasses = true;
      progress.stage(50, 100);
      memory = EstimatePassMemory(doc, pass, SWEEP_COLUMNS, slot.stepover, strokes, wrapped, out.size(), 0);
      if (!CheckPassMemory(memory) || AllocHeightGrid(doc, SWEEP_COLUMNS, &slot.stepover)) return refuse_grid();
      cancelled = SweepFinishGrid(doc, pass, SWEEP_COLUMNS, strokes, out, progress, wrapped);
    }
    CloseProgressWindow();
    if (cancelled || PassProgress::cancelled()) return 0;
    StorePassResult(doc, slot, MakeRasterPath(std::move(out)), pass);
  } catch (const std::bad_alloc&) {
    return ran_out(memory, out);
  }
  return 1;
}

char CalcRoughPass(CKaratoolDoc& doc, const StrokeList& strokes, const WrappedModel* wrapped, const MeshPassInput& in) {
  const LongTaskScope task;
  MeshOperation& slot = doc.m_roughOp;
  RasterPointList surface, levels;
  PassMemory memory;
  try {
    if (!PrepareMeshPass(doc, slot, true, in)) return 0;
    MeshPassInput pass = in;
    pass.tool = MakeDropTool(doc.m_machTool);
    pass.columnPasses = false;
    open_window(true, pass.passCaption);
    PassProgress progress;
    progress.stage(0, 50);
    memory = EstimatePassMemory(doc, pass, SWEEP_ROWS, slot.stepover, strokes, wrapped, 0, std::max(1, slot.passes));
    if (!CheckPassMemory(memory) || AllocHeightGrid(doc, SWEEP_ROWS, &slot.stepover)) return refuse_grid();
    bool cancelled = SweepRoughGrid(doc, pass, SWEEP_ROWS, strokes, surface, progress, wrapped) != 0;
    if (!cancelled) {
      SetProgressMessage(MeshTexts().roughLevels);
      progress.stage(50, 100);
      cancelled = BuildRoughLevels(doc, surface, std::max(1, slot.passes), levels, progress, pass);
    }
    CloseProgressWindow();
    if (cancelled || PassProgress::cancelled()) return 0;
    StorePassResult(doc, slot, MakeRasterPath(std::move(levels)), pass);
  } catch (const std::bad_alloc&) {
    RasterPointList().swap(surface);
    return ran_out(memory, levels);
  }
  return 1;
}

namespace {

// One roughing level: the surface walked (backwards when `odd`) with every point below
// `level` lifted to it. Writes the level's points from `dst` on when `dst` is given;
// returns their number either way.
std::size_t BuildRoughLevel(const RasterPointList& surface, double level, bool odd, RasterPoint* dst) {
  std::size_t count = 0;
  int state = 0;
  double firstY = 0;
  bool clamped = false;
  RasterPoint last;
  auto append = [&](const RasterPoint& p, double z) {
    ++count;
    if (!dst) return;
    RasterPoint q = p;
    q.z = z;
    switch (state) {
      case 0:
        q.kind = POINT_LEVEL_START;
        state = 1;
        break;
      case 1:
        q.kind = POINT_FIRST_ROW;
        firstY = q.y;
        state = 2;
        break;
      case 2:
        if (std::fabs(q.y - firstY) < 0.001) {
          q.kind = POINT_FIRST_ROW;
        } else {
          q.kind = POINT_CUT;
          state = 3;
        }
        break;
      default:
        if (odd && q.kind > POINT_CUT) q.kind = POINT_CUT;
        break;
    }
    *dst++ = q;
    last = q;
  };
  auto visit = [&](const RasterPoint& p) {
    if (p.z <= level) {
      append(p, level);
      clamped = true;
    } else {
      if (clamped) {
        append(p, p.z);  // the end of the clamped run
        clamped = false;
      }
      append(p, p.z);
    }
  };
  if (odd)
    std::for_each(surface.rbegin(), surface.rend(), visit);
  else
    std::for_each(surface.begin(), surface.end(), visit);
  if (clamped && count > 0) append(last, last.z);
  return count;
}

}  // namespace

bool BuildRoughLevels(const CKaratoolDoc& doc, const RasterPointList& surface, int levels, RasterPointList& out,
                      PassProgress& progress, const MeshPassInput& in) {
  const double bottom = in.floorZ + 0.001;
  const double step = (doc.m_maxZ - bottom) / levels;
  auto level = [&](int k) { return k == levels - 1 ? bottom : doc.m_maxZ - (k + 1) * step; };
  // Each level on its own on the worker threads: first its number of points, then the
  // points themselves in their place after the levels before it.
  const std::size_t count = std::size_t(std::max(levels, 0));
  std::vector<std::size_t> at(count + 1, 0);
  const WorkProgress report = [&](double f) { return progress.report(f); };
  const double lo = progress.lo(), hi = progress.hi();
  if (progress.stage(lo, lo + (hi - lo) * 0.2) ||
      RunOnWorkers(
          count, in.gridThreads,
          [&](std::size_t i) { at[i + 1] = BuildRoughLevel(surface, level(int(i)), i % 2 == 1, nullptr); },
          report) != 0)
    return true;
  at[0] = out.size();
  for (std::size_t i = 0; i < count; ++i) at[i + 1] += at[i];
  if (progress.stage(lo + (hi - lo) * 0.2, hi) || GrowOnWorkers(out, at[count], in.gridThreads, report) != 0 ||
      RunOnWorkers(
          count, in.gridThreads,
          [&](std::size_t i) { BuildRoughLevel(surface, level(int(i)), i % 2 == 1, out.data() + at[i]); }, report) != 0)
    return true;
  return PassProgress::cancelled();
}

// ---- Row assembly -----------------------------------------------------------------------

int IsRunWithinTolerance(const std::vector<RasterPoint*>& run, double tolerance) {
  if (run.size() < 3) return 1;
  const geo_point_3d a{run.front()->x, run.front()->y, run.front()->z};
  const geo_point_3d b{run.back()->x, run.back()->y, run.back()->z};
  for (const RasterPoint* p : run) {
    const geo_point_3d q{p->x, p->y, p->z};
    if (geo_point_line_distance_3d(geo_line_source::points, &q, &a, &b, nullptr) > tolerance) return 0;
  }
  return 1;
}

namespace {

// The straight-run test of a window kept in constant time per point. A row runs
// straight in XY, so the distance of a point from the line through the window's first
// point F and the newest point N is measured in the vertical plane of the row: with
// (s, h) a point's distance along the row and height above F, it lies within tol of
// the line when the line's direction angle is within asin(tol / |(s, h)|) of the
// point's own. The window holds as long as N's direction lies in every interval of
// the points between F and N. A row that is not straight in XY falls back to the
// full test of the window.
class RunSleeve {
 public:
  void reset(const RasterPoint* first, const RasterPoint* second) {
    f_ = first;
    const double dx = second->x - first->x, dy = second->y - first->y;
    const double len = std::hypot(dx, dy);
    straight_ = len > 1e-12;
    if (straight_) {
      ux_ = dx / len;
      uy_ = dy / len;
    }
    lo_ = -std::numeric_limits<double>::infinity();
    hi_ = std::numeric_limits<double>::infinity();
  }
  bool straight() const { return straight_; }

  // Adds a point between F and the newest; false when it leaves the row's line.
  bool add(const RasterPoint* p, double tol) {
    double s, h;
    if (!place(p, &s, &h)) return straight_ = false;
    const double r = std::hypot(s, h);
    if (r <= tol) return true;
    const double phi = std::atan2(h, s), beta = std::asin(tol / r);
    lo_ = std::max(lo_, phi - beta);
    hi_ = std::min(hi_, phi + beta);
    return true;
  }
  // True when every point added lies within tol of the line from F to p.
  bool holds(const RasterPoint* p) {
    double s, h;
    if (!place(p, &s, &h)) return straight_ = false;
    const double phi = std::atan2(h, s);
    return phi >= lo_ && phi <= hi_;
  }

 private:
  bool place(const RasterPoint* p, double* s, double* h) const {
    const double px = p->x - f_->x, py = p->y - f_->y;
    *s = px * ux_ + py * uy_;
    *h = p->z - f_->z;
    return *s > 0 && std::fabs(px * uy_ - py * ux_) <= 1e-9;
  }

  const RasterPoint* f_ = nullptr;
  double ux_ = 0, uy_ = 0;
  double lo_ = 0, hi_ = 0;
  bool straight_ = false;
};

}  // namespace

namespace {

// The assembly over a row: the points kept are appended to `out`.
int assemble_row(RasterPointList& row, RasterPointList& out, const MeshPassInput& in) {
  const double tol = in.tolerance;
  const std::size_t start = out.size();
  auto keep = [&](std::size_t k) { out.push_back(row[k]); };
  std::vector<std::size_t> window;  // indices into the row; after a break the first is the copy of the run's end
  std::vector<RasterPoint*> test;
  bool first = true;  // the window holds three points for the first time
  RunSleeve sleeve;
  for (std::size_t n = 0; n < row.size(); ++n) {
    if (window.size() < 2) {
      window.push_back(n);
      if (window.size() == 2) sleeve.reset(&row[window[0]], &row[window[1]]);
      continue;
    }
    if (first) {
      first = false;
      if (row[window[1]].z > row[window[0]].z + 3 * tol) {
        row[window[0]].z = row[window[1]].z;
        sleeve.reset(&row[window[0]], &row[window[1]]);
      }
    }
    bool holds = false;
    if (sleeve.straight() && sleeve.add(&row[window.back()], tol)) holds = sleeve.holds(&row[n]);
    if (!sleeve.straight()) {
      test.clear();
      for (std::size_t k : window) test.push_back(&row[k]);
      test.push_back(&row[n]);
      holds = IsRunWithinTolerance(test, tol) != 0;
    }
    if (holds) {
      window.push_back(n);
      continue;
    }
    // row[n] breaks the run: its predecessor ends it.
    if (out.size() == start) keep(window.front());
    const std::size_t end = window.back();
    keep(end);
    window.assign({end, n});
    sleeve.reset(&row[end], &row[n]);
  }
  if (!window.empty()) {
    if (out.size() == start && window.size() > 1) keep(window.front());
    RasterPoint& last = row[window.back()];
    if (window.size() > 1 && row[window[window.size() - 2]].z > last.z + 3 * tol)
      last.z = row[window[window.size() - 2]].z;
    keep(window.back());
  }
  if (in.trimFloorPoints) trim_floor_points(out, start, in);
  return static_cast<int>(out.size() - start);
}

}  // namespace

int AssembleRasterRows(RasterPointList& row, RasterPointList& out, const MeshPassInput& in) {
  const int count = assemble_row(row, out, in);
  row.clear();
  return count;
}

// ---- Floor leads ------------------------------------------------------------------------

namespace {

// Walking away from the point next to the first point off the floor (F), floor points
// stay while they lie within `lead` of F; the first one beyond is pulled in to exactly
// `lead` from F, and the rest are dropped. Returns the index of the farthest kept.
std::size_t trim_lead(RasterPoint* p, std::size_t f, int dir, std::size_t end, double lead) {
  const RasterPoint F = p[f];
  std::size_t k = f;
  while (k != end) {
    const std::size_t j = dir < 0 ? k - 1 : k + 1;
    RasterPoint& q = p[j];
    const double dx = q.x - F.x, dy = q.y - F.y, dz = q.z - F.z;
    const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (d > lead) {
      const double t = lead / d;
      q.x = F.x + dx * t;
      q.y = F.y + dy * t;
      q.z = F.z + dz * t;
      return j;
    }
    k = j;
  }
  return end;
}

// The row is the points of `list` from `start` on.
void trim_floor_points(RasterPointList& list, std::size_t start, const MeshPassInput& in) {
  if (list.size() <= start) return;
  const double floorZ = in.floorZ;
  const double band = FloorBand(in);
  const double lead = std::max(0.0, in.rotaryOffset);
  RasterPoint* p = list.data() + start;
  const std::size_t n = list.size() - start;
  auto onFloor = [&](const RasterPoint& q) { return std::fabs(q.z - floorZ) <= band; };
  std::size_t first = 0;
  while (first < n && onFloor(p[first])) ++first;
  if (first == n) {
    list.resize(start);
    return;
  }
  std::size_t last = n - 1;
  while (onFloor(p[last])) --last;
  const std::size_t from = first > 0 ? trim_lead(p, first - 1, -1, 0, lead) : 0;
  const std::size_t to = last + 1 < n ? trim_lead(p, last + 1, +1, n - 1, lead) : n - 1;
  list.resize(start + to + 1);
  list.erase(list.begin() + std::ptrdiff_t(start), list.begin() + std::ptrdiff_t(start + from));
}

}  // namespace

double FloorBand(const MeshPassInput& in) {
  // The width was made for inches (floor in inches + 1, in raster steps); in millimetres
  // the floor is read in inches too, or a floor 9 mm from the axis would make a band of
  // ten raster steps and every row of a ring would count as floor.
  const double inch = in.inch > 0 ? in.inch : 1.0;
  const double band = (std::fabs(in.floorZ) / inch + 1.0) / in.rasterPixs;
  // The passes about the ring's axis trim their rows. There a band of a raster step can
  // hold the ring itself (a face half a millimetre above the supports, at a 0.5 mm
  // raster), and every row crossing only the band would go as floor, leaving the face
  // unfinished but for the head. The cells off the ring are raised to the floor
  // exactly, so there the band is the chord tolerance.
  const int type = in.machiningType;
  const bool aboutTheAxis = type == MACHINING_FACE_SIDE1 || type == MACHINING_FACE_SIDE2 || type == MACHINING_RING ||
                            type == MACHINING_ROTARY;
  return aboutTheAxis ? std::min(band, in.tolerance) : band;
}

void TrimFloorPoints(RasterPointList& row, const MeshPassInput& in) { trim_floor_points(row, 0, in); }

// ---- The result -------------------------------------------------------------------------

void StorePassResult(CKaratoolDoc& doc, MeshOperation& running, RasterPath points, const MeshPassInput& in) {
  const int n = in.passNumber;
  const bool slotted = n >= 0 && n < kMeshOpSlots;
  RasterPath& held = slotted ? doc.m_meshOps[std::size_t(n)].points : running.points;
  // The display list first: when it cannot be had, no record has changed.
  if (n >= 1 && n < kMeshOpSlots) {
    try {
      doc.BuildToolpathDisplayList(ToolpathListId(n), *points, in.machiningType, in.noAngleRange, in.rotaryStartAngle,
                                   PointSlices(in));
    } catch (...) {
      g_displayLists.remove(ToolpathListId(n), 1);
      throw;
    }
  }
  // The running slots hold copies of a record's path: none keeps the one replaced.
  if (held)
    for (MeshOperation* r : {&doc.m_roughOp, &doc.m_finishOp, &doc.m_rotaryFinishOp})
      if (r != &running && r->points == held) r->points.reset();
  held = points;
  running.points = std::move(points);
}
