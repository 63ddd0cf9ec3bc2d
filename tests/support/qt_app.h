// Tests of the Qt backend: one application object per test program (Qt's offscreen
// platform, set by the test runner), clean state around each test, and a helper that
// drives a modal loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <functional>

#include "platform/qt/qt_backend.h"
#include "tests/support/clean_state.h"

namespace testsupport {

class QtApplicationTest : public CleanStateTest {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    app = qtui::make_application(argc, argv).release();
  }
  static void TearDownTestSuite() {
    delete app;
    app = nullptr;
  }

  // Runs `drive` inside the next modal loop; a stuck loop is ended after a while.
  static void inside_modal(std::function<void()> drive) {
    QTimer::singleShot(0, std::move(drive));
    QTimer::singleShot(10000, [] {
      if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
  }

  static inline QApplication* app = nullptr;
};

}  // namespace testsupport
