/*
 * Holds the one engine state and binds the g_ names to its fields, so assigning the whole struct
 * is seen through them.
 */
#include "engine/paths/engine_state.h"

#include "engine/paths/segment_lists.h"

EngineState g_engineState;

ll_list*& g_engineInput = g_engineState.engineInput;
ll_list*& g_engineOutput = g_engineState.engineOutput;
ll_list*& g_chainList = g_engineState.chainList;
geo_point_3d& g_currentPoint = g_engineState.currentPoint;
PathMove*& g_lastMove = g_engineState.lastMove;
double& g_baseFeed = g_engineState.baseFeed;
double& g_drillBaseFeed = g_engineState.drillBaseFeed;
ll_list*& g_loopList = g_engineState.loopList;
double& g_contourZ = g_engineState.contourZ;

void EngineState::reset() {
  if (loopList) {
    // Must precede the assignment below, which drops the last pointer held here.
    FreeLoops(loopList);
    ll_destroy_list(loopList);
  }
  *this = EngineState{};
}

ll_list* EngineLoopList() {
  if (!g_loopList) g_loopList = ll_create_list();
  return g_loopList;
}
