/*
 * Turns one pocket region, a boundary loop with islands inside it, into the loops the tool centre
 * follows. LoadRegionLoops sorts a region into g_pocketWork, OffsetIslands grows the islands by
 * the offset distance and unites those that meet, and PrepareBoundaryLoops gives the free ones a
 * second, wider keep-out loop. BuildOffsetLoops then steps inward from the first process, cutting
 * each branch by the islands, and OrderProcessTree puts the result in cutting order; CutSinglePass
 * instead cuts one contour and offsets the islands itself. Steps hand loops over through the lists
 * of g_pocketWork and the process list, so each relies on what the previous one left there.
 * Hollows closed off on the way go to the region queue.
 */
#include "engine/pocket/pocket_clearing.h"

#include "engine/paths/engine_state.h"
#include "engine/offset/loops.h"
#include "engine/offset/offset.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/entry_moves.h"
#include "engine/pocket/pocket_driver.h"
#include "engine/pocket/pocket_linking.h"
#include "engine/offset/pocket_process.h"
#include "engine/paths/segment_geometry.h"
#include "engine/paths/segment_index.h"
#include "model/cam_settings.h"
#include "model/operation_params.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// The functions below pass their results to each other through this one object, so two pockets
// cannot be worked on at the same time.
PocketWork g_pocketWork;

namespace {

// Tags of the island list's nodes.
constexpr std::int16_t kTouching = 1;    // the loop crosses the boundary's first offset
// No pointer links the two lists: the n-th island with this tag belongs to the n-th spacing loop.
// Removing or reordering one list alone pairs islands with the wrong loops.
constexpr std::int16_t kHasSpacing = 2;  // paired with the next loop of the spacing list

// Frees the loops, then the list, and nulls the caller's pointer, so that a second call does
// nothing.
void DestroyLoops(ll_list*& list) {
  if (!list) return;
  FreeLoops(list);
  ll_destroy_list(list);
  list = nullptr;
}

// By convention the first loop of a region's list is its boundary; null for a missing or empty
// list.
ll_list* FirstLoop(const ll_list* loops) {
  return loops && loops->head ? static_cast<ll_list*>(loops->head->value) : nullptr;
}

// Moves the loops out in list order. The caller owns them from here on; the list itself stays,
// empty, and is still its owner's to destroy.
std::vector<ll_list*> TakeAll(ll_list* loops) {
  std::vector<ll_list*> out;
  if (!loops) return out;
  while (loops->count) out.push_back(static_cast<ll_list*>(ll_remove_list_item(loops, LL_HEAD, 0)));
  return out;
}

void FreeAll(std::vector<ll_list*>& loops) {
  for (ll_list* loop : loops) FreeSegmentList(loop);
  loops.clear();
}

// Offsets and splits (joints at the context's accuracy): the valid pieces, the
// remaining offset loop first.
std::vector<ll_list*> OffsetPieces(const PathEngineContext& context, ll_list* source, double d, bool* split = nullptr,
                                   bool* inserted = nullptr) {
  // The source stays the caller's. The offset is handed to SplitOffsetLoop and is not freed here.
  ll_list* offset = OffsetLoopRight(source, d, context.settings.OffsetPointCloseAccy, inserted);
  // The pieces are collected from the shared loop list, so loops left there by an earlier split
  // would be taken for pieces of this one.
  FreeLoops(EngineLoopList());
  const bool wasSplit = SplitOffsetLoop(offset, source, d);
  if (split) *split = wasSplit;
  return TakeAll(g_loopList);
}

// Frees the pieces that do not lie inside the source: an inward offset that folded
// over itself can leave a loop that crosses nothing and keeps its distance, outside.
void KeepInside(std::vector<ll_list*>& pieces, const ll_list* source) {
  // The kept pieces stay in their order, so the first survivor is still the first piece.
  std::vector<ll_list*> kept;
  for (ll_list* piece : pieces) {
    if (LoopContainsFiltered(source, piece) == LOOP_A_HOLDS_B)
      kept.push_back(piece);
    else
      FreeSegmentList(piece);
  }
  pieces = std::move(kept);
}

// Pieces of an island's offset: the outermost first with the areas it encloses after
// it (true), or, when no piece encloses another, every piece as it is (false).
bool SortPieces(std::vector<ll_list*>& pieces) {
  // True for an empty vector as well, so callers test for emptiness themselves before they read
  // the first piece.
  if (pieces.size() < 2) return true;
  ll_list* list = ll_create_list();
  for (ll_list* p : pieces) ll_add_list_item(list, LL_TAIL, p, 0);
  const bool related = SortLoopsByContainment(list);
  pieces = TakeAll(list);
  ll_destroy_list(list);
  return related;
}

// The processes CombineLoops appended since the list held `before` processes.
std::vector<PocketProcess*> NewProcesses(std::uint32_t before) {
  // Counts past the known processes, which holds only while new ones are appended at the tail and
  // none is removed in between.
  std::vector<PocketProcess*> out;
  ll_node* n = PocketProcessList()->head;
  for (std::uint32_t i = 0; n && i < before; ++i) n = n->next;
  for (; n; n = n->next) out.push_back(static_cast<PocketProcess*>(n->value));
  return out;
}

}  // namespace

// Removes the processes added since the count was `before` and returns their loops in creation
// order. With 5 processes and `before` 2 it pops the fifth, fourth and third, and inserting each
// one's loops at the front gives third, fourth, fifth. The loops are taken out before FreeProcess
// so that they outlive their process.
std::vector<ll_list*> TakeNewProcessLoops(std::uint32_t before) {
  std::vector<ll_list*> loops;
  ll_list* processes = PocketProcessList();
  while (processes->count > before) {
    auto* process = static_cast<PocketProcess*>(ll_remove_list_item(processes, LL_TAIL, 0));
    std::vector<ll_list*> own = TakeAll(&process->loops);
    loops.insert(loops.begin(), own.begin(), own.end());
    FreeProcess(process);
  }
  return loops;
}

