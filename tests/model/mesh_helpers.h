// Small meshes built in code for the placement and stock tests.
#pragma once

#include <array>

#include "model/entity.h"

namespace testmesh {

inline CEntity* facet(geo_point_3f a, geo_point_3f b, geo_point_3f c, geo_point_3f n = {0, 0, 1}) {
  FacetGeometry g;
  g.vertex[0] = a;
  g.vertex[1] = b;
  g.vertex[2] = c;
  g.normal = n;
  return NewFacet(g);
}

// The twelve facets of the axis-aligned box from lo to hi, outward normals,
// counter-clockwise seen from outside.
inline void add_box(CStroke& s, geo_point_3f lo, geo_point_3f hi) {
  const float x0 = lo.x, y0 = lo.y, z0 = lo.z, x1 = hi.x, y1 = hi.y, z1 = hi.z;
  struct Quad {
    geo_point_3f n, a, b, c, d;
  };
  const std::array<Quad, 6> quads{{
      {{1, 0, 0}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
      {{-1, 0, 0}, {x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},
      {{0, 1, 0}, {x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
      {{0, -1, 0}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
      {{0, 0, 1}, {x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
      {{0, 0, -1}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
  }};
  for (const Quad& q : quads) {
    s.m_entities.push_back(facet(q.a, q.b, q.c, q.n));
    s.m_entities.push_back(facet(q.a, q.c, q.d, q.n));
  }
}

inline CStroke* box_stroke(geo_point_3f lo, geo_point_3f hi) {
  auto* s = new CStroke;
  add_box(*s, lo, hi);
  return s;
}

// Every facet of the strokes, in order.
template <class Visit>
void each_facet(const StrokeList& strokes, Visit visit) {
  for (const CStroke* s : strokes)
    for (const CEntity* e : s->m_entities)
      if (e->m_kind == ENTITY_FACET) visit(*e);
}

}  // namespace testmesh
