/*
 * Turns the model into work copies that the raster passes can drop a tool onto, runs the passes
 * and puts the document back. The ring faces are roughed on a plain turned copy; the other three
 * drivers cut each facet at the seam, unwrap it to distance and arc length, and hand the pass a
 * WrappedModel beside it. Each driver fills m_workMesh, measures it and only then overwrites parts
 * of the envelope, so that order matters. At the end finish_driver measures the model again,
 * restores the stock radius and empties m_workMesh.
 */
#include "engine/mesh/mesh_drivers.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/facet_orientation.h"
#include "engine/mesh/mesh_state.h"
#include "engine/mesh/raster_pass.h"
#include "engine/mesh/worker_threads.h"
#include "kernel/geo_3d.h"
#include "platform/win/display_lists.h"
#include "model/document_box.h"
#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"

namespace {

constexpr int kAxisX = 0, kAxisY = 1;
constexpr float kFloatTwoPi = 6.2831855f;
// A vertex within this distance of y = 0 counts as lying on the seam, so an edge that merely ends
// there is not cut.
constexpr double kSeamTol = 1e-7;

CEntity* work_facet(const FacetGeometry& g) {
  auto* e = new CEntity;
  e->m_kind = ENTITY_FACET;
  e->m_facet = g;
  e->SetFacetBox();
  return e;
}

void fix_normals_when_set(StrokeList& strokes, const MeshPassInput& in) {
  if (in.fixSurfNormals) FixTriangleNormals(strokes);
}

// The arc length the rotary passes cover: the whole turn, or the wizard's angle window.
double rotary_arc(double radius, const MeshPassInput& in) {
  const double turn = GEO_TWO_PI * radius;
  // With radius 10 and a window from 90 to 180 degrees, the turn of 62.83 gives 62.83 * 90 / 360 =
  // 15.71.
  return in.noAngleRange ? turn : turn * (in.rotaryEndAngle - in.rotaryStartAngle) / 360.0;
}

// The rotary drivers start their Y envelope at 0, so the window's start angle goes into the turn
// of the model instead.
double rotary_turn(const MeshPassInput& in) { return in.noAngleRange ? 0.0 : in.rotaryStartAngle; }

// Measures the working copy (list 16 and the extents) and fixes its normals when set.
void measure_work_mesh(CKaratoolDoc& doc, const MeshPassInput& in) {
  doc.BuildModelDisplayList(LIST_UNWRAPPED, doc.m_workMesh, in.machiningType);
  fix_normals_when_set(doc.m_workMesh, in);
}

// The end of every driver: the model's lists and extents measured again, the stock
// radius put back, the working copy gone.
void finish_driver(CKaratoolDoc& doc, const MeshPassInput& in, double stockRadius) {
  doc.BuildModelDisplayList(LIST_MODEL_FIRST_STROKE, doc.m_geometry, in.machiningType);
  // Assigned after the rebuild, so that the value the driver saved is the one that stays.
  doc.m_stockRadius = stockRadius;
  DeleteStrokes(doc.m_workMesh);
}

geo_point_3f crossing(const geo_point_3f& a, const geo_point_3f& b) {
  // The ends must lie on opposite sides of y = 0, which keeps the divisor from being zero. For a.y
  // = 2 and b.y = -1, t is 2/3. The result gets an exact y of 0, so unwrap_facet recognises it as
  // a seam vertex.
  const double t = -double(a.y) / (double(b.y) - a.y);
  return {static_cast<float>(a.x + t * (double(b.x) - a.x)), 0.0f, static_cast<float>(a.z + t * (double(b.z) - a.z))};
}

FacetGeometry piece(const FacetGeometry& from, const geo_point_3f& a, const geo_point_3f& b, const geo_point_3f& c) {
  FacetGeometry g;
  g.vertex[0] = a;
  g.vertex[1] = b;
  g.vertex[2] = c;
  g.normal = from.normal;
  return g;
}

double yz_length(const geo_point_3f& a, const geo_point_3f& b) {
  return std::hypot(double(b.y) - a.y, double(b.z) - a.z);
}

// The unwrapped facet (and its copy across the seam) appended to `out`.
void unwrap_facet(const FacetGeometry& g, double radius, std::vector<FacetGeometry>& out) {
  double theta[3];
  for (int k = 0; k < 3; ++k) {
    const geo_point_2d origin{0.0, 0.0}, v{g.vertex[k].x, g.vertex[k].y};
    theta[k] = geo_vector_angle(geo_vector_angle_mode::radians, &origin, &v);
  }
  // A vertex on the seam belongs to the end of the turn where the rest of its facet lies.
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(theta[k]) > 0.0001) continue;
    const double a = theta[(k + 1) % 3], b = theta[(k + 2) % 3];
    const double half = GEO_PI + (GEO_PI + 1.0) * 1e-7;
    // Angles 0, 6.0 and 6.1 become 6.283, 6.0 and 6.1, so the facet stays narrow instead of
    // stretching over the whole turn; with 0, 0.2 and 0.3 the zero stays.
    if (a > half || b > half) theta[k] += kFloatTwoPi;
  }
  FacetGeometry u;
  for (int k = 0; k < 3; ++k) {
    const double x = g.vertex[k].x, y = g.vertex[k].y;
    // The arc length uses the stock radius for each vertex, whatever its own distance: at radius
    // 10, a vertex 5 from the axis at angle 1.5708 gets X 5 and Y 15.708.
    u.vertex[k] = {static_cast<float>(std::sqrt(x * x + y * y)), static_cast<float>(theta[k] * radius), g.vertex[k].z};
  }
  // Unwrapping changes the facet's shape, so the normal it came with no longer fits and is worked
  // out from the new vertices.
  const geo_point_3d n = FacetNormal(u);
  u.normal = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
  out.push_back(u);

  auto any = [&](double lo, double hi) {
    return (theta[0] > lo && theta[0] < hi) || (theta[1] > lo && theta[1] < hi) || (theta[2] > lo && theta[2] < hi);
  };
  double shift = 0;
  // The copy lets a tool near one end of the strip meet the surface that continues across the
  // seam. At radius 10, a vertex at angle 0.05 (Y 0.5) appears again at Y 63.33. The start of the
  // turn is tested first, so a facet gets at most one copy.
  if (any(-0.001, 0.08726401913876368))
    shift = GEO_TWO_PI * radius;
  else if (any(6.195918146448169, 6.2832))
    shift = -GEO_TWO_PI * radius;
  if (shift != 0) {
    FacetGeometry c = u;
    for (geo_point_3f& v : c.vertex) v.y = static_cast<float>(v.y + shift);
    out.push_back(c);
  }
}

