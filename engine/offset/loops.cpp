/*
 * Cuts, tests, combines and orders loops of line and arc segments for pocket offsetting. SplitLoop
 * cuts a loop at its own crossings and puts the pieces on the shared EngineLoopList, after which
 * SourceIndex rejects loops that cross or come too near the source contour. CombineLoops cuts two
 * loops where they meet, chooses pieces with LoopClassifier, joins them and files each result as a
 * process; CollectMergedLoop later drains those processes and puts the inner loops on the leftover
 * list. Lists hold their segments by pointer, so ownership moves whenever a segment or loop
 * changes lists.
 */
#include "engine/offset/loops.h"

#include "engine/paths/engine_state.h"
#include "engine/offset/offset.h"
#include "engine/paths/path_moves.h"
#include "engine/offset/pocket_process.h"
#include "engine/paths/segment_geometry.h"
#include "engine/paths/segment_index.h"
#include "kernel/geo_arc.h"
#include "kernel/ll_list.h"
#include "model/cam_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

inline geo_point_2d Flat(const geo_point_3d& p) { return {p.x, p.y}; }

bool SamePoint2D(const geo_point_3d& a, const geo_point_3d& b) {
  const geo_point_2d p = Flat(a), q = Flat(b);
  return geo_points_equal_2d(&p, &q);
}

// Unlinks the node but leaves its value usable, so the caller either frees the value or hands it
// to another list.
void RemoveNode(ll_list* list, ll_node* node) { TakeListNode(list, node); }

// Lines shorter than 1e-7 in x and y; arcs whose start is their centre or their end.
bool IsDegenerateInLoop(const PathSegment* s) {
  if (!IsArcSegment(s))
    return std::fabs(s->end.x - s->start.x) <= GEO_TOL && std::fabs(s->end.y - s->start.y) <= GEO_TOL;
  return geo_points_equal_3d(&s->start, &s->centre) || geo_points_equal_3d(&s->start, &s->end);
}

void RemoveDegenerate(ll_list* loop) {
  for (ll_node* n = loop->head; n;) {
    ll_node* next = n->next;
    if (IsDegenerateInLoop(static_cast<PathSegment*>(n->value))) {
      std::free(n->value);
      RemoveNode(loop, n);
    }
    n = next;
  }
}

// One walk of the self-intersection search (see SplitSelfIntersections). Returns the
// number of cuts (split 1) or 1 when an intersection exists (split 0). Each cut uses
// one unit of the budget; with none left the walk only finishes.
int SplitLoop(ll_list* loop, int split, int closed, int* budget) {
  // Has to run before the arrays below are filled, since it frees segments that they would
  // otherwise still point to.
  RemoveDegenerate(loop);
  if (loop->count <= 2) return 0;
  std::vector<ll_node*> nodes;
  for (ll_node* n = loop->head; n; n = n->next) nodes.push_back(n);
  const std::vector<PathSegment*> segs = SegmentsOf(loop);
  const std::size_t n = segs.size();
  // Segments taken out of the loop are only flagged here, so that positions in segs, nodes and the
  // index keep matching during the walk.
  std::vector<char> alive(n, 1);
  SegmentIndex index(segs);
  int cuts = 0;
  for (std::size_t p = 0; p + 1 < n; ++p) {
    if (!alive[p]) continue;
    std::size_t next = p + 1;
    while (next < n && !alive[next]) ++next;
    if (next >= n) break;
    PathSegment* P = segs[p];
    geo_box box;
    WidenedSegmentBox(P, &box);
    const geo_point_2d pStart = Flat(P->start);
    double best = 1000000.0;
    geo_point_2d bestPoint{};
    std::size_t bestQ = n;
    for (std::uint32_t q : index.query(box)) {
      if (q <= p || !alive[q]) continue;
      geo_point_2d a, b;
      int count = 0;
      if (!IntersectSegments(P, segs[q], &a, &b, &count)) continue;
      const bool isNext = q == next, isLast = p == 0 && q == n - 1 && closed;
      geo_point_2d candidate = a;
      // Neighbours meet at their common joint anyway, so a single hit is no crossing. With two
      // hits, the one that is not the joint is the candidate.
      if (isNext || isLast) {
        if (count == 1) continue;
        const geo_point_2d shared = Flat(isNext ? P->end : P->start);
        if (geo_points_equal_2d(&a, &shared)) candidate = b;
      } else if (count == 2) {
        const double da = geo_distance_2d(&pStart, &a), db = geo_distance_2d(&pStart, &b);
        if (db < da - geo_tol(da)) candidate = b;
      }
      const double d = geo_distance_2d(&pStart, &candidate);
      // The hit nearest the start of P by straight distance wins, so P keeps only its stretch up
      // to that cut. A later hit must be nearer by more than the tolerance to replace it.
      if (d < best - geo_tol(best)) best = d, bestPoint = candidate, bestQ = q;
    }
    if (bestQ == n) continue;
    if (!split) return 1;
    if (*budget <= 0) continue;
    --*budget;
    PathSegment* Q = segs[bestQ];
    ll_list* piece = ll_create_list();
    // Both copies are made before TrimAtPoint changes P and Q, and form the two ends of the piece.
    // With P = 1 and Q = 4 in a loop of six, the piece is the rest of 1, then 2, 3 and the first
    // part of 4, while the loop keeps 0, 1, 4 and 5.
    PathSegment head = *P, tail = *Q;
    head.start.x = bestPoint.x, head.start.y = bestPoint.y;
    tail.end.x = bestPoint.x, tail.end.y = bestPoint.y;
    ll_add_list_item(piece, LL_TAIL, NewSegment(head), 0);
    for (std::size_t i = p + 1; i < bestQ; ++i) {
      if (!alive[i]) continue;
      // Segments between the two move to the piece as they are, without copying, so they must
      // leave the loop's list first.
      alive[i] = 0;
      RemoveNode(loop, nodes[i]);
      ll_add_list_item(piece, LL_TAIL, segs[i], 0);
    }
    ll_add_list_item(piece, LL_TAIL, NewSegment(tail), 0);
    TrimAtPoint(P, Q, bestPoint, 3);
    ll_add_list_item(EngineLoopList(), LL_TAIL, piece, 0);
    ++cuts;
  }
  // A crossing at the very end of a segment can leave a part without length, so the loop is tidied
  // again.
  RemoveDegenerate(loop);
  return cuts;
}

