/*
 * Tests the text scripts that play a user against dialogs, from parsing to the exit status of a
 * whole run. Reading a script yields errors that name a line of the text; playing it yields
 * problems, kept by the backend, that name a window or a message. The UiScript tests load a script
 * into the backend first and then run a window, whose modal loop plays the dialog block meant for
 * it. ScriptRunTest wraps the same steps around a script file and turns errors and problems into
 * standard error text and an exit code.
 */
#include "platform/ui/ui_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/numbers.h"
#include "tests/support/temp_dir.h"

namespace {

using enum ui::Kind;
using ui::ViewAct;

constexpr int kDialog = 910, kPanel = 911;
constexpr int kName = 1001, kUnits = 1002, kMetric = 1003, kApply = 1004, kLabel = 1005, kView = 1006;

constexpr ui::ControlTemplate kControls[] = {
    {kName, Edit, "", 4, 4, 60, 12},
    {kUnits, Combo, "", 4, 20, 60, 40},
    {kMetric, Check, "Metrico", 4, 36, 60, 10},
    {kApply, Button, "Applica", 4, 50, 40, 14},
    {kLabel, Static, "", 4, 70, 100, 8},
    {win::IDOK, Button, "OK", 60, 90, 40, 14, ui::style::default_button},
    {win::IDCANCEL, Button, "Annulla", 110, 90, 40, 14},
};
constexpr int kPasses = 1007;
// kView is an ordinary Static; it acts as a view only because a registered player accepts its id.
constexpr ui::ControlTemplate kPanelControls[] = {
    {kLabel, Static, "", 4, 4, 100, 8},
    {kView, Static, "", 4, 20, 100, 80},
    {kPasses, List, "", 4, 100, 100, 40, ui::style::multi_select},
};
constexpr ui::DialogTemplate kDialogs[] = {
    {kDialog, "Prova", 180, 110, kControls},
    {kPanel, "Pannello", 120, 110, kPanelControls},
};
const ui::ResourceSet kSet{"script test", kDialogs, {}};

// A dialog that asks a question and for a file when Apply is pressed.
class TestDialog : public ui::Window {
 public:
  TestDialog() : ui::Window(kDialog) {
    on_init([this] {
      add_item(kUnits, "mm");
      add_item(kUnits, "in");
    });
    // The handler uses up one message answer and one file answer before it fills the label. The
    // label joins the name and the chosen unit, so one expect line can check what both the text
    // and choose acts did.
    on_click(kApply, [this] {
      answer = ui::message_box("Salvare?", "Prova", win::MB_YESNO);
      file = ui::choose_file({}).value_or("none");
      set_text(kLabel, text(kName) + " " + text(kUnits));
    });
  }
  int answer = 0;
  std::string file;
};

class UiScript : public ::testing::Test {
 protected:
  // Loads the script into the fixture's backend and returns the mistakes of the text; an empty
  // vector means it was accepted.
  std::vector<std::string> read(const std::string& text) { return ui::read_ui_script(text, backend); }

