// The window model: a window built from a dialog template, its controls addressed by
// id, handlers bound per (control id, event), data exchange, modal and modeless runs.
// A backend (platform/qt on screen, the scripted one in tests) shows the window and
// delivers the user's acts through the user_... functions.
//
// A class of the program derives from Window and binds its handlers in its
// constructor:
//
//   ToolDialog::ToolDialog() : ui::Window(kToolDialog) {
//     on_init([this] { ... });
//     on_click(196, [this] { ... });
//     on_kill_focus(146, [this](int next) { ... });
//     on_ok([this] { ...; end(win::IDOK); });
//   }
//   ...
//   ToolDialog dlg;
//   if (dlg.run_modal() == win::IDOK) ...
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/export.h"
#include "platform/ui/resources.h"
#include "platform/win/message_box.h"

namespace ui {

// Where the focus went, as the kill-focus handlers receive it besides control ids.
inline constexpr int kFocusNone = INT_MIN;        // it left the program
inline constexpr int kFocusOther = INT_MIN + 1;   // another window of the program
inline constexpr int kFocusWindow = INT_MIN + 2;  // the window itself, no control

enum class Event : std::uint8_t {
  Clicked,        // buttons, check boxes, radio buttons; ids 1 and 2 are OK and Cancel
  DoubleClicked,  // list and tree lines (arg: the line or tree item)
  KillFocus,      // the control lost the focus (arg: where it went)
  Change,         // the user changed the text of an edit
  SelChange,      // the user changed the selection of a combo, list or tree
  Delta,          // an up-down control was pressed (arg: -1 up, +1 down)
  Init,           // the window was created (id 0)
  Destroy,        // the window is about to close (id 0)
};

struct Notice {
  int id;
  Event event;
  int arg;
};

// Tree items are numbered from 1 in the order of insertion; 0 is the root.
struct TreeItem {
  std::string text;
  int parent;
};

struct Control {
  int id;
  Kind kind;
  unsigned style;
  std::int16_t x, y, cx, cy;  // dialog units
  std::string text;
  int check = 0;
  bool enabled = true;
  bool visible = true;
  std::vector<std::string> items;  // combo and list lines
  int selection = -1;              // line, or tree item (0 none)
  std::vector<bool> selected;      // lines of a multiple-selection list
  std::vector<TreeItem> tree;
  int value = 0;                   // bar percentage
  int picture = 0;                 // bitmap id of a picture button
  int sel_start = 0, sel_end = 0;  // selected range of an edit
};

// What changed, for the backend.
enum class Change : std::uint8_t {
  Text,
  Check,
  State,
  Items,
  Selection,
  Value,
  Picture,
  EditSelection,
  Focus,
  Caption,
  Position,
  Added,
  Page,
  Geometry,  // a control moved or was sized
  Shown,     // the whole window was hidden or shown (id 0)
};

class Window;
class Frame;
struct ViewEvent;

// Moves values between members and controls: update_data(true) reads the controls
// into the members, update_data(false) writes the members into the controls.
class KARATOOL_UI_API DataExchange {
 public:
  DataExchange(Window& window, bool save) : window_(window), save_(save) {}
  bool saving() const { return save_; }
  Window& window() { return window_; }

  void text(int id, std::string& value);
  // "%d" and atoi.
  void text(int id, int& value);
  // The format given and atof: text that is not a number reads as 0.
  void text(int id, double& value, const char* format = "%.4f");
  void check(int id, int& value);
  // The index of the checked button of the group that starts at first_id, -1 none.
  void radio(int first_id, int& value);
  // The selected line of a combo or list box, -1 none.
  void index(int id, int& value);

 private:
  // A data exchange naming a control the window lacks is the program's mistake.
  void check_id(int id);
  Window& window_;
  bool save_;
};

class KARATOOL_UI_API Window {
 public:
  explicit Window(int template_id);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int template_id() const { return template_id_; }
  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view caption);
  Window* parent() const { return parent_; }
  // The top-level window: a property sheet for its pages, else the window itself.
  Window* top() { return host_ ? host_ : this; }
  const Window* top() const { return host_ ? host_ : this; }
  // Order of opening of top-level windows, for the input guard.
  std::uint64_t serial() const { return top()->serial_; }

