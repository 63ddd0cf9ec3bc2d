/*
 * Tests for the point and angle helpers: distances, tolerant comparisons, polar points, and
 * conversions between degrees, radians and a pseudo-angle. The pseudo-angle runs from 0 to 4 over
 * a full turn; its whole part counts quadrants and its fraction is the tangent of half the angle
 * within the quadrant. Several tests check this encoding from both directions, building a point
 * from an angle and reading the angle back from a vector. Exact comparisons mark places where a
 * result must be snapped to a clean value, while near comparisons allow for rounding.
 */
#include "kernel/geo_point.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

geo_point_2d P(double x, double y) { return {x, y}; }

// Without the snapping, (5e-8, 5e-8) would be about 7e-8 away from the origin; the exact
// comparison demands a true 0.
TEST(KernelPoints, DistancesSnapTinyDifferencesToZero) {
  struct Case {
    geo_point_2d a, b;
    double d;
  } cases[] = {
      {P(0, 0), P(5e-8, 5e-8), 0.0},
      {P(0, 0), P(3, 4), 5.0},
      {P(1, 1), P(1, 1 + 1e-7), 0.0},
      {P(-1, 2), P(2, 6), 5.0},
  };
  for (const Case& c : cases) EXPECT_EQ(geo_distance_2d(&c.a, &c.b), c.d);

  geo_point_3d a{0, 0, 0}, b{2, 3, 6}, c{5e-8, -5e-8, 1e-7};
  EXPECT_DOUBLE_EQ(geo_distance_3d(&a, &b), 7.0);
  EXPECT_EQ(geo_distance_3d(&a, &c), 0.0);
  geo_point_3f fa{0, 0, 0}, fb{2, 3, 6};
  EXPECT_DOUBLE_EQ(geo_distance_3d_float(&fa, &fb), 7.0);
}

// A difference of 1e-7 still counts as equal and 2e-7 does not. The last check uses 3.5 - 3 = 0.5,
// which is exact in binary, so it tests the strict comparison and not rounding.
TEST(KernelPoints, Equality) {
  geo_point_2d a = P(1, 1), b = P(1 + 1e-7, 1), c = P(1 + 2e-7, 1);
  EXPECT_TRUE(geo_points_equal_2d(&a, &b));
  EXPECT_FALSE(geo_points_equal_2d(&a, &c));
  geo_point_3d p{1, 2, 3}, q{1, 2, 3 + 1e-7}, r{1, 2, 3.001};
  EXPECT_TRUE(geo_points_equal_3d(&p, &q));
  EXPECT_FALSE(geo_points_equal_3d(&p, &r));
  EXPECT_TRUE(geo_points_equal_tol(&p, &r, 0.002));
  EXPECT_FALSE(geo_points_equal_tol(&p, &r, 0.0005));
  geo_point_3d s{1, 2, 3.5};
  EXPECT_FALSE(geo_points_equal_tol(&p, &s, 0.5));  // strictly less than tol
}

TEST(KernelPoints, SmallRoutines) {
  double z = 9e-8;
  geo_snap_zero(&z);
  EXPECT_EQ(z, 0.0);
  double nz = 2e-7;
  geo_snap_zero(&nz);
  EXPECT_EQ(nz, 2e-7);

  EXPECT_EQ(geo_length_squared_2d(3, 4), 25.0);
  EXPECT_EQ(geo_reciprocal(4.0), 0.25);
  // A value near zero yields 0 instead of the huge quotient 1e8, so callers need no check before
  // dividing.
  EXPECT_EQ(geo_reciprocal(1e-8), 0.0);

  // When the two values agree within the tolerance, both the maximum and the minimum return the
  // second argument, so here the maximum is the slightly smaller number.
  EXPECT_EQ(geo_max_tol(1.00000001, 1.0), 1.0);
  EXPECT_EQ(geo_max_tol(2.0, 1.0), 2.0);
  EXPECT_EQ(geo_min_tol(0.99999999, 1.0), 1.0);
  EXPECT_EQ(geo_min_tol(0.5, 1.0), 0.5);

  EXPECT_TRUE(geo_value_in_range(1.0 + 1e-7, 0.0, 1.0));
  EXPECT_FALSE(geo_value_in_range(1.0 + 3e-7, 0.0, 1.0));
  EXPECT_TRUE(geo_value_in_range(-1e-7, 0.0, 1.0));
  // The limits may come in either order here, and the answer is the integer 1 or 0.
  EXPECT_EQ(geo_between_tol(0.5, 1.0, 0.0), 1);
  EXPECT_EQ(geo_between_tol(1.0 + 1e-7, 0.0, 1.0), 1);
  EXPECT_EQ(geo_between_tol(1.1, 1.0, 0.0), 0);

  // The expected values use conversion factors of limited precision. Full-precision factors would
  // differ by far more than this comparison allows.
  EXPECT_DOUBLE_EQ(geo_radians_to_degrees(1.0), 57.2957795131);
  EXPECT_DOUBLE_EQ(geo_degrees_to_radians(180.0), 180.0 * 0.01745329252);
}

