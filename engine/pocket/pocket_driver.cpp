/*
 * Turns the closed chains of the engine input into pocket regions and machines them one after
 * another. Loops are sorted into a containment tree whose even depths are boundaries and odd
 * depths islands; the regions cut from that tree enter a queue, and each one is faced, cleared,
 * cut in a single pass or split for remachining. The steps share g_pocketWork, so RunPocket must
 * set the stepover and offset distance before MachinePocketLoops runs. Moves of one region are
 * built in g_engineOutput, stepped in depth there, then collected in an accumulator and spliced
 * back at the end.
 */
#include "engine/pocket/pocket_driver.h"

#include "engine/paths/chain.h"
#include "engine/pocket/entry_moves.h"
#include "engine/paths/engine_state.h"
#include "engine/offset/loop_refine.h"
#include "engine/offset/loops.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/pocket/pocket_levels.h"
#include "engine/pocket/pocket_linking.h"
#include "engine/offset/pocket_process.h"
#include "engine/pocket/raster_facing.h"
#include "engine/pocket/remachine.h"
#include "engine/paths/segment_geometry.h"
#include "engine/paths/simplify.h"
#include "model/cam_settings.h"
#include "model/entry_method.h"
#include "model/operation.h"
#include "model/operation_params.h"
#include "platform/win/progress.h"
#include "platform/win/message_box.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// OffsetPointCloseAccy and the tool position as the driver found them, put back on
// every way out.
class SavedSettings {
 public:
  SavedSettings() : accy_(g_camSettings.OffsetPointCloseAccy), point_(g_currentPoint) {}
  ~SavedSettings() { restore(); }
  // RunPocket calls this before it reads g_currentPoint for the first move; the destructor then
  // stores the same values again, which changes nothing, and covers the early returns.
  void restore() const {
    g_camSettings.OffsetPointCloseAccy = accy_;
    g_currentPoint = point_;
  }

 private:
  double accy_;
  geo_point_3d point_;
};

// A node of the nesting tree.
struct RegionNode {
  // Owned by the node until emit() moves it into a region and leaves null here; what is still set
  // when the tree goes is freed with it.
  ll_list* loop;
  RegionNode* parent;
  RegionNode* child;  // first child
  RegionNode* next;   // next sibling
  // Set by number() before emit() reads it. Even means a boundary of material to clear, odd an
  // island in it.
  int depth;
  // Set on a boundary once its region exists, so that its other islands and its own visit do not
  // make a second one.
  bool emitted;
};

// Nesting tree of loops, linked by first child and next sibling. The nodes are also held in
// nodes_, so the destructor reaches them whatever the links look like.
class RegionTree {
 public:
  explicit RegionTree(ll_list* firstLoop) { root_ = make(firstLoop); }
  ~RegionTree() {
    for (RegionNode* n : nodes_) {
      FreeSegmentList(n->loop);
      delete n;
    }
  }
  void insert(ll_list* loop);
  void emit(ll_list* regions);

 private:
  void number();
  bool liftCrossingBoundaries();
  RegionNode* make(ll_list* loop) {
    nodes_.push_back(new RegionNode{loop, nullptr, nullptr, nullptr, 5150, false});
    return nodes_.back();
  }
  RegionNode* root_;
  std::vector<RegionNode*> nodes_;
};

