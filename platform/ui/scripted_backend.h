// The backend of tests: plays the user's acts from a script, by control id, and
// records what the program showed.
//
//   ui::ScriptedBackend script;
//   ui::BackendScope scope(script);
//   script.on_dialog(168).set_text(230, "2.5").click(win::IDOK);
//   script.answer_message(win::IDYES);
//   ... run the code that opens dialog 168 ...
//   EXPECT_EQ(script.messages().at(0).text, "...");
//   EXPECT_TRUE(script.problems().empty());
//
// A modal window plays the first script queued for its template id (or caption)
// when it runs. A modeless window, or a frame's form, plays its script when events
// are pumped, up to each next_pump(); each pump ends with the open frames' idle
// processing. A modal window without a script is closed with Esc. Acts the
// layer refuses (disabled control, input guard) are listed in refused(); mistakes of
// the script itself (unknown control, window left open, acts never played) in
// problems().
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/services.h"
#include "platform/ui/view_act.h"
#include "platform/ui/view_window.h"

namespace ui {

struct MessageRecord {
  std::string text;
  std::string caption;
  unsigned style;
  int answer;
};

class DialogScript {
 public:
  // Types the text into an edit (replacing its text).
  DialogScript& set_text(int id, std::string text);
  DialogScript& click(int id);
  // Selects a line of a combo or list box (or a tree item) by index or by its text.
  DialogScript& select(int id, int index);
  DialogScript& select(int id, std::string item);
  DialogScript& select_items(int id, std::vector<int> indices);
  DialogScript& double_click(int id, int item);
  DialogScript& focus(int id);
  DialogScript& spin(int id, int delta);
  // Clicks the tab of page `index` of a property sheet.
  DialogScript& page(int index);
  // Enter and Esc.
  DialogScript& ok();
  DialogScript& cancel();
  // Runs test code on the open window (a sheet for property sheets).
  DialogScript& then(std::function<void(Window&)> fn);
  // Modeless windows: the acts that follow wait for the next pump.
  DialogScript& next_pump();
  // Sets a check box (or radio button) to `state` by clicking it when it differs.
  DialogScript& check(int id, int state = 1);
  // The control's text must be `text` (or, not whole, contain it); else a problem.
  DialogScript& expect_text(int id, std::string text, bool whole = true);
  // The same for line `line` of a combo or list box.
  DialogScript& expect_line(int id, int line, std::string text, bool whole = true);
  // An act on view control `id`, played by the registered view player.
  DialogScript& view(int id, ViewAct act);
  // A command (menu item, accelerator, toolbar button), played by the registered
  // command player.
  DialogScript& command(int id);

 private:
  friend class ScriptedBackend;
  enum class Act {
    Text,
    Click,
    Select,
    SelectText,
    SelectItems,
    DoubleClick,
    Focus,
    Spin,
    Page,
    Enter,
    Escape,
    Then,
    Pump,
    Check,
    Expect,
    View,
    Command,
  };
  struct Action {
    Act act;
    int id = 0;
    int n = 0;
    std::string text{};
    std::vector<int> list{};
    std::function<void(Window&)> fn{};
    ViewAct view{};
  };
  DialogScript& add(Action a) {
    actions_.push_back(std::move(a));
    return *this;
  }
  int id_ = 0;
  std::string caption_;
  bool by_caption_ = false;
  std::deque<Action> actions_;
};

class ScriptedBackend : public Backend {
 public:
  ScriptedBackend();
  ~ScriptedBackend() override;

  DialogScript& on_dialog(int id);
  DialogScript& on_dialog(std::string caption);
  // Answers of the next message boxes, in order; without one the default button answers.
  ScriptedBackend& answer_message(int answer);
  // Answers of the next file dialogs, in order; without one the dialog is dismissed.
  ScriptedBackend& answer_file(std::string path);
  ScriptedBackend& cancel_file();
  // Answers of the next print dialogs, in order: the queue chosen; without one the
  // dialog is dismissed.
  ScriptedBackend& answer_printer(std::string queue, int copies = 1);
  ScriptedBackend& cancel_printer();

  // The answer that lets the default button answer.
  static constexpr int kDefaultAnswer = 0;
  // What the next message boxes must say, in order (not whole: contain); an empty
  // text checks nothing. A message that differs is a problem.
  ScriptedBackend& expect_message(std::string text, bool whole = true);

  // Plays the acts on view controls; returns the player it replaces. Without a player
  // (or when it answers NoView) the act is a problem "no view control".
  using ViewPlayer = std::function<ViewPlayed(Window& window, int id, const ViewAct& act)>;
  ViewPlayer set_view_player(ViewPlayer player);
  // Plays command acts on a window; false when the command was refused or unknown.
  using CommandPlayer = std::function<bool(Window& window, int id)>;
  CommandPlayer set_command_player(CommandPlayer player);

  // Records a mistake of the script found outside the backend.
  void add_problem(std::string problem) { problems_.push_back(std::move(problem)); }
  // Message and file answers not used yet.
  std::size_t answers_left() const { return answers_.size(); }
  std::size_t file_answers_left() const { return file_answers_.size(); }
  // A modeless window is open and a pump would still play acts on it.
  bool has_pending_acts() const;
  // Modeless windows open, in order of showing.
  std::vector<const Window*> open_modeless() const;

