/*
 * Connects both directions between a view and its window control: three handlers set on the view
 * carry redraws, prints and cursor changes out, and one event callback brings paint, size, mouse
 * and key events in. The lambdas keep references to the window and the view but copy `id`, a
 * parameter that is gone once the function returns.
 */
#include "app/view/view_window_binding.h"

#include "platform/ui/view_window.h"

void BindViewWindow(ui::Window& window, int id, CKaratoolView& view) {
  view.SetRedrawHandler([&window, id] { ui::update_view(window, id); });
  view.SetPrintHook([&view](const ViewImage& image, bool preview) {
    // The printer is asked for at each print, so a later change of it counts.
    return ui::print_picture({image.width, image.height, image.rgba, kViewPrintTitle, view.Printer()}, preview);
  });
  view.SetCursorHandler([&window, id](int cursor) { ui::set_view_cursor(window, id, cursor); });
  window.on_view(id, [&window, id, &view](const ui::ViewEvent& e) {
    const unsigned keys = e.keys;
    switch (e.kind) {
      case ui::ViewEventKind::Paint:
        // A paint event without a drawing context is skipped.
        if (e.context) view.OnPaint(*e.context);
        break;
      case ui::ViewEventKind::Size:
        view.OnSize(e.x, e.y);
        break;
      case ui::ViewEventKind::ButtonDown:
      case ui::ViewEventKind::DoubleClick:  // the view's window takes no double clicks: a second press
        if (e.button == ui::MouseButton::Left) view.OnLButtonDown(e.x, e.y, keys);
        if (e.button == ui::MouseButton::Right) view.OnRButtonDown(e.x, e.y, keys);
        break;
      case ui::ViewEventKind::ButtonUp:
        if (e.button == ui::MouseButton::Left) view.OnLButtonUp(e.x, e.y, keys);
        if (e.button == ui::MouseButton::Right) view.OnRButtonUp(e.x, e.y, keys);
        break;
      case ui::ViewEventKind::Move:
        view.OnMouseMove(e.x, e.y, keys);
        break;
      case ui::ViewEventKind::KeyDown:
        view.OnKeyDown(e.key);
        break;
      case ui::ViewEventKind::KeyUp:
        view.OnKeyUp(e.key);
        break;
      case ui::ViewEventKind::Cursor:
        // Here the window asks for the cursor; the handler above pushes it when the view calls.
        ui::set_view_cursor(window, id, view.Cursor());
        break;
      case ui::ViewEventKind::Wheel:
        break;
    }
  });
}
