#include "app/common/picture_button.h"

#include <gtest/gtest.h>

#include <string>

#include "app/common/tool_dialog.h"
#include "resources/karatool/resources.h"

namespace {

// A 238 x 220 bitmap whose pixel (x, y) has the colour of ((x / 2) + (y / 2)) % 3:
// every 2 x 2 block is one colour, so half size keeps each block as one pixel.
constexpr std::uint32_t kColours[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

std::string block_pixels(int w, int h) {
  std::string s;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) s += "rgb"[((x / 2) + (y / 2)) % 3];
  return s;
}

const std::string kBig = block_pixels(238, 220);
const std::string kTiny = "ab";

const ui::BitmapTemplate kTestBitmaps[] = {
    {901, 238, 220, "r FF0000 g 00FF00 b 0000FF", kBig},
    {902, 2, 1, "a 000000 b FFFFFF", kTiny},  // normal
    {903, 2, 1, "a 111111 b FFFFFF", kTiny},  // selected
    {904, 2, 1, "a 222222 b FFFFFF", kTiny},  // focus
    {905, 2, 1, "a 333333 b FFFFFF", kTiny},  // disabled
    {906, 2, 2, "a 000000", kTiny},           // text shorter than its size
    {907, 2, 1, "a 000000", kTiny},           // 'b' not in the palette
};
const ui::ResourceSet kTestSet{"test", {}, {}, nullptr, kTestBitmaps};

class PictureButtonTest : public ::testing::Test {
 protected:
  ui::ResourceScope scope{kTestSet};
};

TEST_F(PictureButtonTest, BitmapIsStretchedOverTheWholeButton) {
  CPictureButton button;
  ASSERT_TRUE(button.LoadBitmaps(901));
  // A 119 x 110 button at (10, 20) on a larger canvas: half size, filling the button.
  RasterCanvas canvas(200, 200, 0);
  ASSERT_TRUE(button.DrawItem({0, {10, 20, 129, 130}}, canvas));
  for (int y = 0; y < 110; ++y)
    for (int x = 0; x < 119; ++x) ASSERT_EQ(canvas.pixel(10 + x, 20 + y), kColours[(x + y) % 3]) << x << "," << y;
  // Nothing outside the button.
  EXPECT_EQ(canvas.pixel(9, 20), 0u);
  EXPECT_EQ(canvas.pixel(129, 20), 0u);
  EXPECT_EQ(canvas.pixel(10, 130), 0u);
}

TEST_F(PictureButtonTest, StateChoosesTheBitmap) {
  struct Case {
    int selected, focus, disabled;
    unsigned state;
    int expected;
  } cases[] = {
      // Only a normal bitmap: shown in every state.
      {0, 0, 0, 0, 902},
      {0, 0, 0, ODS_SELECTED | ODS_FOCUS | ODS_DISABLED, 902},
      // Pressed shows the selected bitmap, focus the focus one, disabled the disabled one.
      {903, 904, 905, ODS_SELECTED | ODS_FOCUS, 903},
      {903, 904, 905, ODS_FOCUS | ODS_DISABLED, 904},
      {903, 904, 905, ODS_DISABLED, 905},
      {903, 904, 905, 0, 902},
      {0, 904, 0, ODS_SELECTED, 902},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    CPictureButton button;
    ASSERT_TRUE(button.LoadBitmaps(902, c.selected, c.focus, c.disabled));
    ASSERT_NE(button.ChooseBitmap(c.state), nullptr);
    EXPECT_EQ(button.ChooseBitmap(c.state)->id, c.expected);
  }
}

TEST_F(PictureButtonTest, NothingIsDrawnWithoutABitmap) {
  CPictureButton empty;
  RasterCanvas canvas(4, 4, 7);
  EXPECT_FALSE(empty.DrawItem({0, {0, 0, 4, 4}}, canvas));
  CPictureButton missing;
  EXPECT_FALSE(missing.LoadBitmaps(999));
  EXPECT_EQ(missing.bitmap(CPictureButton::NORMAL), nullptr);
  EXPECT_FALSE(missing.DrawItem({ODS_SELECTED, {0, 0, 4, 4}}, canvas));
  for (std::uint32_t p : canvas.pixels()) EXPECT_EQ(p, 7u);
}

TEST_F(PictureButtonTest, BitmapTextsDecodeOrAreRefused) {
  EXPECT_EQ(ui::bitmap_pixels(kTestBitmaps[1]), (std::vector<std::uint32_t>{0xFF000000u, 0xFFFFFFFFu}));
  EXPECT_TRUE(ui::bitmap_pixels(kTestBitmaps[5]).empty());
  EXPECT_TRUE(ui::bitmap_pixels(kTestBitmaps[6]).empty());
}

TEST(ToolPictures, EveryToolTypeHasAPictureThatDecodes) {
  ui::ResourceScope scope{karatool::resources()};
  for (int id : tool_dialog::kTypePictures) {
    SCOPED_TRACE(id);
    const ui::BitmapTemplate* b = ui::find_bitmap(id);
    ASSERT_NE(b, nullptr);
    const std::vector<std::uint32_t> pixels = ui::bitmap_pixels(*b);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(b->width * b->height));
    // A picture, not a blank: it has the tool's outline and dimension colours.
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFF303030u), 50);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 0xFF0050C0u), 20);
  }
}

}  // namespace

#include "app/common/tool_bars.h"

namespace {

TEST(ToolBars, PaletteAndStyleBarCarryTheirSettings) {
  CPaletteBar palette;
  EXPECT_EQ(palette.m_nColumns, 2);
  EXPECT_EQ(CPaletteBar::kBorder, 5);
  EXPECT_EQ(CPaletteBar::Bitmap(false), 106);
  EXPECT_EQ(CPaletteBar::Bitmap(true), 113);
  EXPECT_EQ(CPaletteBar::Tooltip(601), "Gomma");
  EXPECT_EQ(CPaletteBar::Tooltip(612), "Ovale");
  EXPECT_EQ(CPaletteBar::Tooltip(613), "");
  EXPECT_FALSE(palette.HasWindow());

  CStyleBar style;
  EXPECT_EQ(CStyleBar::Bitmap(false), 3);
  EXPECT_EQ(CStyleBar::Bitmap(true), 112);
  EXPECT_TRUE(style.OnSnapCommand(33002));
  EXPECT_EQ(style.m_nSnapMode, 2);
  EXPECT_TRUE(style.IsSnapChecked(33002));
  EXPECT_FALSE(style.IsSnapChecked(33000));
  EXPECT_FALSE(style.OnSnapCommand(33004));
  EXPECT_EQ(style.m_nSnapMode, 2);
  EXPECT_EQ(CStyleBar::kSnapStatus[0], "Snap all'estremità");
}

}  // namespace
