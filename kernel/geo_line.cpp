/*
 * Builds line equations from points and directions, intersects lines and segments, compares boxes
 * and places points against polygons. A segment is intersected by forming its own line equation,
 * solving the two lines, and letting a box test trim the result to the segment. The polygon tests
 * walk the list through one shared edge helper, and the outline test hands each edge to the
 * point-on-segment test. No state is kept between calls; only the search for the lowest point
 * changes a list, by moving its current position.
 */
#include "kernel/geo_line.h"

#include "kernel/path_segment.h"
#include "kernel/ll_list.h"

#include <cmath>

geo_result geo_line_from_points(const geo_point_2d* p1, const geo_point_2d* p2, geo_line* out) {
  if (geo_points_equal_2d(p1, p2)) return GEO_SAME_POINTS;
  // The normal is the direction p1 to p2 turned left, so a*x + b*y + c is positive to the left of
  // that direction. From (0,0) to (2,0) this gives 0, 2, 0, and the point (0,1) evaluates to 2.
  out->a = -(p2->y - p1->y);
  out->b = p2->x - p1->x;
  out->c = p1->x * p2->y - p1->y * p2->x;
  return GEO_OK;
}

void geo_line_from_direction(const geo_point_2d* direction, const geo_point_2d* point, geo_line* out) {
  // The normal here is the direction turned right, so the sign of a*x + b*y + c is opposite to
  // that from geo_line_from_points for the same heading. A zero direction is not rejected and
  // yields a = b = c = 0.
  out->a = direction->y;
  out->b = -direction->x;
  out->c = point->y * direction->x - point->x * direction->y;
}

geo_result geo_ray_from_points(const geo_point_2d* p1, const geo_point_2d* p2, geo_ray* out) {
  if (geo_points_equal_2d(p1, p2)) return GEO_SAME_POINTS;
  out->origin = *p1;
  out->direction = {p2->x - p1->x, p2->y - p1->y};
  return GEO_OK;
}

geo_result geo_normalize_ray(geo_ray* ray) {
  const double len2 = geo_length_squared_2d(ray->direction.x, ray->direction.y);
  // The limit applies to the squared length, so directions shorter than about 3.2e-4 are refused,
  // not just those below 1e-7.
  if (len2 <= GEO_TOL) return GEO_NULL_DIRECTION;
  const double len = std::sqrt(len2);
  ray->direction.x /= len;
  ray->direction.y /= len;
  return GEO_OK;
}

geo_result geo_line_ray_convert(geo_convert_mode flag, geo_line* line, geo_ray* ray) {
  switch (flag) {
    case geo_convert_mode::line_to_ray: {
      const double a = line->a, b = line->b, c = line->c;
      if (std::fabs(a) <= GEO_TOL && std::fabs(b) <= GEO_TOL) return GEO_NULL_NORMAL;
      const double n2 = a * a + b * b;
      // A unit normal needs no division.
      const double s = std::fabs(n2 - 1.0) <= GEO_TOL ? 1.0 : 1.0 / n2;
      const double r = std::sqrt(s);
      ray->origin = {-c * s * a, -c * s * b};
      ray->direction = {r * b, -r * a};
      return GEO_OK;
    }
    case geo_convert_mode::ray_to_line: {
      const geo_point_2d o = ray->origin, d = ray->direction;
      // This keeps the side on which the line is positive: a line sent to a ray and back returns
      // with all three coefficients divided by the length of its normal.
      line->a = -d.y;
      line->b = d.x;
      line->c = d.y * o.x - d.x * o.y;
      return GEO_OK;
    }
  }
  return GEO_BAD_FLAG;
}

namespace {

// [lo, hi] within [outer_lo, outer_hi], the outer bounds widened by their tol.
inline bool range_within(double lo, double hi, double outer_lo, double outer_hi) {
  return lo >= outer_lo - geo_tol(outer_lo) && hi <= outer_hi + geo_tol(outer_hi);
}

}  // namespace

