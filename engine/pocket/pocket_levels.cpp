/*
 * Repeats a pocket pass built at one height over the depth levels, using the move list
 * g_engineOutput as a template. ExpandDepthLevels has BuildDepthLevel copy the template for each
 * level, set the copies to that level's heights, put in the entry moves and let AddPocketExit
 * replace the last retract. The template is freed only after the last level is built; the levels
 * then take its place, top first. The warning flags live in g_pocketWork and are cleared when a
 * message is shown, so ArmPocketWarnings has to run before each operation.
 */
#include "engine/pocket/pocket_levels.h"

#include "engine/pocket/entry_moves.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/pocket/pocket_driver.h"
#include "engine/profile/profile_levels.h"
#include "engine/pocket/remachine.h"
#include "model/cam_settings.h"
#include "model/entry_method.h"
#include "model/operation_params.h"
#include "platform/win/message_box.h"

#include <cmath>
#include <cstdlib>
#include <vector>

int& g_entryWarningArmed = g_pocketWork.entryWarningArmed;

namespace {

bool& g_levelCapArmed = g_pocketWork.levelCapArmed;

PathMove* MoveAt(const ll_node* n) { return static_cast<PathMove*>(n->value); }

bool AtHeight(double z, double height) { return std::fabs(z - height) <= geo_tol(height); }

// The radius the entries are tested with: the distance the tool centre keeps from the
// walls, a little reduced so that an entry point on the tool-centre path itself is free.
double EntryFootprintRadius(const PathEngineContext& context) {
  double reach = context.toolRadius + context.params.finishStock;
  // A negative finish stock can use up the whole tool radius; the bare radius is taken then, so
  // the tested circle does not vanish.
  if (!(reach > GEO_TOL)) reach = context.toolRadius;
  // A radius of 5 with a stock of 0.5 gives 5.49945, or 5.49527 for a single contour.
  return reach * (g_pocketWork.singleContour ? 0.99914 : 0.9999);
}

PathMove* CopyMove(const PathMove* m) {
  auto* copy = static_cast<PathMove*>(std::malloc(sizeof(PathMove)));
  if (!copy) mem_alloc_error("BuildDepthLevel");
  *copy = *m;
  return copy;
}

void FreeMoves(ll_list* moves) {
  while (moves->count) std::free(ll_remove_list_item(moves, LL_HEAD, 0));
}

// The exit point of method 1 (circle of radius `distance` from the wall, left at an
// angle of lift / distance) or 2 (`distance` straight off the wall), for the last cut L
// after the move P. False when the last cut gives no direction.
bool ExitPoint(const PathMove& previous, const PathMove& last, int method, double radius, double lift, int side,
               geo_point_2d* q) {
  const geo_point_3d& e = last.end;
  const double distance = method == 1 ? radius : lift;
  geo_point_2d c;
  if (last.kind == MOVE_FEED) {
    const double dx = e.x - previous.end.x, dy = e.y - previous.end.y, len = std::hypot(dx, dy);
    if (!(len > GEO_TOL)) return false;
    // (dy, -dx) / len points to the right of travel, so side 1 goes right and -1 left: after a cut
    // along +x, a distance of 2 puts c 2 below the end.
    c = {e.x + side * distance * dy / len, e.y - side * distance * dx / len};
  } else if (last.kind == MOVE_ARC_CW || last.kind == MOVE_ARC_CCW) {
    const double r = std::hypot(e.x - last.centre.x, e.y - last.centre.y);
    if (!(r > GEO_TOL) || (method == 1 && r + geo_tol(r) < radius)) return false;
    const double k = last.kind == MOVE_ARC_CCW ? 1.0 : -1.0;
    // Right of travel is outward on a counter-clockwise arc and inward on a clockwise one; k turns
    // the radius so that side means the same as for a line.
    c = {e.x + (e.x - last.centre.x) * k * side * distance / r, e.y + (e.y - last.centre.y) * k * side * distance / r};
  } else {
    return false;
  }
  if (method == 2) {
    *q = c;
    return true;
  }
  if (!(radius > GEO_TOL)) return false;
  const geo_point_2d ep{e.x, e.y};
  const double a = geo_vector_angle(geo_vector_angle_mode::radians, &c, &ep) + side * lift / radius;
  *q = {c.x + radius * std::cos(a), c.y + radius * std::sin(a)};
  return true;
}

}  // namespace

void ArmPocketWarnings() {
  g_entryWarningArmed = 1;
  g_levelCapArmed = true;
  ArmRemachineWarning();
}

