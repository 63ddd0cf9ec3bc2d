// Machining parameters of the interactive operations (profile, pocket, face milling).
//
// One program-wide set of values, g_machiningParams, is filled by the operation
// dialogs and read by the toolpath engine; every operation keeps its own copy as a
// list of CParameter, so that it can be recomputed, shown and saved. The values come
// in two sets with a fixed storing order: the pocket set (also face milling) and the
// profile set. Ids 2 and 3 name different values in the two sets (exit and entry
// method of a pocket, lead-out and lead-in type of a profile).
//
// Ids below 200 hold an int32, ids from 200 to 399 a double (CParameter's type rule).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "model/operation.h"

enum ParamId : std::int32_t {
  PRM_ISLANDS_LAST = 1,
  PRM_EXIT_METHOD = 2,    // pocket set
  PRM_LEAD_OUT_TYPE = 2,  // profile set
  PRM_ENTRY_METHOD = 3,   // pocket set
  PRM_LEAD_IN_TYPE = 3,   // profile set
  PRM_INT_4 = 4,
  PRM_CUT_DIRECTION = 5,
  PRM_CUT_METHOD = 6,
  PRM_POCKET_STYLE = 7,
  PRM_USE_RAPIDS = 8,
  PRM_BOUNDARY_SEGMENTATION = 9,
  PRM_INT_10 = 10,
  PRM_INT_11 = 11,
  PRM_INT_12 = 12,
  PRM_CUTTER_COMPENSATION = 13,
  PRM_INT_14 = 14,
  PRM_OFFSET_SIDE = 15,
  PRM_CLOSED_SIDE = 16,
  PRM_CLOSED_DIRECTION = 17,
  PRM_RETURN_TO_SAFE_Z = 18,
  PRM_RETURN_TO_START = 19,
  PRM_INT_20 = 20,
  PRM_INT_21 = 21,
  PRM_INT_22 = 22,
  PRM_NO_ENTRY_POINT = 23,
  PRM_STEPOVER = 201,
  PRM_CLEARANCE_Z = 202,
  PRM_Z_TOP = 203,
  PRM_Z_BOTTOM = 204,
  PRM_START_DISTANCE = 205,
  PRM_FINISH_STOCK = 206,
  PRM_DBL_207 = 207,
  PRM_RAMP_ANGLE = 208,
  PRM_MAX_CUT_DEPTH = 209,
  PRM_HELIX_RADIUS = 210,
  PRM_EXIT_RADIUS = 211,
  PRM_EXIT_LIFT = 212,
  PRM_CUT_ANGLE = 213,
  PRM_START_X = 214,
  PRM_START_Y = 215,
  PRM_START_Z = 216,
  PRM_DBL_217 = 217,
  PRM_DBL_218 = 218,
  PRM_DBL_219 = 219,
  PRM_DBL_220 = 220,
  PRM_DBL_221 = 221,
  PRM_REMACHINE_RADIUS = 222,
  PRM_BOTTOM_FINISH_CUT = 223,
  PRM_DBL_224 = 224,
  PRM_DBL_225 = 225,
  PRM_DBL_226 = 226,
  PRM_LEAD_IN_DISTANCE = 227,
  PRM_LEAD_IN_ANGLE = 228,
  PRM_LEAD_IN_RADIUS = 229,
  PRM_LEAD_OUT_DISTANCE = 230,
  PRM_LEAD_OUT_ANGLE = 231,
  PRM_LEAD_OUT_RADIUS = 232,
  PRM_DBL_233 = 233,
  PRM_ENTRY_X = 234,
  PRM_ENTRY_Y = 235,
  PRM_ENTRY_Z = 236,
};

// PRM_CUT_DIRECTION as the engine reads it; the dialogs' radio buttons and the
// operation list follow the same pairing.
inline constexpr std::int32_t CUT_DIRECTION_CLIMB = 0;         // "A&scendente"
inline constexpr std::int32_t CUT_DIRECTION_CONVENTIONAL = 1;  // "&Convenzionale"

