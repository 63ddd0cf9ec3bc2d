/*
 * Carries a view control's events from the backend to the handlers bound to its id, and carries
 * requests for its context, a paint, a cursor or a print to the backend, which do nothing without
 * one.
 */
#include "platform/ui/view_window.h"

#include <algorithm>

#include "platform/ui/services.h"

namespace ui {

void Window::on_view(int id, ViewHandler fn) { view_handlers_.emplace_back(id, std::move(fn)); }

bool Window::user_view(int id, const ViewEvent& event) {
  if (Window* t = input_target(id); t != this) return t->user_view(id, event);
  Control* c = find(id);
  if (!open_ || !c || c->kind != Kind::View) return false;
  switch (event.kind) {
    // Painting, sizing and cursor setting must work in a disabled window too, so they skip the
    // input checks.
    case ViewEventKind::Paint:
    case ViewEventKind::Size:
    case ViewEventKind::Cursor:
      break;
    case ViewEventKind::ButtonDown:
    case ViewEventKind::DoubleClick:
      if (!act_on(c, id, [](const Control& k) { return k.kind == Kind::View; })) return false;
      break;
    default:
      if (!accepts_input() || !c->enabled || !c->visible) return false;
      break;
  }
  // Handlers run from a copy, since one may bind others or destroy the window; `alive` outlives it
  // and stops the loop.
  std::vector<ViewHandler> run;
  for (const auto& [hid, handler] : view_handlers_)
    if (hid == id) run.push_back(handler);
  std::shared_ptr<bool> alive = alive_;
  for (const ViewHandler& h : run) {
    h(event);
    if (!*alive) break;
  }
  return true;
}

gl::Context* view_context(Window& window, int id) {
  Backend* b = backend();
  return b && window.is_open() ? b->view_context(window, id) : nullptr;
}

void update_view(Window& window, int id) {
  if (Backend* b = backend(); b && window.is_open()) b->update_view(window, id);
}

void set_view_cursor(Window& window, int id, int cursor) {
  if (Backend* b = backend(); b && window.is_open()) b->view_cursor(window, id, cursor);
}

bool print_picture(const PrintPicture& picture, bool preview) {
  Backend* b = backend();
  // Negative sides count as 0; a 10 by 5 picture needs 200 bytes.
  const std::size_t size = static_cast<std::size_t>(std::max(picture.width, 0)) *
                           static_cast<std::size_t>(std::max(picture.height, 0)) * 4;
  if (!b || size == 0 || picture.rgba.size() < size) return false;
  return b->print_picture(picture, preview);
}

}  // namespace ui
