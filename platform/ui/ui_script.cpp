/*
 * Turns a script text into acts and answers queued in a scripted backend, then plays them and
 * reports what went wrong. Each line is split into tokens, which a Line hands out from left to
 * right to the reader of its act; window acts go to the DialogScript of the open dialog block,
 * messages and files to the backend itself. A reader that meets something unexpected throws a
 * Mistake, which read_ui_script catches per line, so one pass reports the mistakes of several
 * lines. ScriptRun ties this to a program: the constructor reads the script, run pumps the
 * backend, and finish prints the findings and chooses the exit status.
 */
#include "platform/ui/ui_script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/win/numbers.h"

namespace ui {
namespace {

// The quoted flag separates 5 from "5": number() refuses the quoted form and text() the bare one.
struct Token {
  std::string text;
  bool quoted = false;
};

// Thrown by the readers with the message alone; read_ui_script adds the line number.
struct Mistake {
  std::string what;
};

// Splits a line into words and quoted texts ("a \"b\"\\n"); '#' outside quotes
// starts a comment.
std::vector<Token> split(std::string_view line) {
  std::vector<Token> out;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // Skipping the carriage return lets scripts with Windows line ends read the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      Token t{{}, true};
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        // A backslash as the last character of the line has nothing to escape; it is kept as text,
        // and the missing closing quote is then reported.
        if (d == '\\' && i < line.size()) {
          d = line[i++];
          if (d == 'n')
            d = '\n';
          else if (d == 't')
            d = '\t';
          else if (d != '\\' && d != '"')
            throw Mistake{std::string("unknown escape \\") + d};
        }
        t.text += d;
      }
      if (!closed) throw Mistake{"a text lacks its closing quote"};
      // An empty pair of quotes still gives a token, so a script can state an empty text.
      out.push_back(std::move(t));
    } else {
      // A word also ends at a quote or '#', without a blank between: ab"c" gives the word ab and
      // the text c, and ab#c gives only ab.
      const std::size_t end = line.find_first_of(" \t\r\"#", i);
      const std::size_t stop = end == std::string_view::npos ? line.size() : end;
      out.push_back({std::string(line.substr(i, stop - i)), false});
      i = stop;
    }
  }
  return out;
}

// Reads a decimal or 0x number that fills the whole text, so "12a" gives nothing and "0x2E" gives
// 46. Hex needs the prefix at the very start: "-0x10" is read as decimal, stops at the x and is
// refused.
std::optional<int> whole_number(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  errno = 0;
  const long v = std::strtol(begin, &end, hex ? 16 : 10);
  // The range is checked on the long, which may be wider than int, before the cast. It is
  // symmetric, so -2147483648 is refused too.
  if (*end != '\0' || errno == ERANGE || v < -2147483647L || v > 2147483647L) return std::nullopt;
  return static_cast<int>(v);
}

// The words of one line, read left to right.
class Line {
 public:
  explicit Line(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}
  bool done() const { return next_ == tokens_.size(); }
  // Looks without taking, so a caller can choose between a quoted text and a number before it
  // reads either.
  const Token* peek() const { return done() ? nullptr : &tokens_[next_]; }
  std::string word(const char* what) {
    const Token& t = take(what);
    if (t.quoted) throw Mistake{std::string(what) + " expected, not a quoted text"};
    return t.text;
  }
  int number(const char* what) {
    const Token& t = take(what);
    const std::optional<int> n = t.quoted ? std::nullopt : whole_number(t.text);
    if (!n) throw Mistake{std::string(what) + " expected, not \"" + t.text + "\""};
    return *n;
  }
  std::string text(const char* what) {
    const Token& t = take(what);
    if (!t.quoted) throw Mistake{std::string(what) + " expected in double quotes, not " + t.text};
    return t.text;
  }
  // An optional word, taken when it is next.
  bool optional_word(std::string_view w) {
    // A quoted token never matches, so a text that happens to equal the keyword stays a text.
    if (done() || tokens_[next_].quoted || tokens_[next_].text != w) return false;
    ++next_;
    return true;
  }
  // Callers use this after the last expected token, so that surplus words are reported rather than
  // ignored.
  void end() {
    if (!done()) throw Mistake{"unexpected \"" + tokens_[next_].text + "\" at the end of the line"};
  }

 private:
  const Token& take(const char* what) {
    if (done()) throw Mistake{std::string(what) + " missing"};
    return tokens_[next_++];
  }
  std::vector<Token> tokens_;
  std::size_t next_ = 0;
};

