// The height grid (z-map) of a mesh pass: a regular grid of cells over the document's
// extents in X and Y, each holding the lowest tool-tip height that cuts no facet.
//
// Cell (i, j), i = 0..nx along X and j = 0..ny along Y, is g_pHeightGrid[i + j (nx + 1)]
// at x = m_minX + i dx, y = m_minY + j dy, with dx = (m_maxX - m_minX) / nx and
// dy = (m_maxY - m_minY) / ny; nx and ny are the document's m_nGridX and m_nGridY.
// One grid exists at a time; the sweep that fills it frees it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/mesh_state.h"
#include "engine/mesh/worker_threads.h"
#include "model/raster_point.h"

class CKaratoolDoc;

// Bytes the memory check counts per cell.
inline constexpr std::uint64_t kHeightGridCellBytes = 40;
// No axis of a grid gets more steps than this.
inline constexpr double kMaxGridSteps = 50000000.0;

// How the passes of a grid run: the mode its allocation, drop and sweep take.
enum SweepMode : int {
  SWEEP_COLUMNS = 0,  // columns along Y
  SWEEP_ROWS = 1,     // rows along X
};

// Sizes the grid over the extents and allocates it (its cells set up on the worker
// threads, g_meshEngine.gridThreads). SWEEP_ROWS: rows along X, the
// stepover (*step) across them in Y and the raster step m_dRasterStep along them,
// both counts rounded up; any other mode: columns along Y, counts rounded down. Both
// spacings are written back equalised (the stepover through `step`). Returns 0, or 1
// after a message: a step that is not a positive number, an axis without a whole
// step, a grid larger than the memory available, a failed allocation; 1 without a
// message when Cancel is pressed while the cells are set up.
int AllocHeightGrid(CKaratoolDoc& doc, int mode, double* step);
// The steps AllocHeightGrid gives a grid in `mode` over width x height with the
// stepover `step` and the raster step `raster`, before any limit.
void HeightGridSteps(double width, double height, int mode, double step, double raster, double* nx, double* ny);
void FreeHeightGrid();

// The grid as the drop sees it.
struct HeightGridFrame {
  RasterPoint* cells = nullptr;
  std::uint32_t nx = 0, ny = 0;
  double minX = 0, minY = 0, dx = 0, dy = 0;
};
HeightGridFrame CurrentHeightGrid(const CKaratoolDoc& doc);
// Sets up the (nx + 1) * (ny + 1) cells of `g`, storage not yet set up, as fresh cells
// at their grid points, row by row on the worker threads. 1 when `progress` stopped it
// (the grid then only fit to be freed), else 0.
int SetUpGridCells(const HeightGridFrame& g, int threads, const WorkProgress& progress = {});

// The number of grid lines of the axis at or below c (0 below the first, n + 1 at or
// beyond the last): an exclusive end for the cells up to c, and an inclusive start for
// the cells beyond c. Axis 0 is X; axis 1 is Y, premultiplied by nx + 1; any other
// axis gives 0.
std::uint64_t HeightGridIndex(const CKaratoolDoc& doc, int axis, double c);
inline std::uint32_t GridLineIndex(double c, double min, double spacing, std::uint32_t n) {
  const double q = (c - min) / spacing;
  if (!(q >= 0)) return 0;
  if (q >= n) return n + 1;
  return static_cast<std::uint32_t>(q) + 1;
}

// Drops the document's working tool along one facet onto every cell within reach of
// its box, row by row (SWEEP_ROWS) or column by column (other modes). Reads the cancel
// flag after every cell: 1 when it was set, else 0.
int DropOnHeightGrid(CKaratoolDoc& doc, const CEntity& facet, int mode);

// Reports the fraction of the drop done; returns true to stop it.
using GridFillProgress = WorkProgress;

// Drops every facet, in order, onto every cell within reach. The rows are cut into
// bands that worker threads take one by one; each band sees the facets in their list
// order, so the grid is the same whatever the number of threads. The calling thread
// reports progress at least every 40 ms meanwhile. threads 0: one per core. Returns
// 1 when the progress function stopped it, else 0. `tally`, when given, gets the
// facet tests and the cells a contact raised added to it.
int FillHeightGrid(const HeightGridFrame& grid, const DropTool& tool, std::span<const DropFacet> facets, int threads,
                   const GridFillProgress& progress, FillTally* tally = nullptr);

// ---- Grids around the ring's axis ----------------------------------------------------
//
// The rotary and ring-face passes lay their grid over an unwrapped model: the row at y
// stands at the angle y / radius about the ring's axis. The tool stands there in the
// model's own frame, so it is dropped there, not onto the unwrapped facets: for each
// row the model is turned about the axis until the row's direction lies along +X, and
// the tool is dropped onto the turned facets as in any other grid. The facets keep
// their true shape (no chord of the unwrap), and the tool its true size at every depth.

// How a row's cells stand in the turned model (axis along Z, the row's direction +X;
// u the distance along it, v across it, c along the axis):
enum class WrapKind {
  rotary,      // tool axis radial: cell x = -c, height = u (the rotary frame)
  faceTop,     // tool axis along the ring's axis, from +c: cell x = u, height = c
  faceBottom,  // the same from -c (the face frame turned half a turn about Y): x = -u, height = -c
};

struct WrappedModel {
  WrapKind kind = WrapKind::rotary;
  double radius = 0;  // arc length per radian along the rows
  // The model's facets with the ring's axis along Z and angle 0 along +X.
  std::vector<std::array<geo_point_3d, 3>> facets;
  // For each facet, its unit normal out of its closed shell, or 0 when its shell has
  // no known outside: a facet facing away from the row's tool is passed over.
  std::vector<geo_point_3d> outward;
};

// A point of the model as the row at the angle whose cosine and sine are (co, si)
// sees it, the row at arc length y.
void WrapPoint(WrapKind kind, const geo_point_3d& p, double co, double si, double y, geo_point_3d* out);
// The distance of the ring's axis from the facet's outline in XY, 0 when the axis
// passes through it.
double AxisDistance(const std::array<geo_point_3d, 3>& facet);
// A facet whose outward normal points away from the tool by more than this (in the
// cosine) is passed over: its closed shell's own material hides it.
inline constexpr double kWrapFacingAway = 1e-9;

// The facet as the row at angle theta (arc length y) sees it, in the grid's frame.
void WrappedTriangle(WrapKind kind, const std::array<geo_point_3d, 3>& facet, double theta, double y,
                     geo_point_3d out[3]);

// Drops the tool onto every facet of the model for every row of the grid, as
// FillHeightGrid does for a flat model; rotary rows seek no contact beyond the axis
// (below height 0), where the tool never stands. A facet whose highest point in a row lies at
// or below `skipAtOrBelow` is not dropped in that row. Threads and progress as there.
int FillWrappedGrid(const HeightGridFrame& grid, const DropTool& tool, const WrappedModel& model, double skipAtOrBelow,
                    int threads, const GridFillProgress& progress, FillTally* tally = nullptr);
