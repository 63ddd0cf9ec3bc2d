// Registers the model's and the wizard's rows of the reset list with the clean start
// (clean_state.h).
#pragma once

#include "model/document.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kModelStateReset{kModelResets};

}  // namespace testsupport