// `count` new facet entities appended to `stroke`, entity i filled by fill(i, entity):
// their memory comes from the model's pool on this thread, each is made on the worker
// threads.
template <class Fill>
void append_new_facets(CStroke& stroke, std::size_t count, int threads, Fill fill) {
  stroke.m_entities.reserve(stroke.m_entities.size() + count);
  std::vector<void*> memory;
  memory.reserve(count);
  try {
    for (std::size_t i = 0; i < count; ++i) memory.push_back(CEntity::operator new(sizeof(CEntity)));
  } catch (...) {
    // No entity has been made yet, so the raw blocks are handed back without destructors and the
    // stroke gains nothing.
    for (void* m : memory) CEntity::operator delete(m);
    throw;
  }
  // `fill` runs on several threads at once, so it may write only to the entity it is given and
  // must treat shared data as read-only.
  ForSlices(count, 4096, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      auto* e = ::new (memory[i]) CEntity;
      e->m_kind = ENTITY_FACET;
      fill(i, *e);
      memory[i] = e;
    }
  });
  for (void* e : memory) stroke.m_entities.push_back(static_cast<CEntity*>(e));
}

// The unwrapped facets of the strokes, turned by m, without subdivision, in the order
// the pieces would come one by one (each stroke's facets, then the pieces cut off at
// the seam, each cut again as it comes): the pieces of one round are worked out on the
// worker threads, each piece on its own. False when the work would hold more than
// `cap` facets and pieces at once.
bool unwrap_on_workers(const StrokeList& model, std::size_t strokes, const geo_matrix& m, double radius,
                       std::size_t cap, int threads, std::vector<FacetGeometry>& out) {
  // The slice size is also the divisor that finds a slice's slot: the slice starting at 8192
  // writes to slot 2. ForSlices and the slot count must therefore use the same value.
  constexpr std::size_t kSlice = 4096;
  for (std::size_t s = 0; s < strokes; ++s) {
    ObjectList<CStroke> one;
    one.push_back(model[s]);
    const std::vector<const CEntity*> facets = FiniteFacets(one, 1, threads);
    std::vector<FacetGeometry> round;
    GrowOnWorkers(round, facets.size(), threads);
    ForSlices(facets.size(), kSlice, threads, [&](std::size_t from, std::size_t to) {
      for (std::size_t i = from; i < to; ++i) {
        FacetGeometry g = facets[i]->m_facet;
        for (geo_point_3f& v : g.vertex) geo_transform_point_float(&m, &v, &v);
        geo_transform_point_float(&m, &g.normal, &g.normal);
        round[i] = g;
      }
    });
    const std::size_t takes = round.size();
    std::size_t pieces = 0;
    // Each round cuts and unwraps its facets, and the pieces cut off form the next round. A piece
    // has its seam vertices at exactly y = 0, so it is not cut again and the loop ends.
    while (!round.empty()) {
      // Rounded up: 5000 facets make (5000 + 4095) / 4096 = 2 slices.
      const std::size_t slices = (round.size() + kSlice - 1) / kSlice;
      std::vector<std::vector<FacetGeometry>> unwrapped(slices), cut(slices);
      ForSlices(round.size(), kSlice, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
          FacetGeometry g = round[i];
          // The split comes first because it shrinks `g` to its first piece, and only that piece
          // may be unwrapped here. Each slice fills its own slot, so no lock is needed.
          SplitFacetAtSeam(g, cut[from / kSlice]);
          unwrap_facet(g, radius, unwrapped[from / kSlice]);
        }
      });
      round.clear();
      std::size_t made = 0, left = 0;
      for (std::size_t k = 0; k < slices; ++k) {
        made += unwrapped[k].size();
        left += cut[k].size();
      }
      win::reserve_large(out, out.size() + made);
      round.reserve(left);
      // Joining the slots in slice order keeps the result the same however the threads were
      // scheduled.
      for (std::size_t k = 0; k < slices; ++k) {
        out.insert(out.end(), unwrapped[k].begin(), unwrapped[k].end());
        round.insert(round.end(), cut[k].begin(), cut[k].end());
      }
      pieces += round.size();
    }
    // The work and the waiting pieces only grow while a stroke is unwrapped, so the
    // most it holds at once is at its last piece.
    if (takes > 0 && out.size() + pieces > cap) return false;
  }
  return true;
}

}  // namespace

