// The placement page: turn, move or scale the model, or centre it.
#include "plugin/wizard_sheets.h"

#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/win/display_lists.h"
#include "platform/win/message_box.h"
#include "plugin/pages/page_support.h"
#include "wizard/placement_step.h"

using namespace ktrhino;
using namespace plugin_pages;

CRotMoveScalePP::CRotMoveScalePP() : CWizardPage(IDD_PLACEMENT, IDC_PLACEMENT_CAPTION) {
  m_form.xLabel = "X axis";
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_PLACEMENT_CAPTION, m_strStepCaption);
    dx.text(IDC_X_VALUE, m_form.x);
    dx.text(IDC_Y_VALUE, m_form.y);
    dx.text(IDC_Z_VALUE, m_form.z);
    dx.radio(IDC_ROTATE, m_form.mode);
    dx.text(IDC_X_LABEL, m_form.xLabel);
    dx.check(IDC_SCALE_INDEPENDENTLY, m_form.nonUniform);
  });
  on_init([this] { OnInitDialog(); });
  // The mode and apply buttons need consecutive ids, as the offset gives the mode or the axis, 0
  // to 2 for X, Y and Z.
  for (int m = 0; m < 3; ++m)
    on_click(IDC_ROTATE + m, [this, m] {
      // Read first, because SetMode ends by writing the form to the controls.
      update_data(true);
      SetMode(m);
    });
  for (int a = 0; a < 3; ++a) on_click(IDC_APPLY_X + a, [this, a] { OnApply(a); });
  on_click(IDC_CENTER_MODEL, [this] { OnCenter(); });
}

void CRotMoveScalePP::OnInitDialog() {
  m_preview.Create(*this, 200);
  SetMode(m_form.mode);
}

bool CRotMoveScalePP::OnSetActive() {
  SetButtons(ui::wizard::next);
  doc().m_bShowModel = 1;
  doc().m_bShowStock = 0;
  // Builds the list directly, without restoring saved extents as later pages do, so the extents
  // follow the model as it is placed here.
  doc().BuildModelDisplayList(LIST_MODEL, doc().m_geometry);
  m_preview.Activate();
  return true;
}

void CRotMoveScalePP::Fill() {
  // The shared form names the scale field "Scala"; any other text becomes "X axis". Since "Scale"
  // no longer matches, Fill must run only after PlacementSetMode has set the label afresh, as
  // SetMode does.
  m_form.xLabel = m_form.xLabel == "Scala" ? "Scale" : "X axis";
  enable(IDC_CENTER_MODEL, m_form.centreEnabled);
  show(IDC_SCALE_INDEPENDENTLY, m_form.nonUniformShown);
  for (int id : {IDC_Y_LABEL, IDC_Y_VALUE, IDC_APPLY_Y, IDC_Z_LABEL, IDC_Z_VALUE, IDC_APPLY_Z})
    enable(id, m_form.yzEnabled);
  update_data(false);
}

void CRotMoveScalePP::SetMode(int mode) {
  PlacementSetMode(m_form, mode);
  Fill();
}

void CRotMoveScalePP::OnApply(int axis) {
  update_data(true);
  // The preview is redrawn only when the change was accepted.
  if (PlacementApply(doc(), m_form, axis, kPlugInWizard)) m_preview.Repaint();
}

void CRotMoveScalePP::OnCenter() {
  if (win::message_box(kPlugInWizard.centreQuestion, kPlugInWizard.centreCaption, win::MB_YESNO) != win::IDYES) return;
  CentreModel(doc());
  m_preview.Repaint();
}

int CRotMoveScalePP::OnWizardNext() {
  update_data(true);
  const CKaratoolDoc& d = doc();
  const double x = d.m_maxX - d.m_minX;
  // A ring should have its smallest extent along X. Sizes 8, 30, 30 pass silently, while 30, 8, 30
  // bring up the question; Yes keeps the user here to turn the model, No goes on.
  if (g_nMachiningType == MACHINING_RING && (x > d.m_maxY - d.m_minY || x > d.m_maxZ - d.m_minZ) &&
      win::message_box(kPlugInWizard.ringNotAligned, {}, win::MB_YESNO) == win::IDYES)
    return -1;
  // Top and floor are taken on leaving, when the placement is final.
  g_dTopZ = d.m_maxZ;
  g_dFloorZ = d.m_minZ;
  return 0;
}
