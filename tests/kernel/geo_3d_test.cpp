/*
 * Exercises the 3D kernel: building and applying 4x4 matrices, normalising and crossing vectors,
 * and measuring or intersecting lines and planes. Matrix calls append to what the matrix already
 * holds, so a test starts from the identity and the order of calls is the order in which a point
 * is transformed. Outputs are often preset to 9, or share storage with an input, to show whether a
 * failed call leaves them alone and whether a call can work in place.
 */
#include "kernel/geo_3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

geo_point_3d V(double x, double y, double z) { return {x, y, z}; }

// Serves as both axis points for turns about a coordinate axis, and as the fixed point of those
// turns.
const geo_point_3d kOrigin{0, 0, 0};

void Rotate(geo_rotate_axis axis, double degrees, geo_matrix* m) {
  geo_matrix_rotate(axis, degrees, &kOrigin, &kOrigin, m);
}
// The axis runs from first to second, and their order sets the sense of the turn: swapping them
// takes (1,2,3) to (1,3,-2) instead of (1,-3,2) for 90 degrees about x.
void RotateAbout(const geo_point_3d& first, const geo_point_3d& second, double degrees, geo_matrix* m) {
  geo_matrix_rotate(geo_rotate_axis::line, degrees, &first, &second, m);
}

TEST(KernelTransforms, AppendedTransformsMapPoints) {
  using Build = std::function<void(geo_matrix*)>;
  struct Case {
    // Shown by SCOPED_TRACE, as the build functions themselves cannot be printed.
    const char* what;
    Build build;
    geo_point_3d in, out;
    bool exact;  // quarter and half turns have snapped sines and cosines
  } cases[] = {
      {"Z 90", [](geo_matrix* m) { Rotate(geo_rotate_axis::z, 90, m); }, V(1, 0, 0), V(0, 1, 0), true},
      {"X 90", [](geo_matrix* m) { Rotate(geo_rotate_axis::x, 90, m); }, V(0, 1, 0), V(0, 0, 1), true},
      {"Y 90", [](geo_matrix* m) { Rotate(geo_rotate_axis::y, 90, m); }, V(0, 0, 1), V(1, 0, 0), true},
      {"Y 90 on x", [](geo_matrix* m) { Rotate(geo_rotate_axis::y, 90, m); }, V(1, 0, 0), V(0, 0, -1), true},
      {"unknown axis is X", [](geo_matrix* m) { Rotate(static_cast<geo_rotate_axis>(7), 90, m); }, V(0, 1, 0),
       V(0, 0, 1), true},
      {"Z 30", [](geo_matrix* m) { Rotate(geo_rotate_axis::z, 30, m); }, V(2, 0, 1), V(std::sqrt(3.0), 1, 1), false},
      {"X 180 then Y 180",
       [](geo_matrix* m) {
         // The first turn takes (1,2,3) to (1,-2,-3), and the second takes that to (-1,-2,3).
         Rotate(geo_rotate_axis::x, 180, m);
         Rotate(geo_rotate_axis::y, 180, m);
       },
       V(1, 2, 3), V(-1, -2, 3), true},
      {"axis along +Z", [](geo_matrix* m) { RotateAbout(V(0, 0, 0), V(0, 0, 5), 90, m); }, V(1, 2, 3), V(-2, 1, 3),
       false},
      {"axis along +X", [](geo_matrix* m) { RotateAbout(V(0, 0, 0), V(5, 0, 0), 90, m); }, V(1, 2, 3), V(1, -3, 2),
       false},
      {"axis along -X", [](geo_matrix* m) { RotateAbout(V(5, 0, 0), V(0, 0, 0), 90, m); }, V(1, 2, 3), V(1, 3, -2),
       false},
      {"axis along -Z", [](geo_matrix* m) { RotateAbout(V(0, 0, 5), V(0, 0, 0), 90, m); }, V(1, 2, 3), V(2, -1, 3),
       false},
      {"axis (1,1,1) 120", [](geo_matrix* m) { RotateAbout(V(0, 0, 0), V(1, 1, 1), 120, m); }, V(1, 0, 0), V(0, 1, 0),
       false},
      {"axis (1,1,1) 120 on y", [](geo_matrix* m) { RotateAbout(V(2, 2, 2), V(3, 3, 3), 120, m); }, V(0, 1, 0),
       V(0, 0, 1), false},
      {"vertical axis off the origin", [](geo_matrix* m) { RotateAbout(V(1, 1, 0), V(1, 1, 7), 90, m); }, V(2, 1, 4),
       V(1, 2, 4), false},
      {"axis of coinciding points", [](geo_matrix* m) { RotateAbout(V(1, 1, 1), V(1, 1, 1), 90, m); }, V(2, 3, 4),
       V(2, 3, 4), true},
      {"move then turn",
       [](geo_matrix* m) {
         // The origin moves to (1,0,0) and is then turned to (0,1,0). With the two calls swapped,
         // as in the next case, the turn leaves the origin where it is and the result is (1,0,0).
         geo_matrix_translate(1, 0, 0, m);
         Rotate(geo_rotate_axis::z, 90, m);
       },
       V(0, 0, 0), V(0, 1, 0), true},
      {"turn then move",
       [](geo_matrix* m) {
         Rotate(geo_rotate_axis::z, 90, m);
         geo_matrix_translate(1, 0, 0, m);
       },
       V(0, 0, 0), V(1, 0, 0), true},
      {"scale about (1,1,1)",
       [](geo_matrix* m) {
         // Scaling acts on the offset from the centre: (2,2,2) is 1 away from it along each axis,
         // which doubles to 2 and gives 1 + 2 = 3.
         const geo_point_3d c = V(1, 1, 1);
         geo_matrix_scale(2, 2, 2, &c, m);
       },
       V(2, 2, 2), V(3, 3, 3), true},
      {"scale keeps its centre",
       [](geo_matrix* m) {
         const geo_point_3d c = V(1, 1, 1);
         geo_matrix_scale(2, 3, 4, &c, m);
       },
       V(1, 1, 1), V(1, 1, 1), true},
      {"squared",
       [](geo_matrix* m) {
         Rotate(geo_rotate_axis::z, 90, m);
         // The product replaces one of its own operands, so elements still needed must not be
         // overwritten early. Two quarter turns make a half turn, taking (1,0,0) to (-1,0,0).
         geo_matrix_multiply(m, m);  // the same matrix on both sides
       },
       V(1, 0, 0), V(-1, 0, 0), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    geo_matrix m;
    // The call also returns its argument. Without this reset the build step would append to
    // uninitialised numbers.
    EXPECT_EQ(geo_matrix_identity(&m), &m);
    c.build(&m);
    // With the translation in elements 12 to 14, these three stay 0 for any mix of moves, turns
    // and scales, so a transformed point needs no division by a fourth coordinate.
    EXPECT_EQ(m.m[3], 0);
    EXPECT_EQ(m.m[7], 0);
    EXPECT_EQ(m.m[11], 0);
    geo_point_3d p = c.in;
    // Source and target are the same point, so the old x, y and z must all be read before the new
    // ones are stored.
    geo_transform_point(&m, &p, &p);
    if (c.exact) {
      EXPECT_EQ(p.x, c.out.x);
      EXPECT_EQ(p.y, c.out.y);
      EXPECT_EQ(p.z, c.out.z);
    } else {
      EXPECT_NEAR(p.x, c.out.x, 1e-9);
      EXPECT_NEAR(p.y, c.out.y, 1e-9);
      EXPECT_NEAR(p.z, c.out.z, 1e-9);
    }
    // The single precision routine gets the same double matrix. A float holds about seven digits,
    // hence the wider tolerance below, even for the exact cases.
    const geo_point_3f f{static_cast<float>(c.in.x), static_cast<float>(c.in.y), static_cast<float>(c.in.z)};
    geo_point_3f g;
    geo_transform_point_float(&m, &f, &g);
    EXPECT_NEAR(g.x, c.out.x, 1e-5);
    EXPECT_NEAR(g.y, c.out.y, 1e-5);
    EXPECT_NEAR(g.z, c.out.z, 1e-5);
  }
}

TEST(KernelTransforms, MatrixLayout) {
  geo_matrix m;
  geo_matrix_identity(&m);
  geo_matrix_translate(1, 2, 3, &m);
  EXPECT_EQ(m.m[12], 1);
  EXPECT_EQ(m.m[13], 2);
  EXPECT_EQ(m.m[14], 3);
  EXPECT_EQ(m.m[15], 1);
  // Clears the translation, so that the elements checked next come from the turn alone.
  geo_matrix_identity(&m);
  Rotate(geo_rotate_axis::z, 90, &m);
  // Points are row vectors: the new x is x*m[0] + y*m[4] and the new y is x*m[1] + y*m[5]. With 1
  // in m[1] and -1 in m[4], (1,0,0) goes to (0,1,0).
  EXPECT_EQ(m.m[1], 1);  // sin
  EXPECT_EQ(m.m[4], -1);
  EXPECT_EQ(m.m[0], 0);  // cos snapped
}

TEST(KernelVectors, NormaliseAndCross) {
  geo_point_3d d;
  const geo_point_3d a = V(3, 0, 4), tiny = V(1e-4, 1e-4, 0);
  geo_normalize_3d(&a, &d);
  EXPECT_DOUBLE_EQ(d.x, 0.6);
  EXPECT_DOUBLE_EQ(d.z, 0.8);
  // The length here is about 1.4e-4, which is treated as no direction: the result is the null
  // vector, not a unit one. Since d still holds 0.6 from the call above, the zero in x shows it
  // was written.
  geo_normalize_3d(&tiny, &d);
  EXPECT_EQ(d.x, 0);
  EXPECT_EQ(d.y, 0);

  geo_point_3d x = V(1, 0, 0), y = V(0, 1, 0), c;
  geo_cross_product(&x, &y, &c);
  EXPECT_EQ(c.z, 1);
  // Swapping the factors flips the sign, so z is -1. The target is also the first factor, which
  // must be read in full before it is overwritten.
  geo_cross_product(&y, &x, &y);  // into one of its inputs
  EXPECT_EQ(y.x, 0);
  EXPECT_EQ(y.z, -1);

  geo_line_3d l{{9, 9, 9}, {9, 9, 9}};
  const geo_point_3d p = V(1, 2, 3), q = V(1, 2, 3 + 1e-7), r = V(1, 2, 5);
  // Points 1e-7 apart count as the same, and the line keeps its old contents.
  EXPECT_EQ(geo_line_3d_from_points(&p, &q, &l), GEO_SAME_POINTS);
  EXPECT_EQ(l.origin.x, 9);
  EXPECT_EQ(geo_line_3d_from_points(&p, &r, &l), GEO_OK);
  // The direction is the plain difference of the points, 5 - 3 = 2, and is not scaled to unit
  // length.
  EXPECT_EQ(l.direction.z, 2);

  struct Case {
    geo_point_3d in, out;
  } cases[] = {
      {V(0, 3, 4), V(0, 0.6, 0.8)},
      {V(0, 0, 0), V(0, 0, 0)},                // null: unchanged
      {V(1 + 5e-8, 0, 0), V(1 + 5e-8, 0, 0)},  // already a unit within 2e-7
      {V(0, 0, 1e-3), V(0, 0, 1)},
  };
  for (const Case& c : cases) {
    geo_line_3d line{{0, 0, 0}, c.in};
    EXPECT_EQ(geo_normalize_line_3d(&line), GEO_OK);
    EXPECT_DOUBLE_EQ(line.direction.x, c.out.x);
    EXPECT_DOUBLE_EQ(line.direction.y, c.out.y);
    EXPECT_DOUBLE_EQ(line.direction.z, c.out.z);
  }
}

TEST(KernelVectors, PointLineDistance) {
  struct Case {
    // Selects the inputs that count: the line for given, p1 and p2 for points. The unused ones are
    // left zero. Where there is no direction, the distance is that to the single point: (0,3,4) is
    // 5 from the origin.
    geo_line_source source;
    geo_point_3d point, p1, p2;
    geo_line_3d line;
    double distance;
  } cases[] = {
      {geo_line_source::given, V(3, 4, 7), {}, {}, {{0, 0, 0}, {0, 0, 2}}, 5},
      {geo_line_source::given, V(1, 1, 1), {}, {}, {{0, 0, 0}, {1, 1, 1}}, 0},
      {geo_line_source::given, V(0, 3, 4), {}, {}, {{0, 0, 0}, {0, 0, 0}}, 5},  // no direction
      {geo_line_source::points, V(4, 5, 0), V(1, 1, 1), V(1, 1, 5), {}, 5},
      {geo_line_source::points, V(0, 0, 9), V(0, 0, 0), V(2, 0, 0), {}, 9},
      {geo_line_source::points, V(1, 1, 3), V(1, 1, 1), V(1, 1, 1), {}, 2},  // coinciding points
  };
  for (const Case& c : cases)
    EXPECT_NEAR(geo_point_line_distance_3d(c.source, &c.point, &c.p1, &c.p2, &c.line), c.distance, 1e-12)
        << c.point.x << "," << c.point.y << "," << c.point.z;
}

TEST(KernelVectors, Planes) {
  geo_plane plane;
  const geo_point_3d at = V(0, 0, 5), x = V(1, 0, 0), y = V(0, 1, 0);
  // The normal is the cross product of the two vectors, here (0,0,1), and d is minus its dot
  // product with the point, so the plane reads z - 5 = 0.
  EXPECT_EQ(geo_plane_from_vectors(&at, &x, &y, &plane), GEO_OK);
  EXPECT_EQ(plane.a, 0);
  EXPECT_EQ(plane.b, 0);
  EXPECT_EQ(plane.c, 1);
  EXPECT_EQ(plane.d, -5);
  const geo_point_3d u = V(1, 2, 3), w = V(2, 4, 6), p = V(1, 1, 1);
  // The second vector is twice the first, so their cross product is null and fixes no normal. The
  // plane is still written: d goes from -5 to 0.
  EXPECT_EQ(geo_plane_from_vectors(&p, &u, &w, &plane), GEO_PARALLEL_VECTORS);
  EXPECT_EQ(plane.d, 0);

  // The coefficients need not be normalised: 2x - 2 = 0 is the plane x = 1.
  const geo_plane z5{0, 0, 1, -5}, x1{2, 0, 0, -2};
  struct Case {
    geo_line_source source;
    geo_point_3d p1, p2;
    geo_line_3d line;
    const geo_plane* plane;
    bool hit;
    geo_point_3d at;
  } cases[] = {
      {geo_line_source::points, V(0, 0, -1), V(0, 0, 1), {}, &z5, true, V(0, 0, 5)},  // x and y agree
      {geo_line_source::points, V(0, 0, 0), V(1, 1, 1), {}, &z5, false, {}},          // beyond both ends
      {geo_line_source::points, V(0, 0, 0), V(2, 2, 2), {}, &x1, true, V(1, 1, 1)},
      {geo_line_source::points, V(0, 0, 0), V(1, 0, 0), {}, &z5, false, {}},  // parallel
      {geo_line_source::given, {}, {}, {{0, 0, 0}, {1, 1, 1}}, &z5, true, V(5, 5, 5)},
      {geo_line_source::given, {}, {}, {{3, 0, 0}, {0, 1, 0}}, &x1, false, {}},  // parallel
      {static_cast<geo_line_source>(2), V(0, 0, -1), V(0, 0, 1), {{0, 0, 0}, {0, 0, 1}}, &z5, false, {}},
  };
  for (const Case& c : cases) {
    // A miss must leave the output as it was. A source value that is neither of the two known ones
    // counts as a miss too, even though its line would cross the plane.
    geo_point_3d out{9, 9, 9};
    EXPECT_EQ(geo_intersect_line_plane(c.source, &c.p1, &c.p2, &c.line, c.plane, &out), c.hit)
        << c.p2.x << "," << c.p2.y << "," << c.p2.z;
    if (c.hit) {
      EXPECT_NEAR(out.x, c.at.x, 1e-12);
      EXPECT_NEAR(out.y, c.at.y, 1e-12);
      EXPECT_NEAR(out.z, c.at.z, 1e-12);
    } else {
      EXPECT_EQ(out.x, 9);
    }
  }
}

}  // namespace
