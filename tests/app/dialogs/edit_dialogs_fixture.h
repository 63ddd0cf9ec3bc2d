// The fixture of the drawing and settings dialogs: the scripted backend, the program's
// resources and a program folder of its own.
#pragma once

#include "resources/karatool/resources.h"
#include "tests/support/program_folder.h"
#include "tests/support/scripted_ui.h"

namespace testsupport {

class EditDialogTest : public ScriptedUiTest {
 protected:
  ui::ResourceScope resources{karatool::resources()};
  ProgramFolder folder;
};

}  // namespace testsupport
