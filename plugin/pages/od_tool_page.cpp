// The OD tool page: the tools of 3-D and rotary milling and of the outside of a ring.
#include "plugin/wizard_sheets.h"

#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "plugin/pages/page_support.h"
#include "wizard/mesh_records.h"
#include "wizard/step_graph.h"
#include "wizard/stock_steps.h"

using namespace ktrhino;
using namespace plugin_pages;

CODToolPP::CODToolPP() : CToolPP(IDD_OD_TOOLS, wizard::RotaryToolStepDefaults()) {
  on_init([this] { OnInitDialog(); });
  // Checked when the field loses focus. With a ring radius of 30, an entry of 25 is replaced by 30
  // and the focus returns to the field; exactly 30 is accepted.
  on_kill_focus(IDC_TABLET_RADIUS, [this](int) {
    update_data(true);
    if (FieldValue(m_strTabletRadius) < g_dRotaryRadius) {
      win::message_box("The Tablet Radius must be equal or larger than the Ring Radius", {}, win::MB_OK);
      m_strTabletRadius = FieldText(g_dRotaryRadius);
      update_data(false);
      set_focus(IDC_TABLET_RADIUS);
    }
  });
  // The tool pages' fields, then the page's own.
  set_exchange([this](ui::DataExchange& dx) {
    ExchangeTools(dx);
    dx.text(IDC_MARGIN, m_strMargin);
    dx.text(IDC_END_ANGLE, m_strEndAngle);
    dx.text(IDC_START_ANGLE, m_strStartAngle);
    dx.text(IDC_TABLET_RADIUS, m_strTabletRadius);
  });
}

void CODToolPP::OnInitDialog() {
  m_strMargin = FieldText(g_camSettings.RotaryOffset);
  Layout();
  const bool ring = g_nMachiningType == MACHINING_RING;
  // The ring style counts only for rings. For other machining -1 matches no style, so a value left
  // in g_nRingStyle cannot bring up ring controls.
  const int style = ring ? g_nRingStyle : -1;
  set_picture(IDC_PAGE_PICTURE, g_nMachiningType == MACHINING_3D       ? IDB_OD_TOOLS_3D
                                : g_nMachiningType == MACHINING_ROTARY ? IDB_OD_TOOLS_ROTARY
                                : style == RING_ROTARY_ONLY            ? IDB_OD_TOOLS_STYLE_0
                                : style == RING_TWO_FACES_PARTIAL      ? IDB_OD_TOOLS_STYLE_1
                                                                       : IDB_OD_TOOLS_STYLE_2);
  // All optional controls are hidden first, and the branches below show only what their style
  // needs.
  for (int id : {IDC_START_ANGLE_LABEL, IDC_START_ANGLE, IDC_END_ANGLE, IDC_END_ANGLE_LABEL, IDC_TABLET_RADIUS_LABEL,
                 IDC_TABLET_RADIUS, IDC_OD_EXPLANATION, IDC_MARGIN_LABEL, IDC_MARGIN})
    show(id, false);
  if (style == RING_TWO_FACES_PARTIAL) {
    for (int id : {IDC_START_ANGLE_LABEL, IDC_START_ANGLE, IDC_END_ANGLE, IDC_END_ANGLE_LABEL, IDC_TABLET_RADIUS_LABEL,
                   IDC_TABLET_RADIUS})
      show(id);
    // The OD page starts with the face page's last tool.
    doc().m_rotaryTool[0] = doc().m_faceTool[g_bTwoTools ? 1 : 0];
    m_fields.tool1Description = doc().m_rotaryTool[0].description;
    // The copied tool counts as chosen, so the user need not select it again before its controls
    // are enabled.
    m_fields.tool1Chosen = true;
    EnableToolGroup(1);
  } else if (style == RING_TWO_FACES_FULL) {
    // In this style the page hides the tool count, the allowance and passes, and the whole second
    // tool, and offers the margin instead.
    for (int id : {IDC_ONE_TOOL, IDC_TWO_TOOLS, IDC_TOOL_COUNT_GROUP, IDC_TOOL1_GROUP, IDC_SELECT_TOOL2,
                   IDC_ALLOWANCE_LABEL, IDC_ALLOWANCE, IDC_PASSES, IDC_PASSES_LABEL, IDC_TOOL2_GROUP})
      show(id, false);
    for (int id : kSecondToolControls) show(id, false);
    show(IDC_OD_EXPLANATION);
    show(IDC_MARGIN_LABEL);
    show(IDC_MARGIN);
  }
  update_data(false);
}

bool CODToolPP::OnSetActive() {
  SetButtons(ui::wizard::back | ui::wizard::next);
  // The margin as the tube page or the preferences left it.
  m_strMargin = FieldText(g_camSettings.RotaryOffset);
  update_data(false);
  return true;
}

CToolPP::ToolSlots& CODToolPP::Slots() { return doc().m_rotaryTool; }

void CODToolPP::OnSettingsChanged() {
  // Reads the controls first so that only the margin is replaced and the other unsaved edits
  // survive.
  update_data(true);
  m_strMargin = FieldText(g_camSettings.RotaryOffset);
  update_data(false);
}

int CODToolPP::OnWizardNext() {
  // The tool check and the margin check both come before the first assignment, so a refusal by
  // either leaves the global values as they were.
  if (!CheckNext()) return -1;
  if (visible(IDC_MARGIN)) {
    if (const auto refused = CheckMargin(m_strMargin, kPlugInWizard)) {
      win::message_box(*refused, {}, win::MB_OK | win::MB_ICONWARNING);
      return -1;
    }
  }
  // Only this style shows the angle and tablet radius fields, so only here do they replace the
  // global values.
  if (g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_PARTIAL) {
    g_dRotaryStartAngle = FieldValue(m_strStartAngle);
    g_dRotaryEndAngle = FieldValue(m_strEndAngle);
    g_dRotaryRadius = FieldValue(m_strTabletRadius);
  }
  // The margin is taken only where the page shows it.
  if (visible(IDC_MARGIN)) g_camSettings.RotaryOffset = FieldValue(m_strMargin);
  if (wizard::AppendRotaryRecords(doc(), m_fields) == 0) {
    say(wizard::kRecordsFull);
    return -1;
  }
  // With one tool the plug-in's OD record is the rotary finishing one whenever the
  // ring style is RING_TWO_FACES_FULL, whatever the passes.
  if (g_nMachiningType != MACHINING_3D && g_nRingStyle == RING_TWO_FACES_FULL && m_fields.toolCount == 0)
    doc().m_meshOps[static_cast<std::size_t>(doc().m_nMeshOps)].type = MESHOP_ROTARY_TOOL2;
  return 0;
}

int CODToolPP::OnWizardBack() {
  // Only a ring drops its tool records here; for 3-D and rotary work Back leaves them in place.
  if (g_nMachiningType == MACHINING_RING) RemoveRecordsOnBack(doc(), STEP_TOOLS);
  return 0;
}
