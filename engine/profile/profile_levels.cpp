/*
 * Turns finished passes into output moves: a lead-in is put before a pass and a lead-out takes the
 * place of its retract, then each chain is written once or repeated downwards in equal steps.
 * EmitProfileChains takes the chains off their list one by one and hands each to a LevelWriter,
 * which makes the approach, the cuts and the lifts between levels. Moves carry only their end
 * point, so a cut starts where the move before it ends, and g_currentPoint must follow each move
 * written. Leads have to be added before the chain is emitted, since emission empties its list.
 */
#include "engine/profile/profile_levels.h"

#include "engine/offset/offset.h"
#include "engine/paths/path_moves.h"
#include "engine/paths/segment_geometry.h"
#include "engine/profile/profile.h"
#include "model/operation_params.h"
#include "model/profile_codes.h"
#include "platform/win/message_box.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kZero = 1e-7;
constexpr double kSamePlace = 1e-5;  // first and last point of a closed pass, start point and entry

// Shared by all chains of one run: writeLevels only ever sets it, and EmitProfileChains clears it
// first and reads it at the end.
bool& g_levelsCapped = g_profileState.levelsCapped;

// A tolerance that grows with the value but never reaches zero: 1e-7 at 0, 1e-5 at 99.
double Tol(double v) { return (std::fabs(v) + 1.0) * 1e-7; }
PathMove* MoveAt(const ll_node* n) { return static_cast<PathMove*>(n->value); }
bool IsArcMove(const PathMove* m) { return m->kind == MOVE_ARC_CW || m->kind == MOVE_ARC_CCW; }
double Distance(const geo_point_3d& a, const geo_point_3d& b) { return geo_distance_3d(&a, &b); }
double Radians(double degrees) { return degrees * GEO_PI / 180.0; }

// The cut from the end of move a to the end of move b, with b's kind and centre.
PathSegment CutOf(const PathMove* a, const PathMove* b) { return {b->kind, a->end, b->end, b->centre, 1}; }

// The unit direction of travel at the start (atEnd 0) or the end (1); false when null.
bool UnitTangent(const PathSegment& s, int atEnd, geo_point_3d* u) {
  geo_point_3d point, d;
  SegmentTangent(&s, atEnd, &point, &d);
  const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A cut without extent in XY has no direction to extend a lead along. The test also keeps the
  // division below from a zero length.
  if (std::hypot(d.x, d.y) <= kZero) return false;
  *u = {d.x / length, d.y / length, d.z / length};
  return true;
}

geo_point_3d Offset(const PathSegment& t, int side, double distance, int atEnd) {
  geo_point_3d p = atEnd ? t.end : t.start;
  OffsetPoint(&t, side, distance, atEnd, &p);
  return p;
}

// The side of the cut's start whose offset point lies nearer the reference; the left
// only when strictly nearer.
std::int16_t NearerSide(const PathSegment& t, double distance, const geo_point_3d& reference) {
  return Distance(Offset(t, LEAD_SIDE_LEFT, distance, 0), reference) <
                 Distance(Offset(t, LEAD_SIDE_RIGHT, distance, 0), reference)
             ? LEAD_SIDE_LEFT
             : LEAD_SIDE_RIGHT;
}

geo_point_3d OnCircle(const geo_point_3d& c, double r, double angle) {
  return {c.x + r * std::cos(angle), c.y + r * std::sin(angle), c.z};
}
double Direction(const geo_point_3d& from, const geo_point_3d& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// Each axis is compared by itself and Z is left out, so a point and the clearance point above it
// are the same place.
bool SamePlace(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) <= kSamePlace && std::fabs(y1 - y2) <= kSamePlace;
}

// Writes one chain over its depth levels; `linked` for the linked emitter.
class LevelWriter {
 public:
  LevelWriter(const PathEngineContext& context, ll_list* output, int first, int last, bool linked)
      : p_(context.params), c_(context.settings), out_(output), first_(first), last_(last), linked_(linked) {}

