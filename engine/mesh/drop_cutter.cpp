#include "engine/mesh/drop_cutter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/mesh/mesh_state.h"
#include "model/document.h"

namespace {

inline double sq(double v) { return v * v; }

bool is_ball(int shape) { return shape == SHAPE_BALL || shape == SHAPE_TAPERED_BALL; }
bool is_bull_nose(int shape) { return shape == SHAPE_BULL_NOSE || shape == SHAPE_TAPERED_BULL_NOSE; }

// The three edge functions of triangle (a, b, c) in XY, each the signed distance of a
// point from one side, positive inside. False for a triangle without area in XY.
// sideLength: the lengths in XY of (a, b), (b, c), (c, a) when already known.
bool edge_functions(const geo_point_3d& a, const geo_point_3d& b, const geo_point_3d& c, double fx[3], double fy[3],
                    double fc[3], const double* sideLength = nullptr) {
  const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (!(std::fabs(area) > 0.0)) return false;
  const double sign = area > 0 ? 1.0 : -1.0;
  const geo_point_3d* p[3] = {&a, &b, &c};
  for (int k = 0; k < 3; ++k) {
    const geo_point_3d& s = *p[k];
    const geo_point_3d& e = *p[(k + 1) % 3];
    const double ex = e.x - s.x, ey = e.y - s.y;
    const double len = sideLength ? sideLength[k] : std::sqrt(ex * ex + ey * ey);
    if (!(len > 0.0)) return false;
    fx[k] = -sign * ey / len;
    fy[k] = sign * ex / len;
    fc[k] = -(fx[k] * s.x + fy[k] * s.y);
  }
  return true;
}

inline bool over(const double fx[3], const double fy[3], const double fc[3], double x, double y) {
  return fx[0] * x + fy[0] * y + fc[0] >= -kOverTolerance && fx[1] * x + fy[1] * y + fc[1] >= -kOverTolerance &&
         fx[2] * x + fy[2] * y + fc[2] >= -kOverTolerance;
}

// inverseLength: 1 / the edge's length in space when known, else 0.
DropEdge make_edge(const geo_point_3d& s, const geo_point_3d& e, double inverseLength = 0.0) {
  DropEdge d;
  const double dx = e.x - s.x, dy = e.y - s.y;
  d.len = std::sqrt(dx * dx + dy * dy);
  if (d.len > 1e-12) {
    d.vertical = false;
    d.ux = dx / d.len;
    d.uy = dy / d.len;
    d.slope = (e.z - s.z) / d.len;
    // slope / sqrt(1 + slope^2) is the rise over the length in space.
    d.sphereShift = inverseLength > 0 ? (e.z - s.z) * inverseLength : d.slope / std::sqrt(1.0 + d.slope * d.slope);
  }
  return d;
}

// Height of the edge at XY distance t from its start; the ends give their own heights.
inline double z_at(const geo_point_3d& s, const geo_point_3d& e, const DropEdge& d, double t) {
  if (t <= 0.0) return s.z;
  if (t >= d.len) return e.z;
  return s.z + d.slope * t;
}

// Where the cell stands relative to the edge's line in XY: t0 the foot of the
// perpendicular (XY distance from the start), d02 the squared distance from the line.
struct Foot {
  double t0, d02;
};

inline Foot foot(const geo_point_3d& s, const DropEdge& d, double cx, double cy) {
  const double px = cx - s.x, py = cy - s.y;
  const double cross = px * d.uy - py * d.ux;
  return {px * d.ux + py * d.uy, cross * cross};
}

// The cone of a tapered tool: tip height P.z - (d / tan A - offset) for points P of the
// edge at horizontal distance d from inner to R. The height along the edge is concave
// (a line minus a convex function of the position), so the best point of each interval
// is its stationary point clamped into it.
double cone_contact(const DropTool& tl, const geo_point_3d& s, const geo_point_3d& e, const DropEdge& d, const Foot& f,
                    double inner, double best) {
  const double k = 1.0 / tl.tanA;
  auto height = [&](double t, double dist) { return z_at(s, e, d, t) - std::max(dist * k - tl.taperOffset, 0.0); };
  if (d.vertical) {
    const double d2 = sq(f.t0) + f.d02;
    if (d2 >= sq(inner) && d2 < sq(tl.R))
      best = std::max(best, std::max(s.z, e.z) - std::max(std::sqrt(d2) * k - tl.taperOffset, 0.0));
    return best;
  }
  if (f.d02 >= sq(tl.R)) return best;
  const double w = std::sqrt(sq(tl.R) - f.d02);
  const double lo = std::max(0.0, f.t0 - w), hi = std::min(d.len, f.t0 + w);
  if (lo > hi) return best;
  const double g = d.slope;
  double ts;
  if (std::fabs(g) < k)
    ts = f.t0 + g * std::sqrt(f.d02) / std::sqrt(k * k - g * g);
  else
    ts = g > 0 ? hi : lo;
  auto piece = [&](double a, double b) {
    if (a > b) return;
    const double t = std::clamp(ts, a, b);
    best = std::max(best, height(t, std::sqrt(f.d02 + sq(t - f.t0))));
  };
  if (f.d02 < sq(inner)) {
    const double wi = std::sqrt(sq(inner) - f.d02);
    piece(lo, std::min(hi, f.t0 - wi));
    piece(std::max(lo, f.t0 + wi), hi);
  } else {
    piece(lo, hi);
  }
  return best;
}

// True when no point of an edge at squared distance d02 from the axis, none higher
// than top, can lift a sphere of radius rc above `best`: its contact lies at most
// top - rc + sqrt(rc^2 - d02).
inline bool sphere_below(double best, double top, double rc, double d02) {
  const double t = best - top + rc;
  return t >= 0 && t * t >= rc * rc - d02;
}

// Sphere of radius rc used out to rho = rc - g_dBallTaperDrop: tip height
// P.z - rc + sqrt(rc^2 - d^2). Cone: the tool has a cone above the sphere (tl.cone);
// the plain ball, the common case, gets code of its own without it.
template <bool Cone>
double ball_edge(const DropTool& tl, const geo_point_3d& s, const geo_point_3d& e, const DropEdge& d, double cx,
                 double cy, double best) {
  if (best > s.z && best > e.z) return best;
  const double rc = tl.rc, rho = rc - tl.ballTaperDrop;
  const Foot f = d.vertical ? Foot{0.0, sq(cx - s.x) + sq(cy - s.y)} : foot(s, d, cx, cy);
  if (d.vertical) {
    const double top = std::max(s.z, e.z);
    if (f.d02 < sq(rho)) best = std::max(best, top - rc + std::sqrt(sq(rc) - f.d02));
  } else if (f.d02 < sq(rho) && !sphere_below(best, std::max(s.z, e.z), rc, f.d02)) {
    const double w = std::sqrt(sq(rho) - f.d02);
    const double lo = std::max(0.0, f.t0 - w), hi = std::min(d.len, f.t0 + w);
    if (lo <= hi) {
      const double q2 = sq(rc) - f.d02;
      const double q = rho == rc ? w : std::sqrt(q2);
      const double t = std::clamp(f.t0 + d.sphereShift * q, lo, hi);
      best = std::max(best, z_at(s, e, d, t) - rc + std::sqrt(std::max(0.0, q2 - sq(t - f.t0))));
    }
  }
  if (Cone) best = cone_contact(tl, s, e, d, f, rho, best);
  return best;
}

double ball_edge(const DropTool& tl, const geo_point_3d& s, const geo_point_3d& e, const DropEdge& d, double cx,
                 double cy, double best) {
  return tl.cone ? ball_edge<true>(tl, s, e, d, cx, cy, best) : ball_edge<false>(tl, s, e, d, cx, cy, best);
}

// Flat disc of radius rt: the highest point of the edge within the disc, an end or a
// crossing of the circle.
double flat_edge(const DropTool& tl, const geo_point_3d& s, const geo_point_3d& e, const DropEdge& d, double cx,
                 double cy, double best) {
  if (best > s.z && best > e.z) return best;
  const double r = tl.rt;
  const Foot f = d.vertical ? Foot{0.0, sq(cx - s.x) + sq(cy - s.y)} : foot(s, d, cx, cy);
  if (d.vertical) {
    if (f.d02 <= sq(r)) best = std::max(best, std::max(s.z, e.z));
  } else if (f.d02 <= sq(r)) {
    const double w = std::sqrt(sq(r) - f.d02);
    const double lo = std::max(0.0, f.t0 - w), hi = std::min(d.len, f.t0 + w);
    if (lo <= hi) best = std::max(best, z_at(s, e, d, d.slope > 0 ? hi : lo));
  }
  if (tl.cone) best = cone_contact(tl, s, e, d, f, r, best);
  return best;
}

constexpr int kEdgeEnds[3][2] = {{0, 1}, {0, 2}, {1, 2}};

// The disc about the facet's centroid in the plane of normal n that holds its vertices.
void enclosing_disc(const geo_point_3d& n, DropFacet* f) {
  const geo_point_3d m{(f->v[0].x + f->v[1].x + f->v[2].x) / 3, (f->v[0].y + f->v[1].y + f->v[2].y) / 3,
                       (f->v[0].z + f->v[1].z + f->v[2].z) / 3};
  double r2 = 0, off = 0;
  for (const geo_point_3d& p : f->v) {
    const double dx = p.x - m.x, dy = p.y - m.y, dz = p.z - m.z;
    r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
    off = std::max(off, std::fabs(n.x * dx + n.y * dy + n.z * dz));
  }
  f->centre = m;
  f->normal = n;
  f->radius = std::sqrt(r2);
  f->offPlane = off;
}

// For a ball without a cone: true when the facet cannot raise a cell at height z, since
// no point of it lies above the ball's centre or within the ball: the distance of the
// centre from the facet is at least its distance from the facet's plane (less the
// vertices' offset from it) and from the disc that holds the facet in that plane. A
// contact would need the ball to reach the facet; the margin keeps the roundings of the
// contact's own arithmetic far below it.
inline bool ball_misses_disc(const DropTool& tool, const DropFacet& f, double x, double y, double z) {
  const double cz = z + tool.rc;
  const double margin = 1e-7 * (tool.rc + std::fabs(cz) + f.radius);
  if (!(f.maxZ < cz - margin)) return false;
  if (f.normal.x == 0.0 && f.normal.y == 0.0 && f.normal.z == 0.0) return false;
  const double dx = x - f.centre.x, dy = y - f.centre.y, dz = cz - f.centre.z;
  const double h = std::fabs(f.normal.x * dx + f.normal.y * dy + f.normal.z * dz);
  const double across = std::max(0.0, h - f.offPlane);
  const double along = std::max(0.0, std::sqrt(std::max(0.0, dx * dx + dy * dy + dz * dz - h * h)) - f.radius);
  const double reach = tool.rc + margin;
  return across * across + along * along >= reach * reach;
}

}  // namespace