// ---- Copies of the model --------------------------------------------------------------------

void CopyModelTriangles(const StrokeList& source, StrokeList& dest) {
  const std::vector<const CEntity*> facets = FiniteFacets(source, source.size(), g_meshEngine.gridThreads);
  // Held by a unique_ptr while it is filled, so an allocation failure does not leak the stroke. A
  // source without facets still adds an empty stroke.
  auto copy = std::make_unique<CStroke>();
  append_new_facets(*copy, facets.size(), g_meshEngine.gridThreads, [&](std::size_t i, CEntity& e) {
    e.m_facet = facets[i]->m_facet;
    e.m_box = facets[i]->m_box;
  });
  dest.push_back(copy.release());
}

void FixTriangleNormals(StrokeList& strokes) {
  for (CStroke* s : strokes) {
    for (CEntity* e : s->m_entities) {
      if (e->m_kind != ENTITY_FACET) continue;
      FacetGeometry& g = e->m_facet;
      geo_point_3d n = FacetNormal(g);
      // Swapping two vertices reverses the winding, so negating the normal equals computing it
      // again: (0, 0, -1) becomes (0, 0, 1). The result depends on which way is up, so it must be
      // redone after the mesh is turned over.
      if (n.z < 0) {
        std::swap(g.vertex[1], g.vertex[2]);
        n = {-n.x, -n.y, -n.z};
      }
      g.normal = {static_cast<float>(n.x), static_cast<float>(n.y), static_cast<float>(n.z)};
    }
  }
}

