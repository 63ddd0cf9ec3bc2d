/*
 * Cuts a face in straight rows by turning a copy of the boundary through minus the raster angle,
 * so that the rows become horizontal, and turning every emitted point back. CutRasterFacing spaces
 * the rows from the height of the turned box, asks RowInterval for the range of each and appends
 * the moves in travel order. The direction, the last end point and the first-row flag carry over
 * from row to row and decide how the next one is reached. Only the first loop of the boundary list
 * is read.
 */
#include "engine/pocket/raster_facing.h"

#include "engine/paths/engine_state.h"
#include "engine/offset/loops.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/pocket/pocket_driver.h"
#include "engine/paths/segment_lists.h"
#include "engine/paths/segment_geometry.h"
#include "kernel/geo_arc.h"
#include "model/cam_settings.h"
#include "model/operation_params.h"

#include <cmath>

namespace {

// The interval [xmin, xmax] of the row y = c across the rotated loop; false when the
// row meets nothing.
bool RowInterval(const ll_list* loop, double c, double* xmin, double* xmax) {
  *xmin = 1000000.0;
  *xmax = -1000000.0;
  bool found = false;
  const double t = geo_tol(c);
  // The coefficients 0, -1, c stand for -y + c = 0, the row y = c. Only the outermost crossings
  // are kept, so a row over a concave boundary also runs across its gaps.
  const geo_line row{0.0, -1.0, c};
  auto extend = [&](const geo_point_2d& p) {
    if (p.x < *xmin) *xmin = p.x;
    if (p.x > *xmax) *xmax = p.x;
    found = true;
  };
  for (const ll_node* n = loop->head; n; n = n->next) {
    const auto* s = static_cast<const PathSegment*>(n->value);
    if (!IsArcSegment(s)) {
      if ((s->start.y > c + t && s->end.y > c + t) || (s->start.y < c - t && s->end.y < c - t)) continue;
      geo_segment segment;
      SegmentToLine2D(s, &segment);
      geo_point_2d p;
      if (geo_intersect_line_segment(&row, &segment, &p)) extend(p);
      continue;
    }
    const double r = SegmentRadius(s);
    const double low = s->centre.y - r, high = s->centre.y + r;
    // This tests the height of the full circle, so an arc can pass here although its own sweep
    // misses the row; the intersection below decides.
    if (c < low - geo_tol(low) || c > high + geo_tol(high)) continue;
    geo_arc arc;
    SegmentToArc(s, &arc);
    geo_point_2d p1, p2;
    int count = 0;
    if (geo_intersect_arc_line(&arc, &row, &p1, &p2, &count)) {
      if (count > 0) extend(p1);
      if (count > 1) extend(p2);
    }
  }
  return found;
}

}  // namespace

void RotatePointXY(geo_point_3d* point, double degrees) {
  const double a = degrees * GEO_PI / 180.0;
  const double x = point->x * std::cos(a) - point->y * std::sin(a);
  const double y = point->x * std::sin(a) + point->y * std::cos(a);
  point->x = x;
  point->y = y;
}

