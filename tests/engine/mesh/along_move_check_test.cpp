// The along-move checker of the toolpath tests, on shapes whose contacts are known in
// closed form: it must measure the depth of flat, bull-nose and ball tools exactly,
// find a move that dips between two clear points, and fail a path moved 0.1 mm into
// the part.
#include "tests/support/along_move_check.h"
#include "tests/support/nc_quality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using namespace alongmove;

constexpr double kPi = 3.14159265358979323846;

// The rectangle [x0, x1] x [y0, y1] of the plane z = z0 + m x, as two triangles.
void AddSlope(std::vector<Triangle>& mesh, double x0, double x1, double y0, double y1, double z0, double m) {
  const Vec3 a{x0, y0, z0 + m * x0}, b{x1, y0, z0 + m * x1}, c{x1, y1, z0 + m * x1}, d{x0, y1, z0 + m * x0};
  mesh.push_back({a, b, c});
  mesh.push_back({a, c, d});
}

// A roof along Y: z = 1 - m |x| for |x| <= 4.
std::vector<Triangle> Roof(double m) {
  std::vector<Triangle> mesh;
  AddSlope(mesh, -4, 0, -3, 3, 1, m);
  AddSlope(mesh, 0, 4, -3, 3, 1, -m);
  return mesh;
}

// The tip height of a ball of radius r resting on the roof at x (on a slope, or on the
// ridge line).
double BallOnRoof(double x, double r, double m) {
  const double k = std::sqrt(1 + m * m);
  if (std::fabs(x) >= r * m / k) return 1 - m * std::fabs(x) + r * (k - 1);
  return 1 - r + std::sqrt(r * r - x * x);
}

struct ToolCase {
  CheckerTool tool;
  const char* name;
};

const ToolCase kTools[] = {{{0.5, 0.0}, "flat"}, {{0.5, 0.2}, "bull-nose"}, {{0.5, 0.5}, "ball"}};

TEST(AlongMoveCheck, DepthOnATiltedPlaneIsTheToolsContactInClosedForm) {
  // The plane z = m x and the tool at the origin. It stands
  // lift = m (R - rc) + (rc + a)(sqrt(1 + m^2) - 1) + a too low: its tube's lowest point
  // along the normal touches the plane that much higher. Worn away by d all round it
  // still touches while d < lift / sqrt(1 + m^2) (its round wears first); once the
  // round is gone, its flat core of radius R - rc + (rc + a) - d, bottom a - d below
  // the tip, touches while m (R + a - d) + a - d > 0.
  std::vector<Triangle> mesh;
  const double m = 0.5, k = std::sqrt(1 + m * m);
  AddSlope(mesh, -5, 5, -5, 5, 0, m);
  for (const ToolCase& t : kTools)
    for (double a : {0.0, 0.2}) {
      const AlongMoveChecker check(mesh, t.tool, a);
      const double inner = t.tool.radius - t.tool.cornerRadius, tube = t.tool.cornerRadius + a;
      const double lift = m * inner + tube * (k - 1) + a;
      const double depth = lift / k <= tube ? lift / k : (m * (inner + tube) + a) / (1 + m);
      EXPECT_NEAR(check.Depth({{0, 0, 0}, {0, 0, 1}}), depth, 1e-9) << t.name << ", allowance " << a;
      EXPECT_NEAR(check.Depth({{0, 0, lift}, {0, 0, 1}}), 0, 1e-9) << t.name;
      EXPECT_NEAR(check.Depth({{1, 2, m + lift + 0.3}, {0, 0, 1}}), -0.3, 1e-9) << t.name;
    }
}

TEST(AlongMoveCheck, TheBodyAboveTheTipCountsBesideAWall) {
  // A block x >= 0 with its top at z = 1: a tool of radius 0.5 standing 0.4 from its
  // wall, tip at 0, holds the wall 0.1 inside its side, whatever its corner.
  std::vector<Triangle> mesh;
  mesh.push_back({Vec3{0, -3, -2}, Vec3{0, 3, -2}, Vec3{0, 3, 1}});
  mesh.push_back({Vec3{0, -3, -2}, Vec3{0, 3, 1}, Vec3{0, -3, 1}});
  AddSlope(mesh, 0, 3, -3, 3, 1, 0);
  for (const ToolCase& t : kTools) {
    const AlongMoveChecker check(mesh, t.tool, 0.0);
    EXPECT_NEAR(check.Depth({{-0.4, 0, 0}, {0, 0, 1}}), 0.1, 1e-9) << t.name;
    EXPECT_LE(check.Depth({{-0.51, 0, 0}, {0, 0, 1}}), 0.0) << t.name;
  }
}

