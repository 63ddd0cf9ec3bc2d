// Reading STL models: a 1,000,000-facet ring (a torus of 1000 x 500 quads) as a binary
// and as an ASCII file, written once into a temporary folder, read from the page
// cache. Figures are bytes of file per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/archive.h"
#include "model/document_state.h"
#include "model/entity.h"
#include "model/stl_file.h"
#include "bench/ring_mesh.h"
#include "platform/win/message_box.h"

namespace {

using benchring::kFacets;
using benchring::make_ring;

// Owns the temporary folder: the constructor writes the same ring in both formats, and the
// destructor deletes the folder with whatever the benchmarks left in it, such as written.stl.
struct Files {
  std::filesystem::path dir, binary, ascii;
  Files() {
    // mkdtemp replaces the X's in place, so the pattern must be a writable string; each run gets a
    // folder of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "karatool-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    binary = dir / "ring-binary.stl";
    ascii = dir / "ring-ascii.stl";
    StrokeList ring = make_ring();
    WriteStlFile(binary, ring);
    std::FILE* f = std::fopen(ascii.c_str(), "wb");
    std::fputs("solid ring\n", f);
    for (const CEntity* e : ring.front()->m_entities) {
      const FacetGeometry& g = e->m_facet;
      std::fprintf(f, "  facet normal %e %e %e\n    outer loop\n", g.normal.x, g.normal.y, g.normal.z);
      for (const auto& v : g.vertex) std::fprintf(f, "      vertex %e %e %e\n", v.x, v.y, v.z);
      std::fputs("    endloop\n  endfacet\n", f);
    }
    std::fputs("endsolid ring\n", f);
    std::fclose(f);
    // Freed only here, since the ASCII loop above still reads the facets of the ring.
    DeleteStrokes(ring);
  }
  ~Files() { std::filesystem::remove_all(dir); }
};

// The writer's closing message goes nowhere.
const Files& files() {
  // The hook has to be installed before f is built below, because the constructor of Files already
  // calls the writer.
  static const bool quiet = [] {
    win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
    return true;
  }();
  (void)quiet;
  // Built on the first call, so the set-up happens before the caller's timed loop, and destroyed
  // at program exit.
  static Files f;
  return f;
}

void read_file(benchmark::State& state, const std::filesystem::path& path) {
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    StrokeList strokes;
    // Restarts the entity numbering so that each iteration reads under the same conditions.
    g_nextEntityId = 0;
    StlReadResult r = ReadStlFile(path, strokes);
    // The facet count is checked too, so a read that ends early with an ok status still fails the
    // benchmark.
    if (r.status != StlStatus::ok || r.facets != kFacets) state.SkipWithError("read failed");
    // Freeing a million facets is kept out of the read time.
    state.PauseTiming();
    DeleteStrokes(strokes);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  // kIsRate divides the total of facets read by the elapsed time.
  state.counters["facets/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFacets,
                                                  benchmark::Counter::kIsRate);
}

void BM_ReadBinaryStl(benchmark::State& state) { read_file(state, files().binary); }
void BM_ReadAsciiStl(benchmark::State& state) { read_file(state, files().ascii); }

// The ring is built once outside the loop, and each iteration writes to the same path.
void BM_WriteBinaryStl(benchmark::State& state) {
  const std::filesystem::path out = files().dir / "written.stl";
  StrokeList ring = make_ring();
  for (auto _ : state) {
    if (WriteStlFile(out, ring) != StlStatus::ok) state.SkipWithError("write failed");
  }
  DeleteStrokes(ring);
  // The size is taken after the loop, when the file exists.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(out)));
}

// A sparse 2 GB binary file whose count claims four billion facets: the count is
// refused against the file's size before anything is read or reserved.
void BM_RefuseOverclaimingBinaryStl(benchmark::State& state) {
  const std::filesystem::path path = files().dir / "sparse.stl";
  {
    // An 80-byte header of spaces, which does not start with the "solid" of an ASCII file, then a
    // count of 4,294,967,295. At 50 bytes per facet that claims about 215 GB.
    std::string head(80, ' ');
    head += std::string(4, '\xFF');
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(head.data(), 1, head.size(), f);
    std::fclose(f);
    // Extends the 84 bytes to 2,147,483,648 without writing the data; the uintmax_t keeps the
    // shift from overflowing an int.
    std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
  }
  for (auto _ : state) {
    StrokeList strokes;
    g_nextEntityId = 0;
    if (ReadStlFile(path, strokes).status != StlStatus::bad_data) state.SkipWithError("not refused");
    DeleteStrokes(strokes);
  }
  // Removed at once rather than left for the destructor of Files.
  std::filesystem::remove(path);
}

}  // namespace

// Wall-clock time is used here and below, so waiting on the file system counts as well as CPU
// work.
BENCHMARK(BM_RefuseOverclaimingBinaryStl)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ReadBinaryStl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAsciiStl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBinaryStl)->Unit(benchmark::kMillisecond)->UseRealTime();