  const std::vector<MessageRecord>& messages() const { return messages_; }
  const std::vector<FileDialogRequest>& file_requests() const { return files_; }
  const std::vector<PrintDialogRequest>& printer_requests() const { return printers_; }
  // Frames open now, and what changed in frames, in order.
  const std::vector<Frame*>& frames() const { return frames_; }
  const std::vector<FrameChange>& frame_changes() const { return frame_changes_; }
  void clear_frame_changes() { frame_changes_.clear(); }
  // Template ids of the windows opened, in order.
  const std::vector<int>& opened_windows() const { return opened_; }
  const std::vector<std::string>& refused() const { return refused_; }
  // Mistakes of the script, including acts still queued.
  std::vector<std::string> problems() const;
  int pumps() const { return pumps_; }
  bool wait_cursor_shown() const { return wait_; }
  int wait_cursor_count() const { return wait_count_; }

  void opened(Window& window) override;
  void show(Window& window) override;
  void run_modal(Window& window) override;
  void end_modal(Window&) override {}
  void closed(Window& window) override;
  void changed(Window&, int, Change) override {}
  int message_box(std::string_view text, std::string_view caption, unsigned style) override;
  std::optional<std::string> choose_file(const FileDialogRequest& request) override;
  void pump() override;
  void wait_cursor(bool on) override;
  void frame_opened(Frame& frame) override;
  void frame_changed(Frame& frame, FrameChange what) override;
  void frame_closed(Frame& frame) override;
  std::optional<PrintDialogResult> choose_printer(const PrintDialogRequest& request) override;
  void mistake(const Window& window, std::string_view what) override;

  // ---- View windows (scripted_view.cpp): each view control gets an offscreen
  // context, two pixels per dialog unit of its template until view_size() changes it,
  // and its Size event when its window opens. update_view() paints at the next pump
  // (or when the pixels are read). The acts return false when the view is missing or
  // the layer refused them (listed in refused()).
  gl::Context* view_context(Window& window, int id) override;
  void update_view(Window& window, int id) override;
  void view_cursor(Window& window, int id, int cursor) override;
  // Resizes the view's drawable (same context) and delivers its Size event.
  bool view_size(Window& window, int id, int width, int height);
  // Mouse acts at (x, y); `keys` are the other buttons held and the modifiers
  // (mouse:: flags): a press adds its button's flag, a release takes it away.
  bool view_press(Window& window, int id, MouseButton button, int x, int y, unsigned keys = 0);
  bool view_release(Window& window, int id, MouseButton button, int x, int y, unsigned keys = 0);
  bool view_double_click(Window& window, int id, MouseButton button, int x, int y, unsigned keys = 0);
  bool view_move(Window& window, int id, int x, int y, unsigned keys = 0);
  bool view_wheel(Window& window, int id, int x, int y, int delta, unsigned keys = 0);
  // A key of key:: going down (and up again unless `down_only`).
  bool view_key(Window& window, int id, int code, bool down_only = false);
  bool view_key_up(Window& window, int id, int code);
  // Paints the view now.
  bool view_paint(Window& window, int id);
  // The view's picture (RGBA, rows from the top), painted first when a paint is
  // pending; empty when the view has no context.
  std::vector<std::uint8_t> view_pixels(Window& window, int id, int* width = nullptr, int* height = nullptr);
  bool write_view_png(Window& window, int id, const std::string& path);
  // Gives the view a new context of the same size, as a window moved into a floating
  // dock gets, and paints it.
  bool recreate_view_context(Window& window, int id);
  int view_cursor_shown(const Window& window, int id) const;
  int view_paints(const Window& window, int id) const;
  // Pictures printed (or previewed), in order; every print dialog is answered OK.
  bool print_picture(const PrintPicture& picture, bool preview) override;
  struct PrintedPicture {
    PrintPicture picture;
    bool preview;
  };
  const std::vector<PrintedPicture>& printed_pictures() const { return printed_; }

 private:
  struct View;
  View* find_view(const Window& window, int id) const;
  void open_views(Window& window);
  void close_views(const Window& window);
  void paint_views();
  bool paint(View& view);
  bool deliver(Window& window, int id, const ViewEvent& event, const char* act);

  std::unique_ptr<DialogScript> take_script(const Window& window);
  // Plays acts until the window closes, the script ends or (pumping) a pump mark.
  void play(DialogScript& script, Window& window, bool pumping);
  bool is_open(const Window* window) const;
  static std::string name(const Window& window);
  static int acts_left(const DialogScript& script);
  static std::string describe(const DialogScript::Action& action);
  void note_leftovers(const DialogScript& script, const Window& window);

  std::deque<std::unique_ptr<DialogScript>> scripts_;
  // Scripts of modeless windows, started and waiting for the next pump.
  std::vector<std::pair<Window*, std::unique_ptr<DialogScript>>> running_;
  std::deque<int> answers_;
  struct Expected {
    std::string text;
    bool whole;
  };
  std::deque<Expected> expected_messages_;
  ViewPlayer view_player_;
  CommandPlayer command_player_;
  std::deque<std::optional<std::string>> file_answers_;
  std::vector<MessageRecord> messages_;
  std::vector<FileDialogRequest> files_;
  std::deque<std::optional<PrintDialogResult>> printer_answers_;
  std::vector<PrintDialogRequest> printers_;
  std::vector<Frame*> frames_;
  std::vector<FrameChange> frame_changes_;
  std::vector<int> opened_;
  std::vector<Window*> open_;      // top-level windows
  std::vector<Window*> modeless_;  // shown modelessly, in order
  std::vector<std::string> refused_;
  std::vector<std::string> problems_;
  std::vector<std::shared_ptr<View>> views_;
  std::vector<PrintedPicture> printed_;
  int pumps_ = 0;
  bool wait_ = false;
  int wait_count_ = 0;
};

}  // namespace ui
