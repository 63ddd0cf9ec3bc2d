/*
 * Shortens runs of feed moves greedily: from each kept point it looks for the farthest later point
 * that one chord or one arc can reach within the tolerance, and frees the moves between. Segment
 * lists are turned into moves, passed to the level functions and rebuilt from what remains. The
 * level functions split the moves into runs, while the single-run functions take the whole list as
 * one. During the work the moves are held in vectors and the list is empty; the survivors are then
 * appended in their old order.
 */
#include "engine/paths/simplify.h"

#include "engine/paths/path_moves.h"
#include "engine/paths/segment_geometry.h"
#include "kernel/geo_arc.h"
#include "model/cam_settings.h"

#include <cmath>
#include <cstdlib>

namespace {

// Also compared with a squared length in the chord distance, where it stands for a length of about
// 3.2e-4.
constexpr double kZeroTolerance = 1e-7;
constexpr double kChordLevelTolerance = 0.0001;
// The kernel's arc through three points refuses radii above 50 with a small sweep as
// too flat; the figure is in inches.
constexpr double kMillimetresPerInch = 25.4;

// The two coordinates of the chord test.
geo_point_2d ChordCoordinates(const geo_point_3d& p, int plane) {
  switch (plane) {
    case 1:
      return {p.z, p.y};
    case 2:
      return {p.x, p.z};
    default:
      return {p.x, p.y};
  }
}

// The two coordinates of the arc construction.
geo_point_2d ArcCoordinates(const geo_point_3d& p, int plane) {
  // The order of the pair matters here, because swapping the coordinates would turn the arc's
  // sense round; the chord test measures distances only, which a swap leaves alone.
  // FromArcCoordinates must undo exactly this mapping.
  switch (plane) {
    case 1:
      return {p.y, p.z};
    case 2:
      return {p.x, p.z};
    default:
      return {p.x, p.y};
  }
}

// A point from the arc construction's coordinates, the third taken from `other`.
geo_point_3d FromArcCoordinates(const geo_point_2d& c, const geo_point_3d& other, int plane) {
  switch (plane) {
    case 1:
      return {other.x, c.x, c.y};
    case 2:
      return {c.x, other.y, c.y};
    default:
      return {c.x, c.y, other.z};
  }
}

double LevelCoordinate(const geo_point_3d& p, int plane) {
  switch (plane) {
    case 1:
      return p.x;
    case 2:
      return p.y;
    default:
      return p.z;
  }
}

geo_point_3d Midpoint(const geo_point_3d& a, const geo_point_3d& b) {
  return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5};
}

// Empties the list without freeing the moves; the vector holds them until PutMoves hands them
// back.
std::vector<PathMove*> TakeMoves(ll_list* list) {
  std::vector<PathMove*> out;
  out.reserve(list->count);
  while (list->count) out.push_back(static_cast<PathMove*>(ll_remove_list_item(list, LL_HEAD, 0)));
  return out;
}

void PutMoves(ll_list* list, const std::vector<PathMove*>& moves) {
  for (PathMove* m : moves) ll_add_list_item(list, LL_TAIL, m, 0);
}

// Frees the moves strictly between i and j and closes the gap.
void RemoveBetween(std::vector<PathMove*>& run, int i, int j) {
  for (int k = i + 1; k < j; ++k) std::free(run[k]);
  // The move that was at j now stands at i + 1, which both reductions rely on: with i = 0 and j =
  // 4, moves 1 to 3 go and the old 4 becomes 1.
  run.erase(run.begin() + i + 1, run.begin() + j);
}

// j starts at the last point and steps back until the chord fits; neighbours are accepted at once,
// so i is sure to advance. With five points where 0-4 fails and 0-3 fits, points 1 and 2 go and
// the search restarts from old point 3. The first and last points stay.
void ReduceByChord(std::vector<PathMove*>& run, double tolerance, int plane) {
  int i = 0, j = static_cast<int>(run.size()) - 1;
  while (i < static_cast<int>(run.size()) - 1) {
    if (j == i + 1 || ChordWithinTolerance(i, j, run, tolerance, plane)) {
      RemoveBetween(run, i, j);
      ++i;
      j = static_cast<int>(run.size()) - 1;
    } else {
      --j;
    }
  }
}

struct ArcLimits {
  double tolerance, maxRadius, minRadius, minLength;
};

void ReduceByArcs(std::vector<PathMove*>& run, const ArcLimits& limits, int plane) {
  int i = 0, j = static_cast<int>(run.size()) - 1;
  while (i + 1 < static_cast<int>(run.size())) {
    const int m = (i + j) / 2;
    // An arc needs a point between its ends. Once j is down to i + 1, no arc starts at i, so the
    // straight move is kept and the search goes on from the next point.
    if (m == i || m == j) {
      ++i;
      j = static_cast<int>(run.size()) - 1;
      continue;
    }
    PathSegment arc{};
    double radius = 0.0, length = 0.0;
    // The order of the tests counts: radius and length are set only by a successful fit, and the
    // walk over the whole run comes last.
    const bool accepted = ArcFromThreeMoves(run[i], run[m], run[j], &arc, &radius, &length, plane) == ARC_FIT_OK &&
                          radius < limits.maxRadius && radius > limits.minRadius && length > limits.minLength &&
                          ArcFitsRun(&arc, i, j, run, limits.tolerance, radius);
    if (!accepted) {
      --j;
      continue;
    }
    RemoveBetween(run, i, j);
    // Only kind and centre change, since the arc's end is already this move's end and its start is
    // the end of move i. That end then serves as the start of the next search.
    run[i + 1]->kind = arc.kind;
    run[i + 1]->centre = arc.centre;
    ++i;
    j = static_cast<int>(run.size()) - 1;
  }
}

