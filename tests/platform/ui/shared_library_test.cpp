/*
 * Checks that a dialog and a message box opened inside a separate library are answered by the
 * script in the test program. Answers are queued before each call, since the call returns only
 * once the dialog or message is done.
 */
#include <gtest/gtest.h>

#include "tests/support/scripted_ui.h"

extern "C" int client_ask(const char* text);
extern "C" int client_edit(int dialog, int id, char* out, int size);

namespace {

constexpr int kDialog = 960, kEdit = 1001;
constexpr ui::ControlTemplate kControls[] = {{kEdit, ui::Kind::Edit, "", 4, 4, 40, 12}};
constexpr ui::DialogTemplate kDialogs[] = {{kDialog, "Espressione", 60, 30, kControls}};
const ui::ResourceSet kSet{"shared", kDialogs, {}};

class SharedLibraryTest : public testsupport::ScriptedUiTest {
 protected:
  ui::ResourceScope resources{kSet};
};

TEST_F(SharedLibraryTest, LibraryWindowsAndMessagesReachTheProgramsBackend) {
  script.answer_message(win::IDYES);
  EXPECT_EQ(client_ask("Dal modulo?"), win::IDYES);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "Dal modulo?");

  script.on_dialog(kDialog).set_text(kEdit, "2*pi").ok();
  // The size passed on includes the terminating zero, so at most 31 characters of the field come
  // back.
  char text[32];
  EXPECT_EQ(client_edit(kDialog, kEdit, text, sizeof text), win::IDOK);
  EXPECT_STREQ(text, "2*pi");
}

}  // namespace
