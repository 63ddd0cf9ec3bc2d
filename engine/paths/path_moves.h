// Making segments and moves, and turning segment lists into moves.
//
// Percentages are CamSettings feed percentages; a move's feed is the base feed times
// the percentage times 0.01 (0 for rapids). Points are passed by value.
#pragma once

#include "engine/paths/engine_records.h"
#include "engine/paths/engine_state.h"
#include "kernel/path_segment.h"
#include "engine/paths/segment_geometry.h"

class CEntity;

// A new move with centre 0 and axis 0,0,1, kept in g_lastMove; where 0 puts it at the
// head of g_engineOutput, 1 at its tail, any other value (or no output list) in no list.
PathMove* AppendMove(int kind, geo_point_3d end, double percentage, int where);
// As AppendMove with the centre given; the feed is always computed from the percentage.
PathMove* AppendArcMove(int kind, geo_point_3d end, geo_point_3d centre, double percentage, int where);
// As AppendMove, into `list`: where 0 at its head, any other value at its tail.
// g_lastMove is not touched.
PathMove* AddMoveToList(int kind, geo_point_3d end, double percentage, int where, ll_list* list);
PathMove* AddArcMoveToList(int kind, geo_point_3d end, geo_point_3d centre, double percentage, int where,
                           ll_list* list);
// As AddMoveToList with g_drillBaseFeed in place of g_baseFeed.
PathMove* AddDrillMove(int kind, geo_point_3d end, double percentage, int where, ll_list* list);

// The kind of positioning moves: a rapid when PRM_USE_RAPIDS is 1, else a feed move.
int PositioningKind(const MachiningParams& params);
// The cutting moves of one segment to the tail of `moves` at the percentage: a line its
// end as a feed move, a positioning segment its end as `positioningKind`, an arc its
// quadrant points and its end as arc moves.
void SegmentCutMoves(const PathSegment* s, ll_list* moves, double percentage, int positioningKind = MOVE_RAPID);

// Append a new segment with mark 1.
PathSegment* AddLineSegment(ll_list* list, geo_point_3d start, geo_point_3d end);
PathSegment* AddArcSegment(ll_list* list, int kind, geo_point_3d start, geo_point_3d end, geo_point_3d centre);

// A line's own 3-D ends; an arc's ends at z 0; other kinds leave both untouched.
void GetElementEnds(const CEntity* entity, geo_point_3d* start, geo_point_3d* end);

// Moves every node of src to dst (where 0: at the head, else at the tail) without
// copying values. An empty dst takes over src's head, tail and current node; otherwise
// dst's current node stays. src is left empty, not freed. 1 when a list is null, else 0.
int SpliceList(ll_list* dst, ll_list* src, int where);
// Makes the n-th node (0-based) current; false, nothing changed, when there is none.
bool SetListCursor(ll_list* list, std::uint32_t n);

// Reverses the order of the segments and the direction of each.
void ReverseSegments(ll_list* list);
// Open contour: reversed when the reference is strictly nearer to the last end than to
// the first start. Closed: rotated so that the start nearest to the reference comes
// first (starts at a squared distance of 1e7 or more are never chosen; the first of
// equally near starts wins).
void OrientSegments(ll_list* list, int closed, geo_point_3d reference);
// A list of exactly one full-circle arc becomes four quarter arcs from the east point;
// true when it was split.
bool SplitFullCircle(ll_list* list);
// The axis points (east, north, west, south of the centre) that the arc passes, in
// the order of travel, without those at its ends; count 0 to 4. An arc whose chord is
// within 1e-6 but whose ends are not equal (not a full circle) has no points.
void SplitArcAtQuadrants(const PathSegment* segment, geo_point_3d points[4], int* count);

// Appends one pass over the segments to the tail of `moves`: a feed move to the start
// at EntryFeed, the segments at RegFeed (arcs split at their axis points), and with
// `retract` a move up to the clearance height at AirUpFeed. reverse 1 reverses the
// segments in place first and walks them from the tail. g_currentPoint becomes the
// last point emitted. The heights, the positioning kind and the feeds are the
// context's.
void SegmentsToMoves(const PathEngineContext& context, ll_list* segments, int reverse, ll_list* moves, int retract);
// One complete pass to the tail of g_engineOutput: rapids down from the clearance
// height, the segments, a rapid up again, with these parameters and settings.
void EmitSegmentPass(const MachiningParams& params, const CamSettings& settings, ll_list* segments, int reverse);