  // Runs the window modally; returns the code given to end(), or -1 when the window
  // cannot be created (no template, no backend).
  virtual int run_modal(Window* parent = nullptr);
  // Opens the window modelessly; false when it cannot be created.
  virtual bool create(Window* parent = nullptr);
  // Opens the window as a child of a frame: a form view in a splitter pane or the
  // dialog of a docking bar, at the frame's place `place` (the pane's or the bar's
  // id). It has no caption and no OK or Cancel of its own: Enter and Esc without
  // handlers do nothing. False when it cannot be created.
  bool create_child(Frame& frame, int place);
  bool is_child() const { return child_frame_ != nullptr; }
  Frame* child_frame() const { return child_frame_; }
  int child_place() const { return child_place_; }
  // Hides or shows the whole window; a hidden window refuses the user's acts but its
  // controls take every write.
  void show_window(bool on = true);
  bool window_visible() const { return shown_; }
  bool is_open() const { return open_; }
  bool is_modal() const { return modal_; }
  // A modal run was ended and its loop must return.
  bool modal_ended() const { return ended_; }
  int end_code() const { return end_code_; }
  // Ends a modal run with the code; closes a modeless window.
  void end(int code);
  // Closes the window now.
  void destroy();
  void center_on_screen();
  bool centered() const { return centered_; }
  // Point size of the window's font, 0 for the desktop's own; a window that sets one
  // is shown in the desktop's font family scaled by points / 8 (8 points being the
  // size the templates are laid out for). Set before the window opens.
  void set_font_points(int points) { font_points_ = points; }
  int font_points() const { return font_points_; }
  // Size in dialog units.
  int width() const { return cx_; }
  int height() const { return cy_; }
  // A child window that fills its place (a docking bar's dialog) takes the size of the
  // place instead of its template's; set before the window opens.
  void set_fills_place(bool on = true) { fills_place_ = on; }
  bool fills_place() const { return fills_place_; }
  // The toolkit sized the window to cx, cy dialog units: the size handlers run.
  void user_resize(int cx, int cy);
  // The size last given by the toolkit (the template's until then), in dialog units.
  int client_width() const { return client_cx_ >= 0 ? client_cx_ : cx_; }
  int client_height() const { return client_cy_ >= 0 ? client_cy_ : cy_; }

  // Controls. Unknown ids read as empty and ignore changes. The controls keep their
  // last values after the window closes.
  bool has_control(int id) const { return find(id) != nullptr; }
  const Control* control(int id) const { return find(id); }
  const std::vector<Control>& controls() const { return controls_; }
  // Text of the control; the selected line of a drop-down list, list or tree.
  std::string text(int id) const;
  void set_text(int id, std::string_view text);
  int check(int id) const;
  void set_check(int id, int state);
  // Checks `id` and clears the other radio buttons with ids in [first, last].
  void check_radio(int first, int last, int id);
  // The first checked button with an id in [first, last], 0 when none.
  int checked_radio(int first, int last) const;
  bool enabled(int id) const;
  void enable(int id, bool on = true);
  bool visible(int id) const;
  void show(int id, bool on = true);

  // Lines of combo and list boxes.
  int add_item(int id, std::string_view text);
  void insert_item(int id, int index, std::string_view text);
  void remove_item(int id, int index);
  void clear_items(int id);
  int item_count(int id) const;
  std::string item(int id, int index) const;
  // Index of the first line equal to text, -1 when none.
  int find_item(int id, std::string_view text) const;
  int selection(int id) const;
  void set_selection(int id, int index);
  bool selected(int id, int index) const;
  void set_selected(int id, int index, bool on);
  std::vector<int> selected_items(int id) const;
  // Tree items; the new item's number.
  int tree_insert(int id, std::string_view text, int parent = 0);

  int value(int id) const;
  void set_value(int id, int value);
  int picture(int id) const;
  void set_picture(int id, int bitmap);
  void set_edit_selection(int id, int start, int end);
  std::pair<int, int> edit_selection(int id) const;

  // The control of this window that has the focus, or kFocusWindow / kFocusNone.
  int focus() const;
  // Moves the focus; the control that loses it gets its kill-focus handlers.
  void set_focus(int id);
  void set_focus_window();

  // Moves and sizes a control, in dialog units.
  void move_control(int id, int x, int y, int cx, int cy);

  // Adds a control to the open window, or (called while closed) to every opening.
  void add_control(const ControlTemplate& control);

  // Handlers. Several handlers of one (id, event) run in the order of binding. A
  // click on OK (id 1) or Cancel (id 2) without handlers ends the window (default_ok,
  // default_cancel).
  using Handler = std::function<void(const Notice&)>;
  void bind(int id, Event event, Handler handler);
  void on_click(int id, std::function<void()> fn);
  void on_kill_focus(int id, std::function<void(int next)> fn);
  void on_change(int id, std::function<void()> fn);
  void on_sel_change(int id, std::function<void()> fn);
  void on_double_click(int id, std::function<void(int item)> fn);
  void on_delta(int id, std::function<void(int delta)> fn);
  void on_init(std::function<void()> fn);
  // The window was sized (user_resize): its new size in dialog units.
  void on_size(std::function<void(int cx, int cy)> fn);
  void on_ok(std::function<void()> fn) { on_click(win::IDOK, std::move(fn)); }
  void on_cancel(std::function<void()> fn) { on_click(win::IDCANCEL, std::move(fn)); }
  void on_destroy(std::function<void()> fn);
  // Events of a view window (Kind::View; view_window.h).
  using ViewHandler = std::function<void(const ViewEvent&)>;
  void on_view(int id, ViewHandler fn);