// The segments of a loop that another loop's segment may meet, visited in order.
template <typename Visit>
bool AnyCrossing(const std::vector<PathSegment*>& from, SegmentIndex& into, const std::vector<PathSegment*>& target,
                 Visit visit) {
  // The index only proposes pairs whose boxes come near; IntersectSegments decides. A visitor
  // returning true ends the search, while one returning false, as in CombineLoops, gets to see
  // every crossing.
  for (std::size_t i = 0; i < from.size(); ++i) {
    geo_box box;
    WidenedSegmentBox(from[i], &box);
    for (std::uint32_t j : into.query(box)) {
      geo_point_2d a, b;
      int count = 0;
      if (IntersectSegments(from[i], target[j], &a, &b, &count) && visit(i, j, a, b, count)) return true;
    }
  }
  return false;
}

// Point classification against one loop, prepared once for many points.
class LoopClassifier {
 public:
  // Arcs enter the polygon as chords, and a Band kept beside them corrects the answer between
  // chord and arc. An empty loop leaves no vertices, so every point is then outside.
  explicit LoopClassifier(const ll_list* loop) {
    if (!loop || !loop->head) return;
    ll_list* chords = ll_create_list();
    bool first = true;
    for (const ll_node* n = loop->head; n; n = n->next) {
      const auto* s = static_cast<const PathSegment*>(n->value);
      geo_box b;
      WidenedSegmentBox(s, &b);
      if (first) box_ = b, first = false;
      box_.min_x = std::fmin(box_.min_x, b.min_x), box_.min_y = std::fmin(box_.min_y, b.min_y);
      box_.max_x = std::fmax(box_.max_x, b.max_x), box_.max_y = std::fmax(box_.max_y, b.max_y);
      if (!IsArcSegment(s)) {
        vertices_.push_back(*s);
        continue;
      }
      ArcToChords(s, chords, kChordAngle);
      // Chord records are copied by value, which lets the scratch list be emptied and used again
      // for the next arc.
      for (const ll_node* c = chords->head; c; c = c->next) vertices_.push_back(*static_cast<PathSegment*>(c->value));
      EmptySegmentList(chords);
      AddBand(s, b);
    }
    ll_destroy_list(chords);
    // A list over the vertices for the kernel's polygon test, which reads only the
    // start of each record.
    nodes_.resize(vertices_.size());
    // Runs only once both vectors have their final size, because nodes_ and polygon_ hold pointers
    // into them. A copied classifier would still point into the original's vectors, so build one
    // where it is used.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
      nodes_[i] = {&vertices_[i], 0, i ? &nodes_[i - 1] : nullptr, i + 1 < nodes_.size() ? &nodes_[i + 1] : nullptr};
    }
    polygon_ = {nodes_.empty() ? nullptr : &nodes_.front(), nodes_.empty() ? nullptr : &nodes_.back(), nullptr,
                static_cast<std::uint32_t>(nodes_.size())};
    // Shoelace sum, twice the signed area of the chord polygon. Only its sign is used: a unit
    // square run counter-clockwise gives 2, so orientation 1.
    double area = 0.0;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      const geo_point_3d& a = vertices_[i].start;
      const geo_point_3d& b = vertices_[(i + 1) % vertices_.size()].start;
      area += a.x * b.y - b.x * a.y;
    }
    orientation_ = area > 0.0 ? 1 : (area < 0.0 ? -1 : 0);
  }

  geo_polygon_place classify(const geo_point_2d& p) const {
    if (vertices_.size() < 3) return GEO_OUTSIDE;
    if (g_engineState.boxFilter && (p.x < box_.min_x || p.x > box_.max_x || p.y < box_.min_y || p.y > box_.max_y))
      return GEO_OUTSIDE;
    // Bands are asked before the polygon, which misjudges the sliver between chord and arc: where
    // an arc bulges outward, a point there is inside the loop but outside the polygon. Without an
    // orientation the sides cannot be told apart, so only the polygon answers.
    if (orientation_ != 0) {
      for (const Band& band : bands_) {
        const int r = band.classify(p, orientation_);
        if (r >= 0) return static_cast<geo_polygon_place>(r);
      }
    }
    return geo_point_in_polygon(&p, &polygon_);
  }

 private:
  static constexpr double kChordAngle = 0.13962634015954636;  // 8 degrees

  // The region between an arc and its chords.
  struct Band {
    geo_point_2d centre;
    // Angles are in radians: start is where the arc begins, sweep its extent in its own sense, and
    // step the share of each of the n equal chords.
    double radius, start, sweep, step;
    int n, sense;  // sense +1 counter-clockwise, -1 clockwise
    geo_box box;

    // -1 when the point is not in the band, else its class by the true arc.
    int classify(const geo_point_2d& p, int orientation) const {
      if (p.x < box.min_x || p.x > box.max_x || p.y < box.min_y || p.y > box.max_y) return -1;
      const double tol = geo_tol(radius);
      const double rho = std::hypot(p.x - centre.x, p.y - centre.y);
      if (rho > radius + tol) return -1;
      const double theta = geo_vector_angle(geo_vector_angle_mode::radians, &centre, &p);
      // Angle travelled from the arc's start in the arc's own sense, brought to zero or above.
      double delta = sense > 0 ? theta - start : start - theta;
      while (delta < 0.0) delta += GEO_TWO_PI;
      const double angleTol = tol / radius;
      // A point a hair before the start comes out as nearly a full turn, so it is treated as the
      // start itself.
      if (delta > GEO_TWO_PI - angleTol) delta = 0.0;
      if (delta > sweep + angleTol) return -1;
      // Clamped because delta may pass the sweep by the tolerance, which would select a chord
      // beyond the last.
      const int k = std::min(n - 1, std::max(0, static_cast<int>(std::floor(delta / step))));
      const double phi = delta - (k + 0.5) * step;
      // Distance from the centre to the chord along the ray through the point, with phi measured
      // from the chord's middle. For radius 100 and step 7.5 degrees it is about 99.786 at the
      // middle and 100 at the chord's ends.
      const double chordDistance = radius * std::cos(step * 0.5) / std::cos(phi);
      if (rho < chordDistance - tol) return -1;
      // On the arc within tolerance. The results 0, 1 and 2 are cast to geo_polygon_place by the
      // caller, so they have to agree with that enum's outside, inside and boundary values.
      if (std::fabs(rho - radius) <= tol) return 2;
      // Between the chord and the arc, on the arc's centre side: inside when the loop's
      // interior lies on that side.
      return sense == orientation ? 1 : 0;
    }
  };

  void AddBand(const PathSegment* s, const geo_box& box) {
    const double sweep = ChordSweep(s), radius = SegmentRadius(s);
    // Written as negations so that a NaN is turned away too; the radius is later a divisor in the
    // band test.
    if (!(sweep > 0.0) || !(radius > GEO_TOL)) return;
    // Rounds up: a quarter turn is 90 / 8 = 11.25, hence 12 chords of 7.5 degrees. The count must
    // agree with the chords ArcToChords makes from the same angle, or the bands would not fit the
    // polygon.
    const double chords = std::ceil(sweep / kChordAngle);
    const int n = chords > 1.0 ? static_cast<int>(chords) : 1;
    bands_.push_back({Flat(s->centre), radius, AngleFromCentre(s->centre, s->start), sweep, sweep / n, n,
                      s->kind == SEG_ARC_CCW ? 1 : -1, box});
  }

  std::vector<PathSegment> vertices_;
  std::vector<ll_node> nodes_;
  ll_list polygon_{nullptr, nullptr, nullptr, 0};
  geo_box box_{0, 0, 0, 0};
  int orientation_ = 0;
  std::vector<Band> bands_;
};

