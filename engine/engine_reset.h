// The 2-D toolpath engine's process-wide state as a whole: the working lists and values
// of the paths, the offsets and loop processes, the profile and the pocket engine.
//
// Which reset owns each piece of state the 2-D engines use. ResetEngineState, the
// engine's row of every program's reset list (kEngineReset), runs the first four:
//
//   g_engineState (EngineState::reset)   g_engineInput, g_engineOutput, g_chainList (the
//                                        view's lists: forgotten, not freed),
//                                        g_currentPoint, g_lastMove, g_baseFeed,
//                                        g_drillBaseFeed, g_loopList (freed), g_contourZ,
//                                        the box filter switch
//   g_profileState (ProfileState::reset) g_chamferOffset, g_chamferToolAngle,
//                                        g_chamferToolTip, the capped-levels mark
//   g_pocketState (PocketState::reset)   the process list and the leftover loops (freed),
//                                        the last process id, the current process
//   g_pocketWork (PocketWork::reset)     the region, boundary, island, spacing, copy and
//                                        link-test lists (freed), g_preDrillList (freed),
//                                        the offset distance and stepover, the loop and
//                                        island counts and marks, g_entryWarningArmed and
//                                        the other once-per-operation warnings
//
// What the engines use but other layers own, each put back by its own layer's row:
// g_machiningParams, g_currentTool, g_dToolRadius and g_camSettings (ResetModelState),
// which only the entry points read (into the input record) and write back, and
// g_pocketCancel (ResetPlatformState). A run's PathEngineContext is no state: it lives
// for the one computation that made it.
#pragma once

#include "platform/win/state_reset.h"

// Frees what the 2-D engine owns and puts every one of its globals back as the program
// starts. The lists the view owns (engine input, output, chain) are forgotten, not freed.
void ResetEngineState();
inline constexpr StateReset kEngineReset{&ResetEngineState, nullptr};
