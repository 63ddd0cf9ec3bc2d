// A frame window: the main window of a program, with a menu bar built from a menu
// resource, accelerators, toolbars built from button tables and a bitmap strip, a
// status bar, a client area (a splitter whose panes hold child windows), docking bars,
// and one command table that routes every command id to its handler. The state of
// each command (enabled, checked) is refreshed from its update handlers before a menu
// opens and when the program is idle; idle processing touches no window's activation
// or focus.
//
//   ui::Frame frame(128);                // menu 128, accelerators 128
//   frame.commands().on_command(57600, [&] { new_document(); });
//   if (!frame.create()) return false;
//   frame.add_toolbar(128);
//   ui::Splitter& s = frame.create_splitter(1, 2);
//   ...
//   frame.show_window();
//
// Sizes of frames, toolbars, panes and bars are in the frame's pixels: pixels of the
// reference dialog font, whose average character is 6 x 13 pixels, so that 4 dialog
// units across make 6 of them and 8 down make 13. The backend scales them by its own
// font as it scales dialog units.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/commands.h"
#include "platform/ui/dock_bar.h"
#include "platform/ui/export.h"
#include "platform/ui/menu.h"
#include "platform/ui/services.h"
#include "platform/ui/splitter.h"

namespace ui {

inline constexpr int kReferenceBaseX = 6, kReferenceBaseY = 13;
inline int dialog_to_pixels_x(int dlu) { return (dlu * kReferenceBaseX + 2) / 4; }
inline int dialog_to_pixels_y(int dlu) { return (dlu * kReferenceBaseY + 4) / 8; }
// Pixels to dialog units, rounded to the nearest unit.
inline int pixels_to_dialog_x(int px) { return (px * 4 + kReferenceBaseX / 2) / kReferenceBaseX; }
inline int pixels_to_dialog_y(int px) { return (px * 8 + kReferenceBaseY / 2) / kReferenceBaseY; }

// The first line of a command's prompt (its string), for the status bar, and the
// part after the line break, for the tooltip.
KARATOOL_UI_API std::string command_prompt(int id);
KARATOOL_UI_API std::string command_tip(int id);

struct Accelerator {
  std::string key;  // as normalize_key spells it
  int command;
};

struct ToolButton {
  int command = 0;   // 0: a separator
  int image = -1;    // index in the bitmap strip
  std::string text;  // shown under the image; empty for none
};

class Frame;

class KARATOOL_UI_API Toolbar {
 public:
  Toolbar(Frame& frame, int id) : frame_(frame), id_(id) {}
  int id() const { return id_; }
  // Replaces the buttons, bitmap and image size by those of a toolbar resource;
  // false (nothing changed) when no installed set has it.
  bool load(int toolbar_id);
  int bitmap() const { return bitmap_; }
  void set_bitmap(int bitmap, Size image);
  Size image_size() const { return image_; }
  // The size of a button; zero: the toolkit's size for the image and text.
  Size button_size() const { return button_; }
  void set_sizes(Size button, Size image);
  const std::vector<ToolButton>& buttons() const { return buttons_; }
  void set_buttons(std::vector<ToolButton> buttons);
  void set_button_text(int index, std::string_view text);
  // The tooltip of a button: the short form of its command's prompt, else its text.
  std::string tooltip(int index) const;
  bool visible() const { return visible_; }
  void show(bool on = true);

 private:
  void changed();
  Frame& frame_;
  int id_;
  int bitmap_ = 0;
  Size image_{16, 15};
  Size button_{};
  std::vector<ToolButton> buttons_;
  bool visible_ = true;
};

class KARATOOL_UI_API Frame {
 public:
  // The menu and the accelerator table of `resource_id` are loaded at creation.
  explicit Frame(int resource_id);
  virtual ~Frame();
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  int resource_id() const { return resource_id_; }
  // Opens the frame (hidden until show_window); false without a backend or when open.
  bool create();
  // Closes the child windows, then the frame.
  void destroy();
  bool is_open() const { return open_; }
  // Opening number, for the input guard; the child windows share it.
  std::uint64_t serial() const { return serial_; }

  const std::string& caption() const { return caption_; }
  void set_caption(std::string_view caption);
  void show_window(bool on = true);
  bool window_visible() const { return shown_; }
  // Client size in pixels; the toolkit reports the user's sizing with user_resize.
  Size size() const { return size_; }
  void set_size(Size size);
  // A frame without a sizing border and maximise box keeps the size of its client.
  void set_sizable(bool on) { sizable_ = on; }
  bool sizable() const { return sizable_; }

  CommandTable& commands() { return commands_; }
  const Menu& menu() const { return menu_; }
  void set_menu(Menu menu);
  const std::vector<Accelerator>& accelerators() const { return accelerators_; }
  // The command of a key, 0 when no accelerator has it.
  int accelerator(std::string_view key) const;

