/*
 * Finds what a larger tool left in the corners of a region and turns it into regions for the
 * current tool. BuildRemachineRegions forms the larger tool's centre loops with
 * OffsetForPreviousTool and looks at each sharp joint for the walls its circle touches. Two
 * touches on one wall loop are closed at once by a wall piece and a cap; touches on different
 * loops are collected and chained by BuildCrossPairLoops. The closed loops are split where they
 * cross themselves and handed to BuildRegions. Shared state (g_pocketWork, g_pocketState,
 * g_loopList) is saved or emptied around the calls that use it.
 */
#include "engine/pocket/remachine.h"

#include "engine/paths/engine_state.h"
#include "engine/offset/loops.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/pocket/pocket_driver.h"
#include "engine/offset/pocket_process.h"
#include "engine/paths/path_moves.h"
#include "engine/paths/segment_geometry.h"
#include "engine/paths/segment_index.h"
#include "model/cam_settings.h"
#include "platform/win/message_box.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

// The flag lives in the shared work record, so restoring a saved copy of g_pocketWork also
// restores the flag.
bool& g_geometryWarningArmed = g_pocketWork.geometryWarningArmed;

void ReportGeometryFailure() {
  if (!g_geometryWarningArmed) return;
  g_geometryWarningArmed = false;
  win::message_box(kRemachineGeometryWarning, kRemachineCaption, win::MB_SYSTEMMODAL | win::MB_ICONWARNING);
}

// The distances of the unit (UNITS_INCH, UNITS_MM) within which a wall touches the
// previous tool's circle and two points are one.
double TouchTolerance(int units) { return units == UNITS_MM ? 1e-4 : 1e-6; }
// One millionth of an inch in either unit: 1e-6 x 25.4 = 0.0000254 mm.
double CoincidenceDistance(int units) { return units == UNITS_MM ? 0.0000254 : 1e-6; }

// Compares each axis on its own, so two points on a diagonal may be up to about 1.41 times the
// distance apart and still count as one.
bool Coincide(const geo_point_2d& a, const geo_point_2d& b, int units) {
  const double d = CoincidenceDistance(units);
  return std::fabs(a.x - b.x) <= d && std::fabs(a.y - b.y) <= d;
}

geo_point_2d Flat(const geo_point_3d& p) { return {p.x, p.y}; }

// Empties the list but keeps its header, which stays with the caller; the loops in the returned
// vector now belong to whoever receives it. A null list gives an empty vector.
std::vector<ll_list*> TakeLoops(ll_list* loops) {
  std::vector<ll_list*> out;
  while (loops && loops->count) out.push_back(static_cast<ll_list*>(ll_remove_list_item(loops, LL_HEAD, 0)));
  return out;
}

void FreeLoopVector(std::vector<ll_list*>& loops) {
  for (ll_list* loop : loops) FreeSegmentList(loop);
  loops.clear();
}

void DestroyLoopList(ll_list* loops) {
  if (!loops) return;
  FreeLoops(loops);
  ll_destroy_list(loops);
}

// The point of the segment nearest to p; false for an arc about p itself.
bool NearestPointOn(const PathSegment* s, const geo_point_2d& p, geo_point_2d* out) {
  const geo_point_2d a = Flat(s->start), b = Flat(s->end);
  if (!IsArcSegment(s)) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    // The projection of p as a fraction of the line, clamped to its ends: for a line from (0,0) to
    // (10,0) and p = (12,3) the fraction 1.2 becomes 1 and the result is (10,0). A line without
    // length gives its start.
    double t = len2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    *out = {a.x + t * dx, a.y + t * dy};
    return true;
  }
  const double r = SegmentRadius(s);
  const double d = std::hypot(p.x - s->centre.x, p.y - s->centre.y);
  // From the centre every point of the arc is equally near, and the scaling by r / d below would
  // divide by zero.
  if (!(d > GEO_TOL)) return false;
  const geo_point_2d onCircle{s->centre.x + (p.x - s->centre.x) * r / d, s->centre.y + (p.y - s->centre.y) * r / d};
  geo_arc arc;
  SegmentToArc(s, &arc);
  // The radial projection counts only when it lies on the arc itself; otherwise the nearer end of
  // the arc is the answer.
  if (geo_point_in_arc_sweep(&arc, &onCircle)) {
    *out = onCircle;
    return true;
  }
  *out = geo_distance_2d(&p, &a) < geo_distance_2d(&p, &b) ? a : b;
  return true;
}

