// The real karatool on an X server (the test runs under xvfb-run): it shows the ring
// named on its command line in the isometric view, and a second start raises the
// first copy instead of opening a window of its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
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

TEST(KaratoolDesktop, ShowsTheRingAndASecondStartRaisesTheFirstCopy) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  TempDir runtime, config, shots;
  ::chmod(runtime.path().c_str(), 0700);
  // In a sanitizer build the X keyboard library's bounded string copies read as
  // overflows under strict string checks: the program runs without them.
  const std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime.path().string(),
                                        "XDG_CONFIG_HOME=" + config.path().string(),
                                        "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=0"};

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
