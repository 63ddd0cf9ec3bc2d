// Straight elements of the 2-D kernel: segments, infinite lines in two forms,
// axis-parallel boxes, and closed polygons held in a kernel list.
//
// Nothing here allocates. Tolerances are those of geo_point.h: 1e-7 absolute,
// geo_tol(a) relative, GEO_PARAM_TOL for intersection parameters.
#pragma once

#include "kernel/geo_point.h"

struct ll_list;

struct geo_segment {
  geo_point_2d start, end;
};

struct geo_box {
  double min_x, min_y, max_x, max_y;
};

// The infinite line a*x + b*y + c = 0.
struct geo_line {
  double a, b, c;
};

// An infinite line through the origin along the direction (a unit vector once normalised).
struct geo_ray {
  geo_point_2d origin, direction;
};

// Codes of the direction flag of geo_line_ray_convert.
enum class geo_convert_mode : int { line_to_ray = 0, ray_to_line = 1 };

// ---- Constructors and conversions -----------------------------------------------------

inline geo_box* geo_make_box(double min_x, double min_y, double max_x, double max_y, geo_box* out) {
  *out = {min_x, min_y, max_x, max_y};
  return out;
}

inline geo_ray* geo_make_ray(double ox, double oy, double dx, double dy, geo_ray* out) {
  *out = {{ox, oy}, {dx, dy}};
  return out;
}

// GEO_OK, or GEO_SAME_POINTS (out untouched) when the points are equal within 1e-7.
geo_result geo_line_from_points(const geo_point_2d* p1, const geo_point_2d* p2, geo_line* out);
// The line through the point along the direction.
void geo_line_from_direction(const geo_point_2d* direction, const geo_point_2d* point, geo_line* out);
// Origin p1, direction p2 - p1 (not normalised); GEO_SAME_POINTS when they are equal.
geo_result geo_ray_from_points(const geo_point_2d* p1, const geo_point_2d* p2, geo_ray* out);
// Makes the direction a unit vector; GEO_NULL_DIRECTION (ray unchanged) when its squared
// length is at most 1e-7.
geo_result geo_normalize_ray(geo_ray* ray);
// Line to ray: the origin is the foot of the perpendicular from the coordinate origin,
// GEO_NULL_NORMAL for a line with a null normal. Ray to line: always GEO_OK. Any
// other flag: GEO_BAD_FLAG, nothing written.
geo_result geo_line_ray_convert(geo_convert_mode flag, geo_line* line, geo_ray* ray);

// ---- Boxes ----------------------------------------------------------------------------

// The box spanned by the segment's ends; near ties keep the end point's coordinate.
inline void geo_segment_extents(const geo_segment* s, geo_box* out) {
  out->min_x = geo_min_tol(s->start.x, s->end.x);
  out->min_y = geo_min_tol(s->start.y, s->end.y);
  out->max_x = geo_max_tol(s->start.x, s->end.x);
  out->max_y = geo_max_tol(s->start.y, s->end.y);
}

// Inside or on the box, each edge widened by its tol. A box whose corners coincide
// holds only that corner (within 1e-7).
inline bool geo_point_in_box(const geo_box* box, const geo_point_2d* p) {
  if (geo_coord_equal(box->min_x, box->max_x) && geo_coord_equal(box->min_y, box->max_y))
    return geo_coord_equal(p->x, box->min_x) && geo_coord_equal(p->y, box->min_y);
  return geo_value_in_range(p->x, box->min_x, box->max_x) && geo_value_in_range(p->y, box->min_y, box->max_y);
}

inline bool geo_point_in_segment_box(const geo_segment* s, const geo_point_2d* p) {
  geo_box box;
  geo_segment_extents(s, &box);
  return geo_point_in_box(&box, p);
}

