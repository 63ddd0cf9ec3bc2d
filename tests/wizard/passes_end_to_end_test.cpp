// From a ring STL to an NC file through the wizard's logic: the tool step's records,
// the calculation, the NC files step with the example machines. Every file must pass
// a standard RS-274 interpreter, and no finishing point may lie where the ball would
// cut into the ring (checked with geometry of this test's own, from the mesh).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/mesh/mesh_drivers.h"
#include "model/wizard_state.h"
#include "post/machine_list.h"
#include "post/macro.h"
#include "tests/post/nc_writer_fixture.h"
#include "tests/support/along_move_check.h"
#include "tests/support/end_to_end_scale.h"
#include "tests/support/nc_moves.h"
#include "tests/support/pass_quality.h"
#include "tests/support/rs274.h"
#include "tests/support/shipped_road.h"
#include "tests/wizard/passes_fixture.h"
#include "wizard/calculation.h"
#include "wizard/nc_files.h"

namespace {

using namespace wizard;
namespace fs = std::filesystem;

struct P3 {
  double x, y, z;
};
P3 Sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

double SegmentDistance(P3 p, P3 a, P3 b) {
  const P3 ab = Sub(b, a);
  const double l2 = Dot(ab, ab);
  const double t = l2 > 0 ? std::clamp(Dot(Sub(p, a), ab) / l2, 0.0, 1.0) : 0.0;
  const P3 d = Sub(p, {a.x + t * ab.x, a.y + t * ab.y, a.z + t * ab.z});
  return std::sqrt(Dot(d, d));
}

// Distance of p from the triangle: from its plane when p projects inside it, else from
// the nearest edge.
double TriangleDistance(P3 p, const P3 (&v)[3]) {
  const P3 n = Cross(Sub(v[1], v[0]), Sub(v[2], v[0]));
  const double nl = std::sqrt(Dot(n, n));
  if (nl > 0) {
    bool inside = true;
    for (int k = 0; k < 3; ++k) inside = inside && Dot(Cross(Sub(v[(k + 1) % 3], v[k]), Sub(p, v[k])), n) >= 0;
    if (inside) return std::fabs(Dot(Sub(p, v[0]), n)) / nl;
  }
  return std::min({SegmentDistance(p, v[0], v[1]), SegmentDistance(p, v[1], v[2]), SegmentDistance(p, v[2], v[0])});
}

// The points of a ball-nose path whose ball (radius r, tip at the point) reaches into
// the mesh by more than `tol`. `flip` turns the mesh 180 degrees about X first.
int BallGouges(const std::vector<P3>& path, const StrokeList& mesh, double r, double tol, bool flip,
               std::string* first) {
  using Tri = std::array<P3, 3>;
  // The facets by the 1 mm squares of XY within r of them.
  std::map<std::pair<long, long>, std::vector<Tri>> buckets;
  auto key = [](double c) { return static_cast<long>(std::floor(c)); };
  for (const CStroke* s : mesh)
    for (const CEntity* e : s->m_entities) {
      if (e->m_kind != ENTITY_FACET) continue;
      Tri t;
      for (int k = 0; k < 3; ++k) {
        const geo_point_3f& v = e->m_facet.vertex[k];
        t[static_cast<std::size_t>(k)] = flip ? P3{v.x, -double(v.y), -double(v.z)} : P3{v.x, v.y, v.z};
      }
      const auto [x0, x1] = std::minmax({t[0].x, t[1].x, t[2].x});
      const auto [y0, y1] = std::minmax({t[0].y, t[1].y, t[2].y});
      for (long i = key(x0 - r); i <= key(x1 + r); ++i)
        for (long j = key(y0 - r); j <= key(y1 + r); ++j) buckets[{i, j}].push_back(t);
    }
  int gouges = 0;
  for (const P3& p : path) {
    const P3 centre{p.x, p.y, p.z + r};
    const auto it = buckets.find({key(p.x), key(p.y)});
    if (it == buckets.end()) continue;
    for (const Tri& t : it->second) {
      const P3 v[3] = {t[0], t[1], t[2]};
      if (TriangleDistance(centre, v) < r - tol) {
        if (gouges++ == 0 && first)
          *first = std::to_string(p.x) + " " + std::to_string(p.y) + " " + std::to_string(p.z);
        break;
      }
    }
  }
  return gouges;
}

std::vector<P3> PointsOf(const RasterPointList& path) {
  std::vector<P3> points;
  for (const RasterPoint& p : path) points.push_back({p.x, p.y, p.z});
  return points;
}

// The end points of the feed moves (G1) of an NC program, with `zOrigin` added back to Z.
std::vector<P3> FeedPoints(const std::string& program, double zOrigin) {
  std::vector<P3> points;
  P3 at{0, 0, 0};
  int motion = -1;
  std::size_t start = 0;
  while (start < program.size()) {
    std::size_t end = program.find('\n', start);
    if (end == std::string::npos) end = program.size();
    const std::string line = program.substr(start, end - start);
    start = end + 1;
    bool moved = false;
    for (std::size_t k = 0; k < line.size(); ++k) {
      const char letter = line[k];
      if (!std::isalpha(static_cast<unsigned char>(letter))) continue;
      char* stop = nullptr;
      const double v = std::strtod(line.c_str() + k + 1, &stop);
      if (stop == line.c_str() + k + 1) continue;
      if (letter == 'G' && (v == 0 || v == 1)) motion = static_cast<int>(v);
      if (letter == 'X') at.x = v, moved = true;
      if (letter == 'Y') at.y = v, moved = true;
      if (letter == 'Z') at.z = v + zOrigin, moved = true;
    }
    if (moved && motion == 1) points.push_back(at);
  }
  return points;
}

// Every rapid of an NC file runs at least the start distance above the highest point
// the file cuts, and at or above `stockPlane` (the start distance above the stock the
// passes start in). Returns how many rapids were checked.
int ExpectRapidsClear(const testsupport::NcMoves& moves, double startDist, double stockPlane) {
  double highest = -1e9;
  for (std::size_t i = 0; i < moves.points.size(); ++i)
    if (!moves.rapid[i]) highest = std::max(highest, moves.points[i].z);
  const double plane = std::max(highest + startDist, stockPlane) - 1e-4;  // the file's four decimals
  int rapids = 0;
  for (std::size_t i = 0; i < moves.points.size(); ++i) {
    if (!moves.rapid[i]) continue;
    ++rapids;
    EXPECT_GE(moves.points[i].z, plane) << "rapid " << i << " of " << moves.points.size() << ", highest cut " << highest
                                        << ", stock plane " << stockPlane;
  }
  return rapids;
}

class PassesEndToEnd : public wizardtest::WizardFixture {
 protected:
  void SetUp() override {
    WizardFixture::SetUp();
    g_units = UNITS_MM;
    nctest::CopyExampleMachines(folder);
    previousHooks_ = SetDocumentHooks(&saveDialog);
    win::set_launch_hook([](const std::vector<std::string>&, std::string*) { return true; });
    Load("band-binary.stl");
    doc.m_startDist = 2.0;
  }
  void TearDown() override {
    win::set_launch_hook({});
    SetDocumentHooks(previousHooks_);
    FreeMacroProgram();
    WizardFixture::TearDown();
  }

