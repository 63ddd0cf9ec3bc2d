// One cell of the height grid and, copied, one point of a raster toolpath. A toolpath
// holds its points by value, in the order the NC emitters read them; once its pass
// has finished it is shared, unchanged, by every slot and entry that shows or writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Kinds of the points of a toolpath list (RasterPoint::kind): the kind of a point picks
// the feed of the move to it.
enum RasterPointKind : std::int32_t {
  POINT_NONE = -1,        // a cell of the height grid, not yet a toolpath point
  POINT_CUT = 1,          // any other point: the cutting feed
  POINT_FIRST_ROW = 2,    // the first row of a level, the first point of a path: the full-depth feed
  POINT_LEVEL_START = 3,  // the first point of a roughing level: the plunge feed
  POINT_IN_WINDOW = 4,    // a cut of a rotary pass inside the clock-hour window (the NC writer's alone)
};

struct RasterPoint {
  double x = 0;
  double y = 0;
  double z = -1000000.0;           // tool-tip height; no contact yet in a fresh cell
  std::int32_t kind = POINT_NONE;  // RasterPointKind
  float lowZ = 1000000.0f;
  float highZ = -1000000.0f;
};

using RasterPointList = std::vector<RasterPoint>;

// A finished toolpath; it goes with the last slot or entry that holds it.
using RasterPath = std::shared_ptr<const RasterPointList>;

inline RasterPath MakeRasterPath(RasterPointList points) {
  return std::make_shared<const RasterPointList>(std::move(points));
}

// Runs body(begin, end) over the points [0, count) of a path in slices, on several
// threads where the caller has them (the mesh engine's workers).
using SliceRunner = std::function<void(std::size_t count, const std::function<void(std::size_t, std::size_t)>& body)>;