  // Declared first so that it outlives scope, which is built from it: members are destroyed in
  // reverse order.
  ui::ScriptedBackend backend;
  ui::BackendScope scope{backend};
  ui::ResourceScope resources{kSet};
};

TEST_F(UiScript, PlaysTheActsOfADialog) {
  const std::vector<std::string> errors = read(R"(# the whole dialog
dialog 910
  text 1001 "anello \"A\""   # quotes inside a text
  choose 1002 "in"
  check 1003
  check 1003                # already checked: no second click
  click 1004
  expect 1005 "anello \"A\" in"
  expect 1005 contains "\"A\""
  expect 1002 line 0 "mm"
  focus 1001                # Enter on the focused Apply would press it again
  enter
message no "Salvare?"
file "/tmp/ring.stl"
)");
  // The streamed front() is evaluated only on failure, when the vector has an element to show.
  ASSERT_TRUE(errors.empty()) << errors.front();
  TestDialog dlg;
  // Enter ends the dialog with OK because that button carries the default_button style.
  EXPECT_EQ(dlg.run_modal(), win::IDOK);
  EXPECT_EQ(dlg.check(kMetric), 1);
  EXPECT_EQ(dlg.answer, win::IDNO);
  EXPECT_EQ(dlg.file, "/tmp/ring.stl");
  EXPECT_TRUE(backend.problems().empty()) << backend.problems().front();
  EXPECT_TRUE(backend.refused().empty()) << backend.refused().front();
  EXPECT_EQ(backend.answers_left(), 0u);
}

TEST_F(UiScript, FailedExpectationsAndUnknownControlsAreProblems) {
  // uncheck 1003 finds the box already clear, so it adds no problem, and playing goes on after
  // each failed act up to esc.
  ASSERT_TRUE(read("dialog \"Prova\"\n text 1001 \"a\"\n expect 1001 \"b\"\n expect 1001 contains \"x\"\n"
                   " expect 1002 line 5 \"mm\"\n click 1999\n uncheck 1003\n esc\n"
                   "message yes \"Other text\"\nmessage default\n")
                  .empty());
  TestDialog dlg;
  EXPECT_EQ(dlg.run_modal(), win::IDCANCEL);
  // The first answer line names another text, so it is used up here with a problem; the default
  // line is left for the next box.
  ui::message_box("Salvare?", "Prova", win::MB_YESNO);
  EXPECT_EQ(ui::message_box("Di nuovo?", "Prova", win::MB_YESNO), win::IDYES) << "the default button answers";
  const std::vector<std::string> expected = {
      "window 910 \"Prova\": control 1001 reads \"a\", not \"b\"",
      "window 910 \"Prova\": control 1001 reads \"a\", without \"x\"",
      "window 910 \"Prova\": control 1002 has no line 5",
      "window 910 \"Prova\" has no control 1999",
      "the message \"Salvare?\" is not the one expected, \"Other text\"",
  };
  EXPECT_EQ(backend.problems(), expected);
}

TEST_F(UiScript, MistakesOfTheTextNameTheirLine) {
  struct Case {
    std::string text, error;
  };
  const std::vector<Case> cases = {
      {"click 1", "line 1: \"click\" outside a dialog block"},
      {"dialog 910\n\n  clik 1", "line 3: unknown act \"clik\""},
      {"dialog 910\ntext 1 \"open", "line 2: a text lacks its closing quote"},
      {"dialog 910\ntext 1 \"a\\q\"", "line 2: unknown escape \\q"},
      {"dialog 910\ntext x \"a\"", "line 2: a control id expected, not \"x\""},
      {"dialog 910\ntext 1 a", "line 2: the text expected in double quotes, not a"},
      {"dialog 910\nclick 1 2", "line 2: unexpected \"2\" at the end of the line"},
      {"dialog 910\nclick", "line 2: a control id missing"},
      {"dialog 910\nexpect 1 line -2 \"a\"", "line 2: a line number from 0 expected"},
      {"dialog 910\nspin 1 left", "line 2: up or down expected, not \"left\""},
      {"message perhaps", "line 1: unknown answer \"perhaps\""},
      {"file", "line 1: the file path missing"},
      {"dialog 910\nview 5 key F13", "line 2: unknown key \"F13\""},
      {"dialog 910\nview 5 press top 1 2", "line 2: mouse button left, right or middle expected, not \"top\""},
      {"dialog 910\nview 5 move 1 2 left hyper", "line 2: unknown modifier \"hyper\""},
      {"dialog 910\nview 5 spin", "line 2: unknown view act \"spin\""},
      {"dialog 99999999999", "line 1: a window id or caption expected, not \"99999999999\""},
  };
  for (const Case& c : cases) {
    // A fresh backend per case keeps a half-read script from reaching the next one.
    ui::ScriptedBackend other;
    const std::vector<std::string> errors = ui::read_ui_script(c.text, other);
    EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.text;
  }
}

TEST(UiScriptKeys, NamesAndCodes) {
  // Letters map to their upper-case code. Function keys run from F1 to F12, so F12 is 0x70 + 11 =
  // 0x7B, and a hexadecimal code must fit one byte, so 0x100 is refused.
  const std::vector<std::pair<std::string, std::optional<int>>> cases = {
      {"a", 'A'},    {"Z", 'Z'},     {"7", '7'},     {"Esc", 0x1B}, {"Enter", 0x0D}, {"Left", 0x25},
      {"F1", 0x70},  {"F12", 0x7B},  {"0x2E", 0x2E}, {"+", 0x6B},   {"F0", {}},      {"F13", {}},
      {"0x100", {}}, {"Escape", {}}, {"ab", {}},     {"", {}},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(ui::key_code(name), code) << name;
}

TEST_F(UiScript, ViewActsGoToTheRegisteredPlayer) {
  ASSERT_TRUE(read("dialog 911\n"
                   "  view 1006 drag left 10 20 30 40 shift\n"
                   "  view 1006 move 5 6 right ctrl\n"
                   "  view 1006 wheel 50 60 -2\n"
                   "  view 1006 key Esc alt\n"
                   "  view 1006 double-click middle 1 2\n"
                   "  view 1006 png \"/tmp/view.png\"\n"
                   "  view 1005 key a\n"
                   "  esc\n")
                  .empty());
  std::vector<ViewAct> played;
  // The player decides by control id. NoView and Failed both become problems of the backend, each
  // with its own wording.
  backend.set_view_player([&](ui::Window&, int id, const ViewAct& act) {
    if (id != kView) return ui::ViewPlayed::NoView;
    played.push_back(act);
    return act.kind == ViewAct::Kind::Png ? ui::ViewPlayed::Failed : ui::ViewPlayed::Done;
  });
  ui::Window panel(kPanel);
  panel.run_modal();
  using K = ViewAct::Kind;
  // Six script lines for kView become nine acts: drag gives press, move and release, key gives
  // down and up, and the other four give one each. The key line for 1005 is turned away before it
  // is recorded.
  ASSERT_EQ(played.size(), 9u);
  const std::vector<K> kinds = {K::Press,   K::Move,  K::Release,     K::Move, K::Wheel,
                                K::KeyDown, K::KeyUp, K::DoubleClick, K::Png};
  for (std::size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(played[i].kind, kinds[i]) << i;
  // The drag: pressed at the first point, moved holding the button, released at the second.
  EXPECT_EQ(std::make_pair(played[0].x, played[0].y), std::make_pair(10, 20));
  EXPECT_EQ(played[0].button, ViewAct::kLeft);
  // button names the one that acts, buttons the set still held, which is why the release at index
  // 2 has buttons 0.
  EXPECT_EQ(played[1].buttons, ViewAct::kLeft);
  EXPECT_EQ(std::make_pair(played[2].x, played[2].y), std::make_pair(30, 40));
  EXPECT_EQ(played[2].buttons, 0u);
  for (int i : {0, 1, 2}) EXPECT_EQ(played[i].modifiers, ViewAct::kShift);
  EXPECT_EQ(played[3].buttons, ViewAct::kRight);
  EXPECT_EQ(played[3].modifiers, ViewAct::kControl);
  // Two notches at 120 each, with the sign kept: -2 * 120 = -240.
  EXPECT_EQ(played[4].delta, -240);
  EXPECT_EQ(played[5].key, 0x1B);
  EXPECT_EQ(played[6].modifiers, ViewAct::kAlt);
  EXPECT_EQ(played[7].button, ViewAct::kMiddle);
  EXPECT_EQ(played[8].path, "/tmp/view.png");
  const std::vector<std::string> expected = {
      "window 911 \"Pannello\": view 1006 could not play its act",
      "window 911 \"Pannello\": no view control 1005",  // key down
      "window 911 \"Pannello\": no view control 1005",  // and up
  };
  EXPECT_EQ(backend.problems(), expected);
}

// A list of multiple selection: the lines chosen are exactly those named.
TEST_F(UiScript, ChooseLinesSelectsSeveralLines) {
  ASSERT_TRUE(read("dialog 911\n  choose 1007 lines 0 2 3\n  choose 1007 lines 1 3\n  esc\n").empty());
  std::vector<std::vector<int>> seen;
  ui::Window panel(kPanel);
  panel.on_init([&] {
    for (const char* line : {"a", "b", "c", "d"}) panel.add_item(kPasses, line);
  });
  // One snapshot per change notice, so two entries in seen mean that each choose line notifies
  // once, however many lines it picks.
  panel.on_sel_change(kPasses, [&] { seen.push_back(panel.selected_items(kPasses)); });
  panel.run_modal();
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 2, 3}, {1, 3}}));
  EXPECT_TRUE(backend.problems().empty()) << backend.problems().front();
  EXPECT_TRUE(backend.refused().empty()) << backend.refused().front();
  ui::ScriptedBackend other;
  EXPECT_EQ(ui::read_ui_script("dialog 911\nchoose 1007 lines", other),
            std::vector<std::string>{"line 2: a line number missing"});
}