DropTool MakeDropTool(const ToolRecord& tool) {
  DropTool t;
  t.shape = g_nToolShape;
  t.R = tool.bodyRadius;
  t.rt = tool.tipRadius;
  t.rc = tool.cornerRadius > 1e-7 ? tool.cornerRadius : 0.0;
  t.tanA = tool.angle > 0 ? std::tan(tool.angle * GEO_PI / 180.0) : 0.0;
  t.taperOffset = g_dTaperOffset;
  t.ballTaperDrop = g_dBallTaperDrop;
  t.cone = t.tanA > 0 && t.rt < t.R;
  t.reach = std::max({t.R, t.rt, t.rc, 0.0});
  return t;
}

double DropReach(const DropTool& tool) { return tool.reach * (1.0 + 1e-12) + 1e-9; }

geo_point_3d TriangleNormal(const geo_point_3d v[3]) {
  const geo_point_3d a{v[1].x - v[0].x, v[1].y - v[0].y, v[1].z - v[0].z};
  const geo_point_3d b{v[2].x - v[0].x, v[2].y - v[0].y, v[2].z - v[0].z};
  geo_point_3d n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (!(len > 0.0) || !std::isfinite(len)) return {0.0, 0.0, 0.0};
  return {n.x / len, n.y / len, n.z / len};
}