  // The calculation, then the NC files step with every computed pass on machine `row`.
  std::string CalculateAndWrite(int row, const std::string& name) {
    Calculate();
    NcFilesState nc;
    EXPECT_EQ(FillMachineList(nc), 2);
    nc.machine = row;
    SetComputedPasses(nc, ComputedPassNames(doc));
    std::vector<int> rows;
    for (int r = 0; r < static_cast<int>(nc.passes.size()); ++r) rows.push_back(r);
    const ChosenJobs jobs = JobsOfSelectedRows(doc, rows);
    EXPECT_EQ(jobs.jobs.size(), nc.passes.size());
    LoadMachineMacro(SelectedMachine(nc));
    saveDialog.answer = folder.file(name);
    EXPECT_TRUE(WriteNcFile(doc, nc, jobs.jobs, SelectedMachine(nc)));
    EXPECT_EQ(nc.created.PathOf(nc.createdSelection), folder.file(name));
    return folder.file(name);
  }

  void ExpectInterpreterAccepts(const std::string& nc) {
    const std::string program = testsupport::rs274();
    if (program.empty()) GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed";
    std::string log;
    EXPECT_EQ(testsupport::interpret_nc(program, nc, folder.dir().path(), &log), 0) << nc << "\n" << log;
  }

  // The calculation at the step's own safe height and Z origin (top).
  void Calculate() { ASSERT_TRUE(testsupport::CalculateAsTheStep(doc)); }

