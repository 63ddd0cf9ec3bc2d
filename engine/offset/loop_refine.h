// Small steps that prepare and tidy the pocket engine's lists: splitting long segments
// of region loops, closing the gaps between chained drawing elements, and removing
// moves that go nowhere.
#pragma once

#include "kernel/path_segment.h"
#include "kernel/geo_point.h"

struct ll_list;

// Squared length: a line dx^2 + dy^2; an arc (R w)^2 with w its sweep in its own sense
// (counter-clockwise end - start, plus 2 pi when negative; clockwise start - end, plus
// 2 pi when zero or negative).
double SegmentLengthSquared(const PathSegment* segment);

// Divides every segment whose squared length reaches (a / 4)^2, a the larger side of
// the loop's box, into equal parts (lines by interpolation, arcs by angle).
void SegmentLoop(ll_list* loop);
// SegmentLoop on every loop of fewer than 35 segments of every region (a list of
// regions, each a list of loops).
void SegmentRegionBoundaries(ll_list* regions);

// Roots of a x^2 + b x + c = 0: count 0, 1 or 2 (roots[0] the one with + sqrt).
int SolveQuadratic(double a, double b, double c, double roots[2]);
// Centres of the circles of the radius through both points: count 0, 1 or 2.
int ArcCentreForEnds(const geo_point_3d& start, const geo_point_3d& end, double radius, geo_point_2d centres[2]);

// Every joint (and, closed, the last with the first) is moved to the midpoint of the
// two ends; an arc whose end moved gets the centre at its old radius from both ends
// nearer its old centre (kept when there is none).
void SmoothChainJoints(ll_list* loop, int closed);

// Removes every move (PathMove) that ends where the move before it ended (each
// coordinate within 1e-7).
void DropCoincidentMoves(ll_list* moves);
