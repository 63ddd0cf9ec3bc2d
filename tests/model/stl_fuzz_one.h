// One fuzzing step of the STL reader, shared by the bounded fuzz test and the
// libFuzzer target: the bytes are written to a file, read into a fresh list and the
// facets checked.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "model/document_state.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "tests/support/bounded_fuzz.h"
#include "tests/support/temp_dir.h"

namespace stltest {

// What holds after any read of an existing file: a stroke that holds the facets read
// (ok or damaged, never "not opened" or cancelled), facets only, finite vertices inside
// their box, ids 1, 2, 3 ... in order, and a message exactly for a damaged or empty file.
// Returns the first fault found ("" when none).
inline std::string ReadStlAndCheck(const std::string& path, const std::string& bytes) {
  g_documentCounters.reset();
  g_wizard.reset();
  g_nFacetCount = 0;
  testsupport::write_bytes(path, bytes);
  testsupport::FuzzMessageBoxes messages;
  StrokeList strokes;
  const StlReadResult r = ReadStlFile(path, strokes);
  std::string fault;
  if (r.status == StlStatus::empty) {
    // A file without a facet keeps nothing and says so once.
    if (!strokes.empty() || r.stroke != nullptr)
      fault = "empty file kept a stroke";
    else if (messages.shown != 1)
      fault = "messages";
    else if (g_nextEntityId != 0)
      fault = "entity counter";
    DeleteStrokes(strokes);
    return fault;
  }
  if (r.status != StlStatus::ok && r.status != StlStatus::bad_data)
    fault = "status";
  else if (r.status == StlStatus::ok && r.facets == 0)
    fault = "read of nothing";
  else if (strokes.size() != 1 || r.stroke != strokes.front())
    fault = "stroke";
  else if (r.stroke->m_entities.size() != r.facets)
    fault = "facet count";
  else if (messages.shown != (r.status == StlStatus::bad_data ? 1 : 0))
    fault = "messages";
  std::int32_t id = 0;
  if (fault.empty()) {
    for (const CEntity* e : r.stroke->m_entities) {
      if (e->m_kind != ENTITY_FACET)
        fault = "entity kind";
      else if (e->m_id != ++id)
        fault = "id order";
      const EntityBox& b = e->m_box;
      for (const geo_point_3f& v : e->m_facet.vertex) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
          fault = "vertex not finite";
        else if (v.x < b.minX || v.x > b.maxX || v.y < b.minY || v.y > b.maxY || v.z < b.minZ || v.z > b.maxZ)
          fault = "vertex outside its box";
      }
      if (!fault.empty()) break;
    }
  }
  if (fault.empty() && g_nextEntityId != id) fault = "entity counter";
  DeleteStrokes(strokes);
  return fault;
}

}  // namespace stltest
