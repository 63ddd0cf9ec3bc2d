// Depth levels of the pocket: what the pocket driver calls after the passes of one
// region have been built at a single height. The passes are repeated level by level
// from Z top down to Z bottom (with an optional bottom finishing level), each descent
// into the material becomes the entry of the chosen method and the final retract the
// chosen exit move.
#pragma once

#include <string_view>

struct ll_list;
struct PathEngineContext;

// 1 while the entry-method warning may still be shown in the current operation.
extern int& g_entryWarningArmed;

inline constexpr std::string_view kEntryMethodWarning =
    "User defined entry method can not be used for every entry point!";
inline constexpr std::string_view kPocketLevelsCapped =
    "The maximum cut depth is too small:\nthe pocket is cut in 1000 levels.";

// Re-arms the once-per-operation messages of the depth levels, the entry moves and the
// re-machining regions; the pocket driver calls it at the start of every operation.
void ArmPocketWarnings();

// Repeats the moves of g_engineOutput over the depth levels of the context's heights,
// with the entry moves. At least 1 level and at most the profile's level cap; a depth
// that needs more is stretched over that many levels, with a message once per operation.
void ExpandDepthLevels(const PathEngineContext& context);
// The moves of one level built from the template into `out` (null: the template itself
// is rewritten). 1 when the entry method could not be used at some entry point, else 0.
int BuildDepthLevel(const PathEngineContext& context, ll_list* moves, double zFrom, double zTo, double startDistance,
                    ll_list* out);
// The exit method (PRM_EXIT_METHOD 1 arc, 2 perpendicular) in place of the level's
// final retract.
void AddPocketExit(const PathEngineContext& context, ll_list* moves, double z);
// Starts a pass that cuts a single contour at an extreme point of that contour.
void StartSingleContourAtExtreme(ll_list* moves);
// Fills g_preDrillList from the entry points of g_engineOutput.
void AddPreDrilledHoles(const PathEngineContext& context);
