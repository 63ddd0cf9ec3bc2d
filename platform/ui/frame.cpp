/*
 * Keeps a main window's state in plain members and tells the backend what kind of change took
 * place. Setters store the value first and then call Frame::changed, which does nothing while the
 * frame is closed, so a frame can be filled before create(). Toolbars report through their frame
 * in the same way. Command states are cached in states_: refresh() fills it from the command table
 * for an opening menu, for user_command() and at idle, while state() and indicator_text() only
 * read it. Menu commands, keys and dropped files must first pass accepts_input().
 */
#include "platform/ui/frame.h"

#include <algorithm>

#include "platform/ui/resources.h"
#include "platform/ui/services.h"

namespace ui {

// Without a line break find() gives npos and substr() takes the whole string, so a one-line prompt
// is returned complete while command_tip() returns nothing for it.
std::string command_prompt(int id) {
  const std::string_view s = load_string(id);
  return std::string(s.substr(0, s.find('\n')));
}

std::string command_tip(int id) {
  const std::string_view s = load_string(id);
  const std::size_t line = s.find('\n');
  return line == std::string_view::npos ? std::string() : std::string(s.substr(line + 1));
}

// ---- toolbar ----

bool Toolbar::load(int toolbar_id) {
  const ToolbarTemplate* t = find_toolbar(toolbar_id);
  // Leaves before any member is touched, so a failed load keeps the old buttons and bitmap.
  if (!t) return false;
  bitmap_ = t->bitmap;
  image_ = {t->image_cx, t->image_cy};
  buttons_.clear();
  // A separator (command 0) gets image -1 whatever index its template holds.
  for (const ToolbarButtonTemplate& b : t->buttons) buttons_.push_back({b.command, b.command ? b.image : -1, {}});
  changed();
  return true;
}

void Toolbar::set_bitmap(int bitmap, Size image) {
  bitmap_ = bitmap;
  image_ = image;
  changed();
}

void Toolbar::set_sizes(Size button, Size image) {
  button_ = button;
  image_ = image;
  changed();
}

void Toolbar::set_buttons(std::vector<ToolButton> buttons) {
  buttons_ = std::move(buttons);
  changed();
}

void Toolbar::set_button_text(int index, std::string_view text) {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return;
  buttons_[static_cast<std::size_t>(index)].text = std::string(text);
  changed();
}

std::string Toolbar::tooltip(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons_.size())) return {};
  const ToolButton& b = buttons_[static_cast<std::size_t>(index)];
  if (!b.command) return {};
  std::string tip = command_tip(b.command);
  return tip.empty() ? b.text : tip;
}

void Toolbar::show(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  changed();
}

void Toolbar::changed() { frame_.changed(FrameChange::Toolbars); }

// ---- frame ----

Frame::Frame(int resource_id) : resource_id_(resource_id) {}

Frame::~Frame() {
  // Children first: their windows live in the frame's.
  destroy();
  // Bars and splitter go while children_ still exists, because windows they own call forget() on
  // the way out. Left to the implicit destruction, children_ would go first, being declared last.
  bars_.clear();
  splitter_.reset();
  // Windows still listed are owned elsewhere and outlive the frame; clearing the pointer keeps
  // them from calling forget() on a destroyed one.
  for (Window* w : children_) w->child_frame_ = nullptr;
}

void Frame::adopt(Window* child) {
  if (std::find(children_.begin(), children_.end(), child) == children_.end()) children_.push_back(child);
}

void Frame::forget(Window* child) { std::erase(children_, child); }

bool Frame::create() {
  if (open_ || !backend()) return false;
  menu_.load(resource_id_);
  accelerators_.clear();
  // Keys that normalize to an empty string are dropped, so accelerator() finds nothing for a key
  // that normalizes to empty.
  if (const AcceleratorTemplate* t = find_accelerators(resource_id_))
    for (const AcceleratorEntry& e : t->entries)
      if (std::string key = normalize_key(e.key); !key.empty()) accelerators_.push_back({std::move(key), e.command});
  serial_ = next_serial();
  open_ = true;
  // The frame starts hidden at each opening, so show_window() has to come after create(); an
  // earlier call is undone here.
  shown_ = false;
  active_ = 0;
  backend()->frame_opened(*this);
  return true;
}

