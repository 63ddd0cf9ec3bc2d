// Raster finishing and roughing passes: the tool dropped onto the facets of a mesh
// already in its machining orientation gives a height grid, whose rows become a
// zig-zag toolpath of RasterPoints. Roughing grows the surface by the stock allowance
// and slices it into Z levels from the top down.
//
// The passes read the running slot of the document (m_finishOp, m_roughOp), the
// extents as the envelope, the floor and switches of the wizard and the settings.
// The result becomes the point list of record g_nPassNumber (and of the running
// slot), compiled as toolpath display list g_nPassNumber + 4. A cancelled or refused
// pass returns 0 and leaves every record as it was.
#pragma once

#include <vector>

#include "model/document.h"
#include "model/raster_point.h"

class PassProgress;
struct WrappedModel;

// The tool of the slot becomes the working tool m_machTool, converted to the working
// unit, with the taper's flute rule, the roughing allowance and the shape code and
// derived values of the engine. False (message shown) for a tool whose sizes are not
// usable numbers.
bool PrepareMeshPass(CKaratoolDoc& doc, const MeshOperation& slot, bool roughing);

// 1 done, 0 cancelled or refused. With `wrapped` (rotary and ring-face work) the grid
// stands around the ring's axis and the tool is dropped onto that model in its own
// frame; `strokes`, the unwrapped copy, then only shows the model.
char CalcFinishPass(CKaratoolDoc& doc, const StrokeList& strokes, const WrappedModel* wrapped = nullptr);
char CalcRoughPass(CKaratoolDoc& doc, const StrokeList& strokes, const WrappedModel* wrapped = nullptr);

// Fill the allocated grid from the strokes' facets (or the wrapped model) and append
// its rows to `out`; the grid is freed. 1 when cancelled, else 0. The stages fill the
// bar between the progress's current lo and hi.
int SweepFinishGrid(CKaratoolDoc& doc, int mode, const StrokeList& strokes, RasterPointList& out,
                    PassProgress& progress, const WrappedModel* wrapped = nullptr);
int SweepRoughGrid(CKaratoolDoc& doc, int mode, const StrokeList& strokes, RasterPointList& out,
                   PassProgress& progress, const WrappedModel* wrapped = nullptr);

// Keeps the ends of the straight runs of a row (within [PARAMETERS] Tolerance),
// trims its floor leads when g_bTrimFloorPoints is 1, and moves the kept points to
// `out`; the others are deleted and the row is left empty. Returns the number moved.
int AssembleRasterRows(RasterPointList& row, RasterPointList& out);
// 1 when every point of the run lies within `tolerance` of the 3-D line through its
// first and last points, else 0.
int IsRunWithinTolerance(const std::vector<RasterPoint*>& run, double tolerance);
// Leaves at most a lead of [PARAMETERS] RotaryOffset along the floor before the first
// and after the last point off the floor; a row wholly on the floor loses every point.
void TrimFloorPoints(RasterPointList& row);

// The roughing levels of a surface toolpath: `levels` levels from m_maxZ down to
// g_dFloorZ + 0.001, each walking the surface (backwards on odd levels) with every
// point below the level lifted to it. Appended to `out`; true when cancelled.
bool BuildRoughLevels(const CKaratoolDoc& doc, const RasterPointList& surface, int levels, RasterPointList& out,
                      PassProgress& progress);

// Makes the list the toolpath of record g_nPassNumber and of the running slot,
// freeing the list it replaces when nothing else holds it, and compiles its display
// list.
void StorePassResult(CKaratoolDoc& doc, MeshOperation& running, RasterPointList* points);
