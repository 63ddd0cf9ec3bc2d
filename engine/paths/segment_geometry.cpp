/*
 * Measures, converts, trims and intersects path segments, and finds the gap between two of them.
 * An arc is worked out from its centre and ends: the radius comes from the start point alone, and
 * the kind decides which way round it runs. Crossings and distances are planar; SegmentToLine2D
 * and SegmentToArc drop z before the geo_ routines are called. Nothing is remembered between
 * calls, but IntersectSegments depends on g_settingsUnits for its tolerance.
 */
#include "engine/paths/segment_geometry.h"

#include "kernel/ll_list.h"
#include "model/cam_settings.h"

#include <cmath>
#include <cstdlib>

PathSegment* NewSegment(const PathSegment& value) {
  auto* s = static_cast<PathSegment*>(std::malloc(sizeof(PathSegment)));
  if (!s) mem_alloc_error("NewSegment");
  *s = value;
  return s;
}

double SegmentRadius(const PathSegment* s) {
  const geo_point_2d start{s->start.x, s->start.y}, centre{s->centre.x, s->centre.y};
  return geo_distance_2d(&centre, &start);
}

double AngleFromCentre(const geo_point_3d& centre, const geo_point_3d& p) {
  const geo_point_2d c{centre.x, centre.y}, q{p.x, p.y};
  return geo_vector_angle(geo_vector_angle_mode::radians, &c, &q);
}

bool PointsWithin(const geo_point_3d& p, const geo_point_3d& q, double tol) {
  return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol && std::fabs(p.z - q.z) <= tol;
}

double SegmentSweep(const PathSegment* s) {
  const double as = AngleFromCentre(s->centre, s->start), ae = AngleFromCentre(s->centre, s->end);
  // Clockwise travel lowers the angle, so an end above the start means the arc passed zero: 10 to
  // 350 degrees sweeps 360 - 340 = 20.
  if (s->kind == SEG_ARC_CW) return ae < as ? as - ae : GEO_TWO_PI - (ae - as);
  return ae >= as ? ae - as : GEO_TWO_PI - (as - ae);
}

double SegmentLength(const PathSegment* s) {
  if (!IsArcSegment(s)) return geo_distance_3d(&s->start, &s->end);
  return SegmentRadius(s) * SegmentSweep(s);
}

geo_point_3d SegmentPointAt(const PathSegment* s, double t) {
  if (!IsArcSegment(s)) {
    return {s->start.x + t * (s->end.x - s->start.x), s->start.y + t * (s->end.y - s->start.y),
            s->start.z + t * (s->end.z - s->start.z)};
  }
  const double r = SegmentRadius(s), w = SegmentSweep(s);
  double a = AngleFromCentre(s->centre, s->start) + (s->kind == SEG_ARC_CCW ? t * w : -t * w);
  // One correction is enough for t from 0 to 1: a start at 350 degrees with a sweep of 20 and t
  // 0.75 gives 365, which becomes 5.
  if (a >= GEO_TWO_PI) a -= GEO_TWO_PI;
  if (a < 0.0) a += GEO_TWO_PI;
  return {s->centre.x + r * std::cos(a), s->centre.y + r * std::sin(a), s->start.z};
}

void ReverseSegment(PathSegment* s) {
  const geo_point_3d t = s->start;
  s->start = s->end;
  s->end = t;
  // The same curve travelled the other way turns the opposite way; the centre holds for both.
  if (s->kind == SEG_ARC_CW)
    s->kind = SEG_ARC_CCW;
  else if (s->kind == SEG_ARC_CCW)
    s->kind = SEG_ARC_CW;
}

void SegmentToLine2D(const PathSegment* s, geo_segment* out) {
  out->start = {s->start.x, s->start.y};
  out->end = {s->end.x, s->end.y};
}

