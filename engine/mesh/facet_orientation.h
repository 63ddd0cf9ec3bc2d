// Which side of each facet faces out of the part, found from the mesh itself: the
// winding of an STL file cannot be trusted (mirrored models, exporters of the other
// convention, facets flipped here and there).
//
// Facets that share edges form shells. A shell whose every edge joins exactly two
// facets is closed: its facets are wound alike by walking across the edges, and the
// sign of its volume says whether that winding points out. Of a closed shell, a facet
// facing away from a tool that comes from outside lies behind the shell's own material
// and can never be its first contact, so the drop may pass it over. Facets of an open
// or tangled shell (an edge used once or more than twice, a facet without area, a
// shell that cannot be wound alike, a shell without volume) have no known outside and
// are always dropped.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "engine/mesh/worker_threads.h"
#include "model/entity.h"

// Per facet: +1 its winding (right-hand rule) points out of the part, -1 it points in,
// 0 unknown. The vertices are matched and the edges paired on the worker threads
// (`threads`, 0: one per core); the result does not depend on their number.
std::vector<std::int8_t> OutwardWinding(const std::vector<const FacetGeometry*>& facets, int threads = 0);
// The same, each stage reporting to `progress` as the worker threads' work does;
// nothing when the report asked to stop.
std::optional<std::vector<std::int8_t>> OutwardWinding(const std::vector<const FacetGeometry*>& facets, int threads,
                                                       const WorkProgress& progress);

// The windings of the meshes the passes drop onto, each worked out once and kept
// while its facets stay as they are: a calculation's passes over the same model (and
// over the same turned copy of it) share one. A mesh is known by a 128-bit digest of
// its facets' vertices, taken on the worker threads; any change of a vertex, of the
// facets' number or order (a placement, a new model, a stock or core added or taken
// away) gives another digest and a fresh computation.
class FacetOrientationCache {
 public:
  using Digest = std::array<std::uint64_t, 2>;
  // The digest that knows the facets here; nothing when `progress` asked to stop.
  static std::optional<Digest> DigestOf(const std::vector<const FacetGeometry*>& facets, int threads,
                                        const WorkProgress& progress = {});
  // OutwardWinding of the facets, from the cache when the same mesh was seen; null
  // when `progress` asked to stop (nothing is kept then).
  std::shared_ptr<const std::vector<std::int8_t>> Of(const std::vector<const FacetGeometry*>& facets, int threads,
                                                     const WorkProgress& progress = {});
  // The mesh known by `before` was turned into `turned` (a rotation: the same facets in
  // the same order, each vertex moved by it and kept in its place). A rotation keeps
  // which side of each facet faces out, so the windings kept for the mesh serve the
  // turned one as they are; when none are kept, nothing is done.
  void Turned(const Digest& before, const std::vector<const FacetGeometry*>& turned, int threads);
  // How many times the windings were worked out (not found kept).
  int computed() const { return computed_; }

 private:
  std::shared_ptr<const std::vector<std::int8_t>> Find(const Digest& digest, std::size_t count);
  void Keep(const Digest& digest, std::size_t count, std::shared_ptr<const std::vector<std::int8_t>> winding);

  struct Entry {
    Digest digest;
    std::size_t count;
    std::shared_ptr<const std::vector<std::int8_t>> winding;
  };
  std::list<Entry> entries_;  // the most recently used first
  int computed_ = 0;
};
