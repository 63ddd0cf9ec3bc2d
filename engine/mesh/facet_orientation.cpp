#include "engine/mesh/facet_orientation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace {

struct VertexKey {
  std::uint32_t x, y, z;
  bool operator==(const VertexKey&) const = default;
};

struct VertexHash {
  std::size_t operator()(const VertexKey& k) const {
    std::uint64_t h = k.x * 0x9E3779B97F4A7C15ull;
    h ^= (h >> 29) ^ (k.y * 0xC2B2AE3D27D4EB4Full);
    h ^= (h >> 31) ^ (k.z * 0x165667B19E3779F9ull);
    return static_cast<std::size_t>(h ^ (h >> 32));
  }
};

// Bits of a coordinate, with -0 taken as 0 so that both spellings meet.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v + 0.0f); }

}  // namespace

std::vector<std::int8_t> OutwardWinding(const std::vector<const FacetGeometry*>& facets) {
  const std::size_t n = facets.size();
  std::vector<std::int8_t> out(n, 0);
  if (n == 0) return out;

  // Vertices by their exact coordinates.
  std::unordered_map<VertexKey, std::uint32_t, VertexHash> ids;
  ids.reserve(n * 2);
  std::vector<std::uint32_t> corner(n * 3);
  for (std::size_t k = 0; k < n; ++k)
    for (int c = 0; c < 3; ++c) {
      const geo_point_3f& v = facets[k]->vertex[c];
      const auto [it, added] = ids.try_emplace({bits(v.x), bits(v.y), bits(v.z)}, std::uint32_t(ids.size()));
      corner[k * 3 + std::size_t(c)] = it->second;
    }

  // Edges sorted by their ends: (low id, high id), facet, and whether the facet runs
  // from low to high.
  struct HalfEdge {
    std::uint64_t key;
    std::uint32_t facet;
    bool forward;
  };
  std::vector<HalfEdge> edges;
  edges.reserve(n * 3);
  std::vector<char> bad(n, 0);
  for (std::size_t k = 0; k < n; ++k)
    for (int c = 0; c < 3; ++c) {
      const std::uint32_t a = corner[k * 3 + std::size_t(c)], b = corner[k * 3 + std::size_t((c + 1) % 3)];
      if (a == b) {
        bad[k] = 1;  // no area: its shell has no reliable inside
        continue;
      }
      const std::uint64_t lo = std::min(a, b), hi = std::max(a, b);
      edges.push_back({lo << 32 | hi, std::uint32_t(k), a < b});
    }
  std::sort(edges.begin(), edges.end(), [](const HalfEdge& p, const HalfEdge& q) { return p.key < q.key; });

  // Neighbours across each edge: (facet, whether both run the edge the same way).
  struct Link {
    std::uint32_t facet;
    bool same;
  };
  std::vector<Link> links(n * 3, Link{UINT32_MAX, false});
  std::vector<std::uint8_t> linkCount(n, 0);
  for (std::size_t i = 0; i < edges.size();) {
    std::size_t j = i + 1;
    while (j < edges.size() && edges[j].key == edges[i].key) ++j;
    if (j - i != 2) {
      for (std::size_t e = i; e < j; ++e) bad[edges[e].facet] = 1;  // open or shared by more than two
    } else {
      const HalfEdge& p = edges[i];
      const HalfEdge& q = edges[i + 1];
      const bool same = p.forward == q.forward;
      if (p.facet == q.facet || linkCount[p.facet] >= 3 || linkCount[q.facet] >= 3) {
        bad[p.facet] = bad[q.facet] = 1;
      } else {
        links[p.facet * 3 + linkCount[p.facet]++] = {q.facet, same};
        links[q.facet * 3 + linkCount[q.facet]++] = {p.facet, same};
      }
    }
    i = j;
  }

  // Shells: wound alike by walking across the edges, then turned out by their volume.
  std::vector<std::int8_t> flip(n, -1);  // -1 not reached; 0 as wound; 1 the other way
  std::vector<std::uint32_t> shell, stack;
  for (std::size_t start = 0; start < n; ++start) {
    if (flip[start] >= 0) continue;
    shell.clear();
    stack.assign(1, std::uint32_t(start));
    flip[start] = 0;
    bool sound = true;
    double volume = 0;
    while (!stack.empty()) {
      const std::uint32_t k = stack.back();
      stack.pop_back();
      shell.push_back(k);
      sound = sound && !bad[k];
      const geo_point_3f* v = facets[k]->vertex;
      const double six = double(v[0].x) * (double(v[1].y) * v[2].z - double(v[1].z) * v[2].y) +
                         double(v[0].y) * (double(v[1].z) * v[2].x - double(v[1].x) * v[2].z) +
                         double(v[0].z) * (double(v[1].x) * v[2].y - double(v[1].y) * v[2].x);
      volume += flip[k] ? -six : six;
      for (int s = 0; s < linkCount[k]; ++s) {
        const Link& l = links[k * 3 + std::size_t(s)];
        const std::int8_t want = std::int8_t(l.same ? 1 - flip[k] : flip[k]);
        if (flip[l.facet] < 0) {
          flip[l.facet] = want;
          stack.push_back(l.facet);
        } else if (flip[l.facet] != want) {
          sound = false;  // cannot be wound alike
        }
      }
    }
    if (!sound || !std::isfinite(volume) || volume == 0) continue;
    const std::int8_t outward = volume > 0 ? 1 : -1;
    for (const std::uint32_t k : shell) out[k] = std::int8_t(flip[k] ? -outward : outward);
  }
  return out;
}
