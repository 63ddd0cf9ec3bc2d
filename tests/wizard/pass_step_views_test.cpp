// The tool, calculation and NC files steps as the user drives them: by control id on
// the scripted backend, from the first tool to an NC file listed in the last step.
#include <gtest/gtest.h>

#include <filesystem>

#include "model/cam_settings.h"
#include "platform/win/progress.h"
#include "platform/ui/progress_window.h"
#include "model/wizard_state.h"
#include "platform/win/launch.h"
#include "post/machine_list.h"
#include "post/macro.h"
#include "resources/karatool/resources.h"
#include "tests/post/nc_writer_fixture.h"
#include "tests/support/scripted_ui.h"
#include "tests/wizard/passes_fixture.h"
#include "wizard/step_views.h"
#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/step_form_ids.h"

namespace {

using namespace step_ids;

class PassStepViews : public testsupport::ScriptedUiTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    g_displayLists.clear();
    g_units = UNITS_MM;
    nctest::CopyExampleMachines(folder);
    g_pDoc = &doc;
    ASSERT_EQ(ReadStlFile(std::string(KARATOOL_TEST_FIXTURES) + "/dome-binary.stl", doc.m_geometry).status,
              StlStatus::ok);
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    g_dFloorZ = doc.m_minZ;
    g_dTopZ = doc.m_maxZ;
    g_camSettings.RasterPixs = 10;
    previousHooks_ = SetDocumentHooks(&saveDialog);
    win::set_launch_hook([this](const std::vector<std::string>& argv, std::string*) {
      launches.push_back(argv);
      return true;
    });
    g_passStepDialogs.chooseTool = [this](ui::Window*) {
      g_currentTool = wizardtest::BallTool(nextTool.c_str(), 0.5);
      return true;
    };
    g_passStepDialogs.postJobs = [this](std::vector<PostJob>& jobs) {
      handedJobs = jobs.size();
      return true;
    };
    for (ui::Window* w : std::initializer_list<ui::Window*>{&twelve, &nine, &ten}) ASSERT_TRUE(w->create(nullptr));
    for (CStepView* v : std::initializer_list<CStepView*>{&nine, &ten, &twelve}) v->OnInitialUpdate();
  }
  void TearDown() override {
    for (ui::Window* w : std::initializer_list<ui::Window*>{&twelve, &nine, &ten}) w->destroy();
    g_passStepDialogs = {};
    win::set_launch_hook({});
    SetDocumentHooks(previousHooks_);
    FreeMacroProgram();
    testsupport::ResetAllState();
    g_pDoc = nullptr;
    g_pSideODTool = nullptr;
    g_pSideBar9 = nullptr;
    g_pSideBar10 = nullptr;
    ScriptedUiTest::TearDown();
  }

  std::vector<std::string> Items(ui::Window& w, int id) {
    std::vector<std::string> items;
    for (int k = 0; k < w.item_count(id); ++k) items.push_back(w.item(id, k));
    return items;
  }

  ui::ResourceScope resources{karatool::resources()};
  ui::ResourceScope forms{karatool::pass_step_form_resources()};
  testsupport::ProgramFolder folder;
  CKaratoolDoc doc;
  testsupport::FileDialogRecorder saveDialog;
  std::vector<std::vector<std::string>> launches;
  std::string nextTool = "Sferica 1 mm";
  std::size_t handedJobs = 0;
  CSideODTool twelve;
  CSideBar9 nine;
  CSideBar10 ten;

 private:
  DocumentHooks* previousHooks_ = nullptr;
};

