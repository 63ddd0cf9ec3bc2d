#include "platform/qt/x11_lock_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace qtui {
namespace {

// The light of the indicator of that name; false when the keyboard has none.
bool named_light(Display* d, const char* name) {
  Bool on = False;
  const Atom atom = XInternAtom(d, name, True);
  if (atom == None || !XkbGetNamedIndicator(d, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on == True;
}

}  // namespace

std::optional<ui::LockKeys> x11_lock_keys(void* display) {
  auto* d = static_cast<Display*>(display);
  if (!d) return std::nullopt;
  int opcode = 0, event = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
  if (!XkbQueryExtension(d, &opcode, &event, &error, &major, &minor)) return std::nullopt;
  return ui::LockKeys{named_light(d, "Caps Lock"), named_light(d, "Num Lock"), named_light(d, "Scroll Lock")};
}

}  // namespace qtui
