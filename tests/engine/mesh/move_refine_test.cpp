// Every straight move of every mesh pass, checked along its length with the
// along-move checker in the model's own frame: three-axis rows and columns, roughing
// levels, rotary passes and both ring faces, with flat, bull-nose and ball tools, on
// the fixture rings and on a signet with an engraved bezel and a prong ring with a
// 0.35 mm groove, at a 1 mm and a 2 mm raster, where the chords between points are long.
// The tool must stay outside the model grown by the pass's allowance to within the
// chord tolerance.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/mesh/mesh_drivers.h"
#include "engine/mesh/raster_pass.h"
#include "model/placement.h"
#include "model/stl_file.h"
#include "tests/engine/mesh/mesh_support.h"
#include "tests/engine/mesh/ring_fixtures.h"
#include "tests/support/along_move_check.h"
#include "tests/support/end_to_end_scale.h"

namespace {

using namespace meshtest;
using alongmove::AlongMoveChecker;
using alongmove::AlongMoveReport;
using alongmove::MovePoint;
using alongmove::ToolStance;
using alongmove::Vec3;

// A chord tolerance of a thousandth of an inch.
constexpr double kTolerance = 0.0254;

std::vector<alongmove::Triangle> TrianglesOf(const StrokeList& model) {
  std::vector<alongmove::Triangle> out;
  for (const FacetGeometry& g : FacetsOf(model)) {
    alongmove::Triangle t;
    for (int k = 0; k < 3; ++k) t[std::size_t(k)] = {g.vertex[k].x, g.vertex[k].y, g.vertex[k].z};
    out.push_back(t);
  }
  return out;
}

// How a pass's points stand as a machine runs them, and where that puts the tool in
// the model's frame (the ring's axis along X for rotary and face work; arc length y is
// the angle y / R from +Z towards +Y).
enum class Frame { threeAxis, rotary, face1, face2 };

MovePoint MachinePoint(Frame frame, const RasterPoint& p, double R) {
  if (frame == Frame::threeAxis) return {p.x, p.y, p.z, 0};
  return {p.x, 0, p.z, p.y / R};  // A in radians
}

ToolStance StanceOf(Frame frame, const MovePoint& m) {
  const Vec3 radial{0, std::sin(m.a), std::cos(m.a)};
  switch (frame) {
    case Frame::threeAxis:
      return alongmove::ThreeAxisStance(m);
    case Frame::rotary:
      return {{m.x, m.z * radial.y, m.z * radial.z}, radial};
    case Frame::face1:  // x the distance from the axis, the tool from -X
      return {{-m.z, m.x * radial.y, m.x * radial.z}, {-1, 0, 0}};
    case Frame::face2:
      break;
  }
  return {{m.z, -m.x * radial.y, -m.x * radial.z}, {1, 0, 0}};
}

// The path as moves; the first point of a roughing level is reached by a rapid.
std::vector<MovePoint> Moves(Frame frame, const RasterPointList& path, double R) {
  std::vector<MovePoint> out;
  for (const RasterPoint& p : path) {
    out.push_back(MachinePoint(frame, p, R));
    out.back().checked = p.kind != 3;
  }
  return out;
}

struct ToolCase {
  ToolRecord record;
  alongmove::CheckerTool check;
  const char* name;
};

std::vector<ToolCase> Tools() {
  return {{BallTool(0.5), {0.5, 0.5}, "ball"},
          {FlatTool(0.5), {0.5, 0.0}, "flat"},
          {BullNoseTool(0.75, 0.25), {0.75, 0.25}, "bull-nose"}};
}

enum class Pass { finish, finishColumns, finishCrosswise, rough, rotaryFinish, rotaryRough, faceFinish, faceRough };

const char* Name(Pass p) {
  static const char* const kNames[] = {"finishing rows",   "finishing columns", "finishing crosswise", "roughing",
                                       "rotary finishing", "rotary roughing",   "face finishing",      "face roughing"};
  return kNames[static_cast<int>(p)];
}

class MoveRefineTest : public MeshFixture {
 protected:
  void SetUp() override {
    MeshFixture::SetUp();
    g_camSettings.Tolerance = kTolerance;
    g_camSettings.RotaryOffset = 2.54;
    g_camSettings.RasterPixs = 1;
  }
  void Load(const char* name, bool onAxis) {
    DeleteStrokes(doc.m_geometry);
    ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/" + name, doc.m_geometry).status, StlStatus::ok);
    if (onAxis) RotateModel(doc.m_geometry, 1, 90.0);
  }

