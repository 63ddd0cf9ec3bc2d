#include "engine/offset/offset.h"

#include "engine/paths/engine_state.h"
#include "engine/offset/loops.h"
#include "engine/paths/segment_lists.h"
#include "engine/paths/segment_geometry.h"
#include "engine/paths/segment_index.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

bool IsStraight(const PathSegment* s) { return !IsArcSegment(s); }

// Where an arc offset inward by at least its radius collapses: the point at the offset
// distance from both of its ends, on the offset side of its chord (its centre when
// the distance equals the radius of an arc of at most half a turn). The arcs about the
// two ends that the corner join puts through it are then exactly the offset.
geo_point_2d CollapsePoint(const PathSegment* s, double distance) {
  const double cx = s->end.x - s->start.x, cy = s->end.y - s->start.y, chord = std::hypot(cx, cy);
  if (chord <= GEO_TOL) return {s->centre.x, s->centre.y};
  const double h = std::sqrt(std::fmax(0.0, distance * distance - chord * chord * 0.25));
  // A counter-clockwise arc lies to the right of its chord, a clockwise one to the left;
  // the inward side is the other one.
  const double ux = s->kind == SEG_ARC_CCW ? -cy / chord : cy / chord;
  const double uy = s->kind == SEG_ARC_CCW ? cx / chord : -cx / chord;
  return {(s->start.x + s->end.x) * 0.5 + ux * h, (s->start.y + s->end.y) * 0.5 + uy * h};
}

// The segment moved by the offset rule. A collapsed arc becomes a point (start, end and
// centre alike), so its tangents are null.
PathSegment OffsetOf(const PathSegment* s, int side, double distance) {
  PathSegment o = *s;
  o.mark = 1;
  if (IsStraight(s)) {
    const double dx = s->end.x - s->start.x, dy = s->end.y - s->start.y;
    const double length = std::hypot(dx, dy);
    if (length <= GEO_TOL) return o;
    const double f = side * distance / length;
    o.start.x += dy * f, o.start.y -= dx * f;
    o.end.x += dy * f, o.end.y -= dx * f;
    return o;
  }
  const double k = s->kind == SEG_ARC_CCW ? side : -side;
  const double radius = SegmentRadius(s);
  if (radius + k * distance <= GEO_TOL || radius <= GEO_TOL) {
    const geo_point_2d x = CollapsePoint(s, distance);
    o.start.x = o.end.x = o.centre.x = x.x;
    o.start.y = o.end.y = o.centre.y = x.y;
    return o;
  }
  const double f = k * distance / radius;
  o.start.x += (s->start.x - s->centre.x) * f, o.start.y += (s->start.y - s->centre.y) * f;
  o.end.x += (s->end.x - s->centre.x) * f, o.end.y += (s->end.y - s->centre.y) * f;
  return o;
}

bool IsDegenerateForOffset(const PathSegment* s) {
  if (IsStraight(s)) return std::fabs(s->end.x - s->start.x) <= GEO_TOL && std::fabs(s->end.y - s->start.y) <= GEO_TOL;
  return geo_points_equal_3d(&s->start, &s->centre);
}

bool PlanarNull(const geo_point_3d& v) { return std::fabs(v.x) <= GEO_TOL && std::fabs(v.y) <= GEO_TOL; }

void InsertAfter(ll_list* list, ll_node* node, const PathSegment& value) {
  list->current = node;
  ll_add_list_item(list, LL_NEXT, NewSegment(value), 0);
}

// Repairs the joint between P and N (V the source corner); true when it inserted a
// segment. `before` is P as it was before its start was repaired.
bool JoinAt(ll_list* offset, ll_node* pNode, PathSegment* N, const PathSegment& before, const geo_point_3d& V, int side,
            int arcCorners, double closeAccuracy) {
  auto* P = static_cast<PathSegment*>(pNode->value);
  if (PointsWithin(N->start, P->end, closeAccuracy)) return false;
  geo_point_3d pEnd, dP, nStart, dN, unused;
  SegmentTangent(P, 1, &pEnd, &dP);
  SegmentTangent(N, 0, &nStart, &dN);
  if (geo_points_equal_3d(&P->start, &P->end)) SegmentTangent(&before, 0, &unused, &dP);

  const PathSegment cornerArc{static_cast<std::int16_t>(side == 1 ? SEG_ARC_CCW : SEG_ARC_CW), P->end, N->start, V, 1};
  if ((IsArcSegment(P) && PlanarNull(dP)) || (IsArcSegment(N) && PlanarNull(dN))) {
    // Past a collapsed arc the way round V may turn either way; take the short one.
    PathSegment around = cornerArc;
    const double turn = (P->end.x - V.x) * (N->start.y - V.y) - (P->end.y - V.y) * (N->start.x - V.x);
    if (turn > 0.0) around.kind = SEG_ARC_CCW;
    if (turn < 0.0) around.kind = SEG_ARC_CW;
    InsertAfter(offset, pNode, around);
    return true;
  }
  double t1 = 0.0, t2 = 0.0;
  const int parallel = TangentLinesMeet(pEnd, dP, nStart, dN, &t1, &t2);
  if (parallel || (t1 < 0.0 && t2 > 0.0)) {
    geo_point_2d a, b;
    int count = 0;
    IntersectSegments(P, N, &a, &b, &count);
    if (count > 0) {
      if (count == 2) {
        const geo_point_2d ns{N->start.x, N->start.y};
        if (geo_distance_2d(&b, &ns) < geo_distance_2d(&a, &ns)) a = b;
      }
      TrimAtPoint(P, N, a, 3);
      return false;
    }
    PathSegment bridge{SEG_LINE, P->end, N->start, V, -1};
    if (arcCorners) bridge.kind = side == 1 ? SEG_ARC_CW : SEG_ARC_CCW;
    InsertAfter(offset, pNode, bridge);
    return true;
  }
  if (t1 <= 0.0 || t2 >= 0.0) {
    PathSegment connector = cornerArc;
    if (!arcCorners) connector.kind = SEG_LINE;
    InsertAfter(offset, pNode, connector);
    return true;
  }
  if (arcCorners) {
    InsertAfter(offset, pNode, cornerArc);
    return true;
  }
  const double x = pEnd.x + t1 * dP.x, y = pEnd.y + t1 * dP.y;
  P->end.x = x, P->end.y = y;
  N->start.x = x, N->start.y = y;
  return false;
}

}  // namespace

