// The wizard logic's one reset and its row of a reset list (platform/win/state_reset.h).
#pragma once

#include "platform/win/state_reset.h"

// Puts the wizard logic's state back as the program starts: no calculation running, no
// step view known (each step view sets its pointer as it is built). All of it outlives
// a document: the step views outlive it.
void ResetWizardLogicState();
inline constexpr StateReset kWizardLogicReset{&ResetWizardLogicState, nullptr};
