// The kernel's inner-loop geometry: segment crossings, point-in-polygon and arc
// crossings, as the offset and pocketing code call them.
#include "kernel/path_segment.h"
#include "kernel/geo_arc.h"
#include "kernel/geo_line.h"
#include "kernel/ll_list.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

// A wavy closed contour of n segments around the origin, radius 10 +- 2.
std::vector<geo_segment> Contour(int n) {
  std::vector<geo_segment> s(n);
  // The wave sin(7a) swings the radius between 8 and 12 seven times per turn, and GEO_TWO_PI * i
  // is multiplied first, so i / n is never an integer division.
  auto at = [n](int i) {
    const double a = GEO_TWO_PI * i / n, r = 10 + 2 * std::sin(7 * a);
    return geo_point_2d{r * std::cos(a), r * std::sin(a)};
  };
  // Neighbours share an endpoint exactly, since both get it from the same at() call; the last
  // segment ends at at(n), which meets at(0) only to within rounding.
  for (int i = 0; i < n; ++i) s[i] = {at(i), at(i + 1)};
  return s;
}

}  // namespace

static void BM_SegmentCrossingsAllPairs(benchmark::State& state) {
  const std::vector<geo_segment> a = Contour(static_cast<int>(state.range(0)));
  std::vector<geo_segment> b = a;
  for (geo_segment& s : b) s.start.x += 0.3, s.end.x += 0.3;  // a shifted copy crosses the original
  for (auto _ : state) {
    int hits = 0;
    geo_point_2d p;
    for (const geo_segment& x : a)
      for (const geo_segment& y : b) hits += geo_intersect_segments(&x, &y, &p);
    benchmark::DoNotOptimize(hits);
  }
  // An item is one pair of segments: 256 x 256 = 65,536 per iteration.
  state.SetItemsProcessed(state.iterations() * static_cast<long>(a.size() * b.size()));
}
BENCHMARK(BM_SegmentCrossingsAllPairs)->Arg(256);

static void BM_PointInPolygon(benchmark::State& state) {
  const std::vector<geo_segment> edges = Contour(static_cast<int>(state.range(0)));
  // Sized in full before the loop, because the list is handed the addresses of these elements and
  // a reallocation would move them.
  std::vector<PathSegment> records(edges.size());
  ll_list* list = ll_create_list();
  for (std::size_t i = 0; i < edges.size(); ++i) {
    records[i] = {SEG_LINE, {edges[i].start.x, edges[i].start.y, 0}, {edges[i].end.x, edges[i].end.y, 0}, {}, 1};
    ll_add_list_item(list, LL_TAIL, &records[i], 0);
  }
  std::vector<geo_point_2d> points;
  // Fixed pseudo-scattered points in [-13, 13) on both axes, so some fall outside the contour's
  // largest radius of 12; i = 20 gives (1.62, -11.46).
  for (int i = 0; i < 1024; ++i) points.push_back({std::fmod(i * 0.731, 26.0) - 13, std::fmod(i * 1.377, 26.0) - 13});
  for (auto _ : state) {
    int inside = 0;
    for (const geo_point_2d& p : points) inside += geo_point_in_polygon(&p, list);
    benchmark::DoNotOptimize(inside);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
  // Empties the list before it is destroyed; the records themselves belong to the vector.
  while (ll_remove_list_item(list, LL_HEAD, 0)) {
  }
  ll_destroy_list(list);
}
BENCHMARK(BM_PointInPolygon)->Arg(128);

static void BM_ArcSegmentCrossings(benchmark::State& state) {
  const std::vector<geo_segment> edges = Contour(256);
  // The angle pairs cover a start below the end, a start above the end and two equal values. The
  // circles of radius 10 and 9 about the origin lie inside the contour's 8 to 12 band, so its wave
  // crosses each of them 14 times, twice per swing.
  const geo_arc arcs[] = {{{0, 0}, 10, geo_arc_mode::radians, 0.3, 2.9},
                          {{1, -1}, 11, geo_arc_mode::radians, 5.0, 1.0},
                          {{0, 0}, 9, geo_arc_mode::radians, 0, 0}};
  for (auto _ : state) {
    int hits = 0;
    geo_point_2d p1, p2;
    int count;
    for (const geo_arc& arc : arcs)
      for (const geo_segment& s : edges) hits += geo_intersect_arc_segment(&arc, &s, &p1, &p2, &count);
    benchmark::DoNotOptimize(hits);
  }
  // The 3 is the length of arcs and has to change with it; an item is one arc against one segment,
  // 768 per iteration.
  state.SetItemsProcessed(state.iterations() * 3 * static_cast<long>(edges.size()));
}
BENCHMARK(BM_ArcSegmentCrossings);