// Walks down from the root until the new loop finds its place: beside the loops it is apart from,
// below a loop that holds it, or above the ones it holds. The result does not need the outermost
// loop to come first, since a later enclosing loop can replace the root.
void RegionTree::insert(ll_list* loop) {
  RegionNode* node = make(loop);
  RegionNode* at = root_;
  RegionNode* previous = nullptr;
  for (;;) {
    const LoopContainment r = LoopContainsFiltered(node->loop, at->loop);
    if (r == LOOPS_APART) {
      node->parent = at->parent;
      if (!at->next) {
        at->next = node;
        return;
      }
      previous = at;
      at = at->next;
      continue;
    }
    if (r == LOOP_B_HOLDS_A) {
      node->parent = at;
      if (!at->child) {
        at->child = node;
        return;
      }
      // Null means that `at` is the first of its siblings, so a loop that replaces it must be
      // hooked to the parent's child link or to root_.
      previous = nullptr;
      at = at->child;
      continue;
    }
    // The new loop encloses `at`: it takes at's place, at becomes its first child.
    node->child = at;
    // Must be read before at->parent is overwritten in the next step.
    node->parent = at->parent;
    at->parent = node;
    if (previous)
      previous->next = node;
    else if (node->parent)
      node->parent->child = node;
    else
      root_ = node;
    // Siblings before `at` were already found apart from the new loop; the later ones are now
    // shared out. With siblings P, Q, R and a new loop N around Q and R, the list becomes P, N and
    // the children of N become Q, R.
    RegionNode* sibling = at->next;
    at->next = nullptr;
    RegionNode* lastChild = at;
    RegionNode* lastBeside = node;
    while (sibling) {
      RegionNode* following = sibling->next;
      sibling->next = nullptr;
      const LoopContainment c = LoopContainsFiltered(node->loop, sibling->loop);
      if (c == LOOP_A_HOLDS_B) {
        sibling->parent = node;
        lastChild->next = sibling;
        lastChild = sibling;
      } else if (c == LOOP_B_HOLDS_A) {
        // A later sibling encloses the new loop: contours that cross each other. The
        // rest of the siblings stay where they were.
        PocketWarning("The selected contours cross each other:\nthe pocket regions may be incomplete.");
        lastBeside->next = sibling;
        // The link was cleared at the top of the pass; putting it back keeps the unexamined
        // siblings in the list.
        sibling->next = following;
        return;
      } else {
        lastBeside->next = sibling;
        lastBeside = sibling;
      }
      sibling = following;
    }
    return;
  }
}

// Sets the depths from the links with an explicit stack. Depths go stale when a node changes its
// parent, so emit() runs it again after each lift.
void RegionTree::number() {
  std::vector<RegionNode*> stack;
  for (RegionNode* n = root_; n; n = n->next) n->depth = 0, stack.push_back(n);
  while (!stack.empty()) {
    RegionNode* n = stack.back();
    stack.pop_back();
    for (RegionNode* c = n->child; c; c = c->next) c->depth = n->depth + 1, stack.push_back(c);
  }
}

// Moves at most one node and returns true, as the depths of its whole subtree are then out of
// date. A boundary at depth 2 that crosses its island becomes an island at depth 1, and its own
// islands at depth 3 become boundaries at depth 2. Each lift brings a node nearer the root, so the
// repeated calls come to an end.
bool RegionTree::liftCrossingBoundaries() {
  for (RegionNode* n : nodes_) {
    RegionNode* island = n->parent;
    if (n->depth < 2 || n->depth % 2 || !island || !island->parent) continue;
    if (!LoopBoxesMeet(n->loop, island->loop) || !LoopsIntersect(n->loop, island->loop)) continue;
    // Walking the links instead of the nodes lets the first child and a later one be unhooked in
    // the same way.
    RegionNode** link = &island->child;
    while (*link != n) link = &(*link)->next;
    *link = n->next;
    n->next = island->next;
    island->next = n;
    n->parent = island->parent;
    return true;
  }
  return false;
}