int CutRasterFacing(const PathEngineContext& context) {
  const PocketWork& w = g_pocketWork;
  const ll_list* boundary = w.boundaryList && w.boundaryList->head ? static_cast<ll_list*>(w.boundaryList->head->value)
                                                                   : nullptr;
  if (!boundary || !boundary->count) return 0;
  const MachiningParams& prm = context.params;
  const CamSettings& cam = context.settings;
  const double angle = prm.cutAngle;
  const double r = context.toolRadius;
  const double s = prm.stepover;

  ll_list* rotated = DuplicateSegmentList(boundary);
  for (ll_node* n = rotated->head; n; n = n->next) {
    auto* seg = static_cast<PathSegment*>(n->value);
    RotatePointXY(&seg->start, -angle);
    RotatePointXY(&seg->end, -angle);
    RotatePointXY(&seg->centre, -angle);
  }
  double maxX, minX, maxY, minY;
  GetSegmentListBox(rotated, &maxX, &minX, &maxY, &minY);
  const double h = std::fabs(maxY - minY);
  // A boundary without height, or a stepover that is not a length, gives no rows.
  if (!(h > GEO_TOL) || !(s > GEO_TOL)) {
    FreeSegmentList(rotated);
    return 0;
  }
  const double q = h / s;
  double rows = std::trunc(q);
  // Rounds a fractional count up, which keeps the spacing within the stepover: height 100 and
  // stepover 30 give q = 3.33, so 4 rows and d = 25.
  if (std::fabs(q - rows) > GEO_TOL) rows += 1.0;
  const double d = h / rows;
  // With r = 10 and d = 25 the row at 75 reaches only to 85, so a fifth row on the top edge at 100
  // is added; with r = 30 four rows already reach past it.
  const bool topRow = d > r + geo_tol(r);
  const double wanted = topRow ? rows + 1.0 : rows;
  std::uint32_t total = kMaxFacingRows;
  // Compared as a double before the cast, because converting a value too large for the integer
  // type is undefined.
  if (wanted > kMaxFacingRows)
    PocketWarning("The face needs more than 20000 rows:\nthe toolpath is incomplete. Use a larger stepover.");
  else
    total = static_cast<std::uint32_t>(wanted);

  const int positioning = PositioningKind(prm);
  const bool oneWay = prm.cutMethod == FACE_CUT_ONE_WAY;
  const double z0 = prm.zTop, zs = prm.startDistance + prm.zTop, zc = prm.clearanceZ;
  auto emit = [&](int kind, double x, double y, double z, double percentage) {
    geo_point_3d p{x, y, z};
    RotatePointXY(&p, angle);
    AppendMove(kind, p, percentage, 1);
  };
  bool forward = prm.cutDirection != 0;
  bool first = true;
  double lastX = 0.0, lastY = 0.0;
  double c = minY;
  for (std::uint32_t i = 0; i < total; ++i) {
    if (i > 0) c += d;
    // Puts the last row exactly on the top edge, since adding d repeatedly can drift past it. A
    // total cut short by the limit ends below the edge and keeps its own height.
    if (topRow && i == total - 1 && total == static_cast<std::uint32_t>(wanted)) c = maxY;
    double xmin, xmax;
    if (!RowInterval(rotated, c, &xmin, &xmax)) continue;
    const double startX = forward ? xmin : xmax, endX = forward ? xmax : xmin;
    // One tool diameter before the row's start, against the travel: with r = 10, a forward row
    // starting at x = 0 is entered from x = -20.
    const double e = forward ? -2.0 * r : 2.0 * r;
    if (first) {
      const double ex = oneWay ? startX + e : startX;
      const double ey = oneWay ? c : c - 2.0 * r;
      emit(positioning, ex, ey, zc, cam.InAirFeed);
      emit(positioning, ex, ey, zs, cam.AirDnFeed);
      emit(MOVE_FEED, ex, ey, z0, cam.RegFeed);
    } else if (oneWay) {
      emit(positioning, lastX, lastY, zc, cam.AirUpFeed);
      emit(positioning, startX + e, c, zc, cam.InAirFeed);
      emit(positioning, startX + e, c, zs, cam.AirDnFeed);
      emit(MOVE_FEED, startX + e, c, z0, cam.RegFeed);
    }
    emit(MOVE_FEED, startX, c, z0, cam.RegFeed);
    emit(MOVE_FEED, endX, c, z0, cam.RegFeed);
    lastX = endX;
    lastY = c;
    first = false;
    // Turns only after a row that was cut, so a skipped row does not upset the alternation.
    if (!oneWay) forward = !forward;
  }
  // Past the far side, then up; only after a row, never from an undefined point.
  if (!first) {
    emit(MOVE_FEED, lastX, lastY + 2.0 * r, z0, cam.NoMatlFeed);
    emit(positioning, lastX, lastY + 2.0 * r, zc, cam.AirUpFeed);
  }
  FreeSegmentList(rotated);
  return 0;
}
