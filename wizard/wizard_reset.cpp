/*
 * Clears the calculation run first, then the step view pointers.
 */
#include "wizard/wizard_reset.h"

#include "wizard/calculation.h"
#include "wizard/step_views.h"

void ResetWizardLogicState() {
  wizard::g_calculationRun.reset();
  g_stepViews.reset();
}
