// A 1,000,000-facet ring for benchmarks: a torus of 1000 x 500 quads, two facets each,
// built as the STL reader builds a model (one stroke, pooled entities with boxes, ids
// and unit normals). Smaller rings take other quad counts.
#pragma once

#include <cmath>

#include "model/entity.h"

namespace benchring {

constexpr int kAround = 1000;
constexpr int kAcross = 500;
constexpr long kFacets = 2L * kAround * kAcross;

// The grid wraps round exactly (i = around is i = 0), so the ring is watertight as an
// exported model is: its facets share their vertices bit for bit across every edge.
inline geo_point_3f torus_point(int i, int j, int around = kAround, int across = kAcross) {
  const double u = 2 * M_PI * (i % around) / around, v = 2 * M_PI * (j % across) / across;
  const double r = 9.0 + 1.5 * std::cos(v);
  return {static_cast<float>(r * std::cos(u)), static_cast<float>(r * std::sin(u)),
          static_cast<float>(1.5 * std::sin(v))};
}

inline geo_point_3f normal_of(const geo_point_3f& a, const geo_point_3f& b, const geo_point_3f& c) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (l > 0) nx /= l, ny /= l, nz /= l;
  return {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
}

// The ring as one stroke of a new list; the caller deletes it with DeleteStrokes.
inline StrokeList make_ring(int around = kAround, int across = kAcross) {
  StrokeList strokes;
  auto* s = new CStroke;
  s->m_entities.reserve(2L * around * across);
  for (int i = 0; i < around; ++i) {
    for (int j = 0; j < across; ++j) {
      const geo_point_3f p[4] = {torus_point(i, j, around, across), torus_point(i + 1, j, around, across),
                                 torus_point(i + 1, j + 1, around, across), torus_point(i, j + 1, around, across)};
      static const int kTriangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
      for (const auto& t : kTriangles) {
        const FacetGeometry f{{p[t[0]], p[t[1]], p[t[2]]}, normal_of(p[t[0]], p[t[1]], p[t[2]])};
        s->m_entities.push_back(NewFacet(f));
      }
    }
  }
  strokes.push_back(s);
  return strokes;
}

}  // namespace benchring