TEST_F(PassStepViews, FromTheToolsToAnNcFile) {
  // Next without a tool, then with two tools but only the first chosen.
  EXPECT_TRUE(twelve.user_click(IDC_STEP_NEXT));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0].text, wizard::kToolRequired.text);
  EXPECT_FALSE(twelve.enabled(tool::kSelect2));
  ASSERT_TRUE(twelve.user_click(tool::kSelect1));
  EXPECT_EQ(twelve.text(tool::kDescription1), "Sferica 1 mm");
  EXPECT_TRUE(twelve.enabled(tool::kGrade1));
  EXPECT_FALSE(twelve.enabled(tool::kStepover1));  // "Fine": the preset, not typed
  EXPECT_EQ(twelve.text(tool::kStepover1), "0.0400");
  ASSERT_TRUE(twelve.user_click(tool::kGrade1Custom));  // "Specifica"
  ASSERT_TRUE(twelve.user_text(tool::kStepover1, "0.5"));
  ASSERT_TRUE(twelve.user_click(tool::kTwoTools));
  EXPECT_TRUE(twelve.visible(tool::kAllowance));
  EXPECT_TRUE(twelve.user_click(IDC_STEP_NEXT));
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[1].text, wizard::kSecondToolRequired.text);
  nextTool = "Sferica 0.6 mm";
  ASSERT_TRUE(twelve.user_click(tool::kSelect2));
  ASSERT_TRUE(twelve.user_click(tool::kGrade2Custom));
  ASSERT_TRUE(twelve.user_text(tool::kStepover2, "0"));
  EXPECT_TRUE(twelve.user_click(IDC_STEP_NEXT));
  ASSERT_EQ(script.messages().size(), 3u);
  EXPECT_EQ(script.messages()[2].text, wizard::kStepoverNotPositive.text);
  ASSERT_TRUE(twelve.user_text(tool::kStepover2, "0.5"));
  ASSERT_TRUE(twelve.user_click(IDC_STEP_NEXT));
  EXPECT_EQ(doc.m_nMeshOps, 2);
  EXPECT_DOUBLE_EQ(doc.m_meshOps[1].stepover, 0.5);
  EXPECT_EQ(nine.text(IDC_STEP_TITLE), "Passo 6 - Calcolo percorso");
  EXPECT_TRUE(nine.visible(calculation::kZZeroGroup));
  EXPECT_TRUE(nine.visible(calculation::kMargin));  // two records: the margin

  // The calculation: a typed safe height stays when the step is shown again.
  nine.OnStepShown();
  ASSERT_TRUE(nine.user_text(calculation::kSafeHeight, "7.25"));
  nine.OnStepShown();
  EXPECT_EQ(nine.text(calculation::kSafeHeight), "7.25");
  EXPECT_FALSE(nine.enabled(IDC_STEP_NEXT));
  ASSERT_TRUE(nine.user_click(calculation::kCalculate));
  EXPECT_DOUBLE_EQ(doc.m_clearanceZ, 7.25);
  EXPECT_EQ(Items(nine, calculation::kToolpaths),
            (std::vector<std::string>{"Nascondi percorso", "Percorso lato 1 - Ut. 1", "Percorso lato 1 - Ut. 2"}));
  EXPECT_TRUE(nine.enabled(IDC_STEP_NEXT));
  EXPECT_FALSE(nine.enabled(calculation::kCalculate));
  ASSERT_TRUE(nine.user_select(calculation::kToolpaths, 2));
  EXPECT_EQ(doc.m_nToolpathList, 6);
  ASSERT_TRUE(nine.user_click(IDC_STEP_NEXT));

  // The NC files: the machines, the computed passes, one file written and listed.
  EXPECT_EQ(Items(ten, nc_files::kMachine),
            (std::vector<std::string>{"Fresatrice 3 assi generica (mm)", "Fresatrice da banco 4 assi (mm)"}));
  EXPECT_EQ(ten.text(IDC_STEP_TITLE), "Passo 7 - Creazione file NC");
  EXPECT_EQ(Items(ten, nc_files::kPassList),
            (std::vector<std::string>{"Percorso lato 1 - Ut. 1", "Percorso lato 1 - Ut. 2"}));
  EXPECT_FALSE(ten.enabled(nc_files::kCreate));
  // Nothing written yet: nothing to open or time.
  EXPECT_FALSE(ten.enabled(nc_files::kEdit));
  EXPECT_FALSE(ten.enabled(nc_files::kTime));
  ASSERT_TRUE(ten.user_select_items(nc_files::kPassList, {0, 1}));
  EXPECT_TRUE(ten.enabled(nc_files::kCreate));
  saveDialog.answer = folder.file("anello.nc");
  ASSERT_TRUE(ten.user_click(nc_files::kCreate));
  EXPECT_EQ(handedJobs, 2u);
  EXPECT_TRUE(std::filesystem::exists(folder.file("anello.nc")));
  EXPECT_EQ(Items(ten, nc_files::kCreatedList), std::vector<std::string>{"anello.nc"});
  EXPECT_TRUE(ten.enabled(nc_files::kEdit));
  EXPECT_TRUE(ten.enabled(nc_files::kTime));
  ASSERT_TRUE(ten.user_select(nc_files::kCreatedList, 0));
  ::setenv("VISUAL", "editor", 1);
  ASSERT_TRUE(ten.user_click(nc_files::kEdit));
  ::unsetenv("VISUAL");
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0], (std::vector<std::string>{"editor", folder.file("anello.nc")}));

  // Back to the calculation: both lists emptied, the records of the tool step gone.
  ASSERT_TRUE(ten.user_click(IDC_STEP_BACK));
  ASSERT_TRUE(nine.user_click(IDC_STEP_BACK));
  EXPECT_EQ(ten.item_count(nc_files::kPassList), 0);
  EXPECT_EQ(ten.item_count(nc_files::kCreatedList), 0);
  EXPECT_EQ(doc.m_nMeshOps, 0);
  EXPECT_TRUE(nine.enabled(calculation::kCalculate));
  EXPECT_EQ(Items(nine, calculation::kToolpaths), std::vector<std::string>{"Nascondi percorso"});
}

