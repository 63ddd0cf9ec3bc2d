// Mesh machining on a ring of 300,000 facets over a 0.02 mm grid: the height grid
// alone (banded against the plain serial drop), whole finishing and 5-level roughing
// passes, three-axis, rotary and ring faces, with one thread and with every core; and
// a three-axis finishing pass on a ring of 3,000,000 facets over a 0.05 mm grid; and
// the facet orientation of the 300,000-facet ring, and the facet tables of its first
// pass with their progress reports.
//   Arguments: tool (0 ball r 0.5, 1 flat r 0.5, 2 bull-nose r 0.5 corner 0.2),
//   threads (0: every core).
// The passes report cpu_s, main_cpu_s and cores (bench/cpu_time.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "bench/cpu_time.h"
#include "bench/ring_mesh.h"
#include "engine/mesh/facet_orientation.h"
#include "engine/mesh/height_grid.h"
#include "engine/mesh/mesh_drivers.h"
#include "engine/mesh/mesh_state.h"
#include "engine/mesh/raster_pass.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "tests/engine/mesh/reference_fill.h"

namespace {

constexpr int kAround = 600, kAcross = 250;  // 300,000 facets
constexpr double kGrid = 0.02;

ToolRecord BenchTool(int which) {
  ToolRecord t = MakeEmptyTool();
  t.bodyRadius = t.tipRadius = 0.5;
  t.bodyDiameter = t.bodyDiameter2 = 1.0;
  t.cornerRadius = which == 0 ? 0.5 : (which == 1 ? 0.0 : 0.2);
  return t;
}

const char* kToolNames[] = {"ball", "flat", "bull-nose"};

// One document with the ring: lying flat (three-axis) or with its axis along X (rotary).
struct Bench {
  explicit Bench(bool rotary, int around = kAround, int across = kAcross, double grid = kGrid) : grid(grid) {
    win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
    ring = benchring::make_ring(around, across);
    doc.m_geometry.push_back(ring[0]);
    ring.clear();
    g_nMachiningType = rotary ? MACHINING_ROTARY : MACHINING_3D;
    if (rotary) RotateModel(doc.m_geometry, 1, 90.0);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    // The facets a pass drops: all of them, whichever way they face.
    for (const CStroke* s : doc.m_geometry)
      for (const CEntity* e : s->m_entities) facets.push_back(e->m_facet);
  }
  void prepare(int tool, int threads) {
    g_camSettings.RasterPixs = 1 / grid;
    g_meshEngine.gridThreads = threads;
    g_dFloorZ = doc.m_minZ;
    g_dStockWidth = doc.m_maxX - doc.m_minX + 1;
    g_dRotaryRadius = doc.m_stockRadius + 0.5;
    g_nPassNumber = 1;
    for (MeshOperation* op : {&doc.m_finishOp, &doc.m_roughOp, &doc.m_rotaryFinishOp}) {
      op->tool = BenchTool(tool);
      op->stepover = grid;
      op->passes = 5;
    }
  }
  double grid;
  CKaratoolDoc doc;
  StrokeList ring;
  std::vector<FacetGeometry> facets;
};

Bench& Flat() {
  static Bench* b = new Bench(false);
  return *b;
}
Bench& Rotary() {
  static Bench* b = new Bench(true);
  return *b;
}
Bench& Large() {
  static Bench* b = new Bench(false, 2000, 750, 0.05);  // 3,000,000 facets
  return *b;
}

void Label(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(1));
  state.SetLabel(std::string(kToolNames[state.range(0)]) + ", " +
                 (threads ? std::to_string(threads) + " thread"
                          : std::to_string(std::thread::hardware_concurrency()) + " threads"));
}

// The finishing grid of the flat ring, dropped afresh at each iteration by `drop`.
template <class Drop>
void RunGrid(benchmark::State& state, int threads, Drop drop) {
  Bench& b = Flat();
  b.prepare(static_cast<int>(state.range(0)), threads);
  PrepareMeshPass(b.doc, b.doc.m_finishOp, false, MeshPassInput::Current());
  double step = kGrid;
  b.doc.m_dRasterStep = kGrid;
  AllocHeightGrid(b.doc, SWEEP_ROWS, &step);
  const DropTool tool = MakeDropTool(b.doc.m_machTool);
  const HeightGridFrame g = CurrentHeightGrid(b.doc);
  const std::uint64_t cells = (g.nx + 1ull) * (g.ny + 1ull);
  for (auto _ : state) {
    state.PauseTiming();
    for (std::uint64_t k = 0; k < cells; ++k) g.cells[k].z = -1000000.0;
    state.ResumeTiming();
    drop(g, tool, b.facets);
  }
  state.counters["cells"] = double(cells);
  FreeHeightGrid();
  Label(state);
}

// The facets prepared and dropped in bands.
void BM_FinishGrid(benchmark::State& state) {
  RunGrid(state, static_cast<int>(state.range(1)),
          [](const HeightGridFrame& g, const DropTool& tool, const std::vector<FacetGeometry>& facets) {
            const std::vector<DropFacet> prepared = meshtest::Prepared(tool, facets);
            FillHeightGrid(g, tool, prepared, g_meshEngine.gridThreads, [](double) { return false; });
          });
}

// The same grid by the plain serial drop.
void BM_FinishGridReference(benchmark::State& state) { RunGrid(state, 1, meshtest::ReferenceFill); }