namespace {

// One island of the merges: its loop, its spacing loop (or none) and whether it
// touches the boundary's first offset.
struct IslandEntry {
  ll_list* loop;
  ll_list* spacing;
  bool touching;
};

// Empties the island and spacing lists together into entries, which own the loops until
// PutIslandEntries returns them. In between, code that reads the two lists finds no islands.
std::vector<IslandEntry> TakeIslandEntries() {
  PocketWork& w = g_pocketWork;
  std::vector<IslandEntry> out;
  while (w.islandList && w.islandList->count) {
    const std::int16_t tag = w.islandList->head->tag;
    auto* loop = static_cast<ll_list*>(ll_remove_list_item(w.islandList, LL_HEAD, 0));
    ll_list* spacing = nullptr;
    // A tagged island takes the next spacing loop; an untagged one must leave the spacing list
    // alone or the later pairs shift.
    if ((tag & kHasSpacing) && w.spacingList && w.spacingList->count)
      spacing = static_cast<ll_list*>(ll_remove_list_item(w.spacingList, LL_HEAD, 0));
    out.push_back({loop, spacing, (tag & kTouching) != 0});
  }
  return out;
}

// Rebuilds the tags from the entries. For A with spacing, B touching and C with spacing the tags
// are 2, 1, 2 and the spacing list is A's loop, then C's. An entry that became both through a
// merge gets 3.
void PutIslandEntries(const std::vector<IslandEntry>& entries) {
  PocketWork& w = g_pocketWork;
  if (!w.islandList) w.islandList = ll_create_list();
  if (!w.spacingList) w.spacingList = ll_create_list();
  for (const IslandEntry& e : entries) {
    const auto tag = static_cast<std::int16_t>((e.touching ? kTouching : 0) | (e.spacing ? kHasSpacing : 0));
    ll_add_list_item(w.islandList, LL_TAIL, e.loop, tag);
    if (e.spacing) ll_add_list_item(w.spacingList, LL_TAIL, e.spacing, 0);
  }
}

// b's island taken into a: the loop becomes `loop`, the spacing loops are joined.
void Absorb(const PathEngineContext& context, IslandEntry& a, IslandEntry& b, ll_list* loop) {
  // The surviving loop may be a's own, b's own or a new union, so each old loop is freed only when
  // it is not the survivor.
  if (a.loop != loop) FreeSegmentList(a.loop);
  if (b.loop != loop) FreeSegmentList(b.loop);
  a.loop = loop;
  if (a.spacing && b.spacing) {
    // The join moves b's segments into a's spacing loop and leaves b's list empty, so the free
    // that follows releases just the empty list. Afterwards b's pointers are stale and the caller
    // has to drop the entry.
    JoinLoopsAtNearest(context, a.spacing, b.spacing);
    FreeSegmentList(b.spacing);
  } else if (b.spacing) {
    a.spacing = b.spacing;
  }
  a.touching = a.touching || b.touching;
}

// Tries to unite a with b: a crossing makes the union's outermost loop (its holes
// become regions), an island inside the other is dropped. False when neither applies:
// the two stay separate keep-outs.
bool MergeInto(const PathEngineContext& context, IslandEntry& a, IslandEntry& b) {
  if (!LoopBoxesMeet(a.loop, b.loop)) return false;
  // The number of processes before the union tells afterwards which ones it added.
  const std::uint32_t before = PocketProcessList()->count;
  const CombineResult r = CombineLoops(a.loop, b.loop, COMBINE_UNION);
  if (r == COMBINE_DONE) {
    ll_list* merged = nullptr;
    std::vector<ll_list*> holes;
    if (before == 0) {
      merged = CollectMergedLoop();
      holes = TakeAll(PocketLeftoverList());
    } else {
      // Processes of the caller stay: the union's loops are taken from the new ones.
      holes = TakeNewProcessLoops(before);
      // Only a loop that encloses the rest can stand for both islands. Without one, nothing is
      // merged.
      if (SortPieces(holes)) {
        merged = holes.front();
        holes.erase(holes.begin());
      }
    }
    // The union is thrown away and both entries keep their own loops.
    if (!merged) {
      FreeAll(holes);
      return false;
    }
    Absorb(context, a, b, merged);
    // A hole of the union is ground enclosed by the two islands together, which the clearing from
    // outside does not reach. QueueRegion decides whether the tool fits in it.
    for (ll_list* hole : holes) QueueRegion(hole, 1);
    return true;
  }
  // Reached when no union was made, so the loops are either apart or one lies inside the other.
  const LoopContainment c = LoopContainsFiltered(a.loop, b.loop);
  if (c == LOOP_A_HOLDS_B) {
    Absorb(context, a, b, a.loop);
    return true;
  }
  if (c == LOOP_B_HOLDS_A) {
    Absorb(context, a, b, b.loop);
    return true;
  }
  return false;
}

// Takes the first island, unites it with the first of the others it meets and starts
// again with the result; an island that meets none is set aside. The set-aside
// islands come first in the result.
void MergeEntries(const PathEngineContext& context, std::vector<IslandEntry>& entries) {
  // For A, B, C where A meets only C, the first round gives AC, B. The union is then tried against
  // B, because its larger outline may meet what A alone missed. Each round shortens the list by
  // one, so the loop ends.
  std::vector<IslandEntry> aside;
  while (entries.size() >= 2) {
    bool merged = false;
    for (std::size_t j = 1; j < entries.size(); ++j) {
      if (!MergeInto(context, entries[0], entries[j])) continue;
      // The merged entry's loops now belong to the first entry or are freed, so it is erased
      // without freeing anything.
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(j));
      merged = true;
      break;
    }
    if (!merged) {
      aside.push_back(entries[0]);
      entries.erase(entries.begin());
    }
  }
  aside.insert(aside.end(), entries.begin(), entries.end());
  entries = std::move(aside);
}

// A point of `loop` lies inside `other` by more than the tolerance: the loops meet,
// but `loop` also enters `other`. Each segment is looked at in eighths.
bool LoopEntersLoop(const ll_list* loop, const ll_list* other, double tol) {
  // Samples run from 0 to 7/8 of a segment; its end point is the start of the next one and is
  // looked at there.
  const std::vector<PathSegment*> segs = SegmentsOf(other);
  for (const ll_node* n = loop->head; n; n = n->next) {
    const auto* s = static_cast<const PathSegment*>(n->value);
    for (int k = 0; k < 8; ++k) {
      const geo_point_3d p = SegmentPointAt(s, k / 8.0);
      const geo_point_2d q{p.x, p.y};
      if (PointInLoop(q, other) != GEO_INSIDE) continue;
      // Being inside is not enough: a loop running along the other's edge has points that fall
      // inside by rounding. The distance to the nearest segment separates that from a real entry.
      double nearest = 1e300;
      for (const PathSegment* w : segs) nearest = std::fmin(nearest, PointSegmentDistance(q, w));
      if (nearest > tol) return true;
    }
  }
  return false;
}

// Grows with the distance but does not vanish at 0: 1e-5 for d = 0, 6e-5 for d = 5. The sign of d
// does not matter.
double Tolerance(double d) { return (std::fabs(d) + 1.0) * 1e-5; }

// The cap can be hit by many branches of the same pocket, so the flag limits the message to one
// until it is cleared.
void ReportLoopCap() {
  PocketWork& w = g_pocketWork;
  if (w.loopCapReported) return;
  w.loopCapReported = true;
  PocketWarning("The pocket needs more than 20000 loops:\nthe toolpath is incomplete. Use a larger stepover.");
}

}  // namespace