  void write(ll_list* moves, double z0) {
    const MachiningParams& p = p_;
    F_ = MoveAt(moves->head)->end;
    const geo_point_3d L = MoveAt(moves->tail)->end;
    // The tail is the retract, whose XY is that of the last point reached. On a pass with leads it
    // is the lead points that are compared, so a closed contour can count as open here.
    closed_ = SamePlace(F_.x, F_.y, L.x, L.y);
    const double total = std::fabs(p.zTop - p.zBottom);
    // One pass at the built height when there is no depth to divide or no usable step. The
    // finiteness tests catch NaN, which the comparisons before them let through.
    const bool single = p.zTop <= p.zBottom + Tol(p.zBottom) || p.maxCutDepth <= kZero || !std::isfinite(total) ||
                        !std::isfinite(p.maxCutDepth);
    if (single)
      writeSingle(moves);
    else
      writeLevels(moves, z0, total);
  }

 private:
  // The output list takes over the move. The current point is updated with it because later lifts
  // start from there.
  void put(PathMove* m) {
    ll_add_list_item(out_, LL_TAIL, m, 0);
    g_currentPoint = m->end;
  }
  void put(int kind, const geo_point_3d& end, double percentage) {
    AddMoveToList(kind, end, percentage, 1, out_);
    g_currentPoint = end;
  }
  // Allocated with malloc because the lists' moves are released with std::free.
  void putCopy(const PathMove& move) {
    auto* m = static_cast<PathMove*>(std::malloc(sizeof(PathMove)));
    if (!m) mem_alloc_error("EmitDepthLevels");
    *m = move;
    put(m);
  }

  // From the clearance height down to the chain's first point. Heights: the
  // start-distance point sd above `top`, the entry feed move at `entryZ`.
  void approach(double top, double entryZ) {
    const MachiningParams& p = p_;
    const CamSettings& c = c_;
    const double clear = p.clearanceZ;
    if (linked_ && !first_) {
      // No lift and no crossing: the chain's own first move then feeds straight from the end of
      // the previous chain.
      if (!p.returnToStart) return;  // links on from where the previous chain ended
      // The previous chain ended at its cutting depth: lift before crossing to the
      // start point.
      if (g_currentPoint.z < clear - Tol(clear))
        put(PositioningKind(p), {g_currentPoint.x, g_currentPoint.y, clear}, c.AirUpFeed);
      put(PositioningKind(p), {p.startX, p.startY, clear}, c.InAirFeed);
      if (!SamePlace(p.startX, p.startY, F_.x, F_.y)) put(MOVE_FEED, {p.startX, p.startY, entryZ}, c.EntryFeed);
      return;
    }
    // The tool only goes above the first point here; the plunge itself is the chain's first move,
    // written right after by the caller.
    if (!linked_ && !first_ && !p.returnToStart) {
      put(PositioningKind(p), {F_.x, F_.y, clear}, c.InAirFeed);
      if (p.startDistance > 0) put(PositioningKind(p), {F_.x, F_.y, top + p.startDistance}, c.AirDnFeed);
      return;
    }
    const bool overFirst = !linked_ && p.noEntryPoint;
    const double x = overFirst ? F_.x : p.startX, y = overFirst ? F_.y : p.startY;
    put(PositioningKind(p), {x, y, clear}, c.InAirFeed);
    if (p.startDistance > 0) put(PositioningKind(p), {x, y, top + p.startDistance}, c.AirDnFeed);
    // When the plunge happens at the start point, the chain's first move becomes the run from
    // there to the first point at the entry depth. When both coincide, that first move is the
    // plunge and none is added here.
    if (!SamePlace(x, y, F_.x, F_.y)) put(MOVE_FEED, {x, y, entryZ}, c.EntryFeed);
  }