// 1 when every midpoint of `inner` is inside `outer` or on its boundary.
bool AllMidpointsInside(const LoopClassifier& outer, const ll_list* inner) {
  // An empty inner list would count as inside, which is why LoopContains turns empty loops away
  // first.
  for (const ll_node* n = inner->head; n; n = n->next) {
    const geo_point_3d m = SegmentMidpoint(static_cast<const PathSegment*>(n->value));
    if (outer.classify(Flat(m)) == GEO_OUTSIDE) return false;
  }
  return true;
}

// ---- Boolean combination --------------------------------------------------------------

struct Crossing {
  geo_point_2d point;
  std::uint32_t index[2];  // segment in a, in b
  double along[2];         // distance along that segment from its start
};

double AlongSegment(const PathSegment* s, const geo_point_2d& p) {
  const geo_point_2d start = Flat(s->start);
  if (!IsArcSegment(s)) return geo_distance_2d(&start, &p);
  const geo_point_2d c = Flat(s->centre);
  const double as = geo_vector_angle(geo_vector_angle_mode::radians, &c, &start);
  const double ap = geo_vector_angle(geo_vector_angle_mode::radians, &c, &p);
  // On a clockwise arc starting at 0, a point at 270 degrees gives -270, then 90 after the wrap.
  // With radius 2 the distance along the arc is about 3.14.
  double angle = s->kind == SEG_ARC_CCW ? ap - as : as - ap;
  while (angle < 0.0) angle += GEO_TWO_PI;
  // Rounding just before the start would otherwise sort a crossing at the start to the far end of
  // the arc.
  if (angle > GEO_TWO_PI - 1e-9) angle = 0.0;
  return SegmentRadius(s) * angle;
}

