// Points, tolerances, distances and angles: the lowest layer of the geometry kernel.
//
// Tolerances used throughout the kernel and the toolpath engine:
// - absolute: two coordinates are equal when they differ by at most 1e-7, and a value
//   is zero when its magnitude is at most 1e-7 (GEO_TOL);
// - relative: geo_tol(a) = (|a| + 1) * 1e-7, where a value is compared with a bound a
//   of any size;
// - intersections take 1e-6 for their parameters (GEO_PARAM_TOL).
//
// A pseudo-angle is a number in [0, 4): its whole part is the quadrant counted from
// the positive x axis counter-clockwise, its fraction the tangent of half the angle
// within that quadrant. It is monotonic in the true angle and needs no trigonometry.
#pragma once

#include <cmath>

struct geo_point_2d {
  double x, y;
};

struct geo_point_3d {
  double x, y, z;
};

// A mesh facet vertex.
struct geo_point_3f {
  float x, y, z;
};

inline constexpr double GEO_TOL = 1e-7;
inline constexpr double GEO_PARAM_TOL = 1e-6;
inline constexpr double GEO_PI = 3.141592653589793;
inline constexpr double GEO_TWO_PI = 6.283185307179586;
inline constexpr double GEO_HALF_PI = 1.5707963267948966;
inline constexpr double GEO_THREE_HALF_PI = 4.71238898038469;
// The rounded factors used everywhere in the kernel.
inline constexpr double GEO_RAD_TO_DEG = 57.2957795131;
inline constexpr double GEO_DEG_TO_RAD = 0.01745329252;

// Result codes of the kernel's constructors and conversions.
enum geo_result : int {
  GEO_OK = 0,
  GEO_BAD_FLAG = 1,        // a direction or source flag the routine does not know
  GEO_SAME_POINTS = 2,     // the two defining points coincide
  GEO_NULL_NORMAL = 3,     // a line whose normal (a, b) is null
  GEO_NULL_DIRECTION = 4,  // a direction too short to normalise
  GEO_ARC_TOO_FLAT = 4,    // three points too close to a straight line for an arc
  GEO_COLLINEAR = 5,       // three points on one straight line
  GEO_PARALLEL_VECTORS = 25,
};

inline double geo_tol(double a) { return (std::fabs(a) + 1.0) * 1e-7; }

// Two coordinates are equal when they differ by at most 1e-7. The difference is
// allowed the rounding of the coordinates themselves, so 1 + 1e-7 still equals 1
// although its nearest double lies a hair further away.
inline bool geo_coord_equal(double a, double b) {
  return std::fabs(a - b) <= GEO_TOL + (std::fabs(a) + std::fabs(b)) * 2.220446049250313e-16;
}

// The angle units of each routine have their own codes; each routine takes its own
// enumeration so a code meant for another routine does not compile. Other numeric
// codes may still be passed with a cast where a routine defines their effect.
enum class geo_polar_mode : int { degrees = 0, radians = 1, pseudo = 2 };
enum class geo_vector_angle_mode : int { pseudo = 0, degrees = 1, radians = 2 };
enum class geo_pseudo_mode : int { degrees = 0, radians = 1 };                            // any code but 1 is degrees
enum class geo_quadrant_mode : int { vector = 0, pseudo = 1, degrees = 2, radians = 3 };  // any other: radians

geo_point_2d* geo_make_point_2d(double x, double y, geo_point_2d* out);
geo_point_3d* geo_make_point_3d(double x, double y, double z, geo_point_3d* out);

bool geo_points_equal_2d(const geo_point_2d* a, const geo_point_2d* b);
bool geo_points_equal_3d(const geo_point_3d* a, const geo_point_3d* b);
// Every coordinate of the two points differs by strictly less than tol.
bool geo_points_equal_tol(const geo_point_3d* a, const geo_point_3d* b, double tol);

inline void geo_snap_zero(double* value) {
  if (std::fabs(*value) <= GEO_TOL) *value = 0.0;
}

// Euclidean distances; exactly 0 when every coordinate difference is at most 1e-7.
double geo_distance_2d(const geo_point_2d* a, const geo_point_2d* b);
double geo_distance_3d(const geo_point_3d* a, const geo_point_3d* b);
double geo_distance_3d_float(const geo_point_3f* a, const geo_point_3f* b);

inline double geo_length_squared_2d(double x, double y) { return x * x + y * y; }
inline double geo_reciprocal(double x) { return std::fabs(x) <= GEO_TOL ? 0.0 : 1.0 / x; }

// The larger (smaller) of a and b, where b wins unless a exceeds b + tol(b) (is below
// b - tol(b)).
inline double geo_max_tol(double a, double b) { return a > b + geo_tol(b) ? a : b; }
inline double geo_min_tol(double a, double b) { return a < b - geo_tol(b) ? a : b; }

// low - tol(low) <= v <= high + tol(high).
inline bool geo_value_in_range(double v, double low, double high) {
  return v >= low - geo_tol(low) && v <= high + geo_tol(high);
}
// 1 when v lies between b1 and b2 in either order, each bound widened by its tol, else 0.
int geo_between_tol(double v, double b1, double b2);

inline double geo_radians_to_degrees(double x) { return x * GEO_RAD_TO_DEG; }
inline double geo_degrees_to_radians(double x) { return x * GEO_DEG_TO_RAD; }

// The point at a distance from the origin in the direction of the angle; both
// coordinates snapped to zero.
geo_point_2d* geo_polar_point(geo_polar_mode mode, const geo_point_2d* origin, double distance, double angle,
                              geo_point_2d* out);
// Direction of the vector from -> to; 0 for a vector shorter than 1e-7 in both components.
double geo_vector_angle(geo_vector_angle_mode mode, const geo_point_2d* from, const geo_point_2d* to);
double geo_pseudo_to_angle(geo_pseudo_mode mode, double pseudo);
double geo_half_angle_tangent(double m);

// Quadrants 1 to 4; each includes its upper boundary.
int geo_vector_quadrant(double x, double y);
int geo_degrees_quadrant(double angle);
int geo_radians_quadrant(double angle);
int geo_angle_quadrant(geo_quadrant_mode mode, double angle, const geo_point_2d* vector);
