#include "platform/ui/dock_bar.h"

#include <algorithm>

#include "platform/ui/frame.h"

namespace ui {

DockBar::DockBar(Frame& frame, int id, std::string title) : frame_(frame), id_(id), title_(std::move(title)) {}

DockBar::~DockBar() { dialog_.reset(); }

bool DockBar::create(std::unique_ptr<Window> dialog) {
  if (!dialog || dialog_ || !dialog->create_child(frame_, id_)) return false;
  dialog_ = std::move(dialog);
  const int w = dialog_to_pixels_x(dialog_->width());
  const int h = dialog_to_pixels_y(dialog_->height());
  float_size_ = {w, h};
  horizontal_ = {w, h + kEdge + kBorder};
  vertical_ = {w + kEdge + kBorder, h};
  changed();
  return true;
}

void DockBar::changed() { frame_.recalc_layout(); }

void DockBar::dock(Side side) {
  if (!(allowed_ & (1u << static_cast<unsigned>(side)))) return;
  side_ = side;
  floating_ = false;
  changed();
}

void DockBar::float_bar() {
  floating_ = true;
  changed();
}

void DockBar::toggle_docking() {
  if (floating_)
    dock(side_);
  else
    float_bar();
}

void DockBar::show(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  changed();
}

Size DockBar::size(int length) const {
  if (floating_) return float_size_;
  return horizontal() ? Size{length, horizontal_.cy} : Size{vertical_.cx, length};
}

int DockBar::limited(int extent) const {
  const int s = docked_extent();
  const int most = s + (horizontal() ? frame_.size().cy : frame_.size().cx);
  return std::max(std::min(extent, most), kMinimum);
}

void DockBar::user_close() { show(false); }

void DockBar::user_double_click() { toggle_docking(); }

void DockBar::user_drag_edge(int dx, int dy) {
  if (floating_) return;
  const int s = docked_extent();
  int extent = s;
  switch (side_) {
    case Side::Top:
      extent = s + dy;
      break;
    case Side::Left:
      extent = s + dx;
      break;
    case Side::Right:
      extent = s - dx;
      break;
    case Side::Bottom:
      extent = s - dy;
      break;
  }
  user_resize_docked(extent);
}

void DockBar::user_resize_docked(int extent) {
  if (floating_) return;
  const int e = limited(extent);
  if (e == docked_extent()) return;
  (horizontal() ? horizontal_.cy : vertical_.cx) = e;
  changed();
}

void DockBar::user_resize_floating(int cx, int cy) {
  const Size s{std::max(cx, kMinimum), std::max(cy, kMinimum)};
  if (s == float_size_) return;
  float_size_ = s;
  changed();
}

void DockBar::user_dock(Side side) {
  if (!floating_ && side == side_) return;
  dock(side);
}

void DockBar::user_float() {
  if (!floating_) float_bar();
}

}  // namespace ui
