/*
 * Builds the moves that lead the tool down into the material, and derives pre-drilling moves from
 * finished output. EntryMoves chooses by entry method; straight ramps, curved ramps and helixes
 * try 36 directions around the entry point and take the first whose swept tool outline stays clear
 * of the walls in g_pocketWork. Each outline is a temporary segment list made by ToolFootprint,
 * whose segment order the hit tests depend on. A return of 0 means that no entry was made and
 * nothing was appended. AddPreDrilledHoles stands apart: it reads g_engineOutput, so the path must
 * be in place before it is called.
 */
#include "engine/pocket/entry_moves.h"

#include "engine/offset/offset.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/paths/segment_lists.h"
#include "engine/paths/segment_geometry.h"
#include "model/cam_settings.h"
#include "model/entry_method.h"
#include "model/operation_params.h"

#include <cmath>
#include <cstdlib>

// An alias for the field, not a second pointer, so resetting one name resets the other.
ll_list*& g_preDrillList = g_pocketWork.preDrillList;

void FreePreDrillList(ll_list*& list) {
  if (!list) return;
  while (list->count) std::free(ll_remove_list_item(list, LL_HEAD, 0));
  ll_destroy_list(list);
  // Cleared through the reference, so a second call finds null and does nothing.
  list = nullptr;
}

