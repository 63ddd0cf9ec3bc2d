/*
 * Turns the chosen lines and arcs into a profile toolpath, one connected chain at a time.
 * ComputeProfileToolpath takes chains out of g_engineInput, BuildProfilePasses makes a move list
 * per side pass, and JoinPasses adds leads and links and merges those lists into one per chain.
 * EmitProfileChains runs once, after the last chain. The chains share g_currentPoint, which
 * carries the end of one to the next, so their order matters. The chamfer values must be set
 * before passes are built, because the offset distance reads them.
 */
#include "engine/profile/profile.h"

#include "engine/paths/chain.h"
#include "engine/paths/engine_state.h"
#include "engine/offset/loops.h"
#include "engine/offset/offset.h"
#include "engine/paths/path_moves.h"
#include "engine/paths/segment_lists.h"
#include "engine/profile/profile_levels.h"
#include "engine/paths/simplify.h"
#include "model/operation.h"
#include "model/operation_params.h"
#include "model/profile_codes.h"

#include <cmath>
#include <cstdlib>

ProfileState g_profileState;

// These three are aliases of fields in g_profileState, so a reset of that record changes them too.
double& g_chamferOffset = g_profileState.chamferOffset;
double& g_chamferToolAngle = g_profileState.chamferToolAngle;
double& g_chamferToolTip = g_profileState.chamferToolTip;

namespace {

// Tolerance below which a stepover or chamfer offset counts as zero and a negative pass distance
// is not mirrored.
constexpr double kZero = 1e-7;

PathMove* MoveAt(const ll_node* n) { return static_cast<PathMove*>(n->value); }

geo_point_3d EntryPoint(const MachiningParams& p) { return {p.entryX, p.entryY, p.entryZ}; }

// The tool axis's distance from the contour for a chamfer `distance` wide, cut with the
// tool's tip `depth` below the top: the cone's radius at the top less the width.
double ChamferOffset(double distance, double depth) {
  // With angle 45, depth 2, tip 0.5 and width 1 the offset is 1 * 2 + 0.5 - 1 = 1.5. A width of 3
  // would give -0.5, which becomes 0, so the axis then runs on the contour. An angle outside 0 to
  // 90 adds no slope, leaving only the tip radius.
  const double a = g_chamferToolAngle;
  const double slope = a > 0.0 && a < 90.0 ? std::tan(a * GEO_PI / 180.0) : 0.0;
  const double offset = slope * depth + g_chamferToolTip - distance;
  return offset > kZero ? offset : 0.0;
}

// Between two passes of an open chain the tool goes back to the start point: up to the
// clearance height (the pass's retract), across, and down at the entry feed.
void ReturnToStart(const PathEngineContext& context, ll_list* pass, double zFirst) {
  const MachiningParams& p = context.params;
  AddMoveToList(PositioningKind(p), {p.startX, p.startY, p.clearanceZ}, context.settings.InAirFeed, 1, pass);
  AddMoveToList(MOVE_FEED, {p.startX, p.startY, zFirst}, context.settings.EntryFeed, 1, pass);
}

// The side passes of one chain, with their lead moves and the links between them, onto
// the chain's move list. The pass lists are freed.
void JoinPasses(const PathEngineContext& context, ll_list* passes, ll_list* chainMoves, int closed,
                const geo_point_3d& start, double zFirst) {
  const MachiningParams& p = context.params;
  const CamSettings& c = context.settings;
  int count = 0;
  // Empty passes are left out of the count and do not advance index below; otherwise the last real
  // pass would not be recognised and would lose its retract.
  for (const ll_node* n = passes->head; n; n = n->next)
    if (static_cast<const ll_list*>(n->value)->count) ++count;
  int index = 0;
  while (passes->count) {
    auto* pass = static_cast<ll_list*>(ll_remove_list_item(passes, LL_HEAD, 0));
    if (pass->count == 0) {
      ll_destroy_list(pass);
      continue;
    }
    // AddLeadIn may settle the side through the pointer, and AddLeadOut then receives that value,
    // so the lead-in has to come first.
    std::int16_t side = LEAD_SIDE_UNDECIDED;
    AddLeadIn(context, pass, &side, start);
    AddLeadOut(context, pass, side);
    const bool firstPass = index == 0, lastPass = index == count - 1;
    if (p.retractBetweenPasses == 1 && !firstPass) {
      // Read after the lead-in is added, so the approach is above the lead's first point. Both
      // moves go in at the head: the clearance move, added second, is travelled first.
      const geo_point_3d f = MoveAt(pass->head)->end;
      if (p.startDistance > 0)
        AddMoveToList(PositioningKind(p), {f.x, f.y, f.z + p.startDistance}, c.AirDnFeed, 0, pass);
      AddMoveToList(PositioningKind(p), {f.x, f.y, p.clearanceZ}, c.InAirFeed, 0, pass);
    }
    // Staying down between passes means dropping the pass's final retract. An open chain that
    // returns to its start keeps it, since ReturnToStart crosses at clearance height.
    if (p.retractBetweenPasses == 0 && !lastPass) {
      if (!closed && p.returnToStart)
        ReturnToStart(context, pass, zFirst);
      else
        std::free(ll_remove_list_item(pass, LL_TAIL, 0));
    }
    SpliceList(chainMoves, pass, 1);
    ll_destroy_list(pass);
    ++index;
  }
}

}  // namespace

