// Offsetting and splitting a 2,000-segment contour, as the pocket engine does for its
// clearing loops: 50 inward offsets, each joined at its corners, cut at its
// self-intersections and validated against the contour. Argument: the box filter
// (1 on, 0 off), which changes the speed and nothing else.
#include "engine/engine_reset.h"
#include "engine/paths/engine_state.h"
#include "engine/offset/loops.h"
#include "engine/offset/offset.h"
#include "engine/paths/path_moves.h"
#include "engine/offset/pocket_process.h"
#include "model/cam_settings.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// A wavy closed contour of n segments around the origin, radius 5 +- 1.1, clockwise:
// lines, and every fifth segment an arc bulging outward.
ll_list* Contour(int n) {
  ll_list* list = ll_create_list();
  auto at = [n](int i) {
    const double t = -GEO_TWO_PI * i / n, r = 5 + 0.8 * std::sin(6 * t) + 0.3 * std::cos(11 * t);
    return geo_point_3d{r * std::cos(t), r * std::sin(t), 0};
  };
  for (int i = 0; i < n; ++i) {
    const geo_point_3d a = at(i), b = at(i + 1);
    if (i % 5) {
      AddLineSegment(list, a, b);
      continue;
    }
    const double len = std::hypot(b.x - a.x, b.y - a.y), off = std::sqrt(3.75) * len;
    const geo_point_3d centre{(a.x + b.x) / 2 + (b.y - a.y) / len * off, (a.y + b.y) / 2 - (b.x - a.x) / len * off, 0};
    AddArcSegment(list, SEG_ARC_CW, a, b, centre);
  }
  return list;
}

}  // namespace

static void BM_OffsetAndSplit2000x50(benchmark::State& state) {
  g_engineState.reset();
  g_engineState.boxFilter = state.range(0) != 0;
  ll_list* source = Contour(2000);
  StartLoopAtLongest(source);  // what preparing the offsets would do, once
  StartLoopAtMidpoint(source);
  std::size_t loops = 0;
  for (auto _ : state) {
    loops = 0;
    for (int step = 1; step <= 50; ++step) {
      const double d = 0.05 * step;
      ll_list* offset = ll_create_list();
      OffsetSegments(source, offset, 1, d, 0);
      JoinOffsetCorners(source, offset, 1, 1, 1, CamSettings{}.OffsetPointCloseAccy);
      SplitOffsetLoop(offset, source, d);
      loops += g_loopList->count;
      FreeLoops(g_loopList);
    }
  }
  state.counters["loops"] = static_cast<double>(loops);
  FreeSegmentList(source);
  ResetEngineState();
}
BENCHMARK(BM_OffsetAndSplit2000x50)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