namespace {

constexpr int kDirections = 36;
// Together with kDirections this must make one full turn: 36 * 10 = 360.
constexpr double kDirectionStep = 10.0;  // degrees

double Squared2D(const geo_point_3d& a, const geo_point_3d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Below the squared radius by more than its tolerance.
bool InsideSquared(double d2, double r2) { return d2 < r2 - (std::fabs(r2) + 1.0) * 1e-10; }

std::vector<const PathSegment*> SegmentList(const ll_list* list) {
  std::vector<const PathSegment*> out;
  if (list)
    for (const ll_node* n = list->head; n; n = n->next) out.push_back(static_cast<const PathSegment*>(n->value));
  return out;
}

// The start of the first segment and the end of every segment.
std::vector<geo_point_3d> LoopVertices(const ll_list* loop) {
  // A closed loop yields its first vertex twice, which merely repeats one test.
  std::vector<geo_point_3d> out;
  if (!loop || !loop->head) return out;
  out.push_back(static_cast<const PathSegment*>(loop->head->value)->start);
  for (const ll_node* n = loop->head; n; n = n->next) out.push_back(static_cast<const PathSegment*>(n->value)->end);
  return out;
}

// More than one crossing of one loop segment with the footprint's outline.
bool CrossesFootprint(const ll_list* loop, const std::vector<const PathSegment*>& outline) {
  for (const ll_node* n = loop->head; n; n = n->next) {
    const auto* s = static_cast<const PathSegment*>(n->value);
    int sum = 0;
    for (const PathSegment* f : outline) {
      geo_point_2d a, b;
      int count = 0;
      IntersectSegments(s, f, &a, &b, &count);
      sum += count;
    }
    // Two crossings mean that a wall passes through the outline, perhaps with no vertex inside. A
    // single one is either a touch, which is allowed, or a wall ending inside, which the callers'
    // vertex tests find.
    if (sum > 1) return true;
  }
  return false;
}

PathSegment NewOutlineSegment(int kind, const geo_point_3d& start, const geo_point_3d& end,
                              const geo_point_3d& centre) {
  return {static_cast<std::int16_t>(kind), start, end, centre, 1};
}

void Add(ll_list* out, const PathSegment& s) { ll_add_list_item(out, LL_TAIL, NewSegment(s), 0); }

// The walls the entries are tested against.
const ll_list* Walls() { return g_pocketWork.linkTestList; }

// Tries the line footprint from P towards each of the 36 directions at distance `length`;
// the direction index of the first free one, or -1.
int FirstFreeLineDirection(const geo_point_3d& p, double length, double rE) {
  // Directions run counter-clockwise from +x, so the lowest free angle wins even if a later one
  // has more room; index 9, for example, points along +y.
  for (int k = 0; k < kDirections; ++k) {
    const double a = geo_degrees_to_radians(kDirectionStep * k);
    const geo_point_3d c{p.x + length * std::cos(a), p.y + length * std::sin(a), p.z};
    const PathSegment line = NewOutlineSegment(SEG_LINE, p, c, {0, 0, 0});
    ll_list* footprint = ll_create_list();
    ToolFootprint(&line, rE, footprint);
    const int hit = FootprintHitsRegion(footprint);
    FreeSegmentList(footprint);
    if (!hit) return k;
  }
  return -1;
}

// The positioning to the ramp's start and the descent to the start distance above it.
void AddRampApproach(const PathEngineContext& context, const geo_point_3d& s, double zFrom, double startDistance,
                     ll_list* out) {
  const MachiningParams& prm = context.params;
  const CamSettings& cam = context.settings;
  const int kind = PositioningKind(prm);
  // Sideways travel happens at the clearance height; only then does the tool go down, straight
  // above the ramp's start.
  AddMoveToList(kind, {s.x, s.y, prm.clearanceZ}, cam.InAirFeed, 1, out);
  AddMoveToList(kind, {s.x, s.y, zFrom + startDistance}, cam.AirDnFeed, 1, out);
}

int PiecesFor(double length, int units) {
  const double n = std::ceil(length / RampStepLength(units));
  // Written as a negation so that NaN is caught too, and placed before the cast so that a huge
  // count cannot overflow. The value one above the limit tells the caller to refuse the entry.
  if (!(n <= kMaxEntryPoints)) return kMaxEntryPoints + 1;
  return n < 3.0 ? 3 : static_cast<int>(n);
}

bool Differs(double zFrom, double zTo) { return std::fabs(zFrom - zTo) > geo_tol(zTo); }

}  // namespace

// 2.032 is 0.08 * 25.4, the same step in either unit.
double RampStepLength(int units) { return units == UNITS_INCH ? 0.08 : 2.032; }

int EntryMoves(const PathEngineContext& context, const geo_point_3d& p, double zFrom, double zTo, double startDistance,
               double rE, ll_list* out) {
  const MachiningParams& prm = context.params;
  const CamSettings& cam = context.settings;
  const double dz = zFrom - zTo;
  if (!out || !IsRampingEntry(prm.entryMethod) || !Differs(zFrom, zTo)) return 0;
  const int kind = PositioningKind(prm);
  switch (prm.entryMethod) {
    case ENTRY_OPEN_SIDE:
      // The configured start position is used instead of p, and the tool goes straight to the
      // final depth there with no wall test.
      AddMoveToList(kind, {prm.startX, prm.startY, prm.clearanceZ}, cam.InAirFeed, 1, out);
      AddMoveToList(kind, {prm.startX, prm.startY, zTo}, cam.AirDnFeed, 1, out);
      return 1;
    case ENTRY_STRAIGHT_RAMP: {
      geo_point_3d s;
      if (!StraightRampStart(p, zFrom, zTo, prm.rampAngle, rE, &s)) return 0;
      AddRampApproach(context, s, zFrom, startDistance, out);
      // Feeds through the start distance down to zFrom. The sloping move from s to p is not added
      // here, so the path has to continue to p at zTo.
      AddMoveToList(MOVE_FEED, s, cam.EntryFeed, 1, out);
      return 1;
    }
    default:
      break;
  }
  const double r = prm.helixRadius;
  std::vector<geo_point_3d> points;
  if (prm.entryMethod == ENTRY_CURVED_RAMP) {
    // The curve is at most a quarter circle, so the depth may not exceed its radius apart from
    // rounding.
    if (!(r > GEO_TOL) || dz - geo_tol(dz) > r) return 0;
    // For r = 10 and dz = 5 the angle is acos(0.5), or 60 degrees, and the curve is 10.47 long; in
    // millimetre settings that makes ceil(10.47 / 2.032) = 6 pieces.
    const double theta = std::acos((r - dz) / r);
    const int n = PiecesFor(theta * r, cam.settingsUnits);
    if (n > kMaxEntryPoints || !CurvedRampPoints(p, zFrom, zTo, r, n, rE, &points)) return 0;
  } else {
    // For a helix the ramp angle is the sweep seen from above, and the pieces are counted on that
    // flat arc without the depth. A sweep of 90 degrees at radius 5 is 7.85 long, giving 4 pieces
    // in millimetre settings.
    const int n = PiecesFor(geo_degrees_to_radians(prm.rampAngle) * r, cam.settingsUnits);
    if (n > kMaxEntryPoints || !HelixPoints(p, zFrom, zTo, r, prm.rampAngle, n, rE, &points)) return 0;
  }
  // A successful point builder stores at least the start, so front() is valid here.
  AddRampApproach(context, points.front(), zFrom, startDistance, out);
  for (const geo_point_3d& q : points) AddMoveToList(MOVE_FEED, q, cam.EntryFeed, 1, out);
  return 1;
}

int StraightRampStart(const geo_point_3d& p, double zFrom, double zTo, double angle, double rE, geo_point_3d* s) {
  const double dz = zFrom - zTo;
  if (!Differs(zFrom, zTo) || !(angle > GEO_TOL && angle < 180.0 - 181e-7)) return 0;
  // At a right angle the ramp has no horizontal length, so the start lies directly above p and no
  // direction is searched.
  if (std::fabs(angle - 90.0) <= 91e-7) {
    *s = {p.x, p.y, zFrom};
    return 1;
  }
  // Angles beyond 90 are mirrored, as the direction comes from the search: 150 gives the same ramp
  // as 30.
  if (angle > 90.0 + 91e-7) angle = 180.0 - angle;
  // The horizontal reach of the slope: a depth of 5 takes 5 at 45 degrees and 8.66 at 30.
  const double length = dz / std::tan(geo_degrees_to_radians(angle));
  if (!(std::fabs(length) > GEO_TOL) || !std::isfinite(length)) return 0;
  const int k = FirstFreeLineDirection(p, length, rE);
  if (k < 0) return 0;
  const double a = geo_degrees_to_radians(kDirectionStep * k);
  *s = {p.x + length * std::cos(a), p.y + length * std::sin(a), zFrom};
  return 1;
}

int CurvedRampPoints(const geo_point_3d& p, double zFrom, double zTo, double radius, int n, double rE,
                     std::vector<geo_point_3d>* out) {
  const double dz = zFrom - zTo;
  if (!Differs(zFrom, zTo) || !(radius > GEO_TOL) || n < 1) return 0;
  const double theta = std::acos((radius - dz) / radius);
  // Horizontal reach of the curve, equal to radius * sin(theta): for radius 10 and dz 5 it is
  // sqrt(15 * 5) = 8.66. Seen from above the curve is a straight line, so the line footprint
  // serves for the wall test.
  const double h = std::sqrt((2.0 * radius - dz) * dz);
  if (!(std::fabs(h) > GEO_TOL)) return 0;
  const int k = FirstFreeLineDirection(p, h, rE);
  if (k < 0) return 0;
  const double psi = geo_degrees_to_radians(kDirectionStep * k);
  out->push_back({p.x + h * std::cos(psi), p.y + h * std::sin(psi), zFrom});
  for (int i = 1; i < n; ++i) {
    // phi is measured from the bottom of the circle and shrinks towards p, where the curve runs
    // level. With theta at 60 degrees and n = 6 it takes 50, 40, 30, 20 and 10; p itself, at 0, is
    // left out.
    const double phi = (n - i) * theta / n;
    out->push_back({p.x + radius * std::sin(phi) * std::cos(psi), p.y + radius * std::sin(phi) * std::sin(psi),
                    zTo + (1.0 - std::cos(phi)) * radius});
  }
  return 1;
}

int HelixPoints(const geo_point_3d& p, double zFrom, double zTo, double radius, double angle, int n, double rE,
                std::vector<geo_point_3d>* out) {
  const double dz = zFrom - zTo;
  if (!Differs(zFrom, zTo) || !(radius > GEO_TOL) || !(angle > GEO_TOL) || n < 1) return 0;
  // With the centre straight below p in y, p sits at 90 degrees on the circle, which is why the
  // angles below count back from 450 (90 plus a full turn).
  const geo_point_3d c0{p.x, p.y - radius, p.z};
  // A sweep of 90 starts at 360, folded to 0, and a sweep of 30 starts at 420, folded to 60; both
  // run counter-clockwise up to p.
  double a0 = 450.0 - angle;
  if (a0 >= 360.0 - 361e-7) a0 -= 360.0;
  const double a0r = geo_degrees_to_radians(a0);
  const geo_point_3d s0{c0.x + radius * std::cos(a0r), c0.y + radius * std::sin(a0r), p.z};
  int chosen = -1;
  // The whole arc is turned about p, so every candidate still ends there.
  for (int k = 0; k < kDirections && chosen < 0; ++k) {
    PathSegment arc = NewOutlineSegment(SEG_ARC_CCW, s0, p, c0);
    RotatePointAbout(&arc.start, p, kDirectionStep * k, false);
    RotatePointAbout(&arc.end, p, kDirectionStep * k, false);
    RotatePointAbout(&arc.centre, p, kDirectionStep * k, false);
    ll_list* footprint = ll_create_list();
    ToolFootprint(&arc, rE, footprint);
    if (!ArcFootprintHitsRegion(footprint, radius, rE)) chosen = k;
    FreeSegmentList(footprint);
  }
  if (chosen < 0) return 0;
  const double turn = kDirectionStep * chosen;
  geo_point_3d s = s0;
  RotatePointAbout(&s, p, turn, false);
  out->push_back({s.x, s.y, zFrom});
  for (int i = 1; i < n; ++i) {
    // Angle and height advance in equal steps, giving an even descent. For a sweep of 90 and n = 4
    // the angles are 382.5, 405 and 427.5, at 3/4, 1/2 and 1/4 of dz above zTo; p itself is not
    // stored.
    const double b = geo_degrees_to_radians(450.0 - (n - i) * angle / n);
    geo_point_3d q{c0.x + radius * std::cos(b), c0.y + radius * std::sin(b), zTo + (n - i) * dz / n};
    // The same turn as the tested footprint, or the points would leave the area found free.
    RotatePointAbout(&q, p, turn, false);
    out->push_back(q);
  }
  return 1;
}

void RotatePointAbout(geo_point_3d* p, const geo_point_3d& centre, double angle, bool inRadians) {
  if (std::fabs(angle) <= GEO_TOL) return;
  const double a = inRadians ? angle : geo_degrees_to_radians(angle);
  const double c = std::cos(a), s = std::sin(a);
  // Both offsets are taken before p is written, since the new y also depends on the old x.
  const double dx = p->x - centre.x, dy = p->y - centre.y;
  p->x = centre.x + dx * c - dy * s;
  p->y = centre.y + dx * s + dy * c;
}

void ToolFootprint(const PathSegment* segment, double radius, ll_list* out) {
  if (!segment || !out) return;
  if (segment->kind == SEG_LINE) {
    geo_point_3d aR, bR, aL, bL;
    OffsetPoint(segment, 1, radius, 0, &aR);
    OffsetPoint(segment, 1, radius, 1, &bR);
    OffsetPoint(segment, -1, radius, 0, &aL);
    OffsetPoint(segment, -1, radius, 1, &bL);
    // The order is side, end cap, other side back, start cap, forming a closed outline. The hit
    // tests pick these by position, and they read the tool radius from the caps, whose centres are
    // the segment's ends.
    Add(out, NewOutlineSegment(SEG_LINE, aR, bR, {0, 0, 0}));
    Add(out, NewOutlineSegment(SEG_ARC_CCW, bR, bL, segment->end));
    Add(out, NewOutlineSegment(SEG_LINE, bL, aL, {0, 0, 0}));
    Add(out, NewOutlineSegment(SEG_ARC_CCW, aL, aR, segment->start));
    return;
  }
  if (!IsArcSegment(segment)) return;
  const geo_point_3d& c = segment->centre;
  const double rho = SegmentRadius(segment);
  // The list stays empty here, which the loop tests report as a hit.
  if (rho <= GEO_TOL) return;
  auto scaled = [&](const geo_point_3d& q, double to) {
    const double f = to / rho;
    return geo_point_3d{c.x + (q.x - c.x) * f, c.y + (q.y - c.y) * f, c.z};
  };
  const int kind = segment->kind;
  const int opposite = kind == SEG_ARC_CCW ? SEG_ARC_CW : SEG_ARC_CCW;
  const geo_point_3d oS = scaled(segment->start, rho + radius), oE = scaled(segment->end, rho + radius);
  // If the tool is larger than the arc's radius the factor turns negative and the point falls
  // beyond the centre: radius 3 with tool radius 5 puts it 2 away on the far side.
  const geo_point_3d iS = scaled(segment->start, rho - radius), iE = scaled(segment->end, rho - radius);
  Add(out, NewOutlineSegment(kind, oS, oE, c));
  Add(out, NewOutlineSegment(kind, oE, iE, segment->end));
  // With equal radii the inner arc shrinks to the centre point and is left out, so an arc
  // footprint has three or four segments.
  if (std::fabs(rho - radius) > geo_tol(radius)) Add(out, NewOutlineSegment(opposite, iE, iS, c));
  Add(out, NewOutlineSegment(kind, iS, oS, segment->start));
}

int FootprintHitsRegion(const ll_list* footprint) {
  const ll_list* walls = Walls();
  // Without walls nothing can be hit, so the first direction tried is taken.
  if (!walls || !walls->count) return 0;
  for (const ll_node* n = walls->head; n; n = n->next)
    if (LineFootprintHitsLoop(footprint, static_cast<const ll_list*>(n->value))) return 1;
  return 0;
}

int ArcFootprintHitsRegion(const ll_list* footprint, double arcRadius, double toolRadius) {
  const ll_list* walls = Walls();
  if (!walls || !walls->count) return 0;
  for (const ll_node* n = walls->head; n; n = n->next)
    if (ArcFootprintHitsLoop(footprint, static_cast<const ll_list*>(n->value), arcRadius, toolRadius)) return 1;
  return 0;
}

int LineFootprintHitsLoop(const ll_list* footprint, const ll_list* loop) {
  const std::vector<const PathSegment*> f = SegmentList(footprint);
  // An outline of unexpected size blocks the direction rather than passing as free.
  if (f.size() != 4) return 1;
  if (!loop || !loop->head) return 0;
  const double r2 = Squared2D(f[1]->start, f[1]->centre);
  const geo_point_3d aR = f[0]->start;
  const geo_point_2d from{aR.x, aR.y}, to{f[0]->end.x, f[0]->end.y};
  // Turning everything by -tau about aR lays the strip between the sides parallel to the x axis,
  // so that a comparison with four limits is enough.
  const double tau = geo_vector_angle(geo_vector_angle_mode::radians, &from, &to);
  geo_point_3d bR = f[0]->end, bL = f[2]->start;
  RotatePointAbout(&bR, aR, -tau, true);
  RotatePointAbout(&bL, aR, -tau, true);
  const double xMin = std::fmin(aR.x, bR.x), xMax = std::fmax(aR.x, bR.x);
  const double yMin = std::fmin(aR.y, bL.y), yMax = std::fmax(aR.y, bL.y);
  for (geo_point_3d v : LoopVertices(loop)) {
    // The caps are tested as full discs, and before v is turned, because their centres are still
    // in the original position.
    if (InsideSquared(Squared2D(v, f[1]->centre), r2) || InsideSquared(Squared2D(v, f[3]->centre), r2)) return 1;
    RotatePointAbout(&v, aR, -tau, true);
    // The limits are pulled in by the tolerance, so a vertex lying on the edge is no hit and the
    // tool may touch a wall.
    if (xMin + geo_tol(xMin) < v.x && v.x < xMax - geo_tol(xMax) && yMin + geo_tol(yMin) < v.y &&
        v.y < yMax - geo_tol(yMax))
      return 1;
  }
  // Still needed when no vertex lies inside, since a long wall can cross the strip from side to
  // side.
  return CrossesFootprint(loop, f) ? 1 : 0;
}

int ArcFootprintHitsLoop(const ll_list* footprint, const ll_list* loop, double arcRadius, double toolRadius) {
  const std::vector<const PathSegment*> f = SegmentList(footprint);
  if (f.size() != 3 && f.size() != 4) return 1;
  if (!loop || !loop->head) return 0;
  const PathSegment* outer = f[0];
  const PathSegment* endCap = f[1];
  const PathSegment* inner = f.size() == 4 ? f[2] : nullptr;
  const PathSegment* startCap = f.back();
  const geo_point_3d& c = outer->centre;
  const double ro2 = Squared2D(outer->start, c);
  const double r2 = Squared2D(endCap->start, endCap->centre);
  const double ri2 = inner ? Squared2D(inner->start, c) : 0.0;
  const double aS = AngleFromCentre(c, outer->start), aE = AngleFromCentre(c, outer->end);
  // A tool wider than the arc's radius covers the centre and leaves no hole. Arc radius 5 with
  // tool radius 2 sweeps a ring from 3 to 7, whereas 2 with 3 fills everything out to 5.
  const bool solid = !inner || arcRadius < toolRadius - geo_tol(toolRadius);
  for (const geo_point_3d& v : LoopVertices(loop)) {
    if (InsideSquared(Squared2D(v, endCap->centre), r2) || InsideSquared(Squared2D(v, startCap->centre), r2)) return 1;
    const double d2 = Squared2D(v, c);
    if (!InsideSquared(d2, ro2)) continue;
    // A vertex in the hole of the ring is out of the tool's reach.
    if (!solid && !(d2 > ri2 + (std::fabs(ri2) + 1.0) * 1e-10)) continue;
    if (AngleInsideArc(aS, aE, outer->kind, c, v)) return 1;
  }
  return CrossesFootprint(loop, f) ? 1 : 0;
}

bool AngleInsideArc(double startAngle, double endAngle, int kind, const geo_point_3d& centre, const geo_point_3d& v) {
  const double a = AngleFromCentre(centre, v);
  const double tS = geo_tol(startAngle), tE = geo_tol(endAngle);
  if (kind == SEG_ARC_CCW) {
    // The arc runs through angle zero: from 300 to 40 degrees, the inside is everything above 300
    // or below 40. Equal angles also land here and count as a full circle.
    if (endAngle - tE <= startAngle) return a < endAngle - tE || a > startAngle + tS;
    return startAngle + tS < a && a < endAngle - tE;
  }
  if (startAngle < endAngle - tE) return a > endAngle + tE || a < startAngle - tS;
  return endAngle + tE < a && a < startAngle - tS;
}

void AddPreDrilledHoles(const PathEngineContext& context) {
  if (!g_engineOutput || !g_engineOutput->count || !g_preDrillList) return;
  const MachiningParams& prm = context.params;
  const double clear = prm.clearanceZ;
  std::vector<const PathMove*> moves;
  for (const ll_node* n = g_engineOutput->head; n; n = n->next) moves.push_back(static_cast<const PathMove*>(n->value));
  for (std::size_t i = 0; i + 1 < moves.size(); ++i) {
    // Finds each descent: a move ending at clearance height followed by one ending at another
    // height. Repeated descents at one place give repeated holes, as positions are not compared.
    if (!(std::fabs(moves[i]->end.z - clear) < 1e-5) || !(std::fabs(moves[i + 1]->end.z - clear) > 1e-5)) continue;
    const geo_point_3d& at = moves[i]->end;
    // With clearance 10, top 0, start distance 2 and bottom -5, the hole visits z = 10, 2, -5 and
    // 10; only the stretch to the bottom is fed.
    AddDrillMove(MOVE_RAPID, {at.x, at.y, clear}, 0.0, 1, g_preDrillList);
    AddDrillMove(MOVE_RAPID, {at.x, at.y, prm.zTop + prm.startDistance}, 0.0, 1, g_preDrillList);
    AddDrillMove(MOVE_FEED, {at.x, at.y, prm.zBottom}, context.settings.DrillInFeed, 1, g_preDrillList);
    AddDrillMove(MOVE_RAPID, {at.x, at.y, clear}, 0.0, 1, g_preDrillList);
  }
}
