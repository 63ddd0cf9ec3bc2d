/*
 * Composes 4x4 transforms and answers distance and intersection questions about 3-D lines and
 * planes. Translation, scaling and rotation each fill a local matrix and hand it to
 * geo_matrix_multiply, which appends it to the caller's matrix, so the order of calls is the order
 * in which the steps act on a point. That matrix must already hold the identity or an earlier
 * transform. The line queries bring their input, two points or a given line, into a local
 * geo_line_3d first and leave the caller's data unchanged.
 */
#include "kernel/geo_3d.h"

#include <cmath>

namespace {

// Appends the rotation about a coordinate axis (0 X, 1 Y, 2 Z) with the given cosine
// and sine.
void append_axis_rotation(int axis, double c, double s, geo_matrix* m) {
  geo_matrix r;
  geo_matrix_identity(&r);
  switch (axis) {
    case 1:
      r.m[0] = c, r.m[2] = -s, r.m[8] = s, r.m[10] = c;
      break;
    case 2:
      r.m[0] = c, r.m[1] = s, r.m[4] = -s, r.m[5] = c;
      break;
    default:
      r.m[5] = c, r.m[6] = s, r.m[9] = -s, r.m[10] = c;
      break;
  }
  geo_matrix_multiply(&r, m);
}

inline double dot(const geo_point_3d& a, const geo_point_3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

geo_matrix* geo_matrix_identity(geo_matrix* m) {
  for (int i = 0; i < 16; ++i) m->m[i] = (i % 5 == 0) ? 1.0 : 0.0;
  return m;
}

void geo_matrix_multiply(const geo_matrix* t, geo_matrix* m) {
  // The product needs its own storage: m is still being read while the sums form, and t may be the
  // same matrix.
  geo_matrix r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += m->m[row * 4 + k] * t->m[k * 4 + col];
      r.m[row * 4 + col] = sum;
    }
  *m = r;
}

void geo_matrix_translate(double dx, double dy, double dz, geo_matrix* m) {
  geo_matrix t;
  geo_matrix_identity(&t);
  t.m[12] = dx, t.m[13] = dy, t.m[14] = dz;
  geo_matrix_multiply(&t, m);
}

void geo_matrix_scale(double sx, double sy, double sz, const geo_point_3d* centre, geo_matrix* m) {
  geo_matrix t;
  geo_matrix_identity(&t);
  t.m[0] = sx, t.m[5] = sy, t.m[10] = sz;
  // This offset keeps the centre fixed. With sx = 2 and centre x = 3 it is -3, so x = 3 stays 3
  // and x = 4 becomes 5.
  t.m[12] = (1.0 - sx) * centre->x, t.m[13] = (1.0 - sy) * centre->y, t.m[14] = (1.0 - sz) * centre->z;
  geo_matrix_multiply(&t, m);
}

void geo_matrix_rotate(geo_rotate_axis axis, double degrees, const geo_point_3d* first, const geo_point_3d* second,
                       geo_matrix* m) {
  const double a = degrees * GEO_DEG_TO_RAD;
  double s = std::sin(a), c = std::cos(a);
  // In floating point the cosine of 90 degrees comes out near 6e-17 instead of 0; such remainders
  // are treated before they enter the matrix.
  geo_snap_zero(&s);
  geo_snap_zero(&c);
  switch (axis) {
    case geo_rotate_axis::y:
      append_axis_rotation(1, c, s, m);
      return;
    case geo_rotate_axis::z:
      append_axis_rotation(2, c, s, m);
      return;
    case geo_rotate_axis::line:
      break;
    default:
      append_axis_rotation(0, c, s, m);
      return;
  }
  geo_point_3d d{second->x - first->x, second->y - first->y, second->z - first->z};
  const double len = std::sqrt(dot(d, d));
  // Returning before the first translation leaves m exactly as it was.
  if (len <= GEO_TOL) return;
  d = {d.x / len, d.y / len, d.z / len};
  // Length of the axis's projection on the YZ plane. It is the divisor in the turns about X below,
  // hence the separate branch for an axis along X.
  const double l = std::sqrt(d.y * d.y + d.z * d.z);
  geo_matrix_translate(-first->x, -first->y, -first->z, m);
  if (l > GEO_TOL) {
    // Turn the axis onto +Z, rotate about Z, and turn it back.
    append_axis_rotation(0, d.z / l, d.y / l, m);
    // After the turn about X the axis is (d.x, 0, l). For (0.6, 0, 0.8) this turn gives x = 0.8 *
    // 0.6 - 0.6 * 0.8 = 0 and z = 0.36 + 0.64 = 1. The two turns after the main rotation undo both
    // in reverse order, with negated sines.
    append_axis_rotation(1, l, -d.x, m);
    append_axis_rotation(2, c, s, m);
    append_axis_rotation(1, l, d.x, m);
    append_axis_rotation(0, d.z / l, -d.y / l, m);
  } else {
    // Along X: an axis pointing towards -X turns the other way.
    append_axis_rotation(0, c, d.x < 0.0 ? -s : s, m);
  }
  geo_matrix_translate(first->x, first->y, first->z, m);
}

void geo_normalize_3d(const geo_point_3d* src, geo_point_3d* dst) {
  const double len2 = dot(*src, *src);
  if (len2 <= GEO_TOL) {
    *dst = {0.0, 0.0, 0.0};
    return;
  }
  const double len = std::sqrt(len2);
  *dst = {src->x / len, src->y / len, src->z / len};
}

geo_result geo_line_3d_from_points(const geo_point_3d* p1, const geo_point_3d* p2, geo_line_3d* out) {
  if (geo_points_equal_3d(p1, p2)) return GEO_SAME_POINTS;
  out->origin = *p1;
  out->direction = {p2->x - p1->x, p2->y - p1->y, p2->z - p1->z};
  return GEO_OK;
}

geo_result geo_normalize_line_3d(geo_line_3d* line) {
  geo_point_3d& d = line->direction;
  const double len2 = dot(d, d);
  // Both tests use the squared length. A null direction passes through unchanged, which
  // geo_point_line_distance_3d relies on when it compares with exactly 0.
  if (len2 > 0.0 && std::fabs(len2 - 1.0) > 2e-7) {
    const double len = std::sqrt(len2);
    d = {d.x / len, d.y / len, d.z / len};
  }
  return GEO_OK;
}

double geo_point_line_distance_3d(geo_line_source source, const geo_point_3d* point, const geo_point_3d* p1,
                                  const geo_point_3d* p2, const geo_line_3d* line) {
  geo_line_3d l;
  if (source == geo_line_source::given) {
    l = *line;
  } else if (geo_line_3d_from_points(p1, p2, &l) != GEO_OK) {
    return geo_distance_3d(p1, point);
  }
  geo_normalize_line_3d(&l);
  if (dot(l.direction, l.direction) == 0.0) return geo_distance_3d(&l.origin, point);
  const geo_point_3d v{point->x - l.origin.x, point->y - l.origin.y, point->z - l.origin.z};
  geo_point_3d perp;
  // With a unit direction the length of the cross product is the perpendicular distance: (5, 3, 4)
  // against the X axis gives (0, 4, -3), so 5.
  geo_cross_product(&v, &l.direction, &perp);
  return std::sqrt(dot(perp, perp));
}

geo_result geo_plane_from_vectors(const geo_point_3d* point, const geo_point_3d* first, const geo_point_3d* second,
                                  geo_plane* out) {
  geo_point_3d n;
  geo_cross_product(first, second, &n);
  out->a = n.x, out->b = n.y, out->c = n.z;
  // Chosen so that the given point satisfies the plane equation.
  out->d = -dot(n, *point);
  const bool null = std::fabs(n.x) <= GEO_TOL && std::fabs(n.y) <= GEO_TOL && std::fabs(n.z) <= GEO_TOL;
  return null ? GEO_PARALLEL_VECTORS : GEO_OK;
}

bool geo_intersect_line_plane(geo_line_source source, const geo_point_3d* p1, const geo_point_3d* p2,
                              const geo_line_3d* line, const geo_plane* plane, geo_point_3d* out) {
  geo_line_3d l;
  if (source == geo_line_source::given) {
    l = *line;
  } else if (source == geo_line_source::points) {
    l = {*p1, {p2->x - p1->x, p2->y - p1->y, p2->z - p1->z}};
  } else {
    return false;
  }
  const geo_point_3d n{plane->a, plane->b, plane->c};
  const double along = dot(n, l.direction);
  if (std::fabs(along) <= GEO_TOL) return false;
  // The sign of t is reversed, so the point is origin minus t times direction. For the plane z =
  // 2, origin z = 10 and direction z = -4, t is 8 / -4 = -2 and z = 10 - 8 = 2.
  const double t = (dot(n, l.origin) + plane->d) / along;
  const geo_point_3d p{l.origin.x - t * l.direction.x, l.origin.y - t * l.direction.y, l.origin.z - t * l.direction.z};
  if (source == geo_line_source::points && !geo_between_tol(p.x, p1->x, p2->x) && !geo_between_tol(p.y, p1->y, p2->y) &&
      !geo_between_tol(p.z, p1->z, p2->z))
    return false;
  *out = p;
  return true;
}