// ---- The unwrap -----------------------------------------------------------------------------

int SplitFacetAtSeam(FacetGeometry& facet, std::vector<FacetGeometry>& pieces) {
  const geo_point_3f* v = facet.vertex;
  const double maxX = Max3(v[0].x, v[1].x, v[2].x);
  const double minY = Min3(v[0].y, v[1].y, v[2].y), maxY = Max3(v[0].y, v[1].y, v[2].y);
  // Skips a facet whose bounds cannot touch the seam. The condition is negated as a whole, so a
  // comparison that fails on a non-number also leaves the facet uncut.
  if (!(maxX > 0 && maxY >= 0 && minY <= 0)) return 0;
  auto crosses = [&](int a, int b) {
    return (v[a].y > kSeamTol && v[b].y < -kSeamTol) || (v[a].y < -kSeamTol && v[b].y > kSeamTol);
  };
  bool cross[3];  // edge k runs from vertex k to vertex k + 1
  // The count can only be 0, 1 or 2, since going round a triangle changes side an even number of
  // times, or once openly and once through a vertex within the tolerance.
  int count = 0;
  for (int k = 0; k < 3; ++k) count += (cross[k] = crosses(k, (k + 1) % 3)) ? 1 : 0;
  // `v` points into `facet`, which is overwritten below, so the cuts work from this copy.
  const FacetGeometry g = facet;
  if (count == 1) {
    const int k = cross[0] ? 0 : (cross[1] ? 1 : 2);
    const geo_point_3f a = g.vertex[k], b = g.vertex[(k + 1) % 3];
    geo_point_3f c = g.vertex[(k + 2) % 3];
    // With a single crossing the third vertex must lie within kSeamTol of the seam; setting it to
    // exactly 0 gives both pieces a clean seam edge from x to c.
    c.y = 0.0f;
    const geo_point_3f x = crossing(a, b);
    facet = piece(g, a, x, c);
    pieces.push_back(piece(g, x, b, c));
    return 1;
  }
  if (count == 2) {
    // The lone vertex is the one both crossing edges share.
    const int l = !cross[0] ? 2 : (!cross[1] ? 0 : 1);
    // If edges 1 and 2 cross, l is 2. The lone corner becomes triangle L, x, y, and the four-sided
    // rest x, M, N, y is split along x-N. All three pieces keep the facet's winding.
    const geo_point_3f L = g.vertex[l], M = g.vertex[(l + 1) % 3], N = g.vertex[(l + 2) % 3];
    const geo_point_3f x = crossing(L, M), y = crossing(N, L);
    facet = piece(g, L, x, y);
    pieces.push_back(piece(g, x, M, N));
    pieces.push_back(piece(g, x, N, y));
    return 2;
  }
  return 0;
}