geo_box_code geo_box_relation(const geo_box* box1, const geo_box* box2) {
  // The cross tests must come before the corner flags, because in a true cross no corner of box1
  // lies in box2. Box1 {1,0,2,5} against box2 {0,1,4,3} gives the tall code. Identical boxes also
  // pass this first test.
  if (range_within(box1->min_x, box1->max_x, box2->min_x, box2->max_x) &&
      range_within(box2->min_y, box2->max_y, box1->min_y, box1->max_y))
    return GEO_BOX_CROSS_TALL;
  if (range_within(box2->min_x, box2->max_x, box1->min_x, box1->max_x) &&
      range_within(box1->min_y, box1->max_y, box2->min_y, box2->max_y))
    return GEO_BOX_CROSS_WIDE;
  const geo_point_2d lower_left{box1->min_x, box1->min_y}, lower_right{box1->max_x, box1->min_y},
      upper_right{box1->max_x, box1->max_y}, upper_left{box1->min_x, box1->max_y};
  // The flags sum to at most 15, reached when box1 lies wholly inside box2, so a sum cannot be
  // mistaken for a cross code.
  int code = GEO_BOX_APART;
  if (geo_point_in_box(box2, &lower_left)) code += GEO_BOX_LOWER_LEFT;
  if (geo_point_in_box(box2, &lower_right)) code += GEO_BOX_LOWER_RIGHT;
  if (geo_point_in_box(box2, &upper_right)) code += GEO_BOX_UPPER_RIGHT;
  if (geo_point_in_box(box2, &upper_left)) code += GEO_BOX_UPPER_LEFT;
  return static_cast<geo_box_code>(code);
}

bool geo_box_overlap(const geo_box* box1, const geo_box* box2, geo_box* out) {
  // Both orders are needed: when box2 lies strictly inside box1, no corner of box1 is in box2 and
  // the first call says apart, while the second finds all four corners.
  if (geo_box_relation(box1, box2) == GEO_BOX_APART && geo_box_relation(box2, box1) == GEO_BOX_APART) {
    *out = {0.0, 0.0, 0.0, 0.0};
    return false;
  }
  out->min_x = std::fmax(box1->min_x, box2->min_x);
  out->min_y = std::fmax(box1->min_y, box2->min_y);
  out->max_x = std::fmin(box1->max_x, box2->max_x);
  out->max_y = std::fmin(box1->max_y, box2->max_y);
  return true;
}

bool geo_intersect_lines(const geo_line* l1, const geo_line* l2, geo_point_2d* out) {
  if (geo_coord_equal(l1->a, l2->a) && geo_coord_equal(l1->b, l2->b) && geo_coord_equal(l1->c, l2->c)) return false;
  // Cramer's rule on the two equations. For x - 2 = 0 and y - 3 = 0, det is 1 and the point is
  // (2,3). The determinant scales with the lengths of the normals, so the parallel test does too.
  const double det = l1->a * l2->b - l2->a * l1->b;
  if (std::fabs(det) <= GEO_TOL) return false;
  out->x = (l2->c * l1->b - l1->c * l2->b) / det;
  out->y = (l2->a * l1->c - l2->c * l1->a) / det;
  return true;
}

bool geo_intersect_line_segment(const geo_line* line, const geo_segment* s, geo_point_2d* out) {
  geo_line own;
  if (geo_line_from_points(&s->start, &s->end, &own) != GEO_OK) {
    // A segment shrunk to a point meets the line only when the point lies on it.
    if (line->a * s->start.x + line->b * s->start.y + line->c != 0.0) return false;
    *out = s->start;
    return true;
  }
  geo_point_2d p;
  // The point already lies on the segment's infinite line, so testing it against the segment's box
  // is enough to know it is between the ends.
  if (!geo_intersect_lines(line, &own, &p) || !geo_point_in_segment_box(s, &p)) return false;
  *out = p;
  return true;
}

