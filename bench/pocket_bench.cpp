// A 100 x 60 mm pocket with 5 islands cleared with a 3 mm tool at 40% stepover: region
// nesting, island offsets and spacing, the tree of clearing loops and the linked moves.
// Argument: the box filter (1 on, 0 off), which changes the speed and nothing else.
#include "engine/engine_reset.h"
#include "engine/paths/engine_state.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/pocket/pocket_driver.h"
#include "engine/offset/pocket_process.h"
#include "model/cam_settings.h"
#include "model/document_state.h"
#include "model/operation_params.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The modulo closes the loop: with four points, the segment at i = 3 runs from points[3] back to
// points[0]. The first point must therefore not be repeated at the end of the vector, or a
// zero-length segment is added.
ll_list* Polygon(const std::vector<geo_point_3d>& points) {
  ll_list* loop = ll_create_list();
  for (std::size_t i = 0; i < points.size(); ++i) AddLineSegment(loop, points[i], points[(i + 1) % points.size()]);
  return loop;
}

// Four counterclockwise quarter arcs about one centre. Circle(20, 20, 6) runs through (26, 20),
// (20, 26), (14, 20) and (20, 14), then back to (26, 20).
ll_list* Circle(double cx, double cy, double r) {
  ll_list* loop = ll_create_list();
  const geo_point_3d c{cx, cy, 0};
  const geo_point_3d p[4] = {{cx + r, cy, 0}, {cx, cy + r, 0}, {cx - r, cy, 0}, {cx, cy - r, 0}};
  for (int i = 0; i < 4; ++i) AddArcSegment(loop, SEG_ARC_CCW, p[i], p[(i + 1) % 4], c);
  return loop;
}

// The boundary comes first, then the islands. All six loops run counterclockwise, so direction
// does not tell an island from the boundary. Each call builds new lists.
std::vector<ll_list*> Pocket() {
  return {Polygon({{0, 0, 0}, {100, 0, 0}, {100, 60, 0}, {0, 60, 0}}),
          Circle(20, 20, 6),
          Circle(75, 42, 8),
          Polygon({{40, 35, 0}, {55, 35, 0}, {55, 47, 0}, {40, 47, 0}}),
          Polygon({{60, 8, 0}, {72, 14, 0}, {63, 22, 0}}),
          Circle(24, 44, 3)};
}

}  // namespace

static void BM_Pocket100x60FiveIslands(benchmark::State& state) {
  ResetEngineState();
  ResetModelState();
  g_engineState.boxFilter = state.range(0) != 0;
  PathEngineInput in;
  in.settings.settingsUnits = UNITS_MM;
  in.toolRadius = 1.5;
  MachiningParams& p = in.params;
  // 40% of the 3 mm diameter is 1.2 mm; toolRadius above is half of that same diameter, so a
  // change of tool must alter both.
  p.stepover = 0.4 * 3.0;
  p.clearanceZ = 5;
  p.startDistance = 0.254;
  p.cutDirection = 1;
  p.useRapids = 1;
  const PathEngineContext context(in);
  g_engineOutput = ll_create_list();
  std::size_t moves = 0;
  for (auto _ : state) {
    // The reset comes before the two assignments so that each iteration starts from the same work
    // state. Building the loops is part of the measured time.
    g_pocketWork.reset();
    g_pocketWork.offsetDistance = context.toolRadius;
    g_pocketWork.nominalStepover = p.stepover;
    ll_list* loops = ll_create_list();
    for (ll_list* loop : Pocket()) ll_add_list_item(loops, LL_TAIL, loop, 0);
    MachinePocketLoops(context, loops);
    ll_destroy_list(loops);
    // The count is read before the list is drained. Draining keeps moves from piling up over
    // iterations, so the counter holds one run's moves.
    moves = g_engineOutput->count;
    while (g_engineOutput->count) std::free(ll_remove_list_item(g_engineOutput, LL_HEAD, 0));
  }
  state.counters["moves"] = static_cast<double>(moves);
  ll_destroy_list(g_engineOutput);
  g_engineOutput = nullptr;
  ResetEngineState();
}
BENCHMARK(BM_Pocket100x60FiveIslands)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
