/*
 * Table-driven tests that pin down the plane geometry routines for lines, rays, boxes, segments
 * and polygon outlines, with much of the weight on tolerances near 1e-7 and on refused input. Each
 * test walks an array of cases and compares the results with values worked out by hand. Output
 * structs are often preset to marker numbers such as 9, so a refusal that still writes to them
 * shows up. Short builder functions keep the tables readable, and the polygon tests pass a kernel
 * list whose items point into storage owned by a fixture object. The tests share no state, so
 * their order does not matter.
 */
#include "kernel/geo_line.h"

#include "kernel/path_segment.h"
#include "kernel/ll_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

geo_point_2d P(double x, double y) { return {x, y}; }
geo_segment S(double x1, double y1, double x2, double y2) { return {{x1, y1}, {x2, y2}}; }
geo_box B(double x1, double y1, double x2, double y2) { return {x1, y1, x2, y2}; }

// The value is zero on the line and otherwise the signed distance times the length of the normal
// (a, b). For 2x - 4 = 0 the point (3, 0) gives 2 although it lies only 1 away, so a tolerance on
// this value scales with the coefficients.
double on_line(const geo_line& l, const geo_point_2d& p) { return l.a * p.x + l.b * p.y + l.c; }

// A closed contour of line segments through the given corners, held in a kernel list.
class Polygon {
 public:
  Polygon(std::initializer_list<geo_point_2d> corners) : Polygon(std::vector<geo_point_2d>(corners)) {}
  // The list holds addresses of vector elements, so the vector is filled completely before the
  // first address is taken. A later push_back could move the elements and leave the list with
  // dangling pointers.
  explicit Polygon(const std::vector<geo_point_2d>& corners) : list_(ll_create_list()) {
    for (const geo_point_2d& c : corners) segments_.push_back({SEG_LINE, {c.x, c.y, 0}, {}, {}, 1});
    for (std::size_t i = 0; i < segments_.size(); ++i) {
      // The modulo closes the contour: with four corners, segment 3 ends at the start of segment
      // 0. Two corners give one segment out and one back, and a single corner gives a segment that
      // ends where it begins.
      segments_[i].end = segments_[(i + 1) % segments_.size()].start;
      ll_add_list_item(list_, LL_TAIL, &segments_[i], 0);
    }
  }
  ~Polygon() {
    // Items are taken off until removal reports that none is left, and only then is the list
    // destroyed. The segments outlive both steps, because members are destroyed after this body
    // has run.
    while (ll_remove_list_item(list_, LL_HEAD, 0)) {
    }
    ll_destroy_list(list_);
  }
  ll_list* list() { return list_; }
  // Returns the same address that was put into the list for item i, so a test can tell by pointer
  // which record became current.
  const PathSegment* segment(int i) const { return &segments_[i]; }

 private:
  std::vector<PathSegment> segments_;
  ll_list* list_;
};

