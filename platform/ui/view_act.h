// The user's acts on a view control (a window showing a 3-D view), as scripts and
// tests deliver them, and what the control made of one. The scripted backend hands
// them to the player the view controls register (ScriptedBackend::set_view_player).
#pragma once

#include <string>

namespace ui {

struct ViewAct {
  enum class Kind {
    Press,        // a mouse button goes down at (x, y)
    Release,      // and up
    DoubleClick,  // a double click of the button
    Move,         // the pointer moves to (x, y), with the buttons in `buttons` held
    Wheel,        // the wheel turns by `delta` (120 a notch, positive away from the user)
    KeyDown,      // a key goes down
    KeyUp,        // and up
    Png,          // the view's pixels are written to the PNG file `path`
  };
  // Mouse buttons and modifier keys, as bits.
  static constexpr unsigned kLeft = 1, kRight = 2, kMiddle = 4;
  static constexpr unsigned kShift = 1, kControl = 2, kAlt = 4;

  Kind kind = Kind::Move;
  int x = 0, y = 0;        // pixels of the view, from its top left corner
  unsigned button = 0;     // Press, Release, DoubleClick: one of kLeft, kRight, kMiddle
  unsigned buttons = 0;    // Move: the buttons held
  unsigned modifiers = 0;  // kShift, kControl, kAlt held
  int delta = 0;           // Wheel
  int key = 0;             // KeyDown, KeyUp: the virtual-key code ('A', '0', 0x1B Esc, ...)
  std::string path;        // Png
};

// What a view control made of an act.
enum class ViewPlayed {
  Done,
  Refused,  // the control is disabled or hidden, or the input is guarded
  NoView,   // the window has no view control of that id
  Failed,   // the act could not be done (the PNG file could not be written)
};

}  // namespace ui
