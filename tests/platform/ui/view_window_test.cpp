// View windows in the scripted backend: offscreen contexts, the events delivered to the
// handlers, pictures written as PNG files, contexts re-created.
#include "platform/ui/view_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/display_lists.h"
#include "platform/gl/display_list_gl.h"
#include "tests/platform/gl/triangle_list.h"
#include "platform/gl/offscreen_context.h"
#include "platform/gl/png.h"
#include "platform/ui/resources.h"
#include "tests/support/png_file.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using ui::MouseButton;
using ui::ViewEventKind;

constexpr int kFrame = 950;
constexpr int kView = 60, kLabel = 61;

// Positions and sizes are in dialog units, so the 200 by 100 view opens as 400 by 200 pixels. The
// edit control gives the tests an id that exists but is not a view.
constexpr ui::ControlTemplate kControls[] = {
    {kView, ui::Kind::View, "", 0, 0, 200, 100},
    {kLabel, ui::Kind::Edit, "", 0, 104, 60, 12},
};
constexpr ui::DialogTemplate kDialogs[] = {{kFrame, "Vista", 200, 120, kControls}};
const ui::ResourceSet kSet{"view test", kDialogs, {}};

// A window with a view that paints a triangle list (or a clear colour) and records
// every event.
class ViewFrame : public ui::Window {
 public:
  // The handler keeps the bare pointer, so the store must outlive the frame. With null a paint
  // stops at the clear colour.
  explicit ViewFrame(const DisplayListStore* lists = nullptr) : ui::Window(kFrame) {
    // Registered in the constructor, before create(), so the Size event sent while the window
    // opens is recorded too. The lambda holds this, so a frame must not be copied or moved.
    on_view(kView, [this, lists](const ui::ViewEvent& e) {
      events.push_back(e);
      if (e.kind != ViewEventKind::Paint) return;
      // Pointers without ownership: a context may be gone once it is re-created or the window
      // destroyed, so tests compare them and do not follow them.
      contexts.push_back(e.context);
      // Read before the GL calls below, which need a current context to have any effect.
      current_at_paint = e.context->is_current();
      gl::ClearColor(1, 0, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT);
      if (lists) {
        // With both matrices at identity the list's coordinates are clip coordinates, so the
        // triangle covers the same part of the view whatever its size.
        gl::MatrixMode(GL_PROJECTION);
        gl::LoadIdentity();
        gl::MatrixMode(GL_MODELVIEW);
        gl::LoadIdentity();
        gl::call_list(1, *lists);
      }
    });
  }
  std::vector<ui::ViewEvent> events;
  std::vector<gl::Context*> contexts;
  bool current_at_paint = false;

  std::vector<ViewEventKind> kinds() const {
    std::vector<ViewEventKind> k;
    for (const ui::ViewEvent& e : events) k.push_back(e.kind);
    return k;
  }
};

// The fixture's script is the backend the tests drive. The resource scope is a member, so the
// templates are installed before a test body builds its frame and go away after it.
class ViewWindowTest : public testsupport::ScriptedUiTest {
 protected:
  ui::ResourceScope resources{kSet};
};