// Distance of (x, z) from the roof's cross-section, the polyline (-4, 1 - 4m), (0, 1), (4, 1 - 4m).
double FromRoof(double x, double z, double m) {
  double best = 1e300;
  for (double side : {-1.0, 1.0}) {
    const double ex = 4 * side, ez = -4 * m;  // from the ridge (0, 1) to the eave
    const double s = std::clamp((x * ex + (z - 1) * ez) / (ex * ex + ez * ez), 0.0, 1.0);
    best = std::min(best, std::hypot(x - s * ex, z - 1 - s * ez));
  }
  return best;
}

TEST(AlongMoveCheck, FindsTheDipOfAMoveBetweenTwoClearPoints) {
  // Two points on the roof's slopes and one on its ridge: each point touches the roof,
  // but the straight moves pass under the ball's rounded path over the ridge. There
  // the roof reaches r less the distance of the ball's centre from it into the ball.
  const double m = 0.5, r = 0.5;
  const AlongMoveChecker check(Roof(m), {r, r}, 0.0);
  const std::vector<MovePoint> path{{-3, 0, BallOnRoof(-3, r, m)},
                                    {0, 0, BallOnRoof(0, r, m)},
                                    {3, 0, BallOnRoof(3, r, m)}};
  double expected = 0;
  for (double x = -3; x <= 0; x += 1e-5) {
    const double z = path[0].z + (path[1].z - path[0].z) * (x + 3) / 3;
    expected = std::max(expected, r - FromRoof(x, z + r, m));
  }
  const AlongMoveReport rep = check.CheckMoves(path, ThreeAxisStance, {.sampleStep = 0.001});
  EXPECT_NEAR(rep.deepestAtPoints, 0.0, 1e-9) << rep.Describe();
  EXPECT_GT(expected, 0.03);
  EXPECT_NEAR(rep.worstDepth, expected, 1e-5) << rep.Describe();
  EXPECT_EQ(rep.moves, 2u);
  EXPECT_GT(rep.samplesDeeper, rep.samples / 4) << rep.Describe();
}

TEST(AlongMoveCheck, FailsAPathMovedOneTenthIntoThePart) {
  // The ball's exact path over the roof, every 0.01 mm: it clears to within the chord
  // of its arc over the ridge. 0.1 mm lower, the ridge lies 0.1 deep in the ball
  // above it, and each slope 0.1 cos(atan m) deep along its normal.
  const double m = 0.5;
  for (const ToolCase& t : kTools) {
    const double r = t.tool.cornerRadius;
    if (r != t.tool.radius) continue;  // the closed form above is the ball's
    const AlongMoveChecker check(Roof(m), t.tool, 0.0);
    std::vector<MovePoint> path, shifted;
    for (int i = -300; i <= 300; ++i) {
      const double x = i * 0.01;
      path.push_back({x, 0.5, BallOnRoof(x, r, m)});
      shifted.push_back({x, 0.5, BallOnRoof(x, r, m) - 0.1});
    }
    // The vertical sagitta of a chord 0.01 long in x over the ball's arc, where its
    // slope is at most m: (0.01 / cos)^2 / 8r, seen along Z (over cos once more).
    const double cos = 1 / std::sqrt(1 + m * m);
    const double sagitta = 0.01 * 0.01 / (8 * r * cos * cos * cos);
    const AlongMoveReport clear = check.CheckMoves(path, ThreeAxisStance, {.sampleStep = 0.002});
    EXPECT_LE(clear.worstDepth, sagitta + 1e-9) << clear.Describe();
    EXPECT_EQ(clear.samplesDeeper, 0u) << clear.Describe();
    const AlongMoveReport deep = check.CheckMoves(shifted, ThreeAxisStance, {.sampleStep = 0.002});
    EXPECT_NEAR(deep.worstDepth, 0.1, sagitta + 1e-9) << deep.Describe();
    EXPECT_EQ(deep.samplesDeeper, deep.samples) << deep.Describe();
    EXPECT_NEAR(check.Depth({{2, 0.5, BallOnRoof(2, r, m) - 0.1}, {0, 0, 1}}), 0.1 * cos, 1e-9);
  }
}