void RegionTree::emit(ll_list* regions) {
  // Depths: the root and its siblings 0, children one more than their parent. A loop
  // that crosses the island it lies in by its midpoints is another island beside it,
  // not a pocket inside it.
  number();
  while (liftCrossingBoundaries()) number();
  std::vector<RegionNode*> stack;
  // Post-order over first child and next sibling: deeper regions come first.
  auto visit = [&](RegionNode* n) {
    ll_list* region = nullptr;
    // The first island visited makes the region of its parent, with all the islands beside it.
    // Take A with islands B and C, and D inside C: the visits run D, C, B, A and give the regions
    // [D] and [A, B, C]; B and A find A already emitted.
    if (n->depth % 2 == 1) {
      RegionNode* parent = n->parent;
      if (!parent || parent->emitted) return;
      parent->emitted = true;
      region = ll_create_list();
      ll_add_list_item(region, LL_TAIL, parent->loop, 0);
      parent->loop = nullptr;
      for (RegionNode* c = parent->child; c; c = c->next) {
        if (c->loop) ll_add_list_item(region, LL_TAIL, c->loop, 0);
        c->loop = nullptr;
      }
    } else {
      // Reached for each boundary, but one with islands was emitted by them already, so this makes
      // regions for boundaries without islands.
      if (n->emitted || !n->loop) return;
      n->emitted = true;
      region = ll_create_list();
      ll_add_list_item(region, LL_TAIL, n->loop, 0);
      n->loop = nullptr;
    }
    ll_add_list_item(regions, LL_TAIL, region, 0);
  };
  RegionNode* current = root_;
  RegionNode* last = nullptr;
  while (current || !stack.empty()) {
    if (current) {
      stack.push_back(current);
      current = current->child;
      continue;
    }
    RegionNode* top = stack.back();
    // `last` tells that the sibling's subtree was just finished; without that test the walk would
    // enter it again without end.
    if (top->next && last != top->next) {
      current = top->next;
    } else {
      visit(top);
      last = top;
      stack.pop_back();
    }
  }
}

// Step 3: the closed chains of g_engineInput as loops; every element goes back.
void BuildInputLoops(const PathEngineContext& context, ll_list* loops) {
  const MachiningParams& prm = context.params;
  if (!g_engineInput) return;
  CleanEngineInput(g_engineInput);
  // Chained elements wait here, so that each pass sees what is left of the input; they go back to
  // g_engineInput after the last pass.
  ll_list* aside = ll_create_list();
  while (g_engineInput->count) {
    g_chainList = ll_create_list();
    int closed = 0;
    ChainElements(context, &closed);
    // An empty chain leaves the input as it was, so the loop must stop there or it would not end.
    const bool progressed = g_chainList->count > 0;
    if (closed) {
      ll_list* loop = ll_create_list();
      BuildChainSegments(context, loop);
      // The loop is flattened to the height of its first point, and the simplification and arc
      // fitting below work at that height.
      const double z0 = loop->count ? static_cast<const PathSegment*>(loop->head->value)->start.z : 0.0;
      SetSegmentListZ(loop, z0);
      SmoothChainJoints(loop, 1);
      if (prm.entryMethod != ENTRY_OPEN_SIDE) {
        if (prm.chordSimplification) SimplifySegmentsByChord(loop, prm.chordTolerance, 0, z0);
        if (prm.arcFitting)
          FitArcsToSegments(loop, prm.arcTolerance, 0, prm.arcMaxRadius, prm.arcMinRadius, prm.arcMinLength, z0);
      }
      if (ValidateClosedChain(loop))
        ll_add_list_item(loops, LL_TAIL, loop, 0);
      else
        FreeSegmentList(loop);
    }
    SpliceList(aside, g_chainList, 1);
    ll_destroy_list(g_chainList);
    g_chainList = nullptr;
    if (!progressed) break;
  }
  SpliceList(g_engineInput, aside, 1);
  ll_destroy_list(aside);
}

double FirstZ(const ll_list* loops) {
  const ll_list* loop = loops && loops->head ? static_cast<const ll_list*>(loops->head->value) : nullptr;
  return loop && loop->head ? static_cast<const PathSegment*>(loop->head->value)->start.z : 0.0;
}

// MachinePocketLoops stops at Cancelled, but goes on to FinishRegion after Skipped just as after
// Done.
enum class Clearing { Done, Skipped, Cancelled };