// Where the circle of radius A about the corner meets the walls: one touch per wall
// segment within the touch tolerance of the circle (the midpoint of its two near
// crossings, which is the segment's point nearest to the corner).
std::vector<CornerTouch> FindTouches(const geo_point_3d& corner, const std::vector<const ll_list*>& walls, double a,
                                     int units) {
  std::vector<CornerTouch> out;
  const geo_point_2d c = Flat(corner);
  const double e = TouchTolerance(units);
  for (std::size_t li = 0; li < walls.size(); ++li) {
    std::int32_t si = 0;
    for (const ll_node* n = walls[li]->head; n; n = n->next, ++si) {
      const auto* s = static_cast<const PathSegment*>(n->value);
      geo_point_2d near;
      // Keeps a segment only when its nearest point is at distance A within the tolerance: with A
      // = 10 mm that is 9.9999 to 10.0001. A wall that passes closer than this is no touch either.
      if (!NearestPointOn(s, c, &near) || std::fabs(geo_distance_2d(&c, &near) - a) > e) continue;
      out.push_back({corner, near, s->start.z, static_cast<std::int16_t>(li), si});
    }
  }
  return out;
}

// Touches of one loop at one point count once; the later segment keeps it.
std::vector<CornerTouch> WithoutDuplicates(const std::vector<CornerTouch>& touches, int units) {
  // A touch at the joint of two wall segments is found once on each, for example as the end of
  // segment 3 and the start of segment 4; one entry with segment 4 remains. Without this, one
  // point would count as two touches and PairsOf would form wrong pairs.
  std::vector<CornerTouch> out;
  for (const CornerTouch& t : touches) {
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const CornerTouch& k) { return k.loop == t.loop && Coincide(k.at, t.at, units); });
    if (same == out.end())
      out.push_back(t);
    else if (t.segment > same->segment)
      *same = t;
  }
  return out;
}

// The pair with the corner to the right of the way from the first touch to the second
// (or on that line).
CornerPair Oriented(const CornerTouch& a, const CornerTouch& b) {
  const double dx = b.at.x - a.at.x, dy = b.at.y - a.at.y, len = std::hypot(dx, dy);
  // The cross product divided by the length is the corner's signed distance from the line,
  // positive on the left. For touches (0,0) and (10,0) and corner (5,5) it is 50 / 10 = 5, so the
  // two are swapped. Coincident touches give 0 and keep their order.
  const double cross = dx * (a.corner.y - a.at.y) - dy * (a.corner.x - a.at.x);
  const double left = len > 0.0 ? cross / len : 0.0;
  return left <= GEO_TOL ? CornerPair{a, b} : CornerPair{b, a};
}

