// Jobcast: the backend (Qt on screen, the scripted one under KARATOOL_UI_SCRIPT), the
// CUPS spooler and the application. The window is the application's frame on the
// window layer.
#include <string>
#include <vector>

#include "platform/qt/program_ui.h"
#include "platform/spool/cups_spooler.h"
#include "resources/jobcast/resources.h"
#include "utilities/spooler/jobcast_app.h"

int main(int argc, char** argv) {
  using namespace jobcast;
  qtui::ProgramUi ui(argc, argv, "Jobcast");
  if (!ui.ready()) return ui.finish(1);
  const Language language = current_language();
  ui::ResourceScope resources(jobcast::resources(language));
  spool::CupsSpooler spooler;

  CJobcastApp app(spooler, JobcastProfile(), language);
  if (!app.InitInstance()) return ui.finish(1);
  // A script's commands go where the menus' go.
  if (ui::ScriptRun* run = ui.script())
    run->backend().set_command_player([&app](ui::Window&, int id) { return app.frame().OnCmdMsg(id); });
  int status = 0;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!app.ProcessCommandLine(args))
    status = 1;
  else if (!app.close_requested())
    status = ui.exec([&app] { return app.close_requested() || !app.frame().is_open(); });
  app.ExitInstance();
  return ui.finish(status);
}
