/*
 * Copies machining parameters between g_machiningParams and the parameter list of the operation
 * that g_pCurOperation points to. Two tables pair parameter ids with members of g_machiningParams,
 * and one routine, transfer, walks them in both directions: saving appends new CParameter objects,
 * loading matches stored ids against the table. The caller sets the current operation first and,
 * before a load, the current tool as well, because the tool radius is taken from it.
 */
#include "model/operation_params.h"

MachiningParams g_machiningParams;

OperationState g_operationState;
// These references are other names for members of g_operationState, so a change through either
// name is seen through both.
COperation*& g_pCurOperation = g_operationState.curOperation;
ToolRecord& g_currentTool = g_operationState.currentTool;
ToolRecord& g_holeTool = g_operationState.holeTool;
bool& g_currentToolFeedKnown = g_operationState.currentToolFeedKnown;
double& g_dToolRadius = g_operationState.toolRadius;

namespace {

using P = MachiningParams;

constexpr ParamSlot I(ParamId id, std::int32_t P::*member) { return {id, member, nullptr}; }
constexpr ParamSlot D(ParamId id, double P::*member) { return {id, nullptr, member}; }

void transfer(std::span<const ParamSlot> set, bool load) {
  COperation* op = g_pCurOperation;
  // Without a current operation, or with an empty set, both directions do nothing.
  if (!op || set.empty()) return;
  MachiningParams& v = g_machiningParams;
  if (!load) {
    // Saving appends without looking for ids already present. If an id occurs twice, a later load
    // assigns both in list order and the last one wins.
    for (const ParamSlot& s : set) {
      // The type of the member selects the CParameter constructor, and so which of its two values
      // is filled. The new object belongs to the operation, whose DeleteContents frees it.
      op->m_params.push_back(s.intValue ? new CParameter(s.id, v.*s.intValue) : new CParameter(s.id, v.*s.doubleValue));
    }
    return;
  }
  // An operation with no parameters leaves the globals untouched, the tool radius included.
  if (op->m_params.empty()) return;
  // The radius comes from g_currentTool, not from the operation's own m_tool.
  g_dToolRadius = g_currentTool.bodyRadius;
  // A stored id outside the set is skipped, and a slot with no stored parameter keeps the value
  // g_machiningParams held before the load.
  for (const CParameter* p : op->m_params) {
    for (const ParamSlot& s : set) {
      if (s.id != p->m_id) continue;
      if (s.intValue)
        v.*s.intValue = p->m_nValue;
      else
        v.*s.doubleValue = p->m_dValue;
      // Leaves only the slot loop; the next stored parameter is then looked up from the top of the
      // table.
      break;
    }
  }
}

}  // namespace

// The row order is the order in which saving appends. The size must follow the number of rows: a
// larger one would add slots with neither member pointer set, which transfer would dereference as
// doubles.
const std::array<ParamSlot, 34> kPocketParamSet{{
    D(PRM_STEPOVER, &P::stepover),
    I(PRM_ISLANDS_LAST, &P::islandsLast),
    D(PRM_CLEARANCE_Z, &P::clearanceZ),
    D(PRM_Z_TOP, &P::zTop),
    I(PRM_EXIT_METHOD, &P::exitMethod),
    D(PRM_FINISH_STOCK, &P::finishStock),
    D(PRM_DBL_207, &P::dbl207),
    I(PRM_ENTRY_METHOD, &P::entryMethod),
    I(PRM_INT_4, &P::pocketReservedInt),
    I(PRM_CUT_DIRECTION, &P::cutDirection),
    D(PRM_RAMP_ANGLE, &P::rampAngle),
    D(PRM_MAX_CUT_DEPTH, &P::maxCutDepth),
    D(PRM_HELIX_RADIUS, &P::helixRadius),
    D(PRM_START_DISTANCE, &P::startDistance),
    D(PRM_Z_BOTTOM, &P::zBottom),
    D(PRM_EXIT_RADIUS, &P::exitRadius),
    D(PRM_EXIT_LIFT, &P::exitLift),
    I(PRM_CUT_METHOD, &P::cutMethod),
    D(PRM_CUT_ANGLE, &P::cutAngle),
    I(PRM_POCKET_STYLE, &P::pocketStyle),
    I(PRM_USE_RAPIDS, &P::useRapids),
    I(PRM_BOUNDARY_SEGMENTATION, &P::boundarySegmentation),
    D(PRM_START_X, &P::startX),
    D(PRM_START_Y, &P::startY),
    D(PRM_START_Z, &P::startZ),
    I(PRM_INT_10, &P::chordSimplification),
    I(PRM_INT_11, &P::arcFitting),
    D(PRM_DBL_217, &P::chordTolerance),
    D(PRM_DBL_218, &P::arcTolerance),
    D(PRM_DBL_219, &P::arcMaxRadius),
    D(PRM_DBL_220, &P::arcMinRadius),
    D(PRM_DBL_221, &P::arcMinLength),
    D(PRM_REMACHINE_RADIUS, &P::remachineRadius),
    D(PRM_BOTTOM_FINISH_CUT, &P::bottomFinishCut),
}};