TEST(AlongMoveCheck, RotaryMovesAreTurnedIntoTheModelsFrame) {
  // The top face z = 2 of a square bar along X, under a flat tool on a 4th axis about
  // X with its tip 2 from the axis: at A = t the axis leans t from the face's normal,
  // so the tool would have to rise 2 / cos t - 2 + R tan t to clear it; worn away by d
  // (radius R - d, bottom d higher) it rises d (1 + tan t) less.
  std::vector<Triangle> mesh;
  AddSlope(mesh, -5, 5, -2, 2, 2, 0);
  const AlongMoveChecker check(mesh, kTools[0].tool, 0.0);
  auto depth = [](double degrees) {
    const double t = std::fabs(degrees) * kPi / 180;
    return (2 / std::cos(t) - 2 + 0.5 * std::tan(t)) / (1 + std::tan(t));
  };
  for (double a : {-20.0, 0.0, 10.0, 20.0})
    EXPECT_NEAR(check.Depth(StanceTurnedAboutX({0, 0, 2, a})), depth(a), 1e-9) << "A" << a;
  // One move from A0 to A20 at a constant radius: the deepest sample is its end.
  const AlongMoveReport rep = check.CheckMoves({{0, 0, 2, 0}, {0, 0, 2, 20}},
                                               [](const MovePoint& p) { return StanceTurnedAboutX(p); });
  EXPECT_NEAR(rep.worstDepth, depth(20), 1e-9);
  EXPECT_DOUBLE_EQ(rep.worstAt, 1.0);
  // The machine point turned back by -A about X: at A90 the tip at Z2 stands 2 off the axis on Y.
  const ToolStance s = StanceTurnedAboutX({1, 0, 2, 90});
  EXPECT_NEAR(s.tip.x, 1, 1e-12);
  EXPECT_NEAR(std::fabs(s.tip.y), 2, 1e-12);
  EXPECT_NEAR(s.tip.z, 0, 1e-12);
}

TEST(AlongMoveCheck, RapidsAndAnEmptyMeshAreNotChecked) {
  const AlongMoveChecker check(Roof(0.5), {0.5, 0.5}, 0.0);
  std::vector<MovePoint> path{{-3, 0, -5}, {3, 0, -5}};
  path[1].checked = false;
  const AlongMoveReport rep = check.CheckMoves(path, ThreeAxisStance);
  EXPECT_EQ(rep.moves, 0u);
  EXPECT_EQ(rep.samples, 0u);
  const AlongMoveChecker none({}, {0.5, 0.5}, 0.0);
  EXPECT_LE(none.Depth({{0, 0, 0}, {0, 0, 1}}), 0.0);
}

// The tool's exact drop onto the plane z = m x at any x: it rests with its round (a flat
// tool with its rim) on the plane, m (R - rc) + rc (sqrt(1 + m^2) - 1) above it.
double DropOnSlope(const CheckerTool& t, double m, double x) {
  return m * x + m * (t.radius - t.cornerRadius) + t.cornerRadius * (std::sqrt(1 + m * m) - 1);
}

TEST(NcQuality, HeightAboveTheDropOfEveryToolOnASlope) {
  std::vector<Triangle> mesh;
  const double m = 0.5;
  AddSlope(mesh, -5, 5, -5, 5, 0, m);
  for (const ToolCase& t : kTools) {
    const AlongMoveChecker check(mesh, t.tool, 0.0);
    std::vector<MovePoint> path;
    for (int i = -20; i <= 20; ++i) path.push_back({i * 0.1, 0.5, DropOnSlope(t.tool, m, i * 0.1)});
    const AboveDropReport exact = HeightsAboveDrop(check, path, ThreeAxisStance, 1.0);
    EXPECT_NEAR(exact.worst, 0.0, 1e-9) << t.name;
    // One point 0.03 high, one 0.01 into the plane, one retract 2 above it.
    path[7].z += 0.03;
    path[9].z -= 0.01;
    path[12].z += 2.0;
    const AboveDropReport r = HeightsAboveDrop(check, path, ThreeAxisStance, 1.0);
    EXPECT_NEAR(r.worst, 0.03, 1e-9) << t.name << ": " << r.Describe();
    EXPECT_EQ(r.worstPoint, 7u) << t.name;
    EXPECT_EQ(r.measured, path.size() - 1) << t.name;
    EXPECT_EQ(r.inAir, 1u) << t.name;
  }
}