TEST_F(UiScript, WithoutAViewPlayerAViewActIsAProblem) {
  ASSERT_TRUE(read("dialog 911\n  view 1006 png \"/tmp/v.png\"\n  esc\n").empty());
  ui::Window panel(kPanel);
  panel.run_modal();
  EXPECT_EQ(backend.problems(), std::vector<std::string>{"window 911 \"Pannello\": no view control 1006"});
}

// A modeless window that a command closes, as a program's main window.
class ScriptRunTest : public ::testing::Test {
 protected:
  // Runs the script on a modeless panel until the command 77 closes it; returns the
  // exit status and what went to standard error.
  std::pair<int, std::string> run(const std::string& text, int status = 0) {
    // Written first, because ready() below already depends on what the file holds.
    testsupport::write_bytes(dir.file("run.ui"), text);
    ui::ScriptRun run("Prova", dir.file("run.ui"));
    ui::ResourceScope resources{kSet};
    // Declared after run and resources so that it is destroyed before them.
    ui::Window panel(kPanel);
    bool quit = false;
    // Returning false marks the command as refused. Command 77 closes the panel and sets quit, the
    // condition that ends run.run.
    run.backend().set_command_player([&](ui::Window& w, int id) {
      if (id != 77) return false;
      w.destroy();
      quit = true;
      return true;
    });
    ::testing::internal::CaptureStderr();
    // A script that is unreadable or mistaken is not ready; no window is opened and finish reports
    // it with status 2.
    if (run.ready()) {
      panel.create();
      run.run([&] { return quit; });
    }
    // finish is called while panel is still in scope, so a window that no command closed is
    // reported as left open.
    const int code = run.finish(status);
    return {code, ::testing::internal::GetCapturedStderr()};
  }
  testsupport::TempDir dir;
};

