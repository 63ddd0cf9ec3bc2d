// The calculation page: the passes computed and their toolpaths shown.
#include "plugin/wizard_sheets.h"

#include <algorithm>

#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "platform/ui/services.h"
#include "platform/win/display_lists.h"
#include "platform/win/message_box.h"
#include "plugin/pages/page_support.h"

using namespace ktrhino;
using namespace plugin_pages;

namespace {

// The shared calculation's Back empties the combo to the desktop program's entry 0;
// the page shows its own.
std::string English(const std::string& entry) {
  return entry == wizard::kHideToolpathItalian ? std::string(wizard::kHideToolpath) : entry;
}

}  // namespace

// Keeps a reference to the OD tool page, whose angle and tablet radius texts OnCalculate reads, so
// that page must live as long as this one.
CCalculatePP::CCalculatePP(CODToolPP& tools) : CWizardPage(IDD_CALCULATE, IDC_STEP_CAPTION), m_tools(tools) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.radio(IDC_TOP_OF_MATERIAL, m_nZZero);
    dx.text(IDC_RAPID_HEIGHT, m_strRapidHeight);
    dx.check(IDC_SHOW_MODEL, m_bShowModel);
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    dx.check(IDC_DUPLICATE_SIDE, m_bDuplicate);
  });
  on_init([this] { OnInitDialog(); });
  // The three Z zero buttons need consecutive ids: the offset k from IDC_TOP_OF_MATERIAL is the
  // choice passed on.
  for (int k = 0; k < 3; ++k) on_click(IDC_TOP_OF_MATERIAL + k, [this, k] { OnZZero(k); });
  on_click(IDC_SHOW_MODEL, [this] {
    update_data(true);
    doc().m_bShowModel = static_cast<std::uint8_t>(m_bShowModel);
    m_preview.Repaint();
  });
  on_sel_change(IDC_TOOLPATH, [this] { OnToolpath(); });
  on_click(IDC_CALCULATE, [this] { OnCalculate(); });
}

void CCalculatePP::OnInitDialog() {
  // Makes the next OnSetActive compile the model; OnWizardNext clears it, so a return from the
  // following page keeps the preview as it was.
  m_bPreview = true;
  doc().m_bShowModel = 1;
  // Duplicating a side is offered only where two faces are cut: front and back milling, or a ring
  // style with faces.
  show(IDC_DUPLICATE_SIDE, (g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_FRONT_BACK) ||
                               (g_nMachiningType == MACHINING_RING && g_nRingStyle != RING_ROTARY_ONLY));
  const bool zZero = g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE;
  set_picture(IDC_Z_ZERO_PICTURE, IDB_Z_ZERO);
  for (int id : {IDC_Z_ZERO_GROUP, IDC_Z_ZERO_PICTURE, IDC_TOP_OF_MATERIAL, IDC_BOTTOM_OF_MATERIAL, IDC_MODEL_ZERO})
    show(id, zZero);
  // Choice 0 is the top of the material, so the origin starts at the model's highest Z to agree
  // with the button.
  m_nZZero = 0;
  g_dZOrigin = doc().m_maxZ;
  // Rapids: above the top of the material for one-sided 3-D milling (its Z zero),
  // above the model for two sides, above the stock (the tube of a ring) around the
  // rotary axis: the main program's heights.
  m_strRapidHeight = wizard::ComputedSafeHeight(wizard::CurrentSafeHeightBasis(doc(), 0));
  // The clearance is read back from the field's text, so the document holds the same height that
  // the user sees.
  doc().m_clearanceZ = FieldValue(m_strRapidHeight);
  wizard::ResetCalculationStep(m_state);
  m_preview.Create(*this, 200);
  doc().m_nToolpathList = 0;
  ShowCombo();
}

bool CCalculatePP::OnSetActive() {
  SetButtons(ui::wizard::back | ui::wizard::next);
  doc().m_bShowModel = 1;
  if (m_bPreview) {
    CKaratoolDoc& d = doc();
    CompileModelKeepingStock(d, g_nRingStyle == RING_ROTARY_ONLY && g_nMachiningType == MACHINING_RING
                                    ? LIST_MODEL
                                    : LIST_MODEL_FIRST_STROKE);
    m_preview.Activate();
  }
  return true;
}

// Refills the combo from m_state and then writes the page's fields to the controls. OnCalculate
// therefore reads the controls before it gets here, or the user's edits would be overwritten.
void CCalculatePP::ShowCombo() {
  clear_items(IDC_TOOLPATH);
  for (const std::string& e : m_state.entries) add_item(IDC_TOOLPATH, English(e));
  set_selection(IDC_TOOLPATH, m_state.selected);
  enable(IDC_TOOLPATH, m_state.comboEnabled);
  update_data(false);
}

void CCalculatePP::OnZZero(int choice) {
  update_data(true);
  m_nZZero = choice;
  // The main program's heights: with the Z zero at the bottom, rapids clear the top of
  // the material above it.
  if (!g_camSettings.UseFixedClearHt)
    m_strRapidHeight = wizard::ComputedSafeHeight(wizard::CurrentSafeHeightBasis(doc(), choice));
  wizard::TakeZOrigin(doc(), choice);
  doc().m_clearanceZ = FieldValue(m_strRapidHeight);
  update_data(false);
}

void CCalculatePP::OnCalculate() {
  update_data(true);
  wizard::CalculationInputs in{m_strRapidHeight, m_bDuplicate != 0, m_tools.m_strStartAngle, m_tools.m_strEndAngle,
                               m_tools.m_strTabletRadius};
  {
    // The inner block ends the wait cursor as soon as the calculation returns, before the combo
    // and preview are refreshed.
    ui::WaitCursor wait;
    wizard::RunCalculation(doc(), in, m_state, wizard::kPlugInCalculationTexts);
  }
  ShowCombo();
  m_preview.Repaint();
}

void CCalculatePP::OnToolpath() {
  update_data(true);
  // A negative selection, which means no row is chosen, counts as row 0.
  wizard::SelectToolpathEntry(doc(), m_state, std::max(0, selection(IDC_TOOLPATH)));
  m_preview.Repaint();
}

int CCalculatePP::OnWizardNext() {
  update_data(true);
  // Row 0 is the entry that hides the toolpaths, so a calculated toolpath means at least two rows.
  // With fewer, -1 keeps the user on this page.
  if (item_count(IDC_TOOLPATH) < 2) {
    win::message_box(
        "Error:  You must press the \"Calculate\" button and create toolpath before continuing to the next step!", {},
        win::MB_OK);
    return -1;
  }
  // Height and Z zero are taken again because the field may have been edited since the last
  // calculation; the Z choice counts only for one-sided milling, where its buttons are shown.
  doc().m_clearanceZ = FieldValue(m_strRapidHeight);
  if (g_nMachiningType == MACHINING_3D && g_nSideMode == SIDE_ONE) wizard::TakeZOrigin(doc(), m_nZZero);
  m_bPreview = false;
  return 0;
}

int CCalculatePP::OnWizardBack() {
  // The next visit has to compile the model again, since the earlier pages may turn or change it.
  m_bPreview = true;
  doc().m_bShowToolpath = 0;
  wizard::CalculationBack(doc(), m_state);
  ShowCombo();
  return 0;
}
