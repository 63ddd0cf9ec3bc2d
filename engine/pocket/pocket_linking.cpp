/*
 * Turns the pocket processes, each a list of loops with the id of its parent, into the moves of
 * one pass in g_engineOutput. PassEmitter::run takes the processes from last to first, so children
 * are cut before their parents, and cutLoops cuts each one's loops from the tail inwards of the
 * list to its head, leaving out the root's last loop. To reach another branch the tool can travel
 * along a loop borrowed from a process still waiting; records_ owns that loop until its process
 * comes up and the rest of it is cut. Other links are straight feeds or lifted moves, depending on
 * IsLinkClear. Processes and loops are freed as they are used up.
 */
#include "engine/pocket/pocket_linking.h"

#include "engine/paths/engine_state.h"
#include "engine/paths/path_moves.h"
#include "engine/pocket/pocket_clearing.h"
#include "engine/offset/pocket_process.h"
#include "engine/paths/segment_geometry.h"
#include "engine/paths/segment_index.h"
#include "model/cam_settings.h"
#include "model/operation_params.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

namespace {

const PathSegment* SegmentAt(const std::vector<PathSegment*>& segs, std::uint32_t i) { return segs[i % segs.size()]; }

void CutSegment(const MachiningParams& params, const PathSegment* s, double feed) {
  SegmentCutMoves(s, g_engineOutput, feed, PositioningKind(params));
  if (g_engineOutput && g_engineOutput->tail) g_lastMove = static_cast<PathMove*>(g_engineOutput->tail->value);
}

bool OutputEmpty() { return !g_engineOutput || !g_engineOutput->count; }

geo_point_3d LastPoint(const geo_point_3d& otherwise) {
  return OutputEmpty() ? otherwise : static_cast<const PathMove*>(g_engineOutput->tail->value)->end;
}

// Reverses a loop for climb cutting: a link that now rises is travelled as a
// positioning move, and a positioning move that now descends stops `lift` (the start
// distance) above its end, from where a feed move goes down.
void ReverseForClimb(ll_list* loop, double lift) {
  ReverseSegments(loop);
  for (ll_node* n = loop->head; n; n = n->next) {
    auto* s = static_cast<PathSegment*>(n->value);
    if (IsArcSegment(s)) continue;
    if (s->end.z > s->start.z + geo_tol(s->start.z)) {
      s->kind = SEG_POSITION;
    } else if (s->kind == SEG_POSITION && s->end.z < s->start.z - geo_tol(s->start.z)) {
      const geo_point_3d target = s->end;
      // A drop from 5 to -3 with a lift of 2 becomes a positioning move to -1 and a feed move to
      // -3.
      s->end.z = target.z + lift;
      PathSegment down{SEG_LINE, s->end, target, {0, 0, 0}, 1};
      loop->current = n;
      ll_add_list_item(loop, LL_NEXT, NewSegment(down), 0);
      // Steps onto the inserted segment, so that the loop does not examine it again.
      n = n->next;
    }
  }
}

// A loop borrowed from a waiting process as a way to other branches. The travel cuts it piece by
// piece from segment 0 on, so the segments before index are done. passedStart is set when the
// travel wraps past segment 0; by then the whole loop has been cut.
struct ConnectingLoop {
  ll_list* loop;
  std::uint32_t index;  // segment at whose start the tool stands
  std::int32_t parent;
  std::int32_t id;
  bool passedStart;
};

class PassEmitter {
 public:
  explicit PassEmitter(const PathEngineContext& context)
      : context_(context), work_(g_pocketWork), cam_(context.settings), prm_(context.params) {}

  int run();

