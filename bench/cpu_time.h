// CPU time of the process and of the calling thread, for benchmarks that report how
// many cores a run kept busy (CPU time over wall time) and how long the calling
// thread worked on its own. Both figures are less distorted by other work on the
// machine than the wall time is.
#pragma once

#include <benchmark/benchmark.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace benchcpu {

inline double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Started at construction; Report() adds the counters of the time since then:
// cpu_s (every thread), main_cpu_s (the calling thread, its share of the work on
// several threads included), alone_s (the wall time in which the calling thread
// worked and no other thread did: sampled every millisecond, a sample counting when
// the calling thread ran for most of it and the others together for under a quarter
// of it), cores (cpu_s over the wall time), all per iteration.
class CpuClock {
 public:
  CpuClock()
      : wall_(std::chrono::steady_clock::now()),
        process_(Seconds(CLOCK_PROCESS_CPUTIME_ID)),
        thread_(Seconds(CLOCK_THREAD_CPUTIME_ID)) {
    pthread_getcpuclockid(pthread_self(), &mainClock_);
    sampler_ = std::thread([this] { sample(); });
  }
  CpuClock(const CpuClock&) = delete;
  CpuClock& operator=(const CpuClock&) = delete;
  ~CpuClock() { stop(); }

  void Report(benchmark::State& state) {
    stop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_).count();
    const double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID) - process_ - samplerCpu_;
    const double main = Seconds(CLOCK_THREAD_CPUTIME_ID) - thread_;
    const double n = double(state.iterations() ? state.iterations() : 1);
    state.counters["cpu_s"] = cpu / n;
    state.counters["main_cpu_s"] = main / n;
    state.counters["alone_s"] = alone_ / n;
    state.counters["cores"] = wall > 0 ? cpu / wall : 0.0;
  }

 private:
  void stop() {
    done_.store(true);
    if (sampler_.joinable()) sampler_.join();
  }
  void sample() {
    auto wall = std::chrono::steady_clock::now();
    double process = Seconds(CLOCK_PROCESS_CPUTIME_ID), main = Seconds(mainClock_),
           own = Seconds(CLOCK_THREAD_CPUTIME_ID);
    while (!done_.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const auto nowWall = std::chrono::steady_clock::now();
      const double nowProcess = Seconds(CLOCK_PROCESS_CPUTIME_ID), nowMain = Seconds(mainClock_);
      const double nowOwn = Seconds(CLOCK_THREAD_CPUTIME_ID);
      const double dt = std::chrono::duration<double>(nowWall - wall).count();
      const double dMain = nowMain - main, dOthers = nowProcess - process - dMain - (nowOwn - own);
      if (dMain > 0.5 * dt && dOthers < 0.25 * dt) alone_ += dt;
      wall = nowWall;
      process = nowProcess;
      main = nowMain;
      own = nowOwn;
    }
    samplerCpu_ = Seconds(CLOCK_THREAD_CPUTIME_ID);
  }

  std::chrono::steady_clock::time_point wall_;
  double process_, thread_;
  clockid_t mainClock_{};
  std::thread sampler_;
  std::atomic<bool> done_{false};
  double alone_ = 0, samplerCpu_ = 0;
};

}  // namespace benchcpu