void SegmentToArc(const PathSegment* s, geo_arc* out) {
  const double as = AngleFromCentre(s->centre, s->start), ae = AngleFromCentre(s->centre, s->end);
  out->centre = {s->centre.x, s->centre.y};
  out->radius = SegmentRadius(s);
  out->mode = geo_arc_mode::radians;
  const bool ccw = s->kind != SEG_ARC_CW;
  // The angles are handed over in counterclockwise order, so a clockwise arc has its ends swapped:
  // 90 down to 0 degrees becomes 0 up to 90.
  out->start_angle = ccw ? as : ae;
  out->end_angle = ccw ? ae : as;
}

bool IntersectLines2D(const geo_segment* a, const geo_segment* b, geo_point_2d* out) {
  return geo_intersect_segments_tol(a, b, 9.999999999999998e-15, -1e-7, 1.0 + (1.0 + 1.0) * 1e-7, out);
}

bool IntersectSegments(const PathSegment* a, const PathSegment* b, geo_point_2d* p1, geo_point_2d* p2, int* count) {
  *count = 0;
  const bool arcA = IsArcSegment(a), arcB = IsArcSegment(b);
  if (!arcA && !arcB) {
    geo_segment la, lb;
    SegmentToLine2D(a, &la);
    SegmentToLine2D(b, &lb);
    if (IntersectLines2D(&la, &lb, p1)) *count = 1;
    return *count > 0;
  }
  if (arcA && arcB) {
    geo_arc aa, ab;
    SegmentToArc(a, &aa);
    SegmentToArc(b, &ab);
    geo_intersect_arcs(&aa, &ab, p1, p2, count);
  } else {
    geo_arc arc;
    geo_segment line;
    SegmentToArc(arcA ? a : b, &arc);
    SegmentToLine2D(arcA ? b : a, &line);
    geo_intersect_arc_segment(&arc, &line, p1, p2, count);
  }
  if (*count == 2) {
    // Two hits this close count as one touching point, and p1 is kept. The millimetre value is the
    // other one times 25.4.
    const double same = g_settingsUnits == UNITS_MM ? 2.54e-5 : 1e-6;
    if (std::fabs(p1->x - p2->x) <= same && std::fabs(p1->y - p2->y) <= same) *count = 1;
  }
  return *count > 0;
}

void SegmentTangent(const PathSegment* s, int atEnd, geo_point_3d* point, geo_point_3d* direction) {
  if (atEnd != 0 && atEnd != 1) return;
  *point = atEnd ? s->end : s->start;
  if (!IsArcSegment(s)) {
    *direction = {s->end.x - s->start.x, s->end.y - s->start.y, s->end.z - s->start.z};
    return;
  }
  // The direction is the radius vector turned a quarter, so its length is the radius, not 1. At
  // the east point of radius 2 it is 0,2 counterclockwise and 0,-2 clockwise.
  const double k = s->kind == SEG_ARC_CCW ? 1.0 : -1.0;
  const geo_point_3d v{point->x - s->centre.x, point->y - s->centre.y, point->z - s->centre.z};
  *direction = {-k * v.y, k * v.x, v.z};
}

int TangentLinesMeet(const geo_point_3d& p1, const geo_point_3d& d1, const geo_point_3d& p2, const geo_point_3d& d2,
                     double* t1, double* t2) {
  const double det = d2.x * d1.y - d2.y * d1.x;
  const double lengths = std::hypot(d1.x, d1.y) * std::hypot(d2.x, d2.y);
  // The size of det over lengths is the sine of the angle between the lines, so the limit does not
  // depend on how long the vectors are. The negated form also turns away zero vectors and NaN,
  // leaving t1 and t2 unset.
  if (!(std::fabs(det) > 1e-7 * lengths)) return 1;
  // Solves p1 + t1 * d1 = p2 + t2 * d2 in x and y. From 0,0 along 1,0 and from 4,3 along 0,1, det
  // is -1, t1 is 4 and t2 is -3: they meet at 4,0.
  const double wx = p2.x - p1.x, wy = p2.y - p1.y;
  *t1 = (wy * d2.x - wx * d2.y) / det;
  *t2 = (wy * d1.x - wx * d1.y) / det;
  return 0;
}

