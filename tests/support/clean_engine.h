// Registers the 2-D engine's row of the reset list with the clean start (clean_state.h).
#pragma once

#include "engine/engine_reset.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kEngineStateReset{kEngineReset};

}  // namespace testsupport
