// Contour-parallel clearing of one pocket region: the tool-centre loops around the
// islands, the loops parallel to the boundary, one stepover apart, that grow into a
// tree of processes where they fall apart, and the single-pass cut of stepover 0.
//
// Every offset here is to the right of travel (side +1) with rounded corners, which
// moves a clockwise boundary inward and a counter-clockwise island outward.
#pragma once

#include "engine/offset/loops.h"
#include "kernel/geo_line.h"
#include "kernel/ll_list.h"

#include <cstdint>
#include <vector>

struct PathEngineContext;

// A region waiting to be machined: its loops (the boundary first, then its islands)
// and its flag: 0 for a region of the nesting, 1 for one the clearing itself adds,
// whose boundary is already a tool-centre loop. `walls` (flag 1 only) holds copies of
// the real walls (boundary and islands) of the region it came from.
struct QueuedRegion {
  ll_list* loops;
  int flag;
  ll_list* walls;
};

// The working state of the pocket engine for the region and the operation being machined.
struct PocketWork {
  ll_list* regionList = nullptr;        // QueuedRegion*, taken by the driver
  ll_list* boundaryList = nullptr;      // the boundary loop, clockwise
  ll_list* islandList = nullptr;        // islands, then their tool-centre and keep-out loops
  ll_list* spacingList = nullptr;       // tool-centre loop of each free island
  ll_list* islandCopyList = nullptr;    // copies of the islands' tool-centre loops
  ll_list* boundaryCopyList = nullptr;  // copies of the loops of the boundary's first offset
  ll_list* linkTestList = nullptr;      // the walls the links are tested against
  double offsetDistance = 0.0;          // finish stock + tool radius
  double nominalStepover = 0.0;
  int regionFlag = 0;
  bool singleContour = false;  // raised by EmitPocketPasses
  // The islands' keep-out loops that cross the boundary's first offset, in island-list
  // order after PrepareBoundaryLoops (touching islands are never cut around on their own).
  std::uint32_t touchingIslands = 0;
  std::uint32_t loopsMade = 0;  // offset loops made in this operation
  bool loopCapReported = false;
  bool islandFailureReported = false;
  ll_list* preDrillList = nullptr;  // g_preDrillList
  // The once-per-operation messages still to be shown (ArmPocketWarnings arms them).
  int entryWarningArmed = 1;  // g_entryWarningArmed
  bool levelCapArmed = true;
  bool geometryWarningArmed = true;

  void reset();
};

extern PocketWork g_pocketWork;

// The most offset loops one operation makes; further offsets are not made (with a
// message once).
inline constexpr std::uint32_t kMaxPocketLoops = 20000;

enum IslandOffsetResult : int {
  ISLANDS_NONE = 0,
  ISLANDS_DONE = 1,
  ISLANDS_SWALLOW_BOUNDARY = -1,  // an island's tool-centre loop encloses the boundary
  ISLANDS_OFFSET_FAILED = -2,     // an island has no valid tool-centre loop
};

// Creates the empty working lists of a region (and the process list and g_loopList).
void CreatePocketWorkLists();
// Frees every working list (loops and headers), the link-test list and the processes.
void FreePocketWorkLists();
// Appends a region to the tail of the region list (created when missing). A flag-1
// region takes its walls from the link-test list and is admitted only when its loop
// keeps the offset distance from every wall and lies inside the boundary; the walls'
// islands inside it become its islands. Otherwise the loop is freed.
void QueueRegion(ll_list* loop, int flag);
// Appends a region of the nesting (a list of loops, the boundary first) with flag 0.
void QueueNestedRegion(ll_list* region);
void FreeQueuedRegion(QueuedRegion* region);
void FreeRegionList();

// Moves the region's first loop to the boundary list and the others to the island
// list; with orient the boundary is made clockwise and each island counter-clockwise
// (their sense found at the context's unit and accuracy). Frees the region's list header.
bool LoadRegionLoops(const PathEngineContext& context, ll_list* region, bool orient);

// The islands' tool-centre loops.
IslandOffsetResult OffsetIslands(const PathEngineContext& context);
// Unites islands whose loops cross, and drops an island that lies inside another.
void MergeOverlappingIslands(const PathEngineContext& context);
// The same for the keep-out loops of the free islands, joining their spacing loops.
void MergeIslandPairs(const PathEngineContext& context);
// Splices loop b into loop a at their nearest starts, with direct or lifted links (up
// to the context's clearance height, down to its start distance above the target).
void JoinLoopsAtNearest(const PathEngineContext& context, ll_list* a, ll_list* b);
// The boundary's first offset, the islands' classification and their spacing.
void PrepareBoundaryLoops(const PathEngineContext& context);
// The spacing for a free island: half the context's tool radius, or less where that
// would meet the loop; at the least a small length in the context's unit.
double FindIslandClearance(const PathEngineContext& context, ll_list* loop, ll_list* island);
// Fills the process list with the tree of clearing loops for the context's tool radius.
void BuildOffsetLoops(const PathEngineContext& context);
// Orders the process list so that every parent comes before its children, sibling
// groups in the order of the context's cut direction and island choice.
void OrderProcessTree(const PathEngineContext& context);
// Tells the user, once per operation, that a region was left out because one of its
// islands has no tool-centre loop.
void ReportIslandFailure();
// The stepover-0 cut: one loop inside the boundary and one around each island.
void CutSinglePass(const PathEngineContext& context);

// Takes the loops of the processes appended to the process list after its first
// `before` ones (CombineLoops' results) out of it, in order; the processes are freed.
std::vector<ll_list*> TakeNewProcessLoops(std::uint32_t before);
// The offset of a loop to the right with rounded corners, the loop first made to start
// at the middle of its longest segment, its joints at closeAccuracy (OffsetPointCloseAccy);
// *inserted tells whether the corner join had to insert a segment.
ll_list* OffsetLoopRight(ll_list* loop, double distance, double closeAccuracy, bool* inserted = nullptr);
// True when the loop comes nearer than `distance` - tolerance to any segment of the
// loops in `walls` (a list of loops), judged by exact segment distances.
bool LoopNearWalls(const ll_list* loop, const ll_list* walls, double distance);
// Box of the segments (widened beyond every tolerance) and box of their midpoints;
// false for an empty list.
bool LoopBoxes(const ll_list* loop, geo_box* box, geo_box* midpoints);
// LoopContains, skipped (0) when the boxes show that no midpoint of one loop can lie
// inside the other; the result is the same.
LoopContainment LoopContainsFiltered(const ll_list* a, const ll_list* b);
// True when the widened boxes of the loops meet (or the box filter is off).
bool LoopBoxesMeet(const ll_list* a, const ll_list* b);