double Squared(const geo_point_2d& a, const geo_point_2d& b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The pairs of one corner's touches.
std::vector<CornerPair> PairsOf(std::vector<CornerTouch> t) {
  // No pair comes from fewer than two touches, from more than three, or from three on three
  // different loops.
  std::vector<CornerPair> out;
  if (t.size() == 2) {
    out.push_back(Oriented(t[0], t[1]));
  } else if (t.size() == 3) {
    const bool s01 = t[0].loop == t[1].loop, s02 = t[0].loop == t[2].loop, s12 = t[1].loop == t[2].loop;
    auto bySegment = [&](int i, int j) {
      if (t[j].segment < t[i].segment) std::swap(t[i], t[j]);
    };
    if (s01 && s02) {
      bySegment(0, 1);
      bySegment(1, 2);
      out.push_back(Oriented(t[0], t[1]));
      out.push_back(Oriented(t[1], t[2]));
    } else if (s01 || s02 || s12) {
      // Picks the two touches that share a loop and the one that stands alone: when 1 and 2 share,
      // a = 1, b = 2 and other = 3 - 1 - 2 = 0. The lone touch is then paired with the nearer of
      // the two, so one touch can belong to two pairs.
      const int a = s12 ? 1 : 0, b = s01 ? 1 : 2, other = 3 - a - b;
      out.push_back(Oriented(t[a], t[b]));
      const int nearer = Squared(t[a].at, t[other].at) <= Squared(t[b].at, t[other].at) ? a : b;
      out.push_back(Oriented(t[nearer], t[other]));
    }
  }
  return out;
}

// Position along a segment: lines by the distance from the start, arcs by the angle
// from the start in their own sense.
double PositionOn(const PathSegment* s, const geo_point_2d& p) {
  if (!IsArcSegment(s)) return std::hypot(p.x - s->start.x, p.y - s->start.y);
  const double a0 = AngleFromCentre(s->centre, s->start);
  const double a = AngleFromCentre(s->centre, {p.x, p.y, s->centre.z});
  double along = s->kind == SEG_ARC_CCW ? a - a0 : a0 - a;
  // An arc may run through the zero direction: counter-clockwise from 350 to 10 degrees gives
  // -340, which becomes 20.
  if (along < 0.0) along += 2.0 * GEO_PI;
  // Rounding can place the arc's own start just short of a full turn; it is set back to 0 so that
  // it does not sort behind the rest of the arc.
  if (along >= 2.0 * GEO_PI - 1e-12) along = 0.0;
  return along;
}

// The part of a segment between two of its points (none when they coincide).
void AppendPart(const PathSegment* s, const geo_point_2d& from, const geo_point_2d& to, int units, ll_list* out) {
  if (Coincide(from, to, units)) return;
  // Copies the whole segment and moves only x and y of its ends, so the kind, the centre, the
  // heights and the mark of the wall carry over. OnlyCaps later relies on that mark.
  PathSegment part = *s;
  part.start.x = from.x, part.start.y = from.y;
  part.end.x = to.x, part.end.y = to.y;
  ll_add_list_item(out, LL_TAIL, NewSegment(part), 0);
}

struct WallPoint {
  std::int32_t segment;
  geo_point_2d at;
};

// The loop's way from point a forward to point b, appended to `out`.
void AppendWallPiece(const ll_list* loop, const WallPoint& a, const WallPoint& b, int units, ll_list* out) {
  const std::vector<PathSegment*> segs = SegmentsOf(loop);
  const auto n = static_cast<std::int32_t>(segs.size());
  if (n == 0 || a.segment < 0 || b.segment < 0 || a.segment >= n || b.segment >= n) return;
  const PathSegment* first = segs[a.segment];
  // The way wraps past the loop's last segment when b lies before a. In a loop of 4 segments, from
  // 3 to 1 gives the rest of 3, all of 0 and the beginning of 1. When both points are on segment 1
  // with b behind a, it gives the rest of 1, then 2, 3 and 0, then the beginning of 1.
  const bool wrap = a.segment > b.segment ||
                    (a.segment == b.segment && PositionOn(first, a.at) > PositionOn(first, b.at));
  if (a.segment == b.segment && !wrap) {
    AppendPart(first, a.at, b.at, units, out);
    return;
  }
  AppendPart(first, a.at, Flat(first->end), units, out);
  for (std::int32_t k = (a.segment + 1) % n; k != b.segment; k = (k + 1) % n)
    ll_add_list_item(out, LL_TAIL, NewSegment(*segs[k]), 0);
  AppendPart(segs[b.segment], Flat(segs[b.segment]->start), b.at, units, out);
}

WallPoint PointOf(const CornerTouch& t) { return {t.segment, t.at}; }

// True for a sharp joint between the segments (unit tangents not within 1e-8 of equal).
bool IsCorner(const PathSegment* p, const PathSegment* q) {
  geo_point_3d at, t1, t2;
  SegmentTangent(p, 1, &at, &t1);
  SegmentTangent(q, 0, &at, &t2);
  const double l1 = std::hypot(t1.x, t1.y), l2 = std::hypot(t2.x, t2.y);
  if (!(l1 > 0.0) || !(l2 > 0.0)) return false;
  // The cosine falls by about half the square of the angle, so 1e-8 corresponds to a bend of
  // roughly 1.4e-4 radians, or 0.008 degrees. A full reversal has cosine -1 and counts as a
  // corner.
  return std::fabs((t1.x * t2.x + t1.y * t2.y) / (l1 * l2) - 1.0) >= 1e-8;
}

// The mean of the segments' end points, not the centre of the area; in a closed loop each joint
// enters once. A loop without segments gives the origin.
geo_point_2d Centroid(const ll_list* loop) {
  double x = 0.0, y = 0.0;
  std::uint32_t n = 0;
  for (const ll_node* k = loop->head; k; k = k->next, ++n) {
    const auto* s = static_cast<const PathSegment*>(k->value);
    x += s->end.x, y += s->end.y;
  }
  return n ? geo_point_2d{x / n, y / n} : geo_point_2d{0.0, 0.0};
}

// Greedy nearest-neighbour order of the loops' centroids from the tool's position.
std::vector<ll_list*> NearestFirst(std::vector<ll_list*> loops) {
  std::vector<ll_list*> out;
  geo_point_2d from = Flat(g_currentPoint);
  while (!loops.empty()) {
    std::size_t best = 0;
    double bestD = 0.0;
    for (std::size_t i = 0; i < loops.size(); ++i) {
      const geo_point_2d c = Centroid(loops[i]);
      const double d = geo_distance_2d(&from, &c);
      // A tie stays with the earlier loop. Distances are measured from the last chosen centroid:
      // from x = 0, centroids at 3, -2 and -6 are taken as -2, -6, 3.
      if (i == 0 || d < bestD) best = i, bestD = d;
    }
    from = Centroid(loops[best]);
    out.push_back(loops[best]);
    loops.erase(loops.begin() + static_cast<std::ptrdiff_t>(best));
  }
  return out;
}

// An empty loop also gives true.
bool OnlyCaps(const ll_list* loop) {
  for (const ll_node* n = loop->head; n; n = n->next)
    if (static_cast<const PathSegment*>(n->value)->mark != kCapMark) return false;
  return true;
}

// The islands' centre loops at distance A through the pocket's own island offsetting,
// run on working lists of its own. Loops the offsets enclose are centre loops too.
int PreviousIslandLoops(const PathEngineContext& context, ll_list* boundary, ll_list* islands, double a,
                        std::vector<ll_list*>* out) {
  PocketWork& w = g_pocketWork;
  // OffsetIslands reads and writes the shared work record, so the record is copied here and put
  // back at the end. Between the two, its list pointers refer to the temporary lists created
  // below.
  const PocketWork saved = w;
  const PocketState savedState = g_pocketState;
  ll_list* holder = ll_create_list();
  ll_add_list_item(holder, LL_TAIL, DuplicateSegmentList(boundary), 0);
  w.boundaryList = holder;
  w.islandList = islands;
  w.islandCopyList = ll_create_list();
  w.spacingList = ll_create_list();
  w.linkTestList = nullptr;
  w.regionList = ll_create_list();
  w.offsetDistance = a;
  const int result = OffsetIslands(context);
  while (w.regionList->count) {
    auto* region = static_cast<QueuedRegion*>(ll_remove_list_item(w.regionList, LL_HEAD, 0));
    // The loops are moved out of the region before it is freed, so that they outlive it.
    for (ll_list* loop : TakeLoops(region->loops)) ll_add_list_item(w.islandList, LL_TAIL, loop, 0);
    FreeQueuedRegion(region);
  }
  *out = TakeLoops(w.islandList);
  // The temporary lists have to go before the record is restored, because the record holds the
  // only pointers to three of them.
  DestroyLoopList(holder);
  DestroyLoopList(w.islandCopyList);
  DestroyLoopList(w.spacingList);
  ll_destroy_list(w.regionList);
  // The pocket's lists and counters as they were (the island list header is the caller's).
  w = saved;
  g_pocketState.lastProcessId = savedState.lastProcessId;
  g_pocketState.currentProcess = savedState.currentProcess;
  // The caller gets an empty vector on failure and has no loops to free.
  if (result < 0) {
    FreeLoopVector(*out);
    return 1;
  }
  return 0;
}

}  // namespace

