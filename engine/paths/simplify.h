// Thinning out runs of short lines and replacing them by arcs, on the straight feed
// moves of a contour that lie at one height. Arcs already in the contour are kept and
// split the lines before and after them into separate runs.
//
// plane picks the coordinates (every driver passes 0):
//   0: chord test x, y; arc construction x, y (centre z from the first point); level z
//   1: chord test z, y; arc construction y, z (centre x from the first point); level x
//   2: chord test x, z; arc construction x, z (centre y from the first point); level y
#pragma once

#include "engine/paths/engine_state.h"
#include "kernel/path_segment.h"

#include <vector>

struct ll_list;

// Chord simplification of a segment list: the segments become moves (a feed move to
// the first start, then one move per segment), the runs at the level are thinned out
// and the moves become segments again (mark 1). Nothing for a null list, fewer than
// 2 segments or |tolerance| <= 1e-7.
void SimplifySegmentsByChord(ll_list* segments, double tolerance, int plane, double level);
// Arc fitting of a segment list, wrapped the same way.
void FitArcsToSegments(ll_list* segments, double tolerance, int plane, double maxRadius, double minRadius,
                       double minLength, double level);

// Splits the move list into runs of feed moves at the level (within 0.0001) and
// thins out each run of more than 2 moves; any other move ends a run and is kept.
// Nothing for a null list, fewer than 3 moves or |tolerance| <= 1e-7.
void SimplifyMovesAtLevel(ll_list* moves, double tolerance, int plane, double level);
// The same for arc fitting, with runs of feed moves exactly at the level.
void FitArcsAtLevel(ll_list* moves, double tolerance, int plane, double maxRadius, double minRadius, double minLength,
                    double level);

// One run (every move a point of it): the greedy longest-chord reduction. Removed
// moves are freed. Same preconditions as SimplifyMovesAtLevel.
void SimplifyByChord(ll_list* moves, double tolerance, int plane);
// One run: the greedy longest-arc reduction; the move ending an arc takes the arc's
// kind and centre.
void FitArcs(ll_list* moves, double tolerance, int plane, double maxRadius, double minRadius, double minLength);

// Every point of the run strictly between i and j lies within the tolerance of the
// chord from point i to point j (false when j <= i).
bool ChordWithinTolerance(int i, int j, const std::vector<PathMove*>& run, double tolerance, int plane);
// Squared distance from p to the segment a-b (to a when the segment is shorter than
// 1e-7 squared).
double PointToChordDistanceSquared(const geo_point_2d& p, const geo_point_2d& a, const geo_point_2d& b);

enum ArcFromMovesResult : int {
  ARC_FIT_OK = 0,
  ARC_FIT_SAME_POINTS = 1,  // two of the three points coincide
  ARC_FIT_NO_ARC = 2,       // collinear, or too flat for an arc
};
// The arc from a over m to b: sense, centre, radius and length. Too flat means a radius
// above 50 inches (1270 mm in millimetre working units) with a sweep below 2 radians.
ArcFromMovesResult ArcFromThreeMoves(const PathMove* a, const PathMove* m, const PathMove* b, PathSegment* out,
                                     double* radius, double* length, int plane);
// Every point of the run strictly between i and j, every midpoint of two neighbouring
// points from i to j, lies within the tolerance of the circle (3-D distance from the
// arc's centre). False when j <= i.
bool ArcFitsRun(const PathSegment* arc, int i, int j, const std::vector<PathMove*>& run, double tolerance,
                double radius);
