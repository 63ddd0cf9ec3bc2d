// The desktop program's start-up to its first paint: the frame with its panes, a new
// document, the 300,000-facet ring named on the command line read and fitted, and the
// 3-D view's first picture (an offscreen view of the scripted backend).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/karatool/application.h"
#include "bench/ring_mesh.h"
#include "model/stl_file.h"
#include "platform/ui/scripted_backend.h"
#include "resources/karatool/resources.h"

namespace {

// The ring as a binary STL file in a folder of its own, made once.
const std::string& ring_file() {
  static const std::string path = [] {
    const auto dir = std::filesystem::temp_directory_path() / "karatool-bench-startup";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "ring-300k.stl").string();
    StrokeList ring = benchring::make_ring(500, 300);  // 300,000 facets
    WriteStlFile(file, ring);
    DeleteStrokes(ring);
    return file;
  }();
  return path;
}

void BM_StartupToFirstPaint(benchmark::State& state) {
  const std::string& ring = ring_file();
  ::setenv("XDG_CONFIG_HOME", (std::filesystem::path(ring).parent_path() / "config").c_str(), 1);
  const ui::ResourceScope base(karatool::resources());
  const ui::ResourceScope frame(karatool::frame_resources());
  ui::ScriptedBackend script;
  ui::BackendScope scope(script);
  for (auto _ : state) {
    auto app = std::make_unique<karatool::CKaratoolApp>();
    if (!app->InitInstance({ring})) state.SkipWithError("start-up failed");
    int width = 0;
    const auto pixels = script.view_pixels(app->Frame().ViewPane(), karatool::kViewControl, &width);
    benchmark::DoNotOptimize(pixels.data());
    if (width == 0) state.SkipWithError("no picture");
    // Closing the program is not part of its start.
    state.PauseTiming();
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond);

}  // namespace
