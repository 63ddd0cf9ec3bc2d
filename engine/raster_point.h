// One cell of the height grid and, copied, one point of a raster toolpath. Toolpath
// lists hold owned pointers to such records; the NC emitters and the view read them.
#pragma once

#include <cstdint>

struct RasterPoint {
  double x;             // X of the cell
  double y;             // Y of the cell
  double z;             // tool-tip height; -1,000,000 in a fresh cell
  std::int32_t kind;    // -1 in a fresh cell; in toolpath lists the point kind
  float lowZ;           // 1,000,000 in a fresh cell
  float highZ;          // -1,000,000 in a fresh cell
};