void ArmRemachineWarning() { g_geometryWarningArmed = true; }

int OffsetForPreviousTool(const PathEngineContext& context, ll_list* boundary, ll_list* islands, double previousOffset,
                          ll_list* out) {
  const double a = previousOffset;
  std::vector<ll_list*> islandLoops;
  // Both inputs are used up on the failing ways out too, so a caller that still needs them must
  // pass copies.
  if (!boundary || !boundary->count || !out) {
    FreeLoops(islands);
    FreeSegmentList(boundary);
    return 1;
  }
  if (PreviousIslandLoops(context, boundary, islands, a, &islandLoops)) {
    FreeSegmentList(boundary);
    return 1;
  }
  // The boundary runs clockwise, so its inside is on the right and the offset shrinks it.
  ll_list* offset = OffsetLoopRight(boundary, a, context.settings.OffsetPointCloseAccy);
  // The pieces of the split are read from the shared loop list below, so loops from earlier work
  // must be gone first.
  FreeLoops(EngineLoopList());
  SplitOffsetLoop(offset, boundary, a);
  std::vector<ll_list*> pending;
  for (ll_list* piece : TakeLoops(g_loopList)) {
    // Keeps only pieces that lie inside the boundary; the boundary itself is needed for this test
    // and is freed only after the loop.
    if (LoopContainsFiltered(boundary, piece) == LOOP_A_HOLDS_B)
      pending.push_back(piece);
    else
      FreeSegmentList(piece);
  }
  FreeSegmentList(boundary);
  if (pending.empty()) {
    FreeLoopVector(islandLoops);
    return 1;
  }
  // Boundary loops that cross an island's loop become their difference with it.
  const PocketState savedState = g_pocketState;
  std::vector<ll_list*> done;
  // Works as a stack: the pieces of a difference go back on it and are tested against the
  // remaining islands. Each replacement uses up one island, so the loop ends.
  while (!pending.empty()) {
    ll_list* loop = pending.back();
    pending.pop_back();
    bool replaced = false;
    for (ll_list*& island : islandLoops) {
      if (!island || !LoopBoxesMeet(loop, island) || !LoopsIntersect(loop, island)) continue;
      // The process list may already hold entries; the count taken before the call tells
      // TakeNewProcessLoops which loops the difference added.
      const std::uint32_t before = PocketProcessList()->count;
      if (CombineLoops(loop, island, COMBINE_DIFFERENCE) != COMBINE_DONE) continue;
      for (ll_list* piece : TakeNewProcessLoops(before)) pending.push_back(piece);
      FreeSegmentList(island);
      island = nullptr;
      replaced = true;
      break;
    }
    if (replaced)
      FreeSegmentList(loop);
    else
      done.push_back(loop);
  }
  g_pocketState.lastProcessId = savedState.lastProcessId;
  g_pocketState.currentProcess = savedState.currentProcess;
  for (ll_list* loop : done) ll_add_list_item(out, LL_TAIL, loop, 0);
  // Islands that were not merged into a boundary loop are centre loops of their own.
  for (ll_list* island : islandLoops)
    if (island) ll_add_list_item(out, LL_TAIL, island, 0);
  return 0;
}

