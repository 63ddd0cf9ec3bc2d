// NcConvert. With a file path on its command line it translates that NC file in place
// and exits (no window, no toolkit started): 0 on success, 1 on any failure with the
// reason on standard error. Without arguments it shows its dialog, which needs a
// screen (or a script: KARATOOL_UI_SCRIPT); without one it says so and exits with 2.
#include <QAction>
#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/qt/program_ui.h"
#include "resources/ncconvert/resources.h"
#include "utilities/translator/nc_convert_app.h"
#include "utilities/translator/nc_convert_dlg.h"

namespace {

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
  if (!qtui::ProgramUi::can_show()) {
    std::fprintf(stderr, "NcConvert: no screen for the dialog; to translate a file in place: NcConvert <NC file>\n");
    return 2;
  }
  qtui::ProgramUi ui(argc, argv, "NcConvert");
  if (!ui.ready()) return ui.finish(1);
  ui::ResourceScope resources(ncconvert::resources());
  if (qtui::QtBackend* backend = ui.qt()) {
    theApp.m_prepareDialog = [backend](CNcConvertDlg& dlg) {
      dlg.on_init([backend, &dlg] { add_about_item(*backend, dlg); });
    };
  }
  return ui.finish(theApp.InitInstance(args));
}
