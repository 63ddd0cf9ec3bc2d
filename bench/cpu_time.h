// CPU time of the process and of the calling thread, for benchmarks that report how
// many cores a run kept busy (CPU time over wall time) and how long the calling
// thread worked on its own. Both figures are less distorted by other work on the
// machine than the wall time is.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace benchcpu {

inline double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Started at construction; Report() adds the counters of the time since then:
// cpu_s (every thread), main_cpu_s (the calling thread: the time it works while the
// others wait for it), cores (cpu_s over the wall time), all per iteration.
class CpuClock {
 public:
  CpuClock()
      : wall_(std::chrono::steady_clock::now()),
        process_(Seconds(CLOCK_PROCESS_CPUTIME_ID)),
        thread_(Seconds(CLOCK_THREAD_CPUTIME_ID)) {}

  void Report(benchmark::State& state) const {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process_;
    const double main = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread_;
    const double n = double(state.iterations() ? state.iterations() : 1);
    state.counters["cpu_s"] = cpu / n;
    state.counters["main_cpu_s"] = main / n;
    state.counters["cores"] = wall > 0 ? cpu / wall : 0.0;
  }

 private:
  std::chrono::steady_clock::time_point wall_;
  double process_, thread_;
};

}  // namespace benchcpu
