// The pocket and face-milling driver: from the selected drawing elements to the moves
// of the toolpath, through closed loops, regions (a boundary with its islands) and the
// clearing of each region.
#pragma once

#include "engine/paths/engine_records.h"
#include "kernel/ll_list.h"

#include <string_view>

// Result codes of CreatePocketToolpath.
enum PocketResult : int {
  POCKET_DONE = 0,             // toolpath computed (also after a cancel, possibly empty)
  POCKET_TOOL_TOO_BIG = 1,     // re-machining with a tool that cannot reach what is left
  POCKET_NO_CLOSED_LOOP = 16,  // no closed loop in the selection
};

inline constexpr std::string_view kPocketCaption = "POCKET Information";

// The pocket engine's records: those of every 2-D engine.
using PocketInput = PathEngineInput;
using PocketOutput = PathEngineOutput;

// The driver, for OP_POCKET and OP_FACE_MILL operations (the current operation): its
// parameters loaded, the program-wide values gathered into a PocketInput, the output
// written back (g_machiningParams keeps the driver's corrections).
PocketResult CreatePocketToolpath();

// The driver over records: the selection's elements (all handed back), the parameters
// (start distance and stepover corrected in out.params), the tool radius and the tool's
// position (also out.currentPoint: the tool is where it was); the moves are appended to
// out.moves. The pre-drilled holes stay in g_preDrillList.
PocketResult ComputePocketToolpath(const PocketInput& in, PocketOutput& out);

// The driver from step 4 on, for loops already built (every loop of `loops` is
// consumed; the list header stays with the caller), with the context's parameters
// (corrected as ComputePocketToolpath corrects them), tool radius and settings.
PocketResult MachinePocketLoops(const PathEngineContext& context, ll_list* loops);

// Region nesting: consumes every loop of `loops` and appends the regions (lists of
// loops, the boundary first) to `regions`, deeper regions first. False only when
// there is no loop.
bool BuildRegions(ll_list* loops, ll_list* regions);

// Removes degenerate segments; true when what is left can be machined as a loop.
bool ValidateClosedChain(ll_list* loop);
// Sets the z of start, end and centre of every segment.
void SetSegmentListZ(ll_list* loop, double z);
// True when the tool's diameter exceeds the box's diagonal.
bool ToolExceedsBox(double r, double maxX, double minX, double maxY, double minY);

// Shows one of the pocket's warnings (system-modal, warning icon).
void PocketWarning(std::string_view text);
