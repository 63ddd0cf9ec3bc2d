// Helpers of the DXF tests: DXF text from pairs, a stream over bytes in memory, and
// the checks every import must pass whatever the input.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <string>
#include <string_view>

#include "model/document_state.h"
#include "model/dxf_import.h"

namespace dxftest {

// One item a line, LF ends.
inline std::string Lines(std::initializer_list<std::string_view> items) {
  std::string text;
  for (std::string_view item : items) {
    text += item;
    text += '\n';
  }
  return text;
}

// A file whose ENTITIES section holds the pairs.
inline std::string EntitiesFile(std::initializer_list<std::string_view> pairs) {
  return Lines({"0", "SECTION", "2", "ENTITIES"}) + Lines(pairs) + Lines({"0", "ENDSEC", "0", "EOF"});
}

// A read-only stream over the bytes (an empty temporary file for no bytes).
inline std::FILE* OpenBytes(const std::string& bytes) {
  if (bytes.empty()) return std::tmpfile();
  return fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r");
}

inline DxfExtents EmptyExtents() {
  constexpr double inf = std::numeric_limits<double>::infinity();
  return {inf, -inf, inf, -inf, inf, -inf};
}

inline bool Finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// What holds after any import into an empty list with the counters reset: strokes
// that hold entities, lines and arcs only, finite geometry, ordered boxes inside the
// extents, arcs with a radius, ids 1, 2, 3 ... in order. Returns the first fault found
// ("" when none).
inline std::string CheckImport(const DxfReadResult& result, const StrokeList& strokes, const DxfExtents& x) {
  if (result.status != DxfStatus::ok && !strokes.empty()) return "strokes after a failure";
  if (result.strokes != static_cast<int>(strokes.size())) return "stroke count";
  std::int32_t id = 0;
  for (const CStroke* s : strokes) {
    if (s->m_entities.empty()) return "empty stroke";
    for (const CEntity* e : s->m_entities) {
      if (e->m_id != ++id) return "id order";
      const EntityBox& b = e->m_box;
      if (!Finite({b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ})) return "box not finite";
      if (b.minX > b.maxX || b.minY > b.maxY || b.minZ > b.maxZ) return "box inverted";
      if (b.minX < x.minX || b.maxX > x.maxX || b.minY < x.minY || b.maxY > x.maxY || b.minZ < x.minZ ||
          b.maxZ > x.maxZ)
        return "box outside the extents";
      if (e->m_kind == ENTITY_LINE) {
        const LineGeometry& g = e->m_line;
        if (!Finite({g.start.x, g.start.y, g.start.z, g.end.x, g.end.y, g.end.z})) return "line not finite";
      } else if (e->m_kind == ENTITY_ARC) {
        const ArcGeometry& g = e->m_arc;
        if (!Finite({g.start.x, g.start.y, g.end.x, g.end.y, g.centre.x, g.centre.y})) return "arc not finite";
        if (!(std::hypot(g.start.x - g.centre.x, g.start.y - g.centre.y) > GEO_TOL)) return "arc without radius";
        if (e->m_sense != 0 && e->m_sense != 1) return "arc sense";
      } else {
        return "entity kind";
      }
    }
  }
  if (g_nextEntityId != id) return "entity counter";
  return {};
}

// Imports the bytes into a fresh list and checks the result; the list is emptied.
inline std::string ImportAndCheck(const std::string& bytes) {
  g_documentCounters.reset();
  std::FILE* file = OpenBytes(bytes);
  if (!file) return "no stream";
  StrokeList strokes;
  DxfExtents extents = EmptyExtents();
  const DxfReadResult result = ReadDxfStream(file, strokes, extents);
  std::fclose(file);
  std::string fault = CheckImport(result, strokes, extents);
  DeleteStrokes(strokes);
  return fault;
}

}  // namespace dxftest