void OffsetSegments(ll_list* in, ll_list* out, int side, double distance, int prepare) {
  if (!in || !in->count || !out) return;
  if (prepare) {
    StartLoopAtLongest(in);
    StartLoopAtMidpoint(in);
  }
  for (ll_node* n = in->head; n;) {
    ll_node* next = n->next;
    if (IsDegenerateForOffset(static_cast<PathSegment*>(n->value))) {
      in->current = n;
      std::free(ll_remove_list_item(in, LL_CURRENT, 4));
    }
    n = next;
  }
  for (const ll_node* n = in->head; n; n = n->next)
    ll_add_list_item(out, LL_TAIL, NewSegment(OffsetOf(static_cast<const PathSegment*>(n->value), side, distance)), 0);
}

bool JoinOffsetCorners(ll_list* source, ll_list* offset, int closed, int side, int arcCorners, double closeAccuracy) {
  if (!offset || offset->count < 2) return false;
  std::vector<ll_node*> nodes;
  for (ll_node* n = offset->head; n; n = n->next) nodes.push_back(n);
  const std::vector<PathSegment*> corners = SegmentsOf(source);
  const std::size_t n = nodes.size();
  const std::size_t joints = closed ? n : n - 1;
  bool inserted = false;
  PathSegment before = *static_cast<PathSegment*>(nodes[0]->value);
  for (std::size_t j = 0; j < joints; ++j) {
    const std::size_t k = (j + 1) % n;
    auto* N = static_cast<PathSegment*>(nodes[k]->value);
    const PathSegment nBefore = *N;
    const geo_point_3d V = k < corners.size() ? corners[k]->start : N->start;
    if (JoinAt(offset, nodes[j], N, before, V, side, arcCorners, closeAccuracy)) inserted = true;
    before = nBefore;
  }
  return inserted;
}

void OffsetAndSplit(ll_list* in, ll_list* out, int side, int closed, double distance, int arcCorners,
                    double closeAccuracy) {
  OffsetSegments(in, out, side, distance, closed);
  JoinOffsetCorners(in, out, closed, side, arcCorners, closeAccuracy);
  SplitSelfIntersections(out, 1, closed);
  FreeLoops(g_loopList);
}

void OffsetContour(ll_list* in, ll_list* out, int side, int closed, double distance, int arcCorners,
                   double closeAccuracy) {
  if (!closed) {
    OffsetAndSplit(in, out, side, closed, distance, arcCorners, closeAccuracy);
    return;
  }
  OffsetSegments(in, out, side, distance, closed);
  JoinOffsetCorners(in, out, closed, side, arcCorners, closeAccuracy);
  int valid = 0;
  SplitOffsetLoop(out, in, distance, &valid);
  ll_list* loops = EngineLoopList();
  if (!valid && loops->count) {
    EmptySegmentList(out);
    CopySegmentList(static_cast<const ll_list*>(loops->head->value), out);
  }
  FreeLoops(loops);
}

void OffsetPoint(const PathSegment* segment, int side, double distance, int atEnd, geo_point_3d* out) {
  if (atEnd != 0 && atEnd != 1) return;
  if (segment->kind != SEG_LINE && !IsArcSegment(segment)) return;
  const PathSegment o = OffsetOf(segment, side, distance);
  *out = atEnd ? o.end : o.start;
}

void StepListCursor(ll_list* list, int n, int how) {
  if (!list || n <= 0 || (how != 1 && how != 2)) return;
  for (int i = 0; i < n; ++i) ll_move_list_current(list, how == 1 ? LL_NEXT : LL_PREV);
}