// Contour-parallel clearing of the region in the working lists into g_engineOutput.
Clearing ClearRegion(const PathEngineContext& context) {
  PocketWork& w = g_pocketWork;
  const int islands = OffsetIslands(context);
  if (islands == ISLANDS_SWALLOW_BOUNDARY) return Clearing::Skipped;
  if (islands == ISLANDS_OFFSET_FAILED) {
    ReportIslandFailure();
    return Clearing::Skipped;
  }
  PrepareBoundaryLoops(context);
  if (g_pocketCancel) return Clearing::Cancelled;
  const ll_list* boundary = static_cast<const ll_list*>(w.boundaryList->head->value);
  PocketProcess* root = CreateNewProcess(-1, 0, 1);
  // A copy, because the working lists and the processes are freed separately and each frees its
  // own loops.
  ll_add_list_item(&root->loops, LL_TAIL, DuplicateSegmentList(boundary), 0);
  if (w.regionFlag == 1) ll_add_list_item(&root->loops, LL_TAIL, DuplicateSegmentList(boundary), 0);
  ll_list* processes = PocketProcessList();
  // Removes the processes left from earlier work, so that the tree grows from this root alone.
  FreeProcessList(processes);
  ll_add_list_item(processes, LL_TAIL, root, 0);
  BuildOffsetLoops(context);
  OrderProcessTree(context);
  EmitPocketPasses(context);
  DropCoincidentMoves(g_engineOutput);
  return Clearing::Done;
}

// The level step of a region's moves and their move onto the accumulator.
void FinishRegion(const PathEngineContext& context, ll_list* accumulator) {
  PocketWork& w = g_pocketWork;
  const MachiningParams& prm = context.params;
  if (prm.entryMethod == ENTRY_PREDRILLED) AddPreDrilledHoles(context);
  if (std::fabs(prm.zTop - prm.zBottom) > geo_tol(prm.zBottom)) {
    // Done before the levels are made, so that they are built from the contour with its new start.
    // The flag was raised by EmitPocketPasses in this region and is cleared below for the next
    // one.
    if (w.singleContour) StartSingleContourAtExtreme(g_engineOutput);
    ExpandDepthLevels(context);
  }
  w.singleContour = false;
  // Leaves the next region an output list of its own, so that its level step does not repeat the
  // moves of this one.
  SpliceList(accumulator, g_engineOutput, 1);
}

// Takes the walls of the region into the link-test list and its loops into the
// boundary and island lists; false when the tool cannot enter its box.
bool LoadRegion(const PathEngineContext& context, QueuedRegion* region) {
  PocketWork& w = g_pocketWork;
  // The walls must be copied first: LoadRegionLoops takes the loops away and frees the list
  // header.
  CopyLoopList(region->walls ? region->walls : region->loops, w.linkTestList);
  w.regionFlag = region->flag;
  LoadRegionLoops(context, region->loops, true);
  // The header is gone by now; null keeps FreeQueuedRegion from freeing it a second time.
  region->loops = nullptr;
  FreeQueuedRegion(region);
  double maxX, minX, maxY, minY;
  GetSegmentListBox(static_cast<const ll_list*>(w.boundaryList->head->value), &maxX, &minX, &maxY, &minY);
  g_contourZ = FirstZ(w.boundaryList);
  return !ToolExceedsBox(context.toolRadius, maxX, minX, maxY, minY);
}

// Facing takes from the tail, where the region of the outermost loop lies when one loop encloses
// all the others. Clearing takes from the head, so deeper regions go first and regions queued
// meanwhile get their turn at the end.
QueuedRegion* TakeRegion(bool fromTail) {
  ll_list* list = g_pocketWork.regionList;
  if (!list || !list->count) return nullptr;
  return static_cast<QueuedRegion*>(ll_remove_list_item(list, fromTail ? LL_TAIL : LL_HEAD, 0));
}

}  // namespace

