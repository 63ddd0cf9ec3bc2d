// Re-machining: the areas a larger tool left in the corners of a region, found from
// the corners of that tool's centre path, returned as regions for the current tool.
//
// The previous tool is known only by its offset distance A (its radius plus its finish
// stock). At every sharp corner C of its centre path the circle of radius A about C
// touches the walls; between those touch points and the walls lies the material it
// left. Each left-over area becomes a closed loop of wall pieces and rounded caps (cap
// segments carry mark 100) whose band is wide enough for the current tool to follow.
#pragma once

#include "kernel/geo_point.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct ll_list;
struct PathEngineContext;

inline constexpr std::string_view kRemachineGeometryWarning = "Can not form geometry!";
inline constexpr std::string_view kRemachineCaption = "Pocketing";
// The mark of the cap segments.
inline constexpr std::int16_t kCapMark = 100;

// Appends to `regions` the areas left by the previous tool (offset distance
// `previousOffset`) as regions (lists of loops, the boundary first), nearest to
// g_currentPoint first, to be cleared with the current tool (offset distance
// `offset`). The boundary list and the island list are those of the region (boundary
// clockwise, islands counter-clockwise); their loops are used up and freed. Nothing is
// appended when nothing is left or the previous tool's path cannot be formed. The
// context's unit sets the distances within which touches and points are one.
void BuildRemachineRegions(const PathEngineContext& context, ll_list* boundary, ll_list* islands, double previousOffset,
                           double offset, ll_list* regions);

// The previous tool's centre loops for the boundary loop and the island loops (both
// used up) at offset distance A, appended to `out`: 0 when formed, 1 when not (an
// island's loop swallows the boundary, an island or the boundary has no offset).
int OffsetForPreviousTool(const PathEngineContext& context, ll_list* boundary, ll_list* islands, double previousOffset,
                          ll_list* out);

// Appends the cap that closes a corner's area, from touch point `from` round to touch
// point `to`, about the corner C of the previous tool's path (at C's height, mark 100):
// half circles of radius t at the touch points joined by an arc about C, or two arcs of
// radius t when the band 2t is wider than A. Nothing when A or t is not above 1e-7.
void BuildCornerCap(const geo_point_3d& corner, const geo_point_2d& from, const geo_point_2d& to, double previousOffset,
                    double t, int units, ll_list* out);

// One touch of the previous tool's circle about a corner with a wall of the region.
struct CornerTouch {
  geo_point_3d corner;   // the corner of the previous tool's centre path
  geo_point_2d at;       // the touch point on the wall
  double z;              // height of the wall segment's start
  std::int16_t loop;     // 0 the boundary, 1 ... the islands
  std::int32_t segment;  // index of the wall segment in its loop
};

// The two touches of one corner, ordered so that the corner lies to the right of the
// way from the first to the second.
struct CornerPair {
  CornerTouch first;
  CornerTouch second;
};

// The closed loops of the pairs whose touches lie on different loops of the region
// (material left in gaps between walls): the walls are cut at the touch points, the
// pieces that leave a first touch and reach a second one are joined by the caps of
// their pairs. A touch point without a partner on its loop shows kRemachineGeometryWarning
// once per operation; the pieces that cannot be closed are dropped.
void BuildCrossPairLoops(const std::vector<const ll_list*>& regionLoops, const std::vector<CornerPair>& pairs,
                         double previousOffset, double t, int units, ll_list* out);

// Re-arms the once-per-operation message.
void ArmRemachineWarning();