void BuildCornerCap(const geo_point_3d& corner, const geo_point_2d& from, const geo_point_2d& to, double previousOffset,
                    double t, int units, ll_list* out) {
  const double a = previousOffset;
  if (!(a > GEO_TOL) || !(t > GEO_TOL) || !out) return;
  const double z = corner.z;
  // Steps from a touch point toward the corner. A touch point is A away from the corner, so the
  // fraction t / a moves exactly t.
  auto toward = [&](const geo_point_2d& p, double f) {
    return geo_point_3d{p.x + f * (corner.x - p.x), p.y + f * (corner.y - p.y), z};
  };
  auto add = [&](int kind, const geo_point_3d& s, const geo_point_3d& e, const geo_point_3d& c) {
    ll_add_list_item(out, LL_TAIL, NewSegment({static_cast<std::int16_t>(kind), s, e, c, kCapMark}), 0);
  };
  const geo_point_3d p{from.x, from.y, z}, q{to.x, to.y, z};
  const geo_point_3d pc = toward(from, t / a), qc = toward(to, t / a);
  // Example with A = 10 and t = 3: each half circle has its centre 3 from the touch point and ends
  // 6 from it, and the middle arc about the corner has radius 4. The band is 6 wide all along.
  if (2.0 * t <= a + geo_tol(a)) {
    const geo_point_3d p2 = toward(from, 2.0 * t / a), q2 = toward(to, 2.0 * t / a);
    add(SEG_ARC_CW, p, p2, pc);
    // With 2t = A the band closes at the corner and the middle arc has no length.
    if (!Coincide(Flat(p2), Flat(q2), units)) add(SEG_ARC_CCW, p2, q2, corner);
    add(SEG_ARC_CW, q2, q, qc);
    return;
  }
  const geo_point_2d mid{(pc.x + qc.x) / 2.0, (pc.y + qc.y) / 2.0};
  const double half = std::hypot(qc.x - pc.x, qc.y - pc.y) / 2.0;
  // The two circles of radius t meet at this distance from the middle of their centres. With A =
  // 10, t = 6 and touches at a right angle, the centres are 4 from the corner, half = 2.83 and
  // rise = sqrt(36 - 8) = 5.29. The lower limit of 0 keeps rounding from giving the root a
  // negative value.
  const double rise = std::sqrt(std::fmax(t * t - half * half, 0.0));
  double ux = corner.x - mid.x, uy = corner.y - mid.y;
  const double len = std::hypot(ux, uy);
  if (len > 0.0) {
    ux /= len, uy /= len;
  } else {
    // The corner on the chord: the side the corner's circle bulges to.
    ux = -(qc.y - pc.y) / (2.0 * half), uy = (qc.x - pc.x) / (2.0 * half);
  }
  const geo_point_3d m{mid.x + ux * rise, mid.y + uy * rise, z};
  add(SEG_ARC_CW, p, m, pc);
  add(SEG_ARC_CW, m, q, qc);
}