// A copy of part of a segment; false when the part has no length.
bool PartOf(const PathSegment* s, const geo_point_2d* from, const geo_point_2d* to, PathSegment* out) {
  *out = *s;
  // Only x and y are replaced: z stays that of the original end, and an unchanged centre keeps an
  // arc part on its circle.
  if (from) out->start.x = from->x, out->start.y = from->y;
  if (to) out->end.x = to->x, out->end.y = to->y;
  return !SamePoint2D(out->start, out->end);
}

// The piece of a loop from crossing c1 to crossing c2 (side 0: loop a, 1: loop b).
ll_list* MakePiece(const std::vector<PathSegment*>& segs, const Crossing& c1, const Crossing& c2, int side) {
  ll_list* piece = ll_create_list();
  PathSegment part;
  const std::uint32_t i1 = c1.index[side], i2 = c2.index[side];
  const std::size_t n = segs.size();
  // Both crossings lie on one segment in travelling order, so the piece is the stretch between
  // them. In the opposite order the code below goes round the whole loop instead.
  if (i1 == i2 && c2.along[side] > c1.along[side]) {
    PartOf(segs[i1], &c1.point, &c2.point, &part);
    ll_add_list_item(piece, LL_TAIL, NewSegment(part), 0);
    return piece;
  }
  if (PartOf(segs[i1], &c1.point, nullptr, &part)) ll_add_list_item(piece, LL_TAIL, NewSegment(part), 0);
  // Wraps past the end of the loop: with four segments, from 3 to 1 it copies segment 0 between
  // the two cut parts. Everything is copied, so the source loops remain untouched.
  for (std::size_t j = (i1 + 1) % n; j != i2; j = (j + 1) % n)
    ll_add_list_item(piece, LL_TAIL, NewSegment(*segs[j]), 0);
  if (PartOf(segs[i2], nullptr, &c2.point, &part)) ll_add_list_item(piece, LL_TAIL, NewSegment(part), 0);
  return piece;
}

// Splits a loop at the crossings, ordered along it.
std::vector<ll_list*> SplitAtCrossings(const std::vector<PathSegment*>& segs, std::vector<Crossing> crossings,
                                       int side) {
  // The crossings come in by value because each loop needs its own order, first by segment and
  // then by distance along it.
  std::stable_sort(crossings.begin(), crossings.end(), [side](const Crossing& x, const Crossing& y) {
    if (x.index[side] != y.index[side]) return x.index[side] < y.index[side];
    return x.along[side] < y.along[side];
  });
  std::vector<ll_list*> pieces;
  const std::size_t m = crossings.size();
  for (std::size_t k = 0; k < m; ++k) {
    const Crossing& c1 = crossings[k];
    // The last crossing is paired with the first, since the loop is closed. A lone crossing meets
    // itself and gives no piece, as do neighbours at the same point, such as one reported by both
    // segments at a vertex.
    const Crossing& c2 = crossings[(k + 1) % m];
    if (geo_points_equal_2d(&c1.point, &c2.point)) continue;
    ll_list* piece = MakePiece(segs, c1, c2, side);
    if (piece->count)
      pieces.push_back(piece);
    else
      FreeSegmentList(piece);
  }
  return pieces;
}

// Outside (want 0) or inside (want 1) the other loop by the majority of its segment
// midpoints, none of them on the other loop's boundary.
bool PieceLies(const ll_list* piece, const LoopClassifier& other, int want) {
  int inside = 0, outside = 0;
  for (const ll_node* n = piece->head; n; n = n->next) {
    switch (other.classify(Flat(SegmentMidpoint(static_cast<const PathSegment*>(n->value))))) {
      case GEO_OUTSIDE:
        ++outside;
        break;
      case GEO_INSIDE:
        ++inside;
        break;
      default:
        return false;
    }
  }
  // A tie keeps the piece, whichever side is wanted.
  return want == 0 ? outside >= inside : inside >= outside;
}

