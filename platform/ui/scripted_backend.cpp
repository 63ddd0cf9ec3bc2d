/*
 * Plays queued user acts against the program's windows and records what the program showed and
 * asked. The builder methods append actions to a DialogScript, and play() carries them out one by
 * one for both kinds of window: run_modal() plays a script in one go, while pump() plays modeless
 * windows a slice at a time and parks the rest in running_. A window must pass through opened()
 * first, because play() stops at once for a window not in open_. Acts turned down go to refused_,
 * mistakes of the script to problems_, and boxes and file or print dialogs take their answers from
 * queues.
 */
#include "platform/ui/scripted_backend.h"

#include <algorithm>
#include <utility>

#include "platform/ui/frame.h"
#include "platform/ui/sheet.h"
#include "platform/win/numbers.h"

namespace ui {
namespace {

// The button bits of the style index the table, so its rows must stay in the numeric order of the
// button types. Value 4 selects Yes and No, for which IDCANCEL does not fit; values above 5 have
// no row and fit nothing.
bool answer_fits(unsigned style, int answer) {
  static const std::vector<int> kAnswers[6] = {
      {win::IDOK},
      {win::IDOK, win::IDCANCEL},
      {win::IDABORT, win::IDRETRY, win::IDIGNORE},
      {win::IDYES, win::IDNO, win::IDCANCEL},
      {win::IDYES, win::IDNO},
      {win::IDRETRY, win::IDCANCEL},
  };
  const unsigned buttons = style & win::MB_BUTTONMASK;
  if (buttons > 5) return false;
  const std::vector<int>& a = kAnswers[buttons];
  return std::find(a.begin(), a.end(), answer) != a.end();
}

}  // namespace

// ---- script building ----

DialogScript& DialogScript::set_text(int id, std::string text) {
  return add({Act::Text, id, 0, std::move(text), {}, {}});
}
DialogScript& DialogScript::click(int id) { return add({Act::Click, id}); }
DialogScript& DialogScript::select(int id, int index) { return add({Act::Select, id, index}); }
DialogScript& DialogScript::select(int id, std::string item) {
  return add({Act::SelectText, id, 0, std::move(item), {}, {}});
}
DialogScript& DialogScript::select_items(int id, std::vector<int> indices) {
  return add({Act::SelectItems, id, 0, {}, std::move(indices), {}});
}
DialogScript& DialogScript::double_click(int id, int item) { return add({Act::DoubleClick, id, item}); }
DialogScript& DialogScript::focus(int id) { return add({Act::Focus, id}); }
DialogScript& DialogScript::spin(int id, int delta) { return add({Act::Spin, id, delta}); }
DialogScript& DialogScript::page(int index) { return add({Act::Page, 0, index}); }
DialogScript& DialogScript::ok() { return add({Act::Enter}); }
DialogScript& DialogScript::cancel() { return add({Act::Escape}); }
DialogScript& DialogScript::then(std::function<void(Window&)> fn) {
  return add({Act::Then, 0, 0, {}, {}, std::move(fn)});
}
DialogScript& DialogScript::next_pump() { return add({Act::Pump}); }
DialogScript& DialogScript::check(int id, int state) { return add({Act::Check, id, state}); }
DialogScript& DialogScript::expect_text(int id, std::string text, bool whole) {
  return add({Act::Expect, id, whole ? 1 : 0, std::move(text), {}, {}});
}
// Shares Act::Expect with expect_text(): a list that is not empty tells play() to read that line
// instead of the control's text, and n carries the whole flag.
DialogScript& DialogScript::expect_line(int id, int line, std::string text, bool whole) {
  return add({Act::Expect, id, whole ? 1 : 0, std::move(text), {line}, {}});
}
DialogScript& DialogScript::view(int id, ViewAct act) { return add({Act::View, id, 0, {}, {}, {}, std::move(act)}); }
DialogScript& DialogScript::command(int id) { return add({Act::Command, id}); }

// ---- backend ----

ScriptedBackend::ScriptedBackend() = default;
ScriptedBackend::~ScriptedBackend() = default;

DialogScript& ScriptedBackend::on_dialog(int id) {
  // Each script is allocated on its own, so the reference returned stays good while further
  // scripts are queued. It ends when the script has been played and destroyed.
  scripts_.push_back(std::make_unique<DialogScript>());
  scripts_.back()->id_ = id;
  return *scripts_.back();
}

DialogScript& ScriptedBackend::on_dialog(std::string caption) {
  scripts_.push_back(std::make_unique<DialogScript>());
  scripts_.back()->caption_ = std::move(caption);
  scripts_.back()->by_caption_ = true;
  return *scripts_.back();
}

ScriptedBackend& ScriptedBackend::answer_message(int answer) {
  answers_.push_back(answer);
  return *this;
}

ScriptedBackend& ScriptedBackend::expect_message(std::string text, bool whole) {
  expected_messages_.push_back({std::move(text), whole});
  return *this;
}

ScriptedBackend::ViewPlayer ScriptedBackend::set_view_player(ViewPlayer player) {
  return std::exchange(view_player_, std::move(player));
}

ScriptedBackend::CommandPlayer ScriptedBackend::set_command_player(CommandPlayer player) {
  return std::exchange(command_player_, std::move(player));
}

bool ScriptedBackend::has_pending_acts() const {
  for (const Window* w : modeless_) {
    if (!is_open(w)) continue;
    // Either the rest of a started script or a queued script that matches the window counts. A
    // rest made up of pump marks alone does not.
    for (const auto& [r, s] : running_)
      if (r == w && acts_left(*s)) return true;
    for (const auto& s : scripts_)
      if (s->by_caption_ ? s->caption_ == w->caption() : s->id_ == w->template_id()) return true;
  }
  return false;
}

std::vector<const Window*> ScriptedBackend::open_modeless() const {
  std::vector<const Window*> out;
  for (const Window* w : modeless_)
    if (is_open(w)) out.push_back(w);
  return out;
}

ScriptedBackend& ScriptedBackend::answer_file(std::string path) {
  file_answers_.emplace_back(std::move(path));
  return *this;
}

ScriptedBackend& ScriptedBackend::answer_printer(std::string queue, int copies) {
  printer_answers_.emplace_back(PrintDialogResult{std::move(queue), copies});
  return *this;
}

// A cancel takes its own place in the queue, so one dialog between two answered ones can be
// dismissed.
ScriptedBackend& ScriptedBackend::cancel_printer() {
  printer_answers_.emplace_back(std::nullopt);
  return *this;
}

ScriptedBackend& ScriptedBackend::cancel_file() {
  file_answers_.emplace_back(std::nullopt);
  return *this;
}

std::string ScriptedBackend::name(const Window& w) {
  return win::format("window %d \"%s\"", w.template_id(), w.caption().c_str());
}

std::string ScriptedBackend::describe(const DialogScript::Action& a) {
  // Indexed by the value of Act, so a new act needs its name at the same position here. Fields
  // that are 0 are left out below: spin(12, -1) reads "spin 12 (-1)", but select(12, 0) reads just
  // "select 12".
  static const char* const kNames[] = {"text",  "click", "select", "select", "select lines", "double click",
                                       "focus", "spin",  "page",   "Enter",  "Esc",          "then",
                                       "pump",  "check", "expect", "view",   "command"};
  std::string s = kNames[static_cast<int>(a.act)];
  if (a.id) s += win::format(" %d", a.id);
  if (a.n) s += win::format(" (%d)", a.n);
  if (!a.text.empty()) s += " \"" + a.text + "\"";
  return s;
}

int ScriptedBackend::acts_left(const DialogScript& s) {
  return static_cast<int>(std::count_if(s.actions_.begin(), s.actions_.end(), [](const DialogScript::Action& a) {
    return a.act != DialogScript::Act::Pump;
  }));
}

std::vector<std::string> ScriptedBackend::problems() const {
  // Works on a copy: scripts still queued or half played are added to the result without being
  // recorded, so they drop out of a later call once they have been played.
  std::vector<std::string> out = problems_;
  for (const auto& s : scripts_)
    out.push_back(s->by_caption_ ? "script for \"" + s->caption_ + "\" never played"
                                 : win::format("script for window %d never played", s->id_));
  for (const auto& [w, s] : running_) {
    if (const int acts = acts_left(*s))
      out.push_back(win::format("%d acts for %s not played yet", acts, name(*w).c_str()));
  }
  return out;
}

void ScriptedBackend::note_leftovers(const DialogScript& s, const Window& w) {
  if (const int left = acts_left(s))
    problems_.push_back(win::format("%d acts for %s left after it closed", left, name(w).c_str()));
}

// The first match in queue order wins, and ownership passes to the caller. Two scripts queued for
// the same id therefore serve two successive windows, in the order they were written.
std::unique_ptr<DialogScript> ScriptedBackend::take_script(const Window& w) {
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    const DialogScript& s = **it;
    if (s.by_caption_ ? s.caption_ == w.caption() : s.id_ == w.template_id()) {
      std::unique_ptr<DialogScript> out = std::move(*it);
      scripts_.erase(it);
      return out;
    }
  }
  return nullptr;
}

