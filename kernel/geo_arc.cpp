/*
 * Builds circular arcs, measures them and intersects them with segments, rays, lines and other
 * arcs. An arc runs counter-clockwise from its start angle to its end angle, in the unit its mode
 * names, and equal angles mean a full circle. The arc intersections solve for the whole circle
 * first and then keep only the points within the sweep; where both elements are bounded, their
 * boxes are compared beforehand to reject distant pairs cheaply. Results go to p1 and then p2, and
 * count tells how many of them are valid, so a caller must not read a point beyond it.
 */
#include "kernel/geo_arc.h"

#include <cmath>

namespace {

// The arc's unit has to be translated for each helper family, since polar points and vector angles
// use separate enumerations. An unlisted mode counts as radians in all of these mappings.
geo_polar_mode polar_mode(geo_arc_mode mode) {
  switch (mode) {
    case geo_arc_mode::degrees:
      return geo_polar_mode::degrees;
    case geo_arc_mode::pseudo:
      return geo_polar_mode::pseudo;
    default:
      return geo_polar_mode::radians;
  }
}

geo_vector_angle_mode direction_mode(geo_arc_mode mode) {
  switch (mode) {
    case geo_arc_mode::degrees:
      return geo_vector_angle_mode::degrees;
    case geo_arc_mode::pseudo:
      return geo_vector_angle_mode::pseudo;
    default:
      return geo_vector_angle_mode::radians;
  }
}

double full_turn(geo_arc_mode mode) {
  switch (mode) {
    case geo_arc_mode::degrees:
      return 360.0;
    case geo_arc_mode::pseudo:
      return 4.0;
    default:
      return GEO_TWO_PI;
  }
}

// Lets geo_point_in_arc_sweep compare arcs of any mode in a single unit.
double to_degrees(geo_arc_mode mode, double angle) {
  switch (mode) {
    case geo_arc_mode::degrees:
      return angle;
    case geo_arc_mode::pseudo:
      return geo_pseudo_to_angle(geo_pseudo_mode::degrees, angle);
    default:
      return geo_radians_to_degrees(angle);
  }
}

// The direction lies within the sweep from start counter-clockwise to end, all three
// in one unit whose full turn is given; each bound widened by its tol.
bool sweep_holds(double direction, double start, double end, double full) {
  // This test must come first: with equal bounds the range test below would accept only the one
  // direction.
  if (std::fabs(start - end) <= geo_tol(start)) return true;  // a full circle
  const bool after_start = direction >= start - geo_tol(start);
  const bool before_end = direction <= end + geo_tol(end);
  if (start <= end + geo_tol(end)) return after_start && before_end;
  // The sweep passes through zero, so it is split there. From 350 to 10 with a full turn of 360,
  // 355 passes the first half, 5 passes the second and 180 fails both.
  return (after_start && direction <= full + geo_tol(full)) || (direction >= -GEO_TOL && before_end);
}

inline bool arc_is_full(const geo_arc* arc) {
  return std::fabs(arc->start_angle - arc->end_angle) <= geo_tol(arc->start_angle);
}

void arc_extents(const geo_arc* arc, geo_box* out) {
  geo_point_2d s, e;
  geo_arc_end_points(arc, &s, &e);
  const geo_circle circle{arc->centre, arc->radius};
  geo_arc_extents(&circle, &s, &e, out);
}

// The boxes of an arc and of another element overlap (touching counts).
bool boxes_meet(const geo_box* a, const geo_box* b) {
  // Only the yes or no matters here; the common box is discarded.
  geo_box common;
  return geo_box_overlap(a, b, &common);
}

// The first accepted point goes to p1 and a later one to p2. There is room for two, and the
// callers never offer more than two candidates.
inline void add_point(const geo_point_2d& p, geo_point_2d* p1, geo_point_2d* p2, int* count) {
  *(*count == 0 ? p1 : p2) = p;
  ++*count;
}

// Keeps the crossings of an arc's circle that lie on the arc: a single (tangent) point
// must lie in the arc's box and sweep, two points each within the sweep.
bool keep_on_arc(const geo_arc* arc, const geo_point_2d* candidates, int n, geo_point_2d* p1, geo_point_2d* p2,
                 int* count) {
  *count = 0;
  // Uses the same equality rule as sweep_holds, but in the arc's own unit, and spares full circles
  // the sweep test.
  const bool full = arc_is_full(arc);
  if (n == 1) {
    geo_box box;
    arc_extents(arc, &box);
    if (geo_point_in_box(&box, &candidates[0]) && (full || geo_point_in_arc_sweep(arc, &candidates[0])))
      add_point(candidates[0], p1, p2, count);
  } else {
    for (int i = 0; i < n; ++i)
      if (full || geo_point_in_arc_sweep(arc, &candidates[i])) add_point(candidates[i], p1, p2, count);
  }
  return *count > 0;
}

}  // namespace

