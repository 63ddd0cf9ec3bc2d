// Message boxes. Every failure the user must see goes through message_box(); the
// program installs the window layer's service, tests install a recorder. Without one,
// the text goes to standard error and the default button answers.
#pragma once

#include <functional>
#include <string_view>

namespace win {

// Buttons, icon and default button, or-ed together (the values of the original
// platform, which stored files and callers may rely on).
enum MessageBoxStyle : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_BUTTONMASK = 0xF,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_ICONMASK = 0xF0,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
  MB_SYSTEMMODAL = 0x1000,  // stays in front of every window until answered
};

// The button that answered.
enum MessageBoxResult : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

// The answer: the hook's, or without one the default button's.
MessageBoxResult message_box(std::string_view text, std::string_view caption = {}, unsigned style = MB_OK);

// The answer the default button gives for a style (what Enter would press).
MessageBoxResult default_answer(unsigned style);

using MessageBoxHook = std::function<int(std::string_view text, std::string_view caption, unsigned style)>;
// Installs the service; returns the one it replaces. An empty function restores the
// standard-error fallback.
MessageBoxHook set_message_box_hook(MessageBoxHook hook);

}  // namespace win
