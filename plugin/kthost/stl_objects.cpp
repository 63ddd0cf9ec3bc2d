/*
 * Collects the facets of an STL file into one mesh, which goes into the document only after the
 * read has succeeded.
 */
#include "plugin/kthost/stl_objects.h"

#include <filesystem>

#include "model/stl_file.h"

namespace host {

bool AddStlObject(CRhinoDoc& doc, const std::string& path) {
  StrokeList strokes;
  const StlReadResult read = ReadStlFile(path, strokes);
  ON_Mesh mesh;
  if (read.status == StlStatus::ok && read.stroke) {
    for (const CEntity* e : read.stroke->m_entities) {
      if (e->m_kind != ENTITY_FACET) continue;
      int v[3];
      // Corners are not merged: two facets with a common edge give six vertices.
      for (int k = 0; k < 3; ++k) {
        const geo_point_3f& p = e->m_facet.vertex[k];
        v[k] = mesh.AddVertex(p.x, p.y, p.z);
      }
      mesh.AddTriangle(v[0], v[1], v[2]);
    }
  }
  // Freed before the status is tested, so a failed read releases its strokes too.
  DeleteStrokes(strokes);
  if (read.status != StlStatus::ok) return false;
  doc.AddMeshObject(mesh, widen(std::filesystem::path(path).filename().string()).c_str());
  return true;
}

}  // namespace host