bool ScriptedBackend::is_open(const Window* w) const { return std::find(open_.begin(), open_.end(), w) != open_.end(); }

void ScriptedBackend::play(DialogScript& script, Window& w, bool pumping) {
  using Act = DialogScript::Act;
  while (!script.actions_.empty()) {
    // An act may close the window, so this is checked before each one. is_open() compares
    // addresses and comes first, so that modal_ended() is asked only of a window still registered.
    if (!is_open(&w) || (!pumping && w.modal_ended())) break;
    // Taken off the queue before it runs, so an act that is refused or ends the window is not
    // counted among the acts left.
    DialogScript::Action a = std::move(script.actions_.front());
    script.actions_.pop_front();
    // The mark is already removed, so the next pump starts with the act behind it. A modal window
    // plays in one go and skips marks.
    if (a.act == Act::Pump) {
      if (pumping) break;
      continue;
    }
    const bool needs_control = a.act != Act::Page && a.act != Act::Enter && a.act != Act::Escape &&
                               a.act != Act::Then && a.act != Act::View && a.act != Act::Command;
    // The control is looked up and read on the window input_target() names, while the user_ calls
    // below go to w itself.
    Window* holder = w.input_target(a.id);
    if (needs_control && !holder->has_control(a.id)) {
      problems_.push_back(win::format("%s has no control %d", name(w).c_str(), a.id));
      continue;
    }
    // Stays true unless the act was turned down. Cases that record a problem keep it true or
    // continue, so the same act is not listed in refused_ as well.
    bool done = true;
    switch (a.act) {
      case Act::Text:
        done = w.user_text(a.id, a.text);
        break;
      case Act::Click:
        done = w.user_click(a.id);
        break;
      case Act::Select:
        done = w.user_select(a.id, a.n);
        break;
      case Act::SelectText: {
        // The text is resolved when the act is played, so it can name a line that earlier acts
        // added.
        const int index = holder->find_item(a.id, a.text);
        if (index < 0) {
          problems_.push_back(name(w) + ": no line " + describe(a));
          continue;
        }
        done = w.user_select(a.id, index);
        break;
      }
      case Act::SelectItems:
        done = w.user_select_items(a.id, a.list);
        break;
      case Act::DoubleClick:
        done = w.user_double_click(a.id, a.n);
        break;
      case Act::Focus:
        done = w.user_focus(a.id);
        break;
      case Act::Spin:
        done = w.user_delta(a.id, a.n);
        break;
      case Act::Page: {
        Sheet* sheet = dynamic_cast<Sheet*>(&w);
        if (!sheet) {
          problems_.push_back(name(w) + " is not a property sheet");
          continue;
        }
        done = input_allowed(sheet, sheet->serial()) && sheet->set_active_page(a.n);
        break;
      }
      case Act::Enter:
        done = w.user_enter();
        break;
      case Act::Escape:
        done = w.user_escape();
        break;
      case Act::Then:
        a.fn(w);
        break;
      case Act::Pump:
        break;
      case Act::Check:
        // No click when the state is already right. Otherwise one click must bring it about: a
        // click that goes through but leaves another state counts as refused.
        done = holder->check(a.id) == a.n || (w.user_click(a.id) && holder->check(a.id) == a.n);
        break;
      case Act::Expect: {
        const bool line = !a.list.empty();
        // The line number is checked against the items present now, before item() is called with
        // it.
        if (line && (a.list[0] < 0 || a.list[0] >= holder->item_count(a.id))) {
          problems_.push_back(win::format("%s: control %d has no line %d", name(w).c_str(), a.id, a.list[0]));
          break;
        }
        const std::string now = line ? holder->item(a.id, a.list[0]) : holder->text(a.id);
        if (a.n ? now != a.text : now.find(a.text) == std::string::npos)
          problems_.push_back(win::format("%s: control %d%s reads \"%s\", %s \"%s\"", name(w).c_str(), a.id,
                                          line ? win::format(" line %d", a.list[0]).c_str() : "", now.c_str(),
                                          a.n ? "not" : "without", a.text.c_str()));
        break;
      }
      case Act::View: {
        const ViewPlayed played = view_player_ ? view_player_(w, a.id, a.view) : ViewPlayed::NoView;
        if (played == ViewPlayed::NoView)
          problems_.push_back(win::format("%s: no view control %d", name(w).c_str(), a.id));
        if (played == ViewPlayed::Failed)
          problems_.push_back(win::format("%s: view %d could not play its act", name(w).c_str(), a.id));
        // Only Refused means the act was turned down; NoView and Failed have been recorded as
        // problems above.
        done = played != ViewPlayed::Refused;
        break;
      }
      case Act::Command:
        if (!command_player_) {
          problems_.push_back(win::format("%s: no command player for command %d", name(w).c_str(), a.id));
          continue;
        }
        done = command_player_(w, a.id);
        break;
    }
    if (!done) refused_.push_back(name(w) + ": " + describe(a));
  }
}

