// The tube stock page of ring style 0: the tube, its margin and supports.
#include "plugin/wizard_sheets.h"

#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "platform/win/display_lists.h"
#include "platform/win/numbers.h"
#include "plugin/pages/page_support.h"
#include "wizard/mesh_records.h"
#include "wizard/stock_steps.h"

using namespace ktrhino;
using namespace plugin_pages;

namespace {

// "%.2f mm" or "%.3f" and the inch sign, by the document's unit.
std::string UnitText(double v) { return g_units == UNITS_MM ? win::format("%.2f mm", v) : win::format("%.3f \"", v); }
std::string UnitField(double v) { return g_units == UNITS_MM ? win::format("%.2f", v) : win::format("%.3f", v); }

// The supports' fields and Apply, enabled while "Insert Supports" is ticked.
constexpr int kSupportControls[] = {IDC_SUPPORT_WIDTH_LABEL,
                                    IDC_SUPPORT_WIDTH,
                                    IDC_SUPPORT_THICKNESS_LABEL,
                                    IDC_SUPPORT_THICKNESS,
                                    IDC_INNER_DIAMETER_LABEL,
                                    IDC_INNER_DIAMETER,
                                    IDC_SUPPORT_COUNT_LABEL,
                                    IDC_SUPPORT_COUNT,
                                    IDC_SUPPORT_ANGLE_LABEL,
                                    IDC_SUPPORT_ANGLE,
                                    IDC_APPLY};

}  // namespace

CMatODPP::CMatODPP() : CWizardPage(IDD_TUBE_STOCK, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_TUBE_DIAMETER, m_form.tubeDiameter);
    dx.text(IDC_MARGIN, m_form.margin);
    dx.text(IDC_RING_THICKNESS, m_form.thickness);
    dx.text(IDC_OUTER_DIAMETER, m_form.outerDiameter);
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    dx.check(IDC_INSERT_SUPPORTS, m_form.useSupports);
    dx.text(IDC_SUPPORT_WIDTH, m_form.supportWidth);
    dx.text(IDC_SUPPORT_THICKNESS, m_form.supportThickness);
    dx.text(IDC_SUPPORT_ANGLE, m_form.angle);
    dx.text(IDC_SUPPORT_COUNT, m_form.count);
    dx.text(IDC_INNER_DIAMETER, m_form.innerDiameter);
  });
  on_init([this] { OnInitDialog(); });
  on_click(IDC_INSERT_SUPPORTS, [this] {
    update_data(true);
    for (int id : kSupportControls) enable(id, m_form.useSupports != 0);
    Apply();
  });
  on_click(IDC_APPLY, [this] {
    update_data(true);
    Apply();
  });
}

void CMatODPP::OnInitDialog() {
  m_preview.Create(*this, 225);
  set_picture(IDC_PAGE_PICTURE, IDB_TUBE_STOCK);
  TubeStockInit(m_form);
  m_form.tubeDiameter = UnitField(33.0);
  for (int id : kSupportControls) enable(id, false);
  // Shown at once: the activation reads the page back, and an empty field would be a
  // tube of no size (the rapid height and the roughing's top come from it).
  update_data(false);
}

bool CMatODPP::OnSetActive() {
  SetButtons(ui::wizard::back | ui::wizard::next);
  CKaratoolDoc& d = doc();
  d.m_bShowModel = 1;
  d.m_bShowStock = 0;
  CompileModelKeepingStock(d, LIST_MODEL);
  update_data(true);
  Refresh();
  m_preview.Activate();
  return true;
}

void CMatODPP::Refresh() {
  // The read-outs follow the document at every activation; the margin follows the
  // setting (the preferences may have changed it).
  const CKaratoolDoc& d = doc();
  m_form.thickness = UnitText(d.m_maxX - d.m_minX);
  m_form.outerDiameter = UnitText(2 * d.m_stockRadius);
  m_form.margin = UnitField(g_camSettings.RotaryOffset);
  update_data(false);
}

void CMatODPP::Apply() {
  TubeStockApply(doc(), m_form);
  update_data(false);
  m_preview.Repaint();
}

void CMatODPP::OnSettingsChanged() {
  update_data(true);
  m_form.margin = UnitField(g_camSettings.RotaryOffset);
  update_data(false);
}

int CMatODPP::OnWizardNext() {
  update_data(true);
  if (!TubeStockAccepted(m_form, kPlugInWizard)) return -1;
  // The calculation page takes its rapid height from the stock when it is shown.
  CalculationFields ignored;
  TubeStockNext(doc(), m_form, ignored);
  return 0;
}

int CMatODPP::OnWizardBack() {
  RemoveTrailingMeshOperations(doc(), {MESHOP_ROTARY_TOOL1, MESHOP_ROTARY_TOOL2});
  return 0;
}