void geo_make_arc(const geo_point_2d* start, const geo_point_2d* centre, const geo_point_2d* end, geo_arc* out) {
  out->centre = *centre;
  // The radius comes from the start point alone; the end point contributes only its direction.
  // Centre (0, 0), start (2, 0) and end (0, 5) give radius 2 and an arc that stops at (0, 2).
  out->radius = geo_distance_2d(centre, start);
  out->mode = geo_arc_mode::radians;
  out->start_angle = geo_vector_angle(geo_vector_angle_mode::radians, centre, start);
  out->end_angle = geo_vector_angle(geo_vector_angle_mode::radians, centre, end);
}

void geo_arc_end_points(const geo_arc* arc, geo_point_2d* start, geo_point_2d* end) {
  const geo_polar_mode mode = polar_mode(arc->mode);
  geo_polar_point(mode, &arc->centre, arc->radius, arc->start_angle, start);
  geo_polar_point(mode, &arc->centre, arc->radius, arc->end_angle, end);
}

// Tells whether end lies ahead of start counter-clockwise when both are in one quadrant. Moving
// that way, x falls in quadrants 1 and 2 and rises in 3 and 4. Coinciding points give false, which
// geo_arc_box takes as a full turn.
bool geo_arc_box_same_quadrant(int quadrant, const geo_point_2d* start, const geo_point_2d* end) {
  if (quadrant == 1 || quadrant == 2) return start->x > end->x + geo_tol(end->x);
  return end->x > start->x + geo_tol(start->x);
}

void geo_arc_box(const geo_circle* circle, const geo_point_2d* start, const geo_point_2d* end, double box[4]) {
  // The box order is min x, min y, max x, max y. It starts from the two end points and is then
  // pushed out to the circle wherever the arc passes an extreme point.
  box[0] = geo_min_tol(start->x, end->x);
  box[1] = geo_min_tol(start->y, end->y);
  box[2] = geo_max_tol(start->x, end->x);
  box[3] = geo_max_tol(start->y, end->y);
  const double cx = circle->centre.x, cy = circle->centre.y, r = circle->radius;
  const int qs = geo_vector_quadrant(start->x - cx, start->y - cy);
  const int qe = geo_vector_quadrant(end->x - cx, end->y - cy);
  if (qs == qe) {
    // With end behind start the arc goes almost all the way round and passes all four extremes, so
    // the box is that of the circle.
    if (!geo_arc_box_same_quadrant(qs, start, end)) {
      box[0] = cx - r, box[1] = cy - r, box[2] = cx + r, box[3] = cy + r;
    }
    return;
  }
  // Each quadrant boundary passed on the way counter-clockwise sets one side.
  for (int q = qs; q != qe; q = q % 4 + 1) {
    switch (q) {
      case 1:
        box[3] = cy + r;
        break;  // +y
      case 2:
        box[0] = cx - r;
        break;  // -x
      case 3:
        box[1] = cy - r;
        break;  // -y
      default:
        box[2] = cx + r;
        break;  // +x
    }
  }
}

void geo_arc_extents(const geo_circle* circle, const geo_point_2d* start, const geo_point_2d* end, geo_box* out) {
  double box[4];
  geo_arc_box(circle, start, end, box);
  geo_make_box(box[0], box[1], box[2], box[3], out);
}

double geo_arc_length(const geo_arc* arc) {
  // Pseudo angles are not converted here; such an arc reports length 0.
  if (arc->mode == geo_arc_mode::pseudo) return 0.0;
  double start = arc->start_angle, end = arc->end_angle;
  if (arc->mode == geo_arc_mode::degrees) {
    start = geo_degrees_to_radians(start);
    end = geo_degrees_to_radians(end);
  }
  double sweep;
  // Equality is tested before order, otherwise a full circle would get a sweep of about 0. When
  // the end is below the start, the sweep goes through zero: from 350 to 10 degrees it is 10 +
  // (360 - 350) = 20 degrees, so radius 9 gives a length of about 3.14.
  if (std::fabs(end - start) <= geo_tol(start))
    sweep = GEO_TWO_PI;  // equal angles: the full circle
  else if (end + geo_tol(end) >= start)
    sweep = end - start;
  else
    sweep = end + (GEO_TWO_PI - start);
  return arc->radius * sweep;
}

