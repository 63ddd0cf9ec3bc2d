// kthost on an X server (the test runs under xvfb-run): the main command's chooser
// appears on the screen, and after its OK the sheet's first page shows the ring in its
// preview.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

std::string capture(const std::vector<std::string>& argv) {
  std::string command;
  for (const std::string& a : argv) command += "'" + a + "' ";
  std::string out;
  if (FILE* p = ::popen((command + "2>/dev/null").c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    ::pclose(p);
  }
  return out;
}

struct XWindow {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

// The named top-level window of the display, if shown.
std::optional<XWindow> find_window(const std::string& name) {
  std::istringstream lines(capture({"xwininfo", "-root", "-children"}));
  std::string line;
  while (std::getline(lines, line)) {
    const std::size_t q1 = line.find('"');
    if (q1 == std::string::npos || line.find("0x") == std::string::npos) continue;
    const std::size_t q2 = line.find('"', q1 + 1);
    XWindow w;
    w.name = line.substr(q1 + 1, q2 - q1 - 1);
    const std::size_t geo = line.find_first_of("0123456789", line.find(')', q2));
    if (geo != std::string::npos) std::sscanf(line.c_str() + geo, "%dx%d+%d+%d", &w.width, &w.height, &w.x, &w.y);
    if (w.name == name && w.width > 50) return w;
  }
  return std::nullopt;
}

// Pixels of the lit model (blue) inside the window.
int blue_pixels(const XWindow& w, const std::string& file) {
  capture({"import", "-window", "root", "-depth", "8", "ppm:" + file});
  const std::string data = testsupport::read_bytes(file);
  int width = 0, height = 0, maxval = 0, consumed = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed) != 3) return 0;
  const auto* rgb = reinterpret_cast<const unsigned char*>(data.data()) + consumed + 1;
  if (data.size() < static_cast<std::size_t>(consumed + 1) + static_cast<std::size_t>(width) * height * 3) return 0;
  int n = 0;
  for (int y = std::max(w.y, 0); y < std::min(w.y + w.height, height); ++y)
    for (int x = std::max(w.x, 0); x < std::min(w.x + w.width, width); ++x) {
      const unsigned char* p = rgb + (static_cast<std::size_t>(y) * width + x) * 3;
      n += p[2] > 60 && p[0] < 40 && p[1] < 40;
    }
  return n;
}

// A left click at a point of the screen, as the user makes it.
void click_at(int x, int y) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return;
  XTestFakeMotionEvent(d, -1, x, y, 0);
  XTestFakeButtonEvent(d, 1, True, 0);
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  XCloseDisplay(d);
}

class Process {
 public:
  Process(const std::vector<std::string>& argv, std::vector<std::string> env) {
    for (char** e = environ; *e; ++e) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> av;
    for (std::string& a : args) av.push_back(a.data());
    av.push_back(nullptr);
    if (::posix_spawnp(&pid_, av[0], nullptr, nullptr, av.data(), envp.data()) != 0) pid_ = -1;
  }
  ~Process() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_ = -1;
};

template <class F>
bool wait_for(F condition, std::chrono::seconds limit) {
  for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    if (condition()) return true;
    std::this_thread::sleep_for(200ms);
  }
  return condition();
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
