// Steps 5 to 8: roughing and finishing steps that the wizard creates and initialises
// but never shows; their initialisation still sets what the older road set.
#include "engine/mesh/mesh_state.h"
#include "model/cam_settings.h"
#include "wizard/step_graph.h"
#include "wizard/step_views.h"
#include "wizard/steps/side_bars.h"
#include "wizard/steps/step_form_ids.h"

namespace {
using namespace step_ids::older;
}  // namespace

// Builds four step views, each of which stores itself in its global pointer on construction. When
// initialised, the three finishing views clear g_bColumnPasses and set both two-button radio
// groups to their first button; step 7 also shows the rotary offset from the settings.
CSideBar5::CSideBar5() : CStepView(STEP_ROUGHING, step_ids::kRoughingForm) { g_pSideBar5 = this; }

CSideBar6::CSideBar6() : CStepView(STEP_FINISHING, step_ids::kFinishingForm) { g_pSideBar6 = this; }
void CSideBar6::OnInitialUpdate() {
  // The flag is a global, so this write reaches beyond the form. Steps 7 and 8 write the same 0,
  // so the order in which they initialise makes no difference.
  g_bColumnPasses = 0;
  check_radio(kParallel, kParallel + 1, kParallel);
  check_radio(kDirection1, kDirection1 + 1, kDirection1);
}

CSideBar7::CSideBar7() : CStepView(STEP_ROTARY_FINISHING, step_ids::kRotaryFinishingForm) { g_pSideBar7 = this; }
void CSideBar7::OnInitialUpdate() {
  g_bColumnPasses = 0;
  check_radio(kParallel, kParallel + 1, kParallel);
  check_radio(kDirection1, kDirection1 + 1, kDirection1);
  OnSettingsChanged();
}
void CSideBar7::OnSettingsChanged() { set_text(kRotaryOffset, FieldText(g_camSettings.RotaryOffset)); }

CSideBar8::CSideBar8() : CStepView(STEP_RING_FINISHING, step_ids::kRingFinishingForm) { g_pSideBar8 = this; }
void CSideBar8::OnInitialUpdate() {
  g_bColumnPasses = 0;
  check_radio(kParallel, kParallel + 1, kParallel);
  check_radio(kDirection1, kDirection1 + 1, kDirection1);
}
