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
// shell that cannot be wound alike) have no known outside and are always dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "model/entity.h"

// Per facet: +1 its winding (right-hand rule) points out of the part, -1 it points in,
// 0 unknown.
std::vector<std::int8_t> OutwardWinding(const std::vector<const FacetGeometry*>& facets);