TEST(KernelLines, LinesAndRaysFromPoints) {
  struct Case {
    geo_point_2d p1, p2;
  } cases[] = {{P(0, 0), P(1, 0)}, {P(1, 2), P(3, -4)}, {P(-2, 5), P(-2, 7)}, {P(0.5, 0.5), P(2, 2)}};
  // The points are put into the line equation instead of comparing coefficients, since every
  // multiple of a line's coefficients describes the same line. The third pair is vertical, which a
  // slope form could not express.
  for (const Case& c : cases) {
    geo_line l;
    ASSERT_EQ(geo_line_from_points(&c.p1, &c.p2, &l), GEO_OK);
    EXPECT_NEAR(on_line(l, c.p1), 0.0, 1e-12);
    EXPECT_NEAR(on_line(l, c.p2), 0.0, 1e-12);
    const geo_point_2d d = P(c.p2.x - c.p1.x, c.p2.y - c.p1.y);
    geo_line ld;
    geo_line_from_direction(&d, &c.p1, &ld);
    EXPECT_NEAR(on_line(ld, c.p2), 0.0, 1e-12);
    geo_ray r;
    ASSERT_EQ(geo_ray_from_points(&c.p1, &c.p2, &r), GEO_OK);
    EXPECT_EQ(r.origin.x, c.p1.x);
    // The direction is the plain difference of the points, not a unit vector: (1, 2) to (3, -4)
    // gives (2, -6).
    EXPECT_EQ(r.direction.x, d.x);
    EXPECT_EQ(r.direction.y, d.y);
  }

  // Points that coincide within 1e-7 define nothing, and the output stays as it was.
  const geo_point_2d a = P(1, 1), b = P(1 + 1e-7, 1);
  geo_line l{7, 8, 9};
  EXPECT_EQ(geo_line_from_points(&a, &b, &l), GEO_SAME_POINTS);
  EXPECT_EQ(l.a, 7);
  EXPECT_EQ(l.c, 9);
  geo_ray r{{7, 7}, {7, 7}};
  EXPECT_EQ(geo_ray_from_points(&a, &b, &r), GEO_SAME_POINTS);
  EXPECT_EQ(r.origin.x, 7);

  geo_ray n;
  // The direction (3, 4) has length 5, so normalizing must give (0.6, 0.8).
  geo_make_ray(1, 1, 3, 4, &n);
  EXPECT_EQ(geo_normalize_ray(&n), GEO_OK);
  EXPECT_DOUBLE_EQ(n.direction.x, 0.6);
  EXPECT_DOUBLE_EQ(n.direction.y, 0.8);
  // A length of 1e-4 is far above the 1e-7 at which points coincide, yet it counts as null because
  // the squared length is what gets small. The refused ray keeps its direction.
  geo_make_ray(1, 1, 1e-4, 0, &n);  // squared length 1e-8
  EXPECT_EQ(geo_normalize_ray(&n), GEO_NULL_DIRECTION);
  EXPECT_EQ(n.direction.x, 1e-4);
}

// The ray's origin is the foot of the perpendicular from (0, 0), and its direction is (b, -a)
// scaled to unit length. For {2, 1, -5} the foot is 5 * (2, 1) / 5 = (2, 1) and the direction (1,
// -2) / sqrt(5). Flipping the sign of the whole equation keeps the origin but reverses the ray.
TEST(KernelLines, LineRayConversion) {
  const double r5 = 1 / std::sqrt(5.0);
  struct Case {
    geo_line line;
    geo_point_2d origin, direction;
  } cases[] = {
      {{1, 0, -2}, P(2, 0), P(0, -1)},        // x = 2, unit normal
      {{2, 0, -4}, P(2, 0), P(0, -1)},        // the same line, normal of length 2
      {{0, -3, 3}, P(0, 1), P(-1, 0)},        // y = 1
      {{2, 1, -5}, P(2, 1), P(r5, -2 * r5)},  // b + 1 = a although the normal is not a unit
      {{3, 4, 0}, P(0, 0), P(0.8, -0.6)},     // through the origin
  };
  for (const Case& c : cases) {
    geo_line line = c.line;
    geo_ray ray;
    ASSERT_EQ(geo_line_ray_convert(geo_convert_mode::line_to_ray, &line, &ray), GEO_OK);
    EXPECT_NEAR(ray.origin.x, c.origin.x, 1e-12) << c.line.a << " " << c.line.b;
    EXPECT_NEAR(ray.origin.y, c.origin.y, 1e-12) << c.line.a << " " << c.line.b;
    EXPECT_NEAR(ray.direction.x, c.direction.x, 1e-12);
    EXPECT_NEAR(ray.direction.y, c.direction.y, 1e-12);
    // And back: the line of the ray passes through the original line's points.
    geo_line back;
    // Both modes take the line first and the ray second; the mode alone decides which of them is
    // read and which is written.
    ASSERT_EQ(geo_line_ray_convert(geo_convert_mode::ray_to_line, &back, &ray), GEO_OK);
    // The direction has unit length, so this point lies 3 units along the ray. Checking it against
    // the original line catches a wrong direction, which the origin alone would not.
    const geo_point_2d further = P(ray.origin.x + 3 * ray.direction.x, ray.origin.y + 3 * ray.direction.y);
    EXPECT_NEAR(on_line(back, ray.origin), 0.0, 1e-12);
    EXPECT_NEAR(on_line(c.line, further), 0.0, 1e-12);
  }

  geo_ray ray{{9, 9}, {9, 9}};
  // The constant term plays no part here: with a and b both near zero the equation has no
  // direction, whatever c is.
  geo_line null_normal{1e-8, -1e-8, 1};
  EXPECT_EQ(geo_line_ray_convert(geo_convert_mode::line_to_ray, &null_normal, &ray), GEO_NULL_NORMAL);
  EXPECT_EQ(ray.origin.x, 9);
  geo_line line{1, 0, -2};
  // A mode outside the enumeration must leave the line as well as the ray untouched, since either
  // one could be the output.
  EXPECT_EQ(geo_line_ray_convert(static_cast<geo_convert_mode>(2), &line, &ray), GEO_BAD_FLAG);
  EXPECT_EQ(ray.origin.x, 9);
  EXPECT_EQ(line.c, -2);

  // The normal is (-dy, dx) = (0, 1), and c follows from putting the origin in: -(0 * 1 + 1 * 1) =
  // -1. The sign matters here, as the coefficients are compared exactly.
  ray = {{1, 1}, {1, 0}};
  ASSERT_EQ(geo_line_ray_convert(geo_convert_mode::ray_to_line, &line, &ray), GEO_OK);
  EXPECT_EQ(line.a, 0);
  EXPECT_EQ(line.b, 1);
  EXPECT_EQ(line.c, -1);  // y = 1
}