void Frame::destroy() {
  if (!open_) return;
  // A closing child may take others with it: each is looked up again.
  for (std::size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->is_open()) children_[i]->destroy();
  // Cleared before the backend is told, so changes made during frame_closed() are not reported for
  // a closed frame. The other members stay, and create() can open the frame again.
  open_ = false;
  shown_ = false;
  if (Backend* b = backend()) b->frame_closed(*this);
}

void Frame::changed(FrameChange what) {
  if (open_)
    if (Backend* b = backend()) b->frame_changed(*this, what);
}

void Frame::set_caption(std::string_view caption) {
  caption_ = std::string(caption);
  changed(FrameChange::Caption);
}

void Frame::show_window(bool on) {
  if (shown_ == on) return;
  shown_ = on;
  changed(FrameChange::Shown);
}

void Frame::set_size(Size size) {
  size_ = size;
  changed(FrameChange::Layout);
}

void Frame::set_menu(Menu menu) {
  menu_ = std::move(menu);
  changed(FrameChange::Menu);
}

// The given key is normalized like the stored ones, so both spellings compare equal. When two
// entries share a key, the first in the table wins.
int Frame::accelerator(std::string_view key) const {
  const std::string k = normalize_key(key);
  for (const Accelerator& a : accelerators_)
    if (a.key == k) return a.command;
  return 0;
}

Toolbar* Frame::add_toolbar(int toolbar_id) {
  // Looked up before the toolbar is added, so an unknown id leaves no empty toolbar behind. No
  // changed() is needed here, as load() reports it.
  if (!find_toolbar(toolbar_id)) return nullptr;
  toolbars_.push_back(std::make_unique<Toolbar>(*this, toolbar_id));
  toolbars_.back()->load(toolbar_id);
  return toolbars_.back().get();
}

Toolbar& Frame::add_toolbar_empty(int id) {
  toolbars_.push_back(std::make_unique<Toolbar>(*this, id));
  changed(FrameChange::Toolbars);
  return *toolbars_.back();
}

Toolbar* Frame::toolbar(int id) const {
  for (const auto& t : toolbars_)
    if (t->id() == id) return t.get();
  return nullptr;
}

void Frame::create_status_bar(std::vector<int> indicators) {
  status_bar_ = true;
  status_visible_ = true;
  indicators_ = std::move(indicators);
  status_ = idle_message_;
  changed(FrameChange::Status);
}

void Frame::show_status_bar(bool on) {
  if (status_visible_ == on) return;
  status_visible_ = on;
  changed(FrameChange::Status);
}

void Frame::set_status_text(std::string_view text) {
  if (status_ == text) return;
  status_ = std::string(text);
  changed(FrameChange::Status);
}

void Frame::set_idle_message(std::string_view text) {
  // Compared before the old message is overwritten. If the bar shows "Ready" and that is the idle
  // message, the new text replaces it at once; if it shows a command's prompt, that prompt stays
  // until the next user_hover().
  const bool idle = status_ == idle_message_;
  idle_message_ = std::string(text);
  if (idle) set_status_text(idle_message_);
}

std::string Frame::indicator_text(int id) const {
  if (std::find(indicators_.begin(), indicators_.end(), id) == indicators_.end()) return {};
  return state(id).enabled ? std::string(load_string(id)) : std::string();
}

void Frame::set_splitter(std::unique_ptr<Splitter> splitter) {
  splitter_ = std::move(splitter);
  changed(FrameChange::Layout);
}

void Frame::keep_dock_bar(std::unique_ptr<DockBar> bar) {
  bars_.push_back(std::move(bar));
  changed(FrameChange::Layout);
}

DockBar* Frame::dock_bar(int id) const {
  for (const auto& b : bars_)
    if (b->id() == id) return b.get();
  return nullptr;
}

CommandState Frame::state(int id) const {
  for (const auto& [k, s] : states_)
    if (k == id) return s;
  return {};
}

// Sets `any` when the state differs from the cached one or the id is new, and never clears it, so
// a caller can pass one flag through many calls and report once. Id 0, a toolbar separator, is
// skipped.
void Frame::refresh(int id, bool& any) {
  if (id == 0) return;
  const CommandState s = commands_.query(id);
  for (auto& [k, old] : states_)
    if (k == id) {
      if (old != s) any = true;
      old = s;
      return;
    }
  states_.emplace_back(id, s);
  any = true;
}