// Everything owned is freed first, because the final assignment overwrites the pointers with
// defaults and would otherwise lose the lists. That assignment also clears the flags that limit
// the warnings to one each.
void PocketWork::reset() {
  DestroyLoops(boundaryList);
  DestroyLoops(islandList);
  DestroyLoops(spacingList);
  DestroyLoops(islandCopyList);
  DestroyLoops(boundaryCopyList);
  DestroyLoops(linkTestList);
  if (regionList) {
    while (regionList->count) FreeQueuedRegion(static_cast<QueuedRegion*>(ll_remove_list_item(regionList, LL_HEAD, 0)));
    ll_destroy_list(regionList);
  }
  FreePreDrillList(preDrillList);
  *this = PocketWork{};
}

// Starts a region with empty working lists and process numbering from 0. The region queue, the
// offset distance and the count of loops made are left alone here, since they outlast a single
// region.
void CreatePocketWorkLists() {
  PocketWork& w = g_pocketWork;
  for (ll_list** list :
       {&w.boundaryList, &w.islandList, &w.spacingList, &w.islandCopyList, &w.boundaryCopyList, &w.linkTestList}) {
    DestroyLoops(*list);
    *list = ll_create_list();
  }
  w.touchingIslands = 0;
  w.singleContour = false;
  FreeProcessList(PocketProcessList());
  FreeLoops(EngineLoopList());
  FreeLoops(PocketLeftoverList());
  g_pocketState.lastProcessId = 0;
  g_pocketState.currentProcess = 0;
}

// The counterpart of CreatePocketWorkLists at the end of a region. The six working lists go
// entirely; the engine's three lists are only cleared, and a null test covers those that do not
// exist.
void FreePocketWorkLists() {
  PocketWork& w = g_pocketWork;
  for (ll_list** list :
       {&w.boundaryList, &w.islandList, &w.spacingList, &w.islandCopyList, &w.boundaryCopyList, &w.linkTestList})
    DestroyLoops(*list);
  if (g_pocketState.processList) FreeProcessList(g_pocketState.processList);
  if (g_loopList) FreeLoops(g_loopList);
  if (g_pocketState.leftoverList) FreeLoops(g_pocketState.leftoverList);
}

// Shows the warning once, however many regions are refused, until reset clears the flag.
void ReportIslandFailure() {
  if (g_pocketWork.islandFailureReported) return;
  g_pocketWork.islandFailureReported = true;
  PocketWarning("An island could not be offset by the tool radius:\nthe region around it is not machined.");
}

// Queues a ready list, boundary first and islands after it, without the admission test of
// QueueRegion. The queue takes over the list and its loops. Flag 0 makes the clearing start with a
// full offset from the boundary.
void QueueNestedRegion(ll_list* region) {
  PocketWork& w = g_pocketWork;
  if (!region) return;
  auto* queued = static_cast<QueuedRegion*>(std::malloc(sizeof(QueuedRegion)));
  if (!queued) mem_alloc_error("QueueRegion");
  *queued = {region, 0, nullptr};
  if (!w.regionList) w.regionList = ll_create_list();
  ll_add_list_item(w.regionList, LL_TAIL, queued, 0);
}

// Frees whatever the two pointers still hold. Whoever has passed the loops on, for example to
// LoadRegionLoops, which destroys the list it is given, must null the pointer first or they are
// freed twice.
void FreeQueuedRegion(QueuedRegion* region) {
  if (!region) return;
  DestroyLoops(region->loops);
  DestroyLoops(region->walls);
  std::free(region);
}

// Drops the waiting regions but keeps the queue itself, unlike reset.
void FreeRegionList() {
  PocketWork& w = g_pocketWork;
  if (!w.regionList) return;
  while (w.regionList->count)
    FreeQueuedRegion(static_cast<QueuedRegion*>(ll_remove_list_item(w.regionList, LL_HEAD, 0)));
}

// Takes ownership of the loop whether or not it is queued. With flag 1 the loop is tested against
// the walls and given its own copy of them and the islands inside it; with another flag, or
// without walls, it is queued as it is.
void QueueRegion(ll_list* loop, int flag) {
  PocketWork& w = g_pocketWork;
  if (!loop) return;
  auto* region = static_cast<QueuedRegion*>(std::malloc(sizeof(QueuedRegion)));
  if (!region) mem_alloc_error("QueueRegion");
  *region = {ll_create_list(), flag, nullptr};
  // Done before the test so that refusing the region also frees the loop.
  ll_add_list_item(region->loops, LL_TAIL, loop, 0);
  const ll_list* walls = w.linkTestList;
  if (flag == 1 && walls && walls->count) {
    // The loop is a tool-centre path: it must keep the offset distance from every wall
    // and lie inside the boundary, outside the islands; walls inside it are its islands.
    bool admitted = !LoopNearWalls(loop, walls, w.offsetDistance) &&
                    LoopContainsFiltered(FirstLoop(walls), loop) == LOOP_A_HOLDS_B;
    // Starts at the second wall because the first is the boundary, which must hold the loop, while
    // an island must not.
    for (const ll_node* n = walls->head->next; admitted && n; n = n->next)
      if (LoopContainsFiltered(static_cast<const ll_list*>(n->value), loop) == LOOP_A_HOLDS_B) admitted = false;
    if (!admitted) {
      FreeQueuedRegion(region);
      return;
    }
    // The region needs its own copy: CreatePocketWorkLists destroys the link-test list when the
    // next region starts.
    region->walls = ll_create_list();
    CopyLoopList(walls, region->walls);
    // Appending the islands after the loop gives the order LoadRegionLoops reads, boundary first.
    for (const ll_node* n = walls->head->next; n; n = n->next) {
      const auto* wall = static_cast<const ll_list*>(n->value);
      if (LoopContainsFiltered(loop, wall) == LOOP_A_HOLDS_B)
        ll_add_list_item(region->loops, LL_TAIL, DuplicateSegmentList(wall), 0);
    }
  }
  if (!w.regionList) w.regionList = ll_create_list();
  ll_add_list_item(w.regionList, LL_TAIL, region, 0);
}

// Uses up the region: its loops move to the boundary and island lists and the list itself is
// destroyed, so the caller's pointer is no longer valid.
bool LoadRegionLoops(const PathEngineContext& context, ll_list* region, bool orient) {
  PocketWork& w = g_pocketWork;
  if (!w.boundaryList) w.boundaryList = ll_create_list();
  if (!w.islandList) w.islandList = ll_create_list();
  bool first = true;
  for (ll_list* loop : TakeAll(region)) {
    // Boundary and islands run in opposite senses. That is why one right-hand offset with a
    // positive distance shrinks the boundary and grows an island.
    if (orient) OrientLoop(loop, first ? -1 : 1, context.settings.settingsUnits, context.settings.OffsetPointCloseAccy);
    ll_add_list_item(first ? w.boundaryList : w.islandList, LL_TAIL, loop, 0);
    first = false;
  }
  ll_destroy_list(region);
  return true;
}