void PocketWarning(std::string_view text) {
  win::message_box(text, kPocketCaption, win::MB_SYSTEMMODAL | win::MB_ICONWARNING);
}

// Removes segments without length from the loop, also when the answer is false, and then tells
// whether the rest can enclose an area. The loop stays with the caller.
bool ValidateClosedChain(ll_list* loop) {
  if (!loop) return false;
  constexpr double kSame = 1e-5;
  for (ll_node* n = loop->head; n;) {
    ll_node* next = n->next;
    auto* s = static_cast<PathSegment*>(n->value);
    // A full circle starts and ends at the same point, so an arc is judged by its radius instead
    // of the distance between its ends.
    const bool degenerate = IsArcSegment(s) ? PointsWithin(s->start, s->centre, kSame)
                                            : std::fabs(s->end.x - s->start.x) <= kSame &&
                                                  std::fabs(s->end.y - s->start.y) <= kSame;
    if (degenerate) std::free(TakeListNode(loop, n));
    n = next;
  }
  const std::uint32_t count = loop->count;
  if (count >= 3) return true;
  // Two straight lines enclose nothing, so one of the two must be an arc. A single segment passes
  // as a full circle, which the next test checks.
  if (count == 2) {
    const auto* a = static_cast<const PathSegment*>(loop->head->value);
    const auto* b = static_cast<const PathSegment*>(loop->tail->value);
    return IsArcSegment(a) || IsArcSegment(b);
  }
  if (count == 1) {
    const auto* a = static_cast<const PathSegment*>(loop->head->value);
    return IsArcSegment(a) && geo_points_equal_3d(&a->start, &a->end);
  }
  return false;
}

void SetSegmentListZ(ll_list* loop, double z) {
  if (!loop) return;
  for (ll_node* n = loop->head; n; n = n->next) {
    auto* s = static_cast<PathSegment*>(n->value);
    s->start.z = s->end.z = s->centre.z = z;
  }
}

// Compares the tool's diameter with the diagonal of the box, both squared. A radius of 5 gives
// 100, which a 6 x 8 box (36 + 64) just admits. This is a coarse test: the same tool also passes
// for a box of 20 x 1.
bool ToolExceedsBox(double r, double maxX, double minX, double maxY, double minY) {
  const double w = maxX - minX, h = maxY - minY;
  return 4.0 * r * r > w * w + h * h;
}

// Empties `loops`: each loop goes to a region or is freed with the tree. When it returns false,
// nothing was taken.
bool BuildRegions(ll_list* loops, ll_list* regions) {
  if (!loops || !loops->count || !regions) return false;
  RegionTree tree(static_cast<ll_list*>(ll_remove_list_item(loops, LL_HEAD, 0)));
  while (loops->count) tree.insert(static_cast<ll_list*>(ll_remove_list_item(loops, LL_HEAD, 0)));
  tree.emit(regions);
  return true;
}

