// The input and output records of the 2-D toolpath engines (pocket and profile).
//
// An engine's core function takes an input record and fills an output record. The
// system's entry points (CreatePocketToolpath, CreateProfileToolpath) gather the
// program-wide values into an input record once (PathEngineInput::Current) and write
// the output record back (PathEngineOutput::WriteBack). While a core function runs,
// PathEngineScope lends its records to the engine's working values.
#pragma once

#include "kernel/geo_point.h"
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

  // g_engineInput, g_machiningParams, g_currentTool, g_dToolRadius, g_currentPoint,
  // g_baseFeed and g_drillBaseFeed as they stand now.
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

// For the length of one computation the engine's working values (g_engineInput,
// g_engineOutput, g_machiningParams, g_currentTool, g_dToolRadius, g_currentPoint,
// g_baseFeed, g_drillBaseFeed) hold the records; on the way out the results go into
// the output record and the working values are put back as the scope found them.
class PathEngineScope {
 public:
  PathEngineScope(const PathEngineInput& in, PathEngineOutput& out);
  ~PathEngineScope();
  PathEngineScope(const PathEngineScope&) = delete;
  PathEngineScope& operator=(const PathEngineScope&) = delete;

 private:
  PathEngineOutput& out_;
  PathEngineInput saved_;
  ll_list* savedMoves_;
};
