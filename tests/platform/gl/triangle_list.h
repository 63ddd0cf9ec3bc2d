// A display list for view tests: one triangle in the given colour over the lower left
// half of the picture (identity matrices), compiled as list `id` of the store.
#pragma once

#include "platform/win/display_lists.h"

namespace testgl {

inline void CompileTriangle(DisplayListStore& store, float r, float g, float b, int id = 1) {
  DisplayListRecord& rec = store.compile(id);
  rec.color(r, g, b);
  rec.begin(GlPrimitive::triangles);
  rec.vertex(-1, -1, 0);
  rec.vertex(1, -1, 0);
  rec.vertex(-1, 1, 0);
  rec.end();
}

}  // namespace testgl