 private:
  // The processes to cut, parents before children, without empty loops and processes.
  static std::vector<PocketProcess*> KeptProcesses(std::vector<PocketProcess*> procs);
  // The loop to go over to another branch through: the record of the branch just left,
  // or else the innermost loop of the waiting process it came from.
  ConnectingLoop* connection(std::int32_t previousParent,
                             const std::unordered_map<std::int32_t, PocketProcess*>& waiting, const geo_point_3d& p);
  // Along the connecting loop (or lifted where that is shorter) to inner's nearest start.
  void alongConnection(ConnectingLoop* conn, ll_list* inner, geo_point_3d* p);
  // The rest of a process's own loop where it served as a connecting loop.
  void finishOwnConnection(std::int32_t id, geo_point_3d* p);
  // Cuts Z's loops, innermost first; true on reaching the root's last loop.
  bool cutLoops(PocketProcess* Z, geo_point_3d* p, bool* firstLoop);
  // IsLinkClear returns 0 for a free way, hence the comparison.
  bool clear(const geo_point_3d& a, const geo_point_3d& b) const {
    return IsLinkClear(a, b, work_.offsetDistance, work_.linkTestList) == 0;
  }
  void lifted(const geo_point_3d& b);
  // Lifted when the straight way from the last point is not clear, else a feed move
  // (none when the tool is there already).
  void goTo(const geo_point_3d& b, double feed);
  void retract(const geo_point_3d& p) {
    AppendMove(PositioningKind(prm_), {p.x, p.y, prm_.clearanceZ}, cam_.AirUpFeed, 1);
  }
  // Uses up the plunge flag: the first cut after lifted() gets the full-cut feed, the following
  // ones the regular feed. Call it once for each run of cuts.
  double cutFeed() {
    const double feed = plunged_ ? cam_.FullCutFeed : cam_.RegFeed;
    plunged_ = false;
    return feed;
  }
  ConnectingLoop* record(std::int32_t id) {
    for (ConnectingLoop& r : records_)
      if (r.id == id) return &r;
    return nullptr;
  }
  void freeRecords() {
    for (ConnectingLoop& r : records_) FreeSegmentList(r.loop);
    records_.clear();
  }