  // The NC files step with the example machines, machine `row` chosen and every
  // computed pass listed.
  NcFilesState NcStep(int row) {
    NcFilesState nc;
    EXPECT_EQ(FillMachineList(nc), 2);
    nc.machine = row;
    SetComputedPasses(nc, ComputedPassNames(doc));
    EXPECT_EQ(static_cast<int>(nc.passes.size()), g_nPassNumber);
    return nc;
  }
  // Record n alone written to the NC file `path`.
  bool PostRecord(NcFilesState& nc, int n, const std::string& path) {
    const ChosenJobs jobs = JobsOfSelectedRows(doc, {n - 1});
    LoadMachineMacro(SelectedMachine(nc));
    saveDialog.answer = path;
    return WriteNcFile(doc, nc, jobs.jobs, SelectedMachine(nc));
  }

  // Every computed pass written to an NC file of its own on machine `row`, read back
  // into moves and checked along every move: the tool of the pass, grown by its
  // allowance, stays out of the model to within the chord tolerance (and the file's
  // four decimals). Returns the reports by record.
  std::map<int, alongmove::AlongMoveReport> PostAndCheckEveryPass(int row, const std::string& stem,
                                                                  double shiftIntoPart = 0) {
    std::map<int, alongmove::AlongMoveReport> reports;
    NcFilesState nc = NcStep(row);
    for (int n = 1; n <= g_nPassNumber; ++n) {
      const MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(n)];
      SCOPED_TRACE("record " + std::to_string(n) + " \"" + op.name + "\"");
      const std::string path = folder.file(stem + "-" + std::to_string(n) + ".nc");
      if (!PostRecord(nc, n, path)) {
        ADD_FAILURE() << "no NC file for the pass";
        continue;
      }
      ExpectInterpreterAccepts(path);
      testsupport::NcMoves moves = testsupport::ReadNcMoves(testsupport::read_bytes(path));
      // A rotary pass of ring milling starts in the tube (style 0) or the ring's stock
      // cylinder: its rapids clear that as well as what the pass cuts.
      const bool rotaryPass = testsupport::IsRotaryPass(op.type);
      const double stock = g_nRingStyle == RING_ROTARY_ONLY ? g_dRotaryRadius : doc.m_stockRadius;
      const bool inStock = g_nMachiningType == MACHINING_RING && rotaryPass;
      EXPECT_GT(ExpectRapidsClear(moves, doc.m_startDist, inStock ? stock + doc.m_startDist : -1e9), 2);
      // The program starts on the part as held for side 1: a pass of side 2, or on the
      // mandrel (the rotary passes of ring styles 1 and 2), starts with a stop.
      const bool held = MeshOperationSide(op.type, n) == 2 ||
                        (rotaryPass && g_nMachiningType == MACHINING_RING && g_nRingStyle != RING_ROTARY_ONLY);
      EXPECT_EQ(moves.programStops, held ? 1 : 0);
      for (alongmove::MovePoint& p : moves.points) p.z -= shiftIntoPart;
      const alongmove::AlongMoveChecker checker(testsupport::MachineMesh(doc, op.type, n),
                                                {op.tool.bodyRadius, op.tool.cornerRadius},
                                                testsupport::IsRoughingPass(op.type) ? op.stockAllowance : 0.0);
      const alongmove::MachineToModel toModel = testsupport::PassToModel(op.type);
      const alongmove::AlongMoveReport r = checker.CheckMoves(moves.points, toModel, {.sampleStep = 0.02});
      EXPECT_GT(r.moves, 10u);
      reports[n] = r;
    }
    return reports;
  }
  testsupport::ProgramFolder folder;
  testsupport::FileDialogRecorder saveDialog;

 private:
  DocumentHooks* previousHooks_ = nullptr;
};