// The initial update takes the Z origin from the model's top; after File > Nuovo there
// is no model, and the old model's top must not shift the next drawing's NC.
TEST_F(PassStepViews, ANewDocumentStartsTheZOriginAtZero) {
  EXPECT_DOUBLE_EQ(g_dZOrigin, doc.m_maxZ);
  ASSERT_GT(doc.m_maxZ, 0.5);
  doc.OnNewDocument();
  nine.OnInitialUpdate();
  EXPECT_DOUBLE_EQ(g_dZOrigin, 0.0);
}

// Passes that turn the A axis come to step 10 with the machine that has a rotary axis.
TEST_F(PassStepViews, ARotaryPassComesWithTheMachineThatHasARotaryAxis) {
  EXPECT_EQ(ten.selection(nc_files::kMachine), 0);
  doc.m_meshOps[1].type = MESHOP_ROTARY_TOOL1;
  g_nPassNumber = 1;
  ten.SetPasses({"Percorso rotativo - Ut. 1"});
  EXPECT_EQ(ten.selection(nc_files::kMachine), 1);
  EXPECT_EQ(ten.item(nc_files::kMachine, 1), "Fresatrice da banco 4 assi (mm)");
}

TEST_F(PassStepViews, ANewDocumentDoesNotAppendTheMachinesAgain) {
  ten.OnInitialUpdate();
  ten.OnInitialUpdate();
  EXPECT_EQ(ten.item_count(nc_files::kMachine), 2);
  EXPECT_EQ(ten.selection(nc_files::kMachine), 0);
}

}  // namespace

namespace {

// While a pass runs the progress window is the only window that takes the user's
// acts: a click on the wizard pane is refused, the run goes on to its end.
TEST_F(PassStepViews, TheStepsRefuseTheUserWhileAPassRuns) {
  ui::ProgressWindow progress;
  SetProgressView(&progress);
  ASSERT_TRUE(twelve.user_click(tool::kSelect1));
  ASSERT_TRUE(twelve.user_click(tool::kGrade1Custom));
  ASSERT_TRUE(twelve.user_text(tool::kStepover1, "0.5"));
  ASSERT_TRUE(twelve.user_click(IDC_STEP_NEXT));
  script.on_dialog(step_ids::kCalculationForm).click(IDC_STEP_BACK).click(calculation::kCalculate);
  ASSERT_TRUE(nine.user_click(calculation::kCalculate));
  SetProgressView(nullptr);
  EXPECT_EQ(script.refused().size(), 2u);
  EXPECT_EQ(doc.m_nMeshOps, 1);
  EXPECT_EQ(Items(nine, calculation::kToolpaths),
            (std::vector<std::string>{"Nascondi percorso", "Percorso lato 1 - Ut. 1"}));
}

}  // namespace

