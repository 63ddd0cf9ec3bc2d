// Registers the post state's reset with the clean start (clean_state.h).
#pragma once

#include "post/nc_emitter.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kPostStateReset{&ResetPostState};

}  // namespace testsupport