TEST_F(PassesEndToEnd, FrontAndBackWithTwoToolsNeverCutsIntoTheRing) {
  g_nSideMode = SIDE_FRONT_BACK;
  ChooseTools(2, "0.5", "0.2", "2");
  const std::string nc = CalculateAndWrite(0, "fronte-retro.nc");
  ASSERT_EQ(g_nPassNumber, 4);
  const std::string text = testsupport::read_bytes(nc);
  EXPECT_NE(text.find("M30"), std::string::npos);
  // Both sides in one file: the stop for the operator to turn the part, which the
  // interpreter accepts with the rest.
  EXPECT_EQ(testsupport::ReadNcMoves(text).programStops, 1);
  EXPECT_NE(text.find("M05\r\nM00 (GIRARE IL PEZZO: LATO 2)\r\n"), std::string::npos);
  ExpectInterpreterAccepts(nc);
  // The finishing passes: record 2 on side 1, record 4 on the model turned about X.
  for (int n : {2, 4}) {
    const RasterPointList* path = doc.m_meshOps[static_cast<std::size_t>(n)].points.get();
    ASSERT_NE(path, nullptr);
    EXPECT_GT(path->size(), 200u);
    std::string first;
    EXPECT_EQ(BallGouges(PointsOf(*path), doc.m_geometry, 0.3, 1e-3, n == 4, &first), 0)
        << "record " << n << " at " << first;
  }
}

TEST_F(PassesEndToEnd, OneSideOneToolOnTheGenericMill) {
  ChooseTools(1, "0.25", "0.25", "1");
  const std::string nc = CalculateAndWrite(0, "lato-1.nc");
  ASSERT_EQ(g_nPassNumber, 1);
  ExpectInterpreterAccepts(nc);
  // One level at the floor: the roughing follows the surface like a finish, never into
  // it; checked on the NC file's feed moves (Z from the top of the model).
  const std::vector<P3> feeds = FeedPoints(testsupport::read_bytes(nc), g_dZOrigin);
  EXPECT_GT(feeds.size(), 1000u);
  EXPECT_DOUBLE_EQ(g_dZOrigin, doc.m_maxZ);
  std::string first;
  EXPECT_EQ(BallGouges(feeds, doc.m_geometry, 0.5, 1e-3, false, &first), 0) << first;
  // The check does see a path 0.05 mm too deep.
  std::vector<P3> deeper = feeds;
  for (P3& p : deeper) p.z -= 0.05;
  EXPECT_GT(BallGouges(deeper, doc.m_geometry, 0.5, 1e-3, false, nullptr), 100);
}

TEST_F(PassesEndToEnd, RotaryWithTwoToolsOnTheRotaryMill) {
  LoadRingAlongX(MACHINING_ROTARY);
  ChooseTools(2, "0.5", "0.5", "2");
  const std::string nc = CalculateAndWrite(1, "rotativo.nc");
  ASSERT_EQ(g_nPassNumber, 2);
  EXPECT_NE(testsupport::read_bytes(nc).find(" A"), std::string::npos);
  ExpectInterpreterAccepts(nc);
}

// The settings a run is checked at: the shipped program folder's, and the same with a
// coarse raster (half a millimetre).
struct CheckedSettings {
  const char* name;
  double rasterPixs;  // 0: the shipped value
};
constexpr CheckedSettings kShipped{"shipped", 0};
constexpr CheckedSettings kCoarse{"coarse raster", 2};
// The reduced form of the sanitizer build checks the coarser model only.
const std::vector<CheckedSettings> kCheckedSettings = testsupport::EndToEndCases({kShipped, kCoarse}, {kCoarse});

void UseSettings(CKaratoolDoc& doc, const testsupport::ProgramFolder& folder, const CheckedSettings& s) {
  fs::copy_file(fs::path(KARATOOL_SOURCE_DIR) / "examples" / "KaratoolCAM.INI", folder.file("KaratoolCAM.INI"),
                fs::copy_options::overwrite_existing);
  doc.LoadSettings();
  if (s.rasterPixs > 0) g_camSettings.RasterPixs = s.rasterPixs;
}

// What a report may show: the tool no deeper than the chord tolerance, plus the file's
// rounding to four decimals.
void ExpectClear(const std::map<int, alongmove::AlongMoveReport>& reports, int passes) {
  EXPECT_EQ(static_cast<int>(reports.size()), passes);
  for (const auto& [n, r] : reports)
    EXPECT_LE(r.worstDepth, g_camSettings.Tolerance + 2e-4) << "record " << n << ": " << r.Describe();
}

