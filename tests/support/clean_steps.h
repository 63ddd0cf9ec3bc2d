// Registers the wizard step views' row of the reset list with the clean start
// (clean_state.h): their shared fields, the dialogs and the step window lookup the
// program installs.
#pragma once

#include "tests/support/clean_state.h"
#include "wizard/steps/step_view.h"

namespace testsupport {

inline const RegisteredReset kStepViewStateReset{kStepViewReset};

}  // namespace testsupport
