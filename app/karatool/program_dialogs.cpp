#include "app/karatool/program_dialogs.h"

#include "app/dialogs/advanced_dialogs.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/dialogs/standard_dialog.h"
#include "app/karatool/main_frame.h"
#include "platform/win/message_box.h"
#include "wizard/calculation.h"
#include "wizard/step_views.h"
#include "wizard/steps/side_bars.h"
#include "wizard/steps/step_view.h"

namespace karatool {

namespace {

bool SmallButtons() { return g_bSmallButtons != 0; }

// A saved OK has set g_units: the model step's unit radios follow it.
void ModelStepUnits(int /*units*/) {
  if (g_pSideBar) g_pSideBar->OnSettingsChanged();
}

}  // namespace

void InstallProgramDialogs() {
  g_wizardDialogs.limits = [](ui::Window* parent) { return CAdvancedLimitsDlg(parent).DoModal() == win::IDOK; };
  g_wizardDialogs.rotary = [](ui::Window* parent) { return CAdvancedRotaryDlg(parent).DoModal() == win::IDOK; };
  g_wizardDialogs.roughing = [](ui::Window* parent) { return CAdvancedRoughingDlg(parent).DoModal() == win::IDOK; };
  CStandardDialog::SetSmallButtonsQuery(SmallButtons);
  CPreferencesDlg::SetModelStepUnitsHook(ModelStepUnits);
}

void RemoveProgramDialogs() {
  g_wizardDialogs.reset();
  CStandardDialog::SetSmallButtonsQuery(nullptr);
  CPreferencesDlg::SetModelStepUnitsHook(nullptr);
}

bool RunPreferences() {
  if (wizard::CalculationRunning()) return false;
  CPreferencesDlg dlg;
  if (dlg.DoModal() != win::IDOK) return false;
  // The dialog has updated the settings, the model step's radios and the views.
  SettingsChangedSteps();
  return true;
}

}  // namespace karatool