void ScriptedBackend::opened(Window& w) {
  // Comes before the test for a top window, so views in inner windows are opened too. Only a
  // window that is its own top is registered as open and has its id recorded.
  open_views(w);
  if (w.top() != &w) return;
  open_.push_back(&w);
  opened_.push_back(w.template_id());
  // A frame's child plays its script as the events are pumped, as a modeless one.
  if (w.is_child()) modeless_.push_back(&w);
}

void ScriptedBackend::show(Window& w) { modeless_.push_back(&w); }

void ScriptedBackend::run_modal(Window& w) {
  std::unique_ptr<DialogScript> script = take_script(w);
  if (script) {
    play(*script, w, false);
    note_leftovers(*script, w);
    if (is_open(&w) && !w.modal_ended()) problems_.push_back(name(w) + " left open by its script");
  }
  // Also the normal way out for a window without a script, which then leaves no problem. If Esc
  // does not end it, the window is ended with IDCANCEL, so that this function does not return with
  // it still running.
  if (is_open(&w) && !w.modal_ended()) w.user_escape();
  if (is_open(&w) && !w.modal_ended()) {
    problems_.push_back(name(w) + " did not close on Esc");
    w.end(win::IDCANCEL);
  }
}

void ScriptedBackend::closed(Window& w) {
  close_views(w);
  std::erase(open_, &w);
  std::erase(modeless_, &w);
  // Concerns a script parked between pumps, of which a window has at most one. The window must
  // still be alive here, as its name goes into the problem text.
  for (auto it = running_.begin(); it != running_.end(); ++it)
    if (it->first == &w) {
      note_leftovers(*it->second, w);
      running_.erase(it);
      break;
    }
}