  // Runs the pass on the model in doc.m_geometry and returns the worst report of the
  // toolpaths it filled (side 1 and, for the faces, side 2).
  AlongMoveReport Run(Pass pass, const ToolCase& t, double stepover, std::string* what) {
    doc.FreeMeshOperationPaths();
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    const double R = doc.m_stockRadius;
    const bool roughing = pass == Pass::rough || pass == Pass::rotaryRough || pass == Pass::faceRough;
    const double allowance = roughing ? 0.2 : 0.0;
    for (MeshOperation* op : {&doc.m_roughOp, &doc.m_rotaryFinishOp, &doc.m_finishOp}) {
      op->tool = t.record;
      op->stepover = stepover;
      op->passes = 3;
      op->stockAllowance = allowance;
      op->crosswise = pass == Pass::finishCrosswise ? 1 : 0;
      op->column = pass == Pass::finishColumns ? 1 : 0;
    }
    g_nPassNumber = 1;
    g_nMachiningType = MACHINING_3D;
    g_bRectangularStock = 1;
    g_dFloorZ = doc.m_minZ;
    g_dStockWidth = doc.m_maxX - doc.m_minX + 1;
    g_dRotaryRadius = R + 0.5;
    char ok = 0;
    std::vector<Frame> frames{Frame::threeAxis};
    switch (pass) {
      case Pass::finish:
      case Pass::finishColumns:
      case Pass::finishCrosswise:
        ok = CalcFinishPass(doc, doc.m_geometry, nullptr, MeshPassInput::Current());
        break;
      case Pass::rough:
        ok = CalcRoughPass(doc, doc.m_geometry, nullptr, MeshPassInput::Current());
        break;
      case Pass::rotaryFinish:
        g_nMachiningType = MACHINING_ROTARY;
        ok = RunDriver(CalcRotaryFinishing, doc);
        frames = {Frame::rotary};
        break;
      case Pass::rotaryRough:
        g_nMachiningType = MACHINING_ROTARY;
        ok = RunDriver(CalcRotaryRoughing, doc);
        frames = {Frame::rotary};
        break;
      case Pass::faceFinish:
        g_nMachiningType = MACHINING_ROTARY;
        ok = RunDriver(CalcFaceFinishing, doc);
        frames = {Frame::face1, Frame::face2};
        break;
      case Pass::faceRough:
        g_nMachiningType = MACHINING_ROTARY;
        ok = RunDriver(CalcFaceRoughing, doc);
        break;
    }
    *what = std::string(Name(pass)) + ", " + t.name + ", raster " + std::to_string(1 / g_camSettings.RasterPixs);
    AlongMoveReport worst;
    worst.worstDepth = -1;
    EXPECT_EQ(ok, 1) << *what;
    if (ok != 1) return worst;
    // Face roughing runs as three-axis work on the model turned a quarter turn about Y,
    // then half a turn about X for side 2: the checker sees the model turned alike.
    std::vector<std::vector<alongmove::Triangle>> meshes;
    if (pass == Pass::faceRough) {
      StrokeList turned;
      CopyModelTriangles(doc.m_geometry, turned);
      RotateModel(turned, 1, 90.0);
      meshes.push_back(TrianglesOf(turned));
      RotateModel(turned, 0, 180.0);
      meshes.push_back(TrianglesOf(turned));
      DeleteStrokes(turned);
      frames = {Frame::threeAxis, Frame::threeAxis};
    } else {
      meshes.assign(frames.size(), TrianglesOf(doc.m_geometry));
    }
    for (std::size_t side = 0; side < frames.size(); ++side) {
      const AlongMoveChecker check(meshes[side], t.check, allowance);
      const RasterPointList* path = doc.m_meshOps[side + 1].points.get();
      EXPECT_NE(path, nullptr) << *what;
      if (!path) continue;
      const Frame frame = frames[side];
      const AlongMoveReport r = check.CheckMoves(Moves(frame, *path, R),
                                                 [frame](const MovePoint& m) { return StanceOf(frame, m); },
                                                 {.sampleStep = 0.02, .countDeeperThan = kTolerance, .window = 0.1});
      if (r.worstDepth > worst.worstDepth) worst = r;
    }
    return worst;
  }
};

// A little over the tolerance: the checker's samples see the dip between the engine's
// at up to the chord of a 0.02 mm step.
constexpr double kAllowed = kTolerance + 0.002;

struct Case {
  const char* file;
  bool onAxis;  // the ring's axis turned onto X (rotary and face work)
  Pass pass;
  int tool;  // of Tools()
  double stepover;
};

// Every kind of pass, every tool, the fixture band and the two rings made for these tests.
const Case kCases[] = {
    {"band-binary.stl", false, Pass::finish, 0, 1.016},
    {"band-binary.stl", false, Pass::rough, 1, 1.016},
    {"signet.stl", false, Pass::finish, 1, 0.5},
    {"signet.stl", false, Pass::finishColumns, 2, 0.5},
    {"signet.stl", false, Pass::finishCrosswise, 0, 1.016},
    {"signet.stl", false, Pass::rough, 0, 0.5},
    {"prong-ring.stl", false, Pass::finish, 0, 0.5},
    {"prong-ring.stl", false, Pass::rough, 2, 0.5},
    {"band-binary.stl", true, Pass::faceRough, 0, 0.5},
    {"signet.stl", true, Pass::rotaryFinish, 0, 0.5},
    {"signet.stl", true, Pass::rotaryRough, 2, 0.5},
    {"signet.stl", true, Pass::faceFinish, 1, 0.5},
    {"signet.stl", true, Pass::faceRough, 0, 0.5},
    {"prong-ring.stl", true, Pass::rotaryFinish, 1, 0.5},
    {"prong-ring.stl", true, Pass::faceFinish, 2, 0.5},
    {"prong-ring.stl", true, Pass::rotaryRough, 0, 0.5},
};

// Shown by name (the test runner's names must not hold addresses).
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.file << ", " << Name(c.pass) << ", " << Tools()[std::size_t(c.tool)].name;
}