const geo_point_3d& PieceStart(const ll_list* piece) {
  return static_cast<const PathSegment*>(piece->head->value)->start;
}
const geo_point_3d& PieceEnd(const ll_list* piece) { return static_cast<const PathSegment*>(piece->tail->value)->end; }

// Joins the kept pieces into closed loops; pieces that close nothing are freed.
std::vector<ll_list*> JoinPieces(std::vector<ll_list*> aPieces, std::vector<ll_list*> bPieces) {
  std::vector<ll_list*> loops;
  // First pass: an a piece and a b piece that already run head to tail at both ends close a loop
  // directly. Used entries are set to null so that the second pass gathers only what remains.
  for (ll_list*& a : aPieces) {
    for (ll_list*& b : bPieces) {
      if (!b || !SamePoint2D(PieceStart(b), PieceEnd(a)) || !SamePoint2D(PieceEnd(b), PieceStart(a))) continue;
      SpliceList(a, b, 1);
      ll_destroy_list(b);
      b = nullptr;
      loops.push_back(a);
      a = nullptr;
      break;
    }
  }
  std::vector<ll_list*> rest;
  for (ll_list* a : aPieces)
    if (a) rest.push_back(a);
  for (ll_list* b : bPieces)
    if (b) rest.push_back(b);
  while (!rest.empty()) {
    ll_list* chain = rest.front();
    rest.erase(rest.begin());
    bool attached = true;
    // Grows the chain at either end, searching again from the first remaining piece after each
    // join, until it closes or nothing fits. A piece that is closed by itself goes straight
    // through.
    while (attached && !SamePoint2D(PieceEnd(chain), PieceStart(chain))) {
      attached = false;
      for (auto it = rest.begin(); it != rest.end(); ++it) {
        ll_list* piece = *it;
        int where;
        if (SamePoint2D(PieceStart(piece), PieceEnd(chain))) {
          where = 1;
        } else if (SamePoint2D(PieceEnd(piece), PieceStart(chain))) {
          where = 0;
        } else if (SamePoint2D(PieceEnd(piece), PieceEnd(chain))) {
          // Needed for a difference of loops with the same sense. With counter-clockwise squares
          // from 0 to 2 and from 1 to 3, the part of a outside b and the part of b inside a both
          // run from (1, 2) to (2, 1), so one must be turned round.
          ReverseSegments(piece);
          where = 1;
        } else if (SamePoint2D(PieceStart(piece), PieceStart(chain))) {
          ReverseSegments(piece);
          where = 0;
        } else {
          continue;
        }
        SpliceList(chain, piece, where);
        ll_destroy_list(piece);
        // Invalidates the iterator, so the scan has to stop here and begin anew.
        rest.erase(it);
        attached = true;
        break;
      }
    }
    if (SamePoint2D(PieceEnd(chain), PieceStart(chain)))
      loops.push_back(chain);
    else
      FreeSegmentList(chain);
  }
  return loops;
}

void FreePieces(std::vector<ll_list*>& pieces) {
  for (ll_list* p : pieces) FreeSegmentList(p);
  pieces.clear();
}

// Empties a list of loops without freeing them, returning them in order.
std::vector<ll_list*> TakeLoops(ll_list* loops) {
  std::vector<ll_list*> out;
  while (loops->count) out.push_back(static_cast<ll_list*>(ll_remove_list_item(loops, LL_HEAD, 0)));
  return out;
}

// A source contour prepared once for validating many offset loops against it.
class SourceIndex {
 public:
  explicit SourceIndex(const ll_list* source) : segs_(SegmentsOf(source)), index_(segs_) {}

  // Tests run from cheap to costly: marks, then crossings with the source, then distances. An
  // empty source accepts every offset loop that has no segment marked -1.
  bool validates(const ll_list* offset, double d) {
    if (!offset || !offset->head) return false;
    const std::vector<PathSegment*> segs = SegmentsOf(offset);
    for (const PathSegment* s : segs)
      if (s->mark == -1) return false;
    if (segs_.empty()) return true;
    if (AnyCrossing(segs, index_, segs_,
                    [](std::size_t, std::size_t, const geo_point_2d&, const geo_point_2d&, int) { return true; }))
      return false;
    // Allows for rounding in proportion to the distance: d = 2 gives 2 - 3 * 0.00001 = 1.99997.
    // When nothing positive remains, as for a negative d, the distance test is skipped.
    const double limit = d - (std::fabs(d) + 1.0) * 1e-5;
    if (!(limit > 0.0)) return true;
    for (const PathSegment* s : segs) {
      // Only midpoints are measured against the source; near narrows the candidates and
      // PointSegmentDistance decides.
      const geo_point_2d m = Flat(SegmentMidpoint(s));
      for (std::uint32_t j : index_.near(m.x, m.y, limit))
        if (PointSegmentDistance(m, segs_[j]) < limit) return false;
    }
    return true;
  }