// The slack grows with the limit as 1e-7 * (1 + limit), so at 1 it is 2e-7: 1 + 1e-7 is in and 1 +
// 3e-7 is out. A box shrunk to a point is stricter and compares with a fixed slack near 1e-7,
// which is why 3 + 1.5e-7 is out although the range test would allow 4e-7 there.
TEST(KernelLines, PointInBox) {
  struct Case {
    geo_box box;
    geo_point_2d p;
    bool in;
  } cases[] = {
      {B(0, 0, 1, 1), P(0.5, 0.5), true},        {B(0, 0, 1, 1), P(1, 1), true},
      {B(0, 0, 1, 1), P(1 + 1e-7, -1e-7), true}, {B(0, 0, 1, 1), P(1 + 3e-7, 0.5), false},
      {B(0, 0, 1, 1), P(0.5, -3e-7), false},     {B(100, 0, 200, 1), P(200.00001, 0.5), true},  // tol(200) = 2.01e-5
      {B(2, 3, 2, 3), P(2, 3 + 5e-8), true},                                        // a box shrunk to a point
      {B(2, 3, 2, 3), P(2, 3 + 1.5e-7), false},  {B(2, 0, 2, 1), P(2, 0.5), true},  // shrunk to a line: range test
  };
  for (const Case& c : cases) EXPECT_EQ(geo_point_in_box(&c.box, &c.p), c.in) << c.p.x << "," << c.p.y;

  // The endpoints run from high to low in both axes, so the extents have to be sorted and not
  // simply copied.
  const geo_segment s = S(2, 3, 0, 1);
  geo_box e;
  geo_segment_extents(&s, &e);
  EXPECT_EQ(e.min_x, 0);
  EXPECT_EQ(e.min_y, 1);
  EXPECT_EQ(e.max_x, 2);
  EXPECT_EQ(e.max_y, 3);
  const geo_point_2d in = P(1, 2), out = P(1, 3.1);
  EXPECT_TRUE(geo_point_in_segment_box(&s, &in));
  EXPECT_FALSE(geo_point_in_segment_box(&s, &out));
}

