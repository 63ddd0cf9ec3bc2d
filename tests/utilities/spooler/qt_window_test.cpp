// Jobcast's window on the Qt backend under Qt's offscreen platform: the frame around
// the form, with its menus, painted toolbar and status bar, and print setup through
// the toolkit's print dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMainWindow>
#include <QMimeData>
#include <QUrl>
#include <QMenuBar>
#include <QPrintDialog>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "tests/support/temp_dir.h"
#include "tests/utilities/spooler/jobcast_on_qt.h"
#include "utilities/spooler/jobcast_ids.h"
#include "utilities/spooler/jobcast_view.h"

namespace jobcast {
namespace {

TEST(JobcastQt, TheFormSitsInAFrameWithMenusToolbarAndStatusBar) {
  {
    JobcastOnQt jobcast("jobcast_qt_tests", {{"mill", "Raw", "usb://mill"}});
    ASSERT_NO_FATAL_FAILURE(jobcast.Start());
    CJobcastApp& app = jobcast.app;
    qtui::QtBackend& backend = jobcast.backend;
    const testsupport::TempDir& dir = jobcast.dir;
    QMainWindow* w = jobcast.frame;
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Untitled - Jobcast");
    EXPECT_EQ(backend.window_widget(app.view())->window(), w) << "the form is part of the frame";
    QStringList menus;
    for (QAction* a : w->menuBar()->actions()) menus << a->text();
    EXPECT_EQ(menus, (QStringList{"&File", "&View", "&Help"}));
    QToolBar* bar = backend.toolbar_widget(app.frame(), IDR_MAINFRAME);
    ASSERT_TRUE(bar);
    int painted = 0;
    for (QAction* a : bar->actions())
      if (!a->isSeparator() && !a->icon().isNull()) ++painted;
    EXPECT_EQ(painted, 3);
    auto* status = w->statusBar()->findChild<QLabel*>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), "Ready");
    // Without an X display the locks cannot be read: their panes stay empty.
    const QList<QLabel*> panes = w->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panes.size(), 4);
    EXPECT_FALSE(ui::lock_keys().has_value());
    for (int pane = 1; pane < 4; ++pane) EXPECT_TRUE(panes[pane]->text().isEmpty()) << pane;

    bool dialog = false;
    QTimer::singleShot(0, [&] {
      if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
        dialog = true;
        d->reject();
      }
    });
    app.frame().user_command(ID_FILE_PRINT_SETUP);
    EXPECT_TRUE(dialog) << "print setup is the toolkit's print dialog";

    // A file dropped on the window becomes the list.
    const std::string file = dir.file("a.nc");
    testsupport::write_bytes(file, "x");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &drop);
    ASSERT_EQ(app.view().item_count(IDC_FILE_LIST), 1);
    EXPECT_EQ(app.view().item(IDC_FILE_LIST, 0), file);

    // Exit closes the frame, and the program's event loop ends with its last window.
    QTimer::singleShot(0, [&] { app.frame().user_command(ID_APP_EXIT); });
    QTimer::singleShot(10000, [] { QApplication::exit(7); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(app.frame().is_open());
    EXPECT_EQ(backend.frame_widget(app.frame()), nullptr);
    app.ExitInstance();
  }
}

}  // namespace
}  // namespace jobcast