  const PathEngineContext& context_;
  PocketWork& work_;
  const CamSettings& cam_;
  const MachiningParams& prm_;
  bool plunged_ = false;
  std::vector<ConnectingLoop> records_;
};

// Up to the clearance height, across, down to the start distance above b, then a feed move to b.
// With no moves yet there is nothing to rise from, and the pass begins above b.
void PassEmitter::lifted(const geo_point_3d& b) {
  const int kind = PositioningKind(prm_);
  if (!OutputEmpty()) {
    const geo_point_3d a = LastPoint(b);
    AppendMove(kind, {a.x, a.y, prm_.clearanceZ}, cam_.AirUpFeed, 1);
  }
  AppendMove(kind, {b.x, b.y, prm_.clearanceZ}, cam_.InAirFeed, 1);
  AppendMove(kind, {b.x, b.y, b.z + prm_.startDistance}, cam_.AirDnFeed, 1);
  AppendMove(MOVE_FEED, b, cam_.EntryFeed, 1);
  plunged_ = true;
}

void PassEmitter::goTo(const geo_point_3d& b, double feed) {
  const geo_point_3d a = LastPoint(b);
  if (geo_points_equal_3d(&a, &b)) return;
  if (OutputEmpty() || !clear(a, b))
    lifted(b);
  else
    AppendMove(MOVE_FEED, b, feed, 1);
}

std::vector<PocketProcess*> PassEmitter::KeptProcesses(std::vector<PocketProcess*> procs) {
  // Loops without segments are nothing to cut; processes left without loops hand their
  // children to their own parent.
  for (PocketProcess* p : procs)
    for (ll_node* n = p->loops.head; n;) {
      ll_node* next = n->next;
      if (!static_cast<ll_list*>(n->value)->count) FreeSegmentList(static_cast<ll_list*>(TakeListNode(&p->loops, n)));
      n = next;
    }
  // Parents come before their children in the list.
  std::unordered_map<std::int32_t, std::int32_t> emptyParent;
  std::vector<PocketProcess*> kept;
  for (PocketProcess* p : procs) {
    // An emptied parent is replaced by its own parent, again until one with loops or -1 is
    // reached. If 2 under 1 is empty, a child of 2 becomes a child of 1.
    for (auto it = emptyParent.find(p->parent); it != emptyParent.end(); it = emptyParent.find(p->parent))
      p->parent = it->second;
    if (p->loops.count) {
      kept.push_back(p);
    } else {
      // Noted before the process is freed; later children look it up.
      emptyParent[p->id] = p->parent;
      FreeProcess(p);
    }
  }
  return kept;
}

ConnectingLoop* PassEmitter::connection(std::int32_t previousParent,
                                        const std::unordered_map<std::int32_t, PocketProcess*>& waiting,
                                        const geo_point_3d& p) {
  if (ConnectingLoop* conn = record(previousParent)) return conn;
  const auto found = waiting.find(previousParent);
  PocketProcess* owner = found == waiting.end() ? nullptr : found->second;
  // A root with one loop left has only the boundary, which is not cut and so cannot serve as a
  // way.
  const bool rootOnly = owner && owner->parent == -1 && owner->loops.count <= 1;
  if (!owner || rootOnly || !owner->loops.count) return nullptr;
  // The loop now belongs to the record and is missing from its process; finishOwnConnection must
  // cut what is left of it when that process comes up.
  auto* loop = static_cast<ll_list*>(ll_remove_list_item(&owner->loops, LL_TAIL, 0));
  RotateLoopToNearestStart(loop, p, true);
  records_.push_back({loop, 0, owner->parent, owner->id, false});
  return &records_.back();
}

void PassEmitter::alongConnection(ConnectingLoop* conn, ll_list* inner, geo_point_3d* p) {
  std::uint32_t i = 0, j = 0;
  // With fewer than two segments in either loop no pair is found, and both indices stay 0.
  FindNearestStartPair(conn->loop, inner, &i, &j);
  for (std::uint32_t r = 0; r < j; ++r) ll_add_list_item(inner, LL_TAIL, ll_remove_list_item(inner, LL_HEAD, 0), 0);
  const std::vector<PathSegment*> segs = SegmentsOf(conn->loop);
  const std::uint32_t k = i;
  const geo_point_3d c = SegmentAt(segs, conn->index)->start;
  goTo(c, cam_.FullCutFeed);
  if (conn->passedStart) {
    if (k != conn->index) {
      double way = 0.0;
      const bool forward = ChooseShorterWay(conn->loop, conn->index, k, &way);
      const geo_point_3d target = SegmentAt(segs, k)->start;
      const double straight = geo_distance_3d(&c, &target);
      // The loop has been cut already, so this is travel only. It stays on the loop unless the way
      // is at least twice the straight distance: with 20 straight, a way of 30 is followed, one of
      // 50 is lifted over.
      if (2.0 * straight > way) {
        if (forward)
          EmitLoopPart(context_, conn->loop, conn->index, k, 1, cam_.RegFeed);
        else
          EmitLoopReversed(context_, conn->loop, conn->index, k);
      } else {
        lifted(target);
      }
    }
  } else {
    // This part of the loop is still uncut, so the travel always runs forward and counts as
    // cutting, even where backward would be shorter.
    EmitLoopPart(context_, conn->loop, conn->index, k, 2, cutFeed());
    if (k < conn->index) conn->passedStart = true;
  }
  conn->index = k;
  *p = SegmentAt(segs, k)->start;
}

void PassEmitter::finishOwnConnection(std::int32_t id, geo_point_3d* p) {
  ConnectingLoop* own = record(id);
  if (!own) return;
  if (!own->passedStart) {
    const std::vector<PathSegment*> segs = SegmentsOf(own->loop);
    goTo(SegmentAt(segs, own->index)->start, cam_.FullCutFeed);
    // Passing the segment count as the end cuts from index through the last segment, which ends at
    // the start of segment 0.
    EmitLoopPart(context_, own->loop, own->index, static_cast<std::uint32_t>(segs.size()), 1, cutFeed());
    *p = segs[0]->start;
  }
  FreeSegmentList(own->loop);
  records_.erase(records_.begin() + (own - records_.data()));
}

bool PassEmitter::cutLoops(PocketProcess* Z, geo_point_3d* p, bool* firstLoop) {
  while (Z->loops.count) {
    if (Z->parent == -1 && Z->loops.count == 1) return true;
    auto* loop = static_cast<ll_list*>(ll_remove_list_item(&Z->loops, LL_TAIL, 0));
    // KeptProcesses has removed the empty loops, so head can be read after this.
    RotateLoopToNearestStart(loop, *p, true);
    *p = static_cast<const PathSegment*>(loop->head->value)->start;
    if (*firstLoop) {
      lifted(*p);
    } else {
      // When the way is clear nothing is added here: EmitLoopPart begins with a feed move to the
      // loop's start.
      const geo_point_3d last = LastPoint(*p);
      if (!geo_points_equal_3d(&last, p) && !clear(last, *p)) lifted(*p);
    }
    *firstLoop = false;
    EmitLoopPart(context_, loop, 0, loop->count, 1, cutFeed());
    FreeSegmentList(loop);
  }
  return false;
}

int PassEmitter::run() {
  ll_list* list = PocketProcessList();
  std::vector<PocketProcess*> procs;
  for (ll_node* n = list->head; n; n = n->next) procs.push_back(static_cast<PocketProcess*>(n->value));
  if (procs.empty() || (procs.size() == 1 && procs[0]->loops.count <= 1)) return 1;
  while (list->count) ll_remove_list_item(list, LL_HEAD, 0);
  procs = KeptProcesses(std::move(procs));
  // The process goes back on the list, as the caller gets 1 and still owns it.
  if (procs.size() == 1 && procs[0]->loops.count <= 1) {
    ll_add_list_item(list, LL_TAIL, procs[0], 0);
    return 1;
  }
  // One loop besides the boundary, in the same process or in a child. EntryFootprintRadius reads
  // this flag for its reduction.
  work_.singleContour = (procs.size() == 1 && procs[0]->loops.count == 2) ||
                        (procs.size() == 2 && procs[0]->loops.count == 1 && procs[1]->loops.count == 1);
  if (prm_.cutDirection == 0)
    for (PocketProcess* p : procs)
      for (ll_node* n = p->loops.head; n; n = n->next)
        ReverseForClimb(static_cast<ll_list*>(n->value), prm_.startDistance);

  std::unordered_map<std::int32_t, PocketProcess*> waiting;
  for (PocketProcess* q : procs) waiting[q->id] = q;
  geo_point_3d p{prm_.startX, prm_.startY, prm_.startZ};
  bool firstLoop = true;
  // Set to the id of the first process taken, so that it does not count as a change of branch.
  std::int32_t previousParent = procs.empty() ? 0 : procs.back()->id;
  const std::uint32_t boundaryLoops = work_.boundaryCopyList ? work_.boundaryCopyList->count : 0;
  while (!procs.empty()) {
    PocketProcess* Z = procs.back();
    procs.pop_back();
    waiting.erase(Z->id);
    // Going over to another branch rather than up to the parent.
    const bool branching = previousParent != Z->id;
    ConnectingLoop* conn = branching ? connection(previousParent, waiting, p) : nullptr;
    auto* inner = Z->loops.count ? static_cast<ll_list*>(Z->loops.tail->value) : nullptr;
    if (inner && conn) {
      alongConnection(conn, inner, &p);
    } else if (inner && branching && !firstLoop) {
      RotateLoopToNearestStart(inner, p, true);
      const geo_point_3d q = static_cast<const PathSegment*>(inner->head->value)->start;
      if (boundaryLoops > 1 || !clear(p, q))
        lifted(q);
      else
        AppendMove(MOVE_FEED, q, cam_.RegFeed, 1);
      p = q;
    }
    // Coming back to a process whose innermost loop served as a connecting loop: the
    // rest of that loop is cut.
    finishOwnConnection(Z->id, &p);
    // p has to follow the tool through each step above, because the retract rises straight from
    // it.
    if (cutLoops(Z, &p, &firstLoop)) {
      // The root's last loop is the pocket's boundary: the pass ends inside it.
      retract(p);
      FreeProcess(Z);
      for (PocketProcess* q : procs) FreeProcess(q);
      freeRecords();
      return 0;
    }
    previousParent = Z->parent;
    FreeProcess(Z);
  }
  retract(p);
  freeRecords();
  return 0;
}

}  // namespace

