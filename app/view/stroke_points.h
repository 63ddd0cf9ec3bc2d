// Lines and arcs of a stroke as runs of points: what the view paints and what the NC
// output of an interactive operation writes (a three-axis pass has no arc words, so
// every arc becomes chords whose distance from the arc stays within a tolerance).
//
// Arcs lie in the plane of the point before them: a toolpath's arc runs at the
// height its previous move reached (the arc entity itself keeps no z).
#pragma once

#include <vector>

#include "kernel/geo_point.h"
#include "model/entity.h"

// True when the arc's ends are the same point (x and y both): a full circle.
bool IsFullCircle(const CEntity& arc);

// The points of the arc after its start, up to and including its end, at height z;
// no chord lies farther than `tolerance` from the arc (at least one chord a quarter
// turn, so a coarse tolerance still looks round).
void AppendArcPoints(const CEntity& arc, double z, double tolerance, std::vector<geo_point_3d>& out);

// The stroke's entities as runs of connected points: a new run starts where an
// entity does not begin at the previous end. Facets and other kinds are left out.
std::vector<std::vector<geo_point_3d>> StrokeRuns(const CStroke& stroke, double tolerance);
