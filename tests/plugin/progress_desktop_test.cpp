// The plug-in's progress window on an X server with a window manager (the test runs
// under xvfb-run and starts openbox, as on a desktop): opened while the wizard's modal
// window runs, it is painted above that window during a pass, and its Cancel reaches
// the pass.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include "engine/mesh/mesh_state.h"
#include "engine/mesh/pass_progress.h"
#include "platform/qt/qt_backend.h"
#include "platform/ui/progress_window.h"
#include "resources/ktrhino/resources.h"
#include "resources/ktrhino/wizard_ids.h"
#include "tests/support/x_desktop.h"
#include "tests/support/x_sanitizer_options.h"
#include "tests/support/x_click.h"

namespace {

using namespace std::chrono_literals;
using testsupport::capture;
using testsupport::click_at;
using testsupport::wait_for;

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The screen rectangle of the client area of the window of that name.
std::optional<Rect> window_rect(const std::string& name) {
  std::istringstream lines(capture({"xwininfo", "-name", name}));
  Rect r;
  for (std::string line; std::getline(lines, line);)
    if (!std::sscanf(line.c_str(), " Absolute upper-left X: %d", &r.x) &&
        !std::sscanf(line.c_str(), " Absolute upper-left Y: %d", &r.y) &&
        !std::sscanf(line.c_str(), " Width: %d", &r.width))
      std::sscanf(line.c_str(), " Height: %d", &r.height);
  if (r.width <= 0 || r.height <= 0) return std::nullopt;
  return r;
}

// What the user sees of the progress window while the pass runs, and whether Cancel
// could be pressed.
struct Seen {
  std::optional<Rect> window;
  int barPixels = 0, textPixels = 0;
};

TEST(PlugInProgressDesktop, ThePassWindowIsPaintedAboveTheWizardAndItsCancelAnswers) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  testsupport::Process wm({"openbox"}, {});
  ASSERT_TRUE(wm.started()) << "openbox is missing (scripts/setup installs it)";
  ASSERT_TRUE(wait_for(
      [] {
        return capture({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos;
      },
      30s))
      << "the window manager did not start";

  static int argc = 1;
  static char name[] = "plugin_progress_desktop_tests";
  static char* argv[] = {name, nullptr};
  auto qapp = qtui::make_application(argc, argv);
  qtui::QtBackend backend;
  ui::BackendScope scope(backend);
  ui::ResourceScope resources(ktrhino::resources());
  ui::ProgressWindow view(ktrhino::progress_layout());
  SetProgressView(&view);

  // The chooser stands for the wizard's modal window: larger than the progress window,
  // centred like it.
  ui::Window wizard(ktrhino::IDD_WIZARD_TYPE);
  Seen seen;
  bool cancelled = false;
  // Where the bar, the message and Cancel stand in the window, as laid out.
  Rect bar, message, cancel;
  std::atomic<bool> placed = false;
  QTimer::singleShot(500, [&] {
    // The user's eyes and hand: once the window is up, a look, then a click on Cancel.
    std::thread user([&] {
      if (!wait_for([&] { return placed && (seen.window = window_rect("Calculating...")).has_value(); }, 20s)) return;
      std::this_thread::sleep_for(1500ms);
      const Rect w = *seen.window;
      const testsupport::Screen screen = testsupport::screenshot(std::string(SHOTS_DIR) + "/plugin-progress.ppm");
      // Inside the bar, its blue; inside the message, its text.
      auto inside = [&](const Rect& r, auto wanted) {
        return testsupport::count_pixels(screen, w.x + r.x, w.y + r.y, w.x + r.x + r.width, w.y + r.y + r.height,
                                         wanted);
      };
      seen.barPixels = inside(bar, [](const unsigned char* p) { return p[0] < 60 && p[1] < 60 && p[2] > 200; });
      seen.textPixels = inside(message, [](const unsigned char* p) { return p[0] + p[1] + p[2] < 200; });
      click_at(w.x + cancel.x + cancel.width / 2, w.y + cancel.y + cancel.height / 2);
    });
    // A pass: its window with the message and caption, then stages reporting as the
    // work goes, until Cancel or twenty seconds.
    if (CreateCalcProgressWindow("Creating Right Toolpath - Tool 1") == 1) {
      SetProgressCaption(kPassWindowCaption.text);
      QWidget* top = backend.window_widget(view.window());
      for (auto [id, rect] :
           {std::pair{ktrhino::IDC_PROGRESS_BAR, &bar}, std::pair{ktrhino::IDC_PROGRESS_MESSAGE, &message},
            std::pair{static_cast<int>(win::IDCANCEL), &cancel}}) {
        const QWidget* c = backend.control_widget(view.window(), id);
        const QPoint at = c->mapTo(top, QPoint(0, 0));
        *rect = {at.x(), at.y(), c->width(), c->height()};
      }
      placed = true;
      PassProgress progress;
      progress.stage(0, 100);
      const auto start = std::chrono::steady_clock::now();
      while (!PassProgress::cancelled() && std::chrono::steady_clock::now() - start < 20s) {
        std::this_thread::sleep_for(5ms);
        progress.report(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 20.0);
      }
      cancelled = PassProgress::cancelled();
      CloseProgressWindow();
    }
    user.join();
    wizard.end(win::IDCANCEL);
  });
  wizard.run_modal();
  SetProgressView(nullptr);

  ASSERT_TRUE(seen.window.has_value()) << "no progress window on the screen";
  const Rect w = *seen.window;
  SCOPED_TRACE(testing::Message() << "window " << w.width << "x" << w.height << "+" << w.x << "+" << w.y);
  EXPECT_GT(seen.barPixels, 50) << "the bar is not painted; screenshot " << SHOTS_DIR << "/plugin-progress.ppm";
  EXPECT_GT(seen.textPixels, 30) << "the message is not painted";
  EXPECT_TRUE(cancelled) << "Cancel did not reach the pass";
}

}  // namespace
