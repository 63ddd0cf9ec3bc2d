/*
 * Turns loose drawing elements into ordered, oriented path segments. ChainElements moves connected
 * elements from g_engineInput to g_chainList, growing the chain at both ends. BuildChainSegments
 * then reads that chain, so it has to run afterwards, and works out each element's direction again
 * from its neighbours, because the chain stores only order. Both steps measure from g_currentPoint
 * and match ends within AssembleGeoAccy. CleanUpLoops is separate and works on finished segment
 * loops.
 */
#include "engine/paths/chain.h"

#include "engine/paths/engine_records.h"
#include "engine/paths/engine_state.h"
#include "engine/paths/path_moves.h"
#include "engine/paths/segment_lists.h"
#include "engine/paths/segment_geometry.h"
#include "model/entity.h"

#include <cmath>

namespace {

bool IsChainable(const CEntity* e) { return e && (e->m_kind == ENTITY_LINE || e->m_kind == ENTITY_ARC); }

struct Ends {
  geo_point_3d start{};
  geo_point_3d end{};
};

// A null element yields both ends at the origin.
Ends EndsOf(const CEntity* e) {
  Ends ends;
  if (e) GetElementEnds(e, &ends.start, &ends.end);
  return ends;
}

const CEntity* EntityAt(const ll_node* node) { return static_cast<const CEntity*>(node->value); }

double SquaredDistance(const geo_point_3d& a, const geo_point_3d& b) {
  const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return dx * dx + dy * dy + dz * dz;
}

// Takes the node out of the list and returns its value.
void* TakeNode(ll_list* list, ll_node* node) {
  list->current = node;
  return ll_remove_list_item(list, LL_CURRENT, 0);
}

// Rotates g_engineInput so that the element with the smallest measure comes first.
template <typename Measure>
void RotateToSmallest(Measure measure) {
  ll_list* input = g_engineInput;
  if (!input || input->count == 0) return;
  // The bound also acts as a limit: when no end measures below 1e14, nothing is chosen and the
  // order stays as it was. For squared distances that means ends 1e7 units away or more.
  double best = 1e14;
  const void* chosen = nullptr;
  for (const ll_node* n = input->head; n; n = n->next) {
    const Ends ends = EndsOf(EntityAt(n));
    for (const geo_point_3d& p : {ends.start, ends.end}) {
      const double m = measure(p);
      if (m < best) best = m, chosen = n->value;
    }
  }
  if (!chosen) return;
  while (input->head->value != chosen) ll_add_list_item(input, LL_TAIL, ll_remove_list_item(input, LL_HEAD, 0), 0);
}

// The start of `element` meets either end of `other`.
bool StartMeets(double accuracy, const CEntity* element, const CEntity* other) {
  const Ends a = EndsOf(element), b = EndsOf(other);
  return PointsWithin(a.start, b.start, accuracy) || PointsWithin(a.start, b.end, accuracy);
}

}  // namespace

void CleanEngineInput(ll_list* list) {
  if (!list) return;
  for (ll_node* n = list->head; n;) {
    ll_node* next = n->next;
    // A null value also fails IsChainable, so its node is dropped too. The successor is read
    // beforehand because the removal takes this node out of the list.
    if (!IsChainable(EntityAt(n))) TakeNode(list, n);
    n = next;
  }
  list->current = list->head;
}

void RotateToNearestElement() {
  const geo_point_3d p = g_currentPoint;
  RotateToSmallest([&](const geo_point_3d& q) { return SquaredDistance(p, q); });
}

void RotateToNearestZ() {
  const double z = g_currentPoint.z;
  RotateToSmallest([&](const geo_point_3d& q) { return std::fabs(q.z - z); });
}

std::int16_t ChainElements(const PathEngineContext& context, int* closed) {
  *closed = 0;
  if (!g_engineInput || g_engineInput->count == 0 || !g_chainList) return 0;
  const double accuracy = context.settings.AssembleGeoAccy;
  if (context.params.returnToStart)
    RotateToNearestZ();
  else
    RotateToNearestElement();

  auto* first = static_cast<CEntity*>(ll_remove_list_item(g_engineInput, LL_HEAD, 0));
  ll_add_list_item(g_chainList, LL_TAIL, first, 0);
  const Ends ends = EndsOf(first);
  const double d = std::sqrt(SquaredDistance(ends.start, g_currentPoint));
  const double e = std::sqrt(SquaredDistance(ends.end, g_currentPoint));
  // The end must be nearer by a relative margin, otherwise the start wins. With d = 9 the margin
  // is 1e-6, so an end nearer by only 5e-7 still leaves the start as the head.
  const bool endNearer = e + (std::fabs(d) + 1.0) * 1e-7 < d;
  // head and tail are the chain's two free ends and move outward as elements attach. A single
  // closed arc has both at the same point and so counts as closed.
  geo_point_3d head = endNearer ? ends.end : ends.start;
  geo_point_3d tail = endNearer ? ends.start : ends.end;

  bool attached = true;
  // One pass is not enough: an element passed over early may meet an end that only appears later
  // in the pass. The loop stops after a full pass attaches nothing, and each successful pass
  // shortens the input, so it terminates.
  while (attached && g_engineInput->count) {
    attached = false;
    for (ll_node* n = g_engineInput->head; n;) {
      ll_node* next = n->next;
      const Ends el = EndsOf(EntityAt(n));
      int where = -1;
      // The matching end becomes internal and the element's other end becomes the new free end.
      // With the tail at (10,0), a line from (10,0) to (10,5) goes to the tail, which moves to
      // (10,5). An element that fits both ends goes to the head if its start meets the head, since
      // that test comes first.
      if (PointsWithin(el.start, head, accuracy))
        where = LL_HEAD, head = el.end;
      else if (PointsWithin(el.start, tail, accuracy))
        where = LL_TAIL, tail = el.end;
      else if (PointsWithin(el.end, head, accuracy))
        where = LL_HEAD, head = el.start;
      else if (PointsWithin(el.end, tail, accuracy))
        where = LL_TAIL, tail = el.start;
      if (where >= 0) {
        ll_add_list_item(g_chainList, where, TakeNode(g_engineInput, n), 0);
        attached = true;
      }
      n = next;
    }
  }
  g_engineInput->current = g_engineInput->head;
  *closed = PointsWithin(tail, head, accuracy) ? 1 : 0;
  return 0;
}