TEST(NcQuality, MaterialLeftBetweenBallRowsIsTheGapToTheSweptBalls) {
  // Rows along X a stepover s apart in Y on the plane z = m y, the ball at its exact
  // drop: the balls' centres run r above the plane, a = s sqrt(1 + m^2) apart along it.
  // A point of the plane u from the nearest row (u uniform in [0, a / 2]) is
  // sqrt(r^2 + u^2) - r from the swept balls.
  const double m = std::tan(30 * kPi / 180), r = 0.3, s = 0.1, a = s * std::sqrt(1 + m * m);
  std::vector<Triangle> mesh;
  // The plane z = m y as z0 + m' x of AddSlope turned: built here directly.
  const Vec3 p0{-2, -1, -m}, p1{2, -1, -m}, p2{2, 1, m}, p3{-2, 1, m};
  mesh.push_back({p0, p1, p2});
  mesh.push_back({p0, p2, p3});
  const AlongMoveChecker check(mesh, {r, r}, 0.0);
  std::vector<MovePoint> path;
  const double lift = r * (std::sqrt(1 + m * m) - 1);
  for (int k = -15; k <= 15; ++k) {
    const double y = k * s + 0.01;  // the rows off the plane's edges and middle
    path.push_back({k % 2 ? 3.0 : -3.0, y, m * y + lift});
    path.push_back({k % 2 ? -3.0 : 3.0, y, m * y + lift});
  }
  const MaterialLeftReport left = MaterialLeft(check, path, ThreeAxisStance, AxisUp, {.samples = 4000});
  auto gap = [&](double u) { return std::sqrt(r * r + u * u) - r; };
  EXPECT_EQ(left.reachable, left.samples) << left.Describe();
  EXPECT_EQ(left.uncut, 0u) << left.Describe();
  EXPECT_NEAR(left.median, gap(a / 4), 2e-4) << left.Describe();
  EXPECT_NEAR(left.p95, gap(0.95 * a / 2), 2e-4) << left.Describe();
  EXPECT_LE(left.worst, gap(a / 2) + 1e-9) << left.Describe();
  EXPECT_GT(left.worst, gap(0.99 * a / 2)) << left.Describe();
  // Without the rows every point is uncut.
  const MaterialLeftReport none = MaterialLeft(check, {}, ThreeAxisStance, AxisUp, {.samples = 100, .cap = 0.5});
  EXPECT_EQ(none.uncut, 100u);
  EXPECT_DOUBLE_EQ(none.worst, 0.5);
}

TEST(NcQuality, MaterialLeftBetweenRowsOfEveryToolOnALevelPlane) {
  // Rows along X 0.8 apart on z = 0, the tip on the plane: a point u from the nearest row
  // lies under the flat core (radius R - rc) while u <= R - rc, else
  // hypot(u - (R - rc), rc) - rc from the round. u is uniform in [0, 0.4].
  const double s = 0.8;
  std::vector<Triangle> mesh;
  AddSlope(mesh, -2, 2, -2, 2, 0, 0);
  std::vector<MovePoint> path;
  for (int k = -3; k <= 3; ++k) {
    path.push_back({-3, k * s + 0.01, 0, 0, false});
    path.push_back({3, k * s + 0.01, 0});
  }
  for (const ToolCase& t : kTools) {
    const double inner = t.tool.radius - t.tool.cornerRadius, rc = t.tool.cornerRadius;
    auto gap = [&](double u) { return std::hypot(std::max(u - inner, 0.0), rc) - rc; };
    const AlongMoveChecker check(mesh, t.tool, 0.0);
    const MaterialLeftReport left = MaterialLeft(check, path, ThreeAxisStance, AxisUp, {.samples = 12000});
    EXPECT_EQ(left.reachable, left.samples) << t.name << ": " << left.Describe();
    EXPECT_NEAR(left.median, gap(s / 4), 2e-3) << t.name << ": " << left.Describe();
    EXPECT_NEAR(left.p95, gap(0.95 * s / 2), 2e-3) << t.name << ": " << left.Describe();
    EXPECT_LE(left.worst, gap(s / 2) + 1e-9) << t.name << ": " << left.Describe();
  }
}

