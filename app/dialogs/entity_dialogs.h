// The dialogs of the drawing's groups and entities: the new-group dialog, which names
// a group the view is about to form (and takes its number from the group counter),
// and the property dialogs of a line, an arc, a circle and a group, which only show
// values.
//
//   CNewGroupDlg dlg;                   // shows g_nextGroupNumber and advances it
//   if (dlg.DoModal() == win::IDOK) use(g_szNewGroupName);
//   g_pPropertyGeometry = entity;
//   CLinePropertiesDlg(entity).DoModal();
//
// Every DoModal returns win::IDOK or win::IDCANCEL, -1 when the dialog cannot be shown.
#pragma once

#include <string>

#include "app/dialogs/standard_dialog.h"
#include "model/entity.h"
#include "platform/ui/window.h"

namespace entity_dialogs {
inline constexpr int kNewGroupTemplate = 156;
inline constexpr int kGroupNumber = 175;       // static: the number the group takes
inline constexpr int kGroupDescription = 177;  // edit "Descrizione gruppo:"
inline constexpr int kLineTemplate = 164;
inline constexpr int kArcTemplate = 165;
inline constexpr int kCircleTemplate = 166;
inline constexpr int kGroupTemplate = 167;
// Fields of the property dialogs.
inline constexpr int kStartX = 119, kStartY = 180, kStartZ = 181;
inline constexpr int kEndX = 120, kEndY = 182, kEndZ = 183;
inline constexpr int kCentreX = 121, kCentreY = 184, kCentreZ = 185;
inline constexpr int kRadius = 186;
inline constexpr int kDescription = 176, kNumber = 196, kArcs = 194, kCircles = 195, kLines = 193;
inline constexpr std::size_t kGroupNameSize = 256;
}  // namespace entity_dialogs

// What the entity dialogs share with the view; the g_ names are references into it.
struct EntityDialogState {
  // The description typed in the new-group dialog, read by the view after the dialog.
  char newGroupName[entity_dialogs::kGroupNameSize] = {};
  // The entity whose geometry the line, arc and circle dialogs show; the view sets it.
  const CEntity* propertyGeometry = nullptr;
  void reset() { *this = EntityDialogState{}; }
};

extern EntityDialogState g_entityDialogs;
extern char (&g_szNewGroupName)[entity_dialogs::kGroupNameSize];
extern const CEntity*& g_pPropertyGeometry;

class CNewGroupDlg : public CStandardDialog {
 public:
  explicit CNewGroupDlg(ui::Window* parent = nullptr);

 private:
  void OnInitDialog();
  void OnOK();
};

// The base of the three geometry dialogs: the entity they show (null: nothing shown).
class CGeometryPropertiesDlg : public ui::Window {
 public:
  int DoModal() { return run_modal(m_pParentWnd); }

 protected:
  CGeometryPropertiesDlg(int templateId, const CEntity* entity, ui::Window* parent);
  const CEntity* m_pEntity;
  ui::Window* m_pParentWnd;
};

class CLinePropertiesDlg : public CGeometryPropertiesDlg {
 public:
  explicit CLinePropertiesDlg(const CEntity* entity = g_pPropertyGeometry, ui::Window* parent = nullptr);
  std::string m_startX, m_startY, m_startZ, m_endX, m_endY, m_endZ;
};

class CArcPropertiesDlg : public CGeometryPropertiesDlg {
 public:
  explicit CArcPropertiesDlg(const CEntity* entity = g_pPropertyGeometry, ui::Window* parent = nullptr);
  std::string m_startX, m_radius, m_startY, m_startZ, m_endX, m_endY, m_endZ, m_centreX, m_centreY, m_centreZ;
};

class CCirclePropertiesDlg : public CGeometryPropertiesDlg {
 public:
  explicit CCirclePropertiesDlg(const CEntity* entity = g_pPropertyGeometry, ui::Window* parent = nullptr);
  std::string m_radius, m_centreX, m_centreY, m_centreZ;
};

// The caller fills the members before running it.
class CGroupPropertiesDlg : public ui::Window {
 public:
  explicit CGroupPropertiesDlg(ui::Window* parent = nullptr);
  int DoModal() { return run_modal(m_pParentWnd); }
  std::string m_description, m_groupNumber, m_arcs, m_circles, m_lines;

 private:
  ui::Window* m_pParentWnd;
};
