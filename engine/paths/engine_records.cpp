/*
 * Copies the engine's global values into a record and back, and swaps a run's lists and feeds into
 * the globals for the lifetime of a scope object. The lists travel as pointers, so records and
 * globals share the same nodes.
 */
#include "engine/paths/engine_records.h"

#include "engine/paths/engine_state.h"

PathEngineInput PathEngineInput::Current() {
  PathEngineInput in;
  in.elements = g_engineInput;
  in.params = g_machiningParams;
  in.tool = g_currentTool;
  in.toolRadius = g_dToolRadius;
  in.currentPoint = g_currentPoint;
  in.baseFeed = g_baseFeed;
  in.drillBaseFeed = g_drillBaseFeed;
  in.settings = g_camSettings;
  return in;
}

void PathEngineOutput::WriteBack() const {
  g_engineOutput = moves;
  g_machiningParams = params;
  g_currentPoint = currentPoint;
}

PathEngineScope::PathEngineScope(const PathEngineInput& in, PathEngineOutput& out)
    : out_(out),
      savedInput_(g_engineInput),
      savedMoves_(g_engineOutput),
      savedPoint_(g_currentPoint),
      savedBaseFeed_(g_baseFeed),
      savedDrillBaseFeed_(g_drillBaseFeed) {
  g_engineInput = in.elements;
  g_engineOutput = out.moves;
  g_currentPoint = in.currentPoint;
  g_baseFeed = in.baseFeed;
  g_drillBaseFeed = in.drillBaseFeed;
}

PathEngineScope::~PathEngineScope() {
  // Read before the globals are restored, because the run may have created the output list or
  // moved the tool.
  out_.moves = g_engineOutput;
  out_.currentPoint = g_currentPoint;
  g_engineInput = savedInput_;
  g_engineOutput = savedMoves_;
  g_currentPoint = savedPoint_;
  g_baseFeed = savedBaseFeed_;
  g_drillBaseFeed = savedDrillBaseFeed_;
}