// Returns a new loop that the caller owns and leaves the source as it is. The optional flag passes
// on the result of joining the corners, which offsetOnce uses to spot difficult offsets.
ll_list* OffsetLoopRight(ll_list* loop, double distance, double closeAccuracy, bool* inserted) {
  ll_list* out = ll_create_list();
  OffsetSegments(loop, out, 1, distance, 1);
  const bool joined = JoinOffsetCorners(loop, out, 1, 1, 1, closeAccuracy);
  if (inserted) *inserted = joined;
  // The offset starts in the middle of the source's longest segment; its two halves
  // are made one again, or every further offset would carry one segment more.
  if (out->count > 2) {
    auto* first = static_cast<PathSegment*>(out->head->value);
    auto* last = static_cast<PathSegment*>(out->tail->value);
    // The halves are the last and the first segment, so the last must end where the first begins,
    // with the same kind and mark.
    bool same = first->kind == last->kind && first->mark == last->mark &&
                geo_points_equal_3d(&last->end, &first->start);
    if (same && IsArcSegment(first)) {
      // With a common centre and a common point the radii agree as well, so they need no test. The
      // united arc has to stay below half a circle.
      same = geo_points_equal_3d(&first->centre, &last->centre) && SegmentSweep(first) + SegmentSweep(last) < GEO_PI;
    } else if (same) {
      const double ax = first->end.x - first->start.x, ay = first->end.y - first->start.y;
      const double bx = last->end.x - last->start.x, by = last->end.y - last->start.y;
      // The lines must point the same way and be parallel to within a sine of 1e-12. For (3,0) and
      // (2,0) the cross product is 0 and they are united; for (3,0) and (2,0.001) it is 0.003
      // against a limit of 6e-12, and the corner stays.
      same = ax * bx + ay * by > 0.0 && std::fabs(ax * by - ay * bx) <= 1e-12 * std::hypot(ax, ay) * std::hypot(bx, by);
    }
    if (same) {
      // The first segment is stretched back over the last one, which is then removed, so the loop
      // stays closed.
      first->start = last->start;
      std::free(ll_remove_list_item(out, LL_TAIL, 0));
    }
  }
  return out;
}

// Gives two boxes: one round the widened segments and one round the segment midpoints. False, with
// both outputs untouched, for a missing or empty loop.
bool LoopBoxes(const ll_list* loop, geo_box* box, geo_box* midpoints) {
  if (!loop || !loop->head) return false;
  bool first = true;
  for (const ll_node* n = loop->head; n; n = n->next) {
    const auto* s = static_cast<const PathSegment*>(n->value);
    geo_box b;
    WidenedSegmentBox(s, &b);
    const geo_point_3d m = SegmentMidpoint(s);
    // The first segment sets the boxes, so they need no artificial starting limits.
    if (first) {
      *box = b;
      *midpoints = {m.x, m.y, m.x, m.y};
      first = false;
      continue;
    }
    box->min_x = std::fmin(box->min_x, b.min_x), box->min_y = std::fmin(box->min_y, b.min_y);
    box->max_x = std::fmax(box->max_x, b.max_x), box->max_y = std::fmax(box->max_y, b.max_y);
    midpoints->min_x = std::fmin(midpoints->min_x, m.x), midpoints->min_y = std::fmin(midpoints->min_y, m.y);
    midpoints->max_x = std::fmax(midpoints->max_x, m.x), midpoints->max_y = std::fmax(midpoints->max_y, m.y);
  }
  return true;
}

// Spares the exact containment test where boxes already rule it out. The filter can only answer
// "apart"; any other answer comes from LoopContains.
LoopContainment LoopContainsFiltered(const ll_list* a, const ll_list* b) {
  if (g_engineState.boxFilter) {
    geo_box boxA, midA, boxB, midB;
    if (!LoopBoxes(a, &boxA, &midA) || !LoopBoxes(b, &boxB, &midB)) return LOOPS_APART;
    auto within = [](const geo_box& inner, const geo_box& outer) {
      return inner.min_x >= outer.min_x && inner.max_x <= outer.max_x && inner.min_y >= outer.min_y &&
             inner.max_y <= outer.max_y;
    };
    // A loop inside another has its midpoints inside the other's box. If that fails both ways,
    // neither holds the other: midpoints over x 12 to 14 cannot belong to a loop inside a box over
    // x 0 to 10.
    if (!within(midB, boxA) && !within(midA, boxB)) return LOOPS_APART;
  }
  return LoopContains(a, b);
}

bool LoopBoxesMeet(const ll_list* a, const ll_list* b) {
  // With the filter off the answer is a plain yes and the caller's exact test decides. A yes
  // therefore means "may meet", while a no rules it out.
  if (!g_engineState.boxFilter) return true;
  geo_box boxA, midA, boxB, midB;
  if (!LoopBoxes(a, &boxA, &midA) || !LoopBoxes(b, &boxB, &midB)) return false;
  return BoxesMeet(boxA, boxB);
}

// True when some segment of the loop comes closer than the distance to a wall.
bool LoopNearWalls(const ll_list* loop, const ll_list* walls, double distance) {
  if (!loop || !walls) return false;
  std::vector<PathSegment*> wallSegs;
  for (const ll_node* n = walls->head; n; n = n->next) {
    const std::vector<PathSegment*> own = SegmentsOf(static_cast<const ll_list*>(n->value));
    wallSegs.insert(wallSegs.end(), own.begin(), own.end());
  }
  // A proper tool-centre loop lies exactly at the distance from its wall. The slack keeps rounding
  // from refusing it: for a distance of 5 only gaps below 4.99994 count.
  const double limit = distance - Tolerance(distance);
  // A distance as small as the slack leaves nothing to test, so such a call answers false.
  if (wallSegs.empty() || !(limit > 0.0)) return false;
  SegmentIndex index(wallSegs);
  for (const ll_node* n = loop->head; n; n = n->next) {
    const auto* s = static_cast<const PathSegment*>(n->value);
    geo_box box;
    WidenedSegmentBox(s, &box);
    // The box grows by the limit so that the index returns the walls within reach, not just those
    // that overlap the segment. The exact gap is then measured for these few.
    box.min_x -= limit, box.min_y -= limit, box.max_x += limit, box.max_y += limit;
    for (std::uint32_t j : index.query(box))
      if (SegmentGap(s, wallSegs[j]) < limit) return true;
  }
  return false;
}

