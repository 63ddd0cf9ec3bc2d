// karatool on screen: picks the backend (Qt, or the scripted one under
// KARATOOL_UI_SCRIPT), keeps one copy per user running and raises it when a later
// start hands it a model. No logic of the program lives here.
#include <QMainWindow>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <string>
#include <vector>

#include "app/common/core_services.h"
#include "app/karatool/application.h"
#include "app/karatool/program_resets.h"
#include "app/karatool/script_players.h"
#include "app/karatool/single_instance_app.h"
#include "platform/qt/program_ui.h"
#include "resources/karatool/resources.h"

namespace {

// Brings the window forward: restored when minimised, on top, active.
void raise_window(QMainWindow* w) {
  if (!w) return;
  if (w->isMinimized()) w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
  w->show();
  w->raise();
  w->activateWindow();
}

// The running copy did not take this start's file: said on standard error and on
// screen, and the start ends with a failure status.
int not_handed_over(int& argc, char** argv, const std::string& reason) {
  std::fprintf(stderr, "karatool: %s\n", reason.c_str());
  qtui::ProgramUi ui(argc, argv, "karatool");
  if (!ui.ready()) return ui.finish(1);
  const karatool::ProgramResources resources;
  return ui.finish(karatool::ReportFailedHandOver(reason));
}

}  // namespace

int main(int argc, char** argv) {
  // Every layer's state as the program starts, before anything is built.
  RunResets(karatool::kProgramResets, ResetOccasion::ProgramStart);
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!qtui::ProgramUi::can_show()) {
    std::fprintf(stderr,
                 "karatool: no display to show the window on. Run it under a virtual X server:\n"
                 "  xvfb-run -a -s '-screen 0 1280x1024x24' karatool [model.stl]\n");
    return 2;
  }
  // One copy per user. A scripted run is a test of its own and stands apart from a
  // copy the user may have running.
  const bool scripted = qtui::ProgramUi::scripted_requested();
  karatool::CSingleInstanceApp instance("karatool");
  if (!scripted) {
    if (!instance.RegisterSingleInstance(args))
      return instance.HandedOver() ? 0 : not_handed_over(argc, argv, instance.Error());
    if (instance.Alone())
      std::fprintf(stderr, "karatool: runs without the one-copy guard: %s\n", instance.Error().c_str());
  }

  qtui::ProgramUi ui(argc, argv, "karatool");
  if (!ui.ready()) return ui.finish(1);
  // The standard dialogs speak the program's language.
  if (ui.qt() && !qtui::use_toolkit_language("it"))
    std::fprintf(stderr,
                 "karatool: Qt's Italian texts (qtbase_it) are not installed; the standard dialogs speak English\n");
  const karatool::ProgramResources resources;
  karatool::CKaratoolApp app;
  // A scripted run reads the model named on the command line without the progress
  // window: its events would play the script's acts before the program is up.
  CoreServices services{.document = &app.Hooks()};
  if (!scripted) services.progress.emplace();
  InstallCoreServices(services);
  std::unique_ptr<karatool::ScriptPlayers> players;
  if (ui::ScriptRun* run = ui.script()) players = std::make_unique<karatool::ScriptPlayers>(run->backend(), app);
  if (!app.InitInstance(args)) {
    RemoveCoreServices();
    return ui.finish(1);
  }
  if (scripted) {
    services.progress.emplace();
    InstallCoreServices(services);
  }

  if (qtui::QtBackend* qt = ui.qt()) {
    win::SingleInstance& guard = instance.Guard();
    QMainWindow* window = qt->frame_widget(app.Frame());
    app.SetRaiseHandler([window] { raise_window(window); });
    if (guard.listen_fd() >= 0 && window) {
      // A request that arrives during a long task waits; this timer offers it again
      // until the task has ended.
      auto* waiting = new QTimer(window);
      waiting->setInterval(200);
      QObject::connect(waiting, &QTimer::timeout, window, [&app, waiting] {
        app.RunWaitingRequests();
        if (!app.HasWaitingRequests()) waiting->stop();
      });
      auto* notifier = new QSocketNotifier(guard.listen_fd(), QSocketNotifier::Read, window);
      QObject::connect(notifier, &QSocketNotifier::activated, window, [&app, &guard, waiting] {
        for (const std::vector<std::string>& request : guard.take_requests()) app.OnRequest(request);
        if (app.HasWaitingRequests() && !waiting->isActive()) waiting->start();
      });
    }
    if (window) {
      // Maximised; the screen's size first, so that it fills the screen also where no
      // window manager maximises it (a bare X server).
      if (const QScreen* screen = window->screen()) window->setGeometry(screen->availableGeometry());
      window->showMaximized();
    }
  }
  const int status = ui.exec([&app] { return app.Closed(); });
  RemoveCoreServices();
  return ui.finish(status);
}