// Returns 1 when the link a-b comes nearer than d to a segment of the loops and 0 when it is free.
// Without a distance or loops there is nothing to keep away from, and the result is 0.
int IsLinkClear(const geo_point_3d& a, const geo_point_3d& b, double d, const ll_list* loops) {
  if (d <= GEO_TOL || !loops) return 0;
  // Slightly less than d, so a link lying exactly d from a wall passes.
  const double reach = 0.99999 * d;
  const PathSegment link{SEG_LINE, a, b, {0, 0, 0}, 1};
  geo_box box;
  WidenedSegmentBox(&link, &box);
  // Widened by the reach, so the box filter drops only segments too far away to matter.
  box.min_x -= reach, box.min_y -= reach, box.max_x += reach, box.max_y += reach;
  for (const ll_node* l = loops->head; l; l = l->next)
    for (const ll_node* n = static_cast<const ll_list*>(l->value)->head; n; n = n->next) {
      const auto* s = static_cast<const PathSegment*>(n->value);
      if (g_engineState.boxFilter) {
        geo_box sb;
        WidenedSegmentBox(s, &sb);
        if (!BoxesMeet(box, sb)) continue;
      }
      if (SegmentGap(&link, s) < reach) return 1;
    }
  return 0;
}

// Cuts segments from up to, but not including, to. With 6 segments, 0 to 6 is the whole loop and 4
// to 2 cuts 4, 5, 0 and 1. Equal indices mean a full round in mode 1 and just a feed move to that
// start in mode 2.
void EmitLoopPart(const PathEngineContext& context, ll_list* loop, std::uint32_t from, std::uint32_t to, int mode,
                  double feed) {
  const std::vector<PathSegment*> segs = SegmentsOf(loop);
  if (segs.empty()) return;
  const auto n = static_cast<std::uint32_t>(segs.size());
  from %= n;
  if (mode == 2 && from == to) {
    AppendMove(MOVE_FEED, segs[from]->start, feed, 1);
    return;
  }
  if (from < to) {
    AppendMove(MOVE_FEED, segs[from]->start, context.settings.FullCutFeed, 1);
    for (std::uint32_t k = from; k < to && k < n; ++k) CutSegment(context.params, segs[k], feed);
    return;
  }
  AppendMove(MOVE_FEED, segs[from]->start, feed, 1);
  for (std::uint32_t k = from; k < n; ++k) CutSegment(context.params, segs[k], feed);
  for (std::uint32_t k = 0; k < to && k < n; ++k) CutSegment(context.params, segs[k], feed);
}