// The relation adds up flags for the corners of the first box that lie in the second, so swapping
// the boxes changes it. A box that contains the other has no corner in it and reads as
// GEO_BOX_APART, while the reverse order gives all four flags, 15. GEO_BOX_APART alone therefore
// does not prove that the boxes are disjoint; the two cross values cover overlaps where neither
// box has a corner in the other.
TEST(KernelLines, BoxRelationAndOverlap) {
  struct Case {
    geo_box b1, b2;
    int relation;
    bool overlap;
    geo_box common;
  } cases[] = {
      {B(0, 1, 3, 2), B(1, 0, 2, 3), GEO_BOX_CROSS_WIDE, true, B(1, 1, 2, 2)},  // plus sign
      {B(1, 0, 2, 3), B(0, 1, 3, 2), GEO_BOX_CROSS_TALL, true, B(1, 1, 2, 2)},
      {B(0, 0, 1, 1), B(1, 0, 2, 1), GEO_BOX_LOWER_RIGHT + GEO_BOX_UPPER_RIGHT, true, B(1, 0, 1, 1)},  // touch
      {B(0, 0, 1, 1), B(1.001, 0, 2, 1), GEO_BOX_APART, false, B(0, 0, 0, 0)},
      {B(0, 0, 2, 2), B(1, 1, 3, 3), GEO_BOX_UPPER_RIGHT, true, B(1, 1, 2, 2)},
      {B(1, 1, 3, 3), B(0, 0, 2, 2), GEO_BOX_LOWER_LEFT, true, B(1, 1, 2, 2)},
      {B(0, 0, 10, 10), B(4, 4, 5, 5), GEO_BOX_APART, true, B(4, 4, 5, 5)},  // found the other way round
      {B(4, 4, 5, 5), B(0, 0, 10, 10), 15, true, B(4, 4, 5, 5)},
      {B(0, 0, 1, 1), B(5, 5, 6, 6), GEO_BOX_APART, false, B(0, 0, 0, 0)},
      {B(0, 0, 2, 0), B(1, -1, 1, 1), GEO_BOX_CROSS_WIDE, true, B(1, 0, 1, 0)},  // two crossing segments' boxes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geo_box_relation(&c.b1, &c.b2), c.relation) << c.b1.min_x << "," << c.b1.min_y;
    // The markers show that a failed overlap does write its output: the common box must come back
    // as zeros, not as nines.
    geo_box common{9, 9, 9, 9};
    EXPECT_EQ(geo_box_overlap(&c.b1, &c.b2, &common), c.overlap);
    EXPECT_EQ(common.min_x, c.common.min_x);
    EXPECT_EQ(common.min_y, c.common.min_y);
    EXPECT_EQ(common.max_x, c.common.max_x);
    EXPECT_EQ(common.max_y, c.common.max_y);
  }
}

TEST(KernelLines, LineIntersections) {
  const geo_line x1{1, 0, -1}, y2{0, 1, -2}, x1_again{1, 0, -1}, x3{2, 0, -6};
  geo_point_2d p{9, 9};
  EXPECT_TRUE(geo_intersect_lines(&x1, &y2, &p));
  EXPECT_DOUBLE_EQ(p.x, 1);
  EXPECT_DOUBLE_EQ(p.y, 2);
  // Identical lines are refused just like parallel ones, as neither pair has a single common
  // point.
  EXPECT_FALSE(geo_intersect_lines(&x1, &x1_again, &p));
  EXPECT_FALSE(geo_intersect_lines(&x1, &x3, &p));  // parallel

  // The signs of the line equation at both ends explain the table. For x - y = 0, the segment (0,
  // 2)-(2, 0) gives -2 and 2, so it crosses halfway at (1, 1), while (2, 1)-(3, 1) gives 1 and 2
  // and stays on one side.
  const geo_line half{0, 1, -0.5}, y0{0, 1, 0}, diag{1, -1, 0};
  struct Case {
    const geo_line* line;
    geo_segment s;
    bool hit;
    geo_point_2d p;
  } cases[] = {
      {&half, S(0, 0, 0, 1), true, P(0, 0.5)}, {&half, S(0, 1, 0, 2), false, {}}, {&diag, S(0, 2, 2, 0), true, P(1, 1)},
      {&diag, S(2, 1, 3, 1), false, {}},    // crossing at (1, 1) lies before the segment
      {&y0, S(1, 0, 1, 0), true, P(1, 0)},  // a segment shrunk to a point on the line
      {&half, S(1, 0, 1, 0), false, {}},    // and one off it
      {&y0, S(0, 0, 3, 0), false, {}},      // the segment lies on the line
  };
  for (const Case& c : cases) {
    geo_point_2d q{9, 9};
    EXPECT_EQ(geo_intersect_line_segment(c.line, &c.s, &q), c.hit) << c.s.start.x << "," << c.s.start.y;
    if (c.hit) {
      EXPECT_NEAR(q.x, c.p.x, 1e-12);
      EXPECT_NEAR(q.y, c.p.y, 1e-12);
    }
  }
}