geo_point_3d FacetNormal(const FacetGeometry& facet) {
  const geo_point_3f* v = facet.vertex;
  const geo_point_3d d[3] = {{v[0].x, v[0].y, v[0].z}, {v[1].x, v[1].y, v[1].z}, {v[2].x, v[2].y, v[2].z}};
  return TriangleNormal(d);
}

bool FacetIsFinite(const FacetGeometry& facet) {
  for (const geo_point_3f& v : facet.vertex)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  return true;
}

void PrepareDropFacet(const DropTool& tool, const FacetGeometry& facet, DropFacet* out) {
  if (!FacetIsFinite(facet)) {
    *out = DropFacet{};
    return;
  }
  const geo_point_3f* v = facet.vertex;
  const geo_point_3d d[3] = {{v[0].x, v[0].y, v[0].z}, {v[1].x, v[1].y, v[1].z}, {v[2].x, v[2].y, v[2].z}};
  PrepareDropTriangle(tool, d, out);
}

TriangleShape ShapeOfTriangle(const geo_point_3d vertex[3]) {
  TriangleShape shape;
  shape.normal = TriangleNormal(vertex);
  for (int k = 0; k < 3; ++k) {
    const geo_point_3d& s = vertex[kEdgeEnds[k][0]];
    const geo_point_3d& e = vertex[kEdgeEnds[k][1]];
    const double len = std::sqrt(sq(e.x - s.x) + sq(e.y - s.y) + sq(e.z - s.z));
    shape.inverseLength[k] = len > 0 && std::isfinite(len) ? 1.0 / len : 0.0;
  }
  return shape;
}

