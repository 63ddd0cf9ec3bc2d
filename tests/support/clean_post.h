// Registers the post state's row of the reset list with the clean start (clean_state.h).
#pragma once

#include "post/post_reset.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kPostStateReset{kPostReset};

}  // namespace testsupport
