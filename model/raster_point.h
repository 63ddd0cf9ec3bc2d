// One cell of the height grid and, copied, one point of a raster toolpath. Toolpath
// lists hold owned pointers to such records (allocated with new); the NC emitters read
// them in list order.
#pragma once

#include <cstdint>
#include <list>

struct RasterPoint {
  double x = 0;
  double y = 0;
  double z = -1000000.0;  // tool-tip height; no contact yet in a fresh cell
  std::int32_t kind = -1; // in toolpath lists: 3 first point of a level, 2 first row, 1 other
  float lowZ = 1000000.0f;
  float highZ = -1000000.0f;
};

using RasterPointList = std::list<RasterPoint*>;

// Deletes every point of the list and empties it; the list object stays.
inline void FreeRasterPoints(RasterPointList& points) {
  for (RasterPoint* p : points) delete p;
  points.clear();
}
