// The along-move checker of the tests: how deep a tool reaches into a triangle mesh
// (grown by an allowance) anywhere along the straight moves of a toolpath, not only
// at its points.
//
// It shares no code with the engine's drop cutter, so that it really checks it. The
// tool (flat, bull-nose or ball) grown by the allowance is a round solid about its
// axis, open upwards: a flat core of radius R - rc with a tube of radius
// rc + allowance around it (its lowest point the allowance below the tip), and the
// body above, as high as the mesh reaches. Growing the tool by the allowance is the
// same as growing the mesh by it.
//
// For a tool standing at a tip point with an axis direction, the depth is how deep the
// mesh reaches into the tool: the greatest distance of a point of the mesh inside the
// tool from the tool's surface (equally: the tool worn away all round by the depth
// just touches the mesh). Whether a worn tool touches is decided exactly, by how far
// it would have to rise along its axis to clear each triangle (the face contact in
// closed form, each edge by the maximum of a concave function of one variable, solved
// to rounding); the depth is found by halving to 1e-12. A tool that clears the mesh
// gets a depth of 0 or less: minus the distance it could come down along its axis.
//
// A toolpath is given as machine points (X, Y, Z and A, the way an NC file holds
// them); a move from one point to the next is linear in all four, as the machine
// interpolates it, and every sample along it is turned into the model's frame by a
// function the caller gives (three-axis: the identity with the tool axis +Z; 4th axis:
// see StanceTurnedAboutX). Samples lie no farther apart than the sample step, measured
// at the tool tip in the model's frame.
//
//   AlongMoveChecker check(triangles, {.radius = 0.5, .cornerRadius = 0.5}, 0.0);
//   AlongMoveReport r = check.CheckMoves(points, ThreeAxisStance, {.sampleStep = 0.005});
//   EXPECT_LE(r.worstDepth, 0.001) << r.Describe();
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace alongmove {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

using Triangle = std::array<Vec3, 3>;

inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double length(Vec3 a) { return std::sqrt(dot(a, a)); }
// The unit vector along a, or +Z for a zero vector.
inline Vec3 unit(Vec3 a) {
  const double l = length(a);
  return l > 0 ? (1.0 / l) * a : Vec3{0, 0, 1};
}

// Flat: cornerRadius 0; ball: cornerRadius == radius; bull-nose: in between.
struct CheckerTool {
  double radius = 0;        // body radius R
  double cornerRadius = 0;  // rc
};

// Where the tool stands in the model's frame: its tip (the lowest point of its axis)
// and the unit direction from the tip up the tool.
struct ToolStance {
  Vec3 tip;
  Vec3 axis{0, 0, 1};
};

// One point of a toolpath in machine coordinates. `checked` false: the move that ends
// at this point (a rapid, a tool change) is not checked; the point still starts the
// next move.
struct MovePoint {
  double x = 0, y = 0, z = 0, a = 0;
  bool checked = true;
};

// The point a fraction t of the way along the move from p to q (linear in all four axes).
inline MovePoint Lerp(const MovePoint& p, const MovePoint& q, double t) {
  return {p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), p.z + t * (q.z - p.z), p.a + t * (q.a - p.a)};
}

// Turns a machine point into the tool's stance in the model's frame.
using MachineToModel = std::function<ToolStance(const MovePoint&)>;

// Three-axis machining: the model's frame is the machine's, the tool axis +Z; A is not read.
ToolStance ThreeAxisStance(const MovePoint& p);
// A 4th axis about X: the part turned by A degrees (times `aSign`, +1 or -1) about X
// under a tool along +Z, so that the machine's (x, y, z) and +Z, turned back by -A
// about X, are the tip and the axis in the model's frame.
ToolStance StanceTurnedAboutX(const MovePoint& p, double aSign = 1.0);

struct AlongMoveOptions {
  double sampleStep = 0.005;       // greatest distance between two samples of a move (at the tip)
  double countDeeperThan = 0.001;  // samples deeper than this are counted in samplesDeeper
  double window = 1.0;             // depths below -window are not resolved (reported as -window)
};

struct AlongMoveReport {
  double worstDepth = 0;          // the deepest sample's depth (<= 0: the whole path clears)
  std::size_t worstMove = 0;      // the move from point worstMove to worstMove + 1
  double worstAt = 0;             // where along it (0 at its start, 1 at its end)
  MovePoint worstPoint;           // the deepest sample in machine coordinates
  ToolStance worstStance;         // and in the model's frame
  std::size_t moves = 0;          // moves checked
  std::size_t samples = 0;        // samples checked (the points themselves included)
  std::size_t samplesDeeper = 0;  // samples deeper than options.countDeeperThan
  double deepestAtPoints = 0;     // the deepest depth at the path's own points only

  // One line: worst depth, where, counts.
  std::string Describe() const;
};

class AlongMoveChecker {
 public:
  // `allowance` grows the mesh (the stock left by a roughing pass; 0 in finishing).
  AlongMoveChecker(std::vector<Triangle> mesh, CheckerTool tool, double allowance);

  // How deep the grown mesh reaches into the tool at this stance (> 0), or minus how
  // far the tool could come down along its axis before touching it (not below -window).
  double Depth(const ToolStance& stance, double window = 1.0) const;
  // How far the tool must rise along its axis to clear the grown mesh (<= 0: minus how
  // far it could come down, not below -window): the tip plus this along the axis is the
  // tool's exact drop onto the mesh.
  double Rise(const ToolStance& stance, double window = 1.0) const;

  const std::vector<Triangle>& Mesh() const { return mesh_; }
  CheckerTool Tool() const { return tool_; }

  // Every move of the path sampled, in machine coordinates turned by `toModel`.
  AlongMoveReport CheckMoves(const std::vector<MovePoint>& path, const MachineToModel& toModel,
                             const AlongMoveOptions& options = {}) const;

 private:
  void near_triangles(const ToolStance& s, double below, std::vector<std::size_t>& out) const;
  double measure(const ToolStance& stance, double window, bool depth) const;

  std::vector<Triangle> mesh_;
  CheckerTool tool_;
  double allowance_;
  double inner_ = 0, tube_ = 0, reach_ = 0;  // flat core radius, tube radius, their sum
  // A uniform grid of cubes over the mesh's box, each listing the triangles whose box meets it.
  Vec3 lo_, hi_;
  double cell_ = 1;
  int n_[3]{1, 1, 1};
  std::vector<std::vector<std::size_t>> cells_;
  mutable std::vector<unsigned> stamp_;
  mutable unsigned epoch_ = 0;
};

}  // namespace alongmove