// One case a test, so that each runs (and is timed) on its own.
class MoveRefineCaseTest : public MoveRefineTest, public ::testing::WithParamInterface<std::tuple<Case, double>> {};

TEST_P(MoveRefineCaseTest, NoMoveCutsThePart) {
  const auto& [c, pixs] = GetParam();
  Load(c.file, c.onAxis);
  g_camSettings.RasterPixs = pixs;
  std::string what;
  const AlongMoveReport r = Run(c.pass, Tools()[std::size_t(c.tool)], c.stepover, &what);
  EXPECT_LE(r.worstDepth, kAllowed) << c.file << ", " << what << ": " << r.Describe();
}

// A test's name: the case's model, pass, tool and raster.
std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, double>>& info) {
  const Case& c = std::get<0>(info.param);
  std::string name = std::to_string(info.index) + "_" + c.file + "_" + Name(c.pass) + "_" +
                     Tools()[std::size_t(c.tool)].name + (std::get<1>(info.param) < 1 ? "_2mm" : "_1mm");
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// A 1 mm and a 2 mm raster: the coarser the raster, the longer the chords. The reduced
// form of the sanitizer build runs the coarser one.
INSTANTIATE_TEST_SUITE_P(EveryPassAndTool, MoveRefineCaseTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(testsupport::EndToEndCases({1.0, 0.5}, {0.5}))),
                         CaseName);

}  // namespace

