// The profile's lead-in and lead-out moves and the writing of its chains into
// g_engineOutput over the depth levels between Z top and Z bottom.
//
// A pass is a move list made by SegmentsToMoves: a feed move to its first point, the
// cutting moves and a retract to the clearance height. Positioning moves are rapids when
// PRM_USE_RAPIDS is 1, else feed moves; plunges at EntryFeed are always feed moves. The
// parameters and feeds are those of the context the steps are given.
#pragma once

#include "engine/paths/engine_records.h"
#include "engine/paths/engine_state.h"
#include "model/message_text.h"

#include <cstdint>

struct ll_list;

// The most depth levels a profile is cut in; a smaller maximum cut depth is stretched
// so that the depth is reached in this many levels.
inline constexpr int kMaxProfileLevels = 1000;
inline constexpr MessageText kProfileLevelsCapped{
    0, "La profondità massima di passata è troppo piccola: il profilo è stato calcolato in 1000 livelli."};

// The lead side of a pass, shared by its lead-in and lead-out (the offset's side
// convention).
inline constexpr std::int16_t LEAD_SIDE_LEFT = -1;
inline constexpr std::int16_t LEAD_SIDE_UNDECIDED = 0;
inline constexpr std::int16_t LEAD_SIDE_RIGHT = 1;  // the right of the direction of travel

// Sets the side from PRM_OFFSET_SIDE or PRM_CUTTER_COMPENSATION, then puts the lead-in
// (PRM_LEAD_IN_TYPE, a LEAD_ code) at the head of the pass. A side still undecided
// afterwards is taken on the side of the pass's first cut that faces the start point
// (the right on a tie), so that the lead-out has one. Nothing more for a pass of fewer
// than 2 moves.
void AddLeadIn(const PathEngineContext& context, ll_list* pass, std::int16_t* side, geo_point_3d start);
// Replaces the pass's retract by the lead-out (PRM_LEAD_OUT_TYPE) and a new retract.
// Nothing for a pass of fewer than 4 moves, or for a perpendicular or arc lead-out
// without a side.
void AddLeadOut(const PathEngineContext& context, ll_list* pass, std::int16_t side);

// Writes every chain (a move list) of the list into g_engineOutput, the linked way
// when PRM_INT_20 is set; the chains' lists are freed and the list is left empty.
// Shows kProfileLevelsCapped when a chain needed more than kMaxProfileLevels levels.
void EmitProfileChains(const PathEngineContext& context, ll_list* chains);
// One chain over the depth levels, with the approach from the clearance height (first
// 1: the first chain). z0 is the height the chain was built at. The chain's moves are
// appended to `output` or freed.
void EmitDepthLevels(const PathEngineContext& context, ll_list* moves, ll_list* output, int first, double z0);
// The same, the chains linked without retracting between them: only the last chain
// (last 1) retracts at its end.
void EmitLinkedDepthLevels(const PathEngineContext& context, ll_list* moves, ll_list* output, int first, int last,
                           double z0);

// The number of levels for a depth of `total` at most `maxDepth` deep each: at least 1,
// at most kMaxProfileLevels (capped set when it had to be limited).
int ProfileLevelCount(double total, double maxDepth, bool* capped);

// Frees every move of the list and the list itself (nothing for null).
void FreeMoveList(ll_list* moves);