int BuildProfilePasses(const PathEngineContext& context, ll_list* segments, int closed, ll_list* passes) {
  if (!segments || segments->count == 0) return 1;
  const MachiningParams& p = context.params;
  const int units = context.settings.settingsUnits;
  const double accuracy = context.settings.OffsetPointCloseAccy;
  for (ll_node* n = segments->head; n; n = n->next) static_cast<PathSegment*>(n->value)->mark = 1;
  const double zLevel = static_cast<const PathSegment*>(segments->head->value)->start.z;
  g_contourZ = zLevel;
  if (p.chordSimplification) SimplifySegmentsByChord(segments, p.chordTolerance, 0, zLevel);
  if (p.arcFitting)
    FitArcsToSegments(segments, p.arcTolerance, 0, p.arcMaxRadius, p.arcMinRadius, p.arcMinLength, zLevel);
  // Without a stepover the extra passes would all lie on the same path, so only one is cut.
  const int extraPasses = std::fabs(p.stepover) <= kZero ? 0 : static_cast<std::int16_t>(p.extraSidePasses);
  // Evaluated at each call, so it sees the g_currentPoint left by the previous chain.
  auto reference = [&] { return p.returnToStart ? EntryPoint(p) : g_currentPoint; };

  // On the contour itself, tool radius, finish stock and extra side passes play no part: there is
  // exactly one pass.
  if (p.offsetSide == OFFSET_SIDE_NONE) {
    if (closed) OrientLoop(segments, p.closedDirection == CLOSED_COUNTER_CLOCKWISE ? 1 : -1, units, accuracy);
    OrientSegments(segments, closed, reference());
    ll_list* moves = ll_create_list();
    SegmentsToMoves(context, segments, 0, moves, 1);
    ll_add_list_item(passes, LL_TAIL, moves, 0);
    return 0;
  }

  // A closed chain is cut on the chosen side (inside or outside); the offset side then
  // decides its direction of travel.
  const int side = p.offsetSide == OFFSET_SIDE_LEFT ? 1 : -1;
  if (closed) {
    const bool outside = p.closedSide == CLOSED_SIDE_OUTSIDE;
    OrientLoop(segments, (side == 1) == outside ? 1 : -1, units, accuracy);
  }
  // Counts down so that the pass on the final distance is cut last. Radius 5, stock 0.5, stepover
  // 2 and two extra passes give 9.5, 7.5 and 5.5.
  for (int n = extraPasses; n >= 0; --n) {
    double distance = (p.chamferDistance != 0.0 ? g_chamferOffset : p.finishStock + context.toolRadius) +
                      n * p.stepover;
    if (!closed && p.returnToStart) OrientSegments(segments, 0, EntryPoint(p));
    int passSide = side;
    // A negative stock larger than the radius puts the path across the contour: radius 3 with
    // stock -4 gives -1, which is offset by 1 on the other side.
    if (distance < -kZero) {
      distance = -distance;
      passSide = -side;
    }
    ll_list* offset = ll_create_list();
    OffsetContour(segments, offset, passSide, closed, distance, 1, accuracy);
    OrientSegments(offset, closed, reference());
    ll_list* moves = ll_create_list();
    SegmentsToMoves(context, offset, 0, moves, 1);
    ll_add_list_item(passes, LL_TAIL, moves, 0);
    FreeSegmentList(offset);
  }
  return 0;
}

