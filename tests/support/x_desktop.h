// Helpers for tests that run a real program on an X server (under xvfb-run): spawning
// the program, the top-level windows of the display, screenshots and waiting on a
// condition.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/temp_dir.h"

namespace testsupport {

// The output of a command line of fixed words (no shell).
inline std::string capture(const std::vector<std::string>& argv) {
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

// A top-level window of the display: name and geometry.
struct XWindow {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;
};

// The top-level windows of the display, top first.
inline std::vector<XWindow> top_windows() {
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

inline int count_named(const std::vector<XWindow>& windows, const std::string& name) {
  int n = 0;
  for (const XWindow& w : windows) n += w.name == name;
  return n;
}

// The topmost window of that name wider than `minWidth`, if shown.
inline std::optional<XWindow> find_window(const std::string& name, int minWidth = 50) {
  for (const XWindow& w : top_windows())
    if (w.name == name && w.width > minWidth) return w;
  return std::nullopt;
}

// The screen as RGB bytes, through ImageMagick's import.
struct Screen {
  int width = 0, height = 0;
  std::string rgb;
  const unsigned char* at(int x, int y) const {
    return reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
  }
};

// The screen, written to `file` on the way; empty when it could not be taken.
inline Screen screenshot(const std::string& file) {
  Screen s;
  capture({"import", "-window", "root", "-depth", "8", "ppm:" + file});
  const std::string data = read_bytes(file);
  int maxval = 0, consumed = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &s.width, &s.height, &maxval, &consumed) != 3 || maxval != 255)
    return {};
  s.rgb = data.substr(static_cast<std::size_t>(consumed) + 1);
  if (s.rgb.size() < static_cast<std::size_t>(s.width) * s.height * 3) return {};
  return s;
}

// The pixels inside a rectangle of the screen for which `is_wanted(rgb)` holds.
template <class Predicate>
int count_pixels(const Screen& s, int left, int top, int right, int bottom, Predicate is_wanted) {
  int n = 0;
  for (int y = std::max(top, 0); y < std::min(bottom, s.height); ++y)
    for (int x = std::max(left, 0); x < std::min(right, s.width); ++x) n += is_wanted(s.at(x, y)) ? 1 : 0;
  return n;
}

// A program started with the test's environment plus `env`; ended (SIGTERM) with the
// object.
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
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }

 private:
  pid_t pid_ = -1;
};

// Polls `condition` every 200 ms until it holds or `limit` has passed.
template <class F>
bool wait_for(F condition, std::chrono::seconds limit) {
  for (auto until = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < until;) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return condition();
}

}  // namespace testsupport
