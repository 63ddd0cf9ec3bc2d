// The backend interface and the services behind it: message boxes, file dialogs, the
// event pump, the wait cursor and the input guard.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/export.h"
#include "platform/ui/window.h"
#include "platform/win/file_dialog.h"
#include "platform/win/message_box.h"

namespace gl {
class Context;
}

namespace ui {

struct PrintPicture;

using FileDialogRequest = win::FileDialogRequest;

// The toolkit's print dialog: the printer queues of the system, the one named
// selected. setup_only asks for the printer alone (print setup), else for the
// printer and the copies of a print.
struct PrintDialogRequest {
  std::string printer;  // empty: the system's default queue
  bool setup_only = false;
  std::string title;
};

struct PrintDialogResult {
  std::string printer;  // the queue's name
  int copies = 1;
};

// What changed in a frame window, for the backend.
enum class FrameChange : std::uint8_t {
  Caption,
  Menu,      // the menu bar was replaced
  States,    // enabled and checked states of commands
  Toolbars,  // buttons, texts, sizes or visibility of a toolbar
  Status,    // the status bar's text or indicators
  Layout,    // splitter widths, docking bars (side, size, floating, visibility)
  Shown,     // the frame was hidden or shown
  Active,    // the user activated the frame or one of its floating bars
};

struct FileFilter {
  std::string name;
  std::vector<std::string> patterns;
};
KARATOOL_UI_API std::vector<FileFilter> parse_filter(std::string_view filter);

// The lights of the lock keys as the keyboard shows them.
struct LockKeys {
  bool caps = false, num = false, scroll = false;
  bool operator==(const LockKeys&) const = default;
};

// What shows the windows. The layer calls it; it calls the windows' user_... acts.
class KARATOOL_UI_API Backend {
 public:
  virtual ~Backend();
  // A window (or a page of an open sheet) was opened: build what shows it.
  virtual void opened(Window& window) = 0;
  // A modeless window has run its initialisation: show it.
  virtual void show(Window& window) = 0;
  // Runs the modal loop until window.modal_ended().
  virtual void run_modal(Window& window) = 0;
  // end() was called on a running modal window.
  virtual void end_modal(Window& window) = 0;
  virtual void closed(Window& window) = 0;
  // A value of the model changed: control `id`, or 0 for the window itself.
  virtual void changed(Window& window, int id, Change what) = 0;
  virtual int message_box(std::string_view text, std::string_view caption, unsigned style) = 0;
  // The chosen path as the user gave it, nullopt when dismissed.
  virtual std::optional<std::string> choose_file(const FileDialogRequest& request) = 0;
  // Dispatches every pending event.
  virtual void pump() = 0;
  virtual void wait_cursor(bool on) = 0;

  // Frame windows: opened, changed, closed. A frame's child windows come through
  // opened() with is_child() set.
  virtual void frame_opened(Frame&) {}
  virtual void frame_changed(Frame&, FrameChange) {}
  virtual void frame_closed(Frame&) {}
  // The print dialog; nullopt when dismissed (or when the backend has none).
  virtual std::optional<PrintDialogResult> choose_printer(const PrintDialogRequest&) { return std::nullopt; }
  // A mistake of the program's own making that the toolkit would pass over in
  // silence, such as a handler or a data exchange naming a control its template
  // lacks. Tests fail on it; on screen nothing shows.
  virtual void mistake(const Window&, std::string_view) {}
  // View windows (view_window.h): the context of view `id`, null when it has none
  // (yet); a request to paint it; its cursor (view_window.h's cursor codes).
  virtual gl::Context* view_context(Window& /*window*/, int /*id*/) { return nullptr; }
  virtual void update_view(Window& /*window*/, int /*id*/) {}
  virtual void view_cursor(Window& /*window*/, int /*id*/, int /*cursor*/) {}
  // Prints a picture (view_window.h) after the print dialog, or shows its print
  // preview; false when dismissed or not possible.
  virtual bool print_picture(const PrintPicture& /*picture*/, bool /*preview*/) { return false; }
  // The lock keys' lights; nullopt where the display does not tell them.
  virtual std::optional<LockKeys> lock_keys() { return std::nullopt; }
};

// Installs the backend; returns the one it replaces.
KARATOOL_UI_API Backend* set_backend(Backend* backend);
KARATOOL_UI_API Backend* backend();

// Message box: text, caption, MB_ buttons, icon and default button; returns the
// ID code of the button pressed. Without a backend, the text goes to standard error
// and the default button answers.
KARATOOL_UI_API int message_box(std::string_view text, std::string_view caption = {}, unsigned style = win::MB_OK);

// Open or save file dialog; the default extension is added and the overwrite question
// asked here (answering No shows the dialog again). nullopt when dismissed. A request
// of a kind without a folder starts in the kind's folder, and the folder of the file
// chosen becomes the kind's folder.
KARATOOL_UI_API std::optional<std::string> choose_file(const FileDialogRequest& request);
// The folder a dialog of the kind starts in: where a file of the kind was last
// chosen, at first the user's documents (win::documents_folder).
KARATOOL_UI_API std::string file_kind_folder(win::FileKind kind);
// Every kind starts from the user's documents again.
KARATOOL_UI_API void forget_file_folders();

// The print dialog; nullopt when dismissed or when there is no backend.
KARATOOL_UI_API std::optional<PrintDialogResult> choose_printer(const PrintDialogRequest& request);

// Dispatches every pending event (the progress windows' pump).
KARATOOL_UI_API void pump();

// The lock keys' lights; nullopt without a backend or where the display does not
// tell them (no X display).
KARATOOL_UI_API std::optional<LockKeys> lock_keys();

// Wait cursor while one or more of these live.
class KARATOOL_UI_API WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Input guard: decides whether the user may act on a top-level window (null for a
// window outside the layer) opened as number `serial` (0 when unknown). Refused acts
// are dropped. Returns the guard it replaces.
using InputGuard = std::function<bool(const Window* window, std::uint64_t serial)>;
KARATOOL_UI_API InputGuard set_input_guard(InputGuard guard);
KARATOOL_UI_API bool input_allowed(const Window* window, std::uint64_t serial);
// Numbers top-level windows in the order they open (backends number their own
// message boxes and file dialogs with it).
KARATOOL_UI_API std::uint64_t next_serial();

// Sends the core's messages (win::message_box) to the layer's message box. The hook
// lives in each module's copy of platform/win, so this runs inline in the caller's
// module: the program calls it (BackendScope does), and so does every shared library
// that carries its own copy of platform/win, once it is loaded.
inline void route_core_messages() {
  win::set_message_box_hook([](std::string_view text, std::string_view caption, unsigned style) {
    return ui::message_box(text, caption, style);
  });
}

// Installs a backend and routes the caller's core messages to it for the life of the
// object.
class BackendScope {
 public:
  explicit BackendScope(Backend& backend) : previous_(set_backend(&backend)), hook_(win::set_message_box_hook({})) {
    route_core_messages();
  }
  ~BackendScope() {
    win::set_message_box_hook(std::move(hook_));
    set_backend(previous_);
  }
  BackendScope(const BackendScope&) = delete;
  BackendScope& operator=(const BackendScope&) = delete;

 private:
  Backend* previous_;
  win::MessageBoxHook hook_;
};

}  // namespace ui