std::int16_t CreateProfileToolpath() {
  // Must precede PathEngineInput::Current(), which gathers the loaded parameters.
  LoadOperationParams(OP_PROFILE);
  ProfileOutput out;
  out.moves = g_engineOutput;
  const std::int16_t result = ComputeProfileToolpath(PathEngineInput::Current(), out);
  out.WriteBack();
  return result;
}

std::int16_t ComputeProfileToolpath(const ProfileInput& in, ProfileOutput& out) {
  const PathEngineScope scope(in, out);
  PathEngineContext context(in);
  EngineLoopList();
  MachiningParams& p = context.params;
  g_chamferToolAngle = context.tool.angle;
  g_chamferToolTip = context.tool.tipRadius;
  // Reads the two tool values assigned just above, so it has to follow them.
  g_chamferOffset = ChamferOffset(p.chamferDistance, p.chamferDepth);

  const geo_point_3d savedPoint = g_currentPoint;
  g_currentPoint = EntryPoint(p);
  ll_list* sideList = ll_create_list();
  ll_list* chains = ll_create_list();
  CleanEngineInput(g_engineInput);

  double zFirst = 0.0;
  bool haveZFirst = false;
  bool firstChain = true;
  // Ends only because ChainElements takes elements out of g_engineInput in each round.
  while (g_engineInput && g_engineInput->count) {
    g_chainList = ll_create_list();
    int closed = 0;
    ChainElements(context, &closed);
    const geo_point_3d start = firstChain ? geo_point_3d{p.startX, p.startY, p.startZ} : g_currentPoint;
    ll_list* segments = ll_create_list();
    BuildChainSegments(context, segments);
    // The height of the first chain that has segments serves all later chains, and is also the top
    // of a chamfer.
    if (!haveZFirst && segments->count) {
      zFirst = static_cast<const PathSegment*>(segments->head->value)->start.z;
      haveZFirst = true;
    }
    ll_list* passes = ll_create_list();
    BuildProfilePasses(context, segments, closed, passes);
    FreeSegmentList(segments);

    ll_list* chainMoves = ll_create_list();
    JoinPasses(context, passes, chainMoves, closed, start, zFirst);
    ll_destroy_list(passes);
    // A chain without moves leaves g_currentPoint alone, so the next one starts from the last
    // chain that was really cut.
    if (chainMoves->count) {
      g_currentPoint = MoveAt(chainMoves->tail)->end;
      ll_add_list_item(chains, LL_TAIL, chainMoves, 0);
    } else {
      ll_destroy_list(chainMoves);
    }
    // Used elements wait in sideList until the loop is over; put straight back into g_engineInput
    // they would be chained again.
    SpliceList(sideList, g_chainList, 1);
    ll_destroy_list(g_chainList);
    g_chainList = nullptr;
    firstChain = false;
  }
  if (g_engineInput) SpliceList(g_engineInput, sideList, 1);
  ll_destroy_list(sideList);

  // A chamfer is one level at the chamfer depth below the contour; the program-wide
  // depth values are the operation's own again afterwards.
  const double zTop = p.zTop, zBottom = p.zBottom, maxCutDepth = p.maxCutDepth;
  const bool chamfer = p.chamferDistance != 0.0;
  // With the contour at 0 and a chamfer depth of 2, the levels run from 0 to -2 with a maximum cut
  // of 2, hence a single level.
  if (chamfer) {
    p.zTop = zFirst;
    p.zBottom = zFirst - p.chamferDepth;
    p.maxCutDepth = p.chamferDepth;
  }
  EmitProfileChains(context, chains);
  if (chamfer) {
    p.zTop = zTop;
    p.zBottom = zBottom;
    p.maxCutDepth = maxCutDepth;
  }
  // Done before the clearance move is put in front below, so that move keeps its positioning kind.
  if (p.keepMoveKinds == 0 && g_engineOutput)
    for (ll_node* n = g_engineOutput->head; n; n = n->next) MoveAt(n)->kind = MOVE_RAPID;
  ll_destroy_list(chains);

  g_currentPoint = savedPoint;
  if (g_engineOutput && g_engineOutput->count) {
    const geo_point_3d f = MoveAt(g_engineOutput->head)->end;
    g_currentPoint = f;
    if (f.z != p.clearanceZ)
      AddMoveToList(PositioningKind(p), {f.x, f.y, p.clearanceZ}, context.settings.InAirFeed, 0, g_engineOutput);
  }
  // Copied only after the chamfer's temporary depth values have been undone.
  out.params = p;
  return 0;
}