bool SubdivideFacet(FacetGeometry& facet, std::vector<FacetGeometry>& pieces, double maxEdge, std::size_t limit) {
  for (;;) {
    const geo_point_3f* v = facet.vertex;
    double len[3];
    for (int k = 0; k < 3; ++k) len[k] = yz_length(v[k], v[(k + 1) % 3]);
    // A length that is not a number compares false and so asks for no cut.
    if (!(len[0] > maxEdge || len[1] > maxEdge || len[2] > maxEdge)) return true;
    // Tested before anything is changed, so on refusal the facet and the pieces still cover the
    // same surface. `limit` also counts pieces that were in the list before the call.
    if (pieces.size() + 2 > limit) return false;
    const int shortest = len[0] <= len[1] ? (len[0] <= len[2] ? 0 : 2) : (len[1] <= len[2] ? 1 : 2);
    const int p = (shortest + 1) % 3, q = (shortest + 2) % 3;
    // Lengths 3, 9 and 6 give shortest 0, p = 1 and q = 2, so edge 1 is cut. On a tie p wins.
    const int k = len[p] >= len[q] ? p : q;
    const FacetGeometry g = facet;
    const geo_point_3f a = g.vertex[k], b = g.vertex[(k + 1) % 3], c = g.vertex[(k + 2) % 3];
    auto at = [&](double t) {
      return geo_point_3f{static_cast<float>(a.x + t * (double(b.x) - a.x)),
                          static_cast<float>(a.y + t * (double(b.y) - a.y)),
                          static_cast<float>(a.z + t * (double(b.z) - a.z))};
    };
    const geo_point_3f p1 = at(1.0 / 3.0), p2 = at(2.0 / 3.0);
    // Three triangles fan out from c, the vertex opposite the cut edge, in the facet's winding.
    // The loop then goes on with the first one only.
    facet = piece(g, a, p1, c);
    pieces.push_back(piece(g, p1, p2, c));
    pieces.push_back(piece(g, p2, b, c));
  }
}

double SubdivisionDegrees(double degrees) { return degrees >= 0.01 ? degrees : 0.5; }

// Radius 50 and 0.5 degrees give 314.16 * 0.5 / 360 = 0.436.
double SubdivisionLength(double stockRadius, double degrees) { return GEO_TWO_PI * stockRadius * degrees / 360.0; }

namespace {

// The turn that brings the ring's axis (X) along Z, after the turn about X.
geo_matrix axis_frame(double turnAboutX) {
  geo_matrix m;
  geo_matrix_identity(&m);
  // This turn must come first, while the ring's axis still lies along X; after the quarter turn
  // about Y it would tilt the axis instead of spinning the ring.
  if (turnAboutX != 0.0) geo_matrix_rotate(geo_rotate_axis::x, turnAboutX, nullptr, nullptr, &m);
  geo_matrix_rotate(geo_rotate_axis::y, 90.0, nullptr, nullptr, &m);
  return m;
}

// The strokes of the model that rotary and face work machine: only the first in ring
// milling with faces.
std::size_t wrapped_strokes(const CKaratoolDoc& doc, const MeshPassInput& in) {
  // The minimum keeps the count at 0 for a model without strokes.
  return in.machiningType == MACHINING_RING && in.ringStyle >= RING_TWO_FACES_PARTIAL
             ? std::min<std::size_t>(1, doc.m_geometry.size())
             : doc.m_geometry.size();
}

}  // namespace

WrappedModel WrapModel(const CKaratoolDoc& doc, const MeshPassInput& pass, WrapKind kind, double turnAboutX) {
  WrappedModel w;
  w.kind = kind;
  w.radius = doc.m_stockRadius;
  const geo_matrix m = axis_frame(turnAboutX);
  const std::size_t strokes = wrapped_strokes(doc, pass);
  const int threads = g_meshEngine.gridThreads;
  // These pointers lead into m_geometry itself, which must not change until the slices are done.
  const std::vector<const FacetGeometry*> source = FacetGeometries(FiniteFacets(doc.m_geometry, strokes, threads),
                                                                   threads);
  // The winding signs are taken from the model as it stands; a rotation does not alter them, so
  // they also hold for the turned vertices below.
  const auto winding = g_meshEngine.orientations.Of(source, threads);
  GrowOnWorkers(w.facets, source.size(), threads);
  GrowOnWorkers(w.outward, source.size(), threads);
  ForSlices(source.size(), 4096, threads, [&](std::size_t from, std::size_t to) {
    for (std::size_t f = from; f < to; ++f) {
      std::array<geo_point_3d, 3>& t = w.facets[f];
      for (std::size_t k = 0; k < 3; ++k) {
        const geo_point_3f& v = source[f]->vertex[k];
        const geo_point_3d p{v.x, v.y, v.z};
        geo_transform_point(&m, &p, &t[k]);
      }
      const geo_point_3d n = TriangleNormal(t.data());
      // The sign flips the normal of a facet wound the wrong way: with -1, (0, 0, 1) becomes (0,
      // 0, -1). The vertices keep their order.
      const double sign = (*winding)[f];
      w.outward[f] = {n.x * sign, n.y * sign, n.z * sign};
    }
  });
  return w;
}

