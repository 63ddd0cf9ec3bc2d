// A bounding-box index over the segments of one list, for the quadratic loop tests.
// A query yields the candidates whose (slightly widened) boxes meet the query box, in
// ascending list order, so a caller visits segments in exactly the order it would
// without the index and only skips pairs that cannot intersect. With the engine's
// box filter off every segment is a candidate.
#pragma once

#include "kernel/path_segment.h"
#include "kernel/geo_line.h"

#include <cstdint>
#include <vector>

struct ll_list;

// The box of a segment widened by more than any intersection or distance tolerance
// of the kernel, so that a test skipped for disjoint boxes could not have succeeded.
void WidenedSegmentBox(const PathSegment* s, geo_box* out);
inline bool BoxesMeet(const geo_box& a, const geo_box& b) {
  return a.min_x <= b.max_x && b.min_x <= a.max_x && a.min_y <= b.max_y && b.min_y <= a.max_y;
}
// Distance from a point to a box (0 inside).
double BoxDistance(const geo_box& box, double x, double y);

class SegmentIndex {
 public:
  SegmentIndex() = default;
  explicit SegmentIndex(const std::vector<PathSegment*>& segments) { build(segments); }
  void build(const std::vector<PathSegment*>& segments);

  // Candidates for the query box, ascending. The vector is reused between calls.
  const std::vector<std::uint32_t>& query(const geo_box& box);
  // Candidates that may lie closer than `distance` to the point, ascending.
  const std::vector<std::uint32_t>& near(double x, double y, double distance);
  const geo_box& box(std::uint32_t i) const { return boxes_[i]; }
  std::size_t size() const { return boxes_.size(); }

 private:
  void cellRange(const geo_box& box, int* x0, int* y0, int* x1, int* y1) const;

  std::vector<geo_box> boxes_;
  bool filter_ = true;
  bool grid_ = false;
  geo_box bounds_{};
  int nx_ = 0, ny_ = 0;
  double cellW_ = 1.0, cellH_ = 1.0;
  std::vector<std::uint32_t> cellStart_;  // per cell, offset into cellItems_
  std::vector<std::uint32_t> cellItems_;
  std::vector<std::uint32_t> big_;  // boxes spanning many cells, always candidates
  std::vector<std::uint32_t> result_;
  std::vector<std::uint32_t> stamp_;
  std::uint32_t epoch_ = 0;
};

// The segments of a list, in order.
std::vector<PathSegment*> SegmentsOf(const ll_list* list);
