// Turning the tree of clearing loops of one region into moves: the order of the
// loops, where each starts, how the tool gets from one to the next (a feed move when
// the straight link keeps clear of the region's walls, otherwise a lift to the
// clearance height and a new plunge) and the feed of every move.
#pragma once

#include "kernel/geo_point.h"

#include <cstdint>

struct ll_list;
struct PathEngineContext;

// 0 when the straight link from a to b keeps more than 0.99999 d from every segment of
// the loops (a list of loops), 1 when it does not. d <= 1e-7: always clear.
int IsLinkClear(const geo_point_3d& a, const geo_point_3d& b, double d, const ll_list* loops);

// A run of a loop's segments to the tail of g_engineOutput (see the source for the
// three forms); mode 2 with from == to is a single feed move to the start of `from`.
// The positioning kind and the feed of the move to the run's start are the context's.
void EmitLoopPart(const PathEngineContext& context, ll_list* loop, std::uint32_t from, std::uint32_t to, int mode,
                  double feed);
// The run from segment `to` up to segment `from` - 1 travelled backwards at NoMatlFeed,
// from the start of `from` to the start of `to`.
void EmitLoopReversed(const PathEngineContext& context, ll_list* loop, std::uint32_t from, std::uint32_t to);
// The nearest pair of segment starts of two loops (each of at least 2 segments); ties
// go to the later pair. False when nothing was found.
bool FindNearestStartPair(const ll_list* a, const ll_list* b, std::uint32_t* i, std::uint32_t* j);
// The index of the segment whose start is nearest to the point (ties to the later);
// with rotate the loop is rotated so that it comes first.
std::uint32_t RotateLoopToNearestStart(ll_list* loop, const geo_point_3d& point, bool rotate);
// The lengths going forward from `from` to `to` and from `to` to `from`: true with the
// first when the second is longer, else false with the second.
bool ChooseShorterWay(const ll_list* loop, std::uint32_t from, std::uint32_t to, double* length);

// Emits the processes of the region (ordered by OrderProcessTree) to g_engineOutput
// with the context's parameters and feeds. 1 when there is nothing to cut, else 0.
int EmitPocketPasses(const PathEngineContext& context);
