// The document's display lists and generated meshes: its values handed to the
// builders of model/placement.h and model/stock_meshes.h.
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "model/placement.h"
#include "model/stock_meshes.h"
#include "model/wizard_state.h"
#include "platform/win/numbers.h"

namespace {

// Reads the document's fields at the moment of the call, so the extents and stock radii must be
// current first. The initializer is positional: min and max in pairs per axis, X then Y, with no
// Z.
StockSource stock_source(const CKaratoolDoc& doc) {
  return {doc.m_minX, doc.m_maxX, doc.m_minY, doc.m_maxY, doc.m_stockRadius, doc.m_stockRadius2, doc.m_stockOffsetX};
}

}  // namespace

void CKaratoolDoc::BuildModelDisplayList(int listId, const StrokeList& strokes) {
  BuildModelDisplayList(listId, strokes, g_nMachiningType);
}

void CKaratoolDoc::BuildModelDisplayList(int listId, const StrokeList& strokes, int machiningType) {
  ModelExtents e{};
  // The measured extents are used only when this returns true.
  if (CompileModelLists(g_displayLists, listId, strokes, machiningType, &e)) {
    // The labels show sizes, not positions: X from -10 to 30 reads "X: 40.0000".
    GetDocumentHooks().show_model_size(win::format("X: %.4f", e.maxX - e.minX), win::format("Y: %.4f", e.maxY - e.minY),
                                       win::format("Z: %.4f", e.maxZ - e.minZ));
    // Must come before the stock lists, which are compiled from the document's extents and radius,
    // not from e.
    SetExtents(e.minX, e.minY, e.minZ, e.maxX, e.maxY, e.maxZ, e.radius);
  }
  // Runs even when nothing was measured, then with the extents kept from before; passing
  // machiningType on keeps model and stock on the same mapping.
  BuildStockDisplayLists(machiningType);
}

void CKaratoolDoc::BuildStockDisplayLists() { BuildStockDisplayLists(g_nMachiningType); }

void CKaratoolDoc::BuildStockDisplayLists(int machiningType) {
  // Positional again, but in another order than stock_source: the three minima, then the three
  // maxima.
  CompileStockLists(g_displayLists,
                    {m_minX, m_minY, m_minZ, m_maxX, m_maxY, m_maxZ, m_stockRadius, m_stockRadius2, machiningType});
}

void CKaratoolDoc::BuildFixtureDisplayList() { CompileFixtureList(g_displayLists, m_fixture); }

int CKaratoolDoc::BuildToolpathDisplayList(int listId, const RasterPointList& points, const SliceRunner& slices) {
  // Only the value 1 means no angle range; any other leaves the start angle in force.
  return BuildToolpathDisplayList(listId, points, g_nMachiningType, g_bNoAngleRange == 1, g_dRotaryStartAngle, slices);
}

int CKaratoolDoc::BuildToolpathDisplayList(int listId, const RasterPointList& points, int machiningType,
                                           bool noAngleRange, double startAngle, const SliceRunner& slices) {
  // The stock radius still comes from the document, even when the other values are a pass's own.
  return CompileToolpathList(g_displayLists, listId, points, machiningType, m_stockRadius, noAngleRange, startAngle,
                             slices);
}

bool CKaratoolDoc::BuildStockFaces() {
  // The leading :: is needed: inside the class the member of the same name hides the free
  // function.
  return ::BuildStockFaces(m_geometry, stock_source(*this), g_bRectangularStock != 0);
}

bool CKaratoolDoc::BuildCoreAndSupports(std::string_view offset, std::string_view count, std::string_view width,
                                        std::string_view thickness) {
  return ::BuildCoreAndSupports(m_geometry, stock_source(*this), g_bRectangularStock != 0, g_strCoreFile, offset, count,
                                width, thickness);
}

bool CKaratoolDoc::BuildTubeSupports(std::string_view offset, std::string_view count, std::string_view width,
                                     std::string_view thickness, std::string_view innerDiameter) {
  // Unlike the other two builders, this takes the stock width setting instead of the document's
  // extents and radii.
  return ::BuildTubeSupports(m_geometry, g_dStockWidth, offset, count, width, thickness, innerDiameter);
}

bool CKaratoolDoc::RemoveStockStroke() { return ::RemoveStockStroke(m_geometry); }
