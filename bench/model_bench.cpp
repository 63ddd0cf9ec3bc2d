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
#include "platform/win/message_box.h"

namespace {

constexpr int kAround = 1000;
constexpr int kAcross = 500;  // 2 * 1000 * 500 = 1,000,000 facets

geo_point_3f torus_point(int i, int j) {
  const double u = 2 * M_PI * i / kAround, v = 2 * M_PI * j / kAcross;
  const double r = 9.0 + 1.5 * std::cos(v);
  return {static_cast<float>(r * std::cos(u)), static_cast<float>(r * std::sin(u)), static_cast<float>(1.5 * std::sin(v))};
}

geo_point_3f normal_of(const geo_point_3f& a, const geo_point_3f& b, const geo_point_3f& c) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (l > 0) nx /= l, ny /= l, nz /= l;
  return {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
}

// The ring as strokes, the way the reader would have built it.
StrokeList make_ring() {
  StrokeList strokes;
  {
    auto* s = new CStroke;
    s->m_entities.reserve(2u * kAround * kAcross);
    for (int i = 0; i < kAround; ++i) {
      for (int j = 0; j < kAcross; ++j) {
        const geo_point_3f p[4] = {torus_point(i, j), torus_point(i + 1, j), torus_point(i + 1, j + 1),
                                   torus_point(i, j + 1)};
        static const int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
        for (const auto& t : kTriangles) {
          auto* e = new CEntity;
          e->m_kind = ENTITY_FACET;
          e->m_facet.vertex[0] = p[t[0]];
          e->m_facet.vertex[1] = p[t[1]];
          e->m_facet.vertex[2] = p[t[2]];
          e->m_facet.normal = normal_of(p[t[0]], p[t[1]], p[t[2]]);
          s->m_entities.push_back(e);
        }
      }
    }
    strokes.push_back(s);
  }
  return strokes;
}

struct Files {
  std::filesystem::path dir, binary, ascii;
  Files() {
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
    DeleteStrokes(ring);
  }
  ~Files() { std::filesystem::remove_all(dir); }
};

// The writer's closing message goes nowhere.
const Files& files() {
  static const bool quiet = [] {
    win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
    return true;
  }();
  (void)quiet;
  static Files f;
  return f;
}

void read_file(benchmark::State& state, const std::filesystem::path& path) {
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    StrokeList strokes;
    g_nextEntityId = 0;
    StlReadResult r = ReadStlFile(path, strokes);
    if (r.status != StlStatus::ok || r.facets != 2u * kAround * kAcross) state.SkipWithError("read failed");
    state.PauseTiming();
    DeleteStrokes(strokes);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["facets/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * kAround * kAcross,
                                                  benchmark::Counter::kIsRate);
}

void BM_ReadBinaryStl(benchmark::State& state) { read_file(state, files().binary); }
void BM_ReadAsciiStl(benchmark::State& state) { read_file(state, files().ascii); }

void BM_WriteBinaryStl(benchmark::State& state) {
  const std::filesystem::path out = files().dir / "written.stl";
  StrokeList ring = make_ring();
  for (auto _ : state) {
    if (WriteStlFile(out, ring) != StlStatus::ok) state.SkipWithError("write failed");
  }
  DeleteStrokes(ring);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(out)));
}

}  // namespace

BENCHMARK(BM_ReadBinaryStl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAsciiStl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBinaryStl)->Unit(benchmark::kMillisecond)->UseRealTime();