// Rows such as PRM_Z_TOP and PRM_STEPOVER use the same members as the pocket table, so loading a
// profile overwrites what a pocket left in them.
const std::array<ParamSlot, 45> kProfileParamSet{{
    I(PRM_INT_12, &P::keepMoveKinds),
    I(PRM_CUTTER_COMPENSATION, &P::cutterCompensation),
    I(PRM_INT_14, &P::profileReservedInt),
    D(PRM_DBL_224, &P::profileReservedDouble),
    I(PRM_OFFSET_SIDE, &P::offsetSide),
    D(PRM_Z_TOP, &P::zTop),
    D(PRM_Z_BOTTOM, &P::zBottom),
    D(PRM_MAX_CUT_DEPTH, &P::maxCutDepth),
    D(PRM_DBL_225, &P::chamferDistance),
    D(PRM_DBL_226, &P::chamferDepth),
    I(PRM_LEAD_IN_TYPE, &P::leadInType),
    I(PRM_LEAD_OUT_TYPE, &P::leadOutType),
    D(PRM_LEAD_IN_DISTANCE, &P::leadInDistance),
    D(PRM_LEAD_IN_ANGLE, &P::leadInAngle),
    D(PRM_LEAD_IN_RADIUS, &P::leadInRadius),
    D(PRM_LEAD_OUT_DISTANCE, &P::leadOutDistance),
    D(PRM_LEAD_OUT_ANGLE, &P::leadOutAngle),
    D(PRM_LEAD_OUT_RADIUS, &P::leadOutRadius),
    D(PRM_START_X, &P::startX),
    D(PRM_START_Y, &P::startY),
    D(PRM_START_Z, &P::startZ),
    D(PRM_CLEARANCE_Z, &P::clearanceZ),
    D(PRM_START_DISTANCE, &P::startDistance),
    I(PRM_USE_RAPIDS, &P::useRapids),
    I(PRM_CLOSED_SIDE, &P::closedSide),
    D(PRM_DBL_233, &P::levelLift),
    D(PRM_ENTRY_X, &P::entryX),
    D(PRM_ENTRY_Y, &P::entryY),
    D(PRM_ENTRY_Z, &P::entryZ),
    I(PRM_CLOSED_DIRECTION, &P::closedDirection),
    D(PRM_FINISH_STOCK, &P::finishStock),
    I(PRM_RETURN_TO_SAFE_Z, &P::returnToSafeZ),
    I(PRM_RETURN_TO_START, &P::returnToStart),
    I(PRM_INT_20, &P::linkChains),
    I(PRM_INT_21, &P::extraSidePasses),
    D(PRM_STEPOVER, &P::stepover),
    I(PRM_INT_22, &P::retractBetweenPasses),
    I(PRM_INT_10, &P::chordSimplification),
    I(PRM_INT_11, &P::arcFitting),
    D(PRM_DBL_217, &P::chordTolerance),
    D(PRM_DBL_218, &P::arcTolerance),
    D(PRM_DBL_219, &P::arcMaxRadius),
    D(PRM_DBL_220, &P::arcMinRadius),
    D(PRM_DBL_221, &P::arcMinLength),
    I(PRM_NO_ENTRY_POINT, &P::noEntryPoint),
}};

std::span<const ParamSlot> ParamSetOf(std::int32_t kind) {
  switch (kind) {
    case OP_POCKET:
      return kPocketParamSet;
    case OP_PROFILE:
      return kProfileParamSet;
    // Other kinds, OP_FACE_MILL among them, get an empty span, on which transfer returns at once.
    default:
      return {};
  }
}

void TransferPocketParams(bool load) { transfer(kPocketParamSet, load); }
void TransferProfileParams(bool load) { transfer(kProfileParamSet, load); }

// The table follows from the kind passed in, not from the current operation's m_nKind, so the
// caller must keep the two in agreement.
void SaveOperationParams(std::int32_t kind) { transfer(ParamSetOf(kind), false); }
void LoadOperationParams(std::int32_t kind) { transfer(ParamSetOf(kind), true); }