// "contains" "text" or "text": the text and whether it must be whole.
std::pair<std::string, bool> expected_text(Line& line) {
  // The keyword must be taken before the text is read. For contains "abc" the result is abc with
  // false; for "abc" alone it is abc with true.
  const bool contains = line.optional_word("contains");
  return {line.text("the expected text"), !contains};
}

unsigned button_of(const std::string& name) {
  if (name == "left") return ViewAct::kLeft;
  if (name == "right") return ViewAct::kRight;
  if (name == "middle") return ViewAct::kMiddle;
  throw Mistake{"mouse button left, right or middle expected, not \"" + name + "\""};
}

// Trailing words: modifier keys, and (for moves) the buttons held.
void read_modifiers(Line& line, ViewAct& act, bool buttons) {
  // Reads to the end of the line, so callers need no line.end() afterwards. The order of the words
  // is free and a repeated one changes nothing, since the flags are combined with or.
  while (!line.done()) {
    const std::string w = line.word("a modifier");
    if (w == "shift")
      act.modifiers |= ViewAct::kShift;
    else if (w == "ctrl")
      act.modifiers |= ViewAct::kControl;
    else if (w == "alt")
      act.modifiers |= ViewAct::kAlt;
    else if (buttons && (w == "left" || w == "right" || w == "middle"))
      act.buttons |= button_of(w);
    else
      throw Mistake{"unknown modifier \"" + w + "\""};
  }
}

// Reads the control id and the kind of act, then queues one or more ViewActs for that control.
// Each branch uses up the whole line itself.
void read_view(Line& line, DialogScript& script) {
  const int id = line.number("a view control id");
  const std::string what = line.word("a view act");
  ViewAct act;
  const auto point = [&](ViewAct& a) {
    a.x = line.number("x");
    a.y = line.number("y");
  };
  if (what == "press" || what == "release" || what == "double-click") {
    act.kind = what == "press"     ? ViewAct::Kind::Press
               : what == "release" ? ViewAct::Kind::Release
                                   : ViewAct::Kind::DoubleClick;
    act.button = button_of(line.word("a mouse button"));
    point(act);
    read_modifiers(line, act, false);
    script.view(id, act);
  } else if (what == "move") {
    act.kind = ViewAct::Kind::Move;
    point(act);
    read_modifiers(line, act, true);
    script.view(id, act);
  } else if (what == "drag") {
    // Press at the first point, move to the second holding the button, release there.
    act.button = button_of(line.word("a mouse button"));
    point(act);
    // The copy takes over the button, and point then overwrites its coordinates. The modifiers
    // come last on the line, after this copy, so they are carried over separately below.
    ViewAct to = act;
    point(to);
    read_modifiers(line, act, false);
    to.modifiers = act.modifiers;
    act.kind = ViewAct::Kind::Press;
    script.view(id, act);
    to.kind = ViewAct::Kind::Move;
    // The button counts as held during the move and no longer at the release, where buttons goes
    // back to 0. Thus drag left 10 10 50 40 queues a press at 10,10, a move to 50,40 with left
    // held, and a release at 50,40.
    to.buttons = to.button;
    script.view(id, to);
    to.kind = ViewAct::Kind::Release;
    to.buttons = 0;
    script.view(id, to);
  } else if (what == "wheel") {
    act.kind = ViewAct::Kind::Wheel;
    point(act);
    // The script counts notches and the act takes 120 for each, the wheel unit of Windows: -2
    // becomes -240.
    act.delta = 120 * line.number("the notches");
    read_modifiers(line, act, false);
    script.view(id, act);
  } else if (what == "key" || what == "key-down" || what == "key-up") {
    const std::string name = line.word("a key");
    const std::optional<int> code = key_code(name);
    if (!code) throw Mistake{"unknown key \"" + name + "\""};
    act.key = *code;
    read_modifiers(line, act, false);
    // A plain key starts as key-down and is queued a second time below as key-up, with the same
    // code and modifiers; key-down and key-up queue just their own half.
    act.kind = what == "key-up" ? ViewAct::Kind::KeyUp : ViewAct::Kind::KeyDown;
    script.view(id, act);
    if (what == "key") {
      act.kind = ViewAct::Kind::KeyUp;
      script.view(id, act);
    }
  } else if (what == "png") {
    act.kind = ViewAct::Kind::Png;
    act.path = line.text("the PNG file");
    // This act takes no modifiers, so the end is checked here.
    line.end();
    script.view(id, act);
  } else {
    throw Mistake{"unknown view act \"" + what + "\""};
  }
}

