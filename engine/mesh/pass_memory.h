// The memory a mesh pass will take, one term per buffer it allocates, checked before the
// pass against what the process can really have; and the one message a pass shows when
// memory refuses it or runs out during it, naming what makes the pass large and what
// the user can change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/mesh/raster_pass.h"

// Facets lying far from the rest of the model, that widen the envelope (and the grids
// over it) far beyond the model.
struct FarFacets {
  std::size_t count = 0;
  double distance = 0;  // of the farthest vertex from the middle of the rest
};

struct PassMemory {
  // What the pass is sized by.
  double nx = 0, ny = 0;         // the grid's steps (doubles: a facet far away gives counts beyond any integer)
  std::uint32_t kx = 1, ky = 1;  // the fine grid's divisions of one grid step (1 and 1: no fine grid)
  std::size_t facets = 0;        // facets the drop may see
  double pathPoints = 0;         // points the sweep's path may hold (a generous estimate)
  int levels = 0;                // roughing levels built from the path (0: finishing)
  double width = 0, height = 0;  // the envelope
  double stepover = 0, rasterPixs = 0, tolerance = 0, round = 0;  // round: the tool's corner (or body) radius
  bool cornerRound = false;                                       // round is the corner radius
  FarFacets far;

  // Bytes, one term per buffer.
  double grid = 0;            // the height grid's cells
  double fineGrid = 0;        // the fine grid the moves are checked against
  double preparedFacets = 0;  // the facets prepared for the drop
  double facetTables = 0;     // the drop's tables of facets (picked, their windings, the bands' lists)
  double rows = 0;            // the rows, refined, and the links between them before they are joined
  double toolpath = 0;        // the joined path
  double roughLevels = 0;     // the roughing levels built from it
  double held = 0;            // the path already computed by this pass (the first of a crosswise pair)

  // The most the pass holds at once: the drop (both grids and the facets), the rows
  // (both grids and the rows), the join (the rows and the path), the levels.
  double Peak() const;
};

// The estimate for a pass in `mode` with `stepover` over the document's extents, with
// in.tool, dropping onto `strokes` (or `wrapped`); `heldPoints` points already
// computed, `levels` roughing levels (0 finishing).
PassMemory EstimatePassMemory(const CKaratoolDoc& doc, const MeshPassInput& in, int mode, double stepover,
                              const StrokeList& strokes, const WrappedModel* wrapped, std::uint64_t heldPoints,
                              int levels);

// The message: refused before the pass, or run out during it (`ranOut`), what it needs
// against `usable` bytes, and its cause.
std::string PassMemoryMessage(const PassMemory& m, bool ranOut, std::uint64_t usable);

// True when the pass fits in the memory the process can have now; otherwise the
// message is shown and the result is false.
bool CheckPassMemory(const PassMemory& m);
// After a failed allocation: the message, with the memory the process has now.
void ShowPassMemoryRanOut(const PassMemory& m);