// Every point of every file lies on the surface in the frame used here; the moves
// between them stay within the chord tolerance of it.
TEST_F(PassesEndToEnd, EveryPassOfTheThreeAxisAndRotaryRoadsClearsThePartAlongEveryMove) {
  for (const CheckedSettings& settings : kCheckedSettings) {
    // The band, and the openscad signet (its head up, a cross engraved in it) front and back.
    // One road per driver in the reduced form: the 3-D and the rotary raster.
    for (const char* road :
         testsupport::EndToEndCases<const char*>({"one side", "front and back", "rotary", "signet front and back"},
                                                 {"one side", "rotary"})) {
      SCOPED_TRACE(std::string(settings.name) + ", " + road);
      doc.FreeMeshOperationPaths();
      UseSettings(doc, folder, settings);
      const bool rotary = std::string(road) == "rotary";
      const bool signet = std::string(road).rfind("signet", 0) == 0;
      g_nSideMode = std::string(road).find("front and back") != std::string::npos ? SIDE_FRONT_BACK : SIDE_ONE;
      if (rotary) {
        LoadRingAlongX(MACHINING_ROTARY);
      } else {
        g_nMachiningType = MACHINING_3D;
        DeleteStrokes(doc.m_geometry);
        Load(signet ? "signet-x.stl" : "band-binary.stl");
      }
      ChooseTools(2, "0.5", "0.3", "2");
      Calculate();
      ExpectClear(PostAndCheckEveryPass(rotary ? 1 : 0, road), g_nSideMode == SIDE_FRONT_BACK ? 4 : 2);
    }
  }
}

// The check sees a path that reaches 0.1 mm into the part.
TEST_F(PassesEndToEnd, TheAlongMoveCheckSeesAFileShiftedIntoThePart) {
  UseSettings(doc, folder, kCoarse);
  ChooseTools(2, "0.5", "0.3", "2");
  Calculate();
  const auto reports = PostAndCheckEveryPass(0, "shifted", 0.1);
  ASSERT_EQ(reports.size(), 2u);
  for (const auto& [n, r] : reports) {
    EXPECT_GT(r.worstDepth, 0.09) << n;
    EXPECT_GT(r.samplesDeeper, 100u) << n;
  }
}

// How high the cusp between two rows of a ball of radius r stands when the rows lie
// `across` apart on the surface.
double Scallop(double r, double across) { return r - std::sqrt(r * r - across * across / 4); }

// Every finishing file of every road follows the surface: its points at the tool's exact
// drop within the chord tolerance (99 in a hundred; the pass's floor and the rows' ends,
// which the row assembly may raise to the next point of their row, aside; a few points
// where a face pass's rows end on the part stand higher), and on the surface the ball
// can reach, up to 60 degrees steep, no more left than the chord tolerance plus the cusp
// between rows one stepover apart across the slope (stepover / cos 60 on the surface),
// plus the file's four decimals, at 95 in a hundred sampled points. At 99 in a hundred
// it keeps within twice that; the few beyond stand under a row end raised at the edge of
// the pass.
// (The depth along the moves at these settings is checked by the tests above.)
TEST_F(PassesEndToEnd, FinishingAtTheShippedSettingsLeavesNoMoreThanTheToleranceAndTheScallop) {
  constexpr double kSteepest = 60.0, kDecimals = 1e-4;
  alongmove::MaterialLeftOptions left{.samples = 2000, .maxSlopeDegrees = kSteepest};
  // The roads of tests/support/shipped_road.h on the small signet band of
  // tests/fixtures/signet-band.scad, a 1 mm ball roughing and a 0.6 mm ball finishing
  // (under the sanitizers the first road alone).
  std::span<const testsupport::ShippedRoad> roads = testsupport::kShippedRoads;
  if (testsupport::kReducedEndToEnd) roads = roads.first(1);
  for (const testsupport::ShippedRoad& road : roads) {
    SCOPED_TRACE(road.name);
    doc.FreeMeshOperationPaths();
    UseSettings(doc, folder, kShipped);
    ASSERT_TRUE(testsupport::PrepareShippedRoad(doc, road,
                                                std::string(KARATOOL_TEST_FIXTURES) + "/signet-band-small.stl",
                                                wizardtest::BallTool("Sferica 1 mm", 0.5),
                                                wizardtest::BallTool("Sferica 0.6 mm", 0.3)));
    Calculate();
    NcFilesState nc = NcStep(road.machineRow);
    int finishing = 0;
    for (int n = 1; n <= g_nPassNumber; ++n) {
      const MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(n)];
      if (testsupport::IsRoughingPass(op.type)) continue;
      SCOPED_TRACE("record " + std::to_string(n) + " \"" + op.name + "\"");
      ++finishing;
      const std::string path = folder.file("shipped-" + std::to_string(n) + ".nc");
      ASSERT_TRUE(PostRecord(nc, n, path));
      const testsupport::PassQuality q = testsupport::MeasurePassFile(doc, n, testsupport::read_bytes(path),
                                                                      {.alongMoves = false, .left = left});
      const double tolerance = g_camSettings.Tolerance;
      const double margin = tolerance + Scallop(op.tool.cornerRadius, op.stepover / std::cos(kSteepest * M_PI / 180)) +
                            kDecimals;
      EXPECT_LE(q.aboveDrop.p99, tolerance + kDecimals) << q.Describe();
      EXPECT_GT(q.left.reachable, left.samples / 10) << q.Describe();
      EXPECT_LE(q.left.p95, margin) << q.Describe();
      EXPECT_LE(q.left.p99, 2 * margin) << q.Describe();
    }
    EXPECT_GE(finishing, 1);
  }
}

}  // namespace

