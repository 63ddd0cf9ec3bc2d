// Placing the model and compiling what the view shows of it.
//
// The transforms work on every facet of a list of strokes (lines and arcs are left
// alone): one geo_matrix applied to each vertex, then the facet's box recomputed. They
// compile no list and measure nothing: callers compile the model list afterwards,
// which is also where the model is measured.
//
// The list builders fill display-list records (platform/win/display_lists.h); the document's
// methods pass them its lists and values.
#pragma once

#include <cstdint>
#include <iterator>

#include "model/raster_point.h"
#include "kernel/geo_3d.h"
#include "platform/win/display_lists.h"
#include "platform/win/memory_status.h"
#include "model/entity.h"

// ---- Transforms -------------------------------------------------------------------------

// Scales every facet about the origin by `factor` in all axes; normals are kept.
void ScaleModel(StrokeList& strokes, double factor);
// Scales about the origin by a factor per axis; normals are kept (also for unequal factors).
void ScaleModelXYZ(StrokeList& strokes, double sx, double sy, double sz);
// Moves every facet by `distance` along axis 0 X, 1 Y or 2 Z; any other axis moves
// nothing but still recomputes the boxes. Normals are kept.
void MoveModel(StrokeList& strokes, int axis, double distance);
// Rotates every facet's vertices and normal about axis 0 X, 1 Y or 2 Z through the
// origin by `degrees` (counter-clockwise looking from the positive axis).
void RotateModel(StrokeList& strokes, int axis, double degrees);
// Applies the matrix to every facet's vertices, and to its normal when asked; the
// boxes are recomputed.
void TransformModel(StrokeList& strokes, const geo_matrix& m, bool normals);

// ---- Materials (front faces, ambient and diffuse) ------------------------------------------

inline constexpr float kMaterialFirstStroke[4] = {0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr float kMaterialSecondStroke[4] = {0.0f, 1.0f, 0.3f, 1.0f};
inline constexpr float kMaterialFurtherStrokes[4] = {0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr float kMaterialBoxBottom[4] = {1.0f, 0.0f, 0.0f, 1.0f};
// The material of stroke `index` (0-based) of the model list.
const float (&StrokeMaterial(std::size_t index))[4];

// Length of the axes appended to the model and box lists.
inline constexpr double kAxisLength = 10000000.0;

// ---- Model list and measuring ---------------------------------------------------------------

// The model's box and its largest distance from the machine axis.
struct ModelExtents {
  double minX, minY, minZ, maxX, maxY, maxZ;
  double radius;
};

// Compiles list `listId` from every facet of the strokes (list LIST_MODEL from the
// first stroke alone when the id is LIST_MODEL_FIRST_STROKE), each stroke in its
// material, then the axes; then list LIST_MODEL_BOX from the measured box. The radius
// is measured about X ((y, z) from (0, 0)) when the machining type is not
// MACHINING_3D, else about Z. Returns false when the strokes hold no facet: then list LIST_MODEL_BOX
// holds the axes alone and `extents` is not written.
bool CompileModelLists(DisplayListStore& store, int listId, const StrokeList& strokes, int machiningType,
                       ModelExtents* extents);

// ---- Envelope and stock ---------------------------------------------------------------------

struct StockOutline {
  double minX, minY, minZ, maxX, maxY, maxZ;  // the work envelope
  double stockRadius;
  double stockRadius2;  // the inner (core) cylinder; 0 when there is none
  int machiningType;
};

// Compiles LIST_ENVELOPE (the envelope as a green wire box) and LIST_STOCK (the stock
// cylinder along X for machining types other than MACHINING_3D, else along Z, and the
// inner one).
void CompileStockLists(DisplayListStore& store, const StockOutline& stock);

// Compiles LIST_FIXTURE from every facet of the fixture strokes.
void CompileFixtureList(DisplayListStore& store, const StrokeList& fixture);

// ---- Toolpath lists ---------------------------------------------------------------------------

// Where a toolpath point of a list is drawn, by machining type: unchanged (MACHINING_3D),
// wrapped onto the stock cylinder about X (MACHINING_ROTARY, MACHINING_RING), the face
// passes' lists wrapped or turned (MACHINING_FACE_SIDE1, MACHINING_FACE_SIDE2).
class ToolpathMapping {
 public:
  // False when the list needs wrapping and the stock radius is not positive.
  bool init(int listId, int machiningType, double stockRadius, bool noAngleRange, double startAngle);
  geo_point_3d map(double x, double y, double z) const;

 private:
  geo_point_3d wrap(const geo_point_3d& p) const;

  bool wrap_ = false;
  bool pre_ = false;   // apply before_ first
  bool post_ = false;  // apply after_ last
  geo_matrix before_{};
  geo_matrix after_{};
  double radius_ = 0.0;
};

// Starts toolpath list `listId`: lighting off, red, one line strip to fill.
DisplayListRecord& BeginToolpathList(DisplayListStore& store, int listId);

// Compiles toolpath list `listId` from the points (RasterPoint values) in order, the
// points of a vector mapped slice by slice by `slices` when it is given.
// Returns 0; -1 when the mapping needs a positive stock radius and has none: then the
// list is compiled empty, so no old path stays on screen.
template <class PointList>
int CompileToolpathList(DisplayListStore& store, int listId, const PointList& points, int machiningType,
                        double stockRadius, bool noAngleRange, double startAngle, const SliceRunner& slices = {}) {
  ToolpathMapping mapping;
  if (!mapping.init(listId, machiningType, stockRadius, noAngleRange, startAngle)) {
    store.compile(listId);
    return -1;
  }
  DisplayListRecord& r = BeginToolpathList(store, listId);
  if constexpr (requires { points.data(); }) {
    if (slices) {
      const std::size_t first = r.vertices.size();
      win::resize_committed(r.vertices, first + points.size(), slices);
      slices(points.size(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
          const geo_point_3d q = mapping.map(points[i].x, points[i].y, points[i].z);
          r.vertices[first + i] = {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z)};
        }
      });
      r.end();
      return 0;
    }
  }
  win::reserve_large(r.vertices, r.vertices.size() + std::size(points));
  for (const RasterPoint& p : points) {
    const geo_point_3d q = mapping.map(p.x, p.y, p.z);
    r.vertex(q.x, q.y, q.z);
  }
  r.end();
  return 0;
}
