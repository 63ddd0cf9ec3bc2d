// The 2-D toolpath engine's process-wide state as a whole: the working lists and values
// of the paths, the offsets and loop processes, the profile and the pocket engine.
#pragma once

#include "platform/win/state_reset.h"

// Frees what the 2-D engine owns and puts every one of its globals back as the program
// starts. The lists the view owns (engine input, output, chain) are forgotten, not freed.
void ResetEngineState();
inline constexpr StateReset kEngineReset{&ResetEngineState, nullptr};
