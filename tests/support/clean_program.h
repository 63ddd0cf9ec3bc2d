// Registers the desktop program's whole reset list with the clean start
// (clean_state.h): every layer it links, as its start resets them.
#pragma once

#include "app/karatool/program_resets.h"
#include "tests/support/clean_state.h"

namespace testsupport {

inline const RegisteredReset kProgramStateResets{karatool::kProgramResets};

}  // namespace testsupport
