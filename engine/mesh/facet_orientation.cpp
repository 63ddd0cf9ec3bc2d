#include "engine/mesh/facet_orientation.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "platform/win/memory_status.h"

namespace {

struct VertexKey {
  std::uint32_t x, y, z;
  bool operator==(const VertexKey&) const = default;
};

// Bits of a coordinate, with -0 taken as 0 so that both spellings meet.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v + 0.0f); }

VertexKey key_of(const geo_point_3f& v) { return {bits(v.x), bits(v.y), bits(v.z)}; }

inline std::uint64_t hash_of(const VertexKey& k) {
  return MixBits(k.x * 0x9E3779B97F4A7C15ull ^
                 MixBits(k.y * 0xC2B2AE3D27D4EB4Full ^ MixBits(k.z * 0x165667B19E3779F9ull)));
}

// Vertices and edges are matched in partitions by their hash, each partition on its
// own: the partitions, and the slices of facets that fill them, are fixed, so the
// matching comes out the same on any number of threads.
constexpr unsigned kPartitionBits = 8;
constexpr std::size_t kPartitions = std::size_t{1} << kPartitionBits;
constexpr std::size_t kSlice = 16384;  // facets

inline std::size_t partition_of(std::uint64_t hash) { return std::size_t(hash >> (64 - kPartitionBits)); }

// Every stage reports to the progress it is given as the worker threads' work does
// (ForSlices): true once it asked to stop, the stage's tables then fit only to be dropped.
template <class Part>
bool by_partition(std::size_t facets, std::size_t per, int threads, Part part, WorkerVector<std::uint32_t>* order,
                  std::vector<std::uint64_t>* start, const WorkProgress& progress) {
  return ByPartition(facets, per, kPartitions, kSlice, threads, part, order, start, progress) != 0;
}

// Vertices by their exact coordinates: (*corner)[c] is the id of corner c's vertex,
// corner c being corner c % 3 of facet c / 3.
bool match_vertices(const std::vector<const FacetGeometry*>& facets, int threads, const WorkProgress& progress,
                    WorkerVector<std::uint32_t>* corner) {
  const std::size_t n = facets.size();
  auto vertex = [&](std::size_t c) -> const geo_point_3f& { return facets[c / 3]->vertex[c % 3]; };
  if (GrowOnWorkers(*corner, n * 3, threads, progress) != 0) return true;
  std::vector<std::uint64_t> start;
  WorkerVector<std::uint32_t> order;
  if (by_partition(
          n, 3, threads, [&](std::size_t c) { return partition_of(hash_of(key_of(vertex(c)))); }, &order, &start,
          progress))
    return true;
  std::vector<std::uint32_t> unique(kPartitions, 0);
  const int stopped = RunOnWorkers(
      kPartitions, threads,
      [&](std::size_t p) {
        const std::uint64_t from = start[p], to = start[p + 1];
        std::size_t size = 16;
        while (size < 2 * (to - from)) size *= 2;
        std::vector<std::uint32_t> slot(size, UINT32_MAX);  // the first corner of each vertex
        std::uint32_t local = 0;
        for (std::uint64_t i = from; i < to; ++i) {
          const std::uint32_t c = order[i];
          const VertexKey k = key_of(vertex(c));
          for (std::size_t s = hash_of(k) & (size - 1);; s = (s + 1) & (size - 1)) {
            if (slot[s] == UINT32_MAX) {
              slot[s] = c;
              (*corner)[c] = local++;
              break;
            }
            if (key_of(vertex(slot[s])) == k) {
              (*corner)[c] = (*corner)[slot[s]];
              break;
            }
          }
        }
        unique[p] = local;
      },
      progress);
  if (stopped) return true;
  std::vector<std::uint32_t> base(kPartitions, 0);
  for (std::size_t p = 1; p < kPartitions; ++p) base[p] = base[p - 1] + unique[p - 1];
  return RunOnWorkers(
             kPartitions, threads,
             [&](std::size_t p) {
               for (std::uint64_t i = start[p]; i < start[p + 1]; ++i) (*corner)[order[i]] += base[p];
             },
             progress) != 0;
}

// Neighbours across each side: links[h] the facet beyond side h (UINT32_MAX: none),
// `same` whether both facets run the edge the same way; bad[h] marks a side without
// area, open, shared by more than two or by a facet with itself. Half-edge h runs
// along side h % 3 of facet h / 3, from corner h to the next.
struct Link {
  std::uint32_t facet = UINT32_MAX;
  bool same = false;
};
struct Sides {
  WorkerVector<Link> links;
  std::vector<std::uint8_t> bad;
};

bool pair_edges(const WorkerVector<std::uint32_t>& corner, std::size_t n, int threads, const WorkProgress& progress,
                Sides* sides) {
  const std::size_t corners = n * 3;
  auto ends = [&](std::size_t h) {
    const std::size_t k = h / 3, c = h % 3;
    return std::pair<std::uint32_t, std::uint32_t>{corner[k * 3 + c], corner[k * 3 + (c + 1) % 3]};
  };
  auto edge_key = [&](std::size_t h) {
    const auto [a, b] = ends(h);
    return std::uint64_t{std::min(a, b)} << 32 | std::max(a, b);
  };
  if (GrowOnWorkers(sides->links, corners, threads, progress) != 0) return true;
  sides->bad.assign(corners, 0);
  std::vector<std::uint64_t> start;
  WorkerVector<std::uint32_t> order;
  if (by_partition(
          n, 3, threads,
          [&](std::size_t h) {
            const auto [a, b] = ends(h);
            return a == b ? kPartitions : partition_of(MixBits(edge_key(h)));
          },
          &order, &start, progress))
    return true;
  for (std::size_t h = 0; h < corners; ++h) {
    const auto [a, b] = ends(h);
    if (a == b) sides->bad[h] = 1;
  }
  return RunOnWorkers(
             kPartitions, threads,
             [&](std::size_t p) {
               struct Side {
                 std::uint64_t key;
                 std::uint32_t h;
               };
               std::vector<Side> list;
               list.reserve(start[p + 1] - start[p]);
               for (std::uint64_t i = start[p]; i < start[p + 1]; ++i) list.push_back({edge_key(order[i]), order[i]});
               std::sort(list.begin(), list.end(),
                         [](const Side& a, const Side& b) { return a.key < b.key || (a.key == b.key && a.h < b.h); });
               for (std::size_t i = 0; i < list.size();) {
                 std::size_t j = i + 1;
                 while (j < list.size() && list[j].key == list[i].key) ++j;
                 const std::uint32_t hp = list[i].h, hq = list[j - 1].h;
                 if (j - i != 2 || hp / 3 == hq / 3) {
                   for (std::size_t e = i; e < j; ++e) sides->bad[list[e].h] = 1;
                 } else {
                   const bool same = (ends(hp).first < ends(hp).second) == (ends(hq).first < ends(hq).second);
                   sides->links[hp] = {hq / 3, same};
                   sides->links[hq] = {hp / 3, same};
                 }
                 i = j;
               }
             },
             progress) != 0;
}

// What the walk over the shells needs of each facet, in one small record per facet
// worked out on the worker threads: its share of its shell's volume (six times the
// signed volume of the tetrahedron it spans with the origin), the sum of the
// magnitudes of its terms, whether a side of it is bad, and its neighbours. The walk
// jumps from facet to facet on one thread: one record each is what it waits for.
struct Node {
  double six, terms;
  std::uint32_t next[3];  // the facet beyond each side (UINT32_MAX: none)
  std::uint8_t same;      // bit s: the facet beyond side s runs the edge the same way
  std::uint8_t bad;
};

bool facet_records(const std::vector<const FacetGeometry*>& facets, const Sides& sides, int threads,
                   const WorkProgress& progress, WorkerVector<Node>* node) {
  const std::size_t n = facets.size();
  if (GrowOnWorkers(*node, n, threads, progress) != 0) return true;
  return ForSlices(
             n, kSlice, threads,
             [&](std::size_t from, std::size_t to) {
               for (std::size_t k = from; k < to; ++k) {
                 const geo_point_3f* v = facets[k]->vertex;
                 const double tx = double(v[0].x) * (double(v[1].y) * v[2].z - double(v[1].z) * v[2].y);
                 const double ty = double(v[0].y) * (double(v[1].z) * v[2].x - double(v[1].x) * v[2].z);
                 const double tz = double(v[0].z) * (double(v[1].x) * v[2].y - double(v[1].y) * v[2].x);
                 Node& d = (*node)[k];
                 d.six = tx + ty + tz;
                 d.terms = std::fabs(tx) + std::fabs(ty) + std::fabs(tz);
                 d.same = 0;
                 for (std::size_t s = 0; s < 3; ++s) {
                   d.next[s] = sides.links[k * 3 + s].facet;
                   d.same |= std::uint8_t((sides.links[k * 3 + s].same ? 1u : 0u) << s);
                 }
                 d.bad = sides.bad[k * 3] | sides.bad[k * 3 + 1] | sides.bad[k * 3 + 2];
               }
             },
             progress) != 0;
}

// Shells: wound alike by walking across the edges, then turned out by their volume.
// The walk runs on the calling thread, which reports every so many facets.
bool wind_shells(const WorkerVector<Node>& node, const WorkProgress& progress, std::vector<std::int8_t>* out) {
  const std::size_t n = node.size();
  constexpr std::size_t kFacetsPerReport = std::size_t{1} << 16;
  std::vector<std::int8_t> flip(n, -1);  // -1 not reached; 0 as wound; 1 the other way
  std::vector<std::uint32_t> shell, stack;
  std::size_t walked = 0;
  for (std::size_t start = 0; start < n; ++start) {
    if (flip[start] >= 0) continue;
    shell.clear();
    stack.assign(1, std::uint32_t(start));
    flip[start] = 0;
    bool sound = true;
    double volume = 0, size = 0, terms = 0;
    while (!stack.empty()) {
      if (++walked % kFacetsPerReport == 0 && progress && progress(double(walked) / double(n))) return true;
      const std::uint32_t k = stack.back();
      stack.pop_back();
      shell.push_back(k);
      const Node& d = node[k];
      sound = sound && !d.bad;
      volume += flip[k] ? -d.six : d.six;
      terms += d.terms;
      size += std::fabs(d.six);
      for (std::size_t s = 0; s < 3; ++s) {
        const std::uint32_t beyond = d.next[s];
        if (beyond == UINT32_MAX) continue;
        const std::int8_t want = std::int8_t((d.same >> s) & 1u ? 1 - flip[k] : flip[k]);
        if (flip[beyond] < 0) {
          flip[beyond] = want;
          stack.push_back(beyond);
        } else if (flip[beyond] != want) {
          sound = false;  // cannot be wound alike
        }
      }
    }
    // A volume within the rounding of its terms and of their sum has no sign to trust:
    // the shell encloses nothing.
    const double rounding = 2.0 * DBL_EPSILON * (double(shell.size()) * size + 4.0 * terms);
    if (!sound || !std::isfinite(volume) || !(std::fabs(volume) > rounding)) continue;
    const std::int8_t outward = volume > 0 ? 1 : -1;
    for (const std::uint32_t k : shell) (*out)[k] = std::int8_t(flip[k] ? -outward : outward);
  }
  return false;
}

}  // namespace