// Here t is the position along the first segment, 0 at its start and 1 at its end. The slack
// differs by end: -5e-7 is still accepted before the start, while 5e-7 past the end is not. An
// accepted crossing is not pulled back to the endpoint, so 1 + 1e-7 is returned as it is.
TEST(KernelLines, SegmentIntersections) {
  struct Case {
    geo_segment a, b;
    bool hit;
    geo_point_2d p;
  } cases[] = {
      {S(0, 0, 1, 1), S(1, 1, 2, 0), true, P(1, 1)},  // end to end
      {S(0, 0, 2, 2), S(0, 2, 2, 0), true, P(1, 1)},
      {S(0, 0, 2, 0), S(1, 0, 3, 0), false, {}},                            // collinear, overlapping
      {S(0, 0, 2, 0), S(0, 1, 2, 1), false, {}},                            // parallel
      {S(0, 0, 1, 0), S(1 + 5e-7, -1, 1 + 5e-7, 1), false, {}},             // t = 1.0000005
      {S(0, 0, 1, 0), S(1 + 1e-7, -1, 1 + 1e-7, 1), true, P(1 + 1e-7, 0)},  // t = 1.0000001
      {S(0, 0, 1, 0), S(-5e-7, -1, -5e-7, 1), true, P(-5e-7, 0)},           // t = -5e-7
      {S(0, 0, 1, 0), S(-2e-6, -1, -2e-6, 1), false, {}},                   // t = -2e-6
      {S(-1, 0, 1, 0), S(5e-8, -1, 5e-8, 1), true, P(0, 0)},                // snapped to 0
      {S(0, 0, 1, 0), S(0.5, 0.1, 0.5, 1), false, {}},                      // misses b
      {S(0, 0, 0, 0), S(-1, 0, 1, 0), false, {}},                           // degenerate
  };
  for (const Case& c : cases) {
    geo_point_2d q{9, 9};
    EXPECT_EQ(geo_intersect_segments(&c.a, &c.b, &q), c.hit) << c.b.start.x << "," << c.b.start.y;
    if (c.hit) {
      EXPECT_EQ(q.x, c.p.x);
      EXPECT_EQ(q.y, c.p.y);
    } else {
      // A miss must leave the output alone, unlike the box overlap, which clears it.
      EXPECT_EQ(q.x, 9);
    }
  }
}