// Walks back from the start of segment from to the start of segment to. With 6 segments, 1 to 4
// gives a run of 3: segments 0, 5 and 4, each as a reversed copy, so the loop keeps its direction.
// Equal indices give a full round.
void EmitLoopReversed(const PathEngineContext& context, ll_list* loop, std::uint32_t from, std::uint32_t to) {
  const std::vector<PathSegment*> segs = SegmentsOf(loop);
  if (segs.empty()) return;
  const auto n = static_cast<std::uint32_t>(segs.size());
  from %= n;
  to %= n;
  const double feed = context.settings.NoMatlFeed;
  AppendMove(MOVE_FEED, segs[from]->start, feed, 1);
  const std::uint32_t runLength = to < from ? from - to : n - to + from;
  for (std::uint32_t step = 1; step <= runLength; ++step) {
    PathSegment back = *segs[(from + n - step) % n];
    ReverseSegment(&back);
    CutSegment(context.params, &back, feed);
  }
}

// Compares each start in a with each in b. On a tie within the tolerance the later pair wins; i
// and j are left alone when the result is false, so callers set them beforehand.
bool FindNearestStartPair(const ll_list* a, const ll_list* b, std::uint32_t* i, std::uint32_t* j) {
  if (!a || !b || a->count < 2 || b->count < 2) return false;
  double best = 1000000.0;
  bool found = false;
  std::uint32_t ia = 0;
  for (const ll_node* na = a->head; na; na = na->next, ++ia) {
    const geo_point_3d& pa = static_cast<const PathSegment*>(na->value)->start;
    std::uint32_t jb = 0;
    for (const ll_node* nb = b->head; nb; nb = nb->next, ++jb) {
      const geo_point_3d& pb = static_cast<const PathSegment*>(nb->value)->start;
      const double d = geo_distance_3d(&pa, &pb);
      if (d <= best + geo_tol(best)) {
        best = d;
        *i = ia;
        *j = jb;
        found = true;
      }
    }
  }
  return found;
}

// Returns the position the nearest start had before the rotation; with rotate set that segment
// then becomes the head. The loop is closed, so turning it changes only where it begins. On a tie
// the later start wins.
std::uint32_t RotateLoopToNearestStart(ll_list* loop, const geo_point_3d& point, bool rotate) {
  if (!loop || !loop->head) return 0;
  double best = 1000000.0;
  std::uint32_t index = 0, k = 0;
  const ll_node* chosen = loop->head;
  for (const ll_node* n = loop->head; n; n = n->next, ++k) {
    const double d = geo_distance_3d(&static_cast<const PathSegment*>(n->value)->start, &point);
    if (d <= best + geo_tol(best)) {
      best = d;
      index = k;
      chosen = n;
    }
  }
  if (rotate)
    while (loop->head != chosen) ll_add_list_item(loop, LL_TAIL, ll_remove_list_item(loop, LL_HEAD, 0), 0);
  return index;
}

// True when going forward is shorter, with that length: 10 forward against 30 backward gives true
// and 10. Equal ways count as backward, and an empty loop gives false and 0.
bool ChooseShorterWay(const ll_list* loop, std::uint32_t from, std::uint32_t to, double* length) {
  const std::vector<PathSegment*> segs = SegmentsOf(loop);
  const auto n = static_cast<std::uint32_t>(segs.size());
  auto walk = [&](std::uint32_t a, std::uint32_t b) {
    double sum = 0.0;
    for (std::uint32_t k = a % n; k != b % n; k = (k + 1) % n) sum += SegmentLength(segs[k]);
    return sum;
  };
  if (n == 0) {
    *length = 0.0;
    return false;
  }
  const double forward = walk(from, to), backward = walk(to, from);
  if (backward > forward + geo_tol(forward)) {
    *length = forward;
    return true;
  }
  *length = backward;
  return false;
}

// Returns 1, with no moves added, when there is at most one loop and so nothing to cut inside it;
// 0 means the processes have been consumed and the pass ends with a retract.
int EmitPocketPasses(const PathEngineContext& context) { return PassEmitter(context).run(); }