void BuildCrossPairLoops(const std::vector<const ll_list*>& regionLoops, const std::vector<CornerPair>& pairs,
                         double previousOffset, double t, int units, ll_list* out) {
  struct Mark {
    std::size_t pair;
    bool first;
    std::int32_t segment;
    double position;
    geo_point_2d at;
  };
  struct Piece {
    ll_list* segments;
    std::size_t endPair;
  };
  // Indexed by pair: the wall piece that starts at that pair's first touch. endPair names the pair
  // whose second touch ends it.
  std::vector<std::optional<Piece>> leaving(pairs.size());
  bool failed = false;
  for (std::size_t li = 0; li < regionLoops.size(); ++li) {
    const std::vector<PathSegment*> segs = SegmentsOf(regionLoops[li]);
    std::vector<Mark> marks;
    for (std::size_t i = 0; i < pairs.size(); ++i)
      for (const CornerTouch* touch : {&pairs[i].first, &pairs[i].second}) {
        if (static_cast<std::size_t>(touch->loop) != li || touch->segment < 0 ||
            static_cast<std::size_t>(touch->segment) >= segs.size())
          continue;
        marks.push_back({i, touch == &pairs[i].first, touch->segment, PositionOn(segs[touch->segment], touch->at),
                         touch->at});
      }
    std::stable_sort(marks.begin(), marks.end(), [](const Mark& a, const Mark& b) {
      if (a.segment != b.segment) return a.segment < b.segment;
      if (a.position != b.position) return a.position < b.position;
      // At the same place a second touch sorts before a first one, so one piece ends before the
      // next begins. The order first, second, first, second holds even when the middle two
      // coincide; the other way round, two first touches would follow each other and count as a
      // failure.
      return !a.first && b.first;
    });
    // Walking the loop, a piece that leaves a first touch is left-over material and
    // must reach a second touch; a piece that leaves a second touch was cut and must
    // reach a first one.
    for (std::size_t k = 0; k < marks.size(); ++k) {
      const Mark& a = marks[k];
      const Mark& b = marks[(k + 1) % marks.size()];
      // With a single mark the next one is the mark itself, so there is nothing to pair it with. A
      // failure here skips only this piece; the others are still built.
      if (marks.size() == 1 || a.first == b.first) {
        failed = true;
        continue;
      }
      if (!a.first) continue;
      ll_list* piece = ll_create_list();
      AppendWallPiece(regionLoops[li], {a.segment, a.at}, {b.segment, b.at}, units, piece);
      leaving[a.pair] = Piece{piece, b.pair};
    }
  }
  // Each piece ends at the second touch of a pair; that pair's cap leads to the piece
  // leaving its first touch, until the chain comes back to where it began.
  for (std::size_t start = 0; start < pairs.size(); ++start) {
    if (!leaving[start]) continue;
    ll_list* loop = ll_create_list();
    std::size_t at = start;
    bool closed = false;
    // Example: the piece leaving pair 0 ends at pair 1, the cap of pair 1 leads to its first
    // touch, the piece leaving there ends at pair 0, and that cap closes the loop. Each slot is
    // emptied when used, so the walk ends even if it never returns to its start.
    while (leaving[at]) {
      const Piece piece = *leaving[at];
      leaving[at].reset();
      SpliceList(loop, piece.segments, 1);
      ll_destroy_list(piece.segments);
      const CornerPair& pair = pairs[piece.endPair];
      // The cap runs backwards, from the second touch to the first, because the wall piece arrives
      // at the second one.
      BuildCornerCap(pair.first.corner, pair.second.at, pair.first.at, previousOffset, t, units, loop);
      at = piece.endPair;
      if (at == start) {
        closed = true;
        break;
      }
    }
    if (closed) {
      ll_add_list_item(out, LL_TAIL, loop, 0);
    } else {
      failed = true;
      FreeSegmentList(loop);
    }
  }
  for (std::optional<Piece>& piece : leaving)
    if (piece) FreeSegmentList(piece->segments);
  if (failed) ReportGeometryFailure();
}

