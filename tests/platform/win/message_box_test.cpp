/*
 * Pins the default answer to a message box and the route a box takes through a hook. Without a
 * hook, the text goes to stderr and the default button is the answer.
 */
#include "platform/win/message_box.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MessageBox, DefaultAnswerIsTheDefaultButton) {
  using namespace win;
  EXPECT_EQ(default_answer(MB_OK | MB_ICONSTOP), IDOK);
  EXPECT_EQ(default_answer(MB_YESNO | MB_ICONQUESTION), IDYES);
  EXPECT_EQ(default_answer(MB_YESNO | MB_DEFBUTTON2), IDNO);
  EXPECT_EQ(default_answer(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
  EXPECT_EQ(default_answer(MB_OKCANCEL | MB_DEFBUTTON2), IDCANCEL);
}

TEST(MessageBox, HookReceivesTextCaptionAndStyle) {
  std::string seen;
  auto old = win::set_message_box_hook([&](std::string_view text, std::string_view caption, unsigned style) {
    seen = std::string(caption) + "|" + std::string(text) + "|" + std::to_string(style);
    return win::IDNO;
  });
  EXPECT_EQ(win::message_box("Sovrascrivere?", "Karatool", win::MB_YESNO | win::MB_ICONQUESTION), win::IDNO);
  // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32), so the style reaches the hook unchanged.
  EXPECT_EQ(seen, "Karatool|Sovrascrivere?|36");
  // Putting the old hook back must come before the stderr check, or the lambda would take that box
  // too.
  win::set_message_box_hook(old);
  testing::internal::CaptureStderr();
  EXPECT_EQ(win::message_box("File completo!"), win::IDOK);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "File completo!\n");
}

}  // namespace
