// Jobcast on screen: the Qt main window around the form (menu, toolbar, status bar,
// dropped files). Every command goes to the frame's filter and the application; no
// logic of the program lives here.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUrl>

#include <memory>

#include "platform/qt/program_ui.h"
#include "platform/spool/cups_spooler.h"
#include "resources/jobcast/resources.h"
#include "utilities/spooler/jobcast_app.h"
#include "utilities/spooler/jobcast_ids.h"
#include "utilities/spooler/jobcast_view.h"

namespace {

using namespace jobcast;

QString qs(const std::string& text) { return QString::fromStdString(text); }

class MainWindow : public QMainWindow {
 public:
  MainWindow(CJobcastApp& app, QWidget* form) : app_(app) {
    // No maximise box and no sizing border.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    const JobcastTexts& t = app.texts();
    for (const Menu& menu : CMainFrame::Menus(t)) {
      QMenu* m = menuBar()->addMenu(qs(menu.title));
      for (const MenuItem& item : menu.items) {
        if (item.command == 0) {
          m->addSeparator();
        } else if (item.command == ID_FILE_MRU_FILE1) {
          recentAnchor_ = m->addAction(qs(item.text));
          recentAnchor_->setEnabled(false);
          recentMenu_ = m;
        } else {
          QAction* a = command_action(qs(item.text), item.command);
          if (item.command == IDC_OUTPUT) {
            const std::string prompt = t.outputPrompt;
            a->setStatusTip(qs(prompt.substr(0, prompt.find('\n'))));
          }
          if (item.command == ID_VIEW_TOOLBAR || item.command == ID_VIEW_STATUS_BAR) a->setCheckable(true);
          if (item.command == ID_VIEW_TOOLBAR) toolbarAction_ = a;
          if (item.command == ID_VIEW_STATUS_BAR) statusAction_ = a;
          m->addAction(a);
        }
      }
      if (m == recentMenu_) connect(m, &QMenu::aboutToShow, this, [this] { fill_recent(); });
    }
    for (const Accelerator& key : CMainFrame::Accelerators()) {
      QAction* a = command_action({}, key.command);
      a->setShortcut(QKeySequence(QString::fromLatin1(key.key)));
      a->setShortcutContext(Qt::ApplicationShortcut);
      addAction(a);
    }
    toolbar_ = addToolBar(QString());
    toolbar_->setIconSize(QSize(16, 15));
    for (int command : CMainFrame::ToolbarButtons()) {
      if (command == 0) {
        toolbar_->addSeparator();
        continue;
      }
      const QStyle::StandardPixmap icon = command == ID_FILE_NEW    ? QStyle::SP_FileIcon
                                          : command == ID_FILE_OPEN ? QStyle::SP_DialogOpenButton
                                                                    : QStyle::SP_DialogSaveButton;
      QAction* a = command_action({}, command);
      a->setIcon(style()->standardIcon(icon));
      toolbar_->addAction(a);
    }
    statusBar()->showMessage(qs(t.ready));
    form->setParent(this, Qt::Widget);
    setCentralWidget(form);
    form->show();
    setAcceptDrops(true);
    app_.onChanged = [this] { refresh(); };
    app_.onClose = [this] { close(); };
    refresh();
    adjustSize();
    setFixedSize(sizeHint());
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    if (!app_.frame().OnSysCommand(SC_CLOSE)) {
      e->ignore();
      return;
    }
    e->accept();
  }
  void changeEvent(QEvent* e) override {
    // While an output runs the window is only moved, minimised and restored.
    if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMaximized) &&
        !app_.frame().OnSysCommand(SC_MAXIMIZE))
      setWindowState(windowState() & ~Qt::WindowMaximized);
    QMainWindow::changeEvent(e);
  }
  void dragEnterEvent(QDragEnterEvent* e) override {
    if (app_.accepts_files() && app_.frame().input_enabled() && e->mimeData()->hasUrls()) e->acceptProposedAction();
  }
  void dropEvent(QDropEvent* e) override {
    std::vector<std::string> paths;
    for (const QUrl& url : e->mimeData()->urls())
      if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
    app_.OnDropFiles(paths);
    e->acceptProposedAction();
  }

 private:
  QAction* command_action(const QString& text, int command) {
    auto* a = new QAction(text, this);
    connect(a, &QAction::triggered, this, [this, command] { app_.frame().OnCmdMsg(command); });
    return a;
  }

  void fill_recent() {
    for (QAction* a : recentActions_) {
      recentMenu_->removeAction(a);
      a->deleteLater();
    }
    recentActions_.clear();
    const std::vector<std::string>& files = app_.recent().files();
    recentAnchor_->setVisible(files.empty());
    for (std::size_t i = 0; i < files.size(); ++i) {
      QAction* a = command_action(QString("&%1 %2").arg(i + 1).arg(qs(files[i])), ID_FILE_MRU_FILE1 + static_cast<int>(i));
      recentMenu_->insertAction(recentAnchor_, a);
      recentActions_.push_back(a);
    }
  }

  void refresh() {
    setWindowTitle(qs(app_.title()));
    toolbar_->setVisible(app_.toolbar_visible());
    statusBar()->setVisible(app_.status_bar_visible());
    if (toolbarAction_) toolbarAction_->setChecked(app_.toolbar_visible());
    if (statusAction_) statusAction_->setChecked(app_.status_bar_visible());
  }

  CJobcastApp& app_;
  QToolBar* toolbar_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QAction* recentAnchor_ = nullptr;
  QAction* toolbarAction_ = nullptr;
  QAction* statusAction_ = nullptr;
  std::vector<QAction*> recentActions_;
};

}  // namespace

int main(int argc, char** argv) {
  qtui::ProgramUi ui(argc, argv, "Jobcast");
  if (!ui.ready()) return ui.finish(1);
  const Language language = current_language();
  ui::ResourceScope resources(jobcast::resources(language));
  spool::CupsSpooler spooler;

  CJobcastApp app(spooler, JobcastProfile(), language);
  if (!app.InitInstance()) return ui.finish(1);
  int status = 0;
  {
    std::unique_ptr<MainWindow> window;
    bool closed = false;
    if (qtui::QtBackend* qt = ui.qt()) {
      window = std::make_unique<MainWindow>(app, qt->window_widget(app.view()));
      window->show();
    } else {
      // A script's commands go where the menus' go.
      ui.script()->backend().set_command_player([&app](ui::Window&, int id) { return app.frame().OnCmdMsg(id); });
      app.onClose = [&app, &closed] { closed = app.frame().OnSysCommand(SC_CLOSE); };
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!app.ProcessCommandLine(args)) {
      status = 1;
    } else if (!app.close_requested()) {
      status = ui.exec([&] { return closed || app.close_requested(); });
    }
    app.ExitInstance();
  }
  return ui.finish(status);
}
