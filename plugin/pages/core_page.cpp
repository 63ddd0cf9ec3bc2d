// The core and supports page of ring styles 1 and 2: the tablet, its core and supports.
#include "plugin/wizard_sheets.h"

#include <cmath>
#include <optional>

#include "model/placement.h"
#include "model/wizard_state.h"
#include "platform/ui/services.h"
#include "platform/win/display_lists.h"
#include "platform/win/program_folder.h"
#include "plugin/pages/page_support.h"
#include "wizard/placement_step.h"
#include "wizard/stock_steps.h"

using namespace ktrhino;
using namespace plugin_pages;

CCorePP::CCorePP() : CWizardPage(IDD_CORE, IDC_STEP_CAPTION) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(IDC_STEP_CAPTION, m_strStepCaption);
    dx.text(IDC_SUPPORT_WIDTH, m_form.supportWidth);
    dx.text(IDC_SUPPORT_THICKNESS, m_form.supportThickness);
    dx.text(IDC_SUPPORT_ANGLE, m_form.angle);
    dx.text(IDC_SUPPORT_COUNT, m_form.count);
    dx.text(IDC_CORE_FILE, m_form.coreFileName);
    dx.text(IDC_INNER_DIAMETER, m_form.innerDiameter);
    ExchangeStockFields(dx, m_form);
    dx.check(IDC_NO_CORE, m_form.noCore);
  });
  BindStockPageButtons(
      *this, [this] { OnInitDialog(); }, [this] { Apply(); },
      [this] {
        RingStockRectangular(doc(), m_form);
        // The support count and angle can be edited only while the stock is not rectangular.
        for (int id : {IDC_SUPPORT_COUNT_LABEL, IDC_SUPPORT_COUNT, IDC_SUPPORT_ANGLE_LABEL, IDC_SUPPORT_ANGLE})
          enable(id, !m_form.rectangular);
        EnglishLabels(m_form);
        update_data(false);
        m_preview.Repaint();
      });
  on_click(IDC_NO_CORE, [this] {
    update_data(true);
    RingStockNoCore(doc(), m_form);
    enable(IDC_CORE_FILE, !m_form.noCore);
    enable(IDC_BROWSE_CORE, !m_form.noCore);
    if (m_form.noCore) {
      // The fields change before Apply, which works from the form and would otherwise still use
      // the old core.
      TakeNoCoreFields();
      // The core goes at once: the preview and the passes never see one while the box
      // is ticked.
      Apply();
      // Set after Apply so that it has the last word; 9.0 is half the inner diameter of 18.0 shown
      // in the field.
      doc().m_stockRadius2 = 9.0;
    }
    update_data(false);
  });
  on_click(IDC_BROWSE_CORE, [this] {
    win::FileDialogRequest request;
    request.default_ext = "stl";
    request.filter = "STL File (*.stl)|*.stl||";
    request.folder = g_szAppDir + kCoresFolder;
    // A cancelled dialog gives no path, and nothing on the page or in the document changes.
    if (const std::optional<std::string> path = ui::choose_file(request)) {
      // Reads pending edits first, because the write after the new core is chosen would otherwise
      // replace them with old values.
      update_data(true);
      RingStockChooseCore(doc(), m_form, *path);
      update_data(false);
      m_preview.Repaint();
    }
  });
}

void CCorePP::OnInitDialog() {
  g_bRectangularStock = 0;
  m_preview.Create(*this, 200);
  m_form.coreAndSupports = 1;
  m_form.angle = "0.0";
  m_form.count = "6";
  RingStockInit(doc(), m_form);
  // The partial two-face style starts without a core, the others with one; RingStockNoCore then
  // brings the form and document into line with the box.
  m_form.noCore = g_nRingStyle == RING_TWO_FACES_PARTIAL ? 1 : 0;
  RingStockNoCore(doc(), m_form);
  if (g_nRingStyle == RING_TWO_FACES_PARTIAL) {
    TakeNoCoreFields();
    doc().m_stockRadius2 = 9.0;
  }
  enable(IDC_CORE_FILE, m_form.coreFileEnabled);
  enable(IDC_BROWSE_CORE, m_form.coreFileEnabled);
}

bool CCorePP::OnSetActive() {
  SetButtons(ui::wizard::back | ui::wizard::next);
  CKaratoolDoc& d = doc();
  d.m_bShowModel = 1;
  // The model is turned once per visit. Next and Back both clear the flag, so coming here again
  // from either side turns it anew, while activating the page twice does not add another 90
  // degrees.
  if (!m_turned) {
    // The ring stands on its face while its tablet is defined.
    const double x = d.m_maxZ - std::abs(d.m_minZ);
    TurnModelAboutY(d, 90.0, LIST_MODEL);
    d.m_stockOffsetX = x / 2;
    m_turned = true;
    m_form.label1 = "Cut-Out Diameter:";
    // The document stores a radius and the page shows a diameter: 15 appears as 30.
    m_form.length = FieldText(2 * d.m_stockRadius);
    m_form.label2 = "Material Thickness:";
    m_form.width = FieldText(d.m_maxZ - d.m_minZ);
    m_form.label3 = "X Shift:";
    m_form.height = FieldText(d.m_stockOffsetX);
    // The new texts must reach the controls before the read below, or that read would bring the
    // old ones back into the form.
    update_data(false);
  }
  update_data(true);
  Apply();
  m_preview.Activate();
  return true;
}

// Works from m_form, so callers read the controls first; the form is then written back to show
// what the document took.
void CCorePP::Apply() {
  RingStockApply(doc(), m_form);
  update_data(false);
  // The tablet, core and supports may reach beyond the model the view was fitted to.
  if (m_preview.created()) m_preview.Refit();
  m_preview.Repaint();
}

int CCorePP::OnWizardNext() {
  update_data(true);
  // The sizes are checked first, then the fit around the model. Either refusal returns -1 before
  // the document is touched, and the model stays turned.
  if (!StockSizesAccepted({m_form.label1, m_form.label2, m_form.label3}, {m_form.length, m_form.width, m_form.height},
                          true, kPlugInWizard) ||
      !StockAroundModelAccepted(doc(), {m_form.label1, m_form.label2, m_form.label3},
                                {m_form.length, m_form.width, m_form.height}, kPlugInWizard))
    return -1;
  CalculationFields ignored;
  RingStockNext(doc(), m_form, ignored);
  g_bCoreAndSupports = 1;
  m_turned = false;
  return 0;
}

int CCorePP::OnWizardBack() {
  // The placement page shows the model as the user left it there.
  RingStockBack(doc(), m_form);
  m_turned = false;
  return 0;
}

// Changes only the form; the callers set the matching stock radius of 9.0 and write the fields to
// the page.
void CCorePP::TakeNoCoreFields() {
  m_form.coreFileName = "None";
  m_form.innerDiameter = "18.0";
}