std::optional<std::vector<std::int8_t>> OutwardWinding(const std::vector<const FacetGeometry*>& facets, int threads,
                                                       const WorkProgress& progress) {
  const std::size_t n = facets.size();
  std::vector<std::int8_t> out(n, 0);
  if (n == 0 || n > (UINT32_MAX - 2) / 3) return out;  // beyond the indices: no known outside
  WorkerVector<Node> node;
  {
    WorkerVector<std::uint32_t> corner;
    if (match_vertices(facets, threads, progress, &corner)) return std::nullopt;
    Sides sides;
    if (pair_edges(corner, n, threads, progress, &sides)) return std::nullopt;
    if (facet_records(facets, sides, threads, progress, &node)) return std::nullopt;
  }
  if (wind_shells(node, progress, &out)) return std::nullopt;
  return out;
}

std::vector<std::int8_t> OutwardWinding(const std::vector<const FacetGeometry*>& facets, int threads) {
  return *OutwardWinding(facets, threads, WorkProgress{});
}

std::optional<FacetOrientationCache::Digest> FacetOrientationCache::DigestOf(
    const std::vector<const FacetGeometry*>& facets, int threads, const WorkProgress& progress) {
  // Two lanes over every vertex coordinate's bits, slice by slice, the slices' digests
  // joined in order.
  const std::size_t n = facets.size();
  const std::size_t slices = (n + kSlice - 1) / kSlice;
  std::vector<std::array<std::uint64_t, 2>> part(slices);
  const int stopped = ForSlices(
      n, kSlice, threads,
      [&](std::size_t from, std::size_t to) {
        std::uint64_t a = 0x243F6A8885A308D3ull ^ from, b = 0x13198A2E03707344ull ^ to;
        for (std::size_t k = from; k < to; ++k)
          for (const geo_point_3f& v : facets[k]->vertex)
            for (const float c : {v.x, v.y, v.z}) {
              const std::uint64_t w = std::bit_cast<std::uint32_t>(c);
              a = std::rotl((a ^ w) * 0x9E3779B97F4A7C15ull, 27);
              b = std::rotl((b + w) * 0xC2B2AE3D27D4EB4Full, 31) ^ a;
            }
        part[from / kSlice] = {MixBits(a), MixBits(b ^ 0x94D049BB133111EBull)};
      },
      progress);
  if (stopped) return std::nullopt;
  Digest digest{MixBits(n), MixBits(~std::uint64_t(n))};
  for (const auto& p : part) {
    digest[0] = MixBits(digest[0] ^ p[0]) + 0x9E3779B97F4A7C15ull;
    digest[1] = MixBits(std::rotl(digest[1], 17) ^ p[1]);
  }
  return digest;
}

