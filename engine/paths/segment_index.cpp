/*
 * Cuts down pairwise segment tests by comparing widened bounding boxes first. build stores one box
 * per segment and, with the box filter on and enough segments, sorts the indices into a uniform
 * grid; query collects from the grid cells or by a plain scan, and near narrows a query to a
 * distance. Only boxes are kept, so a changed segment needs a new build. query and near share one
 * result vector, so a caller must finish with it before asking again.
 */
#include "engine/paths/segment_index.h"

#include "engine/paths/engine_state.h"
#include "engine/paths/segment_geometry.h"
#include "kernel/ll_list.h"

#include <algorithm>
#include <cmath>

// A line from (0, 0) to (10, 0) has extent 10 and magnitude 10, so each side moves out by 1e-5 +
// 1e-5 + 1e-4 = 1.2e-4.
void WidenedSegmentBox(const PathSegment* s, geo_box* out) {
  SegmentBox(s, out);
  const double extent = (out->max_x - out->min_x) + (out->max_y - out->min_y);
  const double magnitude = std::fmax(std::fmax(std::fabs(out->min_x), std::fabs(out->max_x)),
                                     std::fmax(std::fabs(out->min_y), std::fabs(out->max_y)));
  // Beyond the parameter and sweep tolerances of the intersections (an arc's sweep is
  // widened by up to about 6.3e-7 radians) and the rounding of the coordinates.
  const double arcPart = IsArcSegment(s) ? 2e-6 * SegmentRadius(s) : 0.0;
  const double m = 1e-5 + 1e-6 * magnitude + 1e-5 * extent + arcPart;
  out->min_x -= m, out->min_y -= m, out->max_x += m, out->max_y += m;
}

double BoxDistance(const geo_box& box, double x, double y) {
  const double dx = x < box.min_x ? box.min_x - x : (x > box.max_x ? x - box.max_x : 0.0);
  const double dy = y < box.min_y ? box.min_y - y : (y > box.max_y ? y - box.max_y : 0.0);
  return std::hypot(dx, dy);
}

std::vector<PathSegment*> SegmentsOf(const ll_list* list) {
  std::vector<PathSegment*> out;
  if (!list) return out;
  out.reserve(list->count);
  for (const ll_node* n = list->head; n; n = n->next) out.push_back(static_cast<PathSegment*>(n->value));
  return out;
}

namespace {
constexpr std::size_t kGridFrom = 24;  // fewer segments: a plain scan
constexpr int kBigCells = 64;          // boxes over this many cells go to the always-list
}  // namespace

void SegmentIndex::build(const std::vector<PathSegment*>& segments) {
  boxes_.resize(segments.size());
  for (std::size_t i = 0; i < segments.size(); ++i) WidenedSegmentBox(segments[i], &boxes_[i]);
  // Latched here because the grid is built only with the filter on; a later change of the setting
  // takes effect at the next build.
  filter_ = g_engineState.boxFilter;
  grid_ = filter_ && boxes_.size() >= kGridFrom;
  stamp_.assign(boxes_.size(), 0);
  epoch_ = 0;
  cellStart_.clear(), cellItems_.clear(), big_.clear();
  if (!grid_) return;
  bounds_ = boxes_[0];
  for (const geo_box& b : boxes_) {
    bounds_.min_x = std::fmin(bounds_.min_x, b.min_x), bounds_.min_y = std::fmin(bounds_.min_y, b.min_y);
    bounds_.max_x = std::fmax(bounds_.max_x, b.max_x), bounds_.max_y = std::fmax(bounds_.max_y, b.max_y);
  }
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(boxes_.size()))));
  nx_ = ny_ = side;
  cellW_ = std::fmax((bounds_.max_x - bounds_.min_x) / nx_, 1e-12);
  cellH_ = std::fmax((bounds_.max_y - bounds_.min_y) / ny_, 1e-12);
  // Counting pass, then filling pass.
  std::vector<std::uint32_t> counts(static_cast<std::size_t>(nx_) * ny_ + 1, 0);
  // Counts are stored one cell ahead, so the running sum turns them into start offsets: cells
  // holding 2, 0 and 3 items give 0, 2, 0, 3 and then 0, 2, 2, 5.
  for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
    int x0, y0, x1, y1;
    cellRange(boxes_[i], &x0, &y0, &x1, &y1);
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kBigCells) continue;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) ++counts[static_cast<std::size_t>(y) * nx_ + x + 1];
  }
  for (std::size_t c = 1; c < counts.size(); ++c) counts[c] += counts[c - 1];
  // Copied before the filling pass, which advances counts as write positions.
  cellStart_ = counts;
  cellItems_.resize(counts.back());
  for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
    int x0, y0, x1, y1;
    cellRange(boxes_[i], &x0, &y0, &x1, &y1);
    // Must match the test of the counting pass, or the offsets would not fit the items.
    if ((x1 - x0 + 1) * (y1 - y0 + 1) > kBigCells) {
      big_.push_back(i);
      continue;
    }
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) cellItems_[counts[static_cast<std::size_t>(y) * nx_ + x]++] = i;
  }
}

