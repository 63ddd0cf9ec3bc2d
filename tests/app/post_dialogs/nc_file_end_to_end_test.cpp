// From the job dialog to the NC file on disk: a program folder with a machine list, a
// configuration, a macro file and a follow-on program; two passes; the user inserts the
// pause macro between them, raises the plunge feed and names the file. The file must
// equal the golden file and the follow-on program must be started on it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/post_dialogs/post_job_dialogs.h"
#include "model/cam_settings.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "model/wizard_state.h"
#include "platform/ui/services.h"
#include "platform/win/launch.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "post/macro.h"
#include "resources/karatool/resources.h"
#include "tests/post/nc_test_support.h"
#include "tests/support/clean_macro.h"
#include "tests/support/clean_model.h"
#include "tests/support/clean_post.h"
#include "tests/support/program_folder.h"
#include "tests/support/scripted_ui.h"

namespace {

namespace fs = std::filesystem;
using namespace post_job_dialogs;

// The program's file dialogs: the document's requests shown by the window layer.
class LayerFileDialogs : public DocumentHooks {
 public:
  std::optional<std::string> ask_save_file(const FileDialogRequest& r) override { return ui::choose_file(r); }
};

class NcFileEndToEnd : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    g_units = UNITS_MM;
    fs::copy(fs::path(KARATOOL_TEST_FIXTURES) / "post/program", folder.dir().path(),
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    ::chmod((PostFolderPath() + "nctool").c_str(), 0755);
    previousHooks_ = SetDocumentHooks(&fileDialogs_);
    win::set_launch_hook([this](const std::vector<std::string>& argv, std::string*) {
      launches.push_back(argv);
      return true;
    });
  }
  void TearDown() override {
    win::set_launch_hook({});
    SetDocumentHooks(previousHooks_);
    FreeMacroProgram();
    testsupport::ResetAllState();
    ScriptedUiTest::TearDown();
  }

  ui::ResourceScope resources{karatool::resources()};
  testsupport::ProgramFolder folder;
  std::vector<std::vector<std::string>> launches;

 private:
  LayerFileDialogs fileDialogs_;
  DocumentHooks* previousHooks_ = nullptr;
};

TEST_F(NcFileEndToEnd, JobDialogToGoldenFileAndFollowOnProgram) {
  // What the NC files step does: the machine list, the chosen passes, the macro file.
  ASSERT_EQ(ReadPostList(PostListPath()), 1);
  const std::string machine = g_postList[0].description;
  CKaratoolDoc doc;
  doc.m_clearanceZ = 5;
  nctest::SetPass(doc.m_meshOps[1], MESHOP_TOOL1, "Sgrossatura",
                  nctest::PerMinuteTool("0.05", "1", "10000", FEED_PER_TOOTH),
                  {{0, 0, -0.5, 3}, {2, 0, -0.5, 2}, {2, 0.2, -0.5, 1}, {0, 0.2, -0.5, 1}});
  nctest::SetPass(doc.m_meshOps[2], MESHOP_TOOL2, "Finitura", nctest::PerMinuteTool("600", "2", "12000"),
                  {{0, 0, -1, 3}, {1, 1, -1.2, 1}, {2, 1, -1.2, 1}});
  doc.m_nMeshOps = 2;
  const MachineConfig config = ReadMachineConfig(PostFolderPath() + g_postList[0].fileName);
  ASSERT_EQ(LoadMacroFile(PostFolderPath() + config.macroFile), kMacroLoadOk);

  CPostOperationsDlg dlg;
  for (int k = 1; k <= 2; ++k) {
    MeshOperation& op = doc.m_meshOps[static_cast<std::size_t>(k)];
    dlg.m_jobs[static_cast<std::size_t>(k - 1)] = PostJob{op.type, &op, op.points, {}};
  }
  dlg.m_nJobs = 2;
  script.on_dialog(kJobsTemplate)
      .then([](ui::Window& w) { EXPECT_EQ(w.item(kMacroList, 0), "PAUSA"); })
      .click(kInsertMacro)
      .select(kJobList, 2)
      .spin(kSpin, -1)
      .then([](ui::Window& w) { EXPECT_EQ(w.item(kJobList, 1), "Macro -PAUSA"); })
      .click(kFeeds)
      .click(win::IDOK);
  script.on_dialog(kSettingsTemplate).set_text(kPlungePct, "50").click(win::IDOK);
  fs::create_directories(folder.file("NC files"));
  const std::string nc = folder.file("NC files/anello \"1\".nc");
  script.answer_file(nc);

  ASSERT_EQ(dlg.DoModal(), win::IDOK);
  ASSERT_TRUE(doc.CreateNcFile(dlg.m_jobs.data(), dlg.m_nJobs, machine));

  EXPECT_EQ(testsupport::read_bytes(nc),
            testsupport::read_bytes(std::string(KARATOOL_TEST_FIXTURES) + "/post/ring_expected.nc"));
  ASSERT_EQ(script.file_requests().size(), 1u);
  EXPECT_TRUE(script.file_requests()[0].save);
  EXPECT_EQ(script.file_requests()[0].filter, "nc File (*.nc)|*.nc||");
  EXPECT_EQ(script.file_requests()[0].default_ext, "nc");
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (std::vector<std::string>{g_szAppDir + "Post Processors/nctool", nc}));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, "Post processing completato!");
  EXPECT_EQ(g_macroState.program, nullptr);
}

}  // namespace
