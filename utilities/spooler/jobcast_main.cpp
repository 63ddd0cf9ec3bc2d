// Jobcast: the Qt backend, the CUPS spooler and the application. The window is the
// application's frame on the window layer.
#include <QApplication>

#include "platform/qt/qt_backend.h"
#include "platform/spool/cups_spooler.h"
#include "resources/jobcast/resources.h"
#include "utilities/spooler/jobcast_app.h"

int main(int argc, char** argv) {
  using namespace jobcast;
  auto qapp = qtui::make_application(argc, argv);
  qtui::QtBackend backend;
  ui::BackendScope scope(backend);
  const Language language = current_language();
  ui::ResourceScope resources(jobcast::resources(language));
  spool::CupsSpooler spooler;

  CJobcastApp app(spooler, JobcastProfile(), language);
  if (!app.InitInstance()) return 1;
  int status = 0;
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!app.ProcessCommandLine(args))
    status = 1;
  else if (!app.close_requested())
    status = QApplication::exec();
  app.ExitInstance();
  return status;
}