bool UnwrapModel(CKaratoolDoc& doc, MeshPassInput& pass, int keepFaceFrame, double turnAboutX) {
  const double radius = doc.m_stockRadius;
  if (!(radius > 0) || !std::isfinite(radius)) {
    win::message_box(MeshTexts().badStockRadius, {}, win::MB_OK | win::MB_ICONSTOP);
    return false;
  }
  // A mesh already in m_workMesh is taken as it is and not built again, which is why the drivers
  // delete the old one first.
  if (doc.m_workMesh.empty()) {
    // The model turned so that the ring's axis lies along Z (the model itself stays).
    const geo_matrix m = axis_frame(turnAboutX);
    const bool subdivide = pass.subDivideMesh;
    // Corrected before the length is derived from it, so maxEdge is above zero and the subdivision
    // can come to an end.
    if (subdivide) pass.subdivisionDegrees = SubdivisionDegrees(pass.subdivisionDegrees);
    const double maxEdge = subdivide ? SubdivisionLength(radius, pass.subdivisionDegrees) : 0.0;
    const std::size_t strokes = wrapped_strokes(doc, pass);
    // Kept out of the document until it is complete, so a refusal leaves m_workMesh empty.
    auto* work = new CStroke;
    std::vector<FacetGeometry> pending;
    bool refused = false;
    // Pieces cut off a facet wait in `pending` and are unwrapped after the stroke's own
    // facets, each cut again as it comes.
    const std::size_t cap = static_cast<std::size_t>(g_meshEngine.maxUnwrappedFacets);
    std::vector<FacetGeometry> unwrapped;
    // Takes the facet by value: the argument may be an element of `pending`, which can move in
    // memory when pieces are appended. Subdivision and the seam cut work on the true shape, so
    // both come before the unwrap.
    auto take = [&](FacetGeometry g) {
      // The inner minimum stops the unsigned subtraction from wrapping: with a cap of 10 and 12
      // facets held, the room is 0.
      const std::size_t room = cap - std::min(cap, work->m_entities.size());
      if (subdivide && !SubdivideFacet(g, pending, maxEdge, room)) return false;
      SplitFacetAtSeam(g, pending);
      unwrapped.clear();
      unwrap_facet(g, radius, unwrapped);
      for (const FacetGeometry& u : unwrapped) work->m_entities.push_back(work_facet(u));
      return work->m_entities.size() + pending.size() <= cap;
    };
    if (!subdivide) {
      refused = !unwrap_on_workers(doc.m_geometry, strokes, m, radius, cap, g_meshEngine.gridThreads, unwrapped);
      if (!refused)
        append_new_facets(*work, unwrapped.size(), g_meshEngine.gridThreads, [&](std::size_t i, CEntity& e) {
          e.m_facet = unwrapped[i];
          e.SetFacetBox();
        });
    }
    for (std::size_t s = 0; s < strokes && !refused && subdivide; ++s) {
      pending.clear();
      for (const CEntity* e : doc.m_geometry[s]->m_entities) {
        if (e->m_kind != ENTITY_FACET || !FacetIsFinite(e->m_facet)) continue;
        FacetGeometry g = e->m_facet;
        for (geo_point_3f& v : g.vertex) geo_transform_point_float(&m, &v, &v);
        geo_transform_point_float(&m, &g.normal, &g.normal);
        if (!take(g)) {
          refused = true;
          break;
        }
      }
      // `pending` grows during this walk, so its size is read again each time and new pieces get
      // their turn too.
      for (std::size_t k = 0; k < pending.size() && !refused; ++k)
        if (!take(pending[k])) refused = true;
    }
    if (refused) {
      delete work;
      win::message_box(MeshTexts().tooManyFacets, {}, win::MB_OK | win::MB_ICONSTOP);
      return false;
    }
    doc.m_workMesh.push_back(work);
  }
  // Undoes the quarter turn of axis_frame, so X is the model's own X again and the rotary drivers
  // can use the model's X range directly.
  if (keepFaceFrame == 0) RotateModel(doc.m_workMesh, kAxisY, -90.0);
  return true;
}

