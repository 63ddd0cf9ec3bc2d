/*
 * Builds moves and segments, reorders segment lists and turns them into toolpath passes. A pass
 * gets its walking direction from PrepareWalk, then hands each segment to SegmentCutMoves, which
 * cuts arcs at the axis points found by SplitArcAtQuadrants. A feed is computed when its move is
 * made, from g_baseFeed or g_drillBaseFeed as it stands, so those must be set beforehand. Moves go
 * either to g_engineOutput, with g_lastMove updated, or to a list the caller names.
 */
#include "engine/paths/path_moves.h"

#include "model/entity.h"

#include <cstdlib>

namespace {

PathMove* NewMove(int kind, const geo_point_3d& end, const geo_point_3d& centre, double feed) {
  auto* move = static_cast<PathMove*>(std::malloc(sizeof(PathMove)));
  if (!move) mem_alloc_error("AppendMove");
  move->kind = static_cast<std::int16_t>(kind);
  move->reserved = 0;
  move->feed = feed;
  move->end = end;
  move->centre = centre;
  move->axis = {0.0, 0.0, 1.0};
  return move;
}

// With a base of 200 and a percentage of 50, a feed move gets 200 * 50 * 0.01 = 100.
double Feed(int kind, double base, double percentage) { return kind == MOVE_RAPID ? 0.0 : base * percentage * 0.01; }

void PlaceInOutput(PathMove* move, int where) {
  // A move that joins no list is reachable only through g_lastMove and the returned pointer, so
  // the caller has to keep track of it.
  if (g_engineOutput && (where == 0 || where == 1))
    ll_add_list_item(g_engineOutput, where == 0 ? LL_HEAD : LL_TAIL, move, 0);
  g_lastMove = move;
}

void PlaceInList(PathMove* move, int where, ll_list* list) {
  if (list) ll_add_list_item(list, where == 0 ? LL_HEAD : LL_TAIL, move, 0);
}

PathSegment* AddSegment(ll_list* list, int kind, const geo_point_3d& start, const geo_point_3d& end,
                        const geo_point_3d& centre) {
  PathSegment* s = NewSegment({static_cast<std::int16_t>(kind), start, end, centre, 1});
  ll_add_list_item(list, LL_TAIL, s, 0);
  return s;
}

// The quarter points of a circle: east, north, west, south, at the centre's z.
void AxisPoints(const geo_point_3d& c, double r, geo_point_3d out[4]) {
  out[0] = {c.x + r, c.y, c.z};
  out[1] = {c.x, c.y + r, c.z};
  out[2] = {c.x - r, c.y, c.z};
  out[3] = {c.x, c.y - r, c.z};
}

int AngleQuadrant(double a) {
  if (a < GEO_HALF_PI) return 1;
  if (a < GEO_PI) return 2;
  if (a < GEO_THREE_HALF_PI) return 3;
  return 4;
}

// Reverses each segment in place when asked; the first node of the walk.
ll_node* PrepareWalk(ll_list* segments, int reverse) {
  if (reverse != 1) return segments->head;
  // The flip stays in the segments while the links keep their order, so the caller must go from
  // the tail through prev. Segments 0 to 10 and 10 to 20 become 10 to 0 and 20 to 10, and the walk
  // runs 20, 10, 0. Another call with reverse 1 flips them back.
  for (ll_node* n = segments->head; n; n = n->next) ReverseSegment(static_cast<PathSegment*>(n->value));
  return segments->tail;
}

}  // namespace

int PositioningKind(const MachiningParams& params) { return params.useRapids == 1 ? MOVE_RAPID : MOVE_FEED; }

void SegmentCutMoves(const PathSegment* s, ll_list* moves, double percentage, int positioningKind) {
  if (!IsArcSegment(s)) {
    AddMoveToList(s->kind == SEG_POSITION ? positioningKind : MOVE_FEED, s->end, percentage, 1, moves);
    return;
  }
  geo_point_3d points[4];
  int count = 0;
  SplitArcAtQuadrants(s, points, &count);
  // The kind is passed on unchanged, so the arc values of the segment kinds must equal MOVE_ARC_CW
  // and MOVE_ARC_CCW. A move stores its end but not its start, so the points must arrive in order
  // of travel.
  for (int i = 0; i < count; ++i) AddArcMoveToList(s->kind, points[i], s->centre, percentage, 1, moves);
  AddArcMoveToList(s->kind, s->end, s->centre, percentage, 1, moves);
}

PathMove* AppendMove(int kind, geo_point_3d end, double percentage, int where) {
  PathMove* move = NewMove(kind, end, {0, 0, 0}, Feed(kind, g_baseFeed, percentage));
  PlaceInOutput(move, where);
  return move;
}

PathMove* AppendArcMove(int kind, geo_point_3d end, geo_point_3d centre, double percentage, int where) {
  PathMove* move = NewMove(kind, end, centre, g_baseFeed * percentage * 0.01);
  PlaceInOutput(move, where);
  return move;
}

