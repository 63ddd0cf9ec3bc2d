// Generated meshes that tie a ring to its stock: the flat stock faces, the core with
// its radial supports and the supports inside a tube stock. They become facets of the
// generated stroke that follows the model in the drawing, so the raster passes
// machine around them like any other surface.
//
// The generated stroke: when the drawing holds exactly one stroke (the model), or none,
// a builder appends a new empty stroke; otherwise it adds its facets to the last stroke
// (the core model just loaded, or the generated stroke of an earlier call). Callers
// compile the model list afterwards.
//
// Every builder checks its values first and returns false, adding nothing, when it
// cannot build: a round stock without a positive radius, supports without a core or
// tube radius, a support count that is not a number from 0 to kMaxSupports.
#pragma once

#include <string_view>

#include "model/core_file.h"
#include "model/entity.h"

// The document's values the builders read.
struct StockSource {
  double minX, maxX, minY, maxY;  // the work envelope in X and Y
  double stockRadius;             // the stock cylinder's radius
  double stockRadius2;            // the core's radius
  double stockOffsetX;            // the round stock's centre offset along X
};

inline constexpr int kMaxSupports = 360;

// The stroke that receives generated facets (see above); appends it when needed.
CStroke* StockTargetStroke(StrokeList& geometry);

// The stock's face in the plane z = 0, facing up and down: the envelope's rectangle
// (4 facets) for a rectangular stock, else a disc of 32 wedges about
// (stockOffsetX, 0) (64 facets).
bool BuildStockFaces(StrokeList& geometry, const StockSource& stock, bool rectangular);

// The core (the STL file of `core` unless it is none), the stock faces and `count`
// radial supports of the given width and half-thickness from the core's radius out to
// the stock. With a rectangular stock there are always four supports, at 90, 180, 270
// and 0 degrees; with a round stock they start at `offset` degrees, 360/count apart,
// and a support whose direction does not meet the stock circle beyond the core is
// skipped. The texts are read as numbers the way the steps' fields are.
bool BuildCoreAndSupports(StrokeList& geometry, const StockSource& stock, bool rectangular, const CoreFileChoice& core,
                          std::string_view offset, std::string_view count, std::string_view width,
                          std::string_view thickness);

// `count` supports inside a tube stock along X of length `stockWidth`: sectors of the
// ring between the inner diameter and the inner diameter plus twice the thickness,
// each about `width` wide in whole degrees of the outer circle, centred on
// offset + d·360/count degrees.
bool BuildTubeSupports(StrokeList& geometry, double stockWidth, std::string_view offset, std::string_view count,
                       std::string_view width, std::string_view thickness, std::string_view innerDiameter);

// When the drawing holds exactly two strokes, takes the last one off and deletes it
// with its entities; otherwise nothing. True when a stroke was removed.
bool RemoveStockStroke(StrokeList& geometry);