void PrepareDropTriangle(const DropTool& tool, const geo_point_3d vertex[3], DropFacet* out,
                         const TriangleShape* shape) {
  DropFacet& f = *out;
  f = DropFacet{};
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(vertex[k].x) || !std::isfinite(vertex[k].y) || !std::isfinite(vertex[k].z)) return;
  geo_point_3d n = shape ? shape->normal : TriangleNormal(vertex);
  double inverseLength[3] = {0, 0, 0};
  if (shape) std::copy(shape->inverseLength, shape->inverseLength + 3, inverseLength);
  // The tool comes from above, so it touches the upper side of every facet, whichever
  // way the file winds it: a facet wound downwards is taken as its upward twin (the
  // same vertices, two of them swapped), so the winding changes no bit of a contact.
  // A vertical facet is wound one way too (its normal towards +Y, else +X).
  f.v[0] = vertex[0];
  f.v[1] = vertex[1];
  f.v[2] = vertex[2];
  if (n.z < 0 || (n.z == 0 && (n.y < 0 || (n.y == 0 && n.x < 0)))) {
    std::swap(f.v[1], f.v[2]);
    std::swap(inverseLength[0], inverseLength[1]);  // (v0, v1) and (v0, v2) trade places
    n = {-n.x, -n.y, -n.z};
  }
  const bool ball = is_ball(tool.shape);
  f.usable = true;
  f.alwaysEdges = tool.cone;
  f.sphereBound = SphereBound(tool);
  f.maxZ = Max3(f.v[0].z, f.v[1].z, f.v[2].z);
  f.minX = Min3(f.v[0].x, f.v[1].x, f.v[2].x);
  f.maxX = Max3(f.v[0].x, f.v[1].x, f.v[2].x);
  f.minY = Min3(f.v[0].y, f.v[1].y, f.v[2].y);
  f.maxY = Max3(f.v[0].y, f.v[1].y, f.v[2].y);
  for (int k = 0; k < 3; ++k) f.edge[k] = make_edge(f.v[kEdgeEnds[k][0]], f.v[kEdgeEnds[k][1]], inverseLength[k]);
  enclosing_disc(n, &f);

  if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0) return;  // no area: edges only
  // The horizontal direction of the normal, towards which the contact shifts.
  const double hl = std::sqrt(n.x * n.x + n.y * n.y);
  const double hx = hl > 1e-12 ? n.x / hl : 0.0, hy = hl > 1e-12 ? n.y / hl : 0.0;
  geo_point_3d o{0, 0, 0};
  if (ball) {
    o = {tool.rc * n.x, tool.rc * n.y, tool.rc * n.z};
    f.faceDrop = tool.rc;
  } else if (is_bull_nose(tool.shape)) {
    o = {tool.rc * n.x + (tool.R - tool.rc) * hx, tool.rc * n.y + (tool.R - tool.rc) * hy, tool.rc * n.z};
    f.faceDrop = tool.rc;
  } else {
    o = {tool.rt * hx, tool.rt * hy, 0.0};
  }
  geo_point_3d t[3];
  for (int k = 0; k < 3; ++k) t[k] = {f.v[k].x + o.x, f.v[k].y + o.y, f.v[k].z + o.z};
  // The offset triangle is the facet moved: its plane's normal is the facet's, and its
  // sides are the edges (v0, v1), (v1, v2), (v2, v0).
  geo_point_3d m = n;
  double ml = 1.0;
  const double sides[3] = {f.edge[0].len, f.edge[2].len, f.edge[1].len};
  if (!shape) {
    const geo_point_3d a{t[1].x - t[0].x, t[1].y - t[0].y, t[1].z - t[0].z};
    const geo_point_3d b{t[2].x - t[0].x, t[2].y - t[0].y, t[2].z - t[0].z};
    m = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    ml = std::sqrt(m.x * m.x + m.y * m.y + m.z * m.z);
  }
  if (!(std::fabs(m.z) > 1e-9 * ml)) return;  // a vertical face: its edges hold the contact
  if (!edge_functions(t[0], t[1], t[2], f.fx, f.fy, f.fc, shape ? sides : nullptr)) return;
  f.face = true;
  f.tx = t[0].x;
  f.ty = t[0].y;
  f.tz = t[0].z;
  f.pzx = -m.x / m.z;
  f.pzy = -m.y / m.z;
}

