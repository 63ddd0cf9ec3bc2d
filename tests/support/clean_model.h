// Registers the model's and the wizard's resets with the clean start (clean_state.h).
#pragma once

#include "model/document_state.h"
#include "model/wizard_state.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kModelStateReset{[] {
  ResetModelState();
  ResetWizardState();
}};

}  // namespace testsupport
