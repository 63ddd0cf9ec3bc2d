// The core's services installed in one call, as the program and the plug-in do.
#include "app/common/core_services.h"

#include <gtest/gtest.h>

#include "platform/win/message_box.h"
#include "tests/support/scripted_ui.h"

namespace {

class CoreServicesTest : public testsupport::ScriptedUiTest {
 protected:
  // Removal sits in the destructor so that it also runs after a failed ASSERT has left the test
  // early; otherwise the global hooks would leak into the next test.
  ~CoreServicesTest() override { RemoveCoreServices(); }
};

TEST_F(CoreServicesTest, ThePlugInsCycleTimeSpeaksEnglishThroughTheLayersFileDialog) {
  win::set_message_box_hook({});  // the call routes the core's messages itself
  InstallCoreServices({.flavour = PostFlavour::PlugIn, .cycleTimeTexts = &kCycleTimeTextsEnglish});
  EXPECT_EQ(g_post.flavour, PostFlavour::PlugIn);
  // Cancelling the file dialog still produces a message, "File not found!", and its wording shows
  // which set of texts was installed.
  script.cancel_file();
  GetDocumentHooks().estimate_cycle_time();
  ASSERT_EQ(script.file_requests().size(), 1u);
  EXPECT_EQ(script.file_requests()[0].filter, kCycleTimeFileFilter);
  EXPECT_FALSE(script.file_requests()[0].save);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "File not found!");

  // Installing again without removing first must replace the earlier choice: empty options bring
  // back the Program flavour and the Italian text.
  InstallCoreServices({});
  EXPECT_EQ(g_post.flavour, PostFlavour::Program);
  GetDocumentHooks().estimate_cycle_time();
  EXPECT_EQ(script.messages().at(1).text, "File non trovato!");
}

TEST_F(CoreServicesTest, SaveRequestsAlwaysAskBeforeReplacing) {
  InstallCoreServices({});
  script.answer_file("/tmp/a.stl").answer_file("/tmp/b.stl");
  EXPECT_EQ(GetDocumentHooks().ask_open_file({.filter = "STL (*.stl)|*.stl||", .default_ext = "stl"}), "/tmp/a.stl");
  EXPECT_EQ(GetDocumentHooks().ask_save_file({.filter = "STL (*.stl)|*.stl||", .default_ext = "stl"}), "/tmp/b.stl");
  ASSERT_EQ(script.file_requests().size(), 2u);
  EXPECT_FALSE(script.file_requests()[0].save);
  EXPECT_TRUE(script.file_requests()[1].save);
  // The request passed to the hook never mentions overwriting, so the prompt must have been added
  // by the installed service.
  EXPECT_TRUE(script.file_requests()[1].overwrite_prompt);
  EXPECT_EQ(script.file_requests()[1].default_ext, "stl");
}

TEST_F(CoreServicesTest, TheProgramsHooksAndProgressWindowUntilRemoved) {
  CoreDocumentHooks mine;
  NcWriterHooks writer;
  InstallCoreServices({.document = &mine, .writer = &writer, .progress = ui::ProgressWindow::Layout{}});
  EXPECT_EQ(&GetDocumentHooks(), &mine);
  EXPECT_EQ(&GetNcWriterHooks(), &writer);
  EXPECT_NE(GetProgressView(), nullptr);

  // The hooks are held by address and both objects are locals of this test, so they are removed
  // here, before they go out of scope; the fixture's destructor would come too late.
  RemoveCoreServices();
  EXPECT_NE(&GetDocumentHooks(), &mine);
  EXPECT_NE(&GetNcWriterHooks(), &writer);
  EXPECT_EQ(GetProgressView(), nullptr);
  EXPECT_EQ(GetDocumentHooks().ask_open_file({}), std::nullopt) << "the core's default: cancelled";
  // An empty request list shows that the default hook answered by itself, without reaching the
  // scripted dialog.
  EXPECT_TRUE(script.file_requests().empty());
}

}  // namespace