IslandOffsetResult OffsetIslands(const PathEngineContext& context) {
  PocketWork& w = g_pocketWork;
  // The count is fixed before the loop because results go to the tail of the list being emptied.
  // Each original island is then handled once.
  const std::uint32_t count = w.islandList ? w.islandList->count : 0;
  if (count == 0) return ISLANDS_NONE;
  if (!w.islandCopyList) w.islandCopyList = ll_create_list();
  const ll_list* boundary = FirstLoop(w.boundaryList);
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* island = static_cast<ll_list*>(ll_remove_list_item(w.islandList, LL_HEAD, 0));
    std::vector<ll_list*> pieces = OffsetPieces(context, island, w.offsetDistance);
    // An island without a tool-centre loop around it is not left out: the region is
    // refused.
    const bool around = !pieces.empty() && SortPieces(pieces) &&
                        LoopContainsFiltered(pieces[0], island) == LOOP_A_HOLDS_B;
    FreeSegmentList(island);
    if (!around) {
      // Returning here leaves the list half done, with grown islands behind untouched ones, so the
      // region has to be given up.
      FreeAll(pieces);
      return ISLANDS_OFFSET_FAILED;
    }
    // The grown island covers the whole boundary, so no tool position is left in the region.
    if (LoopContainsFiltered(pieces[0], boundary) == LOOP_A_HOLDS_B) {
      FreeAll(pieces);
      return ISLANDS_SWALLOW_BOUNDARY;
    }
    ll_add_list_item(w.islandList, LL_TAIL, pieces[0], 0);
    // Copied before the merge below, so this list keeps the separate outline of each island.
    ll_add_list_item(w.islandCopyList, LL_TAIL, DuplicateSegmentList(pieces[0]), 0);
    // The further pieces lie inside the grown outline: hollows of the island that the clearing
    // around it cannot reach. They are offered as regions of their own.
    for (std::size_t k = 1; k < pieces.size(); ++k) QueueRegion(pieces[k], 1);
  }
  if (count >= 2) MergeOverlappingIslands(context);
  return ISLANDS_DONE;
}

void MergeOverlappingIslands(const PathEngineContext& context) {
  // The lists are empty while merging; the entries go back with their tags and pairs rebuilt.
  std::vector<IslandEntry> entries = TakeIslandEntries();
  MergeEntries(context, entries);
  PutIslandEntries(entries);
}

void MergeIslandPairs(const PathEngineContext& context) {
  std::vector<IslandEntry> entries = TakeIslandEntries();
  // The free islands with their spacing loops first, the touching ones set aside; then
  // everything once more.
  std::vector<IslandEntry> paired, others;
  // These are copies of the pointers. With fewer than two pairs `entries` itself goes on
  // unchanged; otherwise the merged set replaces it, so no loop ends up owned twice.
  for (const IslandEntry& e : entries) (e.spacing ? paired : others).push_back(e);
  if (paired.size() > 1) {
    MergeEntries(context, paired);
    paired.insert(paired.end(), others.begin(), others.end());
    entries = std::move(paired);
  }
  // The second pass covers what the first left out, above all free islands against touching ones.
  MergeEntries(context, entries);
  PutIslandEntries(entries);
}

// Makes one closed loop of two by a link there and back at their nearest start points, stored in
// a. With i = 1 of 4 segments and j = 2 of 3 the order is a0, link, b2, b0, b1, link, a1, a2, a3.
// b is left as an empty list for the caller to free.
void JoinLoopsAtNearest(const PathEngineContext& context, ll_list* a, ll_list* b) {
  if (!a || !b || !b->count) return;
  std::uint32_t i = 0, j = 0;
  FindNearestStartPair(a, b, &i, &j);
  std::vector<PathSegment*> sa = SegmentsOf(a), sb = SegmentsOf(b);
  const geo_point_3d p = sa[i]->start, q = sb[j]->start;
  const PocketWork& w = g_pocketWork;
  // A nonzero result selects the link over the clearance height; zero gives a straight line from
  // loop to loop.
  const bool lifted = IsLinkClear(p, q, w.offsetDistance, w.linkTestList) != 0;
  const double clear = context.params.clearanceZ, lift = context.params.startDistance;
  auto link = [&](ll_list* out, const geo_point_3d& from, const geo_point_3d& to) {
    if (!lifted) {
      AddLineSegment(out, from, to);
      return;
    }
    // With clearance 10, start distance 2 and a target at -5 the link rises to 10, crosses at 10,
    // comes down to -3 and then goes to -5. Only the rise and the crossing are positioning moves.
    const geo_point_3d up{from.x, from.y, clear}, over{to.x, to.y, clear}, above{to.x, to.y, to.z + lift};
    AddLineSegment(out, from, up)->kind = SEG_POSITION;
    AddLineSegment(out, up, over)->kind = SEG_POSITION;
    AddLineSegment(out, over, above);
    AddLineSegment(out, above, to);
  };
  ll_list* joined = ll_create_list();
  auto add = [&](PathSegment* s) { ll_add_list_item(joined, LL_TAIL, s, 0); };
  for (std::uint32_t k = 0; k < i; ++k) add(sa[k]);
  link(joined, p, q);
  for (std::uint32_t k = 0; k < sb.size(); ++k) add(sb[(j + k) % sb.size()]);
  link(joined, q, p);
  for (std::uint32_t k = i; k < sa.size(); ++k) add(sa[k]);
  while (a->count) ll_remove_list_item(a, LL_HEAD, 0);
  while (b->count) ll_remove_list_item(b, LL_HEAD, 0);
  // The segments go back into a's own list, so pointers the caller holds to a stay valid.
  SpliceList(a, joined, 1);
  ll_destroy_list(joined);
}

// Searches for a distance by which the island can grow without crossing the loop or swallowing it.
// It starts at the tool radius and quarters it up to five times: for a radius of 8 it tries 8, 2,
// 0.5 and so on.
double FindIslandClearance(const PathEngineContext& context, ll_list* loop, ll_list* island) {
  const double r = context.toolRadius;
  double d = r;
  for (int attempt = 0; attempt < 6; ++attempt) {
    ll_list* copy = DuplicateSegmentList(island);
    std::vector<ll_list*> pieces = OffsetPieces(context, copy, d);
    FreeSegmentList(copy);
    bool clear = true;
    for (const ll_list* piece : pieces)
      if ((LoopBoxesMeet(piece, loop) && LoopsIntersect(piece, loop)) ||
          LoopContainsFiltered(piece, loop) == LOOP_A_HOLDS_B) {
        clear = false;
        break;
      }
    FreeAll(pieces);
    // The distance that fitted is reduced to leave a margin: 8 at the first try gives 4, while 2
    // at the second gives 1.9. An offset that yields no pieces also counts as fitting.
    if (clear) return std::fabs(d - r) <= geo_tol(d) ? d * 0.5 : d * 0.95;
    d *= 0.25;
  }
  // None of the six distances fitted, so a token distance in the unit of the settings is returned.
  return context.settings.settingsUnits == UNITS_MM ? 0.001 : 0.0001;
}

