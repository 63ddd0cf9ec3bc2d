/*
 * Runs the new-group and property dialogs and holds the one record they share with the view. The
 * line, arc and circle dialogs turn the entity's coordinates into four-decimal text when they
 * open, keep it in string members and let the exchange routine carry those members to the fields,
 * so the members must be set before update_data(false). The group dialog has the exchange alone
 * and shows what its caller put in the members. The new-group dialog takes a number on opening and
 * hands back the typed name on OK.
 */
#include "app/dialogs/entity_dialogs.h"

#include <algorithm>
#include <cstring>

#include "kernel/geo_point.h"
#include "model/document_state.h"
#include "platform/win/numbers.h"

using namespace entity_dialogs;

EntityDialogState g_entityDialogs;
// Both references are bound once to members of the record above. reset() assigns into that same
// object, so they stay valid and show the cleared values.
char (&g_szNewGroupName)[kGroupNameSize] = g_entityDialogs.newGroupName;
const CEntity*& g_pPropertyGeometry = g_entityDialogs.propertyGeometry;

namespace {

std::string Fixed4(double v) { return win::format("%.4f", v); }

// The radius of an arc or circle: the plane distance from its end point to its centre.
std::string ArcRadius(const ArcGeometry& arc) { return Fixed4(geo_distance_2d(&arc.end, &arc.centre)); }

// The X, Y and Z fields of a point.
struct PointFields {
  int x, y, z;
};
constexpr PointFields kStartFields{kStartX, kStartY, kStartZ};
constexpr PointFields kEndFields{kEndX, kEndY, kEndZ};
constexpr PointFields kCentreFields{kCentreX, kCentreY, kCentreZ};

void ExchangePoint(ui::DataExchange& dx, PointFields ids, std::string& x, std::string& y, std::string& z) {
  dx.text(ids.x, x);
  dx.text(ids.y, y);
  dx.text(ids.z, z);
}

// The texts of a point's fields.
void ShowPoint(const geo_point_3d& p, std::string& x, std::string& y, std::string& z) {
  x = Fixed4(p.x);
  y = Fixed4(p.y);
  z = Fixed4(p.z);
}

}  // namespace

// ---- New group

CNewGroupDlg::CNewGroupDlg(ui::Window* parent) : CStandardDialog(kNewGroupTemplate, parent) {
  on_init([this] { OnInitDialog(); });
  on_ok([this] { OnOK(); });
}

// The number is taken on opening, not on OK: with the counter at 7 the dialog shows 7 and leaves
// 8, and the cancel path here does not put 7 back. At kMaxDocumentId the counter stays, so the
// same number is shown again.
void CNewGroupDlg::OnInitDialog() {
  const std::int32_t taken = g_nextGroupNumber;
  // The counter never passes its largest value.
  if (g_nextGroupNumber < kMaxDocumentId) ++g_nextGroupNumber;
  set_text(kGroupNumber, win::format("%d", taken));
}

void CNewGroupDlg::OnOK() {
  const std::string name = text(kGroupDescription);
  // One byte is kept for the terminator: a name of 300 bytes keeps its first 255 and the zero goes
  // to index 255. An empty name leaves just the zero at index 0.
  const std::size_t n = std::min(name.size(), kGroupNameSize - 1);
  std::memcpy(g_szNewGroupName, name.data(), n);
  g_szNewGroupName[n] = '\0';
  end(win::IDOK);
}

// ---- Geometry properties

CGeometryPropertiesDlg::CGeometryPropertiesDlg(int templateId, const CEntity* entity, ui::Window* parent)
    : ui::Window(templateId), m_pEntity(entity), m_pParentWnd(parent) {}

CLinePropertiesDlg::CLinePropertiesDlg(const CEntity* entity, ui::Window* parent)
    : CGeometryPropertiesDlg(kLineTemplate, entity, parent) {
  set_exchange([this](ui::DataExchange& dx) {
    ExchangePoint(dx, kStartFields, m_startX, m_startY, m_startZ);
    ExchangePoint(dx, kEndFields, m_endX, m_endY, m_endZ);
  });
  on_init([this] {
    // Without an entity the string members stay as they are, empty unless the caller filled them.
    if (!m_pEntity) return;
    const LineGeometry& g = m_pEntity->m_line;
    ShowPoint(g.start, m_startX, m_startY, m_startZ);
    ShowPoint(g.end, m_endX, m_endY, m_endZ);
    update_data(false);
  });
}

CArcPropertiesDlg::CArcPropertiesDlg(const CEntity* entity, ui::Window* parent)
    : CGeometryPropertiesDlg(kArcTemplate, entity, parent) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kRadius, m_radius);
    ExchangePoint(dx, kStartFields, m_startX, m_startY, m_startZ);
    ExchangePoint(dx, kEndFields, m_endX, m_endY, m_endZ);
    ExchangePoint(dx, kCentreFields, m_centreX, m_centreY, m_centreZ);
  });
  on_init([this] {
    if (!m_pEntity) return;
    const ArcGeometry& g = m_pEntity->m_arc;
    m_startX = Fixed4(g.start.x);
    m_startY = Fixed4(g.start.y);
    m_endX = Fixed4(g.end.x);
    m_endY = Fixed4(g.end.y);
    m_centreX = Fixed4(g.centre.x);
    m_centreY = Fixed4(g.centre.y);
    // An arc is shown as a plane figure: the Z fields read 0.0000 whatever Z its points hold,
    // matching the radius, which is measured in the plane too.
    m_startZ = m_endZ = m_centreZ = Fixed4(0);
    m_radius = ArcRadius(g);
    update_data(false);
  });
}

CCirclePropertiesDlg::CCirclePropertiesDlg(const CEntity* entity, ui::Window* parent)
    : CGeometryPropertiesDlg(kCircleTemplate, entity, parent) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kRadius, m_radius);
    ExchangePoint(dx, kCentreFields, m_centreX, m_centreY, m_centreZ);
  });
  on_init([this] {
    if (!m_pEntity) return;
    const ArcGeometry& g = m_pEntity->m_arc;
    m_centreX = Fixed4(g.centre.x);
    m_centreY = Fixed4(g.centre.y);
    m_centreZ = Fixed4(0);
    // The radius is derived from the end point, which this dialog does not show: centre (0, 0) and
    // end (3, 4) give 5.0000.
    m_radius = ArcRadius(g);
    update_data(false);
  });
}

// ---- Group properties

CGroupPropertiesDlg::CGroupPropertiesDlg(ui::Window* parent) : ui::Window(kGroupTemplate), m_pParentWnd(parent) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kDescription, m_description);
    dx.text(kNumber, m_groupNumber);
    dx.text(kArcs, m_arcs);
    dx.text(kCircles, m_circles);
    dx.text(kLines, m_lines);
  });
}
