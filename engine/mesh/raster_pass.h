// Raster finishing and roughing passes: the tool dropped onto the facets of a mesh
// already in its machining orientation gives a height grid, whose rows become a
// zig-zag toolpath of RasterPoints. Roughing grows the surface by the stock allowance
// and slices it into Z levels from the top down.
//
// The passes read the running slot of the document (m_finishOp, m_roughOp), the
// extents as the envelope, and a MeshPassInput: the floor and switches of the wizard
// and the settings, gathered once by the wizard's calculation (MeshPassInput::Current)
// and handed on by the drivers of mesh_drivers.h. The result becomes the point
// list of record `passNumber` (and of the running slot), compiled as toolpath display
// list ToolpathListId(passNumber). A cancelled or refused pass returns 0 and leaves
// every record as it was.
#pragma once

#include <string>
#include <vector>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/worker_threads.h"
#include "model/document.h"
#include "model/raster_point.h"

class PassProgress;
struct WrappedModel;
struct FillTally;

// What one pass reads besides the document and its running slot. The mesh drivers
// (mesh_drivers.h) read it alone and leave in it what they change, for their caller to
// write back.
struct MeshPassInput {
  int passNumber = 0;              // g_nPassNumber: the record the result goes to
  int machiningType = 0;           // g_nMachiningType
  bool roundStock = true;          // g_bRectangularStock == 0
  double floorZ = 0;               // g_dFloorZ
  bool fillToFloor = false;        // g_bFillToFloor == 1: cells below the floor rise to it
  bool trimFloorPoints = false;    // g_bTrimFloorPoints == 1
  bool optimizeToolPath = true;    // g_bOptimizeToolPath == 1: rows keep only the ends of straight runs
  bool columnPasses = false;       // the sweep runs along Y (set by the pass from its slot)
  double tolerance = 0.001;        // [PARAMETERS] Tolerance
  double rasterPixs = 25.0;        // [PARAMETERS] RasterPixs
  double inch = 1.0;               // one inch in the working unit (g_units): 1, or 25.4 in millimetres
  double rotaryOffset = 0.1;       // [PARAMETERS] RotaryOffset
  int gridThreads = 0;             // g_meshEngine.gridThreads
  FillTally* fillTally = nullptr;  // g_meshEngine.fillTally
  std::string passCaption;         // g_strPassCaption: the progress window's message
  DropTool tool;                   // the working tool, as PrepareMeshPass left it
  // Read by the drivers (mesh_drivers.h) that set up the passes of rotary and ring-face work.
  double stockWidth = 0;          // g_dStockWidth
  double rotaryRadius = 0;        // g_dRotaryRadius
  bool noAngleRange = true;       // g_bNoAngleRange == 1: the rotary passes go all the way round
  double rotaryStartAngle = 0;    // g_dRotaryStartAngle
  double rotaryEndAngle = 0;      // g_dRotaryEndAngle
  bool roughLeft = true;          // g_bRoughLeft: rough ring face 1
  bool roughRight = true;         // g_bRoughRight: rough ring face 2
  bool duplicateSide = false;     // g_bDuplicateSide: face 2 takes face 1's roughing
  bool coreAndSupports = false;   // g_bCoreAndSupports
  double supportThickness = 0;    // g_dSupportThickness: the ring-face floor with a core
  int ringStyle = 0;              // g_nRingStyle: ring milling with faces unwraps only the first stroke
  bool fixSurfNormals = false;    // [PARAMETERS] FixSurfNormals == 1: the working copies' facets face up
  bool subDivideMesh = false;     // [MESH] SubDivideMesh == 1: unwrapped facets span at most subdivisionDegrees
  double subdivisionDegrees = 2;  // [MESH] Degrees (0.5 once a subdivision found it below 0.01)

  // The values of the engine's state, the wizard and the settings as they stand now:
  // the record the wizard's calculation gives its drivers.
  static MeshPassInput Current();
};

// The tool of the slot becomes the working tool m_machTool, converted to the working
// unit, with the taper's flute rule, the roughing allowance and the shape code and
// derived values of the engine. False (message shown) for a tool whose sizes are not
// usable numbers.
bool PrepareMeshPass(CKaratoolDoc& doc, const MeshOperation& slot, bool roughing, const MeshPassInput& in);

