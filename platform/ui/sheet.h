// Property sheets: pages with tabs, or wizard pages with Back, Next and Finish.
// A page is a window built from its template; the sheet creates a page the first time
// it is shown and keeps it until the sheet closes. The sheet's own buttons are
// controls of the sheet; the user's acts on other ids go to the active page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/export.h"
#include "platform/ui/window.h"

namespace ui {

// Ids of the sheet's buttons (besides OK 1 and Cancel 2).
inline constexpr int kApplyId = 12321;
inline constexpr int kBackId = 12323;
inline constexpr int kNextId = 12324;
inline constexpr int kFinishId = 12325;  // also the end code of a finished wizard

// Wizard button flags.
namespace wizard {
inline constexpr unsigned back = 1;
inline constexpr unsigned next = 2;
inline constexpr unsigned finish = 4;
inline constexpr unsigned disabled_finish = 8;
}  // namespace wizard

class Sheet;

class KARATOOL_UI_API Page : public Window {
 public:
  explicit Page(int template_id) : Window(template_id) {}
  ~Page() override;
  Sheet* sheet() const { return sheet_; }
  // A modified page enables the sheet's Apply button.
  void set_modified(bool on = true);
  bool modified() const { return modified_; }

  // Handlers of the page's life in the sheet. Without one: set/kill active accept,
  // wizard next/back return 0 (the following/preceding page), finish accepts.
  // Next/back: -1 keeps the page, another value is the template id of the page to go to.
  void on_set_active(std::function<bool()> fn) { set_active_ = std::move(fn); }
  void on_kill_active(std::function<bool()> fn) { kill_active_ = std::move(fn); }
  void on_wizard_next(std::function<int()> fn) { wizard_next_ = std::move(fn); }
  void on_wizard_back(std::function<int()> fn) { wizard_back_ = std::move(fn); }
  void on_wizard_finish(std::function<bool()> fn) { wizard_finish_ = std::move(fn); }
  void on_apply(std::function<void()> fn) { apply_ = std::move(fn); }

 private:
  friend class Sheet;
  Sheet* sheet_ = nullptr;
  bool modified_ = false;
  std::function<bool()> set_active_, kill_active_, wizard_finish_;
  std::function<int()> wizard_next_, wizard_back_;
  std::function<void()> apply_;
};

class KARATOOL_UI_API Sheet : public Window {
 public:
  // `id` names the sheet for scripts (it has no template of its own).
  explicit Sheet(std::string_view caption, int id = 0);
  ~Sheet() override;

  void add_page(Page& page);
  void set_wizard_mode(bool on = true) { wizard_ = on; }
  bool wizard_mode() const { return wizard_; }
  int page_count() const { return static_cast<int>(pages_.size()); }
  Page& page(int index) { return *pages_.at(static_cast<std::size_t>(index)); }
  // The caption of a page's template (its tab).
  std::string page_caption(int index) const;
  int active_index() const { return active_; }
  Page* active_page();
  // Shows page `index` as a tab click does (kill active, set active); false when refused.
  bool set_active_page(int index);
  // A push button of the sheet's own at the left of its button row, `cx` dialog units
  // wide; its clicks go to the sheet's handlers. Add before the sheet opens.
  void add_sheet_button(int id, std::string_view text, int cx);
  // Wizard buttons (flags of namespace wizard).
  void set_wizard_buttons(unsigned flags);
  unsigned wizard_buttons() const { return buttons_; }

  // run_modal ends with win::IDOK, win::IDCANCEL or kFinishId.
  Window* input_target(int id) override;

  // The buttons' default actions (what a click does when the sheet binds no handler).
  void press_back();
  void press_next();
  void press_finish();
  void press_ok();
  void press_apply();

 protected:
  bool build() override;
  void before_init() override;
  void closing() override;
  void command(int id) override;
  int enter_target() const override;

 private:
  friend class Page;
  bool activate(int index);
  int index_of(int template_id) const;
  void update_apply();
  bool leave_page();
  void apply_pages();

  std::vector<Page*> pages_;
  struct ExtraButton {
    int id;
    std::string text;
    int cx;
  };
  std::vector<ExtraButton> extra_;
  int active_ = -1;
  bool wizard_ = false;
  unsigned buttons_ = wizard::back | wizard::next;
};

}  // namespace ui