  // A toolbar from a resource, null when no set has it.
  Toolbar* add_toolbar(int toolbar_id);
  // An empty toolbar the caller fills.
  Toolbar& add_toolbar_empty(int id);
  Toolbar* toolbar(int id) const;
  const std::vector<std::unique_ptr<Toolbar>>& toolbars() const { return toolbars_; }

  // The status bar: a message pane and indicator panes (command ids whose string is
  // shown while the command is enabled).
  void create_status_bar(std::vector<int> indicators = {});
  bool has_status_bar() const { return status_bar_; }
  void show_status_bar(bool on = true);
  bool status_bar_visible() const { return status_bar_ && status_visible_; }
  const std::string& status_text() const { return status_; }
  void set_status_text(std::string_view text);
  // The message shown when no command is under the pointer.
  void set_idle_message(std::string_view text);
  const std::vector<int>& indicators() const { return indicators_; }
  std::string indicator_text(int id) const;

  // The client area's splitter and the docking bars. A program may make them of a
  // class of its own over the layer's (S constructed as Splitter(frame, rows, columns),
  // B as DockBar(frame, id, title)); the frame keeps them either way.
  template <class S = Splitter>
  S& create_splitter(int rows, int columns) {
    auto made = std::make_unique<S>(*this, rows, columns);
    S& splitter = *made;
    set_splitter(std::move(made));
    return splitter;
  }
  Splitter* splitter() const { return splitter_.get(); }
  template <class B = DockBar>
  B& add_dock_bar(int id, std::string title) {
    auto made = std::make_unique<B>(*this, id, std::move(title));
    B& bar = *made;
    keep_dock_bar(std::move(made));
    return bar;
  }
  DockBar* dock_bar(int id) const;
  const std::vector<std::unique_ptr<DockBar>>& dock_bars() const { return bars_; }
  // Lays the frame out again (after bars or panes changed).
  void recalc_layout() { changed(FrameChange::Layout); }

  // The state of a command as last refreshed; disabled when never refreshed.
  CommandState state(int id) const;
  // Refreshes the items of the menu bar's popup `index` (and of its sub-menus).
  void refresh_menu(int index);
  // Idle processing: refreshes the toolbar buttons, the accelerators' commands, the
  // indicators and the controls of the docking bars' dialogs that have update
  // handlers. It never moves the activation or the focus.
  void idle();
  // What the user activated last: 0 the frame, else the id of a floating bar.
  int active() const { return active_; }

  // Files dropped on the frame go to this handler (none: drops are refused).
  void on_drop_files(std::function<void(const std::vector<std::string>&)> fn) { drop_ = std::move(fn); }
  bool accepts_drops() const { return static_cast<bool>(drop_); }
  // Asked when the user closes the frame; true lets it close (the default).
  void on_close(std::function<bool()> fn) { close_ = std::move(fn); }

  // The user's acts. A menu item or toolbar button: its state is refreshed and the
  // command runs when enabled. A key: true when an accelerator has it (the key is
  // then taken even when its command is disabled). The frame's accelerators take keys
  // before the forms in its panes, Enter and Esc included.
  bool user_command(int id);
  bool user_key(std::string_view key);
  void user_menu_opening(int index);
  // The pointer is over a command's menu item or button (0: over none).
  void user_hover(int id);
  void user_activate(int which);
  bool user_drop_files(const std::vector<std::string>& paths);
  // The system's close; true when the frame closed.
  bool user_close();
  void user_resize(Size size);

  void changed(FrameChange what);

 private:
  friend class Window;
  // The child windows, which tell the frame when they go; a frame that goes first
  // closes them and leaves them without a frame.
  void adopt(Window* child);
  void forget(Window* child);

  void set_splitter(std::unique_ptr<Splitter> splitter);
  void keep_dock_bar(std::unique_ptr<DockBar> bar);
  void refresh(int id, bool& any);
  void refresh_entries(const std::vector<Menu::Entry>& entries, bool& any);
  bool accepts_input() const;

  int resource_id_;
  std::string caption_;
  bool open_ = false;
  bool shown_ = false;
  bool sizable_ = true;
  Size size_{};
  std::uint64_t serial_ = 0;
  CommandTable commands_;
  Menu menu_;
  std::vector<Accelerator> accelerators_;
  std::vector<std::unique_ptr<Toolbar>> toolbars_;
  bool status_bar_ = false;
  bool status_visible_ = true;
  std::string status_, idle_message_;
  std::vector<int> indicators_;
  std::unique_ptr<Splitter> splitter_;
  std::vector<std::unique_ptr<DockBar>> bars_;
  std::vector<std::pair<int, CommandState>> states_;
  int active_ = 0;
  std::function<void(const std::vector<std::string>&)> drop_;
  std::function<bool()> close_;
  std::vector<Window*> children_;
};

}  // namespace ui
