// Circles and arcs of the 2-D kernel: boxes, lengths, the arc through three points and
// the arc of a polyline bulge, sweep tests, and every intersection that involves a
// circle or an arc.
//
// The intersections share one scheme: gate by boxes, intersect the full circles, then
// keep the points that lie in the boxes and within the sweeps of the elements. They
// write up to two points and a count (0 to 2) and return true when the count is above
// 0. Nothing here allocates.
#pragma once

#include "kernel/geo_line.h"

#include <cstdint>

struct geo_circle {
  geo_point_2d centre;
  double radius;
};

// The unit of an arc's angles.
enum class geo_arc_mode : std::int16_t { radians = 0, degrees = 1, pseudo = 2 };

// The arc from the start angle counter-clockwise to the end angle; equal angles (within
// tol(start)) mean the full circle. End points are always derived from the centre,
// radius and angles.
struct geo_arc {
  geo_point_2d centre;
  double radius;
  geo_arc_mode mode;
  double start_angle;
  double end_angle;
};

// ---- Construction and measures --------------------------------------------------------

// The counter-clockwise arc from start to end about the centre, in radians; the radius
// is the centre's distance from the start. Callers holding a clockwise arc swap its ends.
void geo_make_arc(const geo_point_2d* start, const geo_point_2d* centre, const geo_point_2d* end, geo_arc* out);
void geo_arc_end_points(const geo_arc* arc, geo_point_2d* start, geo_point_2d* end);

// The box {min x, min y, max x, max y} of the counter-clockwise arc of the circle from
// start to end. Ends that coincide give the whole circle's box.
void geo_arc_box(const geo_circle* circle, const geo_point_2d* start, const geo_point_2d* end, double box[4]);
// For ends in the same quadrant (1 to 4, taken about the centre): true when the arc is
// the short way round and its box is that of its ends, false when it goes all the way
// round.
bool geo_arc_box_same_quadrant(int quadrant, const geo_point_2d* start, const geo_point_2d* end);
void geo_arc_extents(const geo_circle* circle, const geo_point_2d* start, const geo_point_2d* end, geo_box* out);

// radius * sweep; a full circle measures 2 pi r. 0 in pseudo mode.
double geo_arc_length(const geo_arc* arc);

// The arc through three points, in radians. sense is SEG_ARC_CCW (3) when the arc runs
// counter-clockwise from start over middle to end, with the angles of start and end;
// SEG_ARC_CW (2) otherwise, the same arc then stored from the end point. Returns GEO_OK,
// GEO_ARC_TOO_FLAT (radius above 50 with the end angles less than 2 radians apart) or
// GEO_COLLINEAR; out and sense are written only on GEO_OK.
geo_result geo_arc_through_points(const geo_point_2d* start, const geo_point_2d* middle, const geo_point_2d* end,
                                  geo_arc* out, int* sense);

// The centre of a polyline segment's arc from its bulge; flag 1 for a counter-clockwise
// arc (bulge >= 0), 0 for a clockwise one. The centre's z is 0.
void geo_bulge_center(const geo_point_3d* start, const geo_point_3d* end, double bulge, geo_point_3d* centre,
                      int* flag);

// ---- Sweep and distance ---------------------------------------------------------------

// The direction from the centre to the point lies within the arc's sweep (compared in
// degrees, each bound widened by its tol). A full circle holds every direction.
bool geo_point_in_arc_sweep(const geo_arc* arc, const geo_point_2d* p);
// Within the sweep the distance from the circle, outside it the distance to the nearer
// end point.
double geo_point_arc_distance(const geo_arc* arc, const geo_point_2d* p);
// The smaller of the point's distances to the arc's start and end; the end wins near ties.
double geo_point_arc_end_distance(const geo_arc* arc, const geo_point_2d* p);

// ---- Circle intersections -------------------------------------------------------------

bool geo_intersect_circle_ray(const geo_circle* circle, const geo_ray* ray, geo_point_2d* p1, geo_point_2d* p2,
                              int* count);
// Points on the segment (within its box); none at all when the first crossing of the
// segment's line misses the circle by more than tol(radius).
bool geo_intersect_circle_segment(const geo_circle* circle, const geo_segment* s, geo_point_2d* p1, geo_point_2d* p2,
                                  int* count);
// The same with the caller's tolerance on the discriminant, without the radius check.
bool geo_intersect_circle_segment_tol(const geo_circle* circle, const geo_segment* s, geo_point_2d* p1,
                                      geo_point_2d* p2, int* count, double tol);
// Concentric circles give none; a touch within tol gives one point.
bool geo_intersect_circles(const geo_circle* c1, const geo_circle* c2, geo_point_2d* p1, geo_point_2d* p2, int* count,
                           double tol);

// ---- Arc intersections ----------------------------------------------------------------

bool geo_intersect_arc_segment(const geo_arc* arc, const geo_segment* s, geo_point_2d* p1, geo_point_2d* p2,
                               int* count);
bool geo_intersect_arc_ray(const geo_arc* arc, const geo_ray* ray, geo_point_2d* p1, geo_point_2d* p2, int* count);
// False for a line with a null normal.
bool geo_intersect_arc_line(const geo_arc* arc, const geo_line* line, geo_point_2d* p1, geo_point_2d* p2, int* count);
bool geo_intersect_arcs(const geo_arc* a1, const geo_arc* a2, geo_point_2d* p1, geo_point_2d* p2, int* count);