bool geo_point_on_segment(const geo_segment* s, const geo_point_2d* p) {
  const double dx = s->end.x - s->start.x, dy = s->end.y - s->start.y;
  const bool flat = std::fabs(dy) <= GEO_TOL, upright = std::fabs(dx) <= GEO_TOL;
  if (flat && upright)
    return std::fabs(p->x - s->start.x) <= geo_tol(p->x) && std::fabs(p->y - s->start.y) <= geo_tol(p->y);
  // Flat and upright segments are handled apart from slanted ones, which need a slope;
  // geo_between_tol accepts its bounds in either order, so the direction of the segment does not
  // matter.
  if (flat) return geo_between_tol(p->x, s->start.x, s->end.x) && std::fabs(p->y - s->start.y) <= geo_tol(s->start.y);
  if (upright)
    return geo_between_tol(p->y, s->start.y, s->end.y) && std::fabs(p->x - s->start.x) <= geo_tol(s->start.x);
  if (!geo_point_in_segment_box(s, p)) return false;
  // The ends are accepted before the slope test, since close to the start the quotient below would
  // divide by almost nothing.
  if (geo_points_equal_2d(p, &s->start) || geo_points_equal_2d(p, &s->end)) return true;
  const double px = p->x - s->start.x;
  if (std::fabs(px) <= GEO_TOL) return false;
  const double slope = dy / dx;
  return std::fabs((p->y - s->start.y) / px - slope) <= geo_tol(slope);
}

namespace {

// The list stores untyped values, so each node of a polygon list must really hold a PathSegment.
inline const geo_point_3d& start_of(const ll_node* node) { return static_cast<const PathSegment*>(node->value)->start; }

// Calls edge(from, to) for every edge of the polygon, starting with the closing edge
// from the last record to the first, until it returns true; true when one did.
template <typename Edge>
bool any_polygon_edge(const ll_list* list, Edge edge) {
  if (!list || !list->head) return false;
  const geo_point_3d* from = &start_of(list->tail);
  for (const ll_node* node = list->head; node; node = node->next) {
    const geo_point_3d* to = &start_of(node);
    if (edge(*from, *to)) return true;
    from = to;
  }
  return false;
}

}  // namespace

bool geo_point_inside_polygon(const ll_list* list, const geo_point_2d* p) {
  if (!list || list->count < 3) return false;
  bool inside = false;
  any_polygon_edge(list, [&](const geo_point_3d& a, const geo_point_3d& b) {
    const double x1 = a.x - p->x, y1 = a.y - p->y, x2 = b.x - p->x, y2 = b.y - p->y;
    // With p moved to the origin, this counts edges that cross the x axis to its right. Treating
    // each end as either above or not above the axis counts a vertex on it consistently and keeps
    // y1 - y2 from being zero. An edge from (2,-1) to (4,1) crosses at 3 and flips the result.
    if ((y1 > GEO_TOL) != (y2 > GEO_TOL) && (y1 * x2 - y2 * x1) / (y1 - y2) > GEO_TOL) inside = !inside;
    // Returning false keeps the walk going, since the parity is right only after every edge.
    return false;
  });
  return inside;
}

bool geo_point_on_polygon(const geo_point_2d* p, const ll_list* list) {
  return any_polygon_edge(list, [p](const geo_point_3d& a, const geo_point_3d& b) {
    const geo_segment edge{{a.x, a.y}, {b.x, b.y}};
    return geo_point_on_segment(&edge, p);
  });
}

geo_polygon_place geo_point_in_polygon(const geo_point_2d* p, const ll_list* list) {
  if (!list || list->count < 3) return GEO_OUTSIDE;
  if (geo_point_inside_polygon(list, p)) return GEO_INSIDE;
  return geo_point_on_polygon(p, list) ? GEO_ON_OUTLINE : GEO_OUTSIDE;
}

int geo_find_lowest_point(ll_list* list) {
  if (!list || !list->head) return 1;
  double best_x = 9999999.9, best_y = 9999999.9;
  ll_node* best = nullptr;
  for (ll_node* node = list->head; node; node = node->next) {
    const geo_point_3d& s = start_of(node);
    // The band is centred on best_y, which a near tie does not move, so a run of slightly rising
    // records cannot drag the minimum upward.
    const double tol = geo_tol(best_y);
    if (s.y > best_y + tol) continue;
    if (s.y < best_y - tol) {
      best = node;
      best_y = s.y;
      best_x = s.x;
    } else if (s.x <= best_x + geo_tol(best_x)) {
      best = node;
      best_x = s.x;
    }
  }
  // When no record qualifies, the head still becomes current although the result is 1.
  list->current = best ? best : list->head;
  return best ? 0 : 1;
}
