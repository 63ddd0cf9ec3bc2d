// Offsetting a contour (a list of PathSegment) by a distance to one side and repairing
// the joints between the offset segments.
//
// Side +1 is the right of the direction of travel, -1 the left (seen from +Z). A line
// moves along its right-hand normal; an arc changes its radius: with k = side for a
// counter-clockwise arc and -side for a clockwise one, each point p becomes
// p + (p - centre) k d / R. An arc offset inward by at least its radius collapses to a
// point (never turns inside out): the point at distance d from both of its ends on the
// inward side of its chord, which is its centre when d equals R. Only x and y move.
#pragma once

#include "kernel/path_segment.h"

#include <cstdint>

struct ll_list;

// Appends to `out` one offset segment (mark 1) per segment of `in`. With `prepare`
// (closed contours) `in` first starts at the middle of its longest segment. Degenerate
// segments of `in` (lines shorter than 1e-7 in x and y, arcs whose start is their
// centre) are removed from it and freed.
void OffsetSegments(ll_list* in, ll_list* out, int side, double distance, int prepare);
// Trims overlapping joints, extends or rounds gaping ones and bridges joints that
// cannot be trimmed with segments marked -1; true when it inserted a segment. Ends
// within closeAccuracy (the OffsetPointCloseAccy setting) of each other already join.
bool JoinOffsetCorners(ll_list* source, ll_list* offset, int closed, int side, int arcCorners, double closeAccuracy);
// OffsetSegments, JoinOffsetCorners, cutting off the self-intersections; the pieces cut
// off are freed.
void OffsetAndSplit(ll_list* in, ll_list* out, int side, int closed, double distance, int arcCorners,
                    double closeAccuracy);
// The profile's offset: open contours as OffsetAndSplit; closed ones keep the valid
// offset loop, or the first valid piece when the loop itself is not valid.
void OffsetContour(ll_list* in, ll_list* out, int side, int closed, double distance, int arcCorners,
                   double closeAccuracy);
// The start (atEnd 0) or end (atEnd 1) of the segment moved by the offset rule; z kept.
// Other atEnd values and segment kinds leave `out` untouched.
void OffsetPoint(const PathSegment* segment, int side, double distance, int atEnd, geo_point_3d* out);
// Moves the current node n times to the next (how 1) or previous (how 2) node.
void StepListCursor(ll_list* list, int n, int how);