// The program-wide values, one per parameter name.
struct MachiningParams {
  // ints
  std::int32_t islandsLast = 0;        // 1: island processes after their siblings
  std::int32_t exitMethod = 0;         // pocket: 0 straight up, 1 arc tangent, 2 perpendicular
  std::int32_t leadOutType = 0;        // profile
  std::int32_t entryMethod = 0;        // pocket
  std::int32_t leadInType = 0;         // profile
  std::int32_t pocketReservedInt = 0;  // PRM_INT_4: set to 0 by the dialogs; no reader
  std::int32_t cutDirection = 0;       // 1 conventional, 0 climb
  std::int32_t cutMethod = 0;          // facing: one way or both ways
  std::int32_t pocketStyle = 0;        // 0 full, 1 facing, 2 re-machining
  std::int32_t useRapids = 0;
  std::int32_t boundarySegmentation = 0;
  std::int32_t chordSimplification = 0;  // PRM_INT_10: 1 simplifies by chords within chordTolerance
  std::int32_t arcFitting = 0;           // PRM_INT_11: 1 fits arcs with arcTolerance to arcMinLength
  std::int32_t keepMoveKinds = 0;        // PRM_INT_12: 0 turns every move of a profile into a rapid
  std::int32_t cutterCompensation = 0;   // 0 none, 1 left, 2 right
  std::int32_t profileReservedInt = 0;   // PRM_INT_14: set to 0 by the profile dialog; no reader
  std::int32_t offsetSide = 0;           // 0 none, 1 left, -1 right
  std::int32_t closedSide = 0;           // 0 inside, 1 outside
  std::int32_t closedDirection = 0;      // 0 clockwise, 1 counter-clockwise
  std::int32_t returnToSafeZ = 0;
  std::int32_t returnToStart = 0;
  std::int32_t linkChains = 0;            // PRM_INT_20: link the chains without retracting
  std::int32_t extraSidePasses = 0;       // PRM_INT_21
  std::int32_t retractBetweenPasses = 0;  // PRM_INT_22: 1 starts each side pass but the first from the clearance height
  std::int32_t noEntryPoint = 0;
  // doubles
  double stepover = 0;
  double clearanceZ = 0;
  double zTop = 0;
  double zBottom = 0;
  double startDistance = 0;
  double finishStock = 0;
  double dbl207 = 0;
  double rampAngle = 0;
  double maxCutDepth = 0;
  double helixRadius = 0;
  double exitRadius = 0;
  double exitLift = 0;
  double cutAngle = 0;
  double startX = 0, startY = 0, startZ = 0;
  double chordTolerance = 0;  // PRM_DBL_217
  double arcTolerance = 0;    // PRM_DBL_218
  double arcMaxRadius = 0;    // PRM_DBL_219
  double arcMinRadius = 0;    // PRM_DBL_220
  double arcMinLength = 0;    // PRM_DBL_221
  double remachineRadius = 0;
  double bottomFinishCut = 0;
  double profileReservedDouble = 0;  // PRM_DBL_224: set to 0 by the profile dialog; no reader
  double chamferDistance = 0;        // PRM_DBL_225
  double chamferDepth = 0;           // PRM_DBL_226
  double leadInDistance = 0, leadInAngle = 0, leadInRadius = 0;
  double leadOutDistance = 0, leadOutAngle = 0, leadOutRadius = 0;
  double levelLift = 0;  // PRM_DBL_233: lift above the last cut level between depth levels
  double entryX = 0, entryY = 0, entryZ = 0;

  void reset() { *this = MachiningParams{}; }
};

extern MachiningParams g_machiningParams;

// The operation the dialogs and the engine work on and its tools; the g_ names below
// and those of the tool record and the operation are references into it.
struct OperationState {
  COperation* curOperation = nullptr;        // g_pCurOperation
  ToolRecord currentTool = MakeEmptyTool();  // g_currentTool
  ToolRecord holeTool = MakeEmptyTool();     // g_holeTool
  bool currentToolFeedKnown = true;          // g_currentToolFeedKnown
  double toolRadius = 0.0;                   // g_dToolRadius

  void reset() { *this = OperationState{}; }
};

extern OperationState g_operationState;

// The engine's tool radius, set from g_currentTool's body radius whenever an
// operation's parameter list is loaded.
extern double& g_dToolRadius;

// Face milling stores PRM_ISLANDS_LAST 0, as the pocket dialog does: the face-milling
// dialog sets this value and saves its set with OP_POCKET.
inline constexpr std::int32_t kFaceMillIslandsLast = 0;

// One parameter of a set: its id and where its value lives (exactly one member set).
struct ParamSlot {
  ParamId id;
  std::int32_t MachiningParams::*intValue;
  double MachiningParams::*doubleValue;
};

// The two sets in their storing order.
extern const std::array<ParamSlot, 34> kPocketParamSet;
extern const std::array<ParamSlot, 45> kProfileParamSet;

// The set of an operation kind: OP_POCKET the pocket set, OP_PROFILE the profile set,
// anything else none (empty).
std::span<const ParamSlot> ParamSetOf(std::int32_t kind);

// Appends the set of the kind, with the current program-wide values, to the parameter
// list of g_pCurOperation (nothing for another kind or without a current operation).
void SaveOperationParams(std::int32_t kind);
// Loads g_pCurOperation's list into the program-wide values: nothing when the list is
// empty; otherwise g_dToolRadius is set from g_currentTool first, then the list is
// applied from head to tail, ids the set does not know skipped.
void LoadOperationParams(std::int32_t kind);
// The two workers: true loads, false saves.
void TransferPocketParams(bool load);
void TransferProfileParams(bool load);