// ---- Exact drops -------------------------------------------------------------------------

// At the shipped millimetre settings (a 0.05 raster, tolerance 0.005, a 0.5 mm ball)
// and at the stepovers that are no multiple of the raster (fine 0.08 and coarse 0.4),
// every point of the signet's finishing rows stands on the ball's exact drop at its
// own X, Y: neither in the part nor above it by more than the tolerance. The rows'
// ends are left out (the assembly lifts an end level with its neighbour), the corners
// of steps (where the surface falls away within a hair's breadth) and the floor,
// which is no drop.
TEST_F(MoveRefineTest, EveryPointIsTheExactDropWhateverTheStepover) {
  Load("signet.stl", false);
  constexpr double kShipped = 0.005;
  g_camSettings.Tolerance = kShipped;
  g_camSettings.RasterPixs = 20;
  const AlongMoveChecker check(TrianglesOf(doc.m_geometry), {0.25, 0.25}, 0.0);
  for (double stepover : {0.08, 0.4}) {
    doc.FreeMeshOperationPaths();
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    doc.m_finishOp.tool = BallTool(0.25);
    doc.m_finishOp.stepover = stepover;
    g_nPassNumber = 1;
    g_nMachiningType = MACHINING_3D;
    g_bRectangularStock = 1;
    g_dFloorZ = doc.m_minZ;
    ASSERT_EQ(CalcFinishPass(doc, doc.m_geometry, nullptr, MeshPassInput::Current()), 1);
    const RasterPointList& path = *doc.m_meshOps[1].points;
    std::size_t checked = 0, off = 0;
    double worst = 0;
    for (std::size_t k = 1; k + 1 < path.size(); ++k) {
      const RasterPoint& p = path[k];
      if (path[k - 1].y != p.y || path[k + 1].y != p.y || p.z < g_dFloorZ + 0.01) continue;
      // The corner of a step, where the surface falls away faster than any chord can
      // follow it (the rim of the ring): up first, then across, and down.
      if (path[k - 1].x == p.x || path[k + 1].x == p.x) continue;
      const double depth = check.Depth({{p.x, p.y, p.z}});
      ++checked;
      off += std::fabs(depth) > kShipped ? 1 : 0;
      worst = std::max(worst, std::fabs(depth));
    }
    EXPECT_GT(checked, 1000u) << "stepover " << stepover;
    EXPECT_EQ(off, 0u) << "stepover " << stepover << ": worst " << worst << " from the drop";
  }
}

// ---- Planes -------------------------------------------------------------------------------

