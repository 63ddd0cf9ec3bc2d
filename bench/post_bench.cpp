// Writing toolpaths as G-code: a raster pass of 1,000,000 points (1000 rows of 1000
// points over a wavy surface) in the 3-axis dialect with short-move splitting and in
// the rotary dialect, into a real file. Also counts the heap allocations made while a
// pass is written (the output is buffered; nothing may be allocated per point).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/alloc_counter.h"
#include "model/cam_settings.h"
#include "model/raster_point.h"
#include "model/tool_record.h"
#include "post/nc_emitter.h"

namespace {

constexpr int kRows = 1000;
constexpr int kColumns = 1000;

struct Pass {
  RasterPointList points;
  Pass() {
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) {
        RasterPoint p;
        p.x = (r % 2 ? kColumns - 1 - c : c) * 0.02;
        p.y = r * 0.02;
        p.z = -0.5 + 0.3 * std::sin(p.x) * std::cos(p.y);
        p.kind = (r == 0 && c == 0) ? 3 : (r == 0 ? 2 : 1);
        points.push_back(p);
      }
    }
  }
};

ToolRecord tool() {
  ToolRecord t = MakeEmptyTool();
  SetToolText(t.feed, "0.02");
  SetToolText(t.speed, "12000");
  t.flutes = 2;
  t.feedUnits = 1;
  t.feedMode = FEED_PER_TOOTH;
  return t;
}

void run(benchmark::State& state, const NcDialect& dialect) {
  static Pass pass;
  g_post.reset();
  g_units = UNITS_MM;
  g_szWordDelimiter.assign(1, ' ');
  g_dClearanceZ = 10;
  g_bUseCoolant = 1;
  g_bTrapShortXYMoves = 1;
  g_dShortXYMoveSize = 0.05;
  const ToolRecord t = tool();
  std::FILE* f = std::tmpfile();
  long allocations = 0;
  for (auto _ : state) {
    std::rewind(f);
    const long before = AllocationCount();
    const bool ok = EmitPass(f, dialect, 1, &pass.points, t, 10.0);
    allocations = AllocationCount() - before;
    if (!ok) state.SkipWithError("write failed");
    std::fflush(f);
  }
  state.counters["points"] = kRows * kColumns;
  state.counters["allocations_per_pass"] = static_cast<double>(allocations);
  state.SetItemsProcessed(state.iterations() * kRows * kColumns);
  std::fclose(f);
}

void BM_XyzPassMillionPoints(benchmark::State& state) { run(state, NcDialect::Xyz); }
void BM_RotaryPassMillionPoints(benchmark::State& state) { run(state, NcDialect::Rotary); }

BENCHMARK(BM_XyzPassMillionPoints)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotaryPassMillionPoints)->Unit(benchmark::kMillisecond);

}  // namespace
