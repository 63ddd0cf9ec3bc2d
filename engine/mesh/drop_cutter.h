// The drop cutter: the lowest height at which the tool tip can stand over a grid cell
// without cutting into one facet.
//
// A facet is first prepared once (DropFacet: its offset triangle with the plane of the
// face contact, its box, its edges); dropping it onto a cell then costs a few
// multiplications. The contact of each tool shape:
// - face: the cell lies over the facet moved by the tool's offset (ball: rc along the
//   normal; bull-nose: rc along the normal and R - rc sideways; flat: the tip radius
//   sideways); the tip stands on the moved plane, lowered by rc for the round shapes;
// - edges, when the cell is not over the face (always, for tapered tools, whose cone
//   may touch a steep face above the tip's contact): the highest contact of the tip
//   (sphere or flat disc) and of the cone with each edge, solved in closed form.
//
// Facet normals come from the vertices (right-hand rule); the normal stored with a
// facet is never read, since STL files often carry zero or flipped ones. The tool
// comes from above and so touches the upper side of every facet: a facet wound
// downwards gives the same contacts as its upward twin, so the winding of a mesh
// (mirrored, inverted, partly flipped) never lowers the tool.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#include "kernel/geo_point.h"
#include "model/entity.h"
#include "model/raster_point.h"
#include "model/tool_record.h"
#include "platform/win/memory_status.h"

class CKaratoolDoc;

// The tool as the drop cutter sees it (working units, radii as the pass grew them).
struct DropTool {
  int shape = 0;             // MeshToolShape
  double R = 0;              // body radius
  double rt = 0;             // tip radius
  double rc = 0;             // corner radius; 0 when not above 1e-7
  double tanA = 0;           // tan of the taper half-angle; 0 for a straight tool
  double taperOffset = 0;    // g_dTaperOffset
  double ballTaperDrop = 0;  // g_dBallTaperDrop
  bool cone = false;         // a tapered tool whose tip is narrower than its body
  double reach = 0;          // farthest horizontal distance of any contact from the axis
};

// The tool of the running pass: the record's radii with the engine's shape code and
// derived values.
DropTool MakeDropTool(const ToolRecord& tool);

// Grid cells farther than this from a facet's box (horizontally) never touch it.
double DropReach(const DropTool& tool);

struct DropEdge {
  double ux = 0, uy = 0;  // unit direction in XY (0 for a vertical edge)
  double len = 0;         // length in XY
  double slope = 0;       // rise per unit of XY length
  // Where a sphere touches the edge highest: this times sqrt(rc^2 - d^2) along the
  // edge from the foot of the axis's perpendicular, d the axis's distance from the line.
  double sphereShift = 0;
  bool vertical = true;
};

struct DropFacet {
  bool usable = false;  // every vertex finite
  bool face = false;    // the offset triangle has a usable plane
  bool alwaysEdges = false;
  bool sphereBound = false;  // a ball without a cone: its contacts lie within rc of the axis
  double maxZ = 0;           // the highest vertex
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  geo_point_3d v[3]{};  // wound counter-clockwise seen from above
  DropEdge edge[3];     // (v0, v1), (v0, v2), (v1, v2)
  // Offset triangle: a cell is over it when every edge function is >= -kOverTolerance.
  double fx[3]{}, fy[3]{}, fc[3]{};
  double tx = 0, ty = 0, tz = 0;  // its first vertex
  double pzx = 0, pzy = 0;        // slopes of its plane
  double faceDrop = 0;            // subtracted from the plane's height (rc or 0)
  // A disc in the facet's plane that holds it, for a ball's bound: its centre, the
  // unit normal (0 without area), its radius and how far a vertex lies off the plane
  // as the normal was worked out.
  geo_point_3d centre{};
  geo_point_3d normal{};
  double radius = 0, offPlane = 0;
};

// Prepared facets in storage of their own, set up in place (new (data() + k) DropFacet)
// by the worker that prepares each: nothing is written twice.
class PreparedFacets {
 public:
  explicit PreparedFacets(std::size_t count)
      : data_(count ? static_cast<DropFacet*>(::operator new[](count * sizeof(DropFacet))) : nullptr),
        size_(count),
        room_(count) {
    win::ask_large_pages(data_.get(), count * sizeof(DropFacet));
  }
  PreparedFacets(PreparedFacets&& o) noexcept
      : data_(std::move(o.data_)), size_(std::exchange(o.size_, 0)), room_(std::exchange(o.room_, 0)) {}
  PreparedFacets& operator=(PreparedFacets&& o) noexcept {
    data_ = std::move(o.data_);
    size_ = std::exchange(o.size_, 0);
    room_ = std::exchange(o.room_, 0);
    return *this;
  }
  // Room for `count` facets, to be set up anew: this storage when it holds them (its
  // pages already present), else fresh storage, this one let go first.
  void Resize(std::size_t count) {
    if (count <= room_) {
      size_ = count;
      return;
    }
    data_.reset();
    size_ = room_ = 0;
    *this = PreparedFacets(count);
  }
  DropFacet* data() { return data_.get(); }
  std::span<const DropFacet> span() const { return {data_.get(), size_}; }
  std::size_t bytes() const { return room_ * sizeof(DropFacet); }

