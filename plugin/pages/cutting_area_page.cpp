// The cutting-area page: the stock as a block or a cylinder around the model.
#include "plugin/wizard_sheets.h"

#include "app/dialogs/advanced_dialogs.h"
#include "model/wizard_state.h"
#include "platform/win/display_lists.h"
#include "plugin/pages/page_support.h"
#include "wizard/mesh_records.h"
#include "wizard/step_graph.h"
#include "wizard/stock_steps.h"

using namespace ktrhino;
using namespace plugin_pages;

CMatFacePP::CMatFacePP() : CWizardPage(IDD_CUTTING_AREA, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    ExchangeStockFields(dx, m_form);
  });
  BindStockPageButtons(
      *this, [this] { OnInitDialog(); }, [this] { Apply(); },
      [this] {
        Fill();
        Apply();
      });
  on_click(IDC_ADVANCED, [this] {
    CAdvancedLimitsDlg dlg;
    dlg.DoModal();
    Fill();
    Apply();
  });
}

void CMatFacePP::OnInitDialog() {
  m_form.rectangular = g_bRectangularStock;
  if (g_nMachiningType == MACHINING_3D) {
    show(IDC_RECTANGULAR);
    enable(IDC_RECTANGULAR);
  }
  m_preview.Create(*this, 200);
  // The plug-in's stock is the whole model: no depth below it.
  BlockStockSetDepthMode(m_form, 0);
}

bool CMatFacePP::OnSetActive() {
  SetButtons(ui::wizard::back | ui::wizard::next);
  CKaratoolDoc& d = doc();
  d.m_bShowModel = 1;
  d.m_bShowStock = 1;
  CompileModelKeepingStock(d, LIST_MODEL);
  // The fields are filled from the document as it now stands, so the page's Apply
  // writes what the user sees.
  update_data(true);
  Fill();
  Apply();
  m_preview.Activate();
  return true;
}

void CMatFacePP::Fill() {
  BlockStockFill(doc(), m_form);
  EnglishLabels(m_form);
  const bool third = g_bRectangularStock || g_nMachiningType != MACHINING_3D;
  show(IDC_STOCK_LABEL_3, third);
  show(IDC_STOCK_VALUE_3, third);
  show(IDC_ADVANCED, g_bRectangularStock != 0);
  update_data(false);
}

void CMatFacePP::Apply() {
  BlockStockApply(doc(), m_form);
  update_data(false);
  m_preview.Repaint();
}

int CMatFacePP::OnWizardNext() {
  // The stock goes to the passes as it stands; the floor and the filling below it are
  // the placement page's and the settings' (Apply has fitted the floor to the stock).
  update_data(true);
  const bool third = g_bRectangularStock || g_nMachiningType != MACHINING_3D;
  if (!StockSizesAccepted({m_form.label1, m_form.label2, m_form.label3}, {m_form.length, m_form.width, m_form.height},
                          third, kPlugInWizard) ||
      !StockAroundModelAccepted(doc(), {m_form.label1, m_form.label2, m_form.label3},
                                {m_form.length, m_form.width, m_form.height}, kPlugInWizard))
    return -1;
  g_dStockWidth = FieldValue(m_form.width);
  g_dRotaryRadius = FieldValue(m_form.length) / 2;
  doc().m_stockRadius2 = 0;
  doc().m_bShowStock = 0;
  return 0;
}

int CMatFacePP::OnWizardBack() {
  RemoveRecordsOnBack(doc(), STEP_CALCULATION);  // the records the tool page appended, as the program's step 9
  return 0;
}
