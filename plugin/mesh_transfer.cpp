/*
 * Scales the CAM settings into the host's unit and copies host meshes into a stroke as facets.
 * Both unit directions share one helper, and g_units changes together with the values, so a second
 * call with the same unit scales nothing. TransferMeshes creates the stroke and passes each mesh
 * to TransferMesh, which works on its own copy.
 */
#include "plugin/mesh_transfer.h"

#include "model/cam_settings.h"

namespace {

constexpr double kMillimetresPerInch = 25.4;

void scale_settings(CKaratoolDoc& doc, double factor, double pixelFactor) {
  CamSettings& s = g_camSettings;
  doc.m_startDist *= factor;
  for (double* length : {&s.FixedClearHt, &s.Tolerance, &s.RotaryOffset, &s.FinishStock, &s.StepoverFine,
                         &s.StepoverMedium, &s.StepoverCourse})
    *length *= factor;
  // Density runs against length: 254 points per inch become 10 per millimetre, and the step is
  // then 0.1.
  s.RasterPixs *= pixelFactor;
  s.rasterStep = 1.0 / s.RasterPixs;
}

}  // namespace

bool ConvertSettingsToHostUnits(ON::unit_system units, CKaratoolDoc& doc) {
  if (units == ON::millimeters) {
    if (g_units == UNITS_INCH) {
      g_units = UNITS_MM;
      scale_settings(doc, kMillimetresPerInch, 1.0 / kMillimetresPerInch);
    }
    return true;
  }
  if (units == ON::inches) {
    if (g_units == UNITS_MM) {
      g_units = UNITS_INCH;
      scale_settings(doc, 1.0 / kMillimetresPerInch, kMillimetresPerInch);
    }
    return true;
  }
  return false;
}

int TransferMesh(const ON_Mesh& hostMesh, CStroke& stroke) {
  ON_Mesh mesh(hostMesh);
  // Splitting comes before the normals, because it adds faces and each triangle needs its own
  // entry in m_FN.
  if (mesh.QuadCount() != 0) mesh.ConvertQuadsToTriangles();
  mesh.ComputeFaceNormals();
  int appended = 0;
  for (int i = 0; i < mesh.FaceCount(); ++i) {
    const ON_MeshFace& face = mesh.m_F[i];
    FacetGeometry facet{};
    bool inside = true;
    for (int k = 0; k < 3; ++k) {
      const int v = face.vi[k];
      // The flag stays false after the first bad index, so no later corner of that face is read
      // either.
      inside = inside && v >= 0 && v < mesh.VertexCount();
      if (inside) facet.vertex[k] = {mesh.m_V[v].x, mesh.m_V[v].y, mesh.m_V[v].z};
    }
    if (!inside) continue;
    const ON_3fVector& n = mesh.m_FN[i];
    facet.normal = {n.x, n.y, n.z};
    stroke.m_entities.push_back(NewFacet(facet));
    ++appended;
  }
  return appended;
}

CStroke* TransferMeshes(const ON_ClassArray<CRhinoObjRef>& meshes, StrokeList& drawing) {
  auto* model = new CStroke;
  drawing.push_back(model);
  for (const CRhinoObjRef& ref : meshes)
    if (const ON_Mesh* mesh = ref.Mesh()) TransferMesh(*mesh, *model);
  return model;
}
