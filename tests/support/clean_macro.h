// Registers the macro interpreter's reset with the clean start (clean_state.h).
#pragma once

#include "post/macro.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kMacroStateReset{&ResetMacroState};

}  // namespace testsupport