  void writeSingle(ll_list* moves) {
    approach(F_.z, F_.z);
    // Feeds are percentages of the base feed: with a base of 2000 and an EntryFeed of 30 the first
    // move runs at 600.
    MoveAt(moves->head)->feed = g_baseFeed * c_.EntryFeed * 0.01;
    while (moves->count) {
      auto* m = static_cast<PathMove*>(ll_remove_list_item(moves, LL_HEAD, 0));
      // The count is taken after the removal, so zero means this is the retract. Dropping it
      // leaves the tool at depth for the next chain to link on.
      if (linked_ && !last_ && moves->count == 0)
        std::free(m);
      else
        put(m);
    }
  }

  void writeLevels(ll_list* moves, double z0, double total) {
    const MachiningParams& p = p_;
    const CamSettings& c = c_;
    const double clear = p.clearanceZ;
    auto atClearance = [&](double z) { return std::fabs(z - clear) <= Tol(clear); };
    // The chain is first moved to Z top.
    const double raise = p.zTop - z0;
    // Moves ending at the clearance height, such as the retract, keep their Z; the others shift
    // together. With Z top 0 and a chain built at -10, raise is 10.
    for (ll_node* n = moves->head; n; n = n->next) {
      PathMove* m = MoveAt(n);
      if (atClearance(m->end.z)) continue;
      m->end.z += raise;
      if (IsArcMove(m)) m->centre.z += raise;
    }
    // Read again because the loop above has changed the first point's Z, from which the levels are
    // measured below.
    F_ = MoveAt(moves->head)->end;
    bool capped = false;
    const int n = ProfileLevelCount(total, p.maxCutDepth, &capped);
    if (capped) g_levelsCapped = true;
    // The steps are equal rather than full depth with a remainder: a total of 10 with a maximum of
    // 3 gives 4 levels of 2.5, at depths 2.5, 5, 7.5 and 10.
    const double s = total / n;
    const double startHeight = p.zTop + p.startDistance;
    MoveAt(moves->head)->feed = g_baseFeed * c.EntryFeed * 0.01;

    for (int i = 0; i < n; ++i) {
      const double d = (i + 1) * s;
      const double previousLevel = F_.z - i * s;
      for (ll_node* node = moves->head; node; node = node->next) {
        const PathMove* m = MoveAt(node);
        if (node == moves->head) {
          if (i == 0) {
            approach(p.zTop, p.zTop - d);
          } else {
            // A closed chain ends above its own first point and needs no crossing.
            if (!closed_) {
              // Back to the first point: the way there may cross the part, so it goes
              // over the clearance height.
              if (g_currentPoint.z < clear - Tol(clear))
                put(PositioningKind(p), {g_currentPoint.x, g_currentPoint.y, clear}, c.AirUpFeed);
              put(PositioningKind(p), {F_.x, F_.y, clear}, c.InAirFeed);
              // Down at rapid rate no lower than the level already cut.
              if (!p.returnToSafeZ)
                put(PositioningKind(p), {F_.x, F_.y, previousLevel + std::fmax(p.levelLift, 0.0)}, c.AirDnFeed);
            }
            // Brings the tool from the clearance height, or from a lift higher than the start
            // distance, down to the start distance above the last level. With the last level at
            // -2.5, a lift of 5 and a start distance of 2, it goes from 2.5 to -0.5 before the
            // entry feed takes over.
            if (p.returnToSafeZ || p.startDistance < p.levelLift - Tol(p.levelLift))
              put(PositioningKind(p), {F_.x, F_.y, previousLevel + p.startDistance}, c.AirDnFeed);
          }
        }
        // The chain itself stays at Z top as the pattern for all levels. Each copy is lowered by
        // the full depth of its level, so no rounding adds up from one level to the next.
        PathMove copy = *m;
        copy.axis = {0.0, 0.0, 1.0};
        if (!node->next) {
          // The end of a level: a lift to the next one, or the retract after the last.
          if (i < n - 1) {
            // A negative lift means no move at all between levels: the tool feeds on from the end
            // of the level.
            if (!p.returnToSafeZ && p.levelLift < -kZero) continue;
            copy.end.z = p.returnToSafeZ ? clear : g_currentPoint.z + p.levelLift;
          } else {
            if (linked_ && !last_) continue;
            copy.end.z = clear;
          }
        } else if (linked_ ? m->end.z < clear - Tol(clear) : !atClearance(m->end.z)) {
          const bool atStartHeight = !linked_ && std::fabs(m->end.z - startHeight) <= Tol(startHeight);
          const double down = atStartHeight ? d - s : d;
          copy.end.z -= down;
          // An arc's centre has to go down with its end point; other moves have no use for a
          // centre, so it is cleared.
          if (IsArcMove(m))
            copy.centre.z -= down;
          else
            copy.centre = {0.0, 0.0, 0.0};
        }
        putCopy(copy);
      }
    }
    while (moves->count) std::free(ll_remove_list_item(moves, LL_HEAD, 0));
  }

