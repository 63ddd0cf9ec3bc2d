// Geometry of single path segments shared by the 2-D engine: radii, angles and
// lengths, tangents, midpoints, boxes, conversions to the kernel's records and the
// intersection of two segments.
//
// One radius rule holds for every arc, clockwise or counter-clockwise: its radius is
// the 2-D distance from its start to its centre, and its end is taken to lie on that
// circle. Lengths, offsets, boxes, chords and intersections all use it.
#pragma once

#include "kernel/path_segment.h"
#include "kernel/geo_arc.h"

struct ll_list;

inline bool IsArcSegment(const PathSegment* s) { return s->kind == SEG_ARC_CW || s->kind == SEG_ARC_CCW; }

// A new segment (malloc) holding a copy of the value.
PathSegment* NewSegment(const PathSegment& value);

// The 2-D distance from the arc's start to its centre.
double SegmentRadius(const PathSegment* s);
// Direction of the point seen from the centre, radians in [0, 2 pi).
double AngleFromCentre(const geo_point_3d& centre, const geo_point_3d& p);

// |p.x - q.x|, |p.y - q.y| and |p.z - q.z| all <= tol: the engine's point test
// wherever a tolerance is named.
bool PointsWithin(const geo_point_3d& p, const geo_point_3d& q, double tol);

// A line's 3-D length; an arc's radius times its sweep (a clockwise full circle
// measures 2 pi r, a counter-clockwise one 0).
double SegmentLength(const PathSegment* s);
// An arc's sweep in its own sense, radians: counter-clockwise end - start (plus 2 pi
// when negative), clockwise start - end (plus 2 pi when zero or negative).
double SegmentSweep(const PathSegment* arc);
// The point at fraction t of the way: lines by interpolation, arcs at the interpolated
// angle (in their own sense) and their radius, with the start's z.
geo_point_3d SegmentPointAt(const PathSegment* s, double t);

// Swaps start and end and exchanges the arc kinds.
void ReverseSegment(PathSegment* s);

// x and y of start and end.
void SegmentToLine2D(const PathSegment* s, geo_segment* out);
// The arc as the kernel's counter-clockwise arc in radians: a clockwise segment is
// taken from its end to its start.
void SegmentToArc(const PathSegment* s, geo_arc* out);

// Intersection of two 2-D segments: determinant above 9.999999999999998e-15 in
// magnitude, both parameters in [-1e-7, 1 + 2e-7]; coordinates within 1e-7 of zero
// become 0. out is written only on success.
bool IntersectLines2D(const geo_segment* a, const geo_segment* b, geo_point_2d* out);
// Up to two intersection points of two segments (lines, arcs or one of each). Two
// points that agree within 1e-6 (inch settings) or 2.54e-5 (millimetre settings) in x
// and y count as one.
bool IntersectSegments(const PathSegment* a, const PathSegment* b, geo_point_2d* p1, geo_point_2d* p2, int* count);

// The start (atEnd 0) or end (atEnd 1) point and the direction of travel there: a
// line's end - start; an arc's (-k v.y, k v.x, v.z) with v = point - centre, k = 1
// counter-clockwise and -1 clockwise. Other atEnd values leave both untouched.
void SegmentTangent(const PathSegment* s, int atEnd, geo_point_3d* point, geo_point_3d* direction);

// Where p1 + t1 d1 meets p2 + t2 d2 in x and y. Returns 1 (no results) for parallel
// directions, judged relative to their lengths: |det| <= 1e-7 |d1| |d2|, so short
// segments meeting at a small angle still meet. Otherwise 0.
int TangentLinesMeet(const geo_point_3d& p1, const geo_point_3d& d1, const geo_point_3d& p2, const geo_point_3d& d2,
                     double* t1, double* t2);

// which 1: a's end x, y become the point; 2: b's start x, y; 3: both. z is kept.
void TrimAtPoint(PathSegment* a, PathSegment* b, const geo_point_2d& point, int which);

// The point halfway along the arc, at its radius, with the start's z.
geo_point_3d ArcMidpoint(const PathSegment* arc);
// Lines (and positioning segments): the mean of the ends; arcs: ArcMidpoint.
geo_point_3d SegmentMidpoint(const PathSegment* s);

// The box of the segment: a line's ends, an arc's exact extents.
void SegmentBox(const PathSegment* s, geo_box* out);

// Appends to `out` the line chords (kind 1, mark 1) of the arc, each spanning at most
// maxAngle radians of an equal division of the sweep.
void ArcToChords(const PathSegment* arc, ll_list* out, double maxAngle);
// The sweep ArcToChords divides: counter-clockwise end - start when the end lies
// beyond the start, else 2 pi - (start - end); clockwise the mirror image (so a
// clockwise arc whose ends coincide has sweep 0).
double ChordSweep(const PathSegment* arc);

// 2-D distance from a point to a segment: a line by the foot of the perpendicular when
// it falls on the line, else by the nearer end (a line whose ends coincide within 1e-7
// by its start); an arc by the kernel's point-to-arc distance.
double PointSegmentDistance(const geo_point_2d& p, const PathSegment* s);
// The smallest 2-D distance between two segments (0 when they meet).
double SegmentGap(const PathSegment* a, const PathSegment* b);
