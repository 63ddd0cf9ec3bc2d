// Placing and redrawing a 1,000,000-facet ring (a torus of 1000 x 500 quads, entities
// from the model's pool as the reader builds them): each transform of the placement
// step, the model list rebuilt after it, and the list compiled into an offscreen GL
// context the way a view compiles it before painting.
#include <benchmark/benchmark.h>

#include "bench/ring_mesh.h"
#include "model/placement.h"
#include "platform/gl/display_list_gl.h"
#include "platform/gl/offscreen_context.h"

namespace {

using benchring::kFacets;

StrokeList& ring() {
  static StrokeList* strokes = new StrokeList(benchring::make_ring());
  return *strokes;
}

void BM_RotateModel(benchmark::State& state) {
  StrokeList& strokes = ring();
  int axis = 0;
  for (auto _ : state) {
    RotateModel(strokes, axis, 90.0);
    axis = (axis + 1) % 3;
  }
  state.SetItemsProcessed(state.iterations() * kFacets);
}
BENCHMARK(BM_RotateModel)->Unit(benchmark::kMillisecond);

void BM_ScaleModel(benchmark::State& state) {
  StrokeList& strokes = ring();
  bool up = true;
  for (auto _ : state) {
    ScaleModel(strokes, up ? 2.0 : 0.5);
    up = !up;
  }
  state.SetItemsProcessed(state.iterations() * kFacets);
}
BENCHMARK(BM_ScaleModel)->Unit(benchmark::kMillisecond);

void BM_MoveModel(benchmark::State& state) {
  StrokeList& strokes = ring();
  double d = 1.0;
  for (auto _ : state) {
    MoveModel(strokes, 2, d);
    d = -d;
  }
  state.SetItemsProcessed(state.iterations() * kFacets);
}
BENCHMARK(BM_MoveModel)->Unit(benchmark::kMillisecond);

// Rebuilding the model and box lists and measuring, as after every Apply.
void BM_BuildModelList(benchmark::State& state) {
  StrokeList& strokes = ring();
  DisplayListStore store;
  ModelExtents e{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(CompileModelLists(store, LIST_MODEL, strokes, 1, &e));
  }
  state.SetItemsProcessed(state.iterations() * kFacets);
}
BENCHMARK(BM_BuildModelList)->Unit(benchmark::kMillisecond);

// One Apply of the placement step: a rotation, then the model list rebuilt.
void BM_RotateAndRebuild(benchmark::State& state) {
  StrokeList& strokes = ring();
  DisplayListStore store;
  ModelExtents e{};
  for (auto _ : state) {
    RotateModel(strokes, 2, 90.0);
    benchmark::DoNotOptimize(CompileModelLists(store, LIST_MODEL, strokes, 0, &e));
  }
  state.SetItemsProcessed(state.iterations() * kFacets);
}
BENCHMARK(BM_RotateAndRebuild)->Unit(benchmark::kMillisecond);

// The record turned into a GL display list of an offscreen context (software Mesa).
void BM_CompileIntoContext(benchmark::State& state) {
  StrokeList& strokes = ring();
  DisplayListStore store;
  CompileModelLists(store, LIST_MODEL, strokes, 0, nullptr);
  auto ctx = gl::OffscreenContext::create(64, 64);
  if (!ctx || !ctx->make_current()) {
    state.SkipWithError("no offscreen context");
    return;
  }
  for (auto _ : state) {
    gl::compile_list(LIST_MODEL, *store.find(LIST_MODEL));
    gl::Finish();
  }
  state.SetItemsProcessed(state.iterations() * kFacets);
}
BENCHMARK(BM_CompileIntoContext)->Unit(benchmark::kMillisecond);

}  // namespace
