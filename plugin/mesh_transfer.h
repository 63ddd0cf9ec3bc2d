// The main command's work on the run's document: the CAM settings in the host's
// units, and the host's meshes copied into the drawing as triangle facets.
#pragma once

#include "model/document.h"
#include "platform/host/host_document.h"
#include "platform/host/on_geometry.h"

// Brings the settings just read from "KaratoolCAM.INI" (and the document's start
// distance) to the host document's unit system: millimetres when the settings are in
// inches, inches when they are in millimetres; lengths times 25.4 or 1/25.4, raster
// points per unit the other way, the raster step 1 / RasterPixs anew. Settings already
// in the host's unit stay as read. False, with nothing changed, for a unit system
// other than millimetres or inches.
bool ConvertSettingsToHostUnits(ON::unit_system units, CKaratoolDoc& doc);

// Appends one facet per face of a copy of the host's mesh to the stroke, in face
// order: quads become two triangles, each facet takes the face's first three vertices,
// its face normal, its box, the single-entity colour and the next entity id. Faces
// that name a vertex the mesh does not have are left out. The host's mesh is not
// changed. Returns the number of facets appended.
int TransferMesh(const ON_Mesh& hostMesh, CStroke& stroke);

// The model of a run: one new stroke appended to the drawing (not closed, group 0, no
// name) holding the facets of every referenced mesh in order; references without a
// mesh are skipped. Returns the stroke.
CStroke* TransferMeshes(const ON_ClassArray<CRhinoObjRef>& meshes, StrokeList& drawing);
