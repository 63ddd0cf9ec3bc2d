// A picture button: a push button that stretches its bitmap over the whole button.
// It holds four bitmaps (normal, selected, focus, disabled), each empty until the
// owner loads it, and draws the one that fits the button's state onto a canvas.
// Bitmaps come from the installed resources (ui::find_bitmap).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/resources.h"
#include "platform/ui/window.h"

// Item state bits of an owner-drawn control.
enum : unsigned {
  ODS_SELECTED = 0x0001,  // pressed
  ODS_DISABLED = 0x0004,
  ODS_FOCUS = 0x0010,
};

struct PictureRect {
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

struct DrawItemData {
  unsigned itemState;
  PictureRect rcItem;
};

// Where a picture button draws.
class PictureCanvas {
 public:
  virtual ~PictureCanvas() = default;
  // Stretches the whole bitmap over the whole rectangle.
  virtual void stretch_bitmap(const ui::BitmapTemplate& bitmap, const PictureRect& dest) = 0;
};

// A canvas of pixels in memory (0xAARRGGBB, row after row), stretching by the nearest
// source pixel.
class RasterCanvas : public PictureCanvas {
 public:
  RasterCanvas(int width, int height, std::uint32_t background = 0xFFFFFFFFu);
  void stretch_bitmap(const ui::BitmapTemplate& bitmap, const PictureRect& dest) override;

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
  const std::vector<std::uint32_t>& pixels() const { return pixels_; }

 private:
  int width_, height_;
  std::vector<std::uint32_t> pixels_;
};

class CPictureButton {
 public:
  enum Slot { NORMAL, SELECTED, FOCUS, DISABLED };

  // Loads the bitmaps with these ids; 0 leaves a slot empty. False when an id names
  // no installed bitmap (that slot stays empty).
  bool LoadBitmaps(int normal, int selected = 0, int focus = 0, int disabled = 0);
  const ui::BitmapTemplate* bitmap(Slot slot) const { return bitmaps_[slot]; }

  // The bitmap for an item state: the selected one when pressed and loaded, else
  // the focus one when focused and loaded, else the normal one, replaced by the
  // disabled one when disabled and loaded. Null when nothing fits.
  const ui::BitmapTemplate* ChooseBitmap(unsigned itemState) const;
  // Draws the chosen bitmap over the whole item rectangle; false when there is none.
  bool DrawItem(const DrawItemData& data, PictureCanvas& canvas) const;

  // Shows on control `id` of the window the bitmap of the control's present state
  // (its picture id, 0 when none).
  void ShowOn(ui::Window& window, int id) const;

 private:
  const ui::BitmapTemplate* bitmaps_[4] = {};
};