void ExpandDepthLevels(const PathEngineContext& context) {
  const MachiningParams& prm = context.params;
  if (!g_engineOutput || !g_engineOutput->count) return;
  // Written as !(a > b) so that a NaN depth is turned away too; after these returns the output is
  // still the single-height pass.
  if (!(prm.maxCutDepth > 0.0) || !std::isfinite(prm.zTop) || !std::isfinite(prm.zBottom) ||
      !std::isfinite(prm.bottomFinishCut))
    return;
  if (!(prm.zTop > prm.zBottom + geo_tol(prm.zBottom))) return;
  const bool finish = prm.bottomFinishCut > GEO_TOL && prm.bottomFinishCut + prm.zBottom < prm.zTop - geo_tol(prm.zTop);
  const double roughBottom = finish ? prm.zBottom + prm.bottomFinishCut : prm.zBottom;
  const double total = std::fabs(prm.zTop - roughBottom);
  bool capped = false;
  const int rough = ProfileLevelCount(total, prm.maxCutDepth, &capped);
  // With zTop 0, zBottom -10, a bottom finish of 1 and 3 rough levels, the step is 9 / 3 = 3 and
  // the levels lie at -3, -6, -9 and -10.
  const double step = total / rough;
  const int levels = rough + (finish ? 1 : 0);

  std::vector<ll_list*> built;
  bool failed = false;
  double zPrevious = prm.zTop;
  for (int i = 0; i < levels; ++i) {
    // The last level takes zBottom itself, so rounding in the steps cannot shift the floor.
    const double z = i == levels - 1 ? prm.zBottom : prm.zTop - (i + 1) * step;
    ll_list* level = ll_create_list();
    if (BuildDepthLevel(context, g_engineOutput, zPrevious, z, prm.startDistance, level)) failed = true;
    built.push_back(level);
    zPrevious = z;
  }
  if (capped && g_levelCapArmed) {
    g_levelCapArmed = false;
    PocketWarning(kPocketLevelsCapped);
  }
  if (failed && g_entryWarningArmed) {
    g_entryWarningArmed = 0;
    win::message_box(kEntryMethodWarning, kPocketCaption, win::MB_SYSTEMMODAL | win::MB_ICONWARNING | win::MB_OK);
  }
  FreeMoves(g_engineOutput);
  for (ll_list* level : built) {
    SpliceList(g_engineOutput, level, 1);
    ll_destroy_list(level);
  }
}

int BuildDepthLevel(const PathEngineContext& context, ll_list* moves, double zFrom, double zTo, double startDistance,
                    ll_list* out) {
  if (!moves || !moves->count || std::fabs(zFrom - zTo) <= geo_tol(zTo)) return 0;
  const MachiningParams& prm = context.params;
  const double clear = prm.clearanceZ;
  const double descentZ = g_contourZ + startDistance;
  const bool hasStartDistance = startDistance > GEO_TOL;
  const bool ramping = IsRampingEntry(prm.entryMethod);
  const double rE = EntryFootprintRadius(context);
  ll_list* level = ll_create_list();
  int result = 0;
  bool afterClearance = true, entryPending = false;
  for (const ll_node* n = moves->head; n; n = n->next) {
    PathMove* copy = CopyMove(MoveAt(n));
    if (AtHeight(copy->end.z, clear)) {
      afterClearance = true;
      entryPending = false;
      ll_add_list_item(level, LL_TAIL, copy, 0);
      continue;
    }
    // Without a start distance a descent ends at the height of the cut, so the first move after a
    // clearance move is taken for it.
    const bool descent = hasStartDistance ? AtHeight(copy->end.z, descentZ)
                                          : std::fabs(startDistance) <= GEO_TOL && afterClearance;
    afterClearance = false;
    if (descent) {
      entryPending = true;
      if (ramping) {
        ll_list* entry = ll_create_list();
        if (EntryMoves(context, copy->end, zFrom, zTo, startDistance, rE, entry)) {
          std::free(copy);
          // The entry starts with its own positioning: the move over the entry point goes.
          if (level->tail && AtHeight(MoveAt(level->tail)->end.z, clear))
            std::free(ll_remove_list_item(level, LL_TAIL, 0));
          SpliceList(level, entry, 1);
          ll_destroy_list(entry);
          continue;
        }
        ll_destroy_list(entry);
        // The entry method does not fit at this point: the straight descent below is used instead,
        // and the caller is told.
        result = 1;
      }
      // The descent stops above the floor of the level before: from -3 to -6 with a start distance
      // of 2 it ends at -1, and the next move feeds to -6.
      copy->end.z = copy->centre.z = zFrom + startDistance;
      ll_add_list_item(level, LL_TAIL, copy, 0);
      continue;
    }
    copy->end.z = copy->centre.z = zTo;
    if (entryPending) {
      // Only the first move after a descent gets the entry feed, a percentage of the base feed: 50
      // of 1000 gives 500.
      copy->feed = g_baseFeed * context.settings.EntryFeed * 0.01;
      entryPending = false;
    }
    ll_add_list_item(level, LL_TAIL, copy, 0);
  }
  AddPocketExit(context, level, zTo);
  ll_list* target = out ? out : moves;
  // The level holds copies, so the template's moves can go before the level is spliced in.
  if (!out) FreeMoves(moves);
  SpliceList(target, level, 1);
  ll_destroy_list(level);
  return result;
}