 private:
  // Must be declared before index_, because members are initialised in declaration order and the
  // index is built from this vector. The pointers refer to the source's own segments, so the
  // source has to outlive this object.
  std::vector<PathSegment*> segs_;
  SegmentIndex index_;
};

// Trial offset of a copy of the loop to one side: +1 when its box grew on more sides
// than it shrank, -1 for the opposite, 0 for a tie.
int TrialGrowth(const ll_list* loop, int side, double t, double closeAccuracy) {
  ll_list* copy = DuplicateSegmentList(loop);
  ll_list* trial = ll_create_list();
  ll_list* pending = g_loopList;  // the caller's loops stay out of the trial's way
  g_loopList = nullptr;
  OffsetAndSplit(copy, trial, side, 1, t, 1, closeAccuracy);
  if (g_loopList) ll_destroy_list(g_loopList);
  g_loopList = pending;
  double lx, nx, ly, ny, tx, mx, ty, my;
  GetSegmentListBox(loop, &lx, &nx, &ly, &ny);
  // A trial that vanished leaves the starting extremes of GetSegmentListBox, maxima below minima,
  // and so counts as shrunk on all four sides.
  GetSegmentListBox(trial, &tx, &mx, &ty, &my);
  int grown = 0, shrunk = 0;
  auto count = [&](double trialValue, double loopValue, bool upper) {
    const double tol = geo_tol(loopValue);
    const double outward = upper ? trialValue - loopValue : loopValue - trialValue;
    if (outward > tol) ++grown;
    if (outward < -tol) ++shrunk;
  };
  count(tx, lx, true);
  count(mx, nx, false);
  count(ty, ly, true);
  count(my, ny, false);
  FreeSegmentList(copy);
  FreeSegmentList(trial);
  return grown > shrunk ? 1 : (shrunk > grown ? -1 : 0);
}

void PruneInvalidLoops(ll_list* loops, SourceIndex& source, double d) {
  for (ll_node* n = loops->head; n;) {
    // Saved first, as the node may be removed below.
    ll_node* next = n->next;
    auto* loop = static_cast<ll_list*>(n->value);
    if (!source.validates(loop, d)) {
      FreeSegmentList(loop);
      RemoveNode(loops, n);
    }
    n = next;
  }
}

}  // namespace

// Leaves the loop running so that an offset to the given side enlarges it, found by trying a tiny
// offset instead of computing an area. If neither trial gives a decision, the direction is left
// alone.
void OrientLoop(ll_list* loop, int side, int units, double closeAccuracy) {
  if ((side != 1 && side != -1) || !loop || !loop->head) return;
  const double t = units == UNITS_MM ? 0.01 : 0.001;
  for (ll_node* n = loop->head; n; n = n->next) static_cast<PathSegment*>(n->value)->mark = 1;
  int sense = TrialGrowth(loop, 1, t, closeAccuracy);  // a right offset grows a counter-clockwise loop
  if (sense == 0) sense = -TrialGrowth(loop, -1, t, closeAccuracy);
  if (sense == 0 || sense == side) return;
  // Reversing 0, 1, 2, 3 puts the former first segment last, so it is moved to the front, giving
  // 0, 3, 2, 1 and keeping the loop's first segment.
  ReverseSegments(loop);
  ll_add_list_item(loop, LL_HEAD, ll_remove_list_item(loop, LL_TAIL, 0), 0);
}

bool SplitSelfIntersections(ll_list* loop, int split, int closed) {
  if (!loop) return false;
  // Large enough to act as no limit. Even with split 0 the loop can change, because segments
  // without length are removed before the search.
  int budget = 1 << 30;
  return SplitLoop(loop, split, closed, &budget) > 0;
}

bool SplitAllSelfIntersections(ll_list* loop, int closed, int maxCuts) {
  if (!loop) return false;
  // A negative maxCuts asks for a limit based on size: 100 segments allow 864 cuts. The cap on the
  // count keeps the product within int.
  int budget = maxCuts >= 0 ? maxCuts : 8 * static_cast<int>(std::min<std::uint32_t>(loop->count, 1u << 26)) + 64;
  ll_list* loops = EngineLoopList();
  ll_node* before = loops->tail;
  const bool split = SplitLoop(loop, 1, closed, &budget) > 0;
  // Visits only pieces added since the call began. SplitLoop appends to this same list, so pieces
  // of pieces are reached too, and the shared budget bounds the total. The result still tells only
  // whether the loop itself was cut.
  for (ll_node* n = before ? before->next : loops->head; n; n = n->next)
    SplitLoop(static_cast<ll_list*>(n->value), 1, 1, &budget);
  return split;
}

