// Operations on closed loops (lists of PathSegment, each segment starting where the
// previous one ends and the last ending where the first starts): orientation,
// splitting an offset loop at its self-intersections and keeping its valid pieces,
// point classification, containment, and the difference or union of two crossing loops.
//
// Segment marks: 1 on segments made here; -1 on bridges the corner join inserted,
// which make a loop invalid.
#pragma once

#include "kernel/path_segment.h"
#include "kernel/geo_line.h"

#include <cstdint>

struct ll_list;

// side 1 makes the loop counter-clockwise, -1 clockwise; other values do nothing. The
// sense is found from a trial offset (a small length in the units, UNITS_INCH or
// UNITS_MM, its joints at closeAccuracy); a loop that must turn is reversed with its
// old first segment kept first.
void OrientLoop(ll_list* loop, int side, int units, double closeAccuracy);

// Cuts the offset loop at its self-intersections and keeps the pieces that are valid
// offsets of `source` at distance d in g_loopList, the remaining offset loop (when
// valid) at its head; an invalid offset loop is freed. True when it had to be split.
// Empties the leftover list first.
bool SplitOffsetLoop(ll_list* offset, ll_list* source, double d);
// The same, leaving the remaining offset loop with the caller; *valid tells whether it
// is a valid offset.
bool SplitOffsetLoop(ll_list* offset, ll_list* source, double d, int* valid);

// Removes degenerate segments; with split 0 only tests for a self-intersection; with
// split 1 cuts the loop at its self-intersections, each cut-off part going to
// g_loopList as a loop of its own. `closed`: the last and first segments are neighbours.
bool SplitSelfIntersections(ll_list* loop, int split, int closed);
// Splits the loop, then every loop so produced, in turn. At most maxCuts cuts are made
// (negative: 8 per segment of the loop plus 64), so no input can keep it splitting
// without end; what is left uncut stays as it is.
bool SplitAllSelfIntersections(ll_list* loop, int closed, int maxCuts = -1);

// False for an empty offset, a bridge (mark -1), a crossing with the source, or a
// segment midpoint nearer to the source than d - (|d|+1) 1e-5.
bool IsValidOffsetLoop(const ll_list* offset, const ll_list* source, double d);

// GEO_OUTSIDE, GEO_INSIDE or GEO_ON_OUTLINE (the boundary). Lines are taken as they are and arcs as
// chords of at most 8 degrees, except that a point between an arc and its chords is
// decided by the true arc.
geo_polygon_place PointInLoop(const geo_point_2d& point, const ll_list* loop);

// True when some segment of a crosses some segment of b.
bool LoopsIntersect(const ll_list* a, const ll_list* b);

enum CombineResult : int {
  COMBINE_NO_CROSSING = 0,  // the loops do not cross; nothing done
  COMBINE_DONE = 1,         // loops made and appended to the process list
  COMBINE_NO_LOOP = 2,      // the loops meet, but their pieces close no loop; nothing done
};
inline constexpr int COMBINE_DIFFERENCE = 1;
inline constexpr int COMBINE_UNION = 2;
// mode 1: a - b; mode 2: a + b. Each loop made becomes a new PocketProcess (parent the
// current process, the next id, siblings the number of loops made) at the tail of the
// process list. a and b are never changed; the caller decides what becomes of them.
// Only COMBINE_DONE means loops were made.
CombineResult CombineLoops(const ll_list* a, const ll_list* b, int mode);

// Puts an outermost loop first and keeps, besides it, only the loops inside it (the
// others are freed). A single loop: true. False, with every loop kept, when no two
// loops are related.
bool SortLoopsByContainment(ll_list* loops);
// The outermost of the loops CombineLoops has just made (their processes are removed);
// the others go to the leftover list. None (null) when there are none or they are not
// related, in which case they all go to the leftover list.
ll_list* CollectMergedLoop();

// How loop a lies against loop b (LoopContains).
enum LoopContainment : int {
  LOOPS_APART = 0,     // neither holds the other, or a loop is empty or missing
  LOOP_A_HOLDS_B = 1,  // every segment midpoint of b is inside a (or on its boundary)
  LOOP_B_HOLDS_A = 2,  // not so, but every midpoint of a is inside b
};
LoopContainment LoopContains(const ll_list* a, const ll_list* b);

// Box of a segment list (arcs by their exact extents); false, with the values left at
// -1e6 for the maxima and +1e6 for the minima, for a missing or empty list.
bool GetSegmentListBox(const ll_list* loop, double* maxX, double* minX, double* maxY, double* minY);

// The first segment is split at its midpoint: the loop then starts at that midpoint and
// the first half is appended at the tail.
void StartLoopAtMidpoint(ll_list* loop);
// Rotates a loop of more than one segment so that its longest segment comes first.
void StartLoopAtLongest(ll_list* loop);
