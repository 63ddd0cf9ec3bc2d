/*
 * Picks one way of showing windows at construction, a script or Qt, and routes the event loop and
 * the exit status to it. The presence of script_ decides each later call.
 */
#include "platform/qt/program_ui.h"

#include <QApplication>

#include <cstdlib>

namespace qtui {

ProgramUi::ProgramUi(int& argc, char** argv, std::string program)
    : script_(ui::ScriptRun::from_environment(std::move(program))) {
  // A scripted run leaves the Qt members null.
  if (script_) return;
  // The backend reads the application's font and installs filters on it, so the application comes
  // first.
  app_ = make_application(argc, argv);
  qt_ = std::make_unique<QtBackend>();
  scope_ = std::make_unique<ui::BackendScope>(*qt_);
}

ProgramUi::~ProgramUi() {
  // The windows' backend goes before the application object.
  scope_.reset();
  qt_.reset();
}

bool ProgramUi::scripted_requested() {
  const char* v = std::getenv(ui::kUiScriptVariable);
  return v && *v;
}

bool ProgramUi::can_show() {
  if (scripted_requested()) return true;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

int ProgramUi::exec(const std::function<bool()>& quit) {
  if (script_) {
    script_->run(quit);
    return 0;
  }
  return QApplication::exec();
}

int ProgramUi::finish(int status) { return script_ ? script_->finish(status) : status; }

}  // namespace qtui
