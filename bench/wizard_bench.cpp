// The wizard's calculation step and NC files step on the 300,000-facet ring at a
// 0.02 mm stepover: 3-D milling front and back with two ball tools (roughing of five
// levels and finishing on each side, four passes), with one thread and with every
// core; then the NC file of those four passes for the generic 3-axis mill. The same
// calculation also runs at the shipped millimetre settings (examples/KaratoolCAM.INI:
// a 0.05 mm raster, tolerance 0.005, the fine stepover 0.08), with one thread and with
// every core.
//   Argument of the calculation: threads (0: every core). The calculations report
//   cpu_s, main_cpu_s and cores (bench/cpu_time.h), the points and NC lines of each
//   pass, a digest of the points (points_digest) and, per cell the part covers, the
//   grid fills' exact facet tests (tests_per_contact_cell: the cell's contact with the
//   facet worked out) and the cells they looked at for a facet (looks_per_contact_cell:
//   those the facet's bounds passed over too).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "bench/cpu_time.h"
#include "bench/ring_mesh.h"
#include "bench/wizard_setup.h"
#include "engine/mesh/mesh_state.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document_hooks.h"
#include "model/wizard_state.h"
#include "platform/win/launch.h"
#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"
#include "post/macro.h"
#include "wizard/calculation.h"
#include "wizard/nc_files.h"
#include "wizard/tool_steps.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAround = 600, kAcross = 250;  // 300,000 facets
constexpr double kGrid = 0.02;

using benchwizard::Ball;

struct Bench {
  // The raster step, the chord tolerance and the stepover of both tools.
  explicit Bench(double raster = kGrid, double tolerance = 0.001, const char* stepover = "0.02")
      : rasterPixs(1 / raster), tolerance(tolerance) {
    win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
    win::set_launch_hook([](const std::vector<std::string>&, std::string*) { return true; });
    StrokeList ring = benchring::make_ring(kAround, kAcross);
    doc.m_geometry.push_back(ring[0]);
    g_nMachiningType = MACHINING_3D;
    g_nSideMode = SIDE_FRONT_BACK;
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    g_dFloorZ = doc.m_minZ;
    g_dTopZ = doc.m_maxZ;
    doc.m_startDist = 2;
    g_units = UNITS_MM;
    wizard::ToolStepFields f = wizard::RotaryToolStepDefaults();
    wizard::InitToolStep(f);
    wizard::TakeTool(f, 1, Ball("Sferica 1 mm", 0.5), doc.m_rotaryTool);
    wizard::ChooseTwoTools(f);
    wizard::TakeTool(f, 2, Ball("Sferica 0.6 mm", 0.3), doc.m_rotaryTool);
    f.stepover1 = f.stepover2 = stepover;
    f.passes = "5";
    f.stockAllowance = "0.1";
    wizard::AppendRotaryRecords(doc, f);
    // A program folder with the example machines, and the file to write.
    folder = benchwizard::ProgramFolderWithExamples();
    saveAs.path = (folder / "anello.nc").string();
    SetDocumentHooks(&saveAs);
  }
  bool Calculate(int threads) {
    g_meshEngine.gridThreads = threads;
    g_camSettings.RasterPixs = rasterPixs;
    g_camSettings.Tolerance = tolerance;
    wizard::CalculationState calc;
    return wizard::RunCalculation(doc, wizard::CalculationInputs{.safeHeight = "2.0"}, calc);
  }

  double rasterPixs, tolerance;
  CKaratoolDoc doc;
  fs::path folder;
  benchwizard::SaveAs saveAs;
};

Bench& TheBench() {
  static Bench* b = new Bench();
  return *b;
}

// The ring at the shipped millimetre settings.
Bench& TheShippedBench() {
  static Bench* b = new Bench(0.05, 0.005, "0.080");
  return *b;
}

std::size_t PointCount(const CKaratoolDoc& doc) {
  std::size_t n = 0;
  for (int k = 1; k <= doc.m_nMeshOps; ++k) n += doc.m_meshOps[static_cast<std::size_t>(k)].points->size();
  return n;
}

