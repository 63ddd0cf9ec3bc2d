// Refinement of the straight moves of a raster toolpath. The machine runs a straight
// line between two points (linear in X, Y, Z and A); where the surface the tool may
// follow (the drop height, grown by the pass's allowance and closed as the grid is)
// rises between them above that line by more than the chord tolerance, the tool
// would cut the part.
//
// After a row is assembled, each of its moves, and the link that reaches it from the
// point before, is checked against the surface itself: the exact drop height at
// points along the move (SurfaceProbe). A move is cut into pieces and the drop taken
// at their ends; where it stands above the move by more than three quarters of the
// tolerance, the highest such drop becomes a new point (or, with none, the deepest
// that lies more than the tolerance below the move, which would leave that much
// standing) and both halves are checked again. Otherwise each piece is cut again while the surface could bulge above
// the line through its two ends by more than the last quarter between them: the bulge of the tool's round over the
// piece's length, grown with the slope of the surface there (not of the move), so that a plane at any slope is one
// move, while a surface that bends is sampled as densely as its bends need. Only where the surface rises or falls
// across a piece shorter than a quarter of the tolerance by more than the move does (a wall, the rim of the tool's
// round) does the move go up first and then across, or across and then down, over that piece. Refinement only adds
// points: every point stays as it was, except that a point standing below the surface (a floor lead pulled in along its
// row) is raised onto it. Each row is refined on its own.
#pragma once

#include <cstddef>
#include <functional>

#include "model/raster_point.h"

// The surface the moves are checked against: its height at (x, y) of the grid's frame.
using SurfaceHeight = std::function<double(double x, double y)>;
// The same surface at the n points (x[i], y[i]) of one straight piece, into z[i]: each
// height exactly what SurfaceHeight gives at its point, the points worked out together.
using SurfaceHeights = std::function<void(const double* x, const double* y, double* z, std::size_t n)>;

// The grid whose points the surface already holds (their heights cost nothing): a move
// along one of its lines, from one of its points to another, is first cut at every
// point between. No grid: dx or dy 0.
struct RefineGrid {
  double minX = 0, minY = 0, dx = 0, dy = 0;
};

// Adds points to the moves from out[from - 1] (when from > 0) to the end of `out` so
// that none passes more than `tolerance` below `surface`; `roundRadius` is the radius
// of the tool's round (the corner, or the body for a flat tool). Returns the number of
// points added. `along`, when given, takes the heights along a piece in one call.
std::size_t RefineRowMoves(RasterPointList& out, std::size_t from, const SurfaceHeight& surface, const RefineGrid& grid,
                           double tolerance, double roundRadius, const SurfaceHeights& along = {});

// The points RefineRowMoves adds on the one move from `a` to `b` (neither included),
// appended to `out`: the link from the last point of one row to the first of the next
// (`b` settled already, as RefineRowMoves leaves a row's points), for rows refined
// each on its own (from 0) and joined in order afterwards.
void RefineMove(const RasterPoint& a, const RasterPoint& b, const SurfaceHeight& surface, const RefineGrid& grid,
                double tolerance, double roundRadius, RasterPointList& out, const SurfaceHeights& along = {});