namespace {

// The program stops (M00) of an NC program in order; each must follow the spindle's
// stop, with the coolant turned off at most once since the last cutting move.
std::vector<std::string> ProgramStops(const std::string& program) {
  std::vector<std::string> stops;
  std::vector<std::string> since;  // the lines since the last motion line
  std::size_t start = 0;
  while (start < program.size()) {
    std::size_t end = program.find('\n', start);
    if (end == std::string::npos) end = program.size();
    std::string line = program.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("M00", 0) == 0) {
      EXPECT_EQ(since.empty() ? std::string() : since.back(), "M05") << line;
      EXPECT_LE(std::count(since.begin(), since.end(), "M09"), 1) << line;
      stops.push_back(line);
    }
    if (line.find_first_of("XYZA") != std::string::npos && line.rfind("M00", 0) != 0) since.clear();
    since.push_back(line);
  }
  return stops;
}

// Ring milling in its three styles: the face step (styles 1 and 2) and the rotary step
// append their records, the calculation runs the face and rotary drivers, and the
// rotary mill's program passes the interpreter.
class RingEndToEnd : public PassesEndToEnd {
 protected:
  void SetUpRing(int style) {
    g_nRingStyle = style;
    LoadRingAlongX(MACHINING_RING);
    g_bRectangularStock = 0;
  }
  // The face step's Next with two ball tools.
  void ChooseFaceTools(wizard::ToolStepFields& rotary) {
    wizard::ToolStepFields face = wizard::FaceToolStepDefaults();
    wizard::InitToolStep(face);
    wizard::TakeTool(face, 1, wizardtest::BallTool("Sferica 1 mm", 0.5), doc.m_faceTool);
    wizard::ChooseTwoTools(face);
    wizard::TakeTool(face, 2, wizardtest::BallTool("Sferica 0.6 mm", 0.3), doc.m_faceTool);
    face.stepover1 = face.stepover2 = "0.5";
    ASSERT_FALSE(wizard::CheckToolStepNext(face).has_value());
    ASSERT_EQ(wizard::AppendFaceRecords(doc, face, rotary), 4);
  }
  // The tool steps of a ring style with two ball tools (the face step first for styles 1
  // and 2), each with a 0.5 mm stepover.
  void ChooseRingTools(int style) {
    wizard::ToolStepFields rotary = wizard::RotaryToolStepDefaults();
    wizard::InitToolStep(rotary);
    if (style > 0) {
      ChooseFaceTools(rotary);
    } else {
      wizard::TakeTool(rotary, 1, wizardtest::BallTool("Sferica 1 mm", 0.5), doc.m_rotaryTool);
      wizard::ChooseTwoTools(rotary);
      wizard::TakeTool(rotary, 2, wizardtest::BallTool("Sferica 0.6 mm", 0.3), doc.m_rotaryTool);
    }
    rotary.stepover1 = rotary.stepover2 = "0.5";
    ASSERT_FALSE(wizard::CheckToolStepNext(rotary).has_value());
    ASSERT_GT(wizard::AppendRotaryRecords(doc, rotary), 0);
  }
};