geo_result geo_arc_through_points(const geo_point_2d* start, const geo_point_2d* middle, const geo_point_2d* end,
                                  geo_arc* out, int* sense) {
  const double ux = middle->x - start->x, uy = middle->y - start->y;
  const double wx = end->x - start->x, wy = end->y - start->y;
  // Cross product of the vectors from start to middle and from start to end. It vanishes when the
  // three points are in line, and it is the divisor for the centre below.
  const double d = wy * ux - wx * uy;
  if (std::fabs(d) <= GEO_TOL) return GEO_COLLINEAR;
  const double u2 = ux * ux + uy * uy, w2 = wx * wx + wy * wy;
  // Offset of the circumcentre from start. For (0, 0), (1, 1) and (2, 0), d is -2 and the offset
  // is (1, 0), so the radius is 1.
  const double ox = (u2 * wy - uy * w2) / (2.0 * d), oy = (ux * w2 - wx * u2) / (2.0 * d);
  const geo_point_2d centre{start->x + ox, start->y + oy};
  const double radius = std::sqrt(ox * ox + oy * oy);
  const double as = geo_vector_angle(geo_vector_angle_mode::radians, &centre, start);
  const double ae = geo_vector_angle(geo_vector_angle_mode::radians, &centre, end);
  const double am = geo_vector_angle(geo_vector_angle_mode::radians, &centre, middle);
  // Large radii are accepted only when the two end angles differ by at least 2 radians. Like the
  // collinear case, this return leaves out and sense unwritten.
  if (radius > 50.0 && std::fabs(ae - as) < 2.0) return GEO_ARC_TOO_FLAT;

  bool ccw;
  // The path is counter-clockwise when the middle point's angle is met between start and end; the
  // second branch covers a range that passes through zero.
  if (as <= ae + geo_tol(ae))
    ccw = (am >= as - geo_tol(as) && am <= ae + geo_tol(ae)) || std::fabs(as - ae) <= geo_tol(as);
  else
    ccw = am > as + geo_tol(as) || am < ae - geo_tol(ae);

  out->centre = centre;
  out->radius = radius;
  out->mode = geo_arc_mode::radians;
  // The arc is always stored counter-clockwise, so a clockwise path has its ends swapped and only
  // sense keeps the travel direction. In the example above the angles are pi, pi / 2 and 0, so the
  // arc is stored from 0 to pi with sense 2.
  out->start_angle = ccw ? as : ae;
  out->end_angle = ccw ? ae : as;
  *sense = ccw ? 3 : 2;
  return GEO_OK;
}

void geo_bulge_center(const geo_point_3d* start, const geo_point_3d* end, double bulge, geo_point_3d* centre,
                      int* flag) {
  // The bulge is the tangent of a quarter of the included angle, so theta is the angle at start
  // between the chord and the line to the centre. Bulge 1 gives theta 0 and a centre at the
  // chord's midpoint; above 1 theta turns negative and the centre changes sides. The bulge must
  // not be 0, where the cosine below vanishes.
  const double theta = GEO_HALF_PI - 2.0 * std::atan(std::fabs(bulge));
  const double radius = geo_distance_3d(start, end) * 0.5 / std::cos(theta);
  const geo_point_2d s{start->x, start->y}, e{end->x, end->y};
  const double phi = geo_vector_angle(geo_vector_angle_mode::radians, &s, &e);
  const bool ccw = bulge >= 0.0;
  geo_point_2d c;
  // A positive bulge puts the centre to the left of the chord for theta above 0. From (0, 0) to
  // (2, 0) with bulge 0.4142, theta is 45 degrees, the radius 1.414 and the centre (1, 1).
  geo_polar_point(geo_polar_mode::radians, &s, radius, ccw ? phi + theta : phi - theta, &c);
  *centre = {c.x, c.y, 0.0};
  *flag = ccw ? 1 : 0;
}

bool geo_point_in_arc_sweep(const geo_arc* arc, const geo_point_2d* p) {
  // Only the direction from the centre is tested; the distance of p from the arc plays no part.
  const double direction = geo_vector_angle(geo_vector_angle_mode::degrees, &arc->centre, p);
  return sweep_holds(direction, to_degrees(arc->mode, arc->start_angle), to_degrees(arc->mode, arc->end_angle), 360.0);
}

double geo_point_arc_end_distance(const geo_arc* arc, const geo_point_2d* p) {
  geo_point_2d s, e;
  geo_arc_end_points(arc, &s, &e);
  return geo_min_tol(geo_distance_2d(p, &s), geo_distance_2d(p, &e));
}