TEST_F(ViewWindowTest, AViewGetsAContextAndItsSizeWhenItsWindowOpens) {
  ViewFrame frame;
  ASSERT_TRUE(frame.create());
  // Opening sends Size and nothing else. The assert also protects the events[0] reads below.
  ASSERT_EQ(frame.events.size(), 1u);
  EXPECT_EQ(frame.events[0].kind, ViewEventKind::Size);
  EXPECT_EQ(frame.events[0].x, 400);  // two pixels per dialog unit
  EXPECT_EQ(frame.events[0].y, 200);
  gl::Context* ctx = ui::view_context(frame, kView);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(ctx->size().width, 400);
  EXPECT_EQ(ui::view_context(frame, kLabel), nullptr);
  EXPECT_EQ(frame.focus(), kView);  // the view takes the keyboard

  // The first paint comes with the pump; two requests make one more paint.
  script.pump();
  EXPECT_EQ(script.view_paints(frame, kView), 1);
  EXPECT_TRUE(frame.current_at_paint);
  EXPECT_EQ(frame.contexts.back(), ctx);
  // The second pump would show a repaint left over from the second request. The count goes from 1
  // to 2, not 3.
  ui::update_view(frame, kView);
  ui::update_view(frame, kView);
  script.pump();
  script.pump();
  EXPECT_EQ(script.view_paints(frame, kView), 2);

  int w = 0, h = 0;
  const auto px = script.view_pixels(frame, kView, &w, &h);
  // Four bytes a pixel: 400 * 200 * 4 = 320,000. The first pixel is the red clear colour, so its
  // red byte is 255 and its green byte 0.
  ASSERT_EQ(px.size(), 400u * 200 * 4);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 0);

  // Here the size is in pixels, not dialog units: 120 and 90 reach the event unscaled. No pump
  // runs from here to the paint count of 3, so the third paint comes without one.
  ASSERT_TRUE(script.view_size(frame, kView, 120, 90));
  EXPECT_EQ(frame.events.back().kind, ViewEventKind::Size);
  EXPECT_EQ(frame.events.back().x, 120);
  EXPECT_EQ(frame.events.back().y, 90);
  EXPECT_EQ(script.view_pixels(frame, kView, &w, &h).size(), 120u * 90 * 4);  // painted again at the new size
  EXPECT_EQ(w, 120);
  EXPECT_EQ(script.view_paints(frame, kView), 3);
  frame.destroy();
  // The context goes with its window, so a pointer fetched earlier must not be used after
  // destroy().
  EXPECT_EQ(ui::view_context(frame, kView), nullptr);
}

TEST_F(ViewWindowTest, MouseAndKeysReachTheHandlersWithButtonsAndModifiers) {
  ViewFrame frame;
  ASSERT_TRUE(frame.create());
  // Creation left the focus on the view. Moving it to the edit control lets the press below show
  // that a click brings it back.
  frame.set_focus(kLabel);
  // Drops the Size event of the opening, so that event i matches row i of the table.
  frame.events.clear();
  // The last argument gives the keys and buttons already held. The event adds the button being
  // pressed: shift goes in, left and shift come out.
  EXPECT_TRUE(script.view_press(frame, kView, MouseButton::Left, 10, 20, ui::mouse::shift));
  EXPECT_EQ(frame.focus(), kView);
  EXPECT_TRUE(script.view_move(frame, kView, 15, 25, ui::mouse::left | ui::mouse::shift));
  EXPECT_TRUE(script.view_press(frame, kView, MouseButton::Right, 15, 25, ui::mouse::left));
  // A release takes its own button out of the state: left and right go in, right alone comes out.
  EXPECT_TRUE(script.view_release(frame, kView, MouseButton::Left, 16, 26, ui::mouse::left | ui::mouse::right));
  EXPECT_TRUE(script.view_wheel(frame, kView, 16, 26, -120, ui::mouse::control));
  // One act of the script makes two events, KeyDown then KeyUp, which is why seven acts fill eight
  // rows.
  EXPECT_TRUE(script.view_key(frame, kView, ui::key::escape));
  EXPECT_TRUE(script.view_double_click(frame, kView, MouseButton::Left, 3, 4));
  // Changing the cursor sends no event, so the table has no row for it.
  ui::set_view_cursor(frame, kView, ui::cursor::cross);
  EXPECT_EQ(script.view_cursor_shown(frame, kView), ui::cursor::cross);

  // The fields of a ViewEvent that the test compares. Those without meaning for a kind are
  // expected to be zero or None, such as x and y of a key.
  struct Expected {
    ViewEventKind kind;
    int x, y;
    unsigned keys;
    MouseButton button;
    int delta, key;
  };
  using enum ViewEventKind;
  const Expected expected[] = {
      {ButtonDown, 10, 20, ui::mouse::left | ui::mouse::shift, MouseButton::Left, 0, 0},
      {Move, 15, 25, ui::mouse::left | ui::mouse::shift, MouseButton::None, 0, 0},
      {ButtonDown, 15, 25, ui::mouse::left | ui::mouse::right, MouseButton::Right, 0, 0},
      {ButtonUp, 16, 26, ui::mouse::right, MouseButton::Left, 0, 0},
      {Wheel, 16, 26, ui::mouse::control, MouseButton::None, -120, 0},
      {KeyDown, 0, 0, 0, MouseButton::None, 0, ui::key::escape},
      {KeyUp, 0, 0, 0, MouseButton::None, 0, ui::key::escape},
      {DoubleClick, 3, 4, ui::mouse::left, MouseButton::Left, 0, 0},
  };
  // Must be an assert: the loop indexes the recorded events with the table's length and would read
  // past their end if some were missing.
  ASSERT_EQ(frame.events.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const ui::ViewEvent& e = frame.events[i];
    EXPECT_EQ(e.kind, expected[i].kind) << i;
    EXPECT_EQ(e.x, expected[i].x) << i;
    EXPECT_EQ(e.y, expected[i].y) << i;
    EXPECT_EQ(e.keys, expected[i].keys) << i;
    EXPECT_EQ(e.button, expected[i].button) << i;
    EXPECT_EQ(e.delta, expected[i].delta) << i;
    EXPECT_EQ(e.key, expected[i].key) << i;
  }
  frame.destroy();
}

