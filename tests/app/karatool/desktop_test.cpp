// The real karatool on an X server (the test runs under xvfb-run): it shows the ring
// named on its command line in the isometric view, and a second start raises the
// first copy instead of opening a window of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace std::chrono_literals;
using testsupport::TempDir;

const std::string kRing = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

// The output of a command line of fixed words (no shell).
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

// The top-level windows of the display, top first: name and geometry.
struct XWindow {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

std::vector<XWindow> top_windows() {
  std::vector<XWindow> windows;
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
    windows.push_back(w);
  }
  return windows;
}

int count_named(const std::vector<XWindow>& windows, const std::string& name) {
  int n = 0;
  for (const XWindow& w : windows) n += w.name == name;
  return n;
}

// The screen as RGB bytes, through ImageMagick's import.
struct Screen {
  int width = 0, height = 0;
  std::string rgb;
  const unsigned char* at(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
  }
};

Screen screenshot(const std::string& file) {
  Screen s;
  capture({"import", "-window", "root", "-depth", "8", "ppm:" + file});
  const std::string data = testsupport::read_bytes(file);
  int maxval = 0, consumed = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &s.width, &s.height, &maxval, &consumed) != 3 || maxval != 255)
    return {};
  s.rgb = data.substr(static_cast<std::size_t>(consumed) + 1);
  if (s.rgb.size() < static_cast<std::size_t>(s.width) * s.height * 3) return {};
  return s;
}

// Pixels of the model's material (blue, lit) inside a rectangle.
int blue_pixels(const Screen& s, int left, int top, int right, int bottom) {
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, s.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, s.width); ++x) {
      const unsigned char* p = s.at(x, y);
      n += p[2] > 60 && p[0] < 40 && p[1] < 40;
    }
  return n;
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
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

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