  // Data exchange: the function runs at opening (writing the members into the
  // controls, before the init handlers), in default_ok and on update_data.
  void set_exchange(std::function<void(DataExchange&)> fn) { exchange_ = std::move(fn); }
  void update_data(bool save);
  void default_ok();
  void default_cancel() { end(win::IDCANCEL); }

  // The user's acts, as backends deliver them. Each returns false when the act was
  // refused: window closed or input guarded, control missing, disabled or hidden.
  // A click, typing or a selection first moves the focus to the control; when a
  // kill-focus handler takes the focus elsewhere, the act goes no further. Enter and
  // Esc press the default button (or the focused push button) and Cancel without
  // moving the focus.
  bool user_click(int id);
  bool user_text(int id, std::string_view text);
  bool user_select(int id, int index);
  bool user_select_items(int id, const std::vector<int>& indices);
  bool user_double_click(int id, int item);
  bool user_delta(int id, int delta);
  bool user_focus(int id);
  void user_focus_leaves(int next);
  bool user_enter();
  bool user_escape();
  bool user_close() { return user_escape(); }
  // An event of a view window: paint and size always arrive; the user's mouse and
  // keys are refused like the other acts, and a button press moves the focus there.
  bool user_view(int id, const ViewEvent& event);
  // The window that holds control `id` for the user's acts (a sheet passes the ids
  // of its pages' controls to the active page).
  virtual Window* input_target(int id);

 protected:
  enum class Mode : std::uint8_t { Modal, Modeless, Page, Child };
  // Builds the controls and opens the window; false when it cannot be created.
  bool open_window(Window* parent, Mode mode);
  void close_window();
  // Builds the controls and size; a sheet builds its own.
  virtual bool build();
  // Runs after the backend built the window, before the data exchange and the init
  // handlers (a sheet creates its first page).
  virtual void before_init() {}
  // Closes what the window holds (a sheet's pages) before it closes.
  virtual void closing() {}
  // Runs last when a top-level modeless window has closed; the object may delete
  // itself here (a window allocated for one showing).
  virtual void post_close() {}
  // The template of the next opening, for windows that learn it only when created.
  void set_template_id(int id) { template_id_ = id; }
  // A click on a button, Enter or Esc.
  virtual void command(int id);
  // The button Enter presses.
  virtual int enter_target() const;
  // Runs the handlers of (id, event); false when there are none.
  bool fire(int id, Event event, int arg = 0);
  void notify(int id, Change what);
  Control* find(int id);
  const Control* find(int id) const;
  void set_size(int cx, int cy) {
    cx_ = cx;
    cy_ = cy;
  }
  std::vector<Control>& mutable_controls() { return controls_; }
  // Shared with copies made by handlers; false once the window is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Window* host_ = nullptr;

 private:
  struct Binding {
    int id;
    Event event;
    Handler handler;
  };
  void focus_to(Window* owner, int id);
  bool act_on(Control*& c, int id, bool (*fits)(const Control&));
  bool accepts_input() const;
  void check_in_group(std::size_t index);
  template <class T>
  T field(int id, T Control::*member, T fallback) const;
  template <class T>
  void set_field(int id, T Control::*member, T value, Change what);

  int template_id_;
  std::string caption_;
  int cx_ = 0, cy_ = 0;
  int client_cx_ = -1, client_cy_ = -1;
  bool fills_place_ = false;
  std::vector<std::function<void(int, int)>> size_handlers_;
  std::vector<Control> controls_;
  std::vector<Control> added_;
  std::vector<Binding> bindings_;
  std::vector<std::pair<int, ViewHandler>> view_handlers_;
  std::function<void(DataExchange&)> exchange_;
  Window* parent_ = nullptr;
  bool open_ = false;
  bool modal_ = false;
  bool ended_ = false;
  bool centered_ = false;
  bool closing_ = false;
  int end_code_ = 0;
  int font_points_ = 0;
  std::uint64_t serial_ = 0;
  Frame* child_frame_ = nullptr;
  int child_place_ = 0;
  bool shown_ = true;
  // Focus of a top-level window: the window holding the control and the control.
  Window* focus_owner_ = nullptr;
  int focus_id_ = kFocusNone;

  friend class Sheet;
  friend class Frame;
};

}  // namespace ui