  const MachiningParams& p_;
  const CamSettings& c_;
  ll_list* out_;
  int first_, last_;
  bool linked_;
  // The chain's first point. Set by write and refreshed by writeLevels once the chain has been
  // raised, so it must not be kept from before that.
  geo_point_3d F_{};
  bool closed_ = false;
};

void EmitChain(const PathEngineContext& context, ll_list* moves, ll_list* output, int first, int last, double z0,
               bool linked) {
  if (!moves || moves->count == 0) return;
  // The moves are freed even without an output, so the caller always gets back an empty list and
  // has only the list itself to release.
  if (!output) {
    while (moves->count) std::free(ll_remove_list_item(moves, LL_HEAD, 0));
    return;
  }
  LevelWriter(context, output, first, last, linked).write(moves, z0);
}

}  // namespace

void AddLeadIn(const PathEngineContext& context, ll_list* pass, std::int16_t* side, geo_point_3d start) {
  const MachiningParams& p = context.params;
  // The offset side is taken as the engine's side as it is; the compensation names
  // the side of the path the tool runs on.
  if (p.offsetSide == OFFSET_SIDE_LEFT)
    *side = LEAD_SIDE_RIGHT;
  else if (p.offsetSide == OFFSET_SIDE_RIGHT)
    *side = LEAD_SIDE_LEFT;
  else if (p.cutterCompensation == COMPENSATION_LEFT)
    *side = LEAD_SIDE_LEFT;
  else if (p.cutterCompensation == COMPENSATION_RIGHT)
    *side = LEAD_SIDE_RIGHT;
  if (!pass || pass->count < 2) return;

  PathMove* first = MoveAt(pass->head);
  // The first move only brings the tool to the first point, so the first cut runs from its end to
  // the end of the second move.
  const PathSegment t = CutOf(first, MoveAt(pass->head->next));
  const geo_point_3d S = t.start;
  const double distance = p.leadInDistance;
  const double feed = context.settings.RegFeed;
  switch (p.leadInType) {
    case LEAD_PERPENDICULAR:  // onto the first point
      if (std::fabs(distance) <= kZero) break;
      if (*side == LEAD_SIDE_UNDECIDED) *side = NearerSide(t, distance, start);
      // The old first move already ends at the first point. With a new point put before it, it
      // becomes the lead line itself.
      AddMoveToList(MOVE_FEED, Offset(t, *side, distance, 0), feed, 0, pass);
      break;
    case LEAD_TANGENT_LINE: {  // along the first cut's tangent
      geo_point_3d u;
      if (std::fabs(distance) <= kZero || !UnitTangent(t, 0, &u)) break;
      // Steps back from the first point against the travel: at (10, 0) heading along +X, a
      // distance of 5 starts the lead at (5, 0).
      AddMoveToList(MOVE_FEED, {S.x - distance * u.x, S.y - distance * u.y, S.z}, feed, 0, pass);
      break;
    }
    case LEAD_TANGENT_ARC: {  // arriving tangent to the first cut
      const double R = p.leadInRadius, A = p.leadInAngle;
      if (std::fabs(R) <= kZero || std::fabs(A) <= kZero) break;
      geo_point_3d C;
      if (*side == LEAD_SIDE_UNDECIDED) {
        // The arc centres are compared at the lead radius, and a tie goes to the left here, while
        // NearerSide gives it to the right.
        const geo_point_3d left = Offset(t, LEAD_SIDE_LEFT, R, 0), right = Offset(t, LEAD_SIDE_RIGHT, R, 0);
        *side = Distance(left, start) <= Distance(right, start) ? LEAD_SIDE_LEFT : LEAD_SIDE_RIGHT;
        C = *side == LEAD_SIDE_LEFT ? left : right;
      } else {
        C = Offset(t, *side, R, 0);
      }
      const int kind = *side == LEAD_SIDE_RIGHT ? MOVE_ARC_CW : MOVE_ARC_CCW;
      // Turns back from the first point against the arc's rotation. Heading along +X into (0, 0)
      // with the right side, radius 5 and angle 90, the centre is (0, -5), the angle goes from 90
      // to 180 degrees and the arc starts at (-5, -5).
      const double a = Direction(C, S) + (kind == MOVE_ARC_CW ? 1 : -1) * Radians(A);
      const geo_point_3d Q = OnCircle(C, R, a);
      // The old first move becomes the arc: its end is already the first point, so only kind and
      // centre change. This must come before the tangent below, which reads the new kind.
      first->kind = static_cast<std::int16_t>(kind);
      first->centre = C;
      AddMoveToList(MOVE_FEED, Q, feed, 0, pass);
      geo_point_3d u;
      // An optional straight run into the arc. It is added after Q because each insertion goes to
      // the head, so the last one added is travelled first.
      if (std::fabs(distance) > kZero && UnitTangent({first->kind, Q, S, C, 1}, 0, &u))
        AddMoveToList(MOVE_FEED, {Q.x - distance * u.x, Q.y - distance * u.y, Q.z}, feed, 0, pass);
      break;
    }
    default:
      break;
  }
  // No lead, the tangent line, and a lead-in left out decide no side: take the side
  // facing the start point, so that a lead-out on the side of the lead-in can follow.
  if (*side == LEAD_SIDE_UNDECIDED) *side = NearerSide(t, 1.0, start);
}