void TrimAtPoint(PathSegment* a, PathSegment* b, const geo_point_2d& point, int which) {
  if (which == 1 || which == 3) a->end.x = point.x, a->end.y = point.y;
  // For an arc b this moves the point its radius is measured from, so the cut must lie on its
  // circle. The z stays as it was.
  if (which == 2 || which == 3) b->start.x = point.x, b->start.y = point.y;
}

geo_point_3d ArcMidpoint(const PathSegment* arc) {
  const double s = AngleFromCentre(arc->centre, arc->start), e = AngleFromCentre(arc->centre, arc->end);
  double m = (s + e) * 0.5;
  const bool endBeyond = e > s + geo_tol(s);
  // The mean angle lies opposite the arc when the arc passes zero: 350 to 10 degrees
  // counterclockwise averages 180, and half a turn more gives 360, brought to 0 below.
  if (arc->kind == SEG_ARC_CCW ? !endBeyond : endBeyond) m += GEO_PI;
  if (m >= GEO_TWO_PI - geo_tol(GEO_TWO_PI)) m -= GEO_TWO_PI;
  const geo_point_2d c{arc->centre.x, arc->centre.y};
  geo_point_2d p;
  geo_polar_point(geo_polar_mode::radians, &c, SegmentRadius(arc), m, &p);
  return {p.x, p.y, arc->start.z};
}

geo_point_3d SegmentMidpoint(const PathSegment* s) {
  if (IsArcSegment(s)) return ArcMidpoint(s);
  return {(s->start.x + s->end.x) * 0.5, (s->start.y + s->end.y) * 0.5, (s->start.z + s->end.z) * 0.5};
}

void SegmentBox(const PathSegment* s, geo_box* out) {
  if (!IsArcSegment(s)) {
    geo_make_box(std::fmin(s->start.x, s->end.x), std::fmin(s->start.y, s->end.y), std::fmax(s->start.x, s->end.x),
                 std::fmax(s->start.y, s->end.y), out);
    return;
  }
  const geo_circle circle{{s->centre.x, s->centre.y}, SegmentRadius(s)};
  const bool ccw = s->kind == SEG_ARC_CCW;
  const geo_point_2d a{s->start.x, s->start.y}, b{s->end.x, s->end.y};
  geo_arc_extents(&circle, ccw ? &a : &b, ccw ? &b : &a, out);
}

double ChordSweep(const PathSegment* arc) {
  const double s = AngleFromCentre(arc->centre, arc->start), e = AngleFromCentre(arc->centre, arc->end);
  const bool endBeyond = e > s + geo_tol(s);
  if (arc->kind == SEG_ARC_CCW) return endBeyond ? e - s : GEO_TWO_PI - (s - e);
  return endBeyond ? GEO_TWO_PI - (e - s) : s - e;
}

void ArcToChords(const PathSegment* arc, ll_list* out, double maxAngle) {
  const double w = ChordSweep(arc);
  // A 90 degree arc with a limit of 40 gets 3 chords of 30 degrees; a limit of zero or less gives
  // one chord.
  const double n = maxAngle > 0.0 ? std::ceil(w / maxAngle) : 1.0;
  PathSegment chord{SEG_LINE, arc->start, arc->start, arc->centre, 1};
  if (n > 1.0) {
    const double step = (arc->kind == SEG_ARC_CCW ? w : -w) / n;
    const double s = AngleFromCentre(arc->centre, arc->start), r = SegmentRadius(arc);
    const geo_point_2d c{arc->centre.x, arc->centre.y};
    for (int k = 1; k < static_cast<int>(n); ++k) {
      geo_point_2d p;
      geo_polar_point(geo_polar_mode::radians, &c, r, s + k * step, &p);
      chord.end = {p.x, p.y, arc->start.z};
      ll_add_list_item(out, LL_TAIL, NewSegment(chord), 0);
      chord.start = chord.end;
    }
  }
  // The last chord takes the stored end instead of a computed one, so rounding opens no gap there.
  chord.end = arc->end;
  ll_add_list_item(out, LL_TAIL, NewSegment(chord), 0);
}

