// One redraw of the 3-D view: a 1,000,000-facet ring (a torus of 1000 x 500 quads) in
// the isometric view of a 1000 x 700 offscreen view, its lists already compiled in the
// context, as a paint after a mouse move or a zoom draws it. Also the drag of the same
// model, which draws only its box.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/view/karatool_view.h"
#include "app/view/view_hooks.h"
#include "bench/ring_mesh.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/stl_file.h"
#include "platform/gl/offscreen_context.h"

namespace {

struct Scene {
  Scene() {
    SetDocumentHooks(&hooks);
    InitStandardViews();
    doc.m_geometry = benchring::make_ring();
    g_nFacetCount = static_cast<std::int32_t>(benchring::kFacets);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    view.OnSize(1000, 700);
    doc.OnStandardView(VIEW_ISOMETRIC);
    context = gl::OffscreenContext::create(1000, 700);
    view.OnPaint(*context);  // compiles the lists
  }
  CKaratoolDoc doc;
  CKaratoolView view;
  ViewDocumentHooks hooks{view};
  std::unique_ptr<gl::OffscreenContext> context;
};

Scene& scene() {
  static Scene* s = new Scene;
  return *s;
}

void BM_RedrawMillionFacets(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.view.OnPaint(*s.context);  // the offscreen swap waits for the drawing
  state.SetItemsProcessed(state.iterations() * benchring::kFacets);
}
BENCHMARK(BM_RedrawMillionFacets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedrawMillionFacetsWhileDragging(benchmark::State& state) {
  Scene& s = scene();
  s.view.OnLButtonDown(500, 350, viewkey::left);
  for (auto _ : state) s.view.OnPaint(*s.context);
  s.view.OnLButtonUp(500, 350, 0);
}
BENCHMARK(BM_RedrawMillionFacetsWhileDragging)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
