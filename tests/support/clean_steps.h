// Registers the reset of the wizard step views' shared fields with the clean start
// (clean_state.h).
#pragma once

#include "tests/support/clean_state.h"
#include "wizard/steps/step_view.h"

namespace testsupport {

inline const RegisteredReset kStepFormsReset{[] { g_stepForms.reset(); }};

}  // namespace testsupport