int answer_of(const std::string& name) {
  const std::pair<const char*, int> answers[] = {
      {"ok", win::IDOK},         {"cancel", win::IDCANCEL},
      {"yes", win::IDYES},       {"no", win::IDNO},
      {"abort", win::IDABORT},   {"retry", win::IDRETRY},
      {"ignore", win::IDIGNORE}, {"default", ScriptedBackend::kDefaultAnswer},
  };
  for (const auto& [n, a] : answers)
    if (name == n) return a;
  throw Mistake{"unknown answer \"" + name + "\""};
}

// An act of a window block.
void read_act(const std::string& act, Line& line, DialogScript& s) {
  if (act == "text") {
    // The id is read in a statement of its own because C++ leaves the order of evaluating call
    // arguments open; with both reads in one call, the text might be taken first.
    const int id = line.number("a control id");
    s.set_text(id, line.text("the text"));
  } else if (act == "click") {
    s.click(line.number("a control id"));
  } else if (act == "choose") {
    const int id = line.number("a control id");
    // Looked at before the optional word is tried. If that word is not there nothing is taken, and
    // t is still the next token.
    const Token* t = line.peek();
    if (line.optional_word("lines")) {
      std::vector<int> lines;
      // The body runs before the test, so the word lines without a number after it is a mistake
      // and not an empty choice.
      do {
        lines.push_back(line.number("a line number"));
      } while (!line.done());
      s.select_items(id, lines);
    } else if (t && t->quoted)
      s.select(id, line.text("the line"));
    else
      s.select(id, line.number("a line number or text"));
  } else if (act == "check" || act == "uncheck") {
    const int id = line.number("a control id");
    int state = act == "check" ? 1 : 0;
    // The grey state belongs to check alone; after uncheck the word is left over and line.end()
    // reports it.
    if (act == "check" && line.optional_word("grey")) state = 2;
    s.check(id, state);
  } else if (act == "expect") {
    const int id = line.number("a control id");
    const int n = line.optional_word("line") ? line.number("a line number") : -1;
    if (n < -1) throw Mistake{"a line number from 0 expected"};
    auto [text, whole] = expected_text(line);
    if (n >= 0)
      s.expect_line(id, n, std::move(text), whole);
    else
      s.expect_text(id, std::move(text), whole);
  } else if (act == "focus") {
    s.focus(line.number("a control id"));
  } else if (act == "double-click") {
    const int id = line.number("a control id");
    s.double_click(id, line.number("a line"));
  } else if (act == "spin") {
    const int id = line.number("a control id");
    const std::string way = line.word("up or down");
    if (way != "up" && way != "down") throw Mistake{"up or down expected, not \"" + way + "\""};
    s.spin(id, way == "up" ? -1 : 1);
  } else if (act == "page") {
    s.page(line.number("a page number"));
  } else if (act == "enter") {
    s.ok();
  } else if (act == "esc") {
    s.cancel();
  } else if (act == "command") {
    s.command(line.number("a command id"));
  } else if (act == "pump") {
    s.next_pump();
  } else if (act == "view") {
    read_view(line, s);
    // read_view has already used up the line.
    return;
  } else {
    throw Mistake{"unknown act \"" + act + "\""};
  }
  // By now the act is queued, so a line with surplus words is reported although its act stays in
  // the script.
  line.end();
}

}  // namespace

// Letters and digits have their upper-case ASCII code as virtual key, so both a and A give 0x41.
// Longer names must match in case: Esc is known, esc is not.
std::optional<int> key_code(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
    if (c == '+') return 0x6B;  // the keypad's add, as the views take it
    if (c == '-') return 0x6D;
  }
  static const std::pair<std::string_view, int> kNames[] = {
      {"Backspace", 0x08}, {"Tab", 0x09},   {"Enter", 0x0D},  {"Shift", 0x10},    {"Ctrl", 0x11},   {"Alt", 0x12},
      {"Esc", 0x1B},       {"Space", 0x20}, {"PageUp", 0x21}, {"PageDown", 0x22}, {"End", 0x23},    {"Home", 0x24},
      {"Left", 0x25},      {"Up", 0x26},    {"Right", 0x27},  {"Down", 0x28},     {"Insert", 0x2D}, {"Delete", 0x2E},
  };
  for (const auto& [n, code] : kNames)
    if (n == name) return code;
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const std::optional<int> n = whole_number(std::string(name.substr(1)));
    // The function keys follow one another from 0x70, so F5 gives 0x74.
    if (n && *n >= 1 && *n <= 12) return 0x70 + *n - 1;
  }
  if (name.starts_with("0x")) {
    const std::optional<int> n = whole_number(std::string(name));
    // A raw code must fit the range 1 to 255; 0x0 and 0x100 are refused.
    if (n && *n > 0 && *n < 256) return n;
  }
  return std::nullopt;
}