namespace {

// The face step of a two-sided ring hands its tools to the rotary step: ring style 1
// with two tools presets the rotary step to the same two tools.
TEST_F(PassStepViews, TheFaceStepHandsItsToolsToTheRotaryStep) {
  g_nMachiningType = MACHINING_RING;
  g_nRingStyle = RING_TWO_FACES_PARTIAL;
  CSideLRFaceTool thirteen;
  ASSERT_TRUE(thirteen.create(nullptr));
  thirteen.OnInitialUpdate();
  twelve.OnInitialUpdate();
  EXPECT_EQ(thirteen.text(IDC_STEP_TITLE), "Passo 5 - Selezione utensili lati D/S");
  ASSERT_TRUE(thirteen.user_click(tool::kSelect1));
  ASSERT_TRUE(thirteen.user_click(tool::kTwoTools));
  nextTool = "Sferica 0.6 mm";
  ASSERT_TRUE(thirteen.user_click(tool::kSelect2));
  ASSERT_TRUE(thirteen.user_click(tool::kGrade2Coarse));  // "Grossolana"
  ASSERT_TRUE(thirteen.user_click(IDC_STEP_NEXT));
  EXPECT_TRUE(script.messages().empty());
  EXPECT_EQ(doc.m_nMeshOps, 4);
  EXPECT_EQ(twelve.text(IDC_STEP_TITLE), "Passo 6 - Utensili parte rotativa");
  EXPECT_EQ(twelve.check(tool::kTwoTools), 1);
  EXPECT_EQ(twelve.text(tool::kDescription1), "Sferica 1 mm");
  EXPECT_EQ(twelve.text(tool::kDescription2), "Sferica 0.6 mm");
  EXPECT_EQ(twelve.text(tool::kStepover2), "0.2500");
  EXPECT_TRUE(twelve.enabled(tool::kSelect2));
  EXPECT_TRUE(twelve.enabled(tool::kGrade1));
  EXPECT_FALSE(twelve.visible(tool::kAllowance));
  EXPECT_EQ(ten.text(IDC_STEP_TITLE), "Passio 8 - Creazione del file NC");
  // The rotary step then appends the rotary records after the faces.
  ASSERT_TRUE(twelve.user_click(IDC_STEP_NEXT));
  EXPECT_EQ(doc.m_nMeshOps, 6);
  EXPECT_EQ(nine.text(IDC_STEP_TITLE), "Passo 7 - Calcolo percorso");
  EXPECT_FALSE(nine.visible(calculation::kZZeroGroup));
  thirteen.destroy();
}

}  // namespace

namespace {

// What other steps write into these steps stays when they are shown: the tool step's
// title from the stock step, and a new model's fresh calculation from step 1's Next.
TEST_F(PassStepViews, WritesOfOtherStepsStay) {
  twelve.set_text(IDC_STEP_TITLE, "Passo 5  - Selezione utensile");
  twelve.OnStepShown();
  ASSERT_TRUE(twelve.user_click(tool::kSelect1));
  EXPECT_EQ(twelve.text(IDC_STEP_TITLE), "Passo 5  - Selezione utensile");
  ASSERT_TRUE(twelve.user_click(tool::kGrade1Custom));
  ASSERT_TRUE(twelve.user_text(tool::kStepover1, "0.5"));
  ASSERT_TRUE(twelve.user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(nine.user_click(calculation::kCalculate));
  EXPECT_FALSE(nine.enabled(calculation::kCalculate));
  ASSERT_TRUE(nine.user_click(IDC_STEP_NEXT));
  EXPECT_EQ(ten.item_count(nc_files::kPassList), 1);
  // Step 1's Next with a new model.
  nine.NewModel();
  ten.ClearLists();
  nine.OnStepShown();
  EXPECT_TRUE(nine.enabled(calculation::kCalculate));
  EXPECT_FALSE(nine.enabled(IDC_STEP_NEXT));
  EXPECT_EQ(Items(nine, calculation::kToolpaths), std::vector<std::string>{"Hide Toolpath"});
  EXPECT_EQ(ten.item_count(nc_files::kPassList), 0);
}

}  // namespace
