// Picking in the 3-D view over a drawing of 100,000 lines and arcs (a grid of short
// lines with a small arc beside each, every entity a stroke of its own, the worst case
// of the drawing's linear search), in the top view of a 1000 x 700 view: one click on
// the last entity drawn, one window selection over the whole drawing. Also the paint
// of that drawing.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/view/karatool_view.h"
#include "app/view/view_hooks.h"
#include "model/document.h"
#include "platform/gl/offscreen_context.h"

namespace {

constexpr int kSide = 224;  // 224 x 224 cells of a line and an arc: 100,352 entities

CStroke* stroke_of(CEntity* e) {
  auto* s = new CStroke;
  s->m_entities.push_back(e);
  return s;
}

struct Drawing {
  Drawing() {
    SetDocumentHooks(&hooks);
    InitStandardViews();
    for (int i = 0; i < kSide; ++i)
      for (int j = 0; j < kSide; ++j) {
        auto* line = new CEntity;
        line->m_kind = ENTITY_LINE;
        line->m_color = kEntityColor;
        line->m_line = {{i * 1.0, j * 1.0, 0}, {i + 0.4, j * 1.0, 0}};
        line->SetLineBox();
        doc.m_geometry.push_back(stroke_of(line));
        auto* arc = new CEntity;
        arc->m_kind = ENTITY_ARC;
        arc->m_color = kEntityColor;
        arc->m_sense = 1;
        arc->m_arc = {{i + 0.8, j + 0.5}, {i + 0.6, j + 0.7}, {i + 0.6, j + 0.5}};
        arc->SetArcBox();
        doc.m_geometry.push_back(stroke_of(arc));
      }
    doc.SetExtents(0, 0, 0, kSide, kSide, 0, -1000000.0);
    view.OnSize(1000, 700);
    doc.OnStandardView(VIEW_TOP);
    view.BeginViewCommand("Select Pocket Entities: ", 0, VIEWCMD_POCKET, 1);
    context = gl::OffscreenContext::create(1000, 700);
  }
  CKaratoolDoc doc;
  CKaratoolView view;
  ViewDocumentHooks hooks{view};
  std::unique_ptr<gl::OffscreenContext> context;
};

Drawing& drawing() {
  static Drawing* d = new Drawing;
  return *d;
}

void BM_PickOneClick(benchmark::State& state) {
  Drawing& d = drawing();
  // The middle of the last line: every stroke before it is tested first.
  double px = 0, py = 0;
  d.view.GetPickingMap().ToDevice(kSide - 1 + 0.2, kSide - 1, px, py);
  for (auto _ : state) {
    d.view.OnLButtonDown(static_cast<int>(px), static_cast<int>(py), 0);
    d.view.OnLButtonUp(static_cast<int>(px), static_cast<int>(py), 0);
    if (d.view.m_selection.size() != 1) state.SkipWithError("the click picked nothing");
    d.view.ClearSelection();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}
BENCHMARK(BM_PickOneClick)->Unit(benchmark::kMillisecond);

void BM_WindowSelectAll(benchmark::State& state) {
  Drawing& d = drawing();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  d.view.GetPickingMap().ToDevice(-0.5, -0.5, x0, y0);
  d.view.GetPickingMap().ToDevice(kSide + 0.5, kSide + 0.5, x1, y1);
  for (auto _ : state) {
    d.view.OnLButtonDown(static_cast<int>(x0) - 2, static_cast<int>(y0) + 2, 0);
    d.view.OnLButtonUp(static_cast<int>(x1) + 2, static_cast<int>(y1) - 2, 0);
    if (d.view.m_selection.size() != 2u * kSide * kSide) state.SkipWithError("the window missed entities");
    d.view.ClearSelection();
  }
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}
BENCHMARK(BM_WindowSelectAll)->Unit(benchmark::kMillisecond);

void BM_PaintDrawing(benchmark::State& state) {
  Drawing& d = drawing();
  for (auto _ : state) d.view.OnPaint(*d.context);
  state.SetItemsProcessed(state.iterations() * 2 * kSide * kSide);
}
BENCHMARK(BM_PaintDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