std::vector<std::string> read_ui_script(std::string_view text, ScriptedBackend& backend) {
  std::vector<std::string> errors;
  // The block that window acts go to: set by a dialog line, kept across lines, and null before the
  // first one and after end.
  DialogScript* block = nullptr;
  int number = 0;
  while (!text.empty()) {
    const std::size_t eol = text.find('\n');
    const std::string_view raw = text.substr(0, eol);
    // The last line may lack a line feed. The whole rest is then removed, since npos + 1 would
    // wrap to 0 and the loop would never finish.
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    // Counted before parsing, so blank and comment lines count and the reported numbers match the
    // file.
    ++number;
    try {
      Line line(split(raw));
      if (line.done()) continue;
      const std::string act = line.word("an act");
      if (act == "dialog") {
        const Token* t = line.peek();
        if (t && t->quoted)
          block = &backend.on_dialog(line.text("the caption"));
        else
          block = &backend.on_dialog(line.number("a window id or caption"));
        line.end();
      } else if (act == "end") {
        block = nullptr;
        line.end();
      } else if (act == "message") {
        // The answer is queued before the optional text is read, so a mistake in that text leaves
        // the answer in the backend.
        backend.answer_message(answer_of(line.word("an answer")));
        std::pair<std::string, bool> expected{"", true};
        if (!line.done()) expected = expected_text(line);
        backend.expect_message(std::move(expected.first), expected.second);
        line.end();
      } else if (act == "file") {
        if (line.optional_word("cancel"))
          backend.cancel_file();
        else
          backend.answer_file(line.text("the file path"));
        line.end();
      } else if (!block) {
        throw Mistake{"\"" + act + "\" outside a dialog block"};
      } else {
        read_act(act, line, *block);
      }
    } catch (const Mistake& m) {
      errors.push_back(win::format("line %d: %s", number, m.what.c_str()));
    }
  }
  return errors;
}

// ---- runs ----

std::unique_ptr<ScriptRun> ScriptRun::from_environment(std::string program) {
  const char* path = std::getenv(kUiScriptVariable);
  if (!path || !*path) return nullptr;
  return std::make_unique<ScriptRun>(std::move(program), path);
}

// Either kind of failure, an unreadable file or a mistake in the text, lands in errors_ and makes
// ready() false. Each entry starts with the path.
ScriptRun::ScriptRun(std::string program, const std::string& path) : program_(std::move(program)) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in) {
    errors_.push_back(path + ": the script cannot be read");
    return;
  }
  for (std::string& e : read_ui_script(text.str(), backend_)) errors_.push_back(path + ": " + std::move(e));
}

void ScriptRun::run(const std::function<bool()>& quit) {
  while (!quit() && backend_.has_pending_acts()) backend_.pump();
  // Running out of acts is a problem only while modeless windows are still open and the program
  // has not asked to quit.
  if (!quit() && !backend_.open_modeless().empty())
    backend_.add_problem("the script ended with the program still running (no command closed it)");
}

int ScriptRun::finish(int status) {
  std::vector<std::string> lines = errors_;
  // For a script that was not read whole, only the reading mistakes are printed; the backend is
  // partly filled then, and its leftovers would mean nothing.
  if (ready()) {
    lines = backend_.problems();
    // The user's act did not happen: what the script goes on to check is off.
    for (const std::string& r : backend_.refused()) lines.push_back("act refused: " + r);
    for (const Window* w : backend_.open_modeless())
      lines.push_back(win::format("window %d \"%s\" left open", w->template_id(), w->caption().c_str()));
    if (const std::size_t n = backend_.answers_left())
      lines.push_back(win::format("%zu message answers never used", n));
    if (const std::size_t n = backend_.file_answers_left())
      lines.push_back(win::format("%zu file answers never used", n));
  }
  for (const std::string& line : lines) std::fprintf(stderr, "%s: ui script: %s\n", program_.c_str(), line.c_str());
  // An unreadable script gives 2 whatever the program returned. Otherwise a failing status is
  // kept, and findings turn only a 0 into 1: status 0 with one refused act returns 1, status 3
  // stays 3.
  if (!ready()) return 2;
  return lines.empty() || status != 0 ? status : 1;
}

}  // namespace ui
