// The mesh pass drivers: each kind of mesh operation brought into the form the raster
// passes take (a model dropped onto along -Z over an XY envelope), run, and the
// document put back.
//
// Three-axis work uses a plain copy of the model; the ring faces are machined on the
// copy turned a quarter turn about Y, then half a turn; rotary work and ring face
// finishing use an unwrapped copy, where every vertex becomes its distance from the
// ring's axis (X) and its arc length around it. The copy lives in m_workMesh for the
// time of the driver; the model itself (m_geometry) is never changed.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/mesh/height_grid.h"
#include "model/document.h"

struct MeshPassInput;

// Drivers: nonzero on success, 0 when a pass was cancelled or refused. A driver reads
// the wizard's values and the settings from `pass` alone and leaves in it what it
// changes, for its caller to write back once it returns: passNumber (the last record
// it filled), floorZ, supportThickness, passCaption and subdivisionDegrees. The
// machining type it gives its passes it puts back.
char CalcFaceRoughing(CKaratoolDoc& doc, MeshPassInput& pass);
char CalcFaceFinishing(CKaratoolDoc& doc, MeshPassInput& pass);
char CalcRotaryRoughing(CKaratoolDoc& doc, MeshPassInput& pass);
char CalcRotaryFinishing(CKaratoolDoc& doc, MeshPassInput& pass);

// Appends to m_workMesh the unwrapped copy of the model (every stroke of m_geometry,
// only the first in ring milling with faces), first turned by `turnAboutX` degrees
// about X. keepFaceFrame 0: X along the axis, Y the arc length, Z the distance from
// the axis; 1: X the distance, Y the arc length, Z along the axis. The arc length is
// the angle times m_stockRadius, facets near the seam appear on both of its sides,
// and with pass.subDivideMesh no facet spans more than pass.subdivisionDegrees of arc
// (SubdivisionDegrees, written back into the record). False (message shown,
// m_workMesh as it was) for a stock radius that is not a positive number or an
// unwrapped copy of more facets than the engine's limit (g_meshEngine.maxUnwrappedFacets).
bool UnwrapModel(CKaratoolDoc& doc, MeshPassInput& pass, int keepFaceFrame, double turnAboutX = 0.0);

// The model as the rotary and face passes drop the tool onto it: its facets (the
// strokes UnwrapModel takes), first turned by `turnAboutX` degrees about X, in the frame
// with the ring's axis along Z, with the stock radius as the rows' radius.
WrappedModel WrapModel(const CKaratoolDoc& doc, const MeshPassInput& pass, WrapKind kind, double turnAboutX = 0.0);

// Appends one new stroke to `dest` holding a copy of every facet of the source
// strokes (vertices, normal and box; colour and id 0). Lines, arcs and facets with a
// coordinate that is not a finite number are not copied.
void CopyModelTriangles(const StrokeList& source, StrokeList& dest);
// Turns every facet whose vertices run clockwise seen from above (its right-hand
// normal points down, or it has none) to run the other way, and gives every facet
// its right-hand normal, so that the passes drop the tool onto all of them.
void FixTriangleNormals(StrokeList& strokes);

// In the frame with the ring's axis along Z: cuts a facet that crosses the seam (the
// half-plane y = 0, x > 0) into pieces that each lie on one side. The facet keeps the
// first piece; the others are appended to `pieces`. Returns their number.
int SplitFacetAtSeam(FacetGeometry& facet, std::vector<FacetGeometry>& pieces);
// Cuts the facet until none of its edges, measured in the Y-Z projection, is longer
// than `maxEdge`: each cut divides the longer of its two longest edges into thirds.
// The facet keeps one piece; the other pieces are appended to `pieces` (and may still
// be too long: the caller subdivides them in turn). Stops, returning false, when
// `pieces` would exceed `limit`.
bool SubdivideFacet(FacetGeometry& facet, std::vector<FacetGeometry>& pieces, double maxEdge, std::size_t limit);
// [MESH] Degrees as the subdivision takes it: below 0.01 (or not a number), 0.5.
double SubdivisionDegrees(double degrees);
// The longest edge the subdivision leaves, for the stock radius and the degrees of arc.
double SubdivisionLength(double stockRadius, double degrees);
