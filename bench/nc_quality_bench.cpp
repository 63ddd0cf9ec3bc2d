// How closely the NC files the wizard writes at the shipped settings follow a ring,
// measured from the files themselves (tests/support/pass_quality.h), and what the
// calculation costs.
//
// BM_ShippedRoad: the signet band of tests/fixtures/signet-band.stl (20 mm across,
// 43,898 facets) on one road (0 one side, 1 rotary, 2 ring style 2 "2 lati, rotazione
// totale") with the program folder's settings (examples/KaratoolCAM.INI) and the tool
// steps' proposed values (Fine stepover, one pass, no allowance), two ball tools
// (1 mm and 0.6 mm): the whole calculation timed, then every finishing pass posted
// alone for the road's machine and measured. Counters per finishing record n:
// lines_n (NC lines), depth_n (worst depth into the part along the moves, mm),
// above_n and above99_n (worst height of a point above the tool's exact drop, and the
// height 99 in a hundred points keep within, mm), left50_n, left95_n, leftmax_n
// (material left on the reachable surface up to 60 degrees:
// median, 95 in a hundred, worst, mm). A table of the same goes to standard output.
//
// BM_PlaneRamp: a wedge whose face rises at `angle` degrees along X, finished by a ball
// of `diameter` micrometres at the shipped settings (raster 0.05, tolerance 0.005), rows
// 0.1 apart: points per row on the ramp (one NC line each) and the worst height of a
// point above the ideal tip line of the ball on the plane, r (sec angle - 1) above it.
//   Arguments: angle in degrees, ball diameter in micrometres.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/finish_pass.h"
#include "bench/wizard_setup.h"
#include "engine/mesh/raster_pass.h"
#include "model/cam_settings.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/win/display_lists.h"
#include "platform/win/launch.h"
#include "platform/win/message_box.h"
#include "post/macro.h"
#include "tests/support/pass_quality.h"
#include "tests/support/shipped_road.h"
#include "wizard/calculation.h"
#include "wizard/nc_files.h"
#include "wizard/tool_steps.h"

namespace {

namespace fs = std::filesystem;

std::string Fixture(const char* name) { return std::string(KARATOOL_BENCH_FIXTURES) + "/" + name; }

void QuietDialogs() {
  win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
  win::set_launch_hook([](const std::vector<std::string>&, std::string*) { return true; });
}

std::string ReadAll(const fs::path& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[65536];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

void BM_ShippedRoad(benchmark::State& state) {
  QuietDialogs();
  const testsupport::ShippedRoad& road = testsupport::kShippedRoads[state.range(0)];
  const fs::path folder = benchwizard::ProgramFolderWithExamples();
  benchwizard::SaveAs saveAs;
  DocumentHooks* previous = SetDocumentHooks(&saveAs);
  CKaratoolDoc doc;
  doc.LoadSettings();
  g_units = UNITS_MM;
  if (!testsupport::PrepareShippedRoad(doc, road, Fixture("signet-band.stl"), benchwizard::Ball("Sferica 1 mm", 0.5),
                                       benchwizard::Ball("Sferica 0.6 mm", 0.3))) {
    state.SkipWithError("the road could not be set up");
    SetDocumentHooks(previous);
    return;
  }
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!testsupport::CalculateAsTheStep(doc)) state.SkipWithError("calculation failed");
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["calc_s"] = seconds;
  std::printf("\n%s: calculation %.2f s, %d passes\n", road.name, seconds, g_nPassNumber);
  wizard::NcFilesState nc;
  wizard::FillMachineList(nc);
  nc.machine = road.machineRow;
  wizard::SetComputedPasses(nc, wizard::ComputedPassNames(doc));
  testsupport::PassQualityOptions options;
  options.left.samples = 20000;
  for (int n = 1; n <= g_nPassNumber; ++n) {
    const MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(n)];
    if (testsupport::IsRoughingPass(op.type)) continue;
    const wizard::ChosenJobs jobs = wizard::JobsOfSelectedRows(doc, {n - 1});
    wizard::LoadMachineMacro(wizard::SelectedMachine(nc));
    saveAs.path = (folder / ("pass-" + std::to_string(n) + ".nc")).string();
    if (!wizard::WriteNcFile(doc, nc, jobs.jobs, wizard::SelectedMachine(nc))) {
      state.SkipWithError("a pass was not written");
      break;
    }
    const testsupport::PassQuality q = testsupport::MeasurePassFile(doc, n, ReadAll(saveAs.path), options);
    const std::string k = "_" + std::to_string(n);
    state.counters["lines" + k] = double(q.lines);
    state.counters["depth" + k] = q.along.worstDepth;
    state.counters["above" + k] = q.aboveDrop.worst;
    state.counters["above99" + k] = q.aboveDrop.p99;
    state.counters["left50" + k] = q.left.median;
    state.counters["left95" + k] = q.left.p95;
    state.counters["leftmax" + k] = q.left.worst;
    std::printf(
        "  record %d \"%s\" (ball %.1f mm, stepover %.3f): %zu NC lines; depth along moves %.4f; "
        "above the drop %.4f, 99%% %.4f (%zu points on the surface); material left median %.4f, 95%% %.4f, worst %.4f "
        "(%zu of %zu samples reachable up to 60 deg, %zu uncut)\n",
        n, op.name.c_str(), 2 * op.tool.bodyRadius, op.stepover, q.lines, q.along.worstDepth, q.aboveDrop.worst,
        q.aboveDrop.p99, q.aboveDrop.measured, q.left.median, q.left.p95, q.left.worst, q.left.reachable,
        q.left.samples, q.left.uncut);
  }
  std::fflush(stdout);
  SetDocumentHooks(previous);
  doc.FreeMeshOperationPaths();
  DeleteStrokes(doc.m_geometry);
}

