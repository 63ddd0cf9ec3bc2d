// View windows: a control (Kind::View) that holds an OpenGL drawable. The backend owns
// its gl::Context (a toolkit OpenGL widget on screen, an offscreen context in the
// scripted backend) and delivers the view's events to the handlers bound with
// Window::on_view(id, ...):
//
//   on_view(kViewId, [this](const ui::ViewEvent& e) {
//     switch (e.kind) {
//       case ui::ViewEventKind::Size: view.OnSize(e.x, e.y); break;
//       case ui::ViewEventKind::Paint: view.OnPaint(*e.context); break;
//       case ui::ViewEventKind::ButtonDown: ...
//     }
//   });
//   ui::update_view(*this, kViewId);  // paint again soon
//
// A context may be replaced while the view lives (a window moved to a floating dock
// gets a new one): whoever draws keeps its state on the CPU and loads it at every
// paint; the display lists compile again by themselves (platform/gl/display_list_gl.h).
#pragma once

#include <cstdint>

#include "platform/ui/export.h"
#include "platform/ui/window.h"

namespace gl {
class Context;
}

namespace ui {

enum class ViewEventKind : std::uint8_t {
  Paint,        // draw into `context`, which is current; the backend shows it after
  Size,         // the client area is now x by y pixels (also once when it is created)
  ButtonDown,   // `button` went down at (x, y)
  ButtonUp,     // `button` went up at (x, y)
  DoubleClick,  // a second press of `button` in quick succession
  Move,         // the pointer moved to (x, y)
  Wheel,        // the wheel turned by `delta` (120 a notch, positive away from the user)
  KeyDown,      // `key` went down (repeats while held)
  KeyUp,        // `key` went up
  Cursor,       // the pointer entered the view: set its cursor (set_view_cursor)
};

enum class MouseButton : std::uint8_t { None, Left, Right, Middle };

// Key-state flags of mouse events: the buttons held after the event and the modifiers.
namespace mouse {
inline constexpr unsigned left = 0x1;
inline constexpr unsigned right = 0x2;
inline constexpr unsigned shift = 0x4;
inline constexpr unsigned control = 0x8;
inline constexpr unsigned middle = 0x10;
}  // namespace mouse

// Key codes (the virtual-key numbering); letters and digits are their upper-case
// characters ('A', '7').
namespace key {
inline constexpr int back = 0x08;
inline constexpr int tab = 0x09;
inline constexpr int enter = 0x0D;
inline constexpr int shift = 0x10;
inline constexpr int control = 0x11;
inline constexpr int alt = 0x12;
inline constexpr int escape = 0x1B;
inline constexpr int space = 0x20;
inline constexpr int page_up = 0x21;
inline constexpr int page_down = 0x22;
inline constexpr int end = 0x23;
inline constexpr int home = 0x24;
inline constexpr int left = 0x25;
inline constexpr int up = 0x26;
inline constexpr int right = 0x27;
inline constexpr int down = 0x28;
inline constexpr int insert = 0x2D;
inline constexpr int del = 0x2E;
inline constexpr int f1 = 0x70;  // f1 + n - 1 for Fn, up to F12
}  // namespace key

// Cursors of set_view_cursor; a positive code is the id of a bitmap resource whose
// centre is the hot spot.
namespace cursor {
inline constexpr int arrow = 0;
inline constexpr int cross = -1;
inline constexpr int wait = -2;
}  // namespace cursor

struct ViewEvent {
  ViewEventKind kind = ViewEventKind::Paint;
  int x = 0, y = 0;  // pixels from the top left; Size: the new width and height
  unsigned keys = 0;  // mouse:: flags
  MouseButton button = MouseButton::None;
  int delta = 0;  // Wheel
  int key = 0;    // KeyDown, KeyUp
  gl::Context* context = nullptr;  // Paint
};

// The view's context; null when the backend has none for it (yet).
KARATOOL_UI_API gl::Context* view_context(Window& window, int id);
// Asks for a paint of the view (several requests make one paint).
KARATOOL_UI_API void update_view(Window& window, int id);
KARATOOL_UI_API void set_view_cursor(Window& window, int id, int cursor);

}  // namespace ui
