/*
 * Chooses a button's bitmap from its state and either stretches it onto a canvas or sets its id as
 * the picture of a window's control. Both ways share one choice, which falls back to the normal
 * bitmap.
 */
#include "app/common/picture_button.h"

#include <algorithm>

RasterCanvas::RasterCanvas(int width, int height, std::uint32_t background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), background) {}

void RasterCanvas::stretch_bitmap(const ui::BitmapTemplate& bitmap, const PictureRect& dest) {
  const std::vector<std::uint32_t> source = ui::bitmap_pixels(bitmap);
  const int w = dest.width(), h = dest.height();
  if (source.empty() || w <= 0 || h <= 0) return;
  // The loops are clipped to the canvas, but source positions count from the unclipped rectangle,
  // so a partly hidden bitmap is cut off, not squeezed.
  for (int y = std::max(dest.top, 0); y < std::min(dest.bottom, height_); ++y) {
    // Rounds down: 2 source rows over 5 target rows give 0, 0, 0, 1, 1. The offset stays below h,
    // so the index stays inside the source.
    const long long sy = static_cast<long long>(y - dest.top) * bitmap.height / h;
    for (int x = std::max(dest.left, 0); x < std::min(dest.right, width_); ++x) {
      const long long sx = static_cast<long long>(x - dest.left) * bitmap.width / w;
      pixels_[static_cast<std::size_t>(y) * width_ + x] = source[static_cast<std::size_t>(sy * bitmap.width + sx)];
    }
  }
}

bool CPictureButton::LoadBitmaps(int normal, int selected, int focus, int disabled) {
  bool found = true;
  const int ids[4] = {normal, selected, focus, disabled};
  // Every slot is rewritten, so an id of 0 also drops a bitmap loaded earlier.
  for (int slot = NORMAL; slot <= DISABLED; ++slot) {
    bitmaps_[slot] = ids[slot] ? ui::find_bitmap(ids[slot]) : nullptr;
    if (ids[slot] && !bitmaps_[slot]) found = false;
  }
  return found;
}

const ui::BitmapTemplate* CPictureButton::ChooseBitmap(unsigned itemState) const {
  if ((itemState & ODS_SELECTED) && bitmaps_[SELECTED]) return bitmaps_[SELECTED];
  if ((itemState & ODS_FOCUS) && bitmaps_[FOCUS]) return bitmaps_[FOCUS];
  if ((itemState & ODS_DISABLED) && bitmaps_[DISABLED]) return bitmaps_[DISABLED];
  return bitmaps_[NORMAL];
}

bool CPictureButton::DrawItem(const DrawItemData& data, PictureCanvas& canvas) const {
  const ui::BitmapTemplate* bitmap = ChooseBitmap(data.itemState);
  if (!bitmap) return false;
  canvas.stretch_bitmap(*bitmap, data.rcItem);
  return true;
}

void CPictureButton::ShowOn(ui::Window& window, int id) const {
  // The pressed bit is not set here; the selected bitmap needs DrawItem.
  unsigned state = 0;
  if (!window.enabled(id)) state |= ODS_DISABLED;
  if (window.focus() == id) state |= ODS_FOCUS;
  const ui::BitmapTemplate* bitmap = ChooseBitmap(state);
  window.set_picture(id, bitmap ? bitmap->id : 0);
}