// How many steps of a grid step of `step` the grid along the passes divides it into so
// that the moves are first checked at points the bulge of the tool's round over a flat
// stretch allows, at most 32 (1: none finer than the grid).
std::uint32_t AlongDivisions(const DropTool& tool, double tolerance, double step);

// 1 done, 0 cancelled or refused. With `wrapped` (rotary and ring-face work) the grid
// stands around the ring's axis and the tool is dropped onto that model in its own
// frame; `strokes`, the unwrapped copy, then only shows the model.
char CalcFinishPass(CKaratoolDoc& doc, const StrokeList& strokes, const WrappedModel* wrapped, const MeshPassInput& in);
char CalcRoughPass(CKaratoolDoc& doc, const StrokeList& strokes, const WrappedModel* wrapped, const MeshPassInput& in);

// Fill the allocated grid from the strokes' facets (or the wrapped model) with in.tool
// and append its rows to `out`; the grid is freed. 1 when cancelled, else 0. The
// stages fill the bar between the progress's current lo and hi.
int SweepFinishGrid(CKaratoolDoc& doc, const MeshPassInput& in, int mode, const StrokeList& strokes,
                    RasterPointList& out, PassProgress& progress, const WrappedModel* wrapped = nullptr);
int SweepRoughGrid(CKaratoolDoc& doc, const MeshPassInput& in, int mode, const StrokeList& strokes,
                   RasterPointList& out, PassProgress& progress, const WrappedModel* wrapped = nullptr);

// Keeps the ends of the straight runs of a row (within the tolerance), trims its floor
// leads when in.trimFloorPoints is set, and appends the kept points to `out`; the row
// is left empty. Returns the number appended.
int AssembleRasterRows(RasterPointList& row, RasterPointList& out, const MeshPassInput& in);
// 1 when every point of the run lies within `tolerance` of the 3-D line through its
// first and last points, else 0.
int IsRunWithinTolerance(const std::vector<RasterPoint*>& run, double tolerance);
// Leaves at most a lead of [PARAMETERS] RotaryOffset along the floor before the first
// and after the last point off the floor; a row wholly on the floor loses every point.
// A point is on the floor within FloorBand of it.
void TrimFloorPoints(RasterPointList& row, const MeshPassInput& in);

// How far above or below the floor a point still lies on it: (|floor| in inches + 1)
// raster steps, the same width whatever the working unit; for the passes about a ring's
// axis (faces, rotary) no more than the chord tolerance.
double FloorBand(const MeshPassInput& in);

// A path's points in slices on the pass's worker threads.
SliceRunner PointSlices(const MeshPassInput& in);

// The facets of the first `count` strokes (every stroke when count exceeds them) whose
// coordinates are all finite numbers, in their order, picked on the worker threads.
std::vector<const CEntity*> FiniteFacets(const StrokeList& strokes, std::size_t count, int threads);
// Their geometries, in the same order.
std::vector<const FacetGeometry*> FacetGeometries(const std::vector<const CEntity*>& facets, int threads);
// The geometries of FiniteFacets, reporting to `progress` as the worker threads' work
// does: 1 when it asked to stop (`geometry` then fit only to be dropped), else 0.
int FiniteFacetGeometries(const StrokeList& strokes, std::size_t count, int threads, const WorkProgress& progress,
                          std::vector<const FacetGeometry*>* geometry);

// The roughing levels of a surface toolpath: `levels` levels from m_maxZ down to
// in.floorZ + 0.001, each walking the surface (backwards on odd levels) with every
// point below the level lifted to it. Appended to `out`; true when cancelled.
bool BuildRoughLevels(const CKaratoolDoc& doc, const RasterPointList& surface, int levels, RasterPointList& out,
                      PassProgress& progress, const MeshPassInput& in);

// Makes the path the toolpath of record in.passNumber and of the running slot, and
// compiles its display list. The other running slots let go of the path it replaces.
void StorePassResult(CKaratoolDoc& doc, MeshOperation& running, RasterPath points, const MeshPassInput& in);
