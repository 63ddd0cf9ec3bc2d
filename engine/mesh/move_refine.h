// Refinement of the straight moves of a raster toolpath. The machine runs a straight
// line between two points (linear in X, Y, Z and A); where the surface the tool may
// follow (the drop height, grown by the pass's allowance and closed as the grid is)
// rises between them above that line by more than the chord tolerance, the tool
// would cut the part.
//
// The pass fills a second grid over the same envelope, finer in both directions (the
// raster step and the stepover divided so that no two samples lie farther apart than
// the refining spacing), and after a row is assembled the moves of the row, and the
// link that reaches it from the point before, are checked against that surface:
// where it rises above a move by more than three quarters of the tolerance (the last
// quarter is the surface's bulge between two samples, which they do not see), its
// highest sample on the move becomes a new point and both halves are checked again.
// A move too steep for its chord to follow the tool's round within the quarter of the
// tolerance the samples do not see, over one sample, becomes a step: up first (at its
// lower end) and then across, or across and then down. (A flat tool's drop surface
// over a sloping edge bends far more sharply than its body's round near the edge's
// ends, so a steep chord that the samples pass may still dip under it.)
// Refinement only adds points: every point stays as it was, except that a point
// standing below the surface (a floor lead pulled in along its row) is raised onto it.
// Each row is refined on its own.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/height_grid.h"
#include "model/raster_point.h"

// The greatest distance between two check samples for the tool and the chord
// tolerance: the bulge of the tool's round over that distance stays within a quarter
// of the tolerance.
double RefineSpacing(const DropTool& tool, double tolerance);

// How many fine samples a grid step is divided into (1: the grid is fine enough).
std::uint32_t RefineDivisions(double gridStep, double spacing);

// Adds points to the moves from out[from - 1] (when from > 0) to the end of `out` so
// that none passes more than `tolerance` below the surface of `fine`; `roundRadius` is
// the radius of the tool's round (the corner, or the body for a flat tool). Returns the
// number of points added.
std::size_t RefineRowMoves(RasterPointList& out, std::size_t from, const HeightGridFrame& fine, double tolerance,
                           double roundRadius);

// The points RefineRowMoves adds on the one move from `a` to `b` (neither included),
// appended to `out`: the link from the last point of one row to the first of the next
// (`b` settled already, as RefineRowMoves leaves a row's points), for rows refined
// each on its own (from 0) and joined in order afterwards.
void RefineMove(const RasterPoint& a, const RasterPoint& b, const HeightGridFrame& fine, double tolerance,
                double roundRadius, RasterPointList& out);
