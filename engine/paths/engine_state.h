// The process-wide working state of the 2-D toolpath engine and its move record.
//
// One computation runs at a time, on the user-interface thread. The state is grouped in
// g_engineState; the g_ names below are references into it. reset() gives tests a clean
// start: it frees what the engine owns (the loops of g_loopList) and forgets the lists
// the view owns (input, output, chain) without freeing them.
#pragma once

#include "kernel/geo_point.h"
#include "kernel/ll_list.h"

#include <cstdint>

enum MoveKind : std::int16_t {
  MOVE_RAPID = 0,   // positioning at rapid rate
  MOVE_FEED = 1,    // straight feed move
  MOVE_ARC_CW = 2,  // clockwise arc (the segment kinds)
  MOVE_ARC_CCW = 3,
};

// One move of a finished toolpath; it starts where the previous move ended. Allocated
// with malloc, freed with free by whoever removes it from its last list.
struct PathMove {
  std::int16_t kind;      // a MoveKind
  std::int16_t reserved;  // always 0
  double feed;            // base feed x percentage x 0.01; 0 for rapids
  geo_point_3d end;
  geo_point_3d centre;  // arc centre; 0,0,0 for kinds 0 and 1
  geo_point_3d axis;    // tool axis, always 0,0,1
};

struct EngineState {
  ll_list* engineInput = nullptr;   // CEntity* chosen by the view; given back before a driver returns
  ll_list* engineOutput = nullptr;  // PathMove*; created empty by the view, read and freed by it
  ll_list* chainList = nullptr;     // CEntity* of the chain being worked on
  geo_point_3d currentPoint{};      // where the tool is believed to be
  PathMove* lastMove = nullptr;     // the move AppendMove or AppendArcMove made last
  double baseFeed = 0.0;            // the feed the percentages scale
  double drillBaseFeed = 0.0;       // the same for pre-drilled-hole entries
  ll_list* loopList = nullptr;      // loops (lists of PathSegment) left by the loop splitting
  double contourZ = 0.0;            // height of the contour being machined
  // Skips intersection and distance tests whose boxes cannot meet. The visiting order
  // and every result are the same either way; tests switch it off to compare.
  bool boxFilter = true;

  void reset();
};

extern EngineState g_engineState;

extern ll_list*& g_engineInput;
extern ll_list*& g_engineOutput;
extern ll_list*& g_chainList;
extern geo_point_3d& g_currentPoint;
extern PathMove*& g_lastMove;
extern double& g_baseFeed;
extern double& g_drillBaseFeed;
extern ll_list*& g_loopList;
extern double& g_contourZ;

// g_loopList, created when it does not exist yet.
ll_list* EngineLoopList();