// The cases cover sloped, horizontal, vertical and zero-length segments, several with the
// endpoints reversed, since the order of the ends must not change the answer. Lying on the carrier
// line is not enough: (3, 3) fails for a segment that ends at (2, 2).
TEST(KernelLines, PointOnSegment) {
  struct Case {
    geo_segment s;
    geo_point_2d p;
    bool on;
  } cases[] = {
      {S(0, 0, 2, 2), P(1, 1), true},        {S(0, 0, 2, 2), P(2, 2), true},
      {S(0, 0, 2, 2), P(1, 1.001), false},   {S(0, 0, 2, 2), P(3, 3), false},  // on the line, beyond the end
      {S(0, 0, 2, 2), P(5e-8, 0.5), false},                                    // in line with the start vertically
      {S(2, 2, 0, 0), P(0.5, 0.5), true},    {S(0, 1, 2, 1), P(1, 1 + 1e-7), true},  // horizontal
      {S(2, 1, 0, 1), P(1, 1), true},        {S(0, 1, 2, 1), P(1, 1.001), false},
      {S(0, 1, 2, 1), P(2.1, 1), false},     {S(3, 0, 3, 2), P(3, 1), true},  // vertical
      {S(3, 2, 3, 0), P(3, -1e-7), true},    {S(3, 0, 3, 2), P(3.001, 1), false},
      {S(1, 1, 1, 1), P(1, 1 + 1e-7), true},  // a single point
      {S(1, 1, 1, 1), P(1.001, 1), false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(geo_point_on_segment(&c.s, &c.p), c.on) << "(" << c.s.start.x << "," << c.s.start.y << ")-(" << c.s.end.x
                                                      << "," << c.s.end.y << ") " << c.p.x << "," << c.p.y;
}

TEST(KernelLines, PointAndPolygon) {
  // Inside is decided by counting the edges to the right of the point, where an odd count means
  // inside. An edge counts at its lower end but not at its upper end, which is why the bottom and
  // top sides of the square give different answers.
  Polygon square{P(0, 0), P(1, 0), P(1, 1), P(0, 1)};
  // A square notched from above at (2, 1): at y = 2 it holds x in [0, 4/3] and [8/3, 4].
  Polygon notched{P(0, 0), P(4, 0), P(4, 4), P(2, 1), P(0, 4)};
  struct Case {
    Polygon* polygon;
    geo_point_2d p;
    int where;  // 0 outside, 1 inside, 2 on the outline
  } cases[] = {
      {&square, P(0.5, 0.5), 1},  {&square, P(2, 0.5), 0},
      {&square, P(0.5, -0.5), 0}, {&square, P(0.5, 0), 1},  // bottom edge: the crossing test counts the right edge
      {&square, P(0.5, 1), 2},                              // top edge: no crossing, found on the outline
      {&square, P(1, 0.5), 2},                              // right edge
      {&notched, P(1, 2), 1},     {&notched, P(3, 2), 1},
      {&notched, P(2, 2), 0},     {&notched, P(2, 0.5), 1},
  };
  // In the notched shape, the row y = 2 meets edges at 4/3, 8/3 and 4. From x = 1 three lie to the
  // right, from x = 2 two and from x = 3 one, so only the middle point is outside.
  for (const Case& c : cases) {
    ll_list* l = c.polygon->list();
    ll_node* before = l->current;
    EXPECT_EQ(geo_point_in_polygon(&c.p, l), c.where) << c.p.x << "," << c.p.y;
    // The two routines take their arguments in opposite order, and this one reports a point on the
    // outline as not inside.
    EXPECT_EQ(geo_point_inside_polygon(l, &c.p), c.where == 1);
    // The search walks the list, so it has to put the current position back for callers that are
    // in the middle of their own walk.
    EXPECT_EQ(l->current, before);
  }

  const geo_point_2d on = P(1, 0.5);
  EXPECT_TRUE(geo_point_on_polygon(&on, square.list()));
  EXPECT_FALSE(geo_point_on_polygon(&on, nullptr));
  EXPECT_EQ(geo_point_in_polygon(&on, nullptr), 0);
  EXPECT_FALSE(geo_point_inside_polygon(nullptr, &on));
  // The point lies on both segments, yet the answer is 0 and not 2: an outline of two segments is
  // turned down before the outline check can matter.
  Polygon two{P(0, 0), P(2, 0)};
  const geo_point_2d mid = P(1, 0);
  EXPECT_EQ(geo_point_in_polygon(&mid, two.list()), 0);
}

TEST(KernelLines, FindLowestPoint) {
  struct Case {
    std::vector<geo_point_2d> starts;
    int lowest;  // index of the record made current, -1 for none
  } cases[] = {
      {{P(0, 1), P(2, 0), P(1, 0)}, 2},  {{P(5, 0), P(3, 5e-8)}, 1},  // a near tie in y goes to the smaller x
      {{P(3, 5e-8), P(5, 0)}, 0},        {{P(1, 0), P(1, 0)}, 1},     // a tie in both goes to the later record
      {{P(1, 0), P(9, -1), P(0, 0)}, 1}, {{P(0, 2e7)}, -1},           // above the starting value: nothing qualifies
  };
  // A new list for each case keeps the current position of one search from leaking into the next.
  for (const Case& c : cases) {
    Polygon polygon(c.starts);
    ll_list* l = polygon.list();
    if (c.lowest < 0) {
      EXPECT_EQ(geo_find_lowest_point(l), 1);
      // When nothing qualifies, the list must stand at its head.
      EXPECT_EQ(l->current, l->head);
    } else {
      EXPECT_EQ(geo_find_lowest_point(l), 0);
      // Comparing addresses, not coordinates, is what tells the two records at (1, 0) apart.
      EXPECT_EQ(ll_get_current_item(l), polygon.segment(c.lowest));
    }
  }
  ll_list* empty = ll_create_list();
  EXPECT_EQ(geo_find_lowest_point(empty), 1);
  EXPECT_EQ(geo_find_lowest_point(nullptr), 1);
  ll_destroy_list(empty);
}

}  // namespace
