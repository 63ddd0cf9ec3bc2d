// kthost on an X server (the test runs under xvfb-run): the main command's chooser
// appears on the screen with the picture of its choice drawn, and after its OK the
// sheet's first page shows the ring in its preview.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/temp_dir.h"
#include "tests/support/x_desktop.h"
#include "tests/support/x_click.h"

namespace {

using namespace std::chrono_literals;
using testsupport::click_at;
using testsupport::find_window;
using testsupport::Process;
using testsupport::wait_for;
using testsupport::XWindow;

// Pixels of the lit model (blue) inside the window.
int blue_pixels(const XWindow& w, const std::string& file) {
  return testsupport::count_pixels(testsupport::screenshot(file), w.x, w.y, w.x + w.width, w.y + w.height,
                                   [](const unsigned char* p) { return p[2] > 60 && p[0] < 40 && p[1] < 40; });
}

// Pixels of the chooser's picture (its template: 205..315 of 322 across, 7..127 of 197
// down) in the drawings' blue-grey and blue.
int picture_pixels(const XWindow& w, const std::string& file) {
  return testsupport::count_pixels(testsupport::screenshot(file), w.x + w.width * 205 / 322, w.y + w.height * 7 / 197,
                                   w.x + w.width * 315 / 322, w.y + w.height * 127 / 197, [](const unsigned char* p) {
                                     const bool blueGrey = std::abs(p[0] - 0x8C) < 12 && std::abs(p[1] - 0x96) < 12 &&
                                                           std::abs(p[2] - 0xAA) < 12;
                                     const bool blue = p[0] < 30 && std::abs(p[1] - 0x50) < 30 && p[2] > 0xA0;
                                     return blueGrey || blue;
                                   });
}

TEST(WizardDesktop, ChooserThenTheFirstPageWithTheRingInItsPreview) {
  ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under xvfb-run";
  testsupport::TempDir folder, runtime, shots;
  ::chmod(runtime.path().c_str(), 0700);
  std::filesystem::create_symlink(KTRHINO_PATH, folder.file("KTRhino.so"));
  Process host({KTHOST_PATH, "--units", "mm", "--folder", folder.folder(), folder.file("KTRhino.so"),
                std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl", "--run", "Karatool"},
               {"XDG_RUNTIME_DIR=" + runtime.path().string(),
                "ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:strict_string_checks=0"});
  ASSERT_TRUE(host.started());
  std::optional<XWindow> chooser;
  ASSERT_TRUE(wait_for([&] { return (chooser = find_window("Karatool")).has_value(); }, 60s)) << "no chooser";
  // The 3-D milling picture, drawn in the chooser.
  int picture = 0;
  EXPECT_TRUE(wait_for(
      [&] {
        picture = picture_pixels(*chooser, shots.file("chooser.ppm"));
        return picture > 500;
      },
      30s))
      << "picture pixels: " << picture;
  // OK sits at the lower right of the chooser (its template: 210..260 of 322 across,
  // 178..192 of 197 down).
  std::optional<XWindow> sheet;
  ASSERT_TRUE(wait_for(
      [&] {
        click_at(chooser->x + chooser->width * 235 / 322, chooser->y + chooser->height * 185 / 197);
        return (sheet = find_window("3 Axis Wizard")).has_value();
      },
      60s))
      << "no sheet after the chooser's OK";
  int blue = 0;
  EXPECT_TRUE(wait_for(
      [&] {
        blue = blue_pixels(*sheet, shots.file("sheet.ppm"));
        return blue > 200;
      },
      60s))
      << "model pixels in the preview: " << blue;
}

}  // namespace