// Expects islands that are already tool-centre loops. Those crossing the boundary's first offset
// are tagged as touching; each other one gets a grown keep-out loop and moves to the spacing list
// itself.
void PrepareBoundaryLoops(const PathEngineContext& context) {
  PocketWork& w = g_pocketWork;
  if (!w.boundaryCopyList) w.boundaryCopyList = ll_create_list();
  if (!w.spacingList) w.spacingList = ll_create_list();
  if (!w.islandList) w.islandList = ll_create_list();
  w.touchingIslands = 0;
  ll_list* boundary = FirstLoop(w.boundaryList);
  if (!boundary) return;
  ll_list* copy = DuplicateSegmentList(boundary);
  std::vector<ll_list*> local = OffsetPieces(context, copy, w.offsetDistance);
  KeepInside(local, copy);
  FreeSegmentList(copy);
  // Stored before the early returns below, so the copies exist for a region without islands too.
  for (const ll_list* loop : local) ll_add_list_item(w.boundaryCopyList, LL_TAIL, DuplicateSegmentList(loop), 0);
  if (local.empty()) return;
  if (!w.islandList->count) {
    FreeAll(local);
    return;
  }
  const double stepover = w.nominalStepover;
  std::vector<ll_list*> touching;
  // Fixed beforehand, since keep-out loops are appended to the list while it is worked through.
  const std::uint32_t count = w.islandList->count;
  for (std::uint32_t i = 0; i < count; ++i) {
    auto* island = static_cast<ll_list*>(ll_remove_list_item(w.islandList, LL_HEAD, 0));
    bool touches = false;
    for (const ll_list* loop : local)
      if (LoopBoxesMeet(loop, island) && LoopsIntersect(loop, island)) touches = true;
    if (touches) {
      touching.push_back(island);
      continue;
    }
    double spacing = 1e10;
    for (ll_list* loop : local) spacing = std::fmin(spacing, FindIslandClearance(context, loop, island));
    // The list now holds the islands still to come and the keep-outs already made, so a later
    // island is measured against the grown outline of an earlier one. Touching islands are held
    // aside and not measured.
    for (const ll_node* n = w.islandList->head; n; n = n->next)
      spacing = std::fmin(spacing, FindIslandClearance(context, static_cast<ll_list*>(n->value), island));
    // The spacing is at most one stepover: a clearance of 1.9 stays 1.9 with a stepover of 6 but
    // becomes 1.5 with a stepover of 1.5.
    if (stepover + geo_tol(stepover) < spacing) spacing = stepover;
    ll_list* source = DuplicateSegmentList(island);
    std::vector<ll_list*> pieces = OffsetPieces(context, source, spacing);
    FreeSegmentList(source);
    ll_list* keepOut = nullptr;
    if (!pieces.empty() && SortPieces(pieces) && LoopContainsFiltered(pieces[0], island) == LOOP_A_HOLDS_B) {
      keepOut = pieces[0];
      for (std::size_t k = 1; k < pieces.size(); ++k) QueueRegion(pieces[k], 1);
    } else {
      // No spacing loop: the island's tool-centre loop itself keeps the clearing out.
      FreeAll(pieces);
      keepOut = DuplicateSegmentList(island);
    }
    // The grown loop takes the island's place and the island's own loop becomes its spacing loop.
    // Both are appended in the same step, which keeps the two lists paired by order.
    ll_add_list_item(w.islandList, LL_TAIL, keepOut, kHasSpacing);
    ll_add_list_item(w.spacingList, LL_TAIL, island, 0);
  }
  // Appended without the spacing tag, so they take no loop from the spacing list.
  for (ll_list* island : touching) ll_add_list_item(w.islandList, LL_TAIL, island, kTouching);
  w.touchingIslands = static_cast<std::uint32_t>(touching.size());
  FreeAll(local);
  if (w.islandList->count > 1) MergeIslandPairs(context);
}

namespace {

// The tree of offset loops, built inward: each process's innermost loop is offset again
// until nothing is left, cut by the islands on the way. Every island stays available to
// every branch; an island applied to a process (its loop cut by it) is not tested again in
// that process's descendants, and each island's own loops are cut once.
class OffsetLoopBuilder {
 public:
  explicit OffsetLoopBuilder(const PathEngineContext& context);
  void run();

 private:
  struct Island {
    ll_list* loop;
    ll_list* spacing;
    bool touching;
    bool loopCut = false;
    // Both marks hold for the whole build, not per branch: once the loop has a process of its own,
    // no other branch adds it again.
    bool spacingCut = false;
  };
  // Takes up the processes made since, noting the island that made them (-1: none).
  void sync(int islandIndex);
  // A sibling count of -1 marks a process that holds an island's own loop; run does not offset
  // such a process.
  void addProcess(std::int32_t parent, std::int32_t siblings, ll_list* loop);
  static void removeLoop(PocketProcess* s, ll_list* loop);
  // True when an island ends loop L of the process at index (its branch moves on).
  bool cutByIslands(std::size_t index, PocketProcess* S, ll_list* L);
  // Offsets L once; true when the process moves on, else L becomes its new innermost loop.
  bool offsetOnce(std::size_t index, PocketProcess* S, ll_list*& L, bool firstOffset);

