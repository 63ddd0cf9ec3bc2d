// How well a toolpath read back from an NC file follows the mesh it machines, beside
// the along-move checker's depth (tests/support/along_move_check.h):
//
// - the height of each point above the tool's exact drop there (the tool let down along
//   its axis onto every facet, by the checker's own contact geometry, not the engine's);
// - the material left on the surface the tool can reach: points sampled on the facets
//   by area, each kept when the tool set against it (touching it with its own normal,
//   the axis where the pass holds the tool there) clears the rest of the mesh and the
//   surface there is no steeper than a bound; for each, the distance from the point to
//   the tool swept along the nearest moves of the path.
//
//   AlongMoveChecker check(mesh, {.radius = 0.5, .cornerRadius = 0.5}, 0.0);
//   AboveDropReport high = HeightsAboveDrop(check, points, ThreeAxisStance, 1.0);
//   MaterialLeftReport left = MaterialLeft(check, points, ThreeAxisStance, AxisUp, {});
//   EXPECT_LE(left.p95, 0.01) << left.Describe();
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/along_move_check.h"

namespace alongmove {

// The direction of the tool's axis (tip to shank) where the tool machines a place of
// the model's frame.
using AxisAt = std::function<Vec3(const Vec3&)>;
// Three-axis machining: +Z everywhere.
Vec3 AxisUp(const Vec3& at);
// A 4th axis about X: away from the X axis, through the place.
Vec3 AxisAwayFromX(const Vec3& at);

struct AboveDropReport {
  double worst = 0;            // the highest height above the drop (< 0: every point below it)
  double p99 = 0;              // the height 99 in a hundred of the measured points keep within
  std::size_t worstPoint = 0;  // its index in the path
  MovePoint worstAt;           // and the point itself
  std::size_t measured = 0;    // points on the surface
  std::size_t inAir = 0;       // points `air` or more above it, or over no surface
  std::size_t onFloor = 0;     // points at the pass's floor (its lowest Z, within kFloorBand)
  std::size_t rowEnds = 0;     // rows' first and last points (the assembly may raise them)
  std::string Describe() const;
};
inline constexpr double kFloorBand = 1e-4;  // the NC file's last decimal

// The height above the exact drop of every point of the path (rapids' ends included):
// how far the tool could come down along its axis there. Points `air` or more above it
// are the approach and retract points of the passes and only counted; for a pass as
// posted (`passAsPosted`) so are the points at the pass's floor, below which the pass
// never goes whatever the drop, and the rows' ends, which the row assembly may raise to
// the height of the next point of their row.
AboveDropReport HeightsAboveDrop(const AlongMoveChecker& checker, const std::vector<MovePoint>& path,
                                 const MachineToModel& toModel, double air, bool passAsPosted = false);

struct MaterialLeftOptions {
  std::size_t samples = 4000;   // points sampled on the facets (by area)
  double maxSlopeDegrees = 60;  // steeper surface (from the tool's axis) is not measured
  double reachSlack = 0.001;    // the tool set against a point may reach this far into the mesh elsewhere
  double cap = 0.5;             // farther from every move: uncut, counted at this distance
  std::uint64_t seed = 1;
};

struct MaterialLeftReport {
  std::size_t samples = 0;                         // points sampled
  std::size_t reachable = 0;                       // of them reachable and not too steep: the ones measured
  std::size_t uncut = 0;                           // of those, no move within the cap
  double median = 0, p95 = 0, p99 = 0, worst = 0;  // distance to the swept tool (0 where a move touches or cuts)
  Vec3 worstAt;                                    // the sample leaving the most, in the model's frame
  std::string Describe() const;
};

// The material the checked moves of the path leave on the checker's mesh (its tool, no
// allowance), measured at sampled points of the surface.
MaterialLeftReport MaterialLeft(const AlongMoveChecker& checker, const std::vector<MovePoint>& path,
                                const MachineToModel& toModel, const AxisAt& axisAt,
                                const MaterialLeftOptions& options = {});

// The distance from a point to the lower end of a tool standing at `stance`: the disc of
// its flat core at the height of the round's centre, grown by the round (a ball's
// ball); negative inside it. The body above is left out: a point of the surface that a
// move does not cut into is never nearer the body than the lower end.
double DistanceToTool(const Vec3& point, const ToolStance& stance, CheckerTool tool);

}  // namespace alongmove
