// The plain serial drop that the banded, threaded one must match bit for bit; the
// benchmark measures the speed-up against it.
#pragma once

#include <vector>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/height_grid.h"

namespace meshtest {

// The plain drop: every facet in order, every cell of its box widened by the reach.
inline void ReferenceFill(const HeightGridFrame& g, const DropTool& tool, const std::vector<FacetGeometry>& facets) {
  const double reach = DropReach(tool);
  for (const FacetGeometry& geometry : facets) {
    DropFacet f;
    PrepareDropFacet(tool, geometry, &f);
    if (!f.usable) continue;
    const std::uint32_t i0 = GridLineIndex(f.minX - reach, g.minX, g.dx, g.nx);
    const std::uint32_t i1 = GridLineIndex(f.maxX + reach, g.minX, g.dx, g.nx);
    const std::uint32_t j0 = GridLineIndex(f.minY - reach, g.minY, g.dy, g.ny);
    const std::uint32_t j1 = GridLineIndex(f.maxY + reach, g.minY, g.dy, g.ny);
    for (std::uint32_t j = j0; j < j1; ++j)
      for (std::uint32_t i = i0; i < i1; ++i) DropOnCell(tool, f, g.cells + i + std::uint64_t(j) * (g.nx + 1ull));
  }
}

inline std::vector<DropFacet> Prepared(const DropTool& tool, const std::vector<FacetGeometry>& facets) {
  std::vector<DropFacet> out(facets.size());
  for (std::size_t k = 0; k < facets.size(); ++k) PrepareDropFacet(tool, facets[k], &out[k]);
  return out;
}

}  // namespace meshtest
