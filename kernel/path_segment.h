// One line or arc of a contour, the working record of the 2-D toolpath engine.
// Segments live in kernel lists; they are allocated with malloc and freed with free
// by whoever removes them from their last list.
#pragma once

#include "kernel/geo_point.h"

#include <cstdint>

enum SegmentKind : std::int16_t {
  SEG_POSITION = 0,  // a straight link travelled as a positioning move
  SEG_LINE = 1,
  SEG_ARC_CW = 2,   // clockwise seen from +Z
  SEG_ARC_CCW = 3,  // counter-clockwise seen from +Z
};

struct PathSegment {
  std::int16_t kind;  // a SegmentKind
  geo_point_3d start;
  geo_point_3d end;
  // Arc centre. An arc's radius is the 2-D distance from start to centre, its end lies
  // on the same circle, and an arc whose start equals its end is a full circle. Lines
  // carry the field along without reading it.
  geo_point_3d centre;
  std::int16_t mark;  // 1 on every segment the engine builds; other passes store their own marks
};
