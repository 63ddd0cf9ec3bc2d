/*
 * Times three small helpers in isolation: filling and emptying a linked list, taking the angle
 * between two points in degrees, and printing a double with four decimals. The benchmarks share no
 * state, and each reports its rate in its own items: list entries, points or numbers.
 */
#include "kernel/geo_point.h"
#include "kernel/ll_list.h"
#include "platform/win/numbers.h"

#include <benchmark/benchmark.h>

#include <vector>

static void BM_ListAppendAndDrain(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  // One address serves for all entries, so no payload allocation enters the figure.
  static int dummy;
  for (auto _ : state) {
    ll_list* l = ll_create_list();
    for (int i = 0; i < n; ++i) ll_add_list_item(l, LL_TAIL, &dummy, 0);
    while (ll_remove_list_item(l, LL_HEAD, 0)) {
    }
    ll_destroy_list(l);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListAppendAndDrain)->Arg(100000);

static void BM_VectorAngleDegrees(benchmark::State& state) {
  std::vector<geo_point_2d> pts(4096);
  for (std::size_t i = 0; i < pts.size(); ++i) pts[i] = {std::cos(i * 0.01) * 3, std::sin(i * 0.013) * 2};
  const geo_point_2d o{0, 0};
  for (auto _ : state) {
    double sum = 0;
    for (const auto& p : pts) sum += geo_vector_angle(geo_vector_angle_mode::degrees, &o, &p);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(pts.size()));
}
BENCHMARK(BM_VectorAngleDegrees);

static void BM_FormatFixed4(benchmark::State& state) {
  char buf[64];
  double v = 12.3456789;
  for (auto _ : state) {
    char* end = win::format_fixed(buf, buf + sizeof buf, v, 4);
    benchmark::DoNotOptimize(end);
    // Changes the digits from call to call; the integer part reaches three digits after about
    // 87,700 iterations.
    v += 0.001;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFixed4);
