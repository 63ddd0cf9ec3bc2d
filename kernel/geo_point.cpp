/*
 * Compares and measures points, and converts between vectors, angles and quadrants. The common
 * currency is a pseudo-angle from 0 to 4: the whole part counts quarter turns and the fraction is
 * the tangent of half the angle within that quarter. Vector angles are first computed in this
 * form, without trigonometric calls, and converted to degrees or radians on request; polar points
 * go the other way, from angle to coordinates. No state is shared, and angles are brought into one
 * period before they are sorted into quadrants.
 */
#include "kernel/geo_point.h"

#include <cmath>

namespace {

// Brings an angle into [0, period) the kernel's way: add the period while below
// -1e-7, subtract it while at least period - tol(period). Values many periods away
// are first reduced with fmod so the loops stay short; a value that is not finite
// is returned as it is.
double normalise_period(double a, double period) {
  // An infinite value would never leave the loops below, as adding or subtracting a period does
  // not change it.
  if (!std::isfinite(a)) return a;
  if (std::fabs(a) > 64.0 * period) a = std::fmod(a, period);
  while (a < -GEO_TOL) a += period;
  while (a >= period - geo_tol(period)) a -= period;
  return a;
}

// The fractional part t of a pseudo-angle to the cosine and sine parts of radius r.
inline void pseudo_parts(double t, double r, double* c, double* s) {
  // These are the half-angle formulas for cosine and sine with t as the tangent of half the angle.
  // For t = 0.5 and r = 5, d is 1.25 and the parts are 3 and 4.
  const double d = 1.0 + t * t;
  *c = r * (1.0 - t * t) / d;
  *s = 2.0 * r * t / d;
}

}  // namespace

geo_point_2d* geo_make_point_2d(double x, double y, geo_point_2d* out) {
  out->x = x;
  out->y = y;
  return out;
}

geo_point_3d* geo_make_point_3d(double x, double y, double z, geo_point_3d* out) {
  out->x = x;
  out->y = y;
  out->z = z;
  return out;
}

bool geo_points_equal_2d(const geo_point_2d* a, const geo_point_2d* b) {
  // Each coordinate is compared separately, so the points count as equal within a small square,
  // not a circle.
  return geo_coord_equal(a->x, b->x) && geo_coord_equal(a->y, b->y);
}

bool geo_points_equal_3d(const geo_point_3d* a, const geo_point_3d* b) {
  return geo_coord_equal(a->x, b->x) && geo_coord_equal(a->y, b->y) && geo_coord_equal(a->z, b->z);
}

bool geo_points_equal_tol(const geo_point_3d* a, const geo_point_3d* b, double tol) {
  // The comparison is strict, so with tol 0 even identical points are unequal.
  return std::fabs(a->x - b->x) < tol && std::fabs(a->y - b->y) < tol && std::fabs(a->z - b->z) < tol;
}

double geo_distance_2d(const geo_point_2d* a, const geo_point_2d* b) {
  // Points equal within the tolerance are exactly 0 apart, so callers can compare the result with
  // zero.
  if (geo_points_equal_2d(a, b)) return 0.0;
  const double dx = b->x - a->x, dy = b->y - a->y;
  return std::sqrt(dx * dx + dy * dy);
}

