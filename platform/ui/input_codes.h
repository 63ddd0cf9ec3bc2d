// The codes of the user's mouse and keys in view windows (view_window.h): plain
// constants, also for code that takes view events without the window layer.
#pragma once

namespace ui {

// Key-state flags of mouse events: the buttons held after the event and the modifiers.
namespace mouse {
inline constexpr unsigned left = 0x1;
inline constexpr unsigned right = 0x2;
inline constexpr unsigned shift = 0x4;
inline constexpr unsigned control = 0x8;
inline constexpr unsigned middle = 0x10;
}  // namespace mouse

// Key codes (the virtual-key numbering); letters and digits are their upper-case
// characters ('A', '7').
namespace key {
inline constexpr int back = 0x08;
inline constexpr int tab = 0x09;
inline constexpr int enter = 0x0D;
inline constexpr int shift = 0x10;
inline constexpr int control = 0x11;
inline constexpr int alt = 0x12;
inline constexpr int escape = 0x1B;
inline constexpr int space = 0x20;
inline constexpr int page_up = 0x21;
inline constexpr int page_down = 0x22;
inline constexpr int end = 0x23;
inline constexpr int home = 0x24;
inline constexpr int left = 0x25;
inline constexpr int up = 0x26;
inline constexpr int right = 0x27;
inline constexpr int down = 0x28;
inline constexpr int insert = 0x2D;
inline constexpr int del = 0x2E;
inline constexpr int f1 = 0x70;  // f1 + n - 1 for Fn, up to F12
}  // namespace key

// Cursors of set_view_cursor; a positive code is the id of a bitmap resource whose
// centre is the hot spot.
namespace cursor {
inline constexpr int arrow = 0;
inline constexpr int cross = -1;
inline constexpr int wait = -2;
}  // namespace cursor

}  // namespace ui