void AddLeadOut(const PathEngineContext& context, ll_list* pass, std::int16_t side) {
  const MachiningParams& p = context.params;
  const CamSettings& c = context.settings;
  const int type = p.leadOutType;
  if (!pass || pass->count < 4) return;
  const double distance = p.leadOutDistance, R = p.leadOutRadius, A = p.leadOutAngle;
  const bool straight = type == LEAD_PERPENDICULAR || type == LEAD_TANGENT_LINE;
  if (straight) {
    if (std::fabs(distance) <= kZero) return;
  } else if (type == LEAD_TANGENT_ARC) {
    if (std::fabs(R) <= kZero || std::fabs(A) <= kZero) return;
  } else {
    return;
  }
  // The tangent line follows the last cut and needs no side; the other two would have no direction
  // to leave in.
  if (type != LEAD_TANGENT_LINE && side != LEAD_SIDE_RIGHT && side != LEAD_SIDE_LEFT) return;

  // The last cut ends where the retract starts.
  const PathSegment t = CutOf(MoveAt(pass->tail->prev->prev), MoveAt(pass->tail->prev));
  const geo_point_3d E = t.end;
  const double feed = c.RegFeed, clear = p.clearanceZ;
  if (straight) {
    geo_point_3d P = E, u;
    if (type == LEAD_PERPENDICULAR)
      P = Offset(t, side, distance, 1);
    else if (UnitTangent(t, 1, &u))
      P = {E.x + distance * u.x, E.y + distance * u.y, E.z};
    else
      return;
    // Removed only now that the lead-out point is known: each early return above leaves the pass
    // with its retract.
    std::free(ll_remove_list_item(pass, LL_TAIL, 0));
    AddMoveToList(MOVE_FEED, P, feed, 1, pass);
    AddMoveToList(MOVE_RAPID, {P.x, P.y, clear}, c.AirUpFeed, 1, pass);
    return;
  }
  const geo_point_3d C = Offset(t, side, R, 1);
  const int kind = side == LEAD_SIDE_RIGHT ? MOVE_ARC_CW : MOVE_ARC_CCW;
  // Turns onwards in the arc's rotation, the opposite sign to the lead-in. Leaving (0, 0) along +X
  // on the right with radius 5 and angle 90, the centre is (0, -5) and the arc ends at (5, -5).
  const geo_point_3d Q = OnCircle(C, R, Direction(C, E) + (side == LEAD_SIDE_RIGHT ? -1 : 1) * Radians(A));
  std::free(ll_remove_list_item(pass, LL_TAIL, 0));
  AddArcMoveToList(kind, Q, C, feed, 1, pass);
  // The retract rises from the arc's end unless the straight run below moves this point further
  // on.
  geo_point_3d lastPoint = Q, u;
  if (std::fabs(distance) > kZero && UnitTangent({static_cast<std::int16_t>(kind), E, Q, C, 1}, 1, &u)) {
    lastPoint = {Q.x + distance * u.x, Q.y + distance * u.y, Q.z};
    AddMoveToList(MOVE_FEED, lastPoint, feed, 1, pass);
  }
  AddMoveToList(PositioningKind(p), {lastPoint.x, lastPoint.y, clear}, c.AirUpFeed, 1, pass);
}