void AddPocketExit(const PathEngineContext& context, ll_list* moves, double z) {
  const MachiningParams& prm = context.params;
  if ((prm.exitMethod != 1 && prm.exitMethod != 2) || !moves || moves->count < 3) return;
  // Taken off first so that the tail is the last cut; it goes back unchanged when there is no exit
  // point.
  auto* retract = static_cast<PathMove*>(ll_remove_list_item(moves, LL_TAIL, 0));
  const PathMove& last = *MoveAt(moves->tail);
  const PathMove& previous = *MoveAt(moves->tail->prev);
  const int side = prm.cutDirection == 1 ? 1 : -1;
  geo_point_2d q;
  if (!ExitPoint(previous, last, prm.exitMethod, prm.exitRadius, prm.exitLift, side, &q)) {
    ll_add_list_item(moves, LL_TAIL, retract, 0);
    return;
  }
  const int kind = PositioningKind(prm);
  // At z -6 with a lift of 2 and a retract to 10, the tool goes to the exit point at -4, then
  // straight up to 10. The second move is left out when the lift already reaches the retract
  // height.
  const double up = z + prm.exitLift;
  AddMoveToList(kind, {q.x, q.y, up}, context.settings.AirUpFeed, 1, moves);
  if (up < retract->end.z - geo_tol(retract->end.z))
    AddMoveToList(kind, {q.x, q.y, retract->end.z}, context.settings.AirUpFeed, 1, moves);
  std::free(retract);
}

void StartSingleContourAtExtreme(ll_list* moves) {
  if (!moves || moves->count <= 6) return;
  std::vector<PathMove*> approach;
  for (int i = 0; i < 3; ++i) approach.push_back(static_cast<PathMove*>(ll_remove_list_item(moves, LL_HEAD, 0)));
  auto* retract = static_cast<PathMove*>(ll_remove_list_item(moves, LL_TAIL, 0));
  double xMax = -1e7, xMin = 1e7, yMax = -1e7, yMin = 1e7;
  std::uint32_t xMinAt = 0, yMinAt = 0, index = 0;
  for (const ll_node* n = moves->head; n; n = n->next, ++index) {
    const geo_point_3d& e = MoveAt(n)->end;
    if (e.x > xMax + geo_tol(xMax)) xMax = e.x;
    if (e.x < xMin - geo_tol(xMin)) xMin = e.x, xMinAt = index;
    if (e.y > yMax + geo_tol(yMax)) yMax = e.y;
    if (e.y < yMin - geo_tol(yMin)) yMin = e.y, yMinAt = index;
  }
  const double height = yMax - yMin;
  // A contour no wider than it is high starts at its lowest y, a wider one at its lowest x: at one
  // end of its longer side.
  const std::uint32_t chosen = xMax - xMin <= height + geo_tol(height) ? yMinAt : xMinAt;
  // Brings the moves behind the chosen one to the front: with 8 contour moves and number 5 chosen,
  // 7 and then 6 go to the head, which leaves 5 last.
  for (std::uint32_t k = 0; k + 1 < moves->count - chosen; ++k)
    ll_add_list_item(moves, LL_HEAD, ll_remove_list_item(moves, LL_TAIL, 0), 0);
  // The chosen move is the last now; the contour starts and ends at its end.
  const geo_point_3d at = MoveAt(moves->tail)->end;
  for (PathMove* m : approach) m->end.x = at.x, m->end.y = at.y;
  retract->end.x = at.x, retract->end.y = at.y;
  for (auto it = approach.rbegin(); it != approach.rend(); ++it) ll_add_list_item(moves, LL_HEAD, *it, 0);
  ll_add_list_item(moves, LL_TAIL, retract, 0);
}
