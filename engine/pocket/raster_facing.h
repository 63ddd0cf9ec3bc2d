// Face milling: one region cut with straight parallel rows at the raster angle, the
// tool centre covering the whole width of the boundary and entering and leaving it
// outside.
#pragma once

#include "kernel/geo_point.h"

#include <cstdint>

struct PathEngineContext;

// PRM_CUT_METHOD values as the engine reads them; the face-milling dialog stores the
// same: "Bidirezionale" is FACE_CUT_ALTERNATING.
inline constexpr std::int32_t FACE_CUT_ALTERNATING = 0;  // rows alternate, no retract between them
inline constexpr std::int32_t FACE_CUT_ONE_WAY = 1;      // every row the same way, retract before each

// The most rows one face cuts; further rows are left out with a message.
inline constexpr std::uint32_t kMaxFacingRows = 20000;

// Cuts the boundary loop at the head of the boundary list into g_engineOutput with the
// context's parameters, tool radius and feeds; 0.
int CutRasterFacing(const PathEngineContext& context);

// x' = x cos a - y sin a, y' = x sin a + y cos a, a in degrees; z unchanged.
void RotatePointXY(geo_point_3d* point, double degrees);