template <char (*Pass)(CKaratoolDoc&, const StrokeList&), Bench& (*Model)() = Flat>
void BM_Pass(benchmark::State& state) {
  Bench& b = Model();
  benchcpu::CpuClock clock;
  for (auto _ : state) {
    b.prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!Pass(b.doc, b.doc.m_geometry)) state.SkipWithError("pass failed");
    state.counters["points"] = double(b.doc.m_meshOps[1].points ? b.doc.m_meshOps[1].points->size() : 0);
    b.doc.FreeMeshOperationPaths();
  }
  clock.Report(state);
  Label(state);
}

template <char (*Driver)(CKaratoolDoc&, MeshPassInput&)>
void BM_Rotary(benchmark::State& state) {
  Bench& b = Rotary();
  benchcpu::CpuClock clock;
  for (auto _ : state) {
    b.prepare(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    MeshPassInput in = MeshPassInput::Current();
    if (!Driver(b.doc, in)) state.SkipWithError("pass failed");
    state.counters["points"] = double(b.doc.m_meshOps[1].points ? b.doc.m_meshOps[1].points->size() : 0);
    b.doc.FreeMeshOperationPaths();
  }
  clock.Report(state);
  Label(state);
}

// Which way each facet of the flat ring faces out, worked out afresh at each iteration.
void BM_FacetOrientation(benchmark::State& state) {
  Bench& b = Flat();
  std::vector<const FacetGeometry*> facets;
  for (const CStroke* s : b.doc.m_geometry)
    for (const CEntity* e : s->m_entities) facets.push_back(&e->m_facet);
  const int threads = static_cast<int>(state.range(0));
  benchcpu::CpuClock clock;
  std::size_t outward = 0;
  for (auto _ : state) {
    const std::vector<std::int8_t> winding = OutwardWinding(facets, threads);
    outward = static_cast<std::size_t>(std::count(winding.begin(), winding.end(), std::int8_t{1}));
  }
  clock.Report(state);
  state.counters["outward"] = double(outward);
  state.SetLabel(threads ? std::to_string(threads) + " thread"
                         : std::to_string(std::thread::hardware_concurrency()) + " threads");
}

// The facet tables of a model's first pass on the flat ring: the finite facets picked
// and their windings worked out, each timed (the slower of the iterations), with the
// longest stretch between two progress reports in them (what Cancel waits for at most,
// besides the window's own pump) and the time from a stop asked halfway through the
// windings to their end.
void BM_FacetTablesAndCancel(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
  Bench& b = Flat();
  const int threads = static_cast<int>(state.range(0));
  double picking = 0, winding = 0, gap = 0, latency = 0;
  for (auto _ : state) {
    Clock::time_point last = Clock::now();
    const WorkProgress report = [&](double) {
      const Clock::time_point now = Clock::now();
      gap = std::max(gap, ms(now - last));
      last = now;
      return false;
    };
    const Clock::time_point t0 = Clock::now();
    std::vector<const FacetGeometry*> facets;
    if (FiniteFacetGeometries(b.doc.m_geometry, b.doc.m_geometry.size(), threads, report, &facets) != 0)
      state.SkipWithError("picking stopped");
    const Clock::time_point t1 = Clock::now();
    if (!OutwardWinding(facets, threads, report)) state.SkipWithError("windings stopped");
    const Clock::time_point t2 = Clock::now();
    picking = std::max(picking, ms(t1 - t0));
    winding = std::max(winding, ms(t2 - t1));
    const Clock::time_point s0 = Clock::now();
    std::optional<Clock::time_point> asked;
    const WorkProgress stop = [&](double) {
      if (!asked && Clock::now() - s0 >= (t2 - t1) / 2) asked = Clock::now();
      return asked.has_value();
    };
    if (OutwardWinding(facets, threads, stop) || !asked) state.SkipWithError("the stop was not seen");
    latency = std::max(latency, ms(Clock::now() - *asked));
  }
  state.counters["picking_ms"] = picking;
  state.counters["winding_ms"] = winding;
  state.counters["report_gap_ms"] = gap;
  state.counters["cancel_latency_ms"] = latency;
  state.SetLabel(threads ? std::to_string(threads) + " thread"
                         : std::to_string(std::thread::hardware_concurrency()) + " threads");
}

char FinishPass(CKaratoolDoc& doc, const StrokeList& strokes) {
  return CalcFinishPass(doc, strokes, nullptr, MeshPassInput::Current());
}
char RoughPass(CKaratoolDoc& doc, const StrokeList& strokes) {
  return CalcRoughPass(doc, strokes, nullptr, MeshPassInput::Current());
}

void ToolsAndThreads(benchmark::internal::Benchmark* b) {
  for (int tool = 0; tool < 3; ++tool)
    for (int threads : {1, 0}) b->Args({tool, threads});
  b->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
}

BENCHMARK(BM_FinishGrid)->Apply(ToolsAndThreads);
BENCHMARK(BM_FinishGridReference)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_FacetOrientation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_FacetTablesAndCancel)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_TEMPLATE(BM_Pass, FinishPass)->Name("BM_FinishPass")->Apply(ToolsAndThreads);
BENCHMARK_TEMPLATE(BM_Pass, RoughPass)->Name("BM_RoughPass5Levels")->Apply(ToolsAndThreads);
BENCHMARK_TEMPLATE(BM_Pass, FinishPass, Large)
    ->Name("BM_FinishPass3MFacets")
    ->Args({0, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK_TEMPLATE(BM_Rotary, CalcRotaryFinishing)->Name("BM_RotaryFinishing")->Apply(ToolsAndThreads);
BENCHMARK_TEMPLATE(BM_Rotary, CalcRotaryRoughing)->Name("BM_RotaryRoughing5Levels")->Apply(ToolsAndThreads);
BENCHMARK_TEMPLATE(BM_Rotary, CalcFaceFinishing)->Name("BM_FaceFinishingBothSides")->Apply(ToolsAndThreads);

}  // namespace
