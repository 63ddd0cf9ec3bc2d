// The input and output records of the 2-D toolpath engines (pocket and profile).
//
// An engine's core function takes an input record and fills an output record. The
// system's entry points (CreatePocketToolpath, CreateProfileToolpath) gather the
// program-wide values into an input record once (PathEngineInput::Current) and write
// the output record back (PathEngineOutput::WriteBack). While a core function runs,
// PathEngineScope lends its records to the engine's working lists, and the inner steps
// are handed one PathEngineContext made from the input record.
#pragma once

#include "engine/paths/engine_state.h"
#include "kernel/geo_point.h"
#include "model/cam_settings.h"
#include "model/operation_params.h"
#include "model/tool_record.h"

struct ll_list;

// What a 2-D engine is given.
struct PathEngineInput {
  ll_list* elements = nullptr;        // CEntity*: the selection; every element is in it again on return
  MachiningParams params;             // the operation's parameters
  ToolRecord tool = MakeEmptyTool();  // the operation's tool
  double toolRadius = 0.0;            // the radius the offsets use
  geo_point_3d currentPoint{};        // where the tool stands before the toolpath
  double baseFeed = 0.0;              // the feed the percentages scale
  double drillBaseFeed = 0.0;         // the same for pre-drilled-hole entries
  CamSettings settings;               // the feed percentages, accuracies and units

  // g_engineInput, g_machiningParams, g_currentTool, g_dToolRadius, g_currentPoint,
  // g_baseFeed, g_drillBaseFeed and g_camSettings as they stand now.
  static PathEngineInput Current();
};

// What a 2-D engine gives back.
struct PathEngineOutput {
  ll_list* moves = nullptr;  // PathMove*: the toolpath is appended here (a list is made when null); the caller frees it
  MachiningParams params;    // the parameters as the engine leaves them (its corrections in)
  geo_point_3d currentPoint{};  // where the tool is believed to be afterwards

  // Puts the results into g_engineOutput, g_machiningParams and g_currentPoint.
  void WriteBack() const;
};

// For the length of one computation the running engine's working lists (g_engineInput,
// g_engineOutput, g_currentPoint, g_baseFeed, g_drillBaseFeed) hold the records'; on
// the way out the toolpath and the tool's position go into the output record and the
// working lists are put back as the scope found them. The parameters, the tool and the
// settings are not lent: the inner steps read them from their PathEngineContext.
class PathEngineScope {
 public:
  PathEngineScope(const PathEngineInput& in, PathEngineOutput& out);
  ~PathEngineScope();
  PathEngineScope(const PathEngineScope&) = delete;
  PathEngineScope& operator=(const PathEngineScope&) = delete;

 private:
  PathEngineOutput& out_;
  ll_list* savedInput_;
  ll_list* savedMoves_;
  geo_point_3d savedPoint_;
  double savedBaseFeed_;
  double savedDrillBaseFeed_;
};

// What the inner steps of one 2-D engine run work on: the values of the run's input
// record. Its working lists are the running engine's (g_engineState, lent the record's
// by PathEngineScope), which the steps reach by the g_ names that refer into them
// (g_engineInput, g_engineOutput, g_chainList, g_currentPoint ...). The parameters are
// the run's own copy, which a step may change for the steps after it.
struct PathEngineContext {
  explicit PathEngineContext(const PathEngineInput& in)
      : params(in.params), tool(in.tool), toolRadius(in.toolRadius), settings(in.settings) {}

  MachiningParams params;
  ToolRecord tool;
  double toolRadius;
  CamSettings settings;
};
