// Jobcast's lock indicators on an X server (the test runs under xvfb-run with Qt's X11
// platform): the status bar's CAP and NUM panes follow the locks as xdotool switches
// them, read from the display; a screenshot shows the pane's text.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/x_desktop.h"
#include "tests/support/x_sanitizer_options.h"
#include "tests/utilities/spooler/jobcast_on_qt.h"
#include "utilities/spooler/jobcast_ids.h"

namespace jobcast {
namespace {

// Runs the event loop until `condition` holds or five seconds have passed.
template <class F>
bool events_until(F condition) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!condition() && std::chrono::steady_clock::now() < until) {
    QApplication::processEvents(QEventLoop::AllEvents, 50);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return condition();
}

// Dark (text) pixels of the screen inside a label.
int text_pixels(const testsupport::Screen& screen, const QLabel& label) {
  const QPoint at = label.mapToGlobal(QPoint(0, 0));
  return testsupport::count_pixels(screen, at.x() + 2, at.y() + 2, at.x() + label.width() - 2,
                                   at.y() + label.height() - 2,
                                   [](const unsigned char* p) { return p[0] < 90 && p[1] < 90 && p[2] < 90; });
}

TEST(JobcastLocks, TheStatusBarShowsTheLocksOfTheDisplay) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  JobcastOnQt jobcast("jobcast_lock_tests");
  ASSERT_NO_FATAL_FAILURE(jobcast.Start());
  CJobcastApp& app = jobcast.app;
  QMainWindow* w = jobcast.frame;
  // The message pane, then CAP, NUM and SCRL.
  const QList<QLabel*> panes = w->statusBar()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panes.size(), 4);
  ASSERT_TRUE(ui::lock_keys().has_value()) << "the X display tells the locks";
  ASSERT_FALSE(ui::lock_keys()->caps || ui::lock_keys()->num) << "a fresh X server starts with the locks off";
  ASSERT_TRUE(panes[1]->text().isEmpty() && panes[2]->text().isEmpty());
  // Once the window is painted: the status bar's light background under the message.
  testsupport::Screen off;
  ASSERT_TRUE(events_until([&] {
    off = testsupport::screenshot(std::string(SHOTS_DIR) + "/jobcast-locks-off.ppm");
    const QPoint at = panes[0]->mapToGlobal(QPoint(0, 0));
    return !off.rgb.empty() &&
           testsupport::count_pixels(off, at.x(), at.y(), at.x() + panes[0]->width(), at.y() + panes[0]->height(),
                                     [](const unsigned char* p) { return p[0] > 200; }) > 100;
  })) << "the window was not painted";

  const struct {
    const char* key;
    int pane;
    const char* text;
  } locks[] = {{"Caps_Lock", 1, "CAP"}, {"Num_Lock", 2, "NUM"}};
  for (const auto& lock : locks) {
    SCOPED_TRACE(lock.key);
    testsupport::capture({"xdotool", "key", lock.key});
    EXPECT_TRUE(events_until([&] { return panes[lock.pane]->text() == lock.text; }))
        << "pane text: " << panes[lock.pane]->text().toStdString();
  }
  EXPECT_TRUE(ui::lock_keys()->caps && ui::lock_keys()->num);
  EXPECT_TRUE(panes[3]->text().isEmpty()) << "Scroll Lock stays off";
  const testsupport::Screen on = testsupport::screenshot(std::string(SHOTS_DIR) + "/jobcast-locks-on.ppm");
  for (int pane : {1, 2}) {
    EXPECT_EQ(text_pixels(off, *panes[pane]), 0) << pane;
    EXPECT_GT(text_pixels(on, *panes[pane]), 10) << pane;
  }
  // Switched off again, the panes are empty again.
  for (const auto& lock : locks) {
    testsupport::capture({"xdotool", "key", lock.key});
    EXPECT_TRUE(events_until([&] { return panes[lock.pane]->text().isEmpty(); })) << lock.key;
  }
  app.frame().user_command(ID_APP_EXIT);
  EXPECT_TRUE(events_until([&] { return !app.frame().is_open(); }));
  app.ExitInstance();
}

}  // namespace
}  // namespace jobcast