bool IsValidOffsetLoop(const ll_list* offset, const ll_list* source, double d) {
  return SourceIndex(source).validates(offset, d);
}

// The offset loop stays with the caller, who learns from valid whether to keep it. Earlier
// leftovers are freed first.
bool SplitOffsetLoop(ll_list* offset, ll_list* source, double d, int* valid) {
  FreeLoops(g_pocketState.leftoverList);
  const bool split = SplitAllSelfIntersections(offset, 1);
  SourceIndex index(source);
  // Walks the whole engine list, so loops that were already there are tested against this source
  // as well.
  if (split) PruneInvalidLoops(EngineLoopList(), index, d);
  *valid = index.validates(offset, d) ? 1 : 0;
  return split;
}

// Takes over the offset loop: it goes to the head of the engine list when valid and is freed
// otherwise, so the caller must not free it again.
bool SplitOffsetLoop(ll_list* offset, ll_list* source, double d) {
  int valid = 0;
  const bool split = SplitOffsetLoop(offset, source, d, &valid);
  if (valid)
    ll_add_list_item(EngineLoopList(), LL_HEAD, offset, 0);
  else
    FreeSegmentList(offset);
  return split;
}

// Prepares the whole loop for a single point; for many points, build one LoopClassifier and keep
// it.
geo_polygon_place PointInLoop(const geo_point_2d& point, const ll_list* loop) {
  return LoopClassifier(loop).classify(point);
}

bool LoopsIntersect(const ll_list* a, const ll_list* b) {
  if (!a || !b || !a->head || !b->head) return false;
  const std::vector<PathSegment*> sa = SegmentsOf(a), sb = SegmentsOf(b);
  SegmentIndex index(sb);
  return AnyCrossing(sa, index, sb,
                     [](std::size_t, std::size_t, const geo_point_2d&, const geo_point_2d&, int) { return true; });
}

CombineResult CombineLoops(const ll_list* a, const ll_list* b, int mode) {
  if (!a || !b || !a->head || !b->head || (mode != COMBINE_DIFFERENCE && mode != COMBINE_UNION))
    return COMBINE_NO_CROSSING;
  const std::vector<PathSegment*> sa = SegmentsOf(a), sb = SegmentsOf(b);
  SegmentIndex index(sb);
  std::vector<Crossing> crossings;
  AnyCrossing(sa, index, sb,
              [&](std::size_t i, std::size_t j, const geo_point_2d& p, const geo_point_2d& q, int count) {
                for (int k = 0; k < count; ++k) {
                  const geo_point_2d& x = k ? q : p;
                  // Each crossing records its place on both loops, because the same set later
                  // splits a and b separately.
                  crossings.push_back({x,
                                       {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j)},
                                       {AlongSegment(sa[i], x), AlongSegment(sb[j], x)}});
                }
                return false;
              });
  if (crossings.empty()) return COMBINE_NO_CROSSING;

  std::vector<ll_list*> aPieces = SplitAtCrossings(sa, crossings, 0);
  std::vector<ll_list*> bPieces = SplitAtCrossings(sb, crossings, 1);
  const LoopClassifier inA(a), inB(b);
  std::vector<ll_list*> aKept, bKept, dropped;
  // Pieces of a are wanted outside b in both modes; only the side wanted for b changes with the
  // mode.
  for (ll_list* piece : aPieces) (PieceLies(piece, inB, 0) ? aKept : dropped).push_back(piece);
  const int bWant = mode == COMBINE_DIFFERENCE ? 1 : 0;
  for (ll_list* piece : bPieces) (PieceLies(piece, inA, bWant) ? bKept : dropped).push_back(piece);
  FreePieces(dropped);

  std::vector<ll_list*> loops = JoinPieces(aKept, bKept);
  if (loops.empty()) return COMBINE_NO_LOOP;
  ll_list* processes = PocketProcessList();
  // Every resulting loop becomes a process of its own under the current one, and each is told how
  // many loops this combination produced.
  const auto siblings = static_cast<std::int32_t>(loops.size());
  for (ll_list* loop : loops) {
    PocketProcess* process = CreateNewProcess(g_pocketState.currentProcess, ++g_pocketState.lastProcessId, siblings);
    ll_add_list_item(&process->loops, LL_TAIL, loop, 0);
    ll_add_list_item(processes, LL_TAIL, process, 0);
  }
  return COMBINE_DONE;
}

LoopContainment LoopContains(const ll_list* a, const ll_list* b) {
  if (!a || !b || !a->head || !b->head) return LOOPS_APART;
  // Tried first, so for two loops that coincide, with all midpoints on the boundary, the answer is
  // that a holds b.
  if (AllMidpointsInside(LoopClassifier(a), b)) return LOOP_A_HOLDS_B;
  if (AllMidpointsInside(LoopClassifier(b), a)) return LOOP_B_HOLDS_A;
  return LOOPS_APART;
}