TEST_F(ViewWindowTest, ADisabledViewRefusesTheUserButStillPaints) {
  ViewFrame frame;
  ASSERT_TRUE(frame.create());
  frame.enable(kView, false);
  // Forgets the Size event, so that whatever is recorded from here on comes from the acts below.
  frame.events.clear();
  EXPECT_FALSE(script.view_press(frame, kView, MouseButton::Left, 1, 1));
  EXPECT_FALSE(script.view_move(frame, kView, 2, 2));
  EXPECT_FALSE(script.view_key(frame, kView, 'A'));
  // The three acts are logged as refused by the script, and each returned false instead of
  // reaching the window.
  EXPECT_EQ(script.refused().size(), 3u);
  EXPECT_TRUE(script.view_paint(frame, kView));
  // The single Paint also proves that none of the refused acts got through to the handler.
  EXPECT_EQ(frame.kinds(), std::vector<ViewEventKind>{ViewEventKind::Paint});
  frame.destroy();
}

TEST_F(ViewWindowTest, ActsOnAMissingViewAreMistakesOfTheScript) {
  ui::ScriptedBackend own;  // the mistake is the point: the fixture's script stays clean
  // Declared after the backend and before the frame: destruction runs in reverse, so the frame
  // goes first, then the scope, then the backend it points to.
  ui::BackendScope scope(own);
  ViewFrame frame;
  ASSERT_TRUE(frame.create());
  // The control exists but is an edit, so the act is reported under its id, 61, just as for an
  // absent view.
  EXPECT_FALSE(own.view_press(frame, kLabel, MouseButton::Left, 1, 1));
  ASSERT_EQ(own.problems().size(), 1u);
  EXPECT_NE(own.problems()[0].find("has no view 61"), std::string::npos);
  frame.destroy();
}

