/*
 * Runs a set of pages inside one window, either as tabs with OK, Cancel and Apply or as a wizard
 * with Back, Next and Finish. build lays out the buttons around the largest page, and before_init
 * then activates the first page; other pages are opened when first visited and stay open until the
 * sheet closes. Moving between pages asks the active page for leave before the next one is
 * activated. Pages are borrowed: sheet and page hold pointers to each other, and whichever is
 * destroyed first clears the link.
 */
#include "platform/ui/sheet.h"

#include <algorithm>

#include "platform/ui/services.h"

namespace ui {
namespace {

// Layout of the sheet in dialog units: the pages at the margin, the buttons below.
constexpr std::int16_t kMargin = 7;
constexpr std::int16_t kButtonWidth = 50;
constexpr std::int16_t kButtonHeight = 14;
constexpr std::int16_t kGap = 4;

}  // namespace

void Page::set_modified(bool on) {
  modified_ = on;
  // A page not yet added to a sheet just keeps the flag.
  if (sheet_) sheet_->update_apply();
}

Sheet::Sheet(std::string_view caption, int id) : Window(id) { set_caption(caption); }

Page::~Page() {
  if (sheet_) std::erase(sheet_->pages_, this);
}

// Open pages are closed while the sheet still exists. Clearing the back pointers then keeps a page
// that outlives the sheet from reaching into it in its own destructor.
Sheet::~Sheet() {
  if (is_open()) closing();
  for (Page* p : pages_) {
    p->sheet_ = nullptr;
    p->host_ = nullptr;
  }
}

void Sheet::add_sheet_button(int id, std::string_view text, int cx) { extra_.push_back({id, std::string(text), cx}); }

void Sheet::add_page(Page& page) {
  page.sheet_ = this;
  pages_.push_back(&page);
}

std::string Sheet::page_caption(int index) const {
  if (index < 0 || index >= page_count()) return {};
  const DialogTemplate* t = find_dialog(pages_[static_cast<std::size_t>(index)]->template_id());
  return t ? std::string(t->caption) : std::string();
}

Page* Sheet::active_page() { return active_ >= 0 ? pages_[static_cast<std::size_t>(active_)] : nullptr; }

bool Sheet::build() {
  if (pages_.empty()) return false;
  std::int16_t w = 0, h = 0;
  // The sheet takes the greatest width and the greatest height separately, so they may come from
  // different pages. A page whose template is not found adds nothing.
  for (Page* p : pages_)
    if (const DialogTemplate* t = find_dialog(p->template_id())) {
      w = std::max(w, t->cx);
      h = std::max(h, t->cy);
    }
  const StandardTexts& tx = standard_texts();
  struct Button {
    int id;
    std::string_view text;
    unsigned style;
  };
  std::vector<Button> buttons;
  if (wizard_)
    buttons = {{kBackId, tx.back, 0},
               {kNextId, tx.next, style::default_button},
               {kFinishId, tx.finish, style::hidden},
               {win::IDCANCEL, tx.cancel, 0}};
  else
    buttons = {{win::IDOK, tx.ok, style::default_button},
               {win::IDCANCEL, tx.cancel, 0},
               {kApplyId, tx.apply, style::disabled}};
  const std::int16_t y = static_cast<std::int16_t>(kMargin + h + kMargin);
  const std::int16_t width = static_cast<std::int16_t>(w + 2 * kMargin);
  std::vector<Control>& cs = mutable_controls();
  cs.clear();
  // Next and Finish share their place.
  const int places = static_cast<int>(buttons.size()) - (wizard_ ? 1 : 0);
  // Aligns the row to the right margin; the last kGap is added back because no gap follows the
  // last button. With pages 200 wide, width is 214 and three places start at 214 - 7 - 162 + 4 =
  // 49. The buttons then stand at 49, 103 and 157, and the last ends at 207, one margin from the
  // edge.
  std::int16_t x = static_cast<std::int16_t>(width - kMargin - places * (kButtonWidth + kGap) + kGap);
  for (const Button& b : buttons) {
    Control c{};
    c.id = b.id;
    c.kind = Kind::Button;
    c.style = b.style;
    c.x = x;
    c.y = y;
    c.cx = kButtonWidth;
    c.cy = kButtonHeight;
    c.text = std::string(b.text);
    c.enabled = !(b.style & style::disabled);
    c.visible = !(b.style & style::hidden);
    cs.push_back(std::move(c));
    // Next does not advance x, so Finish, which follows it in the list, lands on the same spot.
    if (b.id != kNextId) x = static_cast<std::int16_t>(x + kButtonWidth + kGap);
  }
  // Extra buttons fill the same row from the left margin, each with its own width.
  std::int16_t left = kMargin;
  for (const ExtraButton& b : extra_) {
    Control c{};
    c.id = b.id;
    c.kind = Kind::Button;
    c.x = left;
    c.y = y;
    c.cx = static_cast<std::int16_t>(b.cx);
    c.cy = kButtonHeight;
    c.text = b.text;
    cs.push_back(std::move(c));
    left = static_cast<std::int16_t>(left + b.cx + kGap);
  }
  set_size(width, y + kButtonHeight + kMargin);
  active_ = -1;
  buttons_ = wizard::back | wizard::next;
  return true;
}

void Sheet::before_init() {
  // Set before the first page is activated, so that a set_active_ handler which chooses other
  // buttons has the last word.
  set_wizard_buttons(buttons_);
  activate(0);
}

void Sheet::closing() {
  for (Page* p : pages_)
    if (p->is_open()) p->close_window();
  active_ = -1;
}

// The first page is created before the sheet's own init handlers run.
bool Sheet::activate(int index) {
  if (index < 0 || index >= page_count()) return false;
  Page& p = *pages_[static_cast<std::size_t>(index)];
  // The page's handlers may destroy the sheet. This copy keeps the flag readable afterwards, and
  // no member may be touched until it has been checked.
  std::shared_ptr<bool> alive = alive_;
  if (!p.is_open()) {
    p.host_ = this;
    if (!p.open_window(this, Mode::Page) || !*alive) return false;
  }
  // A page that refuses leaves active_ at the previous page, though the refusing page stays open.
  if (p.set_active_ && !p.set_active_()) return false;
  if (!*alive) return false;
  active_ = index;
  notify(0, Change::Page);
  return true;
}

int Sheet::index_of(int template_id) const {
  for (std::size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i]->template_id() == template_id) return static_cast<int>(i);
  return -1;
}