void EmitProfileChains(const PathEngineContext& context, ll_list* chains) {
  if (!chains) return;
  g_levelsCapped = false;
  int first = 1;
  while (chains->count) {
    auto* moves = static_cast<ll_list*>(ll_remove_list_item(chains, LL_HEAD, 0));
    if (moves && moves->count) {
      int last = 1;
      // Empty or null lists do not count as later chains; otherwise one at the end would keep the
      // last real chain from retracting when linked.
      for (const ll_node* n = chains->head; n; n = n->next) {
        const auto* next = static_cast<const ll_list*>(n->value);
        if (next && next->count) last = 0;
      }
      // Taken before emission, because writeLevels shifts the chain by the difference between Z
      // top and this height.
      const double z0 = MoveAt(moves->head)->end.z;
      if (context.params.linkChains)
        EmitLinkedDepthLevels(context, moves, g_engineOutput, first, last, z0);
      else
        EmitDepthLevels(context, moves, g_engineOutput, first, z0);
      // Cleared only after a chain has been written, so empty lists at the front do not use up the
      // first approach.
      first = 0;
    }
    // Emission has already emptied the list, so for a written chain this releases only the list
    // itself.
    FreeMoveList(moves);
  }
  if (g_levelsCapped) win::message_box(kProfileLevelsCapped.text, {}, win::MB_OK | win::MB_ICONWARNING);
}

void EmitDepthLevels(const PathEngineContext& context, ll_list* moves, ll_list* output, int first, double z0) {
  // Last is fixed at 1, though the unlinked writer retracts after every chain anyway.
  EmitChain(context, moves, output, first, 1, z0, false);
}

void EmitLinkedDepthLevels(const PathEngineContext& context, ll_list* moves, ll_list* output, int first, int last,
                           double z0) {
  EmitChain(context, moves, output, first, last, z0, true);
}

int ProfileLevelCount(double total, double maxDepth, bool* capped) {
  *capped = false;
  const double q = total / maxDepth;
  // Written as a negation so that NaN is capped too, as is the infinity from a zero maximum. It
  // also keeps the conversion to int below within range.
  if (!(q <= kMaxProfileLevels + kZero)) {
    *capped = true;
    return kMaxProfileLevels;
  }
  int n = static_cast<int>(q);
  // Rounds up unless the quotient is a whole number within the tolerance: 10 / 3 gives 4, and 0.3
  // / 0.1, which comes out just under 3, gives 3. A quotient of 4.00000001 stays at 4.
  if (std::fabs(q - n) > kZero) ++n;
  return n < 1 ? 1 : n;
}

void FreeMoveList(ll_list* moves) {
  if (!moves) return;
  while (moves->count) std::free(ll_remove_list_item(moves, LL_HEAD, 0));
  ll_destroy_list(moves);
}
