// The program's dialogs' one reset and its row of a reset list
// (platform/win/state_reset.h).
#pragma once

#include "platform/win/state_reset.h"

// Puts the dialogs' state back as the program starts: the hole pattern kept between
// runs of the hole wizard, the new group's name and the entity the property dialogs
// show. All of it outlives a document, as the hole pattern always has.
void ResetDialogState();
inline constexpr StateReset kDialogReset{&ResetDialogState, nullptr};
