// The desktop program on the scripted backend, started from clean state without
// arguments before each test (its reset list run before it is built, as its main()
// does), its folders in temporary folders; the wizard's step views at hand.
#pragma once

#include <gtest/gtest.h>

#include "app/karatool/application.h"
#include "resources/karatool/resources.h"
#include "tests/app/karatool/user_folders.h"
#include "tests/support/clean_engine.h"
#include "tests/support/clean_macro.h"
#include "tests/support/clean_mesh.h"
#include "tests/support/clean_model.h"
#include "tests/support/clean_post.h"
#include "tests/support/clean_program.h"
#include "tests/support/clean_steps.h"
#include "tests/support/scripted_ui.h"

namespace testsupport {

class ProgramTest : public ScriptedUiTest, protected UserFolders {
 protected:
  void SetUp() override { ASSERT_TRUE(app.InitInstance({})); }
  // The step view the frame's pane shows.
  ui::Window* shown() { return app.Frame().SplitterWnd()->GetCurrentView(0, 0); }
  ui::Window& step(int n) { return *app.Frame().StepView(n); }
  bool run(int command) { return app.Frame().commands().execute(command); }
  CKaratoolDoc& doc() { return app.Document(); }

  CleanStart start;
  karatool::ProgramResources resources;
  karatool::CKaratoolApp app;
};

}  // namespace testsupport
