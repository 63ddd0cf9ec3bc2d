// NcConvert on a 50 MB NC program of the kind the emitters write (feed moves with four
// decimals, a rapid and an arc now and then): translation into a new file and the
// cycle-time estimate of the same program.
#include "post/cycle_time.h"
#include "utilities/translator/translate_file.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Program {
  fs::path dir;
  fs::path nc;
  std::size_t bytes = 0;

  // mkdtemp overwrites the XXXXXX in place, which is why the pattern is a writable std::string.
  Program() {
    std::string pattern = (fs::temp_directory_path() / "karatool-bench-XXXXXX").string();
    dir = ::mkdtemp(pattern.data());
    nc = dir / "ring.nc";
    std::FILE* f = std::fopen(nc.c_str(), "wb");
    std::fputs("%\r\nG90 G21\r\nS12000 M3\r\nG0 X0.0000 Y0.0000 Z5.0000\r\nG1 Z-0.5000 F100.00\r\n", f);
    char line[128];
    const std::size_t target = 50u << 20;
    for (long i = 0; bytes < target; ++i) {
      // Rows of 2000 points: i = 1999 gives x = 24.9875, y = 0, and i = 2000 starts the next row
      // at x = 0, y = 0.05.
      const double x = (i % 2000) * 0.0125, y = (i / 2000) * 0.05, z = -0.5 - (i % 37) * 0.001;
      int n;
      // Multiples of 500 are also multiples of 250, so the rapid must be tested first; arcs then
      // fall at i = 250, 750, 1250 and so on.
      if (i % 500 == 0)
        n = std::snprintf(line, sizeof line, "G0 X%.4f Y%.4f Z5.0000\r\n", x, y);
      else if (i % 250 == 0)
        n = std::snprintf(line, sizeof line, "G3 X%.4f Y%.4f I%.4f J%.4f\r\n", x, y, x - 1.0, y);
      else
        n = std::snprintf(line, sizeof line, "G1 X%.4f Y%.4f Z%.4f F%.2f\r\n", x, y, z, 600.0 + (i % 3));
      std::fwrite(line, 1, static_cast<std::size_t>(n), f);
      // Counts the generated moves only, not the few header and closing lines, and stops less than
      // one line past 52,428,800 bytes.
      bytes += static_cast<std::size_t>(n);
    }
    std::fputs("G0 Z5.0000\r\nM30\r\n", f);
    std::fclose(f);
  }
  // The error_code overload reports a failed removal without throwing out of the destructor.
  ~Program() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

// Written on the first call, before either timed loop, and shared by both benchmarks. Being a
// static object rather than a leaked pointer, it is destroyed at normal exit, which removes the
// folder.
Program& program() {
  static Program p;
  return p;
}

void BM_Translate50MB(benchmark::State& state) {
  Program& p = program();
  const fs::path out = p.dir / "ring.oxl";
  for (auto _ : state) {
    TranslationResult r = TranslateFile(p.nc, out);
    if (!r.ok) state.SkipWithError(r.message.c_str());
  }
  // Throughput is measured on the input's size, not on what the translation writes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_Translate50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each iteration opens the file anew and uses a new estimator, so no total carries over; opening
// and closing are timed too.
void BM_CycleTime50MB(benchmark::State& state) {
  Program& p = program();
  for (auto _ : state) {
    std::FILE* f = std::fopen(p.nc.c_str(), "rb");
    CycleTimeEstimator estimate;
    estimate.AddFile(f);
    std::fclose(f);
    benchmark::DoNotOptimize(estimate.Minutes());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(p.bytes));
}
BENCHMARK(BM_CycleTime50MB)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
