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
  static const char* const kNames[] = {"finishing rows",   "finishing columns", "finishing crosswise",
                                       "roughing",         "rotary finishing",  "rotary roughing",
                                       "face finishing",   "face roughing"};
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
        ok = CalcRotaryFinishing(doc);
        frames = {Frame::rotary};
        break;
      case Pass::rotaryRough:
        g_nMachiningType = MACHINING_ROTARY;
        ok = CalcRotaryRoughing(doc);
        frames = {Frame::rotary};
        break;
      case Pass::faceFinish:
        g_nMachiningType = MACHINING_ROTARY;
        ok = CalcFaceFinishing(doc);
        frames = {Frame::face1, Frame::face2};
        break;
      case Pass::faceRough:
        g_nMachiningType = MACHINING_ROTARY;
        ok = CalcFaceRoughing(doc);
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
      const AlongMoveReport r = check.CheckMoves(Moves(frame, *path, R), [frame](const MovePoint& m) {
        return StanceOf(frame, m);
      }, {.sampleStep = 0.02, .countDeeperThan = kTolerance, .window = 0.1});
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
void PrintTo(const Case& c, std::ostream* os) { *os << c.file << ", " << Name(c.pass) << ", " << Tools()[std::size_t(c.tool)].name; }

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