void SegmentIndex::cellRange(const geo_box& box, int* x0, int* y0, int* x1, int* y1) const {
  // Clamping comes before the cast, since a query box may reach far outside the grid and
  // converting an out-of-range double to int is undefined.
  auto clampCell = [](double v, int n) { return v < 0.0 ? 0 : (v >= n ? n - 1 : static_cast<int>(v)); };
  *x0 = clampCell((box.min_x - bounds_.min_x) / cellW_, nx_);
  *x1 = clampCell((box.max_x - bounds_.min_x) / cellW_, nx_);
  *y0 = clampCell((box.min_y - bounds_.min_y) / cellH_, ny_);
  *y1 = clampCell((box.max_y - bounds_.min_y) / cellH_, ny_);
}

const std::vector<std::uint32_t>& SegmentIndex::query(const geo_box& box) {
  result_.clear();
  if (!grid_) {
    for (std::uint32_t i = 0; i < boxes_.size(); ++i)
      if (!filter_ || BoxesMeet(boxes_[i], box)) result_.push_back(i);
    return result_;
  }
  if (!BoxesMeet(bounds_, box)) return result_;
  // Zero marks an unvisited segment, so when the counter wraps the stamps are cleared and counting
  // resumes at 1.
  if (++epoch_ == 0) std::fill(stamp_.begin(), stamp_.end(), 0), epoch_ = 1;
  auto consider = [&](std::uint32_t i) {
    if (stamp_[i] == epoch_) return;
    stamp_[i] = epoch_;
    if (BoxesMeet(boxes_[i], box)) result_.push_back(i);
  };
  int x0, y0, x1, y1;
  cellRange(box, &x0, &y0, &x1, &y1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::size_t c = static_cast<std::size_t>(y) * nx_ + x;
      for (std::uint32_t k = cellStart_[c]; k < cellStart_[c + 1]; ++k) consider(cellItems_[k]);
    }
  for (std::uint32_t i : big_) consider(i);
  // Cells are visited row by row and big_ last, so list order has to be restored.
  std::sort(result_.begin(), result_.end());
  return result_;
}

const std::vector<std::uint32_t>& SegmentIndex::near(double x, double y, double distance) {
  const geo_box around{x - distance, y - distance, x + distance, y + distance};
  query(around);
  // The query box is a square: for distance 5, a box 4 away in both x and y meets it but lies 5.66
  // off and is dropped.
  if (filter_)
    result_.erase(std::remove_if(result_.begin(), result_.end(),
                                 [&](std::uint32_t i) { return BoxDistance(boxes_[i], x, y) >= distance; }),
                  result_.end());
  return result_;
}