namespace {

// A plane rising along X at `degrees` (z = x tan a), wider than the envelope
// [0, 4] x [0, 2] by more than any tool's reach, finished in rows along X: the tool
// stands on the plane at the same height above it everywhere, so every row is one
// straight move whatever the slope, and every point lies on the line of the tip:
// z = x tan a + (R - rc) tan a + rc (1 / cos a - 1) (the flat tool touches with its
// rim uphill, the ball with its sphere, the bull-nose with its torus).
struct RampCase {
  double degrees;
  int tool;  // of RampTools()
  double tolerance;
};

struct RampTool {
  ToolRecord record;
  double R, rc;
  const char* name;
};

std::vector<RampTool> RampTools() {
  return {{FlatTool(0.25), 0.25, 0.0, "flat"},
          {BullNoseTool(0.5, 0.2), 0.5, 0.2, "bullnose"},
          {BallTool(0.25), 0.25, 0.25, "ball"}};
}

class PlaneRampTest : public MeshFixture, public ::testing::WithParamInterface<RampCase> {};

TEST_P(PlaneRampTest, EachRowIsOneMoveOnTheTipLine) {
  const RampCase c = GetParam();
  const RampTool t = RampTools()[std::size_t(c.tool)];
  const double a = c.degrees * GEO_PI / 180.0, slope = std::tan(a);
  auto* s = new CStroke;
  // Its two facets meet on a diagonal that passes beyond the envelope's reach.
  const float x0 = -2, x1 = 6, y0 = -40, y1 = 4;
  const float z0 = float(x0 * slope), z1 = float(x1 * slope);
  s->m_entities.push_back(FacetEntity(Tri({x0, y0, z0}, {x1, y0, z1}, {x1, y1, z1})));
  s->m_entities.push_back(FacetEntity(Tri({x0, y0, z0}, {x1, y1, z1}, {x0, y1, z0})));
  StrokeList model;
  model.push_back(s);
  SetEnvelope(0, 0, -1, 4, 2, z1 + 1);
  doc.m_finishOp.tool = t.record;
  doc.m_finishOp.stepover = 0.4;
  passInput.rasterPixs = 20;  // a raster of 0.05
  passInput.tolerance = c.tolerance;
  passInput.floorZ = -1;
  passInput.passNumber = 1;
  ASSERT_EQ(CalcFinishPass(doc, model, nullptr, passInput), 1);
  DeleteStrokes(model);
  const RasterPointList& path = *doc.m_meshOps[1].points;
  // The tip line as the drop sees the plane (its vertices are floats).
  const double lift = (t.R - t.rc) * slope + t.rc * (1.0 / std::cos(a) - 1.0);
  const double rise = (double(z1) - double(z0)) / (double(x1) - double(x0));
  auto tip = [&](double x) { return double(z0) + (x - x0) * rise + lift; };
  // The points of each row in their order (no link between two rows needs one).
  std::vector<std::vector<RasterPoint>> rows(6);
  for (const RasterPoint& p : path) {
    const double row = p.y / 0.4;
    ASSERT_NEAR(row, std::round(row), 1e-9) << "a point between the rows at y " << p.y;
    rows[std::size_t(std::lround(row))].push_back(p);
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::vector<RasterPoint>& row = rows[r];
    // The row's two ends; the assembly lifts an end that lies more than three
    // tolerances below its neighbour to the neighbour's height (a lead-in and a
    // lead-out level with the row), which may add one point at each end.
    ASSERT_GE(row.size(), 2u) << "row " << r;
    EXPECT_LE(row.size(), 4u) << "row " << r;
    for (std::size_t k = 0; k < row.size(); ++k) {
      const RasterPoint& p = row[k];
      const bool end = k == 0 || k + 1 == row.size();
      const double lifted = p.x + (p.x < 2 ? 0.05 : -0.05);  // the grid point next to an end
      if (end && std::fabs(p.z - tip(lifted)) <= c.tolerance) continue;
      EXPECT_NEAR(p.z, tip(p.x), c.tolerance) << "row " << r << ", at x " << p.x;
    }
  }
}

std::string RampName(const ::testing::TestParamInfo<RampCase>& info) {
  const RampCase& c = info.param;
  return std::to_string(int(c.degrees)) + "deg_" + RampTools()[std::size_t(c.tool)].name +
         (c.tolerance < 0.001 ? "_tight" : "_shipped");
}

std::vector<RampCase> RampCases() {
  std::vector<RampCase> cases;
  for (double degrees : {0.0, 30.0, 45.0, 60.0, 75.0, 85.0})
    for (int tool = 0; tool < 3; ++tool)
      for (double tolerance : {0.005, 0.0001}) cases.push_back({degrees, tool, tolerance});
  return cases;
}

// The shipped tolerance and a much tighter one: a tighter tolerance never leaves the
// tool higher.
INSTANTIATE_TEST_SUITE_P(SlopesToolsAndTolerances, PlaneRampTest, ::testing::ValuesIn(RampCases()), RampName);

}  // namespace
