#include "wizard/step_graph.h"

#include "model/document_hooks.h"
#include "model/wizard_state.h"

bool TwoSidedRing() { return g_nMachiningType == MACHINING_RING && g_nRingStyle > RING_ROTARY_ONLY; }

int NextStep(int step) {
  const int t = g_nMachiningType;
  const int r = g_nRingStyle;
  switch (step) {
    case 1:
      return 3;
    case 3:
      return 2;
    case 2:
      return t == MACHINING_RING ? (r == RING_ROTARY_ONLY ? 14 : 11) : 4;
    // Step 4 is reached with 3-D and rotary milling only; its branch to the older
    // roughing step is never taken.
    case 4:
      return 12;
    case 14:
      return 12;
    case 11:
      return 13;
    case 13:
      return 12;
    case 12:
      return 9;
    case 9:
      return 10;
    default:
      return 0;
  }
}

int BackStep(int step) {
  const int t = g_nMachiningType;
  const int r = g_nRingStyle;
  switch (step) {
    case 3:
      return 1;
    case 2:
      return 3;
    case 4:
      return 2;
    case 14:
      return 2;
    case 11:
      return 2;
    case 13:
      return 11;
    case 12:
      return t < MACHINING_RING ? 4 : (r == RING_ROTARY_ONLY ? 14 : 13);
    case 9:
      return 12;
    case 10:
      return 9;
    default:
      return 0;
  }
}

void ShowStep(int n) { GetDocumentHooks().show_step_view(n); }

std::string_view CalculationTitle() { return TwoSidedRing() ? kTitleCalculation7 : kTitleCalculation6; }