namespace {

// Count: *exact counts the cells whose contact is worked out (not passed over by the
// bounds). Inlined into each caller's loop: most cells end at its first tests.
template <bool Count = false>
[[gnu::always_inline]] inline int drop_core(const DropTool& tool, const DropFacet& f, RasterPoint* cell,
                                            std::uint64_t* exact = nullptr) {
  if (!f.usable || !(cell->z < f.maxZ)) return 0;  // no contact lies above the highest vertex
  const double x = cell->x, y = cell->y;
  if (f.sphereBound) {
    // No point of the facet lies closer to the axis than its box, so no contact of a
    // ball rises above maxZ - rc + sqrt(rc^2 - d^2), d the box's distance.
    const double dx = x < f.minX ? f.minX - x : (x > f.maxX ? x - f.maxX : 0.0);
    const double dy = y < f.minY ? f.minY - y : (y > f.maxY ? y - f.maxY : 0.0);
    if (BallCannotRise(tool, f.maxZ, dx, dy, cell->z)) return 0;
    if (ball_misses_disc(tool, f, x, y, cell->z)) return 0;
  }
  if constexpr (Count) ++*exact;
  const double start = cell->z;
  if (f.face && over(f.fx, f.fy, f.fc, x, y)) {
    const double z = f.tz + f.pzx * (x - f.tx) + f.pzy * (y - f.ty) - f.faceDrop;
    if (z > cell->z) cell->z = z;
    if (!f.alwaysEdges) return cell->z > start ? 1 : 0;
  }
  double best = cell->z;
  const bool ball = is_ball(tool.shape);
  for (int k = 0; k < 3; ++k) {
    const geo_point_3d& s = f.v[kEdgeEnds[k][0]];
    const geo_point_3d& e = f.v[kEdgeEnds[k][1]];
    if (f.sphereBound)
      best = ball_edge<false>(tool, s, e, f.edge[k], x, y, best);
    else
      best = ball ? ball_edge(tool, s, e, f.edge[k], x, y, best) : flat_edge(tool, s, e, f.edge[k], x, y, best);
  }
  if (best > cell->z) cell->z = best;
  return cell->z > start ? 1 : 0;
}

}  // namespace

void TurnDropFacet(const DropFacet& facet, double c, double s, double dy, DropFacet* out) {
  DropFacet& f = *out;
  f = facet;  // heights, lengths along the edges and slopes stay
  if (!f.usable) return;
  for (int k = 0; k < 3; ++k) {
    const geo_point_3d& p = facet.v[k];
    f.v[k].x = p.x * c - p.y * s;
    f.v[k].y = p.x * s + p.y * c + dy;
  }
  f.minX = Min3(f.v[0].x, f.v[1].x, f.v[2].x);
  f.maxX = Max3(f.v[0].x, f.v[1].x, f.v[2].x);
  f.minY = Min3(f.v[0].y, f.v[1].y, f.v[2].y);
  f.maxY = Max3(f.v[0].y, f.v[1].y, f.v[2].y);
  const geo_point_3d m = facet.centre, n = facet.normal;
  f.centre = {m.x * c - m.y * s, m.x * s + m.y * c + dy, m.z};
  f.normal = {n.x * c - n.y * s, n.x * s + n.y * c, n.z};
  // The turn moves the vertices off the turned disc by its rounding at most.
  const double slack = 1e-12 * (facet.radius + std::fabs(m.x) + std::fabs(m.y) + std::fabs(dy));
  f.offPlane = facet.offPlane + slack;
  f.radius = facet.radius + slack;
  for (DropEdge& e : f.edge) {
    if (e.vertical) continue;
    const double ux = e.ux, uy = e.uy;
    e.ux = ux * c - uy * s;
    e.uy = ux * s + uy * c;
  }
  if (!f.face) return;
  for (int k = 0; k < 3; ++k) {
    const double fx = facet.fx[k], fy = facet.fy[k];
    f.fx[k] = fx * c - fy * s;
    f.fy[k] = fx * s + fy * c;
    f.fc[k] = facet.fc[k] - f.fy[k] * dy;  // the same distance from the moved side
  }
  f.tx = facet.tx * c - facet.ty * s;
  f.ty = facet.tx * s + facet.ty * c + dy;
  f.pzx = facet.pzx * c - facet.pzy * s;
  f.pzy = facet.pzx * s + facet.pzy * c;
}

