// How a program on the window layer shows its windows: on screen through Qt, or,
// when KARATOOL_UI_SCRIPT names a script, headless through the scripted backend
// playing that script (no screen needed, no toolkit started). Every program picks
// its backend here.
//
//   qtui::ProgramUi ui(argc, argv, "Jobcast");
//   if (!ui.ready()) return ui.finish(1);
//   ... windows; ui.qt() is null in a scripted run ...
//   return ui.finish(ui.exec([&] { return quit_requested; }));
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/qt/qt_backend.h"
#include "platform/ui/ui_script.h"

namespace qtui {

class ProgramUi {
 public:
  // A script run when the variable is set, else the application object and the Qt
  // backend (which need a screen: check can_show() first).
  ProgramUi(int& argc, char** argv, std::string program);
  ~ProgramUi();
  ProgramUi(const ProgramUi&) = delete;
  ProgramUi& operator=(const ProgramUi&) = delete;

  // A run by script was asked for.
  static bool scripted_requested();
  // Windows can be shown: a script run was asked for or a screen is there.
  static bool can_show();

  bool scripted() const { return script_ != nullptr; }
  // False when the script could not be read (finish() then says why).
  bool ready() const { return !script_ || script_->ready(); }
  // The Qt backend; null in a scripted run.
  QtBackend* qt() { return qt_.get(); }
  // The scripted run; null on screen.
  ui::ScriptRun* script() { return script_.get(); }

  // The event loop: Qt's until the application quits, or the script's until `quit`
  // says the program ends. Returns the loop's exit status.
  int exec(const std::function<bool()>& quit);
  // The program's exit status: in a scripted run the script's problems are printed
  // and make it non-zero.
  int finish(int status);

 private:
  std::unique_ptr<ui::ScriptRun> script_;
  std::unique_ptr<QApplication> app_;
  std::unique_ptr<QtBackend> qt_;
  std::unique_ptr<ui::BackendScope> scope_;
};

}  // namespace qtui
