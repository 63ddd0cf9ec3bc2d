/*
 * Resets the 2-D engine by delegating to four state objects.
 */
#include "engine/engine_reset.h"

#include "engine/offset/pocket_process.h"
#include "engine/paths/engine_state.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/profile/profile.h"

// A global that none of these four resets covers keeps its value.
void ResetEngineState() {
  g_pocketWork.reset();
  g_pocketState.reset();
  g_profileState.reset();
  g_engineState.reset();
}