int ScriptedBackend::message_box(std::string_view text, std::string_view caption, unsigned style) {
  int answer = win::default_answer(style);
  // Each box uses up one queued answer, even kDefaultAnswer or one that does not fit. In both of
  // those cases the default button answers.
  if (!answers_.empty()) {
    if (answers_.front() == kDefaultAnswer) {
      // the default button answers
    } else if (answer_fits(style, answers_.front())) {
      answer = answers_.front();
    } else {
      problems_.push_back(win::format("answer %d does not fit the message \"%.*s\"", answers_.front(),
                                      static_cast<int>(text.size()), text.data()));
    }
    answers_.pop_front();
  }
  // This queue advances independently of the answers. An expectation with an empty text still uses
  // up its turn, which lets a test skip a box it does not care about.
  if (!expected_messages_.empty()) {
    const Expected e = std::move(expected_messages_.front());
    expected_messages_.pop_front();
    const bool fits = e.whole ? text == e.text : text.find(e.text) != std::string_view::npos;
    if (!e.text.empty() && !fits)
      problems_.push_back(win::format("the message \"%.*s\" is not the one expected, \"%s\"",
                                      static_cast<int>(text.size()), text.data(), e.text.c_str()));
  }
  messages_.push_back({std::string(text), std::string(caption), style, answer});
  return answer;
}