TEST(NcQuality, OnlyTheSurfaceTheToolCanReachIsMeasured) {
  // A valley z = m |x|, |x| <= 4: a ball of radius r touching one side at x rests on
  // both sides where |x| < r sin(atan m); beyond that it reaches the side alone. Sides
  // steeper than the bound are left out whole.
  const double r = 0.5;
  const struct {
    double degrees;
    double reachable;  // the share of the surface measured
  } cases[] = {{45, 1 - r * std::sin(45 * kPi / 180) / 4}, {70, 0}};
  for (const auto& c : cases) {
    const double m = std::tan(c.degrees * kPi / 180);
    std::vector<Triangle> mesh = Roof(-m);
    for (Triangle& t : mesh)
      for (Vec3& v : t) v.z -= 1;
    const AlongMoveChecker check(mesh, {r, r}, 0.0);
    const MaterialLeftReport left = MaterialLeft(check, {}, ThreeAxisStance, AxisUp, {.samples = 4000});
    EXPECT_NEAR(double(left.reachable), c.reachable * 4000, 100) << c.degrees << ": " << left.Describe();
  }
}

TEST(NcQuality, RotaryRowsRoundACylinderLeaveTheGapToTheSweptBalls) {
  // A cylinder of radius 10 about X (720 facets round: they stand within 1e-4 of it),
  // rows of a full turn a stepover s apart in X, the ball's tip on the cylinder: the
  // balls' centres run round r outside it, and a point of the cylinder u from the
  // nearest row is sqrt(r^2 + u^2) - r from them, as on a plane.
  const double radius = 10, r = 0.3, s = 0.1;
  std::vector<Triangle> mesh;
  for (int i = 0; i < 720; ++i) {
    const double t0 = i * kPi / 360, t1 = (i + 1) * kPi / 360;
    const Vec3 a{-1, radius * std::cos(t0), radius * std::sin(t0)}, b{1, radius * std::cos(t0), radius * std::sin(t0)},
        c{1, radius * std::cos(t1), radius * std::sin(t1)}, d{-1, radius * std::cos(t1), radius * std::sin(t1)};
    mesh.push_back({a, b, c});
    mesh.push_back({a, c, d});
  }
  const AlongMoveChecker check(mesh, {r, r}, 0.0);
  const MachineToModel rotary = [](const MovePoint& p) { return StanceTurnedAboutX(p); };
  // Each row from A0 to A360, then a rapid back to A0 at the next row's X.
  std::vector<MovePoint> path;
  for (int k = -15; k <= 15; ++k)
    for (int a = 0; a <= 360; ++a) path.push_back({k * s + 0.01, 0, radius, double(a), a > 0});
  const MaterialLeftReport left = MaterialLeft(check, path, rotary, AxisAwayFromX, {.samples = 4000});
  auto gap = [&](double u) { return std::sqrt(r * r + u * u) - r; };
  EXPECT_EQ(left.reachable, left.samples) << left.Describe();
  EXPECT_NEAR(left.median, gap(s / 4), 2e-4) << left.Describe();
  EXPECT_NEAR(left.p95, gap(0.95 * s / 2), 2e-4) << left.Describe();
  EXPECT_LE(left.worst, gap(s / 2) + 2e-4) << left.Describe();
  // The drop is along the tool's axis, away from X: on the middle row a point 0.03
  // farther out stands 0.03 above it (the rows beyond the cylinder's ends could come down
  // over its edge).
  std::vector<MovePoint> middle(path.begin() + 15 * 361, path.begin() + 16 * 361);
  middle[100].z += 0.03;
  const AboveDropReport high = HeightsAboveDrop(check, middle, rotary, 1.0);
  EXPECT_NEAR(high.worst, 0.03, 2e-4) << high.Describe();
  EXPECT_EQ(high.worstPoint, 100u);
  EXPECT_EQ(high.measured, middle.size());
}

}  // namespace