double PointSegmentDistance(const geo_point_2d& p, const PathSegment* s) {
  if (IsArcSegment(s)) {
    geo_arc arc;
    SegmentToArc(s, &arc);
    return geo_point_arc_distance(&arc, &p);
  }
  const geo_point_2d a{s->start.x, s->start.y}, b{s->end.x, s->end.y};
  const double dx = b.x - a.x, dy = b.y - a.y;
  if (std::fabs(dx) <= GEO_TOL && std::fabs(dy) <= GEO_TOL) return geo_distance_2d(&p, &a);
  // The position of the foot along the line. For 0,0 to 10,0 the point 4,3 gives t 0.4 and
  // distance 3, while 13,4 gives t 1.3 and falls to the nearer end at distance 5.
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy);
  if (t >= 0.0 && t <= 1.0) {
    const geo_point_2d foot{a.x + t * dx, a.y + t * dy};
    return geo_distance_2d(&p, &foot);
  }
  return std::fmin(geo_distance_2d(&p, &a), geo_distance_2d(&p, &b));
}

namespace {

// The points of an arc's circle along a direction from its centre (both ways) that lie
// within its sweep: where an arc's distance to a line or another circle can be least.
int ArcPointsAlong(const PathSegment* arc, double ux, double uy, geo_point_2d out[2]) {
  const double length = std::hypot(ux, uy);
  // Concentric arcs have no line of centres; SegmentGap then relies on the distances from their
  // ends.
  if (length <= 1e-300) return 0;
  geo_arc a;
  SegmentToArc(arc, &a);
  int n = 0;
  for (double sign : {1.0, -1.0}) {
    const geo_point_2d q{arc->centre.x + sign * a.radius * ux / length, arc->centre.y + sign * a.radius * uy / length};
    if (geo_point_in_arc_sweep(&a, &q)) out[n++] = q;
  }
  return n;
}

}  // namespace

double SegmentGap(const PathSegment* a, const PathSegment* b) {
  geo_point_2d p1, p2;
  int count = 0;
  // With crossings ruled out, the least distance lies at an end or at an inner point facing the
  // other segment; for two lines the ends are enough.
  if (IntersectSegments(a, b, &p1, &p2, &count)) return 0.0;
  const geo_point_2d as{a->start.x, a->start.y}, ae{a->end.x, a->end.y};
  const geo_point_2d bs{b->start.x, b->start.y}, be{b->end.x, b->end.y};
  double best = std::fmin(std::fmin(PointSegmentDistance(as, b), PointSegmentDistance(ae, b)),
                          std::fmin(PointSegmentDistance(bs, a), PointSegmentDistance(be, a)));
  // Inner points: an arc's points whose radius is perpendicular to the line, or the
  // points of two arcs on the line of their centres.
  const bool arcA = IsArcSegment(a), arcB = IsArcSegment(b);
  geo_point_2d q[2];
  if (arcA != arcB) {
    const PathSegment* arc = arcA ? a : b;
    const PathSegment* line = arcA ? b : a;
    // The normal of the line. For the upper half circle of radius 2 round 0,0 and a line at y 5
    // from x -10 to 10, the point 0,2 gives 3, less than the 5 from the arc's ends.
    const double nx = line->end.y - line->start.y, ny = line->start.x - line->end.x;
    const int n = ArcPointsAlong(arc, nx, ny, q);
    for (int i = 0; i < n; ++i) best = std::fmin(best, PointSegmentDistance(q[i], line));
  } else if (arcA) {
    const double ux = b->centre.x - a->centre.x, uy = b->centre.y - a->centre.y;
    geo_point_2d r[2];
    const int n = ArcPointsAlong(a, ux, uy, q), m = ArcPointsAlong(b, ux, uy, r);
    // Both points of each arc are paired, because the facing sides differ between arcs lying apart
    // and one lying inside the other.
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < m; ++j) best = std::fmin(best, geo_distance_2d(&q[i], &r[j]));
  }
  return best;
}
