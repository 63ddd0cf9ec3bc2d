// The scripted backend's view windows: offscreen contexts and synthetic mouse and keys.
#include <algorithm>

#include "platform/gl/offscreen_context.h"
#include "platform/gl/png.h"
#include "platform/ui/scripted_backend.h"
#include "platform/win/numbers.h"

namespace ui {

namespace {
// Pixels per dialog unit of a view's template size, across and down.
constexpr int kPixelsPerUnit = 2;

// MouseButton::None and values outside the enumeration give 0, so the result can be or-ed into a
// key mask, or masked out of it, without changing anything.
unsigned button_flag(MouseButton b) {
  switch (b) {
    case MouseButton::Left:
      return mouse::left;
    case MouseButton::Right:
      return mouse::right;
    case MouseButton::Middle:
      return mouse::middle;
    case MouseButton::None:
      break;
  }
  return 0;
}
}  // namespace

// One view control of an open window. The window is borrowed, so close_views has to drop the entry
// before the window goes. A new view starts dirty, which makes the first paint_views or
// view_pixels call paint it.
struct ScriptedBackend::View {
  Window* window = nullptr;
  int id = 0;
  std::unique_ptr<gl::OffscreenContext> context;
  int cursor = cursor::arrow;
  bool dirty = true;
  int paints = 0;
};

// The pointer returned is only good while views_ holds the entry. Code that runs a window's
// handler in between must look the view up again, as view_pixels does.
ScriptedBackend::View* ScriptedBackend::find_view(const Window& w, int id) const {
  for (const auto& v : views_)
    if (v->window == &w && v->id == id) return v.get();
  return nullptr;
}

void ScriptedBackend::open_views(Window& w) {
  struct Made {
    int id, width, height;
  };
  // Size events go out only after the walk over the controls has ended, because a handler may
  // change the controls or the view list. For the same reason this list keeps ids and sizes rather
  // than pointers to views.
  std::vector<Made> made;
  for (const Control& c : w.controls()) {
    // Views that exist already are skipped, so a second call for the same window adds only what is
    // new and sends no repeated Size event.
    if (c.kind != Kind::View || find_view(w, c.id)) continue;
    auto v = std::make_shared<View>();
    v->window = &w;
    v->id = c.id;
    // A control of 100 x 0 units becomes 200 x 1 pixels: the lower bound keeps an empty control
    // from asking for a context without area.
    const int width = std::max(1, c.cx * kPixelsPerUnit), height = std::max(1, c.cy * kPixelsPerUnit);
    v->context = gl::OffscreenContext::create(width, height);
    // The view is kept even when its context failed. Mouse and key events still reach the window,
    // while painting, resizing and reading pixels fail.
    if (!v->context) problems_.push_back(win::format("%s: no offscreen context for view %d", name(w).c_str(), c.id));
    views_.push_back(v);
    made.push_back({c.id, width, height});
  }
  for (const Made& m : made) {
    ViewEvent e;
    e.kind = ViewEventKind::Size;
    e.x = m.width;
    e.y = m.height;
    // Called directly instead of through deliver, so a window that ignores its first Size event
    // leaves no entry in refused_.
    w.user_view(m.id, e);
  }
}

void ScriptedBackend::close_views(const Window& w) {
  std::erase_if(views_, [&](const std::shared_ptr<View>& v) { return v->window == &w; });
}

gl::Context* ScriptedBackend::view_context(Window& w, int id) {
  View* v = find_view(w, id);
  return v ? v->context.get() : nullptr;
}

void ScriptedBackend::update_view(Window& w, int id) {
  // This only marks the view. The paint happens in the next paint_views or view_pixels call, so
  // several updates in a row cost one paint.
  if (View* v = find_view(w, id)) v->dirty = true;
}

void ScriptedBackend::view_cursor(Window& w, int id, int shape) {
  if (View* v = find_view(w, id)) v->cursor = shape;
}

bool ScriptedBackend::paint(View& v) {
  // Leaving here keeps the view dirty, so a later pass tries again.
  if (!v.context || !v.context->make_current()) return false;
  // Cleared before the handler runs: an update_view call made while painting then marks the view
  // for another paint instead of being lost.
  v.dirty = false;
  ViewEvent e;
  e.kind = ViewEventKind::Paint;
  e.context = v.context.get();
  if (!v.window->user_view(v.id, e)) return false;
  ++v.paints;
  return true;
}

void ScriptedBackend::paint_views() {
  // A paint may open or close windows: work on a copy, skip what went.
  const std::vector<std::shared_ptr<View>> views = views_;
  // The mark is read when a view's turn comes, so a view marked by an earlier one's paint is still
  // painted in this pass. Views opened during the pass wait for the next.
  for (const auto& v : views)
    if (v->dirty && std::find(views_.begin(), views_.end(), v) != views_.end()) paint(*v);
}

// The two failures are kept apart: a view that does not exist goes to problems_, an event the
// window did not take goes to refused_. A refused press on view 5 is noted as the window's name
// followed by ": press 5".
bool ScriptedBackend::deliver(Window& w, int id, const ViewEvent& e, const char* act) {
  if (!find_view(w, id)) {
    problems_.push_back(win::format("%s has no view %d", name(w).c_str(), id));
    return false;
  }
  if (w.user_view(id, e)) return true;
  refused_.push_back(win::format("%s: %s %d", name(w).c_str(), act, id));
  return false;
}

bool ScriptedBackend::view_size(Window& w, int id, int width, int height) {
  View* v = find_view(w, id);
  // The context changes size before the window hears of it, so the Size handler already finds a
  // context of the new size. If this fails, no event is sent.
  if (!v || !v->context || !v->context->resize(width, height)) {
    problems_.push_back(win::format("%s: view %d cannot take the size %d x %d", name(w).c_str(), id, width, height));
    return false;
  }
  ViewEvent e;
  e.kind = ViewEventKind::Size;
  e.x = width;
  e.y = height;
  // Marked before delivery, since the handler may close the view and leave v dangling.
  v->dirty = true;
  return deliver(w, id, e, "size");
}

namespace {
ViewEvent mouse_event(ViewEventKind kind, int x, int y, unsigned keys, MouseButton button = MouseButton::None) {
  ViewEvent e;
  e.kind = kind;
  e.x = x;
  e.y = y;
  e.keys = keys;
  e.button = button;
  return e;
}
}  // namespace

bool ScriptedBackend::view_press(Window& w, int id, MouseButton button, int x, int y, unsigned keys) {
  // The mask describes the buttons after the act: a press includes its own button, and a release
  // takes it out even if the caller passed it. Other held buttons stay in the mask.
  return deliver(w, id, mouse_event(ViewEventKind::ButtonDown, x, y, keys | button_flag(button), button), "press");
}

bool ScriptedBackend::view_release(Window& w, int id, MouseButton button, int x, int y, unsigned keys) {
  return deliver(w, id, mouse_event(ViewEventKind::ButtonUp, x, y, keys & ~button_flag(button), button), "release");
}

// Sends the DoubleClick event alone. A script that wants the presses and releases around it has to
// send them itself.
bool ScriptedBackend::view_double_click(Window& w, int id, MouseButton button, int x, int y, unsigned keys) {
  return deliver(w, id, mouse_event(ViewEventKind::DoubleClick, x, y, keys | button_flag(button), button),
                 "double click");
}

bool ScriptedBackend::view_move(Window& w, int id, int x, int y, unsigned keys) {
  return deliver(w, id, mouse_event(ViewEventKind::Move, x, y, keys), "move");
}

bool ScriptedBackend::view_wheel(Window& w, int id, int x, int y, int delta, unsigned keys) {
  ViewEvent e = mouse_event(ViewEventKind::Wheel, x, y, keys);
  e.delta = delta;
  return deliver(w, id, e, "wheel");
}

// A refused key down ends the stroke without a key up. With down_only the key stays held until
// view_key_up is called. The key up looks the view up afresh, so a key down that closes the view
// makes this return false and adds a problem.
bool ScriptedBackend::view_key(Window& w, int id, int code, bool down_only) {
  ViewEvent e;
  e.kind = ViewEventKind::KeyDown;
  e.key = code;
  if (!deliver(w, id, e, "key down")) return false;
  return down_only || view_key_up(w, id, code);
}

bool ScriptedBackend::view_key_up(Window& w, int id, int code) {
  ViewEvent e;
  e.kind = ViewEventKind::KeyUp;
  e.key = code;
  return deliver(w, id, e, "key up");
}

// Paints whether or not the view is dirty; an unknown view gives false without an entry in
// problems_.
bool ScriptedBackend::view_paint(Window& w, int id) {
  View* v = find_view(w, id);
  return v && paint(*v);
}

std::vector<std::uint8_t> ScriptedBackend::view_pixels(Window& w, int id, int* width, int* height) {
  View* v = find_view(w, id);
  if (!v || !v->context) return {};
  // A view that is not dirty is read as it stands, so its paint count does not move.
  if (v->dirty) paint(*v);
  v = find_view(w, id);  // the paint may have closed it
  if (!v || !v->context) return {};
  // The size comes from the context, not from the control, because view_size may have changed it.
  const gl::Size size = v->context->size();
  if (width) *width = size.width;
  if (height) *height = size.height;
  return v->context->read_pixels();
}

bool ScriptedBackend::write_view_png(Window& w, int id, const std::string& path) {
  int width = 0, height = 0;
  const std::vector<std::uint8_t> pixels = view_pixels(w, id, &width, &height);
  if (pixels.empty() || !gl::write_png(path, width, height, pixels)) {
    problems_.push_back(win::format("%s: the picture of view %d was not written to %s", name(w).c_str(), id,
                                    path.c_str()));
    return false;
  }
  return true;
}

bool ScriptedBackend::recreate_view_context(Window& w, int id) {
  View* v = find_view(w, id);
  if (!v || !v->context) return false;
  const gl::Size size = v->context->size();
  // The old context goes before the new one is made, so the size had to be saved first. The window
  // learns of the change only through the Paint event that carries the new context, and must be
  // able to draw from nothing there. If creation fails, the view stays without a context.
  v->context.reset();
  v->context = gl::OffscreenContext::create(size.width, size.height);
  if (!v->context) return false;
  return paint(*v);
}

int ScriptedBackend::view_cursor_shown(const Window& w, int id) const {
  const View* v = find_view(w, id);
  return v ? v->cursor : cursor::arrow;
}

// Nothing is printed: the picture and the preview flag are recorded, and the call reports success.
bool ScriptedBackend::print_picture(const PrintPicture& picture, bool preview) {
  printed_.push_back({picture, preview});
  return true;
}

int ScriptedBackend::view_paints(const Window& w, int id) const {
  const View* v = find_view(w, id);
  return v ? v->paints : 0;
}

}  // namespace ui