std::shared_ptr<const std::vector<std::int8_t>> FacetOrientationCache::Find(const Digest& digest, std::size_t count) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->digest != digest || it->count != count) continue;
    entries_.splice(entries_.begin(), entries_, it);
    return entries_.front().winding;
  }
  return nullptr;
}

void FacetOrientationCache::Keep(const Digest& digest, std::size_t count,
                                 std::shared_ptr<const std::vector<std::int8_t>> winding) {
  entries_.push_front({digest, count, std::move(winding)});
  // The meshes of one calculation: the model, its copies turned for the second side
  // and for the ring's faces.
  constexpr std::size_t kKept = 4;
  while (entries_.size() > kKept) entries_.pop_back();
}

std::shared_ptr<const std::vector<std::int8_t>>
FacetOrientationCache::Of(const std::vector<const FacetGeometry*>& facets, int threads, const WorkProgress& progress) {
  const std::optional<Digest> digest = DigestOf(facets, threads, progress);
  if (!digest) return nullptr;
  if (auto kept = Find(*digest, facets.size())) return kept;
  std::optional<std::vector<std::int8_t>> winding = OutwardWinding(facets, threads, progress);
  if (!winding) return nullptr;
  ++computed_;
  auto shared = std::make_shared<const std::vector<std::int8_t>>(std::move(*winding));
  Keep(*digest, facets.size(), shared);
  return shared;
}

void FacetOrientationCache::Turned(const Digest& before, const std::vector<const FacetGeometry*>& turned, int threads) {
  auto kept = Find(before, turned.size());
  if (!kept) return;
  if (const std::optional<Digest> after = DigestOf(turned, threads); after && !Find(*after, turned.size()))
    Keep(*after, turned.size(), std::move(kept));
}
