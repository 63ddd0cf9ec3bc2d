// Entry moves of a pocket level: how the tool gets down from the previous level to the
// next at one entry point (straight ramp, curved ramp, helix, open side), the plan-view
// footprint a tool sweeps along a line or arc, the test of a footprint against the
// walls of the region being cut, and the drilling cycles of the pre-drilled-hole entry.
//
// A ramp or helix is tried in 36 directions, 10 degrees apart, around the entry point;
// the first whose footprint touches no wall is taken. The walls are the pocket's
// link-test list (copies of the boundary and islands of the region); without walls
// every direction is free.
#pragma once

#include "engine/paths/engine_state.h"
#include "kernel/path_segment.h"

#include <vector>

struct ll_list;
struct PathEngineContext;

// The drilling cycles of the pre-drilled-hole entry (PathMove). The pocket driver
// creates it empty for that method and leaves it none otherwise.
extern ll_list*& g_preDrillList;
// Frees a list of drilling cycles with its moves and leaves it null (nothing for null).
void FreePreDrillList(ll_list*& list);

// The most points a curved ramp or helix is cut into; a helix that would need more
// cannot be placed.
inline constexpr int kMaxEntryPoints = 100000;

// The length of one piece of a ramp or helix in the units (UNITS_INCH, UNITS_MM): 0.08
// inch, or the same in millimetres.
double RampStepLength(int units);

// The entry moves at P (x and y) from the height zFrom down to zTo, appended to `out`
// in cutting order for the ramping methods (PRM_ENTRY_METHOD 2, 3, 5, 6). 1 when moves
// were made; 0, `out` unchanged, when the method is not a ramping one or cannot be
// placed. rE is the footprint radius the placement is tested with. The method, its
// sizes, the heights, the feeds and the unit are the context's.
int EntryMoves(const PathEngineContext& context, const geo_point_3d& p, double zFrom, double zTo, double startDistance,
               double rE, ll_list* out);

// The start S (at zFrom) of a straight ramp at `angle` degrees from the horizontal that
// ends at P at zTo. 1 when found, else 0.
int StraightRampStart(const geo_point_3d& p, double zFrom, double zTo, double angle, double rE, geo_point_3d* s);
// The n points of a curved ramp of radius R down to P, or of a helix of radius R
// sweeping `angle` degrees down to P, appended to `out` in cutting order (P itself not
// included). 1 when placed, else 0.
int CurvedRampPoints(const geo_point_3d& p, double zFrom, double zTo, double radius, int n, double rE,
                     std::vector<geo_point_3d>* out);
int HelixPoints(const geo_point_3d& p, double zFrom, double zTo, double radius, double angle, int n, double rE,
                std::vector<geo_point_3d>* out);

// Rotates x and y counter-clockwise about the centre; z unchanged. Degrees unless
// inRadians. Nothing for an angle within 1e-7 of 0.
void RotatePointAbout(geo_point_3d* p, const geo_point_3d& centre, double angle, bool inRadians);

// Appends the outline (mark 1) of the area a disc of the radius sweeps along a line
// (4 segments) or an arc (4, or 3 when the hole closes); nothing for other kinds.
void ToolFootprint(const PathSegment* segment, double radius, ll_list* out);

// 1 when the footprint of a line, or of an arc of radius R swept with tool radius r,
// touches a wall of the link-test list (a single touching point does not count).
int FootprintHitsRegion(const ll_list* footprint);
int ArcFootprintHitsRegion(const ll_list* footprint, double arcRadius, double toolRadius);
// The same against one loop. A footprint of the wrong shape counts as touching.
int LineFootprintHitsLoop(const ll_list* footprint, const ll_list* loop);
int ArcFootprintHitsLoop(const ll_list* footprint, const ll_list* loop, double arcRadius, double toolRadius);
// The direction from the centre to v lies strictly inside the arc that runs from the
// direction startAngle to endAngle (radians) in the sense of `kind`.
bool AngleInsideArc(double startAngle, double endAngle, int kind, const geo_point_3d& centre, const geo_point_3d& v);

// Appends to g_preDrillList a drilling cycle at every entry point of g_engineOutput (a
// move at the clearance height followed by one below it).
void AddPreDrilledHoles(const PathEngineContext& context);
