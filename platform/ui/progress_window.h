// The progress window of STL loading and long computations on screen: a modeless
// window of the layer built from the progress dialog template. While the core keeps a
// progress window open, the user's acts on every other window are refused (the pump
// inside a percentage update must not start a second computation or change the
// model); windows opened later, such as the computation's own messages, still work.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/win/progress.h"
#include "platform/ui/resources.h"
#include "platform/ui/services.h"
#include "platform/ui/window.h"

namespace ui {

class ProgressWindow final : public ProgressView {
 public:
  // Template and control ids (the plug-in's window has other ids).
  struct Layout {
    int dialog = 251;
    int bar = 613;
    int file_label = 614;
    int file = 615;
    int percent = 616;
    int message = 617;
    int cancel = 2;
    // The caption the passes give their window, in the window's own language; empty:
    // the passes' own ("Calcolo in corso...").
    std::string_view pass_caption = {};
  };

  explicit ProgressWindow(Layout layout);
  ProgressWindow();
  ~ProgressWindow() override;
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  bool open() override;
  void close() override;
  void set_caption(std::string_view caption) override;
  void set_file(std::string_view title, bool visible) override;
  void set_message(std::string_view message) override;
  void set_percent(int percent, std::string_view text) override;
  void pump() override;

  Window& window() { return window_; }

 private:
  Layout layout_;
  Window window_;
  std::uint64_t serial_ = 0;
  InputGuard previous_;
};

// The window's controls as its template places them; the program's window and the
// plug-in's differ in their ids and texts only.
struct ProgressTexts {
  std::string_view file, percentage, message, cancel;
};

constexpr std::array<ControlTemplate, 11> progress_controls(const ProgressWindow::Layout& ids, const ProgressTexts& t) {
  return {{
      {ids.file_label, Kind::Static, t.file, 7, 4, 40, 8},
      {ids.file, Kind::Static, "", 49, 4, 89, 8},
      {kNoId, Kind::Static, t.percentage, 7, 18, 80, 8},
      {ids.percent, Kind::Static, "", 92, 18, 30, 8},
      {kNoId, Kind::Static, t.message, 7, 33, 40, 8},
      {ids.message, Kind::Static, "", 49, 33, 85, 18},
      {kNoId, Kind::Static, "0", 7, 55, 8, 8},
      {kNoId, Kind::Static, "50", 67, 55, 9, 8},
      {kNoId, Kind::Static, "100", 126, 55, 13, 8},
      {ids.bar, Kind::Bar, "", 9, 66, 126, 13},
      {ids.cancel, Kind::Button, t.cancel, 53, 86, 40, 14},
  }};
}

}  // namespace ui
