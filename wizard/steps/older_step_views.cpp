// Steps 5 to 8: roughing and finishing steps that the wizard creates and initialises
// but never shows; their initialisation still sets what the Parts' older road set.
#include "engine/mesh/mesh_state.h"
#include "model/cam_settings.h"
#include "wizard/step_views.h"
#include "wizard/steps/side_bars.h"

namespace {
constexpr int kParallel = 365, kAlongX = 367, kRotaryOffset = 435;
}  // namespace

CSideBar5::CSideBar5() : CStepView(5, 203) { g_pSideBar5 = this; }

CSideBar6::CSideBar6() : CStepView(6, 204) { g_pSideBar6 = this; }
void CSideBar6::OnInitialUpdate() {
  g_bColumnPasses = 0;
  check_radio(kParallel, kParallel + 1, kParallel);
  check_radio(kAlongX, kAlongX + 1, kAlongX);
}

CSideBar7::CSideBar7() : CStepView(7, 205) { g_pSideBar7 = this; }
void CSideBar7::OnInitialUpdate() {
  g_bColumnPasses = 0;
  check_radio(kParallel, kParallel + 1, kParallel);
  check_radio(kAlongX, kAlongX + 1, kAlongX);
  OnSettingsChanged();
}
void CSideBar7::OnSettingsChanged() { set_text(kRotaryOffset, FieldText(g_camSettings.RotaryOffset)); }

CSideBar8::CSideBar8() : CStepView(8, 206) { g_pSideBar8 = this; }
void CSideBar8::OnInitialUpdate() {
  g_bColumnPasses = 0;
  check_radio(kParallel, kParallel + 1, kParallel);
  check_radio(kAlongX, kAlongX + 1, kAlongX);
}