// A digest of every point of every pass (their coordinates' bits and kinds, in order):
// two builds whose calculations agree bit for bit report the same one. 32 bits, so that
// the counter holds it exactly.
double PointsDigest(const CKaratoolDoc& doc) {
  std::uint64_t h = 1469598103934665603ull;
  auto mix = [&](std::uint64_t v) {
    for (int b = 0; b < 8; ++b, v >>= 8) h = (h ^ (v & 0xff)) * 1099511628211ull;
  };
  for (int k = 1; k <= doc.m_nMeshOps; ++k) {
    const RasterPath& points = doc.m_meshOps[static_cast<std::size_t>(k)].points;
    if (!points) continue;
    mix(points->size());
    for (const RasterPoint& p : *points) {
      mix(std::bit_cast<std::uint64_t>(p.x));
      mix(std::bit_cast<std::uint64_t>(p.y));
      mix(std::bit_cast<std::uint64_t>(p.z));
      mix(static_cast<std::uint32_t>(p.kind));
    }
  }
  return double((h ^ (h >> 32)) & 0xffffffffull);
}

// The points of each pass, and the lines of its NC file written alone for the generic
// 3-axis mill: counters points_N and nc_lines_N for the passes N = 1 ...
void PassCounters(Bench& b, benchmark::State& state) {
  wizard::NcFilesState nc;
  wizard::FillMachineList(nc);
  for (int k = 1; k <= b.doc.m_nMeshOps; ++k) {
    const std::string n = std::to_string(k);
    state.counters["points_" + n] = double(b.doc.m_meshOps[static_cast<std::size_t>(k)].points->size());
    const wizard::ChosenJobs jobs = wizard::JobsOfSelectedRows(b.doc, {k - 1});
    wizard::LoadMachineMacro(wizard::SelectedMachine(nc));
    if (!wizard::WriteNcFile(b.doc, nc, jobs.jobs, wizard::SelectedMachine(nc))) continue;
    std::ifstream file(b.saveAs.path, std::ios::binary);
    const auto lines = std::count(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>(), '\n');
    state.counters["nc_lines_" + n] = double(lines);
  }
}

// Counts the grid fills' work while it lives.
class FillCounting {
 public:
  FillCounting() { g_meshEngine.fillTally = &tally_; }
  ~FillCounting() { g_meshEngine.fillTally = nullptr; }
  void Report(benchmark::State& state) const {
    const double cells = double(tally_.contactCells.load());
    state.counters["tests_per_contact_cell"] = cells > 0 ? double(tally_.tests.load()) / cells : 0.0;
    state.counters["looks_per_contact_cell"] = cells > 0 ? double(tally_.looks.load()) / cells : 0.0;
  }

 private:
  FillTally tally_;
};

// The whole calculation, timed as the program runs it; the fill's tests are then
// counted in one more calculation of its own, outside the time (counting makes the fill
// take the counting drop).
void TimeCalculation(Bench& b, benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  {
    benchcpu::CpuClock clock;
    for (auto _ : state)
      if (!b.Calculate(threads)) state.SkipWithError("calculation failed");
    clock.Report(state);
  }
  state.counters["points"] = double(PointCount(b.doc));
  state.counters["points_digest"] = PointsDigest(b.doc);
  PassCounters(b, state);
  {
    FillCounting counting;
    if (!b.Calculate(threads)) state.SkipWithError("calculation failed");
    counting.Report(state);
  }
  state.SetLabel(threads ? "1 thread" : std::to_string(std::thread::hardware_concurrency()) + " threads");
}

void BM_CalculationFrontAndBack(benchmark::State& state) { TimeCalculation(TheBench(), state); }

void BM_CalculationAtShippedSettings(benchmark::State& state) { TimeCalculation(TheShippedBench(), state); }

void BM_NcFileOfTheFourPasses(benchmark::State& state) {
  Bench& b = TheBench();
  if (!b.Calculate(0)) {
    state.SkipWithError("calculation failed");
    return;
  }
  wizard::NcFilesState nc;
  wizard::FillMachineList(nc);
  const wizard::ChosenJobs jobs = wizard::JobsOfSelectedRows(b.doc, {0, 1, 2, 3});
  for (auto _ : state) {
    wizard::LoadMachineMacro(wizard::SelectedMachine(nc));
    if (!wizard::WriteNcFile(b.doc, nc, jobs.jobs, wizard::SelectedMachine(nc))) state.SkipWithError("not written");
  }
  state.counters["points"] = double(PointCount(b.doc));
  state.counters["bytes"] = double(fs::file_size(b.saveAs.path));
}

BENCHMARK(BM_CalculationFrontAndBack)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CalculationAtShippedSettings)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_NcFileOfTheFourPasses)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