bool SortLoopsByContainment(ll_list* loops) {
  if (!loops || !loops->count) return false;
  if (loops->count == 1) return true;
  std::vector<ll_list*> list = TakeLoops(loops), aside;
  bool related = false;
  while (list.size() >= 2 && !related) {
    // Compares the first loop with all later ones and sets it aside if unrelated. The search ends
    // at the first related pair, whose outer loop is put at the front.
    ll_list* loop = list.front();
    list.erase(list.begin());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const LoopContainment r = LoopContains(loop, list[i]);
      if (r == LOOP_A_HOLDS_B) {
        list.insert(list.begin(), loop);
      } else if (r == LOOP_B_HOLDS_A) {
        ll_list* outer = list[i];
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        list.insert(list.begin(), {outer, loop});
      } else {
        continue;
      }
      related = true;
      break;
    }
    if (!related) aside.push_back(loop);
  }
  // Loops set aside return behind the others. If A, B and C are all apart, the list comes back as
  // C, A, B.
  list.insert(list.end(), aside.begin(), aside.end());
  if (!related) {
    for (ll_list* loop : list) ll_add_list_item(loops, LL_TAIL, loop, 0);
    return false;
  }
  ll_add_list_item(loops, LL_TAIL, list.front(), 0);
  // Keeps the loops held by the front one and frees the rest, so pointers to them held elsewhere
  // become invalid.
  for (std::size_t i = 1; i < list.size(); ++i) {
    if (LoopContains(list.front(), list[i]) == LOOP_A_HOLDS_B)
      ll_add_list_item(loops, LL_TAIL, list[i], 0);
    else
      FreeSegmentList(list[i]);
  }
  return true;
}

ll_list* CollectMergedLoop() {
  ll_list* loops = ll_create_list();
  if (ll_list* processes = g_pocketState.processList) {
    while (processes->count) {
      auto* process = static_cast<PocketProcess*>(ll_remove_list_item(processes, LL_HEAD, 0));
      // Only the first loop of each process is taken out, and this must happen before the process
      // is freed.
      if (process->loops.count) ll_add_list_item(loops, LL_TAIL, ll_remove_list_item(&process->loops, LL_HEAD, 0), 0);
      FreeProcess(process);
    }
  }
  ll_list* leftover = PocketLeftoverList();
  FreeLoops(leftover);
  ll_list* first = nullptr;
  if (loops->count && SortLoopsByContainment(loops)) {
    first = static_cast<ll_list*>(ll_remove_list_item(loops, LL_HEAD, 0));
    // Moves the inner loops to the leftover list, so the cleanup below finds loops to free only
    // when no containment was found.
    SpliceList(leftover, loops, 1);
  }
  FreeLoops(loops);
  ll_destroy_list(loops);
  return first;
}

bool GetSegmentListBox(const ll_list* loop, double* maxX, double* minX, double* maxY, double* minY) {
  *maxX = *maxY = -1000000.0;
  *minX = *minY = 1000000.0;
  // The extremes set above remain in the outputs for an empty loop, so callers must heed the
  // result or, like TrialGrowth, cope with an inverted box.
  if (!loop || !loop->head) return false;
  for (const ll_node* n = loop->head; n; n = n->next) {
    geo_box box;
    SegmentBox(static_cast<const PathSegment*>(n->value), &box);
    *maxX = geo_max_tol(box.max_x, *maxX);
    *minX = geo_min_tol(box.min_x, *minX);
    *maxY = geo_max_tol(box.max_y, *maxY);
    *minY = geo_min_tol(box.min_y, *minY);
  }
  return true;
}

void StartLoopAtMidpoint(ll_list* loop) {
  if (!loop || !loop->head) return;
  auto* first = static_cast<PathSegment*>(loop->head->value);
  const geo_point_3d mid = SegmentMidpoint(first);
  // Copied before the start of the first segment moves. A line from 0 to 10 becomes 5 to 10 at the
  // head, and a new segment from 0 to 5 closes the loop at the tail.
  PathSegment half = *first;
  half.end = mid;
  first->start = mid;
  ll_add_list_item(loop, LL_TAIL, NewSegment(half), 0);
}

void StartLoopAtLongest(ll_list* loop) {
  if (!loop || loop->count < 2) return;
  const ll_node* longest = loop->head;
  double best = SegmentLength(static_cast<const PathSegment*>(longest->value));
  for (const ll_node* n = loop->head->next; n; n = n->next) {
    const double length = SegmentLength(static_cast<const PathSegment*>(n->value));
    // Near-equal lengths keep the earlier segment, so the start does not jump on rounding. The
    // rotation below stops before removing this node, which keeps the pointer valid.
    if (length > best + geo_tol(best)) best = length, longest = n;
  }
  while (loop->head != longest) ll_add_list_item(loop, LL_TAIL, ll_remove_list_item(loop, LL_HEAD, 0), 0);
}