std::optional<std::string> ScriptedBackend::choose_file(const FileDialogRequest& request) {
  // Recorded before the answer is looked up, so dismissed dialogs show up in file_requests() too.
  files_.push_back(request);
  if (file_answers_.empty()) return std::nullopt;
  std::optional<std::string> answer = std::move(file_answers_.front());
  file_answers_.pop_front();
  return answer;
}

void ScriptedBackend::pump() {
  ++pumps_;
  // The frames' idle processing runs once the events are dispatched, as on screen.
  struct IdleAfter {
    const std::vector<Frame*>& frames;
    // Runs when pump() returns, after paint_views(), and also when an act throws. idle() may open
    // or close frames, so the loop goes over a copy and looks each frame up in the live list
    // before calling it.
    ~IdleAfter() {
      const std::vector<Frame*> open = frames;
      for (Frame* f : open)
        if (std::find(frames.begin(), frames.end(), f) != frames.end()) f->idle();
    }
  } idle_after{frames_};
  // A copy, because acts may show or close windows. Those closed meanwhile are skipped, and those
  // shown meanwhile wait for the next pump.
  const std::vector<Window*> windows = modeless_;
  for (Window* w : windows) {
    if (!is_open(w)) continue;
    std::unique_ptr<DialogScript> script;
    auto it = std::find_if(running_.begin(), running_.end(), [&](const auto& r) { return r.first == w; });
    if (it != running_.end()) {
      // Taken out of running_ before playing: an act may pump again or close a window, which
      // changes the vector and would leave the iterator invalid.
      script = std::move(it->second);
      running_.erase(it);
    } else {
      // Looked up at each pump, not when the window is shown, so a script may be queued for a
      // window already open. Once one script has ended, the next that matches starts at a later
      // pump.
      script = take_script(*w);
    }
    if (!script) continue;
    play(*script, *w, true);
    // With click(1).next_pump().click(2) the first pump plays click 1 and parks click 2, which the
    // second pump plays. A script that ends in a mark has nothing left to park.
    if (!script->actions_.empty() && is_open(w)) running_.emplace_back(w, std::move(script));
  }
  paint_views();
}

void ScriptedBackend::wait_cursor(bool on) {
  wait_ = on;
  // Counts each call that turns the cursor on, even when it is on already.
  if (on) ++wait_count_;
}

}  // namespace ui

namespace ui {

void ScriptedBackend::frame_opened(Frame& frame) { frames_.push_back(&frame); }

void ScriptedBackend::frame_changed(Frame&, FrameChange what) { frame_changes_.push_back(what); }

// The idle loop in pump() relies on this removal to leave out frames that closed during the loop.
void ScriptedBackend::frame_closed(Frame& frame) { std::erase(frames_, &frame); }

std::optional<PrintDialogResult> ScriptedBackend::choose_printer(const PrintDialogRequest& request) {
  printers_.push_back(request);
  if (printer_answers_.empty()) return std::nullopt;
  std::optional<PrintDialogResult> answer = std::move(printer_answers_.front());
  printer_answers_.pop_front();
  return answer;
}

void ScriptedBackend::mistake(const Window&, std::string_view what) { problems_.emplace_back(what); }

}  // namespace ui
