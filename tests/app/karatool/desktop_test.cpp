// The real karatool on an X server (the test runs under xvfb-run): it shows the ring
// named on its command line in the isometric view, a second start raises the first
// copy instead of opening a window of its own, and the operation list opened from the
// menu stands beside the wizard pane (xdotool plays the keys).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/app/karatool/model_colour.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_desktop.h"

namespace {

using namespace std::chrono_literals;
using testsupport::count_named;
using testsupport::Process;
using testsupport::Screen;
using testsupport::screenshot;
using testsupport::TempDir;
using testsupport::top_windows;
using testsupport::wait_for;
using testsupport::XWindow;

const std::string kRing = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

// Pixels of the model's material (blue, lit) inside a rectangle.
int blue_pixels(const Screen& s, int left, int top, int right, int bottom) {
  return testsupport::count_pixels(s, left, top, right, bottom, testview::is_model_colour);
}

// The program's own runtime and configuration folders, and where the screenshots go.
struct ProgramFolders {
  ProgramFolders() { ::chmod(runtime.path().c_str(), 0700); }
  // In a sanitizer build the X keyboard library's bounded string copies read as
  // overflows under strict string checks: the program runs without them.
  std::vector<std::string> env() const {
    return {"XDG_RUNTIME_DIR=" + runtime.path().string(), "XDG_CONFIG_HOME=" + config.path().string(),
            "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0"};
  }
  TempDir runtime, config, shots;
};

TEST(KaratoolDesktop, ShowsTheRingAndASecondStartRaisesTheFirstCopy) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const ProgramFolders folders;
  const TempDir& shots = folders.shots;
  const std::vector<std::string> env = folders.env();

  Process first({KARATOOL_PROGRAM, kRing}, env);
  ASSERT_TRUE(first.started());
  ASSERT_TRUE(wait_for([] { return count_named(top_windows(), "Karatool") == 1; }, 60s)) << "no Karatool window";
  XWindow karatool;
  for (const XWindow& w : top_windows())
    if (w.name == "Karatool") karatool = w;

  // The ring, drawn in the view right of the 205-pixel wizard pane.
  Screen screen;
  int blue = 0;
  const int viewLeft = karatool.x + 205;
  ASSERT_TRUE(wait_for(
      [&] {
        screen = screenshot(shots.file("first.ppm"));
        blue = blue_pixels(screen, viewLeft, karatool.y, karatool.x + karatool.width, karatool.y + karatool.height);
        return blue > karatool.width * karatool.height / 20;
      },
      60s))
      << "model pixels in the view: " << blue;
  // None in the wizard pane.
  EXPECT_EQ(blue_pixels(screen, karatool.x, karatool.y + 100, karatool.x + 180, karatool.y + karatool.height), 0);

  // Another window covers the program; a second start brings the first copy forward
  // and ends without a window of its own.
  Process cover({"xmessage", "-geometry", "400x300+100+100", "cover"}, {});
  ASSERT_TRUE(wait_for([] { return !top_windows().empty() && top_windows().front().name == "xmessage"; }, 30s));
  std::vector<std::string> secondEnv = env;
  secondEnv.push_back(std::string("DISPLAY=") + std::getenv("DISPLAY"));
  const testsupport::ProgramRun second = testsupport::run_program(KARATOOL_PROGRAM, {kRing}, secondEnv, 60s);
  EXPECT_EQ(second.status, 0) << second.output;
  EXPECT_TRUE(wait_for([] { return !top_windows().empty() && top_windows().front().name == "Karatool"; }, 30s));
  EXPECT_EQ(count_named(top_windows(), "Karatool"), 1);
  EXPECT_TRUE(first.running());
}

}  // namespace

namespace {

// Pixels of a white field (the tree's and the edit's background).
bool is_white(const unsigned char* rgb) { return rgb[0] > 245 && rgb[1] > 245 && rgb[2] > 245; }

TEST(KaratoolDesktop, TheOperationListStandsBesideTheWizardPaneAndLeavesTheCommandFieldVisible) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  const ProgramFolders folders;
  const TempDir& shots = folders.shots;
  Process karatool({KARATOOL_PROGRAM, kRing}, folders.env());
  ASSERT_TRUE(karatool.started());
  std::optional<XWindow> frame;
  ASSERT_TRUE(wait_for([&] { return (frame = testsupport::find_window("Karatool", 400)).has_value(); }, 60s));
  // The ring drawn in the maximised window and, on the bottom bar's row, the command
  // bar's white field.
  const auto field_pixels = [&](const Screen& s) {
    return testsupport::count_pixels(s, frame->x, frame->y + frame->height - 60, frame->x + frame->width / 2,
                                     frame->y + frame->height - 22, is_white);
  };
  Screen before;
  int field = 0;
  ASSERT_TRUE(wait_for(
      [&] {
        if (const auto shown = testsupport::find_window("Karatool", 400)) frame = shown;
        before = screenshot(shots.file("before.ppm"));
        field = field_pixels(before);
        return blue_pixels(before, frame->x + 205, frame->y, frame->x + frame->width, frame->y + frame->height) >
                   frame->width * frame->height / 40 &&
               field > 150 * 8;
      },
      60s))
      << "no ring or no command field; white pixels on the command bar's row: " << field;

  // "Lavorazioni" > "Elenco lavorazioni", by the keyboard.
  testsupport::capture({"xdotool", "mousemove", std::to_string(frame->x + frame->width - 100),
                        std::to_string(frame->y + 120), "click", "1"});
  testsupport::capture({"xdotool", "key", "alt+l"});
  std::this_thread::sleep_for(500ms);
  testsupport::capture({"xdotool", "key", "e"});
  // The list's tree: a white column at the left edge, from under the toolbar to near the
  // command bar (the tree fills the bar).
  Screen after;
  const int treeLeft = frame->x + 10, treeRight = frame->x + 200;
  const int treeTop = frame->y + 110, treeBottom = frame->y + frame->height - 130;
  EXPECT_TRUE(wait_for(
      [&] {
        after = screenshot(shots.file("after.ppm"));
        return testsupport::count_pixels(after, treeLeft, treeTop, treeRight, treeBottom, is_white) >
               (treeRight - treeLeft) * (treeBottom - treeTop) * 9 / 10;
      },
      30s))
      << "no operation list filling the left of the window; screenshot " << shots.file("after.ppm");
  // The wizard pane stands beside it: its texts (dark pixels) right of the tree.
  const auto dark = [](const unsigned char* rgb) { return rgb[0] < 80 && rgb[1] < 80 && rgb[2] < 80; };
  EXPECT_GT(testsupport::count_pixels(after, treeRight + 30, frame->y + 70, treeRight + 230, frame->y + 500, dark),
            200);
  // The command field is where it was, as wide as before.
  // (its caret may blink meanwhile).
  EXPECT_NEAR(field_pixels(after), field, field / 20);
  // The ring is still drawn.
  EXPECT_GT(blue_pixels(after, frame->x + 500, frame->y, frame->x + frame->width, frame->y + frame->height),
            frame->width * frame->height / 60);
}

}  // namespace