// ---- Drivers --------------------------------------------------------------------------------

char CalcFaceRoughing(CKaratoolDoc& doc, MeshPassInput& in) {
  const int type = in.machiningType;
  const double radius = doc.m_stockRadius;
  DeleteStrokes(doc.m_workMesh);
  CopyModelTriangles(doc.m_geometry, doc.m_workMesh);
  RotateModel(doc.m_workMesh, kAxisY, 90.0);
  measure_work_mesh(doc, in);
  const double half = in.stockWidth / 2.0;
  // Run after each measuring, which sets the extents from the mesh; the passes need the stock's
  // width, centred on 0, instead.
  auto zRange = [&] {
    doc.m_minZ = -half;
    doc.m_maxZ = half;
  };
  zRange();
  // A stock width of 20 with 4 passes gives 10 / 4 = 2.5 per level, since each face is roughed
  // down to the middle at floorZ 0. The maximum avoids dividing by zero passes.
  doc.m_roughOp.levelDepth = half / std::max(1, doc.m_roughOp.passes);
  in.machiningType = MACHINING_FACE_SIDE1;
  in.floorZ = 0.0;
  // A side that is switched off counts as done, so the other side still runs.
  char ok = in.roughLeft ? CalcRoughPass(doc, doc.m_workMesh, nullptr, in) : 1;
  if (ok) {
    if (in.duplicateSide) {
      const int n = in.passNumber;
      // The second side takes over the first one's path without a new calculation. A pass number
      // outside the slots gives no path, and then no display list is built.
      const RasterPath points = n >= 0 && n < kMeshOpSlots ? doc.m_meshOps[std::size_t(n)].points : nullptr;
      in.passNumber = n + 1;
      if (n + 1 >= 0 && n + 1 < kMeshOpSlots) {
        doc.m_meshOps[std::size_t(n + 1)].points = points;
        if (points && n + 1 >= 1)
          doc.BuildToolpathDisplayList(ToolpathListId(n + 1), *points, in.machiningType, in.noAngleRange,
                                       in.rotaryStartAngle, PointSlices(in));
      }
    } else {
      RotateModel(doc.m_workMesh, kAxisX, 180.0);
      // The half turn puts the other face on top, so the extents and the normals must be worked
      // out again.
      measure_work_mesh(doc, in);
      zRange();
      in.machiningType = MACHINING_FACE_SIDE2;
      in.floorZ = 0.0;
      ++in.passNumber;
      in.passCaption = MeshTexts().rightSideRough;
      ok = in.roughRight ? CalcRoughPass(doc, doc.m_workMesh, nullptr, in) : 1;
      RotateModel(doc.m_workMesh, kAxisX, -180.0);
    }
  }
  // Put back before finish_driver, which passes the type on when it rebuilds the model's list.
  in.machiningType = type;
  finish_driver(doc, in, radius);
  return ok;
}