TEST_F(ViewWindowTest, ARecreatedContextCompilesItsListsAgain) {
  DisplayListStore lists;
  testgl::CompileTriangle(lists, 0, 0, 1);
  ViewFrame frame(&lists);
  ASSERT_TRUE(frame.create());
  int w = 0, h = 0;
  // Asking for the pixels makes the view paint, and call_list compiles list 1 into the context at
  // that moment.
  const auto first = script.view_pixels(frame, kView, &w, &h);
  gl::Context* old = ui::view_context(frame, kView);
  ASSERT_NE(old, nullptr);
  // The context remembers which generation of each list it compiled. at() throws if list 1 was
  // never compiled here.
  EXPECT_EQ(old->compiled_lists().at(1), lists.generation(1));
  // Byte offset of column 1 in row h - 2. For 400 by 200 that is (198 * 400 + 1) * 4 = 316,804;
  // adding 0 gives red and adding 2 gives blue.
  const std::size_t lower_left = (static_cast<std::size_t>(h - 2) * static_cast<std::size_t>(w) + 1) * 4;
  EXPECT_EQ(first[lower_left + 2], 255);  // the triangle's blue
  EXPECT_EQ(first[lower_left + 0], 0);

  // From here on old must not be followed, since its context has been replaced.
  ASSERT_TRUE(script.recreate_view_context(frame, kView));
  gl::Context* now = ui::view_context(frame, kView);
  // No pump has run, yet the last paint already used the new context. That paint is what filled
  // the compiled lists checked next.
  EXPECT_EQ(frame.contexts.back(), now);
  EXPECT_EQ(now->compiled_lists().at(1), lists.generation(1));
  // The same bytes as before: nothing of the picture depended on state held by the former context.
  EXPECT_EQ(script.view_pixels(frame, kView), first);
  frame.destroy();
}

// The PNG file's chunks checked (lengths, CRCs) and its pixels read back by libpng.
std::vector<std::uint8_t> ReadPng(const std::string& path, int* width, int* height) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being read as a function
  // declaration.
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first, so a file of fewer than nine bytes is not compared past its end.
  EXPECT_TRUE(b.size() > 8 && std::equal(signature, signature + 8, b.begin()));
  // PNG numbers have the high byte first: 00 00 01 2C is 300. The casts keep a byte of 0x80 or
  // more from being shifted into the sign of an int.
  auto be32 = [&](std::size_t i) {
    return static_cast<std::uint32_t>(b[i]) << 24 | static_cast<std::uint32_t>(b[i + 1]) << 16 |
           static_cast<std::uint32_t>(b[i + 2]) << 8 | b[i + 3];
  };
  // CRC-32 bit by bit, low bit first, as PNG defines it: the register starts as all ones and is
  // inverted at the end.
  auto crc = [](const std::uint8_t* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
      c ^= p[i];
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
  };
  std::vector<std::string> types;
  // A chunk is a 4-byte length, a 4-byte type, n bytes of data and a 4-byte CRC, hence the 12.
  // IHDR has 13 bytes of data, so the chunk after it starts at 8 + 12 + 13 = 33.
  for (std::size_t i = 8; i + 12 <= b.size();) {
    const std::uint32_t n = be32(i);
    const std::string type(b.begin() + static_cast<long>(i + 4), b.begin() + static_cast<long>(i + 8));
    types.push_back(type);
    // The CRC covers the type and the data but not the length, so it runs over n + 4 bytes from i
    // + 4.
    EXPECT_EQ(be32(i + 8 + n), crc(&b[i + 4], n + 4)) << type;
    if (type == "IHDR") {
      *width = static_cast<int>(be32(i + 8));
      *height = static_cast<int>(be32(i + 12));
      // The header's data starts at i + 8 with two 4-byte sizes, so the bit depth is at i + 16 and
      // the colour type at i + 17.
      EXPECT_EQ(b[i + 16], 8);  // bits
      EXPECT_EQ(b[i + 17], 6);  // RGBA
    }
    i += 12 + n;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // A second reading by another decoder: the chunks can be well formed while the compressed rows
  // inside are wrong.
  const testsupport::PngPicture picture = testsupport::DecodePng(b.data(), b.size());
  EXPECT_EQ(picture.error, "");
  EXPECT_EQ(picture.width, *width);
  EXPECT_EQ(picture.height, *height);
  return picture.rgba;
}