TEST_F(RingEndToEnd, EveryRingStyleToAnNcFile) {
  // The program stops where the part is held another way: turned for the other face,
  // then onto the mandrel for the rotary passes.
  const std::string turnTo1 = "M00 (GIRARE IL PEZZO: LATO 1)", turnTo2 = "M00 (GIRARE IL PEZZO: LATO 2)";
  const std::string mandrel = "M00 (MONTARE L'ANELLO SUL MANDRINO)";
  const struct {
    int style;
    std::vector<std::string> entries;
    std::vector<std::string> stops;
  } cases[] = {
      {0, {"Percorso rotativo - Ut. 1", "Percorso rotativo - Ut. 2"}, {}},
      {1,
       {"Percorso lato 1 - Ut. 1", "Percorso lato 2 - Ut. 1", "Percorso lato 1 - Ut. 2", "Percorso lato 2 - Ut. 2",
        "Percorso rotativo - Ut. 1", "Percorso rotativo - Ut. 2"},
       {turnTo2, turnTo1, turnTo2, mandrel}},
      {2,
       {"Percorso lato 1 - Ut. 1", "Percorso lato 2 - Ut. 1", "Percorso lato 1 - Ut. 2", "Percorso lato 2 - Ut. 2",
        "Percorso rotativo - Ut. 1"},
       {turnTo2, turnTo1, turnTo2, mandrel}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    doc.FreeMeshOperationPaths();
    SetUpRing(c.style);
    ChooseRingTools(c.style);
    const std::string nc = CalculateAndWrite(1, "anello-" + std::to_string(c.style) + ".nc");
    EXPECT_EQ(ComputedPassNames(doc), c.entries);
    EXPECT_TRUE(doc.m_workMesh.empty());
    for (int n = 1; n <= g_nPassNumber; ++n) EXPECT_NE(doc.m_meshOps[static_cast<std::size_t>(n)].points, nullptr) << n;
    ExpectInterpreterAccepts(nc);
    EXPECT_EQ(ProgramStops(testsupport::read_bytes(nc)), c.stops);
  }
  // A job list that starts on side 2 (the second face's finishing, then the rotary
  // finishing) starts with the turn.
  NcFilesState nc;
  EXPECT_EQ(FillMachineList(nc), 2);
  nc.machine = 1;
  SetComputedPasses(nc, ComputedPassNames(doc));
  const ChosenJobs jobs = JobsOfSelectedRows(doc, {3, 4});
  LoadMachineMacro(SelectedMachine(nc));
  saveDialog.answer = folder.file("lato-2-rotativo.nc");
  ASSERT_TRUE(WriteNcFile(doc, nc, jobs.jobs, SelectedMachine(nc)));
  EXPECT_EQ(ProgramStops(testsupport::read_bytes(folder.file("lato-2-rotativo.nc"))),
            (std::vector<std::string>{turnTo2, mandrel}));
}

}  // namespace

namespace {

// The face and rotary passes of every ring style, checked as the roads above.
TEST_F(RingEndToEnd, EveryPassOfEveryRingStyleClearsThePartAlongEveryMove) {
  for (const CheckedSettings& settings : kCheckedSettings) {
    // Style 1 runs both ring drivers, the faces and the partial rotary.
    for (int style : testsupport::EndToEndCases({0, 1, 2}, {1})) {
      SCOPED_TRACE(std::string(settings.name) + ", ring style " + std::to_string(style));
      doc.FreeMeshOperationPaths();
      UseSettings(doc, folder, settings);
      SetUpRing(style);
      ChooseRingTools(style);
      Calculate();
      ExpectClear(PostAndCheckEveryPass(1, "anello-" + std::to_string(style)), style == 0 ? 2 : style == 1 ? 6 : 5);
    }
  }
}

}  // namespace