  PocketWork& w_ = g_pocketWork;
  ll_list* processList_ = PocketProcessList();
  std::vector<Island> islands_;
  // In step with the process list. The position here equals the process id, which lets a parent id
  // serve as an index.
  std::vector<PocketProcess*> processes_;
  // Parallel to processes_: the index of the island whose cut made the process, or -1.
  std::vector<int> applied_;
  double r_;
  double accuracy_;  // OffsetPointCloseAccy
  double tol_ = 0.0;
};

OffsetLoopBuilder::OffsetLoopBuilder(const PathEngineContext& context)
    : r_(context.toolRadius), accuracy_(context.settings.OffsetPointCloseAccy) {
  // The islands leave the shared lists for the time of the build; run puts them back at its end.
  for (const IslandEntry& e : TakeIslandEntries()) islands_.push_back({e.loop, e.spacing, e.touching});
  for (ll_node* n = processList_->head; n; n = n->next) processes_.push_back(static_cast<PocketProcess*>(n->value));
  applied_.assign(processes_.size(), -1);
  // Makes the next id equal to the next index: with one process the last id is 0 and the next
  // process gets 1 at index 1.
  g_pocketState.lastProcessId = static_cast<std::int32_t>(processes_.size()) - 1;
  tol_ = Tolerance(w_.offsetDistance);
}

// Recognises new processes by the growth of the list, so it must run after each step that appends
// some and before another island's are added.
void OffsetLoopBuilder::sync(int islandIndex) {
  for (PocketProcess* p : NewProcesses(static_cast<std::uint32_t>(processes_.size()))) {
    processes_.push_back(p);
    applied_.push_back(islandIndex);
  }
}

void OffsetLoopBuilder::addProcess(std::int32_t parent, std::int32_t siblings, ll_list* loop) {
  PocketProcess* p = CreateNewProcess(parent, ++g_pocketState.lastProcessId, siblings);
  ll_add_list_item(&p->loops, LL_TAIL, loop, 0);
  ll_add_list_item(processList_, LL_TAIL, p, 0);
  sync(-1);
}

void OffsetLoopBuilder::removeLoop(PocketProcess* s, ll_list* loop) {
  // Looks for the loop by its address and frees it. The caller's pointer is then stale, so
  // cutByIslands returns at once after each call.
  for (ll_node* n = s->loops.head; n; n = n->next)
    if (n->value == loop) {
      FreeSegmentList(static_cast<ll_list*>(TakeListNode(&s->loops, n)));
      return;
    }
}

bool OffsetLoopBuilder::cutByIslands(std::size_t index, PocketProcess* S, ll_list* L) {
  // Walks up the parents and marks the islands that have already cut this branch. If process 5 has
  // parent 2, which island 1 made, island 1 is skipped. A parent outside the known range, such as
  // -1, ends the walk.
  std::vector<char> skip(islands_.size(), 0);
  for (std::int64_t p = static_cast<std::int64_t>(index); p >= 0 && p < static_cast<std::int64_t>(processes_.size());
       p = processes_[static_cast<std::size_t>(p)]->parent)
    if (applied_[static_cast<std::size_t>(p)] >= 0)
      skip[static_cast<std::size_t>(applied_[static_cast<std::size_t>(p)])] = 1;
  for (std::size_t i = 0; i < islands_.size(); ++i) {
    if (skip[i]) continue;
    Island& I = islands_[i];
    if (!LoopBoxesMeet(L, I.loop)) continue;
    // Tries to take the island out of the loop; the remaining pieces become new processes.
    const CombineResult result = CombineLoops(L, I.loop, COMBINE_DIFFERENCE);
    auto cutSpacing = [&] {
      if (I.spacing && !I.spacingCut) {
        I.spacingCut = true;
        addProcess(static_cast<std::int32_t>(index), -1, DuplicateSegmentList(I.spacing));
      }
    };
    if (result == COMBINE_DONE) {
      // Must come before cutSpacing: that call adds a process and syncs with -1, which would
      // record the pieces as not made by this island, and their descendants would be tested
      // against it again.
      sync(static_cast<int>(i));
      cutSpacing();
      removeLoop(S, L);
      return true;
    }
    if (LoopContainsFiltered(I.loop, L) == LOOP_A_HOLDS_B) {
      // The loop lies wholly inside the keep-out, so clearing has closed in on the island. Its
      // outline is added once as a pass of its own, except for a touching island. A duplicate is
      // used because the island is still needed by other branches.
      if (!I.touching && !I.loopCut) {
        I.loopCut = true;
        addProcess(static_cast<std::int32_t>(index), -1, DuplicateSegmentList(I.loop));
      }
      cutSpacing();
      removeLoop(S, L);
      return true;
    }
    if (result == COMBINE_NO_LOOP && LoopEntersLoop(L, I.loop, tol_)) {
      // The loops meet without closing a piece, and this loop runs into the island:
      // its branch ends here rather than cut through it.
      removeLoop(S, L);
      return true;
    }
  }
  return false;
}

bool OffsetLoopBuilder::offsetOnce(std::size_t index, PocketProcess* S, ll_list*& L, bool firstOffset) {
  // Once the cap is reached each remaining branch ends here in turn, so run still finishes and the
  // loops made so far are kept.
  if (w_.loopsMade >= kMaxPocketLoops) {
    ReportLoopCap();
    return true;
  }
  double d = firstOffset ? w_.offsetDistance : w_.nominalStepover;
  bool inserted = false;
  ll_list* offset = OffsetLoopRight(L, d, accuracy_, &inserted);
  // A stepover above the tool radius can leave material where the offset has joined corners or
  // crosses itself. There the step falls back to the radius: with radius 5 and stepover 8 such a
  // loop is offset by 5. The first offset is exempt, since it has to keep its distance from the
  // wall.
  if (!firstOffset && r_ + geo_tol(r_) < w_.nominalStepover && (inserted || SplitSelfIntersections(offset, 0, 1))) {
    FreeSegmentList(offset);
    d = r_;
    offset = OffsetLoopRight(L, d, accuracy_);
  }
  FreeLoops(EngineLoopList());
  const bool split = SplitOffsetLoop(offset, L, d);
  std::vector<ll_list*> pieces = TakeAll(g_loopList);
  KeepInside(pieces, L);
  w_.loopsMade += static_cast<std::uint32_t>(pieces.size());
  // Nothing is left inside the loop, so this branch is finished.
  if (pieces.empty()) return true;
  // After a split each piece becomes a child process and is followed separately. Otherwise the
  // piece joins this process and is offset next, through the L passed by reference.
  if (split) {
    for (ll_list* piece : pieces)
      addProcess(static_cast<std::int32_t>(index), static_cast<std::int32_t>(pieces.size()), piece);
    return true;
  }
  ll_add_list_item(&S->loops, LL_TAIL, pieces[0], 0);
  L = pieces[0];
  return false;
}

void OffsetLoopBuilder::run() {
  // With region flag 0 the starting loop is the wall itself and needs the full offset distance. A
  // loop queued with flag 1 is already a tool-centre path, so it starts with a stepover and is
  // tested against the islands at once.
  bool firstOffset = w_.regionFlag == 0;
  std::size_t next = 1;
  std::size_t index = 0;
  PocketProcess* S = processes_[0];
  ll_list* L = FirstLoop(&S->loops);
  for (;;) {
    // CombineLoops is given no process, so the current one is published here before it can be
    // called.
    g_pocketState.currentProcess = static_cast<std::int32_t>(index);
    // Island loops are passes in their own right and are not offset further; a process without a
    // loop has nothing to do.
    bool moveOn = S->siblings == -1 || !L;
    if (!moveOn && !firstOffset) moveOn = cutByIslands(index, S, L);
    if (!moveOn) moveOn = offsetOnce(index, S, L, firstOffset);
    firstOffset = false;
    if (moveOn) {
      // The size is read anew each time because handling a process may add others. Processes are
      // taken in the order they were made, and the build ends when none is waiting.
      if (next >= processes_.size()) break;
      index = next++;
      S = processes_[index];
      L = FirstLoop(&S->loops);
    }
  }
  // The islands stay with the region until its working lists are freed.
  std::vector<IslandEntry> rest;
  for (const Island& I : islands_) rest.push_back({I.loop, I.spacing, I.touching});
  PutIslandEntries(rest);
}

}  // namespace

void BuildOffsetLoops(const PathEngineContext& context) {
  // The builder starts from the first process, so an empty list must stop here.
  if (!PocketProcessList()->count) return;
  OffsetLoopBuilder(context).run();
}

