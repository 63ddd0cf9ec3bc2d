// The wizard's steps and the road through them. Step numbers are those of the main
// frame's ShowStepView: 1 model, 3 machining type, 2 placement, 4 block or cylinder
// stock, 14 tube stock (ring milling, rotary only), 11 two-sided ring stock, 13 face
// tools, 12 rotary or 3-D tools, 9 calculation, 10 NC files. Steps 5 to 8 exist but
// no road leads to them.
#pragma once

#include <string_view>

inline constexpr int kWizardSteps = 14;

// The steps by the number ShowStepView takes.
enum WizardStep : int {
  STEP_MODEL = 1,
  STEP_PLACEMENT = 2,
  STEP_MACHINING_TYPE = 3,
  STEP_BLOCK_STOCK = 4,
  STEP_ROUGHING = 5,
  STEP_FINISHING = 6,
  STEP_ROTARY_FINISHING = 7,
  STEP_RING_FINISHING = 8,
  STEP_CALCULATION = 9,
  STEP_NC_FILES = 10,
  STEP_RING_STOCK = 11,
  STEP_TOOLS = 12,
  STEP_FACE_TOOLS = 13,
  STEP_TUBE_STOCK = 14,
};
static_assert(STEP_TUBE_STOCK == kWizardSteps);

// Ring milling with two faces (ring styles 1 and 2): the model stands with its ring
// axis vertical while the stock is defined.
bool TwoSidedRing();

// The step that Next or Back of `step` leads to, by g_nMachiningType and
// g_nRingStyle; 0 when the step has no such button. Step 4's Next leads to step 12
// for every kind the machining-type step offers.
int NextStep(int step);
int BackStep(int step);

// Asks the main frame to show step n (the document's hooks).
void ShowStep(int n);

// Titles that steps give to later steps.
inline constexpr std::string_view kTitleToolStep = "Passo 5  - Selezione utensile";
inline constexpr std::string_view kTitleRotaryToolsAfterFaces = "Passo 6 - Utensili parte rotativa";
inline constexpr std::string_view kTitleNcAfterFaces = "Passio 8 - Creazione del file NC";
inline constexpr std::string_view kTitleCalculation6 = "Passo 6 - Calcolo percorso";
inline constexpr std::string_view kTitleCalculation7 = "Passo 7 - Calcolo percorso";
inline constexpr std::string_view kTitleNc7 = "Passo 7 - Creazione file NC";
inline constexpr std::string_view kTitleFaceTools = "Passo 5 - Selezione utensili lati D/S";
// The calculation step's title after the rotary or 3-D tool step's Next.
std::string_view CalculationTitle();