double geo_point_arc_distance(const geo_arc* arc, const geo_point_2d* p) {
  // Works in the arc's own unit, so no angle needs converting. Within the sweep the nearest point
  // lies on the line from the centre through p; outside it, the nearest point is one of the ends.
  const double direction = geo_vector_angle(direction_mode(arc->mode), &arc->centre, p);
  if (sweep_holds(direction, arc->start_angle, arc->end_angle, full_turn(arc->mode)))
    return std::fabs(geo_distance_2d(&arc->centre, p) - arc->radius);
  return geo_point_arc_end_distance(arc, p);
}

bool geo_intersect_circle_ray(const geo_circle* circle, const geo_ray* ray, geo_point_2d* p1, geo_point_2d* p2,
                              int* count) {
  *count = 0;
  geo_ray unit = *ray;
  if (geo_normalize_ray(&unit) != GEO_OK) return false;
  const geo_point_2d o = unit.origin, d = unit.direction;
  const double vx = circle->centre.x - o.x, vy = circle->centre.y - o.y;
  // Distance along the ray to the point nearest the centre, followed by the signed distance of the
  // centre from the ray. For radius 5 at the origin and a ray from (-10, 3) along +X they are 10
  // and 3, so the half chord is 4 and the crossings are at x = -4 and x = 4.
  const double along = vx * d.x + vy * d.y;
  const double offset = vx * d.y - vy * d.x;
  const double disc = circle->radius * circle->radius - offset * offset;
  if (disc < -GEO_TOL) return false;
  if (disc > GEO_TOL) {
    // Crossings behind the origin are kept as well. The ray thus acts as an unbounded line, which
    // geo_intersect_arc_line depends on.
    const double root = std::sqrt(disc);
    *p1 = {o.x + (along - root) * d.x, o.y + (along - root) * d.y};
    *p2 = {o.x + (along + root) * d.x, o.y + (along + root) * d.y};
    *count = 2;
  } else {
    *p1 = {o.x + along * d.x, o.y + along * d.y};
    *count = 1;
  }
  return true;
}

bool geo_intersect_circle_segment(const geo_circle* circle, const geo_segment* s, geo_point_2d* p1, geo_point_2d* p2,
                                  int* count) {
  *count = 0;
  geo_ray ray;
  if (geo_ray_from_points(&s->start, &s->end, &ray) != GEO_OK) return false;
  geo_point_2d c[2];
  int n;
  if (!geo_intersect_circle_ray(circle, &ray, &c[0], &c[1], &n)) return false;
  // A near miss is accepted above as a tangent at the foot of the perpendicular; here that point
  // must also lie on the circle within the radius's tolerance.
  if (std::fabs(geo_distance_2d(&circle->centre, &c[0]) - circle->radius) > geo_tol(circle->radius)) return false;
  for (int i = 0; i < n; ++i)
    if (geo_point_in_segment_box(s, &c[i])) add_point(c[i], p1, p2, count);
  return *count > 0;
}

bool geo_intersect_circle_segment_tol(const geo_circle* circle, const geo_segment* s, geo_point_2d* p1,
                                      geo_point_2d* p2, int* count, double tol) {
  *count = 0;
  const double dx = s->end.x - s->start.x, dy = s->end.y - s->start.y;
  const double len2 = dx * dx + dy * dy, tol2 = tol * tol;
  if (len2 <= tol2) return false;
  const double vx = circle->centre.x - s->start.x, vy = circle->centre.y - s->start.y;
  const double dot = dx * vx + dy * vy, cross = dx * vy - dy * vx;
  // The direction is not normalised, so this is the usual discriminant times len2, and t runs from
  // 0 at start to 1 at end. From (-10, 3) to (10, 3) with radius 5 at the origin it is 6400,
  // giving t = 0.3 and 0.7.
  const double disc = circle->radius * circle->radius * len2 - cross * cross;
  double t[2];
  int n;
  // Tested before the sign, so that a slightly negative value still counts as a tangent.
  if (std::fabs(disc) <= tol2) {
    t[0] = dot / len2;
    n = 1;
  } else if (disc < 0.0) {
    return false;
  } else {
    const double root = std::sqrt(disc);
    t[0] = (dot - root) / len2;
    t[1] = (dot + root) / len2;
    n = 2;
  }
  for (int i = 0; i < n; ++i) {
    const geo_point_2d p{s->start.x + t[i] * dx, s->start.y + t[i] * dy};
    if (geo_point_in_segment_box(s, &p)) add_point(p, p1, p2, count);
  }
  return *count > 0;
}

