/*
 * Decides which step follows or precedes another. No history is kept: both directions are worked
 * out from the machining type and ring style at the moment of the call, so Back retraces Next only
 * while those two stay the same. A two-sided ring passes through one extra step, the face tools,
 * which is why its calculation title carries a higher number.
 */
#include "wizard/step_graph.h"

#include "model/document_hooks.h"
#include "model/wizard_state.h"

// The type is tested too, because a two-faced ring style can remain set after another type is
// chosen.
bool TwoSidedRing() { return g_nMachiningType == MACHINING_RING && g_nRingStyle > RING_ROTARY_ONLY; }

int NextStep(int step) {
  const int t = g_nMachiningType;
  const int r = g_nRingStyle;
  switch (step) {
    case STEP_MODEL:
      return STEP_MACHINING_TYPE;
    case STEP_MACHINING_TYPE:
      return STEP_PLACEMENT;
    case STEP_PLACEMENT:
      // Ring milling goes to 14 with style 0 and to 11 with styles 1 and 2; other types go to 4.
      return t == MACHINING_RING ? (r == RING_ROTARY_ONLY ? STEP_TUBE_STOCK : STEP_RING_STOCK) : STEP_BLOCK_STOCK;
    // Step 4 is reached with 3-D and rotary milling only; its branch to the older
    // roughing step is never taken.
    case STEP_BLOCK_STOCK:
      return STEP_TOOLS;
    case STEP_TUBE_STOCK:
      return STEP_TOOLS;
    case STEP_RING_STOCK:
      return STEP_FACE_TOOLS;
    case STEP_FACE_TOOLS:
      return STEP_TOOLS;
    case STEP_TOOLS:
      return STEP_CALCULATION;
    case STEP_CALCULATION:
      return STEP_NC_FILES;
    default:
      return 0;
  }
}

int BackStep(int step) {
  const int t = g_nMachiningType;
  const int r = g_nRingStyle;
  switch (step) {
    case STEP_MACHINING_TYPE:
      return STEP_MODEL;
    case STEP_PLACEMENT:
      return STEP_MACHINING_TYPE;
    case STEP_BLOCK_STOCK:
      return STEP_PLACEMENT;
    case STEP_TUBE_STOCK:
      return STEP_PLACEMENT;
    case STEP_RING_STOCK:
      return STEP_PLACEMENT;
    case STEP_FACE_TOOLS:
      return STEP_RING_STOCK;
    case STEP_TOOLS:
      // Relies on MACHINING_RING being the highest type value.
      return t < MACHINING_RING ? STEP_BLOCK_STOCK : (r == RING_ROTARY_ONLY ? STEP_TUBE_STOCK : STEP_FACE_TOOLS);
    case STEP_CALCULATION:
      return STEP_TOOLS;
    case STEP_NC_FILES:
      return STEP_CALCULATION;
    default:
      return 0;
  }
}

void ShowStep(int n) { GetDocumentHooks().show_step_view(n); }

std::string_view CalculationTitle() { return TwoSidedRing() ? kTitleCalculation7 : kTitleCalculation6; }