TEST_F(ViewWindowTest, ThePictureOfAViewIsWrittenAsAPngFile) {
  testsupport::TempDir dir;
  DisplayListStore lists;
  testgl::CompileTriangle(lists, 0, 0, 1);
  ViewFrame frame(&lists);
  ASSERT_TRUE(frame.create());
  // A PNG row is one filter byte and four bytes a pixel: 70 * (1 + 130 * 4) = 36,470, and for the
  // larger size 100 * (1 + 300 * 4) = 120,100.
  ASSERT_TRUE(script.view_size(frame, kView, 130, 70));            // 36,470 bytes of rows
  for (auto [w, h] : {std::pair{130, 70}, std::pair{300, 100}}) {  // 120,100 bytes
    ASSERT_TRUE(script.view_size(frame, kView, w, h));
    // Both sizes use the same path, so the second round also shows that an existing file is
    // replaced.
    const std::string path = (dir.path() / "view.png").string();
    ASSERT_TRUE(script.write_view_png(frame, kView, path));
    int pw = 0, ph = 0;
    const auto read = ReadPng(path, &pw, &ph);
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
    EXPECT_EQ(read, script.view_pixels(frame, kView));
  }
  // A missing folder is not created; the write reports failure.
  EXPECT_FALSE(gl::write_png((dir.path() / "no/such/folder/view.png").string(), 1, 1, {0, 0, 0, 0}));
  EXPECT_TRUE(gl::encode_png(2, 2, {0, 0, 0, 0}).empty());  // fewer pixels than the size
  frame.destroy();
}

// Equal rows of one colour: deflate keeps a small part of their 120,000 bytes, and
// the pixels read back unchanged.
TEST(PngFile, APictureOfOneColourIsCompressed) {
  testsupport::TempDir dir;
  const int w = 300, h = 100;
  std::vector<std::uint8_t> rgba;
  // 30,000 pixels of four bytes make the 120,000 bytes.
  for (int i = 0; i < w * h; ++i) rgba.insert(rgba.end(), {10, 20, 30, 255});
  const std::string path = (dir.path() / "plain.png").string();
  ASSERT_TRUE(gl::write_png(path, w, h, rgba));
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opened at its end, the file gives its size through tellg. The bound is 120,000 / 20 = 6,000
  // bytes. If the open failed, tellg gives -1, which becomes a huge number here and fails the
  // check.
  EXPECT_LT(static_cast<std::size_t>(in.tellg()), rgba.size() / 20);
  int pw = 0, ph = 0;
  EXPECT_EQ(ReadPng(path, &pw, &ph), rgba);
  EXPECT_EQ(pw, w);
  EXPECT_EQ(ph, h);
}

TEST_F(ViewWindowTest, PicturesGoToTheBackendsPrintDialogOrPreview) {
  ui::PrintPicture picture{2, 1, {1, 2, 3, 4, 5, 6, 7, 8}, "Karatool", ""};
  EXPECT_TRUE(ui::print_picture(picture, false));
  EXPECT_TRUE(ui::print_picture(picture, true));
  ASSERT_EQ(script.printed_pictures().size(), 2u);
  EXPECT_EQ(script.printed_pictures()[0].picture.rgba, picture.rgba);
  EXPECT_EQ(script.printed_pictures()[0].picture.title, "Karatool");
  EXPECT_FALSE(script.printed_pictures()[0].preview);
  EXPECT_TRUE(script.printed_pictures()[1].preview);
  // A picture shorter than its size, or of no size, is not printed.
  EXPECT_FALSE(ui::print_picture({2, 2, {1, 2, 3, 4}, "x", ""}, false));
  // No pixels are needed for a size of zero, so the byte count alone would not reject this one.
  // The call above has 4 bytes where 2 by 2 needs 16.
  EXPECT_FALSE(ui::print_picture({0, 0, {}, "x", ""}, false));
  // Still two: refused pictures do not reach the backend.
  EXPECT_EQ(script.printed_pictures().size(), 2u);
}

}  // namespace