// Runs of feed moves at the level, each of more than 2 moves treated by `reduce`; any
// other move ends the run and is kept where it stands.
template <typename Joins, typename Reduce>
void TreatRuns(ll_list* moves, Joins joins, Reduce reduce) {
  // A run holds only the end points of its own moves. After a rapid to A and feeds to B, C and D,
  // the run is B, C, D, so B is kept and the stretch from A to B stays as it is.
  std::vector<PathMove*> out, run;
  out.reserve(moves->count);
  auto flush = [&] {
    // Two points have nothing between them to remove.
    if (run.size() > 2) reduce(run);
    out.insert(out.end(), run.begin(), run.end());
    run.clear();
  };
  for (PathMove* move : TakeMoves(moves)) {
    if (move->kind == MOVE_FEED && joins(move)) {
      run.push_back(move);
    } else {
      flush();
      out.push_back(move);
    }
  }
  flush();
  PutMoves(moves, out);
}

// One run given as a list: the reduction on its moves, in place.
template <typename Reduce>
void TreatList(ll_list* moves, double tolerance, Reduce reduce) {
  if (!moves || moves->count < 3 || std::fabs(tolerance) <= kZeroTolerance) return;
  std::vector<PathMove*> run = TakeMoves(moves);
  reduce(run);
  PutMoves(moves, run);
}

// The segments as moves (the segments are freed), `treat` on them, and the moves as
// segments again.
template <typename Treat>
void TreatSegments(ll_list* segments, double tolerance, Treat treat) {
  // Two segments are enough here, because the extra move to the first start makes three moves.
  if (!segments || segments->count < 2 || std::fabs(tolerance) <= kZeroTolerance) return;
  ll_list* moves = ll_create_list();
  bool first = true;
  while (segments->count) {
    auto* s = static_cast<PathSegment*>(ll_remove_list_item(segments, LL_HEAD, 0));
    // Without this move the first start would be missing from the run. Later starts are not
    // stored, so the segments must join end to end.
    if (first) AddMoveToList(MOVE_FEED, s->start, 0.0, 1, moves);
    first = false;
    if (IsArcSegment(s))
      AddArcMoveToList(s->kind, s->end, s->centre, 0.0, 1, moves);
    else
      AddMoveToList(s->kind == SEG_POSITION ? MOVE_RAPID : MOVE_FEED, s->end, 0.0, 1, moves);
    std::free(s);
  }
  treat(moves);
  geo_point_3d previous{};
  first = true;
  while (moves->count) {
    auto* m = static_cast<PathMove*>(ll_remove_list_item(moves, LL_HEAD, 0));
    // The first move only supplies a start point. The move's kind is stored unchanged as the
    // segment's kind, so the two sets of kinds have to agree.
    if (!first) ll_add_list_item(segments, LL_TAIL, NewSegment({m->kind, previous, m->end, m->centre, 1}), 0);
    first = false;
    previous = m->end;
    std::free(m);
  }
  ll_destroy_list(moves);
}

}  // namespace

void SimplifySegmentsByChord(ll_list* segments, double tolerance, int plane, double level) {
  TreatSegments(segments, tolerance, [&](ll_list* moves) { SimplifyMovesAtLevel(moves, tolerance, plane, level); });
}

void FitArcsToSegments(ll_list* segments, double tolerance, int plane, double maxRadius, double minRadius,
                       double minLength, double level) {
  TreatSegments(segments, tolerance, [&](ll_list* moves) {
    FitArcsAtLevel(moves, tolerance, plane, maxRadius, minRadius, minLength, level);
  });
}

void SimplifyMovesAtLevel(ll_list* moves, double tolerance, int plane, double level) {
  if (!moves || moves->count < 3 || std::fabs(tolerance) <= kZeroTolerance) return;
  TreatRuns(
      moves,
      [&](const PathMove* m) { return std::fabs(LevelCoordinate(m->end, plane) - level) <= kChordLevelTolerance; },
      [&](std::vector<PathMove*>& run) { ReduceByChord(run, tolerance, plane); });
}

void FitArcsAtLevel(ll_list* moves, double tolerance, int plane, double maxRadius, double minRadius, double minLength,
                    double level) {
  if (!moves || moves->count < 3 || std::fabs(tolerance) <= kZeroTolerance) return;
  const ArcLimits limits{tolerance, maxRadius, minRadius, minLength};
  TreatRuns(
      moves, [&](const PathMove* m) { return LevelCoordinate(m->end, plane) == level; },
      [&](std::vector<PathMove*>& run) { ReduceByArcs(run, limits, plane); });
}

