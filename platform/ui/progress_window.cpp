/*
 * Shows the progress of a computation and blocks other windows through an input guard, installed
 * at construction and removed at destruction. The guard refuses only while IsProgressWindowOpen()
 * holds, and compares serials with the one open() stores.
 */
#include "platform/ui/progress_window.h"

#include <algorithm>

namespace ui {

ProgressWindow::ProgressWindow() : ProgressWindow(Layout{}) {}

ProgressWindow::ProgressWindow(Layout layout) : layout_(layout), window_(layout.dialog) {
  window_.on_click(layout_.cancel, [] { ProgressCancelPressed(); });
  previous_ = set_input_guard([this](const Window* w, std::uint64_t serial) {
    if (previous_ && !previous_(w, serial)) return false;
    // With the progress window at serial 7, a main window at 3 is refused and a message opened
    // later at 8 is accepted.
    return !IsProgressWindowOpen() || w == &window_ || serial > serial_;
  });
}

ProgressWindow::~ProgressWindow() {
  if (GetProgressView() == this) SetProgressView(nullptr);
  // Restores the guard found at construction, so nested windows must be destroyed in reverse
  // order.
  set_input_guard(std::move(previous_));
}

bool ProgressWindow::open() {
  if (!window_.create(nullptr)) return false;
  serial_ = window_.serial();
  window_.set_focus(layout_.cancel);
  window_.center_on_screen();
  return true;
}

void ProgressWindow::close() { window_.destroy(); }

void ProgressWindow::set_caption(std::string_view caption) {
  window_.set_caption(layout_.pass_caption.empty() ? caption : layout_.pass_caption);
}

void ProgressWindow::set_file(std::string_view title, bool visible) {
  window_.set_text(layout_.file, title);
  window_.show(layout_.file_label, visible);
  window_.show(layout_.file, visible);
}

void ProgressWindow::set_message(std::string_view message) { window_.set_text(layout_.message, message); }

void ProgressWindow::set_percent(int percent, std::string_view text) {
  window_.set_text(layout_.percent, text);
  // Only the bar is clamped: 130 fills it to 100, while the text is shown as given.
  window_.set_value(layout_.bar, std::clamp(percent, 0, 100));
}

void ProgressWindow::pump() { ui::pump(); }

}  // namespace ui