int DropOnCell(const DropTool& tool, const DropFacet& f, RasterPoint* cell) { return drop_core(tool, f, cell); }

double RowContactBound(const DropTool& tool, const DropFacet& f, double dy) {
  if (!f.usable) return -std::numeric_limits<double>::infinity();
  return ContactBound(tool, f.maxZ, dy);
}

bool SphereBound(const DropTool& tool) { return is_ball(tool.shape) && !tool.cone; }

double ContactBound(const DropTool& tool, double maxZ, double dy) {
  if (!SphereBound(tool)) return maxZ;
  const double rest = tool.rc * tool.rc - dy * dy;
  if (!(rest > 0)) return -std::numeric_limits<double>::infinity();
  return maxZ - tool.rc + std::sqrt(rest);
}

void DropOnRow(const DropTool& tool, const DropFacet& f, RasterPoint* row, std::uint32_t i0, std::uint32_t i1) {
  for (std::uint32_t i = i0; i < i1; ++i) drop_core(tool, f, row + i);
}

std::uint64_t DropOnRowCounted(const DropTool& tool, const DropFacet& f, RasterPoint* row, std::uint32_t i0,
                               std::uint32_t i1) {
  std::uint64_t exact = 0;
  for (std::uint32_t i = i0; i < i1; ++i) drop_core<true>(tool, f, row + i, &exact);
  return exact;
}

int DropCutter(const CKaratoolDoc& doc, const CEntity& facet, RasterPoint* cell) {
  if (facet.m_kind != ENTITY_FACET) return 0;
  const DropTool tool = MakeDropTool(doc.m_machTool);
  DropFacet f;
  PrepareDropFacet(tool, facet.m_facet, &f);
  return DropOnCell(tool, f, cell);
}

bool IsOverTriangle(double x, double y, const geo_point_3d& v1, const geo_point_3d& v2, const geo_point_3d& v3) {
  if ((x > v1.x && x > v2.x && x > v3.x) || (x < v1.x && x < v2.x && x < v3.x)) return false;
  if ((y > v1.y && y > v2.y && y > v3.y) || (y < v1.y && y < v2.y && y < v3.y)) return false;
  double fx[3], fy[3], fc[3];
  if (edge_functions(v1, v2, v3, fx, fy, fc)) return over(fx, fy, fc, x, y);
  // No area: the outline is a segment (or a point); on it counts as over.
  const geo_point_3d* p[3] = {&v1, &v2, &v3};
  for (int k = 0; k < 3; ++k) {
    const DropEdge d = make_edge(*p[kEdgeEnds[k][0]], *p[kEdgeEnds[k][1]]);
    const geo_point_3d& s = *p[kEdgeEnds[k][0]];
    if (d.vertical) {
      if (sq(x - s.x) + sq(y - s.y) <= sq(kOverTolerance)) return true;
      continue;
    }
    const Foot f = foot(s, d, x, y);
    if (f.d02 <= sq(kOverTolerance) && f.t0 >= -kOverTolerance && f.t0 <= d.len + kOverTolerance) return true;
  }
  return false;
}

int BallEdgeContact(const DropTool& tool, const geo_point_3d& start, const geo_point_3d& end, RasterPoint* cell) {
  const double z = ball_edge(tool, start, end, make_edge(start, end), cell->x, cell->y, cell->z);
  if (!(z > cell->z)) return 0;
  cell->z = z;
  return 1;
}

int FlatEdgeContact(const DropTool& tool, const geo_point_3d& start, const geo_point_3d& end, RasterPoint* cell) {
  const double z = flat_edge(tool, start, end, make_edge(start, end), cell->x, cell->y, cell->z);
  if (!(z > cell->z)) return 0;
  cell->z = z;
  return 1;
}