void BuildRemachineRegions(const PathEngineContext& context, ll_list* boundary, ll_list* islands, double previousOffset,
                           double offset, ll_list* regions) {
  const double a = previousOffset;
  const int units = context.settings.settingsUnits;
  if (!boundary || !boundary->count || !regions) return;
  // The region's loops: the boundary first, then the islands; all segments marked 1.
  std::vector<ll_list*> walls;
  walls.push_back(static_cast<ll_list*>(ll_remove_list_item(boundary, LL_HEAD, 0)));
  FreeLoops(boundary);
  for (ll_list* island : TakeLoops(islands)) walls.push_back(island);
  // OnlyCaps tells walls from caps by the mark alone; a wall segment that arrived with mark 100
  // would be taken for a cap.
  for (ll_list* wall : walls)
    for (ll_node* n = wall->head; n; n = n->next) static_cast<PathSegment*>(n->value)->mark = 1;

  // OffsetForPreviousTool uses up what it is given, while the original walls are still needed to
  // find the touches and to cut the wall pieces.
  ll_list* islandCopies = ll_create_list();
  for (std::size_t i = 1; i < walls.size(); ++i)
    ll_add_list_item(islandCopies, LL_TAIL, DuplicateSegmentList(walls[i]), 0);
  ll_list* previous = ll_create_list();
  const int failed = OffsetForPreviousTool(context, DuplicateSegmentList(walls[0]), islandCopies, a, previous);
  ll_destroy_list(islandCopies);
  if (failed || !(a > offset)) {
    DestroyLoopList(previous);
    FreeLoopVector(walls);
    return;
  }
  // Half the width of the band, a tenth of the difference above the current tool's offset so that
  // its centre has room: with A = 10 and offset = 4, t = 4.6 and the band is 9.2 wide.
  const double t = offset + (a - offset) * 0.1;
  const std::vector<const ll_list*> wallView(walls.begin(), walls.end());

  std::vector<ll_list*> collected;
  std::vector<CornerPair> crossPairs;
  for (const ll_node* l = previous->head; l; l = l->next) {
    const std::vector<PathSegment*> segs = SegmentsOf(static_cast<const ll_list*>(l->value));
    for (std::size_t i = 0; i < segs.size(); ++i) {
      const PathSegment* p = segs[i];
      // The modulo joins the last segment to the first, so the joint at the loop's start is tested
      // too.
      const PathSegment* q = segs[(i + 1) % segs.size()];
      if (!IsCorner(p, q)) continue;
      for (const CornerPair& pair : PairsOf(WithoutDuplicates(FindTouches(q->start, wallView, a, units), units))) {
        // A pair across two loops cannot close by itself, since the wall leaving its first touch
        // does not lead to its second; it waits until all such pairs are known.
        if (pair.first.loop != pair.second.loop) {
          crossPairs.push_back(pair);
          continue;
        }
        ll_list* loop = ll_create_list();
        AppendWallPiece(walls[pair.first.loop], PointOf(pair.first), PointOf(pair.second), units, loop);
        BuildCornerCap(pair.first.corner, pair.second.at, pair.first.at, a, t, units, loop);
        collected.push_back(loop);
      }
    }
  }
  if (!crossPairs.empty()) {
    ll_list* crossLoops = ll_create_list();
    BuildCrossPairLoops(wallView, crossPairs, a, t, units, crossLoops);
    for (ll_list* loop : TakeLoops(crossLoops)) collected.push_back(loop);
    ll_destroy_list(crossLoops);
  }
  DestroyLoopList(previous);
  // The walls can go now because the collected loops hold copies of their segments; wallView must
  // not be used after this.
  FreeLoopVector(walls);

  for (ll_list* loop : NearestFirst(collected)) {
    FreeLoops(EngineLoopList());
    // A band can cross itself. What remains in the loop is the first part, and the pieces split
    // off are fetched from the shared list, which was emptied just before.
    SplitSelfIntersections(loop, 1, 1);
    ll_list* parts = ll_create_list();
    ll_add_list_item(parts, LL_TAIL, loop, 0);
    for (ll_list* piece : TakeLoops(g_loopList)) ll_add_list_item(parts, LL_TAIL, piece, 0);
    // After a split, a part made of caps alone borders no wall and is dropped. A loop that was not
    // split is kept whatever it consists of.
    if (parts->count > 1)
      for (ll_node* n = parts->head; n;) {
        // The next node is read first, because removing n from the list would lose the way on.
        ll_node* next = n->next;
        if (OnlyCaps(static_cast<ll_list*>(n->value))) FreeSegmentList(static_cast<ll_list*>(TakeListNode(parts, n)));
        n = next;
      }
    // Regions are appended loop by loop, which carries the nearest-first order over to the result.
    BuildRegions(parts, regions);
    DestroyLoopList(parts);
  }
}