bool ChainEndJoinsAtStart(const PathEngineContext& context, ll_list* list, int which) {
  const double accuracy = context.settings.AssembleGeoAccy;
  if (which == 1) {
    if (!list || list->count < 2) return false;
    return StartMeets(accuracy, EntityAt(list->head), EntityAt(list->head->next));
  }
  if (!g_chainList || !g_chainList->tail) return true;
  if (g_chainList->count < 2) return true;
  return StartMeets(accuracy, EntityAt(g_chainList->tail), EntityAt(g_chainList->tail->prev));
}

void BuildChainSegments(const PathEngineContext& context, ll_list* out) {
  if (!out || !g_chainList || g_chainList->count == 0) return;
  const double accuracy = context.settings.AssembleGeoAccy;
  const Ends firstEnds = EndsOf(EntityAt(g_chainList->head));
  const Ends lastEnds = EndsOf(EntityAt(g_chainList->tail));
  // If an element's start touches its neighbour, its free end is its end, otherwise its start. For
  // a single element the two calls return false and true, so its start serves as the head's free
  // end and its end as the tail's.
  const bool headFreeIsEnd = ChainEndJoinsAtStart(context, g_chainList, 1);
  const bool tailFreeIsEnd = ChainEndJoinsAtStart(context, g_chainList, 0);
  const geo_point_3d headFree = headFreeIsEnd ? firstEnds.end : firstEnds.start;
  const geo_point_3d tailFree = tailFreeIsEnd ? lastEnds.end : lastEnds.start;
  // On a tie the walk runs forwards from the head.
  const bool backwards = SquaredDistance(tailFree, g_currentPoint) < SquaredDistance(headFree, g_currentPoint);

  geo_point_3d exit{};
  bool firstElement = true;
  for (const ll_node* n = backwards ? g_chainList->tail : g_chainList->head; n; n = backwards ? n->prev : n->next) {
    const CEntity* e = EntityAt(n);
    if (!IsChainable(e)) continue;
    const Ends el = EndsOf(e);
    // The first element leaves the chosen free end; each following one runs on from
    // where the previous one left.
    const bool forward = firstElement ? !(backwards ? tailFreeIsEnd : headFreeIsEnd)
                                      : PointsWithin(el.start, exit, accuracy);
    // When the start does not meet the previous exit, the element is taken as reversed, with no
    // separate test of its end.
    const geo_point_3d entry = forward ? el.start : el.end;
    const geo_point_3d leave = forward ? el.end : el.start;
    if (e->m_kind == ENTITY_LINE) {
      AddLineSegment(out, entry, leave);
    } else {
      int kind = e->m_sense == 0 ? SEG_ARC_CW : SEG_ARC_CCW;
      // Swapping the ends of an arc requires swapping its sense too, or it would cover the rest of
      // the circle. A counter-clockwise quarter from (1,0) to (0,1), walked from (0,1) to (1,0),
      // must be clockwise; left counter-clockwise it would become a three-quarter turn.
      if (!forward) kind = kind == SEG_ARC_CW ? SEG_ARC_CCW : SEG_ARC_CW;
      AddArcSegment(out, kind, entry, leave, {e->m_arc.centre.x, e->m_arc.centre.y, 0.0});
    }
    exit = leave;
    firstElement = false;
  }
  SplitFullCircle(out);
}

void CleanUpLoops(ll_list* loops) {
  if (!loops) return;
  for (ll_node* n = loops->head; n;) {
    ll_node* next = n->next;
    auto* loop = static_cast<ll_list*>(n->value);
    // The order of the tests matters: SplitFullCircle is tried only on one-segment loops and
    // changes the loop in place when it succeeds. Only on failure is the node unlinked and its
    // loop freed. Null entries stay in the list.
    if (loop && loop->count == 1 && !SplitFullCircle(loop)) FreeSegmentList(static_cast<ll_list*>(TakeNode(loops, n)));
    n = next;
  }
  loops->current = loops->head;
}
