/*
 * Answers a message box through one replaceable hook kept in a function-local static; while the
 * hook is empty, the text goes to stderr and the answer is worked out from the style bits.
 */
#include "platform/win/message_box.h"

#include <cstdio>
#include <string>

namespace win {
namespace {

MessageBoxHook& hook() {
  static MessageBoxHook h;
  return h;
}

}  // namespace

MessageBoxResult default_answer(unsigned style) {
  // Rows follow button codes 0 to 5, and short rows repeat their last button. MB_YESNO |
  // MB_DEFBUTTON2 is 0x104, so row 4, column 1 gives IDNO.
  static const MessageBoxResult kButtons[6][3] = {
      {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
  };
  unsigned buttons = style & MB_BUTTONMASK;
  if (buttons > 5) buttons = 0;
  unsigned def = (style & MB_DEFMASK) >> 8;
  if (def > 2) def = 0;
  return kButtons[buttons][def];
}

MessageBoxHook set_message_box_hook(MessageBoxHook h) {
  MessageBoxHook old = std::move(hook());
  hook() = std::move(h);
  return old;
}

MessageBoxResult message_box(std::string_view text, std::string_view caption, unsigned style) {
  if (hook()) return static_cast<MessageBoxResult>(hook()(text, caption, style));
  std::string line;
  if (!caption.empty()) line.append(caption).append(": ");
  line.append(text).append("\n");
  std::fputs(line.c_str(), stderr);
  return default_answer(style);
}

}  // namespace win
