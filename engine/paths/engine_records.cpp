#include "engine/paths/engine_records.h"

#include "engine/paths/engine_state.h"

namespace {

void Install(const PathEngineInput& in) {
  g_engineInput = in.elements;
  g_machiningParams = in.params;
  g_currentTool = in.tool;
  g_dToolRadius = in.toolRadius;
  g_currentPoint = in.currentPoint;
  g_baseFeed = in.baseFeed;
  g_drillBaseFeed = in.drillBaseFeed;
}

}  // namespace

PathEngineInput PathEngineInput::Current() {
  PathEngineInput in;
  in.elements = g_engineInput;
  in.params = g_machiningParams;
  in.tool = g_currentTool;
  in.toolRadius = g_dToolRadius;
  in.currentPoint = g_currentPoint;
  in.baseFeed = g_baseFeed;
  in.drillBaseFeed = g_drillBaseFeed;
  return in;
}

void PathEngineOutput::WriteBack() const {
  g_engineOutput = moves;
  g_machiningParams = params;
  g_currentPoint = currentPoint;
}

PathEngineScope::PathEngineScope(const PathEngineInput& in, PathEngineOutput& out)
    : out_(out), saved_(PathEngineInput::Current()), savedMoves_(g_engineOutput) {
  Install(in);
  g_engineOutput = out.moves;
}

PathEngineScope::~PathEngineScope() {
  out_.moves = g_engineOutput;
  out_.params = g_machiningParams;
  out_.currentPoint = g_currentPoint;
  Install(saved_);
  g_engineOutput = savedMoves_;
}