TEST_F(ScriptRunTest, ExitStatusAndProblemsOnStandardError) {
  EXPECT_EQ(run("dialog 911\n  pump\n  command 77\n"), std::make_pair(0, std::string()));
  EXPECT_EQ(run("dialog 911\n  command 77\n", 3).first, 3) << "the program's own failure stays";
  EXPECT_EQ(run("dialog 911\n  expect 1005 \"x\"\n  command 77\n"),
            std::make_pair(
                1, std::string("Prova: ui script: window 911 \"Pannello\": control 1005 reads \"\", not \"x\"\n")));
  // Two problems: 78 is refused by the player, and the file answer is left over because no file
  // box opened.
  EXPECT_EQ(run("dialog 911\n  command 78\n  command 77\nfile cancel\n"),
            std::make_pair(1, std::string("Prova: ui script: act refused: window 911 \"Pannello\": command 78\n"
                                          "Prova: ui script: 1 file answers never used\n")))
      << "a refused command is a problem of the run";
  // Nothing sets quit here, so the loop ends when the script runs out.
  EXPECT_EQ(run("dialog 911\n  expect 1005 \"\"\n"),
            std::make_pair(1, std::string("Prova: ui script: the script ended with the program still running "
                                          "(no command closed it)\n"
                                          "Prova: ui script: window 911 \"Pannello\" left open\n")));
  EXPECT_EQ(run("dialog 911\n  clik 77\n"), std::make_pair(2, std::string("Prova: ui script: " + dir.file("run.ui") +
                                                                          ": line 2: unknown act \"clik\"\n")));
}

TEST(ScriptRunEnvironment, OnlyWhenTheVariableNamesAScript) {
  ::unsetenv(ui::kUiScriptVariable);
  EXPECT_EQ(ui::ScriptRun::from_environment("Prova"), nullptr);
  ::setenv(ui::kUiScriptVariable, "", 1);
  EXPECT_EQ(ui::ScriptRun::from_environment("Prova"), nullptr);
  ::setenv(ui::kUiScriptVariable, "/nonexistent/run.ui", 1);
  // A named script that cannot be read still gives a run object, so the failure reaches finish
  // instead of being lost. The variable is cleared again right after, for the tests that follow.
  const std::unique_ptr<ui::ScriptRun> run = ui::ScriptRun::from_environment("Prova");
  ::unsetenv(ui::kUiScriptVariable);
  ASSERT_NE(run, nullptr);
  EXPECT_FALSE(run->ready());
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(run->finish(0), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Prova: ui script: /nonexistent/run.ui: the script cannot be read\n");
}

}  // namespace