// How box1 lies against box2.
enum geo_box_code : int {
  GEO_BOX_APART = 0,
  GEO_BOX_UPPER_LEFT = 1,  // corner flags of box1 lying in box2, summed
  GEO_BOX_UPPER_RIGHT = 2,
  GEO_BOX_LOWER_RIGHT = 4,
  GEO_BOX_LOWER_LEFT = 8,
  GEO_BOX_CROSS_TALL = 30,  // a plus sign, box1 the taller
  GEO_BOX_CROSS_WIDE = 31,  // a plus sign, box1 the wider
};
// One of the cross codes, else the corner flags summed (GEO_BOX_APART when none lies in box2).
geo_box_code geo_box_relation(const geo_box* box1, const geo_box* box2);
// True with the common rectangle in out when the boxes overlap or touch within the
// tolerance; false with a zero box when they are apart.
bool geo_box_overlap(const geo_box* box1, const geo_box* box2, geo_box* out);

// ---- Lines and segments ---------------------------------------------------------------

// False for equal or parallel lines.
bool geo_intersect_lines(const geo_line* l1, const geo_line* l2, geo_point_2d* out);
bool geo_intersect_line_segment(const geo_line* line, const geo_segment* s, geo_point_2d* out);

// The crossing of two segments with the caller's tolerances: |det| must exceed min_det
// and the crossing parameters on both must lie in [low, high]. The point is taken on
// a, each coordinate snapped to 0 within 1e-7. out is written only when they cross.
inline bool geo_intersect_segments_tol(const geo_segment* a, const geo_segment* b, double min_det, double low,
                                       double high, geo_point_2d* out) {
  const double ax = a->end.x - a->start.x, ay = a->end.y - a->start.y;
  const double bx = b->end.x - b->start.x, by = b->end.y - b->start.y;
  const double det = ay * bx - ax * by;
  if (!(std::fabs(det) > min_det)) return false;
  const double vx = b->start.x - a->start.x, vy = b->start.y - a->start.y;
  const double ta = (vy * bx - vx * by) / det;
  if (!(ta >= low && ta <= high)) return false;
  const double tb = (vy * ax - vx * ay) / det;
  if (!(tb >= low && tb <= high)) return false;
  out->x = a->start.x + ta * ax;
  out->y = a->start.y + ta * ay;
  geo_snap_zero(&out->x);
  geo_snap_zero(&out->y);
  return true;
}

// The crossing of two segments. Parallel or degenerate segments (|det| <= 1e-7) do not
// cross; otherwise the crossing parameters on both must lie in [-1e-6, 1 + 2e-7].
inline bool geo_intersect_segments(const geo_segment* a, const geo_segment* b, geo_point_2d* out) {
  return geo_intersect_segments_tol(a, b, GEO_TOL, -GEO_PARAM_TOL, 1.0 + 2e-7, out);
}

bool geo_point_on_segment(const geo_segment* s, const geo_point_2d* p);

// ---- Polygons -------------------------------------------------------------------------
// A polygon is a kernel list of PathSegment records; only each record's start point is
// read, in list order, the last joined back to the first.

// Crossing-number test; false for a null list or fewer than 3 records. The list and its
// current position are not changed.
bool geo_point_inside_polygon(const ll_list* list, const geo_point_2d* p);
// On one of the polygon's edges; false for a null list.
bool geo_point_on_polygon(const geo_point_2d* p, const ll_list* list);
// Where a point lies against a polygon.
enum geo_polygon_place : int {
  GEO_OUTSIDE = 0,
  GEO_INSIDE = 1,
  GEO_ON_OUTLINE = 2,
};
// GEO_INSIDE by the crossing test, which runs first, else GEO_ON_OUTLINE or GEO_OUTSIDE.
geo_polygon_place geo_point_in_polygon(const geo_point_2d* p, const ll_list* list);
// Makes current the record whose start point is lowest in y (near ties in y go to the
// smaller x, near ties in both to the later record) and returns 0; 1 when the list is
// null or empty or no record qualifies.
int geo_find_lowest_point(ll_list* list);
