// The post layer's rows of a reset list (platform/win/state_reset.h): the NC output's
// state and the macro interpreter's. Both outlive a document.
#pragma once

#include "platform/win/state_reset.h"
#include "post/macro.h"
#include "post/nc_emitter.h"

inline constexpr StateReset kPostReset{&ResetPostState, nullptr};
inline constexpr StateReset kMacroReset{&ResetMacroState, nullptr};