// Rearranges the list from order of creation to order of cutting, so that a branch is finished
// before the next begins.
void OrderProcessTree(const PathEngineContext& context) {
  ll_list* list = PocketProcessList();
  if (list->count < 2) return;
  std::vector<PocketProcess*> all;
  while (list->count) all.push_back(static_cast<PocketProcess*>(ll_remove_list_item(list, LL_HEAD, 0)));
  std::vector<std::vector<PocketProcess*>> groups;
  for (PocketProcess* p : all) {
    // The first process stands alone as the root, even if the second has the same parent value.
    // After that, neighbours with the same parent form a group: parents -1, 0, 0, 1, 1, 0 give
    // groups of 1, 2, 2 and 1.
    if (groups.empty() || groups.size() == 1 || groups.back().front()->parent != p->parent)
      groups.push_back({p});
    else
      groups.back().push_back(p);
  }
  for (std::size_t g = 1; g < groups.size(); ++g) {
    std::vector<PocketProcess*>& group = groups[g];
    if (group.size() < 2) continue;
    if (context.params.cutDirection == 1) std::reverse(group.begin(), group.end());
    std::vector<PocketProcess*> islandsOf, others;
    for (PocketProcess* p : group) (p->siblings == -1 ? islandsOf : others).push_back(p);
    // For a group a, I1, b, I2 with I1 and I2 as island loops the order becomes I1, I2, a, b, or
    // with islandsLast 1 it is a, b, I2, I1.
    if (context.params.islandsLast != 1) {
      islandsOf.insert(islandsOf.end(), others.begin(), others.end());
      group = islandsOf;
    } else {
      std::reverse(islandsOf.begin(), islandsOf.end());
      others.insert(others.end(), islandsOf.begin(), islandsOf.end());
      group = others;
    }
  }
  // Children of each process (by id) in the order of their groups.
  std::vector<PocketProcess*> byId(all.size(), nullptr);
  for (PocketProcess* p : all)
    if (p->id >= 0 && static_cast<std::size_t>(p->id) < byId.size()) byId[static_cast<std::size_t>(p->id)] = p;
  PocketProcess* root = groups[0][0];
  auto slot = [&](const PocketProcess* p) {
    const std::size_t id = static_cast<std::size_t>(p->id);
    return p->id >= 0 && id < byId.size() && byId[id] == p ? id : static_cast<std::size_t>(root->id);
  };
  std::vector<std::vector<PocketProcess*>> children(all.size());
  for (std::size_t g = 1; g < groups.size(); ++g) {
    const std::int32_t parent = groups[g].front()->parent;
    const bool known = parent >= 0 && static_cast<std::size_t>(parent) < byId.size() &&
                       byId[static_cast<std::size_t>(parent)];
    // A group whose parent id matches no process is hung under the root, so that its loops are
    // still cut.
    std::vector<PocketProcess*>& c = children[slot(known ? byId[static_cast<std::size_t>(parent)] : root)];
    c.insert(c.end(), groups[g].begin(), groups[g].end());
  }
  // Pre-order: a process, then its children's subtrees in order.
  std::vector<PocketProcess*> stack{root};
  while (!stack.empty()) {
    PocketProcess* p = stack.back();
    stack.pop_back();
    ll_add_list_item(list, LL_TAIL, p, 0);
    const std::vector<PocketProcess*>& c = children[slot(p)];
    // Pushed back to front because the stack returns the last one first: children 1, 2, 3 come off
    // as 1, 2, 3.
    for (auto it = c.rbegin(); it != c.rend(); ++it) stack.push_back(*it);
  }
}

// Cuts the boundary's offset once, with the islands taken out of it, and then the outlines of
// islands lying free inside. Unlike BuildOffsetLoops it expects islands not yet offset.
void CutSinglePass(const PathEngineContext& context) {
  PocketWork& w = g_pocketWork;
  // The current point is put back at the end, so the passes made here do not change it for the
  // caller.
  const geo_point_3d saved = g_currentPoint;
  ll_list* boundary = FirstLoop(w.boundaryList);
  if (!boundary) return;
  const int reverse = context.params.cutDirection == 0 ? 1 : 0;
  ll_list* copy = DuplicateSegmentList(boundary);
  std::vector<ll_list*> originals = OffsetPieces(context, copy, w.offsetDistance);
  KeepInside(originals, copy);
  FreeSegmentList(copy);
  struct Piece {
    ll_list* loop;
    std::vector<std::size_t> applied;
  };
  std::vector<Piece> collected;
  // The work is done on duplicates that are freed one by one; the originals are needed again at
  // the end for the test of the free islands.
  for (ll_list* loop : originals) collected.push_back({DuplicateSegmentList(loop), {}});
  std::vector<IslandEntry> islands;
  if (w.islandList && w.islandList->count) {
    const int result = OffsetIslands(context);
    // A refused island ends the pass before anything is cut. Only a failed offset is reported.
    if (result < 0) {
      if (result == ISLANDS_OFFSET_FAILED) ReportIslandFailure();
      for (Piece& p : collected) FreeSegmentList(p.loop);
      FreeAll(originals);
      g_currentPoint = saved;
      return;
    }
    islands = TakeIslandEntries();
  }
  // Marks islands that have cut a loop; their outline is then already part of the remaining
  // pieces.
  std::vector<char> consumed(islands.size(), 0);
  const double tol = Tolerance(w.offsetDistance);
  // The vector grows while it is walked, so pieces made by one island are later tested against the
  // others. Access goes by index because growing can move the elements.
  for (std::size_t k = 0; k < collected.size(); ++k) {
    ll_list* s = collected[k].loop;
    bool dropped = false;
    for (std::size_t i = 0; i < islands.size() && !dropped; ++i) {
      if (std::find(collected[k].applied.begin(), collected[k].applied.end(), i) != collected[k].applied.end())
        continue;
      if (!LoopBoxesMeet(s, islands[i].loop)) continue;
      const std::uint32_t before = PocketProcessList()->count;
      const CombineResult result = CombineLoops(s, islands[i].loop, COMBINE_DIFFERENCE);
      if (result == COMBINE_DONE) {
        // Copied before the pushes below, which may move the element it comes from. Each piece
        // inherits the islands already applied, plus this one.
        std::vector<std::size_t> applied = collected[k].applied;
        applied.push_back(i);
        // Taking the loops also removes the temporary processes, so the process list is as long as
        // it was before the cut.
        for (ll_list* piece : TakeNewProcessLoops(before)) collected.push_back({piece, applied});
        consumed[i] = 1;
        dropped = true;
      } else if (LoopContainsFiltered(islands[i].loop, s) == LOOP_A_HOLDS_B ||
                 (result == COMBINE_NO_LOOP && LoopEntersLoop(s, islands[i].loop, tol))) {
        dropped = true;
      }
    }
    if (!dropped) EmitSegmentPass(context.params, context.settings, s, reverse);
    // Freed whether it was cut or dropped; a loop divided by an island lives on in its pieces.
    FreeSegmentList(s);
    collected[k].loop = nullptr;
  }
  for (std::size_t i = 0; i < islands.size(); ++i) {
    bool inside = false;
    for (const ll_list* loop : originals)
      if (LoopContainsFiltered(loop, islands[i].loop) == LOOP_A_HOLDS_B) inside = true;
    // Only an island that cut nothing and lies inside one of the boundary's offset loops gets a
    // pass round its own outline.
    if (!consumed[i] && inside) EmitSegmentPass(context.params, context.settings, islands[i].loop, reverse);
  }
  // Hands the loops back to the working lists, which free them at the end of the region.
  PutIslandEntries(islands);
  FreeAll(originals);
  g_currentPoint = saved;
}