TEST(KernelPoints, PolarPointDegreesAndRadians) {
  const geo_point_2d o = P(0, 0);
  geo_point_2d r;
  // All three angles reduce to 90 degrees. A plain cosine would leave about 1e-16 in x, so the
  // exact zero proves the snapping.
  for (double a : {90.0, -270.0, 450.0}) {
    geo_polar_point(geo_polar_mode::degrees, &o, 2.0, a, &r);
    EXPECT_EQ(r.x, 0.0) << a;  // snapped exactly
    EXPECT_DOUBLE_EQ(r.y, 2.0) << a;
  }
  struct Case {
    double deg, x, y;
  } cases[] = {
      {0, 2, 0},
      {45, std::sqrt(2.0), std::sqrt(2.0)},
      {135, -std::sqrt(2.0), std::sqrt(2.0)},
      {180, -2, 0},
      {225, -std::sqrt(2.0), -std::sqrt(2.0)},
      {270, 0, -2},
      {315, std::sqrt(2.0), -std::sqrt(2.0)},
      {360, 2, 0},
      {-45, std::sqrt(2.0), -std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    geo_polar_point(geo_polar_mode::degrees, &o, 2.0, c.deg, &r);
    EXPECT_NEAR(r.x, c.x, 1e-9) << c.deg;
    EXPECT_NEAR(r.y, c.y, 1e-9) << c.deg;
    geo_polar_point(geo_polar_mode::radians, &o, 2.0, c.deg * GEO_PI / 180.0, &r);
    EXPECT_NEAR(r.x, c.x, 1e-9) << c.deg;
    EXPECT_NEAR(r.y, c.y, 1e-9) << c.deg;
  }
  // A negative distance points the other way; the origin is added.
  const geo_point_2d o2 = P(1, 1);
  // At 30 degrees a distance of -2 gives (-sqrt(3), -1), and adding the origin (1, 1) gives (1 -
  // sqrt(3), 0).
  geo_polar_point(geo_polar_mode::degrees, &o2, -2.0, 30.0, &r);
  EXPECT_NEAR(r.x, 1 - std::sqrt(3.0), 1e-9);
  EXPECT_NEAR(r.y, 0.0, 1e-9);
}

// Values outside 0 to 4 wrap by whole turns: -1 becomes 3, straight down, and 5 + t becomes 1 + t,
// which is 135 degrees.
TEST(KernelPoints, PolarPointPseudo) {
  const geo_point_2d o = P(0, 0);
  geo_point_2d r;
  const double t = std::tan(GEO_PI / 8);  // 22.5 degrees within a quadrant: 45 degrees
  struct Case {
    double pseudo, x, y;
  } cases[] = {
      {0, 2, 0},
      {t, std::sqrt(2.0), std::sqrt(2.0)},
      {1, 0, 2},
      {1 + t, -std::sqrt(2.0), std::sqrt(2.0)},
      {2, -2, 0},
      {2 + t, -std::sqrt(2.0), -std::sqrt(2.0)},
      {3, 0, -2},
      {3 + t, std::sqrt(2.0), -std::sqrt(2.0)},
      {4, 2, 0},
      {-1, 0, -2},
      {5 + t, -std::sqrt(2.0), std::sqrt(2.0)},
  };
  for (const Case& c : cases) {
    geo_polar_point(geo_polar_mode::pseudo, &o, 2.0, c.pseudo, &r);
    EXPECT_NEAR(r.x, c.x, 1e-9) << c.pseudo;
    EXPECT_NEAR(r.y, c.y, 1e-9) << c.pseudo;
    // The pseudo mode ignores the sign of the distance.
    geo_point_2d n;
    geo_polar_point(geo_polar_mode::pseudo, &o, -2.0, c.pseudo, &n);
    EXPECT_EQ(n.x, r.x);
    EXPECT_EQ(n.y, r.y);
  }
}

TEST(KernelPoints, VectorAngle) {
  const geo_point_2d o = P(0, 0);
  struct Case {
    geo_point_2d to;
    double pseudo, degrees;
  } cases[] = {
      {P(1, 0), 0.0, 0.0},    {P(1, 1), std::tan(GEO_PI / 8), 45.0},
      {P(0, 1), 1.0, 90.0},   {P(-1, 1), 1.0 + std::tan(GEO_PI / 8), 135.0},
      {P(-1, 0), 2.0, 180.0}, {P(-1, -1), 2.0 + std::tan(GEO_PI / 8), 225.0},
      {P(0, -1), 3.0, 270.0}, {P(1, -1), 3.0 + std::tan(GEO_PI / 8), 315.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(geo_vector_angle(geo_vector_angle_mode::pseudo, &o, &c.to), c.pseudo, 1e-12);
    EXPECT_NEAR(geo_vector_angle(geo_vector_angle_mode::degrees, &o, &c.to), c.degrees, 1e-8);
    EXPECT_NEAR(geo_vector_angle(geo_vector_angle_mode::radians, &o, &c.to), c.degrees * GEO_PI / 180.0, 1e-9);
  }
  // The literal is tan(22.5 degrees), the fraction for 45 degrees, and so ties the encoding to a
  // number that does not come from std::tan.
  EXPECT_NEAR(geo_vector_angle(geo_vector_angle_mode::pseudo, &o, &cases[1].to), 0.41421356, 1e-8);
  const geo_point_2d tiny = P(5e-8, -5e-8);
  // The vector points down and to the right, which would be 315 degrees, but both components count
  // as zero and the angle is 0 in each mode.
  for (int m : {0, 1, 2}) EXPECT_EQ(geo_vector_angle(static_cast<geo_vector_angle_mode>(m), &o, &tiny), 0.0);
  const geo_point_2d up = P(0, 1);
  EXPECT_EQ(geo_vector_angle(static_cast<geo_vector_angle_mode>(5), &o, &up), 0.0);  // unknown mode
}

// Values close to a whole number give the exact quadrant angle, with a slack of 1e-7 * (1 +
// value): 2e-7 at 1, 3e-7 at 2 and 4e-7 at 3. Negative input gives 0 and is not wrapped. Otherwise
// 3.5 means 270 + 2 * atan(0.5), about 323.13 degrees.
TEST(KernelPoints, PseudoToAngle) {
  EXPECT_EQ(geo_pseudo_to_angle(geo_pseudo_mode::degrees, -0.5), 0.0);
  EXPECT_EQ(geo_pseudo_to_angle(geo_pseudo_mode::degrees, 5e-8), 0.0);
  EXPECT_NEAR(geo_pseudo_to_angle(geo_pseudo_mode::degrees, 3.5), 270.0 + 2 * std::atan(0.5) * 180 / GEO_PI, 1e-7);
  EXPECT_NEAR(geo_pseudo_to_angle(geo_pseudo_mode::degrees, 3.5), 323.13, 0.005);
  EXPECT_EQ(geo_pseudo_to_angle(geo_pseudo_mode::degrees, 1.0 + 1.5e-7), 90.0);
  EXPECT_EQ(geo_pseudo_to_angle(geo_pseudo_mode::degrees, 2.0 - 2.5e-7), 180.0);
  EXPECT_EQ(geo_pseudo_to_angle(geo_pseudo_mode::degrees, 3.0 + 3.5e-7), 270.0);
  EXPECT_EQ(geo_pseudo_to_angle(geo_pseudo_mode::radians, 2.0), GEO_PI);
  EXPECT_EQ(geo_pseudo_to_angle(geo_pseudo_mode::radians, 6.0), GEO_PI);  // reduced by 4, then whole
  EXPECT_NEAR(geo_pseudo_to_angle(geo_pseudo_mode::radians, 4.5), 2 * std::atan(0.5), 1e-12);
  // An unknown mode falls back to degrees.
  EXPECT_NEAR(geo_pseudo_to_angle(static_cast<geo_pseudo_mode>(7), 0.5), 2 * std::atan(0.5) * 57.2957795131, 1e-9);
}

// Takes the tangent of an angle and returns that of its half, (sqrt(1 + t * t) - 1) / t. For t = 1
// that is 0.41421356. The form divides by t, so values near zero are answered with 0, and the sign
// of t carries over.
TEST(KernelPoints, HalfAngleTangent) {
  EXPECT_EQ(geo_half_angle_tangent(0.0), 0.0);
  EXPECT_EQ(geo_half_angle_tangent(1e-8), 0.0);
  EXPECT_NEAR(geo_half_angle_tangent(1.0), std::tan(GEO_PI / 8), 1e-15);
  EXPECT_NEAR(geo_half_angle_tangent(std::sqrt(3.0)), std::tan(GEO_PI / 6), 1e-15);
  EXPECT_NEAR(geo_half_angle_tangent(-1.0), -std::tan(GEO_PI / 8), 1e-15);
}

// An angle on an axis belongs to the quadrant it closes, so 90 is in 1 and 270 in 3, while 0 and
// 360 are in 1. Vectors go by the signs of their components, which puts (0, -1) in 4 although its
// angle is 270. Other turns are reduced first: -3700 + 11 * 360 = 260, quadrant 3.
TEST(KernelPoints, Quadrants) {
  struct V {
    double x, y;
    int q;
  } vectors[] = {{1, 0, 1}, {0, 1, 1}, {-1, 0, 2}, {-1, -1, 3}, {0, -1, 4}, {1, -1, 4}, {-5e-8, -5e-8, 1}};
  for (const V& c : vectors) EXPECT_EQ(geo_vector_quadrant(c.x, c.y), c.q) << c.x << "," << c.y;

  struct A {
    double deg;
    int q;
  } degrees[] = {{90, 1},      {90.001, 2}, {360, 1},   {-45, 4},       {0, 1},        {180, 2},
                 {180.001, 3}, {270, 3},    {270.5, 4}, {359.99997, 4}, {720 + 45, 1}, {-3600 - 100, 3}};
  for (const A& c : degrees) {
    EXPECT_EQ(geo_degrees_quadrant(c.deg), c.q) << c.deg;
    EXPECT_EQ(geo_radians_quadrant(c.deg * GEO_PI / 180.0), c.q) << c.deg;
    EXPECT_EQ(geo_angle_quadrant(geo_quadrant_mode::degrees, c.deg, nullptr), c.q);
    // An unknown mode is read as radians. The null vector is allowed because just the vector mode
    // looks at it.
    EXPECT_EQ(geo_angle_quadrant(static_cast<geo_quadrant_mode>(9), c.deg * GEO_PI / 180.0, nullptr), c.q);
  }
  const geo_point_2d left = P(-2, 0);
  EXPECT_EQ(geo_angle_quadrant(geo_quadrant_mode::vector, 0, &left), 2);
  EXPECT_EQ(geo_angle_quadrant(geo_quadrant_mode::pseudo, 2.5, nullptr), 3);
  EXPECT_EQ(geo_angle_quadrant(geo_quadrant_mode::pseudo, -0.5, nullptr), 4);
  EXPECT_EQ(geo_angle_quadrant(geo_quadrant_mode::pseudo, 4.2, nullptr), 1);
}

// Taking off one turn at a time would never finish for infinity, nor for 1e300, where subtracting
// 360 changes nothing. Returning at all is the main check for the polar points, whose result is
// not examined.
TEST(KernelPoints, AnglesThatAreNotFiniteDoNotHang) {
  const geo_point_2d o = P(0, 0);
  geo_point_2d r;
  const double bad[] = {INFINITY, -INFINITY, NAN, 1e300, -1e300};
  for (double a : bad) {
    geo_polar_point(geo_polar_mode::degrees, &o, 1.0, a, &r);
    geo_polar_point(geo_polar_mode::pseudo, &o, 1.0, a, &r);
    int q = geo_degrees_quadrant(a);
    EXPECT_GE(q, 1);
    EXPECT_LE(q, 4);
    // A NaN result would fail this comparison, so even NaN input has to produce an ordinary number
    // or infinity.
    EXPECT_GE(geo_pseudo_to_angle(geo_pseudo_mode::degrees, a), 0.0 - 1e-12);
  }
}

}  // namespace