// Takes the loops out of `loops` or frees them, but leaves the list header to the caller. The
// queue is asked again on each pass, because clearing a region may add more.
PocketResult MachinePocketLoops(const PathEngineContext& context, ll_list* loops) {
  PocketWork& w = g_pocketWork;
  const MachiningParams& prm = context.params;
  if (g_pocketCancel) {
    FreeLoops(loops);
    return POCKET_DONE;
  }
  CleanUpLoops(loops);
  ll_list* regions = ll_create_list();
  if (!BuildRegions(loops, regions)) {
    ll_destroy_list(regions);
    PocketWarning("No closed contour could be formed\nfrom the selected elements.");
    return POCKET_NO_CLOSED_LOOP;
  }
  if (prm.boundarySegmentation) SegmentRegionBoundaries(regions);
  FreeRegionList();
  while (regions->count) QueueNestedRegion(static_cast<ll_list*>(ll_remove_list_item(regions, LL_HEAD, 0)));
  ll_destroy_list(regions);
  ArmPocketWarnings();
  if (!g_engineOutput) g_engineOutput = ll_create_list();

  const bool facing = prm.pocketStyle == 1;
  ll_list* accumulator = ll_create_list();
  bool cancelled = false;
  while (QueuedRegion* region = TakeRegion(facing)) {
    if (g_pocketCancel) {
      FreeQueuedRegion(region);
      cancelled = true;
      break;
    }
    CreatePocketWorkLists();
    // Facing machines a single region and returns from here; the regions still queued are freed.
    // Its moves stay in g_engineOutput and do not pass through the accumulator or the level step.
    if (facing) {
      LoadRegionLoops(context, region->loops, false);
      region->loops = nullptr;
      FreeQueuedRegion(region);
      CutRasterFacing(context);
      FreePocketWorkLists();
      FreeRegionList();
      ll_destroy_list(accumulator);
      return POCKET_DONE;
    }
    if (!LoadRegion(context, region)) {
      FreePocketWorkLists();
      continue;
    }
    // A stepover of zero takes precedence over remachining, so style 2 without a stepover also
    // gets the single-pass cut.
    if (prm.pocketStyle != 2 || std::fabs(w.nominalStepover) <= GEO_TOL) {
      if (std::fabs(w.nominalStepover) <= GEO_TOL) {
        CutSinglePass(context);
      } else if (ClearRegion(context) == Clearing::Cancelled) {
        cancelled = true;
        FreePocketWorkLists();
        break;
      }
      FinishRegion(context, accumulator);
    } else {
      ll_list* parts = ll_create_list();
      BuildRemachineRegions(context, w.boundaryList, w.islandList, prm.remachineRadius, w.offsetDistance, parts);
      if (prm.boundarySegmentation) SegmentRegionBoundaries(parts);
      // The link-test list is emptied for each part, so the walls of the whole region are kept
      // here and copied back. Links are thus tested against the real walls, not against the
      // outline of the part.
      ll_list* walls = ll_create_list();
      CopyLoopList(w.linkTestList, walls);
      bool first = true;
      while (parts->count && !cancelled) {
        auto* part = static_cast<ll_list*>(ll_remove_list_item(parts, LL_HEAD, 0));
        if (!first) CreatePocketWorkLists();
        first = false;
        FreeLoops(w.boundaryList);
        FreeLoops(w.islandList);
        FreeLoops(w.linkTestList);
        CopyLoopList(walls, w.linkTestList);
        w.regionFlag = 0;
        LoadRegionLoops(context, part, true);
        if (ClearRegion(context) == Clearing::Cancelled) cancelled = true;
        FinishRegion(context, accumulator);
      }
      // After a cancel there may be parts that were not machined.
      FreeLoops(parts);
      ll_destroy_list(parts);
      FreeLoops(walls);
      ll_destroy_list(walls);
    }
    FreePocketWorkLists();
    if (cancelled) break;
  }
  FreeRegionList();
  // Also after a cancel: the moves of the regions finished so far.
  SpliceList(g_engineOutput, accumulator, 1);
  ll_destroy_list(accumulator);
  return POCKET_DONE;
}

// Runs the computation on the global state. WriteBack is called whatever the result, also after a
// refused tool or a missing contour.
PocketResult CreatePocketToolpath() {
  LoadOperationParams(OP_POCKET);
  PocketOutput out;
  out.moves = g_engineOutput;
  const PocketResult result = ComputePocketToolpath(PathEngineInput::Current(), out);
  out.WriteBack();
  return result;
}