PathMove* AddMoveToList(int kind, geo_point_3d end, double percentage, int where, ll_list* list) {
  PathMove* move = NewMove(kind, end, {0, 0, 0}, Feed(kind, g_baseFeed, percentage));
  PlaceInList(move, where, list);
  return move;
}

PathMove* AddArcMoveToList(int kind, geo_point_3d end, geo_point_3d centre, double percentage, int where,
                           ll_list* list) {
  PathMove* move = NewMove(kind, end, centre, Feed(kind, g_baseFeed, percentage));
  PlaceInList(move, where, list);
  return move;
}

PathMove* AddDrillMove(int kind, geo_point_3d end, double percentage, int where, ll_list* list) {
  PathMove* move = NewMove(kind, end, {0, 0, 0}, Feed(kind, g_drillBaseFeed, percentage));
  PlaceInList(move, where, list);
  return move;
}

PathSegment* AddLineSegment(ll_list* list, geo_point_3d start, geo_point_3d end) {
  return AddSegment(list, SEG_LINE, start, end, {0, 0, 0});
}

PathSegment* AddArcSegment(ll_list* list, int kind, geo_point_3d start, geo_point_3d end, geo_point_3d centre) {
  return AddSegment(list, kind, start, end, centre);
}

void GetElementEnds(const CEntity* entity, geo_point_3d* start, geo_point_3d* end) {
  if (entity->m_kind == ENTITY_LINE) {
    *start = entity->m_line.start;
    *end = entity->m_line.end;
  } else if (entity->m_kind == ENTITY_ARC) {
    *start = {entity->m_arc.start.x, entity->m_arc.start.y, 0.0};
    *end = {entity->m_arc.end.x, entity->m_arc.end.y, 0.0};
  }
}

int SpliceList(ll_list* dst, ll_list* src, int where) {
  if (!dst || !src) return 1;
  if (src->count == 0) {
  } else if (dst->count == 0) {
    *dst = *src;
  } else if (where == 0) {
    // With A B in src and C D in dst the result is A B C D; the joint is tied while dst->head
    // still names C.
    src->tail->next = dst->head;
    dst->head->prev = src->tail;
    dst->head = src->head;
    dst->count += src->count;
  } else {
    dst->tail->next = src->head;
    src->head->prev = dst->tail;
    dst->tail = src->tail;
    dst->count += src->count;
  }
  *src = ll_list{nullptr, nullptr, nullptr, 0};
  return 0;
}

bool SetListCursor(ll_list* list, std::uint32_t n) { return ll_goto_list_item(list, n); }

void ReverseSegments(ll_list* list) {
  if (!list) return;
  for (ll_node* n = list->head; n;) {
    ReverseSegment(static_cast<PathSegment*>(n->value));
    ll_node* next = n->next;
    n->next = n->prev;
    n->prev = next;
    n = next;
  }
  ll_node* head = list->head;
  list->head = list->tail;
  list->tail = head;
}

void OrientSegments(ll_list* list, int closed, geo_point_3d reference) {
  if (!list || !list->head) return;
  auto squared = [&](const geo_point_3d& p) {
    const double dx = p.x - reference.x, dy = p.y - reference.y, dz = p.z - reference.z;
    return dx * dx + dy * dy + dz * dz;
  };
  if (!closed) {
    const auto* first = static_cast<const PathSegment*>(list->head->value);
    const auto* last = static_cast<const PathSegment*>(list->tail->value);
    if (squared(last->end) < squared(first->start)) ReverseSegments(list);
    return;
  }
  double best = 1e7;
  const ll_node* chosen = nullptr;
  for (const ll_node* n = list->head; n; n = n->next) {
    const double d = squared(static_cast<const PathSegment*>(n->value)->start);
    if (d < best) best = d, chosen = n;
  }
  // With no start in range the order stays. Otherwise head values go to the tail until the chosen
  // node leads; that node is not removed itself, so the pointer compared stays valid.
  if (!chosen) return;
  while (list->head != chosen) ll_add_list_item(list, LL_TAIL, ll_remove_list_item(list, LL_HEAD, 0), 0);
}

bool SplitFullCircle(ll_list* list) {
  if (!list || list->count != 1) return false;
  auto* arc = static_cast<PathSegment*>(list->head->value);
  if (!IsArcSegment(arc) || !geo_points_equal_3d(&arc->start, &arc->end)) return false;
  geo_point_3d axis[4];
  AxisPoints(arc->centre, SegmentRadius(arc), axis);
  ll_remove_list_item(list, LL_HEAD, 0);
  // Indices into axis, where 0 is east; the fifth entry closes the circle. A clockwise arc goes 0,
  // 3, 2, 1, 0: east, south, west, north, east.
  static const int kCcw[5] = {0, 1, 2, 3, 0}, kCw[5] = {0, 3, 2, 1, 0};
  const int* order = arc->kind == SEG_ARC_CCW ? kCcw : kCw;
  for (int i = 0; i < 4; ++i) AddArcSegment(list, arc->kind, axis[order[i]], axis[order[i + 1]], arc->centre);
  // Freed last because the loop still reads its kind and centre.
  std::free(arc);
  return true;
}

