// NcConvert. With a file path on its command line it translates that NC file in place
// and exits (no window, no toolkit started): 0 on success, 1 on any failure with the
// reason on standard error. Without arguments it shows its dialog, which needs a
// screen; without one it says so and exits with 2.
#include <QAction>
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/qt/qt_backend.h"
#include "resources/ncconvert/resources.h"
#include "utilities/translator/nc_convert_app.h"
#include "utilities/translator/nc_convert_dlg.h"

namespace {

bool has_screen() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

// The about item of the dialog's window menu: a separator and the item in the menu of
// the dialog's background.
void add_about_item(qtui::QtBackend& backend, CNcConvertDlg& dlg) {
  QWidget* w = backend.window_widget(dlg);
  if (!w) return;
  auto* separator = new QAction(w);
  separator->setSeparator(true);
  const std::string_view label = ui::load_string(ncconvert::IDS_ABOUTBOX);
  auto* about = new QAction(QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size())), w);
  QObject::connect(about, &QAction::triggered, [&dlg] { dlg.OnSysCommand(CNcConvertDlg::IDM_ABOUTBOX); });
  w->addAction(separator);
  w->addAction(about);
  w->setContextMenuPolicy(Qt::ActionsContextMenu);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty()) return theApp.InitInstance(args);
  if (!has_screen()) {
    std::fprintf(stderr, "NcConvert: no screen for the dialog; to translate a file in place: NcConvert <NC file>\n");
    return 2;
  }
  auto app = qtui::make_application(argc, argv);
  qtui::QtBackend backend;
  ui::BackendScope scope(backend);
  ui::ResourceScope resources(ncconvert::resources());
  theApp.m_prepareDialog = [&backend](CNcConvertDlg& dlg) {
    dlg.on_init([&backend, &dlg] { add_about_item(backend, dlg); });
  };
  return theApp.InitInstance(args);
}
