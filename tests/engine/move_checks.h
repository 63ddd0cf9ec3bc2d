// Move lists in the engine tests: reading them out, and checks that hold for every
// toolpath.
#pragma once

#include "engine/paths/engine_state.h"
#include "engine/paths/path_moves.h"
#include "tests/engine/engine_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace engine_test {

inline std::vector<PathMove> MoveValues(const ll_list* list) {
  std::vector<PathMove> out;
  if (list)
    for (const ll_node* n = list->head; n; n = n->next) out.push_back(*static_cast<const PathMove*>(n->value));
  return out;
}

inline void EmptyMoves(ll_list* list) {
  while (list && list->count) std::free(ll_remove_list_item(list, LL_HEAD, 0));
}

// A pass over the segments as the profile builds it: a feed move to the first point,
// the cuts and a retract to the clearance height. The segment list is freed.
inline ll_list* PassOver(const PathEngineContext& context, ll_list* segments) {
  ll_list* pass = ll_create_list();
  SegmentsToMoves(context, segments, 0, pass, 1);
  while (segments->count) std::free(ll_remove_list_item(segments, LL_HEAD, 0));
  ll_destroy_list(segments);
  return pass;
}

// No rapid move changes x or y while either of its ends lies below the clearance
// height: the tool never crosses the part at rapid rate.
inline void ExpectNoRapidBelow(const std::vector<PathMove>& moves, double clearance) {
  for (std::size_t i = 1; i < moves.size(); ++i) {
    const PathMove& m = moves[i];
    const geo_point_3d& from = moves[i - 1].end;
    if (m.kind != MOVE_RAPID || std::fmin(from.z, m.end.z) >= clearance - 1e-9) continue;
    EXPECT_NEAR(Dist(from.x, from.y, m.end.x, m.end.y), 0.0, 1e-9)
        << "rapid " << i << " from (" << from.x << ", " << from.y << ", " << from.z << ") to (" << m.end.x << ", "
        << m.end.y << ", " << m.end.z << ")";
  }
}

// The positioning values the profile tests start from: clearance height 1, start
// distance 0.1, rapids, moves keeping their kinds, the approach over the first point;
// base feed 10.
inline void ProfileBasics(MachiningParams& p, double& baseFeed) {
  p.clearanceZ = 1.0;
  p.startDistance = 0.1;
  p.useRapids = 1;
  p.keepMoveKinds = 1;
  p.noEntryPoint = 1;
  baseFeed = 10.0;
}

// The segment a move travels, from the previous move's end.
inline PathSegment Travel(const geo_point_3d& from, const PathMove& m) { return {m.kind, from, m.end, m.centre, 1}; }

}  // namespace engine_test