void SplitArcAtQuadrants(const PathSegment* segment, geo_point_3d points[4], int* count) {
  *count = 0;
  constexpr double kSame = 1e-6;
  const bool endsAgree = PointsWithin(segment->start, segment->end, kSame);
  // A chord this short is a piece of nothing, not a turn all the way round; only ends
  // that are equal make a full circle.
  if (endsAgree && !geo_points_equal_3d(&segment->start, &segment->end)) return;
  const bool ccw = segment->kind == SEG_ARC_CCW;
  const double as = AngleFromCentre(segment->centre, segment->start);
  const double ae = AngleFromCentre(segment->centre, segment->end);
  const int qs = AngleQuadrant(as), qe = AngleQuadrant(ae);
  // The number of quadrant borders crossed. Counterclockwise from 45 to 200 degrees leads from
  // quadrant 1 to 3, so n is 2 and k starts at 1: north, then west.
  int n = ccw ? qe - qs : qs - qe;
  if (n == 0) {
    // Both ends lie in one quadrant: 10 to 80 degrees counterclockwise crosses no axis, while 80
    // to 10 goes the long way and passes all four.
    const double d = ccw ? as - ae : ae - as;
    if (d <= 0.0) return;
    n = 4;
  }
  // Counterclockwise from quadrant 4 to 1 gives -3, which becomes 1: the east point.
  if (n < 0) n += 4;
  geo_point_3d axis[4];
  // These points take the centre's z, so the comparison with the ends below needs the centre at
  // the height of the arc.
  AxisPoints(segment->centre, SegmentRadius(segment), axis);
  int k = ccw ? qs % 4 : qs - 1;
  int kept = 0;
  for (int i = 0; i < n; ++i) {
    const geo_point_3d& p = axis[k];
    // A counterclockwise arc from 45 to 90 degrees counts north, because its end already falls in
    // quadrant 2; this test drops the point, which would repeat the end.
    if (endsAgree || (!PointsWithin(p, segment->start, kSame) && !PointsWithin(p, segment->end, kSame)))
      points[kept++] = p;
    k = ccw ? (k + 1) % 4 : (k + 3) % 4;
  }
  *count = kept;
}

void SegmentsToMoves(const PathEngineContext& context, ll_list* segments, int reverse, ll_list* moves, int retract) {
  if (!segments || !segments->head || !moves) return;
  const CamSettings& c = context.settings;
  ll_node* node = PrepareWalk(segments, reverse);
  const bool backwards = reverse == 1;
  // Read after PrepareWalk, so on a reversed pass this is the former end of the last segment.
  AddMoveToList(MOVE_FEED, static_cast<const PathSegment*>(node->value)->start, c.EntryFeed, 1, moves);
  geo_point_3d last{};
  for (; node; node = backwards ? node->prev : node->next) {
    const auto* s = static_cast<const PathSegment*>(node->value);
    SegmentCutMoves(s, moves, c.RegFeed);
    last = s->end;
  }
  if (retract) {
    last.z = context.params.clearanceZ;
    AddMoveToList(PositioningKind(context.params), last, c.AirUpFeed, 1, moves);
  }
  // With retract this is the point at clearanceZ. An empty list has returned earlier and leaves
  // the old position.
  g_currentPoint = last;
}

void EmitSegmentPass(const MachiningParams& params, const CamSettings& settings, ll_list* segments, int reverse) {
  if (!segments || !segments->head || !g_engineOutput) return;
  ll_node* node = PrepareWalk(segments, reverse);
  const bool backwards = reverse == 1;
  const geo_point_3d start = static_cast<const PathSegment*>(node->value)->start;
  AppendMove(MOVE_RAPID, {start.x, start.y, params.clearanceZ}, settings.InAirFeed, 1);
  // The height is counted from the first segment's own z: start z -2 and startDistance 3 end the
  // rapid at z 1, and the feed move covers the rest.
  AppendMove(MOVE_RAPID, {start.x, start.y, start.z + params.startDistance}, settings.AirDnFeed, 1);
  AppendMove(MOVE_FEED, start, settings.EntryFeed, 1);
  geo_point_3d last{};
  for (; node; node = backwards ? node->prev : node->next) {
    const auto* s = static_cast<const PathSegment*>(node->value);
    SegmentCutMoves(s, g_engineOutput, settings.RegFeed);
    last = s->end;
  }
  g_lastMove = static_cast<PathMove*>(g_engineOutput->tail->value);
  last.z = params.clearanceZ;
  AppendMove(MOVE_RAPID, last, settings.AirUpFeed, 1);
  g_currentPoint = last;
}