bool Sheet::leave_page() {
  Page* p = active_page();
  return !p || !p->kill_active_ || p->kill_active_();
}

bool Sheet::set_active_page(int index) {
  // Choosing the page already shown succeeds without asking it for leave; a sheet that is not open
  // gives false.
  if (!is_open() || index == active_) return is_open();
  if (!leave_page()) return false;
  return activate(index);
}

// Next and Finish are never shown together: either finish flag swaps Next for Finish, and
// disabled_finish alone shows it greyed. The flags are stored before the wizard check, so a call
// made on a plain sheet is kept but changes no button.
void Sheet::set_wizard_buttons(unsigned flags) {
  buttons_ = flags;
  if (!wizard_) return;
  enable(kBackId, flags & wizard::back);
  enable(kNextId, flags & wizard::next);
  const bool finish = flags & (wizard::finish | wizard::disabled_finish);
  show(kNextId, !finish);
  show(kFinishId, finish);
  enable(kFinishId, flags & wizard::finish);
}

void Sheet::update_apply() {
  if (wizard_) return;
  bool any = false;
  for (Page* p : pages_) any = any || p->modified();
  enable(kApplyId, any);
}

void Sheet::apply_pages() {
  // Pages never visited have no controls to read and are passed over. The flag is cleared directly
  // rather than through set_modified, so Apply is worked out once, after the loop.
  for (Page* p : pages_)
    if (p->is_open()) {
      if (p->apply_) p->apply_();
      p->modified_ = false;
    }
  update_apply();
}

void Sheet::press_back() {
  Page* p = active_page();
  if (!p) return;
  // The handler's answer picks the target: -1 stays, 0 takes the neighbouring page, and another
  // value is the template id of the page to go to. From the first page 0 leads to -1, as does an
  // unknown id, and nothing happens.
  const int r = p->wizard_back_ ? p->wizard_back_() : 0;
  if (r == -1) return;
  const int target = r == 0 ? active_ - 1 : index_of(r);
  if (target >= 0 && leave_page()) activate(target);
}

void Sheet::press_next() {
  Page* p = active_page();
  if (!p) return;
  const int r = p->wizard_next_ ? p->wizard_next_() : 0;
  if (r == -1) return;
  // On the last of three pages the target is 2 + 1 = 3, which the range check below rejects, so
  // Next does nothing there.
  const int target = r == 0 ? active_ + 1 : index_of(r);
  if (target >= 0 && target < page_count() && leave_page()) activate(target);
}

// Only the finish handler can hold the wizard open here; the page's kill_active_ is not asked.
void Sheet::press_finish() {
  Page* p = active_page();
  if (p && p->wizard_finish_ && !p->wizard_finish_()) return;
  end(kFinishId);
}

// A page that refuses to be left keeps the sheet open with nothing applied. The alive flag is
// checked because an apply_ handler may destroy the sheet before end is reached.
void Sheet::press_ok() {
  if (!leave_page()) return;
  std::shared_ptr<bool> alive = alive_;
  apply_pages();
  if (*alive) end(win::IDOK);
}

void Sheet::press_apply() {
  if (leave_page()) apply_pages();
}

void Sheet::command(int id) {
  // A click handler that takes the event replaces the built-in action, even for OK and Cancel. Ids
  // from add_sheet_button have no built-in action.
  if (fire(id, Event::Clicked)) return;
  switch (id) {
    case kBackId:
      press_back();
      break;
    case kNextId:
      press_next();
      break;
    case kFinishId:
      press_finish();
      break;
    case kApplyId:
      press_apply();
      break;
    case win::IDOK:
      press_ok();
      break;
    case win::IDCANCEL:
      end(win::IDCANCEL);
      break;
    default:
      break;
  }
}

// Enter presses the focused button if it can be pressed. Otherwise it means OK, or in a wizard
// whichever of Finish and Next is showing.
int Sheet::enter_target() const {
  if (focus_owner_ == this)
    if (const Control* c = control(focus_id_); c && c->kind == Kind::Button && c->enabled && c->visible) return c->id;
  if (!wizard_) return win::IDOK;
  return visible(kFinishId) ? kFinishId : kNextId;
}

Window* Sheet::input_target(int id) {
  // The sheet's own ids come first, so a page control that shares an id with a sheet button is not
  // reached this way. With no active page, everything goes to the sheet.
  if (has_control(id) || active_ < 0) return this;
  return pages_[static_cast<std::size_t>(active_)];
}

}  // namespace ui