// Neither kind nor height is looked at, so an arc in the list would be treated as a plain point.
void SimplifyByChord(ll_list* moves, double tolerance, int plane) {
  TreatList(moves, tolerance, [&](std::vector<PathMove*>& run) { ReduceByChord(run, tolerance, plane); });
}

void FitArcs(ll_list* moves, double tolerance, int plane, double maxRadius, double minRadius, double minLength) {
  const ArcLimits limits{tolerance, maxRadius, minRadius, minLength};
  TreatList(moves, tolerance, [&](std::vector<PathMove*>& run) { ReduceByArcs(run, limits, plane); });
}

bool ChordWithinTolerance(int i, int j, const std::vector<PathMove*>& run, double tolerance, int plane) {
  if (j <= i) return false;
  // The slack absorbs rounding and weighs most for small tolerances: 0.001 gives 1e-6 + 1e-7,
  // which lets a point lie about 0.00105 away.
  const double limit = tolerance * tolerance + (std::fabs(tolerance * tolerance) + 1.0) * 1e-7;
  const geo_point_2d a = ChordCoordinates(run[i]->end, plane), b = ChordCoordinates(run[j]->end, plane);
  for (int k = i + 1; k < j; ++k)
    if (PointToChordDistanceSquared(ChordCoordinates(run[k]->end, plane), a, b) > limit) return false;
  return true;
}

double PointToChordDistanceSquared(const geo_point_2d& p, const geo_point_2d& a, const geo_point_2d& b) {
  const double ex = b.x - a.x, ey = b.y - a.y;
  const double apx = a.x - p.x, apy = a.y - p.y;
  const double l2 = ex * ex + ey * ey;
  if (l2 <= kZeroTolerance) return apx * apx + apy * apy;
  double s = -(apx * ex + apy * ey) / l2;
  // Clamping keeps the nearest point on the segment. For a = (0, 0), b = (10, 0) and p = (12, 1),
  // s = 1.2 becomes 1 and the result is 2 * 2 + 1 * 1 = 5.
  s = std::fmax(0.0, std::fmin(1.0, s));
  const double dx = apx + s * ex, dy = apy + s * ey;
  return dx * dx + dy * dy;
}

ArcFromMovesResult ArcFromThreeMoves(const PathMove* a, const PathMove* m, const PathMove* b, PathSegment* out,
                                     double* radius, double* length, int plane) {
  // On this and the other failure return, out, radius and length stay untouched.
  if (geo_points_equal_3d(&a->end, &m->end) || geo_points_equal_3d(&m->end, &b->end) ||
      geo_points_equal_3d(&a->end, &b->end))
    return ARC_FIT_SAME_POINTS;
  // The construction is made in inch-sized coordinates, so that its flatness limit
  // means the same length in either working unit.
  const double scale = g_units == UNITS_MM ? kMillimetresPerInch : 1.0;
  auto scaled = [&](const geo_point_3d& p) {
    const geo_point_2d c = ArcCoordinates(p, plane);
    return geo_point_2d{c.x / scale, c.y / scale};
  };
  const geo_point_2d pa = scaled(a->end), pm = scaled(m->end), pb = scaled(b->end);
  geo_arc arc{};
  int sense = 0;
  if (geo_arc_through_points(&pa, &pm, &pb, &arc, &sense) != GEO_OK) return ARC_FIT_NO_ARC;
  // Centre and radius are both brought back to working units before the length is taken; a radius
  // of 50.8 mm, for instance, was constructed as 2.
  arc.centre = {arc.centre.x * scale, arc.centre.y * scale};
  arc.radius *= scale;
  out->kind = static_cast<std::int16_t>(sense);
  out->mark = 1;
  out->start = a->end;
  out->end = b->end;
  out->centre = FromArcCoordinates(arc.centre, a->end, plane);
  *radius = arc.radius;
  *length = geo_arc_length(&arc);
  return ARC_FIT_OK;
}

bool ArcFitsRun(const PathSegment* arc, int i, int j, const std::vector<PathMove*>& run, double tolerance,
                double radius) {
  if (j <= i) return false;
  auto fits = [&](const geo_point_3d& p) { return std::fabs(radius - geo_distance_3d(&p, &arc->centre)) <= tolerance; };
  geo_point_3d previous = run[i]->end;
  for (int k = i + 1; k < j; ++k) {
    const geo_point_3d& p = run[k]->end;
    // Midpoints are tested because points on the circle can still be joined by a long line that
    // cuts well inside it. On radius 10, a chord of length 4 has its midpoint at 9.80, so a
    // tolerance of 0.1 refuses it.
    if (!fits(p) || !fits(Midpoint(previous, p))) return false;
    previous = p;
  }
  // The two end points need no test of their own, as the arc is built through them, but the last
  // stretch still does.
  return fits(Midpoint(previous, run[j]->end));
}
