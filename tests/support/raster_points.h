// Hand-made toolpath points for the tests: a point given as x, y, z and kind, lists of
// them, and a list read back the same way.
#pragma once

#include <ostream>
#include <vector>

#include "model/raster_point.h"

namespace testsupport {

struct RasterPt {
  double x, y, z;
  int kind;
  bool operator==(const RasterPt&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const RasterPt& p) {
  return os << "(" << p.x << ", " << p.y << ", " << p.z << ", kind " << p.kind << ")";
}

inline RasterPoint MakeRasterPoint(const RasterPt& p) {
  RasterPoint r;
  r.x = p.x;
  r.y = p.y;
  r.z = p.z;
  r.kind = p.kind;
  return r;
}

inline void AppendRasterPoints(RasterPointList& list, const std::vector<RasterPt>& pts) {
  for (const RasterPt& p : pts) list.push_back(MakeRasterPoint(p));
}

inline RasterPointList RasterPoints(const std::vector<RasterPt>& pts) {
  RasterPointList list;
  AppendRasterPoints(list, pts);
  return list;
}

inline RasterPath RasterPathOf(const std::vector<RasterPt>& pts) { return MakeRasterPath(RasterPoints(pts)); }

// A path of `count` fresh points, for tests that only count or share paths.
inline RasterPath BlankRasterPath(std::size_t count) { return MakeRasterPath(RasterPointList(count)); }

// The points of a list (none for a missing one).
inline std::vector<RasterPt> RasterPtsOf(const RasterPointList* list) {
  std::vector<RasterPt> out;
  if (list)
    for (const RasterPoint& r : *list) out.push_back({r.x, r.y, r.z, r.kind});
  return out;
}
inline std::vector<RasterPt> RasterPtsOf(const RasterPath& path) { return RasterPtsOf(path.get()); }

}  // namespace testsupport