namespace {

// The driver's run over its context: the parameters' corrections are made in the
// context, where the steps after them read them.
PocketResult RunPocket(PathEngineContext& context) {
  // A cancel left over from an earlier window must not stop this computation.
  g_pocketCancel = 0;
  const SavedSettings saved;
  MachiningParams& prm = context.params;
  PocketWork& w = g_pocketWork;
  const double r = context.toolRadius;
  // The tool with its finish stock must be smaller than the remachining radius. A radius of 3 with
  // 0.5 of stock is refused at 3.5, as equal values count as too big.
  if (prm.pocketStyle == 2 && prm.finishStock + r >= prm.remachineRadius) {
    win::message_box("Tool Radius is too big\nfor cutting remaing material", kPocketCaption,
                     win::MB_SYSTEMMODAL | win::MB_ICONWARNING);
    return POCKET_TOOL_TOO_BIG;
  }
  if (std::fabs(prm.startDistance) <= GEO_TOL)
    prm.startDistance = context.settings.settingsUnits == UNITS_MM ? 0.254 : 0.01;
  // Facing has no single-pass cut, so a zero stepover is replaced here, as is one wider than the
  // tool: with a radius of 5, a stepover of 12 becomes 5. In the other styles zero is kept and
  // selects CutSinglePass.
  if (prm.pocketStyle == 1 && (std::fabs(prm.stepover) <= GEO_TOL || prm.stepover > 2.0 * r + geo_tol(2.0 * r)))
    prm.stepover = r;
  // A negative stepover would grow the loops outward without end.
  if (prm.stepover < -GEO_TOL) prm.stepover = r;

  // Copied after the corrections above, since the steps that follow read the stepover from here.
  w.nominalStepover = prm.stepover;
  w.offsetDistance = prm.finishStock + r;
  w.loopsMade = 0;
  w.loopCapReported = false;
  w.islandFailureReported = false;
  if (prm.entryMethod != ENTRY_OPEN_SIDE) {
    prm.startX = g_currentPoint.x;
    prm.startY = g_currentPoint.y;
    prm.startZ = g_currentPoint.z;
  }
  FreeLoops(EngineLoopList());
  FreePreDrillList(g_preDrillList);
  if (prm.entryMethod == ENTRY_PREDRILLED) g_preDrillList = ll_create_list();

  ll_list* loops = ll_create_list();
  BuildInputLoops(context, loops);
  const bool facing = prm.pocketStyle == 1;
  const PocketResult result = MachinePocketLoops(context, loops);
  FreeLoops(loops);
  ll_destroy_list(loops);
  // The code below needs the tool position from before the operation, so it is put back now and
  // not at the return.
  saved.restore();
  if (result != POCKET_DONE || facing || !g_engineOutput || !g_engineOutput->count) return result;

  // The first move leaves the tool's position at positioning rate; from below the
  // clearance height the tool first goes up.
  const int kind = PositioningKind(prm);
  auto* first = static_cast<PathMove*>(g_engineOutput->head->value);
  first->kind = static_cast<std::int16_t>(kind);
  // InAirFeed is a percentage of the base feed: 1000 with 150 gives 1500. A rapid move carries the
  // feed 0.
  first->feed = kind == MOVE_RAPID ? 0.0 : g_baseFeed * context.settings.InAirFeed * 0.01;
  // The height difference is taken without its sign, and within the tolerance no extra move is
  // added.
  if (std::fabs(g_currentPoint.z - prm.clearanceZ) > geo_tol(prm.clearanceZ)) {
    const geo_point_3d up{g_currentPoint.x, g_currentPoint.y, prm.clearanceZ};
    AddMoveToList(kind, up, context.settings.AirUpFeed, 0, g_engineOutput);
    if (prm.entryMethod == ENTRY_PREDRILLED && g_preDrillList && g_preDrillList->count)
      AddMoveToList(kind, up, context.settings.AirUpFeed, 0, g_preDrillList);
  }
  return POCKET_DONE;
}

}  // namespace

// The corrections are made in the context's parameters, so they are handed back through
// out.params, also when the run fails. The scope is opened before the context is built and lasts
// until the return.
PocketResult ComputePocketToolpath(const PocketInput& in, PocketOutput& out) {
  const PathEngineScope scope(in, out);
  PathEngineContext context(in);
  const PocketResult result = RunPocket(context);
  out.params = context.params;
  return result;
}