// The wedge: its face z = x tan(angle) for x in [0, run], a flat top to x = run + 2, a
// wall down to the floor, y from -1 to 3; each facet facing away from the middle (the
// wedge is convex).
void AddWedge(StrokeList& strokes, double angle, double run) {
  const float h = float(run * std::tan(angle)), x1 = float(run + 2), y0 = -1, y1 = 3;
  const float px[4] = {0, float(run), x1, x1}, pz[4] = {0, h, h, 0};
  auto at = [&](int i, float y) { return geo_point_3f{px[i], y, pz[i]}; };
  const double mx = (px[1] + px[2] + px[3]) / 4, my = (y0 + y1) / 2, mz = h / 2;
  auto* s = new CStroke;
  auto facet = [&](geo_point_3f a, geo_point_3f b, geo_point_3f c) {
    const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    if (nx * (a.x - mx) + ny * (a.y - my) + nz * (a.z - mz) < 0) {
      std::swap(b, c);
      nx = -nx, ny = -ny, nz = -nz;
    }
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    s->m_entities.push_back(NewFacet(FacetGeometry{{a, b, c}, {float(nx / l), float(ny / l), float(nz / l)}}));
  };
  // The face, the top, the wall and the floor, then the two ends.
  for (int i = 0; i < 4; ++i) {
    const int j = (i + 1) % 4;
    facet(at(i, y0), at(i, y1), at(j, y1));
    facet(at(i, y0), at(j, y1), at(j, y0));
  }
  for (float y : {y0, y1}) {
    facet(at(0, y), at(1, y), at(2, y));
    facet(at(0, y), at(2, y), at(3, y));
  }
  strokes.push_back(s);
}

void BM_PlaneRamp(benchmark::State& state) {
  QuietDialogs();
  const double angle = double(state.range(0)) * M_PI / 180, r = double(state.range(1)) / 2000.0, run = 3.0;
  CKaratoolDoc doc;
  benchwizard::ProgramFolderWithExamples();
  doc.LoadSettings();
  AddWedge(doc.m_geometry, angle, run);
  const RasterPath path = benchfinish::RunOneSideFinish(state, doc, 20, 0.005, benchwizard::Ball("Sferica", r), 0.1);
  if (!path) return;
  // The rows over the middle of the face (y 0 to 2, the ball clear of the ends), the
  // points where the ball rests on the face alone (its contact r sin(angle) ahead).
  const double ahead = r * std::sin(angle), lift = r * (1 / std::cos(angle) - 1);
  std::map<long, std::size_t> perRow;
  double worst = -1e9;
  for (const RasterPoint& p : *path) {
    if (p.y < 0 || p.y > 2) continue;
    const double contact = p.x + ahead;
    if (contact < 0.05 || contact > run - 0.05 || p.x > run) continue;
    ++perRow[std::lround(p.y * 1e4)];
    worst = std::max(worst, p.z - (p.x * std::tan(angle) + lift));
  }
  std::size_t most = 0, total = 0;
  for (const auto& [y, n] : perRow) {
    most = std::max(most, n);
    total += n;
  }
  state.counters["rows"] = double(perRow.size());
  state.counters["points_per_row"] = perRow.empty() ? 0 : double(total) / double(perRow.size());
  state.counters["most_per_row"] = double(most);
  state.counters["above_tip_line"] = worst;
  state.counters["points"] = double(path->size());
  doc.FreeMeshOperationPaths();
  DeleteStrokes(doc.m_geometry);
}

BENCHMARK(BM_ShippedRoad)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_PlaneRamp)
    ->Args({30, 500})
    ->Args({60, 500})
    ->Args({60, 1000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