void Frame::refresh_entries(const std::vector<Menu::Entry>& entries, bool& any) {
  for (const Menu::Entry& e : entries) {
    if (e.kind == MenuEntry::Item) refresh(e.id, any);
    refresh_entries(e.entries, any);
  }
}

void Frame::refresh_menu(int index) {
  const std::vector<Menu::Entry>& top = menu_.entries();
  if (index < 0 || index >= static_cast<int>(top.size())) return;
  bool any = false;
  const Menu::Entry& e = top[static_cast<std::size_t>(index)];
  // A top-level entry may be a plain item instead of a popup; it is then refreshed itself, and its
  // empty entry list adds nothing.
  if (e.kind == MenuEntry::Item) refresh(e.id, any);
  refresh_entries(e.entries, any);
  if (any) changed(FrameChange::States);
}

void Frame::idle() {
  if (!open_) return;
  bool any = false;
  for (const auto& t : toolbars_)
    for (const ToolButton& b : t->buttons()) refresh(b.command, any);
  for (const Accelerator& a : accelerators_) refresh(a.command, any);
  for (int id : indicators_) refresh(id, any);
  if (any) changed(FrameChange::States);
  // A bar's dialog controls follow the update handlers of their ids; controls
  // without one keep their state.
  for (const auto& bar : bars_) {
    Window* d = bar->dialog();
    if (!d || !d->is_open()) continue;
    // Loops over a copy, since an update handler or a call on the dialog may alter its control
    // list during the pass.
    for (const Control& c : std::vector<Control>(d->controls())) {
      if (c.id <= 0 || !commands_.has_updater(c.id)) continue;
      const CommandState s = commands_.query(c.id);
      // Only differences are written, so an idle pass over a dialog that is already up to date
      // leaves its controls untouched.
      if (c.enabled != s.enabled) d->enable(c.id, s.enabled);
      if ((c.kind == Kind::Check || c.kind == Kind::Radio) && c.check != s.checked) d->set_check(c.id, s.checked);
    }
  }
}

// The null window stands for the frame itself, which the input guard then judges by its serial.
// With a progress window opened as number 7, a frame with serial 3 is refused.
bool Frame::accepts_input() const { return open_ && shown_ && input_allowed(nullptr, serial_); }

bool Frame::user_command(int id) {
  if (!accepts_input() || id == 0) return false;
  bool any = false;
  // Refreshed just before running, so the cached state matches the handler's current answer even
  // if idle() has not run since the last change.
  refresh(id, any);
  if (any) changed(FrameChange::States);
  return commands_.execute(id);
}

bool Frame::user_key(std::string_view key) {
  if (!accepts_input()) return false;
  const int command = accelerator(key);
  if (!command) return false;
  commands_.execute(command);
  return true;
}

void Frame::user_menu_opening(int index) {
  if (accepts_input()) refresh_menu(index);
}

// Needs only an open frame, not accepts_input(), so prompts still follow the pointer while the
// guard refuses commands.
void Frame::user_hover(int id) {
  if (!open_) return;
  std::string prompt = id ? command_prompt(id) : std::string();
  set_status_text(prompt.empty() ? idle_message_ : prompt);
}

void Frame::user_activate(int which) {
  if (!open_ || active_ == which) return;
  active_ = which;
  changed(FrameChange::Active);
}

bool Frame::user_drop_files(const std::vector<std::string>& paths) {
  if (!accepts_input() || !drop_) return false;
  drop_(paths);
  return true;
}

bool Frame::user_close() {
  // Unlike accepts_input() this does not ask for a shown frame, so a hidden one can be closed too.
  // The guard is checked before the close handler, which is therefore not asked while input is
  // refused.
  if (!open_ || !input_allowed(nullptr, serial_)) return false;
  if (close_ && !close_()) return false;
  destroy();
  return true;
}

// Stores the size without reporting a layout change, unlike set_size(): it came from the toolkit,
// and a report would send it back there.
void Frame::user_resize(Size size) {
  if (!open_) return;
  size_ = size;
}

}  // namespace ui
