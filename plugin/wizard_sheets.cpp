// The five wizard sheets, the choice of one by the kind of machining, and the wizard's run.
#include "plugin/wizard_sheets.h"

#include "app/common/help_document.h"
#include "app/dialogs/preferences_dialog.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "resources/ktrhino/wizard_ids.h"

using namespace ktrhino;

// Turns the chosen kind of machining into a wizard sheet and runs it. RunMachiningWizard() shows
// the chooser first, because MakeWizardSheet() picks the sheet class from the globals the chooser
// leaves. Each sheet class passes a title and a list from Pages() to the base constructor, which
// owns the pages and wires the shared buttons. The list order is also the numbering: the second of
// five pages reads "Step 2 of 5".
CWizardSheet::CWizardSheet(std::string_view title, std::vector<std::unique_ptr<CWizardPage>> pages)
    : ui::Sheet(title), m_pages(std::move(pages)) {
  set_wizard_mode(true);
  for (auto& p : m_pages) add_page(*p);
  const int n = static_cast<int>(m_pages.size());
  for (int i = 0; i < n; ++i)
    m_pages[static_cast<std::size_t>(i)]->m_strStepCaption = win::format("Step %d of %d", i + 1, n);
  add_sheet_button(IDC_PREFERENCES, "Preferences", 50);
  add_sheet_button(IDC_HELP, "Help", 50);
  on_init([this] { OnInitDialog(); });
  on_click(win::IDCANCEL, [this] { OnCancel(); });
  on_click(IDC_PREFERENCES, [this] {
    CPreferencesDlg dlg(this);
    dlg.DoModal();
    // The dialog's result is not looked at, so the page is told after Cancel as well. The cast
    // gives null, and the call is skipped, when no wizard page is active.
    if (auto* page = dynamic_cast<CWizardPage*>(active_page())) page->OnSettingsChanged();
    if (CPreviewGLWnd* p = CPreviewGLWnd::Current()) p->Repaint();
  });
  on_click(IDC_HELP, [] {
    // The plug-in folder's help document, shown by the desktop's viewer.
    OpenHelpDocument({"Karatool", "The help file %s does not exist.",
                      "No program of the desktop can open the help:\n%s"});
  });
}

// This body runs before m_pages is freed, so the window closes while the page objects still exist.
CWizardSheet::~CWizardSheet() {
  // The pages go before the sheet's window state.
  if (is_open()) destroy();
}

void CWizardSheet::OnInitDialog() {
  for (auto& p : m_pages)
    if (p->is_open()) p->update_data(false);
  if (m_pages.front()->is_open()) m_pages.front()->ShowStepCaption();
}

void CWizardSheet::OnCancel() {
  // The question comes up only when a pass has been computed; any answer but Yes leaves the sheet
  // open.
  if (!wizard::ComputedPassNames(*g_pDoc).empty() &&
      win::message_box(kDropToolpathsQuestion, "Karatool", win::MB_YESNO | win::MB_ICONWARNING) != win::IDYES)
    return;
  end(win::IDCANCEL);
}

namespace {

// The pages of the five-page sheets: placement, the stock page, tools, calculation and
// NC files; of the six-page ring sheets: placement, core and supports, face tools, OD
// tools, calculation and NC files. The sheet takes them over.
template <class... BeforeTools>
std::vector<std::unique_ptr<CWizardPage>> Pages() {
  std::vector<std::unique_ptr<CWizardPage>> pages;
  // The fold below adds the BeforeTools pages in template argument order: one argument gives five
  // pages in all, two give six.
  pages.push_back(std::make_unique<CRotMoveScalePP>());
  (pages.push_back(std::make_unique<BeforeTools>()), ...);
  auto od = std::make_unique<CODToolPP>();
  // The calculation page keeps a reference to the OD tool page. Moving the unique_ptr leaves the
  // page where it is, so the reference stays valid, but *od must be read before that move.
  auto calculate = std::make_unique<CCalculatePP>(*od);
  pages.push_back(std::move(od));
  pages.push_back(std::move(calculate));
  pages.push_back(std::make_unique<CPostPP>());
  return pages;
}

}  // namespace

CThreeAxisWizard::CThreeAxisWizard() : CWizardSheet("3 Axis Wizard", Pages<CMatFacePP>()) {}
CODCuttingWizard::CODCuttingWizard() : CWizardSheet("Rotary Wizard", Pages<CMatFacePP>()) {}
CRingTubeWizard::CRingTubeWizard() : CWizardSheet("Ring Tube Wizard", Pages<CMatODPP>()) {}
CThreeSidedWizard::CThreeSidedWizard() : CWizardSheet("3-Sided Ring Wizard", Pages<CCorePP, CLRFaceToolPP>()) {}
CTwoSidesFullODWizard::CTwoSidesFullODWizard() : CWizardSheet("Ring Tube Wizard", Pages<CCorePP, CLRFaceToolPP>()) {}

std::unique_ptr<CWizardSheet> MakeWizardSheet() {
  std::unique_ptr<CWizardSheet> sheet;
  if (g_nMachiningType == MACHINING_3D)
    sheet = std::make_unique<CThreeAxisWizard>();
  else if (g_nMachiningType == MACHINING_ROTARY)
    sheet = std::make_unique<CODCuttingWizard>();
  else if (g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_ROTARY_ONLY)
    sheet = std::make_unique<CRingTubeWizard>();
  else if (g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_PARTIAL)
    sheet = std::make_unique<CThreeSidedWizard>();
  else if (g_nMachiningType == MACHINING_RING && g_nRingStyle == RING_TWO_FACES_FULL)
    sheet = std::make_unique<CTwoSidesFullODWizard>();
  else
    return nullptr;
  // Reached only with a sheet made: ring milling with a style outside 0 to 2 returns null above
  // and leaves the flag as it was.
  g_bRectangularStock = g_nMachiningType == MACHINING_3D ? 1 : 0;
  return sheet;
}

void RunMachiningWizard() {
  CWizardTypeDlg chooser;
  // Cancel and a chooser that could not be shown (-1) both end the run here.
  if (chooser.DoModal() != win::IDOK) return;
  if (std::unique_ptr<CWizardSheet> sheet = MakeWizardSheet()) sheet->DoModal();
}
