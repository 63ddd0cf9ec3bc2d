// A left click at a point of the X server's screen, through XTest, as the user makes
// it. Include last: Xlib's macros (None, Status, Bool ...) clash with other headers.
#pragma once

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace testsupport {

inline void click_at(int x, int y) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  XCloseDisplay(d);
}

}  // namespace testsupport