char CalcFaceFinishing(CKaratoolDoc& doc, MeshPassInput& in) {
  const int type = in.machiningType;
  DeleteStrokes(doc.m_workMesh);
  // Nothing of the document's envelope has been changed yet, so a refusal can return without
  // finish_driver.
  if (!UnwrapModel(doc, in, 1)) return 0;
  const double radius = doc.m_stockRadius;
  const double offset = in.rotaryOffset;
  // Made before `side` measures the work mesh, as it copies the stock radius from the document.
  WrappedModel model = WrapModel(doc, in, WrapKind::faceTop);
  auto side = [&](int sideType) {
    measure_work_mesh(doc, in);
    doc.m_stockRadius = radius;
    doc.m_minY = 0.0;
    doc.m_maxY = GEO_TWO_PI * radius;
    in.machiningType = sideType;
    if (!in.coreAndSupports) in.supportThickness = 0.0;
    in.floorZ = in.supportThickness;
  };
  side(MACHINING_FACE_SIDE1);
  // X is the distance from the axis here, so this widens the envelope towards the axis: 8 to 12
  // with an offset of 2 becomes 6 to 12.
  doc.m_minX -= offset;
  char ok = CalcFinishPass(doc, doc.m_workMesh, &model, in);
  if (ok) {
    RotateModel(doc.m_workMesh, kAxisY, -180.0);
    side(MACHINING_FACE_SIDE2);
    // The half turn about Y negates X, so the side towards the axis is now the maximum: -12 to -8
    // becomes -12 to -6.
    doc.m_maxX += offset;
    ++in.passNumber;
    in.passCaption = MeshTexts().rightSideFinish;
    model.kind = WrapKind::faceBottom;
    ok = CalcFinishPass(doc, doc.m_workMesh, &model, in);
    RotateModel(doc.m_workMesh, kAxisY, 180.0);
  }
  in.machiningType = type;
  finish_driver(doc, in, radius);
  return ok;
}

char CalcRotaryRoughing(CKaratoolDoc& doc, MeshPassInput& in) {
  DeleteStrokes(doc.m_workMesh);
  if (!UnwrapModel(doc, in, 0, rotary_turn(in))) return 0;
  const double radius = doc.m_stockRadius;
  // Taken before the work mesh is measured over the document's extents; the X range below comes
  // from it and RestoreTo puts it back last.
  const DocumentBox model = DocumentBox::Of(doc);
  measure_work_mesh(doc, in);
  doc.m_stockRadius = radius;
  // A stock of 30 around a model from 0 to 20 grows each end by 5, giving -5 to 25. A narrower
  // stock makes `grow` negative and trims the range.
  const double grow = (in.stockWidth - (model.maxX - model.minX)) / 2.0;
  doc.m_minX = model.minX - grow;
  doc.m_maxX = model.maxX + grow;
  in.floorZ = doc.m_minZ;
  doc.m_minY = 0.0;
  doc.m_maxY = rotary_arc(radius, in);
  doc.m_maxZ = in.rotaryRadius;
  // Needs both Z limits in their final form: from 8 to 12 in 4 passes, each level is 1 deep.
  doc.m_roughOp.levelDepth = (doc.m_maxZ - doc.m_minZ) / std::max(1, doc.m_roughOp.passes);
  const WrappedModel wrapped = WrapModel(doc, in, WrapKind::rotary, rotary_turn(in));
  const char ok = CalcRoughPass(doc, doc.m_workMesh, &wrapped, in);
  finish_driver(doc, in, radius);
  model.RestoreTo(doc);
  return ok;
}

char CalcRotaryFinishing(CKaratoolDoc& doc, MeshPassInput& in) {
  DeleteStrokes(doc.m_workMesh);
  if (!UnwrapModel(doc, in, 0, rotary_turn(in))) return 0;
  // Swapped only after the unwrap has succeeded, so the early return has nothing to undo. The
  // rotary settings stand in m_finishOp while the pass runs.
  const MeshOperation finishSlot = doc.m_finishOp;
  doc.m_finishOp = doc.m_rotaryFinishOp;
  const double radius = doc.m_stockRadius;
  const DocumentBox model = DocumentBox::Of(doc);
  measure_work_mesh(doc, in);
  doc.m_stockRadius = radius;
  doc.m_minY = 0.0;
  doc.m_maxY = rotary_arc(radius, in);
  doc.m_minX = model.minX - in.rotaryOffset;
  doc.m_maxX = model.maxX + in.rotaryOffset;
  in.floorZ = doc.m_minZ;
  const WrappedModel wrapped = WrapModel(doc, in, WrapKind::rotary, rotary_turn(in));
  const char ok = CalcFinishPass(doc, doc.m_workMesh, &wrapped, in);
  finish_driver(doc, in, radius);
  model.RestoreTo(doc);
  // Also discards whatever was written to m_finishOp during the pass.
  doc.m_finishOp = finishSlot;
  return ok;
}
