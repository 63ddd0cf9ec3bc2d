// The lock keys' lights of an X display, through the X keyboard extension. Kept apart
// from the Qt code: the X headers define names (Status, None, Bool ...) that clash
// with Qt's and the layer's.
#pragma once

#include <optional>

#include "platform/ui/services.h"

namespace qtui {

// `display` is an Xlib Display*; nullopt when it is null or has no keyboard extension.
std::optional<ui::LockKeys> x11_lock_keys(void* display);

}  // namespace qtui
