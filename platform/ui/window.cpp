/*
 * Keeps a window's controls as plain data built from its dialog template, and tells the backend of
 * changes while the window is open. Controls change in two ways: the program's setters store and
 * notify without running change handlers, while the user's acts first check that the control can
 * be reached, move the focus where the kind takes it, then store and fire. Handlers may close or
 * destroy the window, so code that touches it after one has run must hold a copy of `alive_` and
 * test it. The focus is recorded once, in the top window, for all windows nested in it.
 */
#include "platform/ui/window.h"

#include <algorithm>
#include <cctype>

#include "platform/ui/frame.h"
#include "platform/ui/services.h"
#include "platform/win/numbers.h"

namespace ui {
namespace {

bool takes_focus(Kind kind) {
  switch (kind) {
    case Kind::Edit:
    case Kind::Button:
    case Kind::Check:
    case Kind::Radio:
    case Kind::Combo:
    case Kind::List:
    case Kind::Tree:
    case Kind::Picture:
    case Kind::View:
      return true;
    default:
      return false;
  }
}

bool has_lines(Kind kind) { return kind == Kind::Combo || kind == Kind::List; }

bool clickable(const Control& c) {
  return c.kind == Kind::Button || c.kind == Kind::Picture || c.kind == Kind::Check || c.kind == Kind::Radio;
}

bool typable(const Control& c) {
  if (c.style & style::read_only) return false;
  return c.kind == Kind::Edit || (c.kind == Kind::Combo && (c.style & style::editable));
}

bool selectable(const Control& c) { return has_lines(c.kind) || c.kind == Kind::Tree; }

bool multi_list(const Control& c) { return c.kind == Kind::List && (c.style & style::multi_select); }

Control make_control(const ControlTemplate& t) {
  Control c{};
  c.id = t.id;
  c.kind = t.kind;
  c.style = t.style;
  c.x = t.x;
  c.y = t.y;
  c.cx = t.cx;
  c.cy = t.cy;
  if (!has_lines(t.kind)) c.text = std::string(t.text);
  c.enabled = !(t.style & style::disabled);
  c.visible = !(t.style & style::hidden);
  // A tree counts its lines from 1 and uses 0 for no selection, where a list counts from 0 and
  // uses -1.
  if (t.kind == Kind::Tree) c.selection = 0;
  return c;
}

std::string lower(std::string_view text) {
  std::string s(text);
  // tolower() is undefined for most negative values, which a plain char above 127 may have, hence
  // the cast to unsigned char first.
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

bool valid_line(const Control& c, int index) {
  // No selection is valid too: with three lines a tree takes 0 to 3 and a list -1 to 2.
  if (c.kind == Kind::Tree) return index >= 0 && index <= static_cast<int>(c.tree.size());
  return index >= -1 && index < static_cast<int>(c.items.size());
}

// Ids that name no control and still make sense: the window itself, and OK and
// Cancel, which Enter and Esc press in windows without such buttons.
bool names_no_control(int id) { return id == 0 || id == win::IDOK || id == win::IDCANCEL; }

void report(const Window& w, const char* what, int id) {
  if (Backend* b = backend())
    b->mistake(w, win::format("%s names control %d, which window %d lacks", what, id, w.template_id()));
}

}  // namespace

// ---- data exchange ----

void DataExchange::check_id(int id) {
  // A missing id is only reported, and the exchange goes on: loading changes nothing, while saving
  // stores what the window answers for it, such as an empty text, 0 for a check or -1 for a
  // selection.
  if (!window_.has_control(id)) report(window_, "a data exchange", id);
}

void DataExchange::text(int id, std::string& value) {
  check_id(id);
  if (save_)
    value = window_.text(id);
  else
    window_.set_text(id, value);
}

void DataExchange::text(int id, int& value) {
  check_id(id);
  if (save_)
    value = win::parse_int(window_.text(id));
  else
    window_.set_text(id, win::format("%d", value));
}

void DataExchange::text(int id, double& value, const char* format) {
  check_id(id);
  if (save_)
    value = win::parse_double(window_.text(id));
  else
    window_.set_text(id, win::format(format, value));
}

void DataExchange::check(int id, int& value) {
  check_id(id);
  if (save_)
    value = window_.check(id);
  else
    window_.set_check(id, value);
}

// Maps a group of radio buttons to one number, the place of the checked one counted from 0. With
// radios 10, 11 and 12 and 12 checked, saving gives 2; loading 0 checks 10 and clears the others,
// and loading -1 clears them all.
void DataExchange::radio(int first_id, int& value) {
  const std::vector<Control>& cs = window_.controls();
  auto it = std::find_if(cs.begin(), cs.end(), [&](const Control& c) { return c.id == first_id; });
  if (it == cs.end()) return check_id(first_id);
  std::vector<int> group;
  for (auto g = it; g != cs.end(); ++g) {
    if (g != it && (g->style & style::group)) break;
    if (g->kind == Kind::Radio) group.push_back(g->id);
  }
  if (save_) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (window_.check(group[i])) {
        value = static_cast<int>(i);
        break;
      }
  } else {
    for (std::size_t i = 0; i < group.size(); ++i) window_.set_check(group[i], static_cast<int>(i) == value ? 1 : 0);
  }
}

void DataExchange::index(int id, int& value) {
  check_id(id);
  if (save_)
    value = window_.selection(id);
  else
    window_.set_selection(id, value);
}

// ---- window ----

Window::Window(int template_id) : template_id_(template_id) {}

// Destroying an open window does not go through close_window(), so its Destroy handlers do not
// run. Setting `*alive_` to false tells callers that still hold the flag not to touch the window.
Window::~Window() {
  if (child_frame_) child_frame_->forget(this);
  // The derived parts are gone: close without running handlers.
  if (open_) {
    if (Backend* b = backend()) b->closed(*this);
    open_ = false;
    Window* t = top();
    if (t != this && t->focus_owner_ == this) {
      t->focus_owner_ = nullptr;
      t->focus_id_ = kFocusNone;
    }
  }
  *alive_ = false;
}

void Window::set_caption(std::string_view caption) {
  caption_ = std::string(caption);
  notify(0, Change::Caption);
}

// Controls are made afresh from the template, so values left from an earlier opening are dropped,
// as is a caption set before opening.
bool Window::build() {
  const DialogTemplate* t = find_dialog(template_id_);
  if (!t) return false;
  caption_ = std::string(t->caption);
  cx_ = t->cx;
  cy_ = t->cy;
  controls_.clear();
  for (const ControlTemplate& ct : t->controls) controls_.push_back(make_control(ct));
  return true;
}

// Fills the controls before the Init handlers run, so these see the exchanged data. It returns
// true even when a handler closed the window on the way, and false when one destroyed it; a caller
// that needs the window afterwards must test `open_`.
bool Window::open_window(Window* parent, Mode mode) {
  if (open_ || !backend() || !build()) return false;
  // Controls given to add_control() before opening stay in `added_`, so they come back at each
  // opening; those added while open are lost at the next build.
  controls_.insert(controls_.end(), added_.begin(), added_.end());
  parent_ = parent;
  modal_ = mode == Mode::Modal;
  ended_ = false;
  centered_ = false;
  end_code_ = 0;
  // A child shares its frame's serial and a page keeps the `host_` and `serial_` it already has;
  // other windows get a serial of their own.
  if (mode == Mode::Child) {
    host_ = nullptr;
    serial_ = child_frame_->serial();
  } else if (mode != Mode::Page) {
    host_ = nullptr;
    serial_ = next_serial();
  }
  focus_owner_ = nullptr;
  focus_id_ = kFocusNone;
  shown_ = true;
  // notify() is silent until `open_` is set, so this comes before the backend hears of the window
  // and before the initialisation changes any control.
  open_ = true;
  for (const Binding& b : bindings_)
    if (!names_no_control(b.id) && !find(b.id)) report(*this, "a handler", b.id);
  backend()->opened(*this);
  std::shared_ptr<bool> alive = alive_;
  before_init();
  if (!*alive || !open_) return *alive;
  if (exchange_) update_data(false);
  fire(0, Event::Init);
  if (!*alive || !open_) return *alive;
  // Without a focus set by the initialisation, the first control that takes it.
  Window* t = top();
  if (t->focus_owner_ == nullptr) {
    for (const Control& c : controls_)
      if (takes_focus(c.kind) && c.enabled && c.visible) {
        t->focus_owner_ = this;
        t->focus_id_ = c.id;
        notify(c.id, Change::Focus);
        break;
      }
  }
  return true;
}

// Runs the Destroy handlers while the window still counts as open, so they can use its controls,
// then closing(), then tells the backend. `closing_` keeps a handler that closes the window again
// from starting a second round.
void Window::close_window() {
  if (!open_ || closing_) return;
  std::shared_ptr<bool> alive = alive_;
  closing_ = true;
  fire(0, Event::Destroy);
  if (!*alive) return;
  closing_ = false;
  if (!open_) return;
  closing();
  if (Backend* b = backend()) b->closed(*this);
  open_ = false;
  ended_ = true;
  Window* t = top();
  if (t->focus_owner_ == this) {
    t->focus_owner_ = nullptr;
    t->focus_id_ = kFocusNone;
  }
  if (!modal_ && host_ == nullptr) post_close();
}

// Returns -1 when the window could not be opened, IDCANCEL when it was destroyed while running,
// else the code given to end().
int Window::run_modal(Window* parent) {
  if (!open_window(parent, Mode::Modal)) return -1;
  std::shared_ptr<bool> alive = alive_;
  if (open_ && !ended_) backend()->run_modal(*this);
  if (!*alive) return win::IDCANCEL;
  close_window();
  return end_code_;
}

bool Window::create(Window* parent) {
  std::shared_ptr<bool> alive = alive_;
  if (!open_window(parent, Mode::Modeless)) return false;
  if (*alive && open_) backend()->show(*this);
  return true;
}

bool Window::create_child(Frame& frame, int place) {
  if (open_ || !frame.is_open()) return false;
  if (child_frame_ && child_frame_ != &frame) child_frame_->forget(this);
  child_frame_ = &frame;
  child_place_ = place;
  shown_ = true;
  if (!open_window(nullptr, Mode::Child)) {
    frame.forget(this);
    child_frame_ = nullptr;
    return false;
  }
  frame.adopt(this);
  return true;
}

void Window::show_window(bool on) {
  if (shown_ == on) return;
  shown_ = on;
  notify(0, Change::Shown);
}

// A modal window is only marked as ended here: run_modal() closes it once the backend's loop
// returns, so it stays open until then. Other windows close at once.
void Window::end(int code) {
  if (!open_) return;
  end_code_ = code;
  if (!modal_) {
    close_window();
  } else if (!ended_) {
    ended_ = true;
    backend()->end_modal(*this);
  }
}

void Window::destroy() {
  if (modal_)
    end(end_code_);
  else
    close_window();
}

void Window::center_on_screen() {
  centered_ = true;
  notify(0, Change::Position);
}

// ---- controls ----

Control* Window::find(int id) {
  for (Control& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

const Control* Window::find(int id) const {
  for (const Control& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

void Window::notify(int id, Change what) {
  if (open_)
    if (Backend* b = backend()) b->changed(*this, id, what);
}

std::string Window::text(int id) const {
  const Control* c = find(id);
  if (!c) return {};
  if (c->kind == Kind::Tree)
    return c->selection > 0 ? c->tree[static_cast<std::size_t>(c->selection - 1)].text : std::string();
  if (has_lines(c->kind) && !(c->style & style::editable))
    return c->selection >= 0 ? c->items[static_cast<std::size_t>(c->selection)] : std::string();
  return c->text;
}

// The Change handlers are run by user_text(), not here, so a handler may correct its own control's
// text through this without being called again.
void Window::set_text(int id, std::string_view text) {
  Control* c = find(id);
  if (!c) return;
  c->text = (c->style & style::lower_case) ? lower(text) : std::string(text);
  c->sel_start = c->sel_end = 0;
  notify(id, Change::Text);
}

template <class T>
T Window::field(int id, T Control::*member, T fallback) const {
  const Control* c = find(id);
  return c ? c->*member : fallback;
}

template <class T>
void Window::set_field(int id, T Control::*member, T value, Change what) {
  if (Control* c = find(id)) {
    c->*member = value;
    notify(id, what);
  }
}

// A missing control reads as 0 here, and setting it does nothing: field() answers with its
// fallback and set_field() skips ids the window lacks.
int Window::check(int id) const { return field(id, &Control::check, 0); }

void Window::set_check(int id, int state) { set_field(id, &Control::check, state, Change::Check); }

// Takes the range by id, not by group style: every radio from `first` to `last` is cleared except
// `id`, so an id outside the range clears them all.
void Window::check_radio(int first, int last, int id) {
  for (Control& c : controls_)
    if (c.kind == Kind::Radio && c.id >= first && c.id <= last) {
      c.check = c.id == id ? 1 : 0;
      notify(c.id, Change::Check);
    }
}

int Window::checked_radio(int first, int last) const {
  for (const Control& c : controls_)
    if (c.kind == Kind::Radio && c.id >= first && c.id <= last && c.check) return c.id;
  return 0;
}

bool Window::enabled(int id) const { return field(id, &Control::enabled, false); }

void Window::enable(int id, bool on) { set_field(id, &Control::enabled, on, Change::State); }

bool Window::visible(int id) const { return field(id, &Control::visible, false); }

void Window::show(int id, bool on) { set_field(id, &Control::visible, on, Change::State); }

int Window::add_item(int id, std::string_view text) {
  Control* c = find(id);
  if (!c) return -1;
  c->items.emplace_back(text);
  // Under the multi_select style `selected` holds one flag for each item, so it must grow and
  // shrink together with `items`.
  if (c->style & style::multi_select) c->selected.push_back(false);
  notify(id, Change::Items);
  return static_cast<int>(c->items.size()) - 1;
}

void Window::insert_item(int id, int index, std::string_view text) {
  Control* c = find(id);
  if (!c || index < 0 || index > static_cast<int>(c->items.size())) return;
  c->items.emplace(c->items.begin() + index, text);
  if (c->style & style::multi_select) c->selected.insert(c->selected.begin() + index, false);
  // The selected line moves down with its text: inserting at 1 with 2 selected makes it 3, while
  // inserting at 3 leaves it at 2.
  if (c->selection >= index) ++c->selection;
  notify(id, Change::Items);
}

void Window::remove_item(int id, int index) {
  Control* c = find(id);
  if (!c || index < 0 || index >= static_cast<int>(c->items.size())) return;
  c->items.erase(c->items.begin() + index);
  if (c->style & style::multi_select) c->selected.erase(c->selected.begin() + index);
  if (c->selection == index)
    c->selection = -1;
  else if (c->selection > index)
    --c->selection;
  notify(id, Change::Items);
}

void Window::clear_items(int id) {
  Control* c = find(id);
  if (!c) return;
  c->items.clear();
  c->selected.clear();
  c->tree.clear();
  c->selection = c->kind == Kind::Tree ? 0 : -1;
  notify(id, Change::Items);
}

int Window::item_count(int id) const {
  const Control* c = find(id);
  if (!c) return 0;
  return static_cast<int>(c->kind == Kind::Tree ? c->tree.size() : c->items.size());
}

std::string Window::item(int id, int index) const {
  const Control* c = find(id);
  if (!c || index < 0) return {};
  if (c->kind == Kind::Tree)
    return index >= 1 && index <= static_cast<int>(c->tree.size()) ? c->tree[static_cast<std::size_t>(index - 1)].text
                                                                   : std::string();
  return index < static_cast<int>(c->items.size()) ? c->items[static_cast<std::size_t>(index)] : std::string();
}

// Returns the number set_selection() takes: from 0 in a list, from 1 in a tree, and -1 when no
// line has exactly this text. The first match wins when several lines are equal.
int Window::find_item(int id, std::string_view text) const {
  const Control* c = find(id);
  if (!c) return -1;
  if (c->kind == Kind::Tree) {
    for (std::size_t i = 0; i < c->tree.size(); ++i)
      if (c->tree[i].text == text) return static_cast<int>(i) + 1;
    return -1;
  }
  for (std::size_t i = 0; i < c->items.size(); ++i)
    if (c->items[i] == text) return static_cast<int>(i);
  return -1;
}

int Window::selection(int id) const {
  const Control* c = find(id);
  return c ? c->selection : -1;
}

// An index that valid_line() refuses leaves the old selection as it was. In a multi-select list
// the call leaves `index` as the one line selected, or none for -1.
void Window::set_selection(int id, int index) {
  Control* c = find(id);
  if (!c || !valid_line(*c, index)) return;
  c->selection = index;
  if (c->style & style::multi_select) {
    std::fill(c->selected.begin(), c->selected.end(), false);
    if (index >= 0) c->selected[static_cast<std::size_t>(index)] = true;
  }
  if ((c->style & style::editable) && index >= 0) c->text = c->items[static_cast<std::size_t>(index)];
  notify(id, Change::Selection);
}

bool Window::selected(int id, int index) const {
  const Control* c = find(id);
  if (!c || index < 0) return false;
  if (c->style & style::multi_select)
    return index < static_cast<int>(c->selected.size()) && c->selected[static_cast<std::size_t>(index)];
  return c->selection == index;
}

void Window::set_selected(int id, int index, bool on) {
  Control* c = find(id);
  if (!c) return;
  if (!(c->style & style::multi_select)) {
    set_selection(id, on ? index : -1);
    return;
  }
  if (index < 0 || index >= static_cast<int>(c->selected.size())) return;
  c->selected[static_cast<std::size_t>(index)] = on;
  if (on) c->selection = index;
  notify(id, Change::Selection);
}

std::vector<int> Window::selected_items(int id) const {
  std::vector<int> out;
  const Control* c = find(id);
  if (!c) return out;
  if (!(c->style & style::multi_select)) {
    if (c->selection >= 0 && c->kind != Kind::Tree) out.push_back(c->selection);
    return out;
  }
  for (std::size_t i = 0; i < c->selected.size(); ++i)
    if (c->selected[i]) out.push_back(static_cast<int>(i));
  return out;
}

// Returns the new line's number, counted from 1, for use as the parent of later lines; parent 0 is
// the root, and a failed call also returns 0. The first root line gets 1 and a child then added
// under it gets 2. A parent must already exist, so a line comes after its parent.
int Window::tree_insert(int id, std::string_view text, int parent) {
  Control* c = find(id);
  if (!c || parent < 0 || parent > static_cast<int>(c->tree.size())) return 0;
  c->tree.push_back({std::string(text), parent});
  notify(id, Change::Items);
  return static_cast<int>(c->tree.size());
}

int Window::value(int id) const { return field(id, &Control::value, 0); }

void Window::set_value(int id, int value) { set_field(id, &Control::value, value, Change::Value); }

int Window::picture(int id) const { return field(id, &Control::picture, 0); }

void Window::set_picture(int id, int bitmap) { set_field(id, &Control::picture, bitmap, Change::Picture); }

void Window::set_edit_selection(int id, int start, int end) {
  Control* c = find(id);
  if (!c) return;
  const int n = static_cast<int>(c->text.size());
  // A negative end selects to the end of the text.
  c->sel_start = std::clamp(start, 0, n);
  // In a text of 5 characters, 2 and -1 select from 2 to 5, while 4 and 1 become 4 and 4, so the
  // end never lies before the start.
  c->sel_end = end < 0 ? n : std::clamp(end, c->sel_start, n);
  notify(id, Change::EditSelection);
}

std::pair<int, int> Window::edit_selection(int id) const {
  const Control* c = find(id);
  return c ? std::pair{c->sel_start, c->sel_end} : std::pair{0, 0};
}

void Window::move_control(int id, int x, int y, int cx, int cy) {
  Control* c = find(id);
  if (!c) return;
  c->x = static_cast<std::int16_t>(x);
  c->y = static_cast<std::int16_t>(y);
  c->cx = static_cast<std::int16_t>(cx);
  c->cy = static_cast<std::int16_t>(cy);
  notify(id, Change::Geometry);
}

void Window::add_control(const ControlTemplate& t) {
  if (!open_) {
    added_.push_back(make_control(t));
    return;
  }
  // This may move the whole vector, so pointers taken from find() earlier are no longer valid.
  controls_.push_back(make_control(t));
  notify(t.id, Change::Added);
}

// ---- focus ----

int Window::focus() const {
  const Window* t = top();
  if (t->focus_owner_ == this) return t->focus_id_;
  return t->focus_owner_ == nullptr && t == this ? t->focus_id_ : kFocusNone;
}

// The new focus is stored before the KillFocus handler runs, so the handler sees it and can move
// it back; act_on() checks for that. The handler's argument is the control that gains the focus.
void Window::focus_to(Window* owner, int id) {
  Window* t = top();
  Window* old_owner = t->focus_owner_;
  const int old_id = t->focus_id_;
  if (old_owner == owner && old_id == id) return;
  t->focus_owner_ = owner;
  t->focus_id_ = id;
  if (owner) owner->notify(id, Change::Focus);
  if (old_owner && old_id != kFocusWindow && old_id != kFocusNone) old_owner->fire(old_id, Event::KillFocus, id);
}

void Window::set_focus(int id) {
  if (find(id)) focus_to(this, id);
}

void Window::set_focus_window() { focus_to(top(), kFocusWindow); }

void Window::user_focus_leaves(int next) {
  Window* t = top();
  Window* old_owner = t->focus_owner_;
  const int old_id = t->focus_id_;
  t->focus_owner_ = nullptr;
  t->focus_id_ = kFocusNone;
  if (old_owner && old_id != kFocusWindow && old_id != kFocusNone) old_owner->fire(old_id, Event::KillFocus, next);
}

// ---- handlers ----

void Window::bind(int id, Event event, Handler handler) {
  if (open_ && !names_no_control(id) && !find(id)) report(*this, "a handler", id);
  bindings_.push_back({id, event, std::move(handler)});
}

void Window::on_click(int id, std::function<void()> fn) {
  bind(id, Event::Clicked, [fn = std::move(fn)](const Notice&) { fn(); });
}

void Window::on_kill_focus(int id, std::function<void(int)> fn) {
  bind(id, Event::KillFocus, [fn = std::move(fn)](const Notice& n) { fn(n.arg); });
}

void Window::on_change(int id, std::function<void()> fn) {
  bind(id, Event::Change, [fn = std::move(fn)](const Notice&) { fn(); });
}

void Window::on_sel_change(int id, std::function<void()> fn) {
  bind(id, Event::SelChange, [fn = std::move(fn)](const Notice&) { fn(); });
}

void Window::on_double_click(int id, std::function<void(int)> fn) {
  bind(id, Event::DoubleClicked, [fn = std::move(fn)](const Notice& n) { fn(n.arg); });
}

void Window::on_delta(int id, std::function<void(int)> fn) {
  bind(id, Event::Delta, [fn = std::move(fn)](const Notice& n) { fn(n.arg); });
}

void Window::on_init(std::function<void()> fn) {
  bind(0, Event::Init, [fn = std::move(fn)](const Notice&) { fn(); });
}

void Window::on_size(std::function<void(int, int)> fn) { size_handlers_.push_back(std::move(fn)); }

void Window::user_resize(int cx, int cy) {
  cx = std::max(cx, 0);
  cy = std::max(cy, 0);
  if (cx == client_cx_ && cy == client_cy_) return;
  client_cx_ = cx;
  client_cy_ = cy;
  const std::vector<std::function<void(int, int)>> run = size_handlers_;
  for (const auto& fn : run) fn(cx, cy);
}

void Window::on_destroy(std::function<void()> fn) {
  bind(0, Event::Destroy, [fn = std::move(fn)](const Notice&) { fn(); });
}

// Runs the handlers bound to this id and event in binding order, until one destroys the window.
// They are copied first, as one may bind others. The answer tells whether any were found, not what
// they did, and command() uses it to choose the default action.
bool Window::fire(int id, Event event, int arg) {
  std::vector<Handler> run;
  for (const Binding& b : bindings_)
    if (b.id == id && b.event == event) run.push_back(b.handler);
  std::shared_ptr<bool> alive = alive_;
  const Notice notice{id, event, arg};
  for (const Handler& h : run) {
    h(notice);
    if (!*alive) break;
  }
  return !run.empty();
}

void Window::update_data(bool save) {
  if (!exchange_) return;
  DataExchange dx(*this, save);
  exchange_(dx);
}

void Window::default_ok() {
  update_data(true);
  end(win::IDOK);
}

// A bound handler replaces the default action completely. Without one, a hosted page passes OK and
// Cancel up to its host, while a window without a host acts on them itself. The window is touched
// after fire() only when no handler ran, so none can have destroyed it.
void Window::command(int id) {
  if (fire(id, Event::Clicked)) return;
  if (is_child()) return;  // a form has no OK or Cancel of its own
  if (host_ && (id == win::IDOK || id == win::IDCANCEL))
    host_->command(id);
  else if (id == win::IDOK)
    default_ok();
  else if (id == win::IDCANCEL)
    default_cancel();
}

int Window::enter_target() const {
  const Window* t = top();
  if (t->focus_owner_ == this)
    if (const Control* c = find(t->focus_id_);
        c && (c->kind == Kind::Button || c->kind == Kind::Picture) && c->enabled && c->visible)
      return c->id;
  for (const Control& c : controls_)
    if (c.style & style::default_button) return c.id;
  return 0;
}

// ---- the user's acts ----

bool Window::accepts_input() const { return open_ && shown_ && input_allowed(top(), serial()); }

// Checks that the user can reach the control and moves the focus to it; false when
// the act goes no further. `c` is found again, since handlers may add controls.
bool Window::act_on(Control*& c, int id, bool (*fits)(const Control&)) {
  c = find(id);
  if (!accepts_input() || !c || !c->enabled || !c->visible || !fits(*c)) return false;
  if (!takes_focus(c->kind)) return true;
  std::shared_ptr<bool> alive = alive_;
  focus_to(this, id);
  // A KillFocus handler may have closed the window or sent the focus back, for instance after
  // refusing a value; then the act is dropped.
  if (!*alive || !open_ || focus() != id) return false;
  c = find(id);
  return c != nullptr;
}

Window* Window::input_target(int) { return this; }

// The group reaches back to the nearest control with the group style and on to just before the
// next one. With that style on controls 3 and 6, clicking 4 walks 3 to 5, checks 4 and clears the
// other radios.
void Window::check_in_group(std::size_t index) {
  std::size_t first = index;
  while (first > 0 && !(controls_[first].style & style::group)) --first;
  std::size_t last = index + 1;
  while (last < controls_.size() && !(controls_[last].style & style::group)) ++last;
  for (std::size_t i = first; i < last; ++i)
    if (controls_[i].kind == Kind::Radio && controls_[i].check != (i == index ? 1 : 0)) {
      controls_[i].check = i == index ? 1 : 0;
      notify(controls_[i].id, Change::Check);
    }
}

bool Window::user_click(int id) {
  if (Window* t = input_target(id); t != this) return t->user_click(id);
  Control* c = nullptr;
  if (!act_on(c, id, clickable)) return false;
  if (c->kind == Kind::Check) {
    // The state changes before command() runs, so a Clicked handler reads the new one.
    c->check = c->check ? 0 : 1;
    notify(id, Change::Check);
  } else if (c->kind == Kind::Radio) {
    check_in_group(static_cast<std::size_t>(c - controls_.data()));
  }
  command(id);
  return true;
}

bool Window::user_text(int id, std::string_view text) {
  if (Window* t = input_target(id); t != this) return t->user_text(id, text);
  Control* c = nullptr;
  if (!act_on(c, id, typable)) return false;
  // Stored before Change fires, so handlers read the new text, in lower case where the style asks
  // for it.
  set_text(id, text);
  fire(id, Event::Change);
  return true;
}

bool Window::user_select(int id, int index) {
  if (Window* t = input_target(id); t != this) return t->user_select(id, index);
  Control* c = find(id);
  // A line out of range is refused first, before act_on() moves the focus. set_selection() tests
  // it again, as a KillFocus handler may have removed lines.
  if (!c || !valid_line(*c, index) || !act_on(c, id, selectable)) return false;
  set_selection(id, index);
  fire(id, Event::SelChange);
  return true;
}

bool Window::user_select_items(int id, const std::vector<int>& indices) {
  if (Window* t = input_target(id); t != this) return t->user_select_items(id, indices);
  Control* c = nullptr;
  if (!act_on(c, id, multi_list)) return false;
  for (int i : indices)
    if (i < 0 || i >= static_cast<int>(c->items.size())) return false;
  std::fill(c->selected.begin(), c->selected.end(), false);
  for (int i : indices) c->selected[static_cast<std::size_t>(i)] = true;
  c->selection = indices.empty() ? -1 : indices.back();
  notify(id, Change::Selection);
  fire(id, Event::SelChange);
  return true;
}

bool Window::user_double_click(int id, int item) {
  if (Window* t = input_target(id); t != this) return t->user_double_click(id, item);
  std::shared_ptr<bool> alive = alive_;
  // A SelChange handler may have closed or destroyed the window even when user_select() succeeds,
  // so both are tested before the second event.
  if (!user_select(id, item) || !*alive || !open_) return false;
  fire(id, Event::DoubleClicked, item);
  return true;
}

bool Window::user_delta(int id, int delta) {
  if (Window* t = input_target(id); t != this) return t->user_delta(id, delta);
  Control* c = nullptr;
  if (!act_on(c, id, [](const Control& k) { return k.kind == Kind::UpDown; })) return false;
  fire(id, Event::Delta, delta);
  return true;
}

bool Window::user_focus(int id) {
  if (Window* t = input_target(id); t != this) return t->user_focus(id);
  Control* c = nullptr;
  return act_on(c, id, [](const Control& k) { return takes_focus(k.kind); });
}

bool Window::user_enter() {
  Window* t = top();
  if (!accepts_input()) return false;
  // The frame's accelerators take keys before its forms do.
  if (is_child() && child_frame_->user_key("Enter")) return true;
  // Enter belongs to the window that has the focus first, then to the top window, and with no
  // button found in either it acts as OK. With the focus on an edit in a page that has no default
  // button, the top window's default is pressed.
  Window* owner = t->focus_owner_ ? t->focus_owner_ : t;
  int target = owner->enter_target();
  if (!target && owner != t) target = t->enter_target();
  if (!target) target = win::IDOK;
  Window* holder = t->input_target(target);
  // Enter does nothing when its button is disabled or hidden, rather than falling back to OK.
  if (const Control* c = holder->find(target); c && (!c->enabled || !c->visible)) return false;
  holder->command(target);
  return true;
}

bool Window::user_escape() {
  if (!accepts_input()) return false;
  if (is_child() && child_frame_->user_key("Esc")) return true;
  top()->command(win::IDCANCEL);
  return true;
}

}  // namespace ui