bool geo_intersect_circles(const geo_circle* c1, const geo_circle* c2, geo_point_2d* p1, geo_point_2d* p2, int* count,
                           double tol) {
  *count = 0;
  if (geo_points_equal_2d(&c1->centre, &c2->centre)) return false;
  const double dx = c2->centre.x - c1->centre.x, dy = c2->centre.y - c1->centre.y;
  const double d2 = dx * dx + dy * dy;
  // r1 and r2 hold the squared radii, not the radii.
  const double r1 = c1->radius * c1->radius, r2 = c2->radius * c2->radius;
  // Negative when the circles are too far apart or one lies inside the other, near zero when they
  // touch. Radii 5 and 5 with centres 6 apart along X give 2304, so h is 48 / 72 and the crossings
  // lie 4 above and 4 below the midpoint.
  const double g = 2.0 * d2 * (r1 + r2) - d2 * d2 - (r2 - r1) * (r2 - r1);
  const double tol2 = tol * tol;
  if (g < -tol2) return false;
  const double f = 0.5 - (r2 - r1) / (2.0 * d2);
  const geo_point_2d foot{c1->centre.x + f * dx, c1->centre.y + f * dy};
  if (std::fabs(g) > tol2) {
    const double h = std::sqrt(std::fabs(g)) / (2.0 * d2);
    *p1 = {foot.x - h * dy, foot.y + h * dx};
    *p2 = {foot.x + h * dy, foot.y - h * dx};
    *count = 2;
  } else {
    *p1 = foot;
    *count = 1;
  }
  return true;
}

bool geo_intersect_arc_segment(const geo_arc* arc, const geo_segment* s, geo_point_2d* p1, geo_point_2d* p2,
                               int* count) {
  *count = 0;
  geo_box arc_box, seg_box;
  arc_extents(arc, &arc_box);
  geo_segment_extents(s, &seg_box);
  if (!boxes_meet(&arc_box, &seg_box)) return false;
  const geo_circle circle{arc->centre, arc->radius};
  geo_point_2d c[2];
  int n;
  if (!geo_intersect_circle_segment_tol(&circle, s, &c[0], &c[1], &n, GEO_PARAM_TOL)) return false;
  return keep_on_arc(arc, c, n, p1, p2, count);
}

bool geo_intersect_arc_ray(const geo_arc* arc, const geo_ray* ray, geo_point_2d* p1, geo_point_2d* p2, int* count) {
  *count = 0;
  const geo_circle circle{arc->centre, arc->radius};
  geo_point_2d c[2];
  int n;
  // No box test comes first, because the ray has no bounded extent.
  if (!geo_intersect_circle_ray(&circle, ray, &c[0], &c[1], &n)) return false;
  return keep_on_arc(arc, c, n, p1, p2, count);
}

bool geo_intersect_arc_line(const geo_arc* arc, const geo_line* line, geo_point_2d* p1, geo_point_2d* p2, int* count) {
  *count = 0;
  geo_line l = *line;
  geo_ray ray;
  if (geo_line_ray_convert(geo_convert_mode::line_to_ray, &l, &ray) != GEO_OK) return false;
  return geo_intersect_arc_ray(arc, &ray, p1, p2, count);
}

bool geo_intersect_arcs(const geo_arc* a1, const geo_arc* a2, geo_point_2d* p1, geo_point_2d* p2, int* count) {
  *count = 0;
  geo_box box1, box2;
  arc_extents(a1, &box1);
  arc_extents(a2, &box2);
  if (!boxes_meet(&box1, &box2)) return false;
  const geo_circle c1{a1->centre, a1->radius}, c2{a2->centre, a2->radius};
  geo_point_2d c[2];
  int n;
  // Arcs with a common centre end here with no points, even when they overlap along the same
  // circle.
  if (!geo_intersect_circles(&c1, &c2, &c[0], &c[1], &n, GEO_PARAM_TOL)) return false;
  for (int i = 0; i < n; ++i) {
    geo_snap_zero(&c[i].x);
    geo_snap_zero(&c[i].y);
    // Each crossing must satisfy both arcs, so one may be dropped while the other is kept; the
    // survivor then lands in p1.
    if (geo_point_in_box(&box1, &c[i]) && geo_point_in_box(&box2, &c[i]) && geo_point_in_arc_sweep(a1, &c[i]) &&
        geo_point_in_arc_sweep(a2, &c[i]))
      add_point(c[i], p1, p2, count);
  }
  return *count > 0;
}
