/*
 * Edits segment and move lists in place, in independent passes. SegmentRegionBoundaries hands
 * loops to SegmentLoop, which compares each segment's SegmentLengthSquared with the size of the
 * loop's own box and inserts new parts behind it. SmoothChainJoints walks neighbouring pairs, and
 * an arc whose end shifted gets its centre from ArcCentreForEnds, which solves the general case
 * through SolveQuadratic. DropCoincidentMoves works on moves instead of segments and also looks
 * after g_lastMove.
 */
#include "engine/offset/loop_refine.h"

#include "engine/paths/engine_state.h"
#include "engine/offset/loops.h"
#include "engine/paths/segment_geometry.h"
#include "kernel/ll_list.h"

#include <cmath>
#include <cstdlib>

namespace {

// Both arc ends must already be in place, because the candidate centres come from them. With no
// candidate the old centre stays; at equal distances the first one wins.
void MoveArcCentre(PathSegment* arc, double radius, const geo_point_3d& oldCentre) {
  geo_point_2d centres[2];
  const int n = ArcCentreForEnds(arc->start, arc->end, radius, centres);
  if (n == 0) return;
  int pick = 0;
  if (n == 2) {
    const double d0 = std::hypot(centres[0].x - oldCentre.x, centres[0].y - oldCentre.y);
    const double d1 = std::hypot(centres[1].x - oldCentre.x, centres[1].y - oldCentre.y);
    if (d1 < d0) pick = 1;
  }
  arc->centre.x = centres[pick].x;
  arc->centre.y = centres[pick].y;
}

bool SamePoint(const geo_point_3d& a, const geo_point_3d& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

void SmoothJoint(PathSegment* p, PathSegment* q) {
  const geo_point_3d mid{(p->end.x + q->start.x) * 0.5, (p->end.y + q->start.y) * 0.5, (p->end.z + q->start.z) * 0.5};
  const bool pMoved = !SamePoint(p->end, mid), qMoved = !SamePoint(q->start, mid);
  // Both radii are measured before the ends change, since afterwards the distance from end to
  // centre is no longer the arc's radius.
  const double pRadius = std::hypot(p->end.x - p->centre.x, p->end.y - p->centre.y);
  const double qRadius = std::hypot(q->start.x - q->centre.x, q->start.y - q->centre.y);
  p->end = mid;
  q->start = mid;
  if (pMoved && IsArcSegment(p)) MoveArcCentre(p, pRadius, p->centre);
  if (qMoved && IsArcSegment(q)) MoveArcCentre(q, qRadius, q->centre);
}

}  // namespace

double SegmentLengthSquared(const PathSegment* s) {
  if (!IsArcSegment(s)) {
    const double dx = s->end.x - s->start.x, dy = s->end.y - s->start.y;
    return dx * dx + dy * dy;
  }
  const double rw = SegmentRadius(s) * SegmentSweep(s);
  return rw * rw;
}

void SegmentLoop(ll_list* loop) {
  double maxX, minX, maxY, minY;
  if (!GetSegmentListBox(loop, &maxX, &minX, &maxY, &minY)) return;
  const double a = std::fmax(maxX - minX, maxY - minY);
  if (a <= GEO_TOL) return;
  // 0.0625 is a quarter squared, so squared lengths can be compared directly. A square of side 8
  // gives a threshold of 4.
  const double threshold = a * a * 0.0625;
  for (ll_node* node = loop->head; node;) {
    auto* s = static_cast<PathSegment*>(node->value);
    const double h = SegmentLengthSquared(s);
    ll_node* next = node->next;
    if (h >= threshold) {
      // Rounded number of quarter sides in the segment, at least 1 here. An edge of 8 in that
      // square gives sqrt(64 / 4) = 4, hence five parts of 1.6.
      const int m = static_cast<int>(std::floor(std::sqrt(h / threshold) + 0.5));
      // Division points come from this copy, because s itself is shortened to the first part.
      const PathSegment whole = *s;
      geo_point_3d previous = SegmentPointAt(&whole, 1.0 / (m + 1));
      s->end = previous;
      ll_node* after = node;
      for (int k = 2; k <= m + 1; ++k) {
        PathSegment part = whole;
        part.start = previous;
        // The last part takes the stored end rather than a computed one, so the joint with the
        // following segment stays exact.
        part.end = k == m + 1 ? whole.end : SegmentPointAt(&whole, static_cast<double>(k) / (m + 1));
        previous = part.end;
        loop->current = after;
        ll_add_list_item(loop, LL_NEXT, NewSegment(part), 0);
        after = after->next;
      }
      // Steps past the inserted parts so that they are not divided again.
      next = after->next;
    }
    node = next;
  }
}

void SegmentRegionBoundaries(ll_list* regions) {
  if (!regions) return;
  for (ll_node* r = regions->head; r; r = r->next)
    for (ll_node* l = static_cast<ll_list*>(r->value)->head; l; l = l->next) {
      auto* loop = static_cast<ll_list*>(l->value);
      if (loop && loop->count < 35) SegmentLoop(loop);
    }
}

int SolveQuadratic(double a, double b, double c, double roots[2]) {
  if (std::fabs(a) <= GEO_TOL && std::fabs(b) <= GEO_TOL) return 0;
  if (std::fabs(a) <= GEO_TOL) {
    roots[0] = -c / b;
    return 1;
  }
  const double disc = b * b - 4.0 * a * c;
  if (disc < -GEO_TOL) return 0;
  // A discriminant within GEO_TOL of zero, even slightly negative, counts as one double root.
  if (std::fabs(disc) <= GEO_TOL) {
    roots[0] = -b / (2.0 * a);
    return 1;
  }
  const double root = std::sqrt(disc);
  roots[0] = (root - b) / (2.0 * a);
  roots[1] = (-b - root) / (2.0 * a);
  return 2;
}

int ArcCentreForEnds(const geo_point_3d& start, const geo_point_3d& end, double radius, geo_point_2d centres[2]) {
  const double dx = end.x - start.x, dy = end.y - start.y;
  // A chord along an axis: the centres lie on its perpendicular bisector.
  auto direct = [&](double half, bool horizontal) {
    // Pythagoras on half the chord: from (0, 0) to (6, 0) with radius 5 the offset is 4, giving
    // (3, 4) and (3, -4).
    const double disc = radius * radius - half * half;
    if (disc < -GEO_TOL) return 0;
    const double offset = std::sqrt(std::fmax(disc, 0.0));
    const double mx = (start.x + end.x) * 0.5, my = (start.y + end.y) * 0.5;
    if (horizontal) {
      centres[0] = {mx, my + offset};
      centres[1] = {mx, my - offset};
    } else {
      centres[0] = {mx + offset, my};
      centres[1] = {mx - offset, my};
    }
    return offset <= GEO_TOL ? 1 : 2;
  };
  if (std::fabs(dx) <= GEO_TOL && std::fabs(dy) <= GEO_TOL) return 0;
  if (std::fabs(dy) <= GEO_TOL) return direct(dx * 0.5, true);
  if (std::fabs(dx) <= GEO_TOL) return direct(dy * 0.5, false);
  // Relative to the start: u^2 + v^2 = R^2 and 2 dx u + 2 dy v = D (the radical line).
  const double d = dx * dx + dy * dy;
  double v[2];
  // Putting u = (d - 2 dy v) / (2 dx) into the circle gives this quadratic in v. For the end (1,
  // 1) from the origin and radius 1, v is 1 or 0 and the centres are (0, 1) and (1, 0).
  const int n = SolveQuadratic(4.0 * d, -4.0 * d * dy, d * d - 4.0 * dx * dx * radius * radius, v);
  for (int i = 0; i < n; ++i) centres[i] = {start.x + (d - 2.0 * dy * v[i]) / (2.0 * dx), start.y + v[i]};
  return n;
}

void SmoothChainJoints(ll_list* loop, int closed) {
  if (!loop || !loop->head) return;
  for (ll_node* n = loop->head; n->next; n = n->next)
    SmoothJoint(static_cast<PathSegment*>(n->value), static_cast<PathSegment*>(n->next->value));
  if (closed && loop->count > 1)
    SmoothJoint(static_cast<PathSegment*>(loop->tail->value), static_cast<PathSegment*>(loop->head->value));
}

void DropCoincidentMoves(ll_list* moves) {
  if (!moves || moves->count < 2) return;
  geo_point_3d previous = static_cast<const PathMove*>(moves->head->value)->end;
  for (ll_node* n = moves->head->next; n;) {
    ll_node* next = n->next;
    auto* move = static_cast<PathMove*>(n->value);
    // Copied before the move may be freed, as the next move is compared with it.
    const geo_point_3d end = move->end;
    if (geo_points_equal_3d(&end, &previous)) {
      moves->current = n;
      std::free(ll_remove_list_item(moves, LL_CURRENT, 0));
      if (g_lastMove == move) g_lastMove = nullptr;
    }
    previous = end;
    n = next;
  }
}
