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
#include <string>
#include <vector>

#include "platform/ui/export.h"
#include "platform/ui/input_codes.h"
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

struct ViewEvent {
  ViewEventKind kind = ViewEventKind::Paint;
  int x = 0, y = 0;   // pixels from the top left; Size: the new width and height
  unsigned keys = 0;  // mouse:: flags
  MouseButton button = MouseButton::None;
  int delta = 0;                   // Wheel
  int key = 0;                     // KeyDown, KeyUp
  gl::Context* context = nullptr;  // Paint
};

// The view's context; null when the backend has none for it (yet).
KARATOOL_UI_API gl::Context* view_context(Window& window, int id);
// Asks for a paint of the view (several requests make one paint).
KARATOOL_UI_API void update_view(Window& window, int id);
KARATOOL_UI_API void set_view_cursor(Window& window, int id, int cursor);

// A picture to print, such as a view's: RGBA bytes, rows from the top. It is printed
// as large as the page allows, in its own proportions, centred.
struct PrintPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  std::string title;    // the job's name
  std::string printer;  // the queue chosen by the print setup; empty: the system's default
};
// The toolkit's print dialog, then the picture printed; or its print preview. False
// when dismissed, without a backend, or when the picture is empty.
KARATOOL_UI_API bool print_picture(const PrintPicture& picture, bool preview);

}  // namespace ui