 private:
  struct Free {
    void operator()(DropFacet* p) const { ::operator delete[](p); }
  };
  static_assert(std::is_trivially_destructible_v<DropFacet>);
  std::unique_ptr<DropFacet, Free> data_;
  std::size_t size_;
  std::size_t room_;
};

// How far outside the outline a point still counts as over a triangle.
inline constexpr double kOverTolerance = 1e-9;

// The unit normal of a facet by the right-hand rule over its vertex order; (0, 0, 0)
// for a facet without area.
geo_point_3d FacetNormal(const FacetGeometry& facet);
geo_point_3d TriangleNormal(const geo_point_3d vertex[3]);
// True when every vertex coordinate is a finite number.
bool FacetIsFinite(const FacetGeometry& facet);

void PrepareDropFacet(const DropTool& tool, const FacetGeometry& facet, DropFacet* out);
// The same for a triangle given in doubles (a facet moved into another frame).
// What a triangle keeps when it is turned: its unit normal by the right-hand rule over
// its vertex order ((0, 0, 0) without area) and the reciprocals of the lengths of its
// edges (v0, v1), (v0, v2), (v1, v2).
struct TriangleShape {
  geo_point_3d normal{};
  double inverseLength[3]{};
};
TriangleShape ShapeOfTriangle(const geo_point_3d vertex[3]);
// With `shape` (the triangle's own, turned with it), the normal and the edges' lengths
// are taken from it instead of being worked out again: the same facet up to rounding.
void PrepareDropTriangle(const DropTool& tool, const geo_point_3d vertex[3], DropFacet* out,
                         const TriangleShape* shape = nullptr);
// A prepared facet turned about the Z axis by the angle whose cosine and sine are
// (c, s), then moved by dy along Y: the facet the turned triangle prepares, up to
// rounding (the tool is round about its axis, so every contact turns with the facet),
// without its roots and quotients.
void TurnDropFacet(const DropFacet& facet, double c, double s, double dy, DropFacet* out);

// Raises cell->z to the contact height of the tool with the facet, never lowers it.
// Returns 1 when the cell rose.
int DropOnCell(const DropTool& tool, const DropFacet& facet, RasterPoint* cell);
// No contact of the facet with a cell at distance dy (in Y) from its box rises above
// this height (minus infinity: none at all).
double RowContactBound(const DropTool& tool, const DropFacet& facet, double dy);
// The same for a usable facet whose highest vertex lies at maxZ (dy: the distance of
// the cells from its box).
double ContactBound(const DropTool& tool, double maxZ, double dy);
// True for a ball without a cone: every contact lies within rc of the tool's axis.
bool SphereBound(const DropTool& tool);
// For such a ball: true when it cannot raise a point at height z that lies dx and dy
// (in X and Y) from the box of a facet whose highest vertex is at maxZ, since no
// contact there rises above maxZ - rc + sqrt(rc^2 - d^2). Every operation rounds one
// way, so a point farther from the box or higher passes the test too.
inline bool BallCannotRise(const DropTool& tool, double maxZ, double dx, double dy, double z) {
  const double rest = tool.rc * tool.rc - (dx * dx + dy * dy);
  if (!(rest > 0)) return true;
  const double t = z - maxZ + tool.rc;
  return t >= 0 && t * t >= rest;
}
// DropOnCell for the cells i0 .. i1 - 1 of a row.
void DropOnRow(const DropTool& tool, const DropFacet& facet, RasterPoint* row, std::uint32_t i0, std::uint32_t i1);
// The same, returning how many of the cells had the facet's contact worked out (the
// others were passed over by its bounds), for benchmarks.
std::uint64_t DropOnRowCounted(const DropTool& tool, const DropFacet& facet, RasterPoint* row, std::uint32_t i0,
                               std::uint32_t i1);

// The same for one facet entity with the document's working tool.
int DropCutter(const CKaratoolDoc& doc, const CEntity& facet, RasterPoint* cell);

// Inside or on the outline of the triangle in XY.
bool IsOverTriangle(double x, double y, const geo_point_3d& v1, const geo_point_3d& v2, const geo_point_3d& v3);

// The highest contact of the tool's round tip (and cone) with the edge; raises
// cell->z to it. 1 when the cell rose, else 0.
int BallEdgeContact(const DropTool& tool, const geo_point_3d& start, const geo_point_3d& end, RasterPoint* cell);
// The same for the flat tip of radius rt (and the cone): an end within the tip's
// circle counts with its own height.
int FlatEdgeContact(const DropTool& tool, const geo_point_3d& start, const geo_point_3d& end, RasterPoint* cell);
