// The desktop program's reset list: the row of every layer it links, each once, in
// the order of the layers. main() runs its start resets before anything is built; the
// document runs its new-document resets at every new document (only the model's rows
// have any: the document's counters, prompt and pick switch, and the wizard's values).
#pragma once

#include "app/dialogs/dialogs_reset.h"
#include "app/karatool/application.h"
#include "app/view/karatool_view.h"
#include "engine/engine_reset.h"
#include "engine/mesh/mesh_state.h"
#include "evaluator/exprcalc.h"
#include "model/document_state.h"
#include "model/wizard_state.h"
#include "platform/win/state_reset.h"
#include "post/post_reset.h"
#include "wizard/steps/step_view.h"
#include "wizard/wizard_reset.h"

namespace karatool {

inline constexpr StateReset kProgramResets[] = {
    kPlatformReset,          // progress values, display lists
    kModelReset,             // new document: counters, prompt, pick switch
    kWizardReset,            // new document: the wizard's values
    kEngineReset,            // the 2-D engine
    kMeshEngineReset,        // the mesh engine
    kPostReset,              // the NC output
    kMacroReset,             // the macro interpreter
    VOLMAR::kExprcalcReset,  // the expression fields
    kWizardLogicReset,       // calculation mark, step view pointers
    kStepViewReset,          // step views' fields, dialogs, window lookup
    kViewReset,              // the 3-D view
    kDialogReset,            // hole pattern, entity dialogs
    kProgramReset,           // main window, command line, button size
};

}  // namespace karatool