double geo_distance_3d(const geo_point_3d* a, const geo_point_3d* b) {
  if (geo_points_equal_3d(a, b)) return 0.0;
  const double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double geo_distance_3d_float(const geo_point_3f* a, const geo_point_3f* b) {
  const double dx = static_cast<double>(b->x) - a->x, dy = static_cast<double>(b->y) - a->y,
               dz = static_cast<double>(b->z) - a->z;
  if (geo_coord_equal(a->x, b->x) && geo_coord_equal(a->y, b->y) && geo_coord_equal(a->z, b->z)) return 0.0;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

int geo_between_tol(double v, double b1, double b2) {
  const double lo = b1 < b2 ? b1 : b2;
  const double hi = b1 < b2 ? b2 : b1;
  return (v >= lo - geo_tol(lo) && v <= hi + geo_tol(hi)) ? 1 : 0;
}

geo_point_2d* geo_polar_point(geo_polar_mode mode, const geo_point_2d* origin, double distance, double angle,
                              geo_point_2d* out) {
  double ox, oy;
  if (mode == geo_polar_mode::pseudo) {
    double p = normalise_period(angle, 4.0);
    // The sign of the distance is dropped in pseudo mode only; with degrees or radians a negative
    // distance leads to the opposite side of the origin.
    const double r = std::fabs(distance);
    // On the axes one offset is set to exactly zero, which the formulas would reach only
    // approximately for a value slightly off the boundary.
    if (std::fabs(p - 1.0) <= geo_tol(1.0)) {
      ox = 0.0, oy = r;
    } else if (std::fabs(p - 2.0) <= geo_tol(2.0)) {
      ox = -r, oy = 0.0;
    } else if (std::fabs(p - 3.0) <= geo_tol(3.0)) {
      ox = 0.0, oy = -r;
    } else {
      double q = std::isfinite(p) ? std::floor(p) : 0.0;
      if (q < 0.0) q = 0.0;  // a value within 1e-7 below zero belongs to quadrant 0
      // An angle that is not finite is treated as 0 here, so the point lands at distance r along
      // positive x.
      if (!std::isfinite(p)) p = 0.0;
      const double t = p - q;
      double c, s;
      pseudo_parts(t, r, &c, &s);
      // Each case turns (c, s) by another quarter. With p = 1.5 and r = 5, the parts 3 and 4
      // become the offset (-4, 3).
      switch (static_cast<int>(q)) {
        case 0:
          ox = c, oy = s;
          break;
        case 1:
          ox = -s, oy = c;
          break;
        case 2:
          ox = -c, oy = -s;
          break;
        default:
          ox = s, oy = -c;
          break;
      }
    }
  } else {
    double a = mode == geo_polar_mode::degrees ? angle * GEO_DEG_TO_RAD : angle;
    a = normalise_period(a, GEO_TWO_PI);
    const double d = distance;
    const double piForTest = 3.1415926536;
    // The branches run from the last quadrant down, so each needs only a lower bound. Each
    // measures the angle from the start of its quadrant and swaps or negates sine and cosine to
    // match; an angle on a boundary stays in the lower quadrant.
    if (a > GEO_THREE_HALF_PI + geo_tol(GEO_THREE_HALF_PI)) {
      const double th = a - GEO_THREE_HALF_PI;
      ox = d * std::sin(th), oy = -d * std::cos(th);
    } else if (a > piForTest + geo_tol(piForTest)) {
      const double th = a - GEO_PI;
      ox = -d * std::cos(th), oy = -d * std::sin(th);
    } else if (a > GEO_HALF_PI + geo_tol(GEO_HALF_PI)) {
      const double th = a - GEO_HALF_PI;
      ox = -d * std::sin(th), oy = d * std::cos(th);
    } else {
      ox = d * std::cos(a), oy = d * std::sin(a);
    }
  }
  // The offsets are complete by now and each origin coordinate is read before its own output is
  // written, so out may be the origin itself.
  out->x = origin->x + ox;
  out->y = origin->y + oy;
  geo_snap_zero(&out->x);
  geo_snap_zero(&out->y);
  return out;
}

double geo_half_angle_tangent(double m) {
  // Without this check a zero slope would divide 0 by 0. Elsewhere m = 4/3 gives (5/3 - 1) / (4/3)
  // = 0.5.
  if (std::fabs(m) <= GEO_TOL) return 0.0;
  return (std::sqrt(m * m + 1.0) - 1.0) / m;
}

int geo_vector_quadrant(double x, double y) {
  // Components within 1e-7 of zero count as not negative, so straight up falls in quadrant 1,
  // straight left in 2, straight down in 4, and the null vector in 1.
  const bool xNeg = x < -GEO_TOL, yNeg = y < -GEO_TOL;
  if (!xNeg && !yNeg) return 1;
  if (xNeg && !yNeg) return 2;
  if (xNeg && yNeg) return 3;
  return 4;
}

double geo_vector_angle(geo_vector_angle_mode mode, const geo_point_2d* from, const geo_point_2d* to) {
  const double dx = to->x - from->x, dy = to->y - from->y;
  if (std::fabs(dx) <= GEO_TOL && std::fabs(dy) <= GEO_TOL) return 0.0;
  double p;
  switch (geo_vector_quadrant(dx, dy)) {
    case 1:
      // Slopes are taken from the start of each quadrant, so they are never negative beyond
      // rounding near an axis. The checks on dx and dy stop a division by nearly zero and give the
      // exact boundary instead. The vector (-4,3) uses 4/3 in quadrant 2 and yields 1.5.
      p = dx > GEO_TOL ? geo_half_angle_tangent(dy / dx) : 1.0;
      break;
    case 2:
      p = dy > GEO_TOL ? 1.0 + geo_half_angle_tangent(-dx / dy) : 2.0;
      break;
    case 3:
      p = 2.0 + geo_half_angle_tangent(dy / dx);
      break;
    default:
      p = 3.0 + geo_half_angle_tangent(-dx / dy);
      break;
  }
  switch (mode) {
    case geo_vector_angle_mode::pseudo:
      return p;
    case geo_vector_angle_mode::degrees:
      return geo_pseudo_to_angle(geo_pseudo_mode::degrees, p);
    case geo_vector_angle_mode::radians:
      return geo_pseudo_to_angle(geo_pseudo_mode::radians, p);
  }
  return 0.0;
}

namespace {

// Exact quarter turns near the quadrant boundaries; true when value is one of them.
bool pseudo_boundary(double value, bool radians, double* angle) {
  static const double kRad[3] = {GEO_HALF_PI, GEO_PI, GEO_THREE_HALF_PI};
  static const double kDeg[3] = {90.0, 180.0, 270.0};
  static const double kTol[3] = {2e-7, 3e-7, 4e-7};
  for (int k = 0; k < 3; ++k) {
    // The value is compared with 1, 2 and 3, so a direction along an axis yields the constant
    // itself and not a rounded arctangent.
    if (std::fabs(value - (k + 1)) <= kTol[k]) {
      *angle = radians ? kRad[k] : kDeg[k];
      return true;
    }
  }
  return false;
}

}  // namespace

double geo_pseudo_to_angle(geo_pseudo_mode mode, double pseudo) {
  const bool radians = mode == geo_pseudo_mode::radians;
  if (!(pseudo > GEO_TOL)) return 0.0;  // zero, negatives and nan
  double angle;
  if (pseudo_boundary(pseudo, radians, &angle)) return angle;
  if (!std::isfinite(pseudo)) return 0.0;
  if (pseudo > 256.0) pseudo = std::fmod(pseudo, 4.0);
  while (pseudo >= 3.9999995) pseudo -= 4.0;
  // A value just short of 4 has dropped slightly below zero by now, so an almost full turn reads
  // as 0: 3.9999996 becomes -4e-7 and returns 0, not 360 degrees.
  if (pseudo <= GEO_TOL) return 0.0;
  // The boundaries are tested again because the reduction may have reached one: 5 becomes 1 and
  // must give exactly a quarter turn.
  if (pseudo_boundary(pseudo, radians, &angle)) return angle;
  const double q = std::floor(pseudo);
  const double t = pseudo - q;
  // For 1.5 this is 90 degrees plus twice the arctangent of 0.5, about 143.13 degrees.
  const double r = q * GEO_HALF_PI + 2.0 * std::atan(t);
  return radians ? r : r * GEO_RAD_TO_DEG;
}

int geo_degrees_quadrant(double angle) {
  const double a = normalise_period(angle, 360.0);
  // An angle just under a full turn can be wrapped to slightly below zero, and it still belongs to
  // the last quadrant. Angles that are not finite end in quadrant 4 as well.
  if (a < -GEO_TOL) return 4;
  if (a <= 90.0 + geo_tol(90.0)) return 1;
  if (a <= 180.0 + geo_tol(180.0)) return 2;
  if (a <= 270.0 + geo_tol(270.0)) return 3;
  return 4;
}

int geo_radians_quadrant(double angle) {
  const double piForTest = 3.1415926536;
  const double a = normalise_period(angle, GEO_TWO_PI);
  if (a < -GEO_TOL) return 4;
  if (a <= GEO_HALF_PI + geo_tol(GEO_HALF_PI)) return 1;
  if (a <= piForTest + geo_tol(piForTest)) return 2;
  if (a <= GEO_THREE_HALF_PI + geo_tol(GEO_THREE_HALF_PI)) return 3;
  return 4;
}

int geo_angle_quadrant(geo_quadrant_mode mode, double angle, const geo_point_2d* vector) {
  // The vector is read only in vector mode, where the angle is ignored. The modes differ on the
  // axes: straight up is quadrant 1 as a vector or in degrees, but 2 as the pseudo-angle 1.
  switch (mode) {
    case geo_quadrant_mode::vector:
      return geo_vector_quadrant(vector->x, vector->y);
    case geo_quadrant_mode::pseudo: {
      const double p = normalise_period(angle, 4.0);
      if (!std::isfinite(p)) return 1;
      int q = static_cast<int>(std::floor(p)) + 1;
      // A pseudo-angle slightly below zero floors to -1, and the clamp puts it back in quadrant 1.
      return q < 1 ? 1 : (q > 4 ? 4 : q);
    }
    case geo_quadrant_mode::degrees:
      return geo_degrees_quadrant(angle);
    default:
      return geo_radians_quadrant(angle);
  }
}
