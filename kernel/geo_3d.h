// The 3-D kernel: 4x4 transforms that place, rotate, scale and unwrap the model,
// vectors, 3-D lines and planes, and the line-plane intersection of the drop cutter.
// Nothing here allocates.
#pragma once

#include "kernel/geo_point.h"

// A 4x4 transform in the row-vector convention: a point [x y z 1] is multiplied from
// the left, so m[12], m[13], m[14] hold the translation and m[3], m[7], m[11] stay 0.
// Elements are stored row by row, the memory order OpenGL takes.
struct geo_matrix {
  double m[16];
};

// A 3-D line (the direction a unit vector once normalised).
struct geo_line_3d {
  geo_point_3d origin, direction;
};

// The plane a*x + b*y + c*z + d = 0.
struct geo_plane {
  double a, b, c, d;
};

// Axis codes of geo_matrix_rotate; any other code rotates about X.
enum class geo_rotate_axis : int { x = 0, y = 1, z = 2, line = 3 };

// Where a line routine takes its line from: built from two points or the given line.
enum class geo_line_source : int { points = 0, given = 1 };

// ---- Matrices -------------------------------------------------------------------------
// Transforms are composed by appending: start from the identity and append translations,
// rotations and scalings in the order they should act on a point.

geo_matrix* geo_matrix_identity(geo_matrix* m);
// m := m * t, so that t acts after what m already holds; t and m may be the same.
void geo_matrix_multiply(const geo_matrix* t, geo_matrix* m);
void geo_matrix_translate(double dx, double dy, double dz, geo_matrix* m);
// Scaling about the centre point.
void geo_matrix_scale(double sx, double sy, double sz, const geo_point_3d* centre, geo_matrix* m);
// Rotation by the angle in degrees, counter-clockwise looking from the positive axis
// towards the origin. For geo_rotate_axis::line the axis runs from first to second
// (looking from second towards first); coinciding points append nothing. first and
// second are read only for that axis.
void geo_matrix_rotate(geo_rotate_axis axis, double degrees, const geo_point_3d* first, const geo_point_3d* second,
                       geo_matrix* m);

// out = [x y z 1] * m; in and out may be the same point.
inline void geo_transform_point(const geo_matrix* t, const geo_point_3d* in, geo_point_3d* out) {
  const double* m = t->m;
  const double x = in->x, y = in->y, z = in->z;
  out->x = m[0] * x + m[4] * y + m[8] * z + m[12];
  out->y = m[1] * x + m[5] * y + m[9] * z + m[13];
  out->z = m[2] * x + m[6] * y + m[10] * z + m[14];
}

// The same for a facet vertex or normal (callers that move or scale a mesh leave the
// normals alone).
inline void geo_transform_point_float(const geo_matrix* t, const geo_point_3f* in, geo_point_3f* out) {
  const double* m = t->m;
  const double x = in->x, y = in->y, z = in->z;
  out->x = static_cast<float>(m[0] * x + m[4] * y + m[8] * z + m[12]);
  out->y = static_cast<float>(m[1] * x + m[5] * y + m[9] * z + m[13]);
  out->z = static_cast<float>(m[2] * x + m[6] * y + m[10] * z + m[14]);
}

// ---- Vectors, lines and planes --------------------------------------------------------

// dst = src / |src|; (0, 0, 0) when the squared length is at most 1e-7.
void geo_normalize_3d(const geo_point_3d* src, geo_point_3d* dst);

// out = a x b; out may be a or b.
inline void geo_cross_product(const geo_point_3d* a, const geo_point_3d* b, geo_point_3d* out) {
  const geo_point_3d r{a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
  *out = r;
}

// Origin p1, direction p2 - p1; GEO_SAME_POINTS (out not written) when they are equal.
geo_result geo_line_3d_from_points(const geo_point_3d* p1, const geo_point_3d* p2, geo_line_3d* out);
// Scales the direction to unit length unless it already is (within 2e-7) or is null;
// always GEO_OK.
geo_result geo_normalize_line_3d(geo_line_3d* line);
// The distance of the point from the line, given or built from p1 and p2. A line
// without a direction (points that coincide) leaves the distance from its origin.
double geo_point_line_distance_3d(geo_line_source source, const geo_point_3d* point, const geo_point_3d* p1,
                                  const geo_point_3d* p2, const geo_line_3d* line);
// The plane through the point with normal first x second (not normalised). Returns
// GEO_PARALLEL_VECTORS when the normal is null (the plane is still written).
geo_result geo_plane_from_vectors(const geo_point_3d* point, const geo_point_3d* first, const geo_point_3d* second,
                                  geo_plane* out);
// The point where the line meets the plane; false when they are parallel. A line built
// from two points is accepted when at least one coordinate of the point lies between the
// two points' coordinates (each bound widened by its tol). out is written only on true.
bool geo_intersect_line_plane(geo_line_source source, const geo_point_3d* p1, const geo_point_3d* p2,
                              const geo_line_3d* line, const geo_plane* plane, geo_point_3d* out);
