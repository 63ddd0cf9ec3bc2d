// The desktop program as a user meets it on the scripted backend: unsaved work is asked
// about before it goes (exit, new, another model, a second start's hand-over), a new
// document forgets the closed one, the operation list fills its bar, and the file
// dialogs start where the user keeps each kind of file.
#include "app/karatool/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <vector>
#include <string>

#include "app/common/core_services.h"
#include "app/common/tool_dialog.h"
#include "app/karatool/karatool_ids.h"
#include "app/karatool/single_instance_app.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "app/view/operation_tree.h"
#include "model/wizard_state.h"
#include "platform/ui/frame.h"
#include "platform/win/display_lists.h"
#include "platform/win/program_folder.h"
#include "platform/win/single_instance.h"
#include "tests/app/karatool/model_colour.h"
#include "tests/app/karatool/program_fixture.h"
#include "tests/support/hand_over.h"
#include "tests/support/temp_dir.h"
#include "wizard/steps/step_view.h"

namespace {

namespace fs = std::filesystem;
using namespace karatool;
using namespace step_ids;
using testsupport::TempDir;

const std::string kBand = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";
const std::string kDome = std::string(KARATOOL_TEST_FIXTURES) + "/dome-binary.stl";
constexpr std::string_view kQuestion = "non sono stati salvati.\nSalvare le modifiche?";

// The program folder holds the example tool database and settings, so that the
// wizard computes passes with a real tool.
class DesktopTest : public testsupport::ProgramTest {
 protected:
  void SetUp() override {
    const fs::path examples = fs::path(KARATOOL_SOURCE_DIR) / "examples";
    for (const char* f : {"Karatool.tdb", "KaratoolCAM.INI", "KaratoolPost.txt"})
      fs::copy_file(examples / f, fs::path(home.path()) / f);
    fs::copy(examples / "Post Processors", fs::path(home.path()) / "Post Processors", fs::copy_options::recursive);
    ui::forget_file_folders();
    testsupport::ProgramTest::SetUp();
  }
  void TearDown() override { ui::forget_file_folders(); }

  void OpenBand() {
    script.answer_file(kBand);
    ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
    ASSERT_EQ(doc().GetPathName(), kBand);
  }
  // The band through the wizard of 3-D milling to its computed pass: work not saved.
  void ComputePass() {
    OpenBand();
    ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
    ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
    ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
    ASSERT_TRUE(step(4).user_click(IDC_STEP_NEXT));
    ASSERT_EQ(shown(), &step(12));
    script.on_dialog(tool_dialog::kTemplate).click(win::IDOK);
    ASSERT_TRUE(step(12).user_click(tool::kSelect1));
    ASSERT_TRUE(step(12).user_click(tool::kGrade1Custom));
    ASSERT_TRUE(step(12).user_text(tool::kStepover1, "0.5"));
    ASSERT_TRUE(step(12).user_click(IDC_STEP_NEXT));
    ASSERT_EQ(shown(), &step(9));
    EXPECT_FALSE(doc().IsModified());
    ASSERT_TRUE(step(9).user_click(calculation::kCalculate));
    ASSERT_EQ(step(9).item(calculation::kToolpaths, 1), "Percorso lato 1 - Ut. 1");
    ASSERT_GT(doc().m_nMeshOps, 0);
    EXPECT_TRUE(doc().IsModified());
  }
  // The band through the wizard of front-and-back milling with two tools, up to the
  // calculation step.
  void FrontAndBackWithTwoTools() {
    OpenBand();
    ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
    ASSERT_TRUE(step(3).user_click(type::kFrontBack));
    ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
    ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
    ASSERT_TRUE(step(4).user_click(IDC_STEP_NEXT));
    script.on_dialog(tool_dialog::kTemplate).click(win::IDOK);
    script.on_dialog(tool_dialog::kTemplate).click(win::IDOK);
    ui::Window& tools = step(12);
    ASSERT_TRUE(tools.user_click(tool::kSelect1));
    ASSERT_TRUE(tools.user_click(tool::kGrade1Custom));
    ASSERT_TRUE(tools.user_text(tool::kStepover1, "0.5"));
    ASSERT_TRUE(tools.user_click(tool::kTwoTools));
    ASSERT_TRUE(tools.user_click(tool::kSelect2));
    ASSERT_TRUE(tools.user_click(tool::kGrade2Custom));
    ASSERT_TRUE(tools.user_text(tool::kStepover2, "0.5"));
    ASSERT_TRUE(tools.user_click(IDC_STEP_NEXT));
    ASSERT_EQ(shown(), &step(9));
  }
  // The box of the model's pixels (blue material) in the view, and the view's size.
  struct Seen {
    int count = 0, left = 0, top = 0, right = -1, bottom = -1, width = 0, height = 0;
    // Drawn whole: the model's pixels keep off the view's edges and span a good part of it.
    bool whole() const {
      return count > 0 && left > 0 && top > 0 && right < width - 1 && bottom < height - 1 &&
             (right - left > width / 3 || bottom - top > height / 3);
    }
  };
  Seen Look() {
    Seen s;
    const std::vector<std::uint8_t> rgba = script.view_pixels(app.Frame().ViewPane(), kViewControl, &s.width,
                                                              &s.height);
    s.left = s.width, s.top = s.height;
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        if (testview::is_model_colour(&rgba[(static_cast<std::size_t>(y) * s.width + x) * 4])) {
          ++s.count;
          s.left = std::min(s.left, x), s.right = std::max(s.right, x);
          s.top = std::min(s.top, y), s.bottom = std::max(s.bottom, y);
        }
    return s;
  }
  std::vector<std::uint8_t> Pixels() { return script.view_pixels(app.Frame().ViewPane(), kViewControl); }
  // A second start hands the dome over.
  void HandOverDome() {
    TempDir runtime;
    win::SingleInstance first("karatool", runtime.path().string());
    ASSERT_EQ(first.start({}), win::SingleInstance::Role::First);
    win::SingleInstance second("karatool", runtime.path().string());
    const testsupport::LaterStart later = testsupport::start_later_copy(first, second, {kDome});
    ASSERT_EQ(later.role, win::SingleInstance::Role::Second);
    for (const auto& request : later.requests) app.OnRequest(request);
  }
};

// The acts that drop the document's job, each with the test whether it went through.
enum class Drop { exit, new_document, open, hand_over };

struct DropCase {
  Drop act;
  int answer;
};

class DropTest : public DesktopTest, public ::testing::WithParamInterface<DropCase> {
 protected:
  // `proceeds`: the question will let the act go on (Open then shows its dialog).
  void Act(Drop act, bool proceeds) {
    switch (act) {
      case Drop::exit:
        app.Frame().user_command(ID_APP_EXIT);
        break;
      case Drop::new_document:
        app.Frame().user_command(ID_FILE_NEW);
        break;
      case Drop::open:
        if (proceeds) script.answer_file(kDome);
        app.Frame().user_key("Ctrl+O");
        break;
      case Drop::hand_over:
        HandOverDome();
        break;
    }
  }
  bool Done(Drop act) {
    switch (act) {
      case Drop::exit:
        return app.Closed();
      case Drop::new_document:
        return doc().m_geometry.empty();
      default:
        return doc().GetPathName() == kDome;
    }
  }
  TempDir files;
};

TEST_P(DropTest, UnsavedWorkIsAskedAboutFirst) {
  const DropCase c = GetParam();
  ComputePass();
  const std::size_t asked = script.messages().size();
  const std::string saved = files.file("job.mdl");
  script.answer_message(c.answer);
  // Yes saves the work first: the model file is asked for (none was saved yet).
  if (c.answer == win::IDYES) script.answer_file(saved);
  // The file dialog of Open comes after the question.
  Act(c.act, c.answer != win::IDCANCEL);
  ASSERT_EQ(script.messages().size(), asked + 1);
  const std::string& text = script.messages().back().text;
  EXPECT_NE(text.find(kQuestion), std::string::npos) << text;
  EXPECT_NE(text.find("band-binary.stl"), std::string::npos) << text;
  EXPECT_EQ(script.messages().back().style & 0xFu, static_cast<unsigned>(win::MB_YESNOCANCEL));
  if (c.answer == win::IDCANCEL) {
    // Everything as it was: the band, its pass, the reason to ask.
    EXPECT_FALSE(Done(c.act));
    EXPECT_EQ(doc().GetPathName(), kBand);
    EXPECT_GT(doc().m_nMeshOps, 0);
    EXPECT_TRUE(doc().IsModified());
    return;
  }
  EXPECT_TRUE(Done(c.act));
  EXPECT_EQ(fs::exists(saved), c.answer == win::IDYES);
  if (c.act == Drop::exit) return;
  // The job is gone and nothing is drawn from it.
  EXPECT_EQ(doc().m_nMeshOps, 0);
  EXPECT_EQ(doc().m_bShowToolpath, 0);
  EXPECT_EQ(doc().m_bShowStock, 0);
  EXPECT_EQ(doc().m_nToolpathList, 0);
  EXPECT_FALSE(doc().IsModified());
  EXPECT_EQ(shown(), &step(1));
}

INSTANTIATE_TEST_SUITE_P(ExitNewOpenHandOver, DropTest,
                         ::testing::Values(DropCase{Drop::exit, win::IDCANCEL}, DropCase{Drop::exit, win::IDNO},
                                           DropCase{Drop::exit, win::IDYES},
                                           DropCase{Drop::new_document, win::IDCANCEL},
                                           DropCase{Drop::new_document, win::IDNO},
                                           DropCase{Drop::new_document, win::IDYES},
                                           DropCase{Drop::open, win::IDCANCEL}, DropCase{Drop::open, win::IDNO},
                                           DropCase{Drop::open, win::IDYES}, DropCase{Drop::hand_over, win::IDCANCEL},
                                           DropCase{Drop::hand_over, win::IDNO},
                                           DropCase{Drop::hand_over, win::IDYES}));

TEST_F(DesktopTest, NothingUnsavedIsNotAskedAbout) {
  OpenBand();
  // Opening, placing and saving leave nothing to ask about.
  script.answer_file(kDome);
  ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_NEW));
  ASSERT_TRUE(app.Frame().user_command(ID_APP_EXIT));
  EXPECT_TRUE(app.Closed());
  EXPECT_TRUE(script.messages().empty());
}

// Ruota, Sposta and Scala change the model: leaving it before any calculation asks.
TEST_F(DesktopTest, APlacedModelIsAskedAboutBeforeItGoes) {
  struct Case {
    int mode;
    const char* value;
  };
  for (const Case& c : {Case{placement::kTurn, "90"}, Case{placement::kMove, "5"}, Case{placement::kScale, "2"}}) {
    SCOPED_TRACE(c.mode);
    OpenBand();
    ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
    ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
    ASSERT_EQ(shown(), &step(2));
    ASSERT_TRUE(step(2).user_click(c.mode));
    ASSERT_TRUE(step(2).user_text(placement::kXValue, c.value));
    ASSERT_TRUE(step(2).user_click(placement::kApplyX));
    EXPECT_TRUE(doc().IsModified());
    const std::size_t asked = script.messages().size();
    script.answer_message(win::IDCANCEL);
    app.Frame().user_command(ID_APP_EXIT);
    ASSERT_EQ(script.messages().size(), asked + 1);
    EXPECT_NE(script.messages().back().text.find(kQuestion), std::string::npos);
    EXPECT_FALSE(app.Closed());
    script.answer_message(win::IDNO);
    ASSERT_TRUE(app.Frame().user_command(ID_FILE_NEW));
    EXPECT_FALSE(doc().IsModified());
  }
}

// "Applica" of the stock step takes only the sizes its Avanti takes.
TEST_F(DesktopTest, TheStockStepAppliesOnlySizesItsNextTakes) {
  OpenBand();
  ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(4));
  const double minX = doc().m_minX, maxX = doc().m_maxX;
  for (const char* size : {"99999999", "-5", "largo"}) {
    SCOPED_TRACE(size);
    const std::size_t asked = script.messages().size();
    ASSERT_TRUE(step(4).user_text(stock::kLength, size));
    ASSERT_TRUE(step(4).user_click(stock::kApply));
    ASSERT_EQ(script.messages().size(), asked + 1);
    EXPECT_NE(script.messages().back().text.find("deve essere un numero maggiore di 0 e al massimo"),
              std::string::npos);
    EXPECT_EQ(doc().m_minX, minX);
    EXPECT_EQ(doc().m_maxX, maxX);
  }
  // A size it takes: the stock box 30 long about the same centre.
  ASSERT_TRUE(step(4).user_text(stock::kLength, "30"));
  ASSERT_TRUE(step(4).user_click(stock::kApply));
  EXPECT_NEAR(doc().m_maxX - doc().m_minX, 30.0, 1e-9);
  EXPECT_NEAR(doc().m_maxX + doc().m_minX, maxX + minX, 1e-9);
}

TEST_F(DesktopTest, NewForgetsTheModelSizesAndTheChosenTools) {
  ComputePass();
  ASSERT_EQ(step(1).text(model::kSizeX), "X: 20.9000");
  ASSERT_NE(step(12).text(tool::kDescription1), "Nessun utensile selezionato...");
  script.answer_message(win::IDNO);
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_NEW));
  EXPECT_EQ(step(1).text(model::kSizeX), "X:");
  EXPECT_EQ(step(1).text(model::kSizeY), "Y:");
  EXPECT_EQ(step(1).text(model::kSizeZ), "Z:");
  for (int n : {12, 13}) {
    EXPECT_EQ(step(n).text(tool::kDescription1), "Nessun utensile selezionato...");
    EXPECT_EQ(step(n).text(tool::kDescription2), "Nessun utensile selezionato...");
  }
  EXPECT_EQ(doc().m_rotaryTool[0].description[0], '\0');
  // A tool step's Next wants a tool again.
  OpenBand();
  ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(4).user_click(IDC_STEP_NEXT));
  script.expect_message("Errore: è necessario selezionare un utensile per accedere al passaggio successivo!");
  ASSERT_TRUE(step(12).user_click(IDC_STEP_NEXT));
  EXPECT_EQ(shown(), &step(12));
}

TEST_F(DesktopTest, TheOperationListIsTheDialogPlusNineWideAndItsTreeFillsItLessFivePixels) {
  ui::DockBar* bar = app.Frame().OperationBar();
  ASSERT_NE(bar, nullptr);
  ui::Window* dialog = bar->dialog();
  ASSERT_NE(dialog, nullptr);
  // Template 102 is 151 x 266 dialog units.
  EXPECT_EQ(bar->vertical_size().cx, ui::dialog_to_pixels_x(151) + 9);
  EXPECT_EQ(bar->floating_size(), (ui::Size{ui::dialog_to_pixels_x(151), ui::dialog_to_pixels_y(266)}));
  EXPECT_TRUE(dialog->fills_place());
  ASSERT_TRUE(app.Frame().user_command(ID_VIEW_OPERATION_LIST));
  // Each size the toolkit gives the dialog: the tree 5 pixels in from every side.
  const int mx = ui::pixels_to_dialog_x(5), my = ui::pixels_to_dialog_y(5);
  EXPECT_EQ(mx, 3);
  EXPECT_EQ(my, 3);
  for (const auto& [cx, cy] : {std::pair{151, 266}, std::pair{300, 500}, std::pair{40, 30}}) {
    dialog->user_resize(cx, cy);
    const ui::Control* tree = dialog->control(operation_tree::kTree);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->x, mx);
    EXPECT_EQ(tree->y, my);
    EXPECT_EQ(tree->cx, cx - 2 * mx);
    EXPECT_EQ(tree->cy, cy - 2 * my);
  }
}

TEST_F(DesktopTest, ADxfDrawingIsShownWholeFromTheTop) {
  // Zoomed into the isometric ring first.
  OpenBand();
  ASSERT_TRUE(app.Frame().user_command(ID_FILE_NEW));
  ASSERT_TRUE(app.Frame().user_command(ID_ZOOM_IN));
  ASSERT_TRUE(app.Frame().user_command(ID_ZOOM_IN));
  script.answer_file(std::string(KARATOOL_TEST_FIXTURES) + "/pocket-islands.dxf");
  ASSERT_TRUE(app.Frame().user_command(ID_IMPORT_DXF));
  ASSERT_FALSE(doc().m_geometry.empty());
  EXPECT_EQ(g_nViewType, VIEW_TOP);
  EXPECT_EQ(doc().m_scale, 1.0);
  const std::array<double, 16>& m = app.View().Orientation();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[static_cast<std::size_t>(i)], i % 5 == 0 ? 1.0 : 0.0) << i;
  // The top view's projection holds the drawing's box.
  const ViewExtents& e = g_StandardViews[VIEW_TOP].current;
  EXPECT_LE(e.xmin, doc().m_minX);
  EXPECT_GE(e.xmax, doc().m_maxX);
  EXPECT_LE(e.ymin, doc().m_minY);
  EXPECT_GE(e.ymax, doc().m_maxY);
}

TEST_F(DesktopTest, TheViewIsRefittedWhereverTheModelOrItsStockChanges) {
  OpenBand();
  // Zoomed in, then "Tutto" and on to the placement step.
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(app.Frame().user_command(ID_ZOOM_IN));
  EXPECT_FALSE(Look().whole());
  ASSERT_TRUE(app.Frame().user_command(ID_ZOOM_ALL));
  ASSERT_TRUE(step(1).user_click(IDC_STEP1_NEXT));
  ASSERT_TRUE(step(3).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(2));
  EXPECT_TRUE(Look().whole());
  // Zoomed again, then the band stood up by "Applica": shown whole.
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(app.Frame().user_command(ID_ZOOM_IN));
  ASSERT_TRUE(step(2).user_click(placement::kApplyX));
  EXPECT_TRUE(Look().whole());
  EXPECT_EQ(doc().m_scale, 1.0);
  // The stock step, from a zoomed view.
  for (int k = 0; k < 4; ++k) ASSERT_TRUE(app.Frame().user_command(ID_ZOOM_IN));
  ASSERT_TRUE(step(2).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(4));
  EXPECT_EQ(doc().m_bShowStock, 1);
  // Drawn at once, whole, with the box (list 3) around the band.
  EXPECT_TRUE(Look().whole());
  const std::vector<int>& lists = app.View().DrawnLists();
  EXPECT_NE(std::find(lists.begin(), lists.end(), 3), lists.end());
}

TEST_F(DesktopTest, FrontAndBackShowWhatTheToolpathListSaysFromTheFirstPaint) {
  ASSERT_NO_FATAL_FAILURE(FrontAndBackWithTwoTools());
  ASSERT_TRUE(step(9).user_click(calculation::kCalculate));
  ASSERT_EQ(step(9).item_count(calculation::kToolpaths), 5);
  const int entry = step(9).selection(calculation::kToolpaths);
  const std::vector<std::uint8_t> first = Pixels();
  // Choosing the entry the list shows changes nothing on screen.
  ASSERT_TRUE(step(9).user_select(calculation::kToolpaths, entry));
  EXPECT_TRUE(Pixels() == first) << "entry " << entry << ": " << step(9).item(calculation::kToolpaths, entry);
}

TEST_F(DesktopTest, TheViewIsPaintedOnceWhenTheCalculationIsOver) {
  // Four passes, two of them on the model turned for side 2: the progress window (the
  // program's own, as the program installs it once it is up) pumps the events between
  // them, and the view waits until the last one is done.
  CoreServices services{.document = &app.Hooks()};
  services.progress.emplace();
  InstallCoreServices(services);
  ASSERT_NO_FATAL_FAILURE(FrontAndBackWithTwoTools());
  const std::vector<std::uint8_t> before = Pixels();
  const int paints = script.view_paints(app.Frame().ViewPane(), kViewControl);
  ASSERT_TRUE(step(9).user_click(calculation::kCalculate));
  ASSERT_EQ(step(9).item_count(calculation::kToolpaths), 5);
  const std::vector<std::uint8_t> after = Pixels();
  EXPECT_EQ(script.view_paints(app.Frame().ViewPane(), kViewControl), paints + 1);
  // That one paint shows the outcome: the chosen pass's toolpath with the model.
  EXPECT_FALSE(after == before);
  const std::vector<int>& lists = app.View().DrawnLists();
  ASSERT_GT(doc().m_nToolpathList, 0);
  EXPECT_NE(std::find(lists.begin(), lists.end(), doc().m_nToolpathList), lists.end());
  EXPECT_NE(std::find(lists.begin(), lists.end(), int(LIST_MODEL)), lists.end());
  RemoveCoreServices();
}

TEST_F(DesktopTest, TheNcFileOffersTheModelsNameInTheNcFolder) {
  TempDir user;
  const fs::path docs = fs::path(user.path()) / "Documents";
  fs::create_directories(docs);
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  ::setenv("HOME", user.path().c_str(), 1);
  ui::forget_file_folders();
  ComputePass();
  ASSERT_TRUE(step(9).user_click(IDC_STEP_NEXT));
  ASSERT_EQ(shown(), &step(10));
  ASSERT_TRUE(step(10).user_select(nc_files::kMachine, 0));
  ASSERT_TRUE(step(10).user_select_items(nc_files::kPassList, {0}));
  script.on_dialog(post_job_dialogs::kJobsTemplate).click(win::IDOK);
  const std::size_t before = script.file_requests().size();
  script.cancel_file();
  ASSERT_TRUE(step(10).user_click(nc_files::kCreate));
  ASSERT_EQ(script.file_requests().size(), before + 1);
  const win::FileDialogRequest& r = script.file_requests().back();
  EXPECT_TRUE(r.save);
  EXPECT_EQ(r.file_name, "band-binary." + r.default_ext);
  EXPECT_FALSE(r.default_ext.empty());
  EXPECT_EQ(r.folder, docs.string());
  ::setenv("HOME", keptHome.c_str(), 1);
}

// A later start's model arriving while the job list is open waits until the NC file
// is written: the jobs the list shows are the document's passes.
TEST_F(DesktopTest, AHandOverDuringTheJobListWaitsUntilTheFileIsWritten) {
  TempDir out;
  ComputePass();
  ASSERT_TRUE(step(9).user_click(IDC_STEP_NEXT));
  ASSERT_TRUE(step(10).user_select(nc_files::kMachine, 0));
  ASSERT_TRUE(step(10).user_select_items(nc_files::kPassList, {0}));
  script.on_dialog(post_job_dialogs::kJobsTemplate)
      .then([this](ui::Window&) {
        HandOverDome();
        EXPECT_TRUE(app.HasWaitingRequests());
        EXPECT_EQ(doc().GetPathName(), kBand);
      })
      .click(win::IDOK);
  const std::string nc = out.file("band.nc");
  script.answer_file(nc);
  ASSERT_TRUE(step(10).user_click(nc_files::kCreate));
  EXPECT_TRUE(fs::is_regular_file(nc));
  EXPECT_EQ(doc().GetPathName(), kBand);
  // The dome comes once the file is written; the unsaved pass is asked about.
  script.answer_message(win::IDNO);
  app.RunWaitingRequests();
  EXPECT_FALSE(app.HasWaitingRequests());
  EXPECT_EQ(doc().GetPathName(), kDome);
}

TEST_F(DesktopTest, EachKindOfFileStartsInItsOwnFolderFromTheUsersDocuments) {
  TempDir user;
  const fs::path docs = fs::path(user.path()) / "Documents";
  fs::create_directories(docs);
  const fs::path models = fs::path(user.path()) / "modelli", drawings = fs::path(user.path()) / "disegni";
  fs::create_directories(models);
  fs::create_directories(drawings);
  fs::copy_file(kBand, models / "anello.stl");
  fs::copy_file(std::string(KARATOOL_TEST_FIXTURES) + "/pocket-islands.dxf", drawings / "tasca.dxf");
  const char* oldHome = std::getenv("HOME");
  const std::string keptHome = oldHome ? oldHome : "";
  ::setenv("HOME", user.path().c_str(), 1);
  ui::forget_file_folders();

  // At first every kind starts in the documents.
  script.answer_file((models / "anello.stl").string());
  ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
  ASSERT_EQ(script.file_requests().size(), 1u);
  EXPECT_EQ(script.file_requests()[0].folder, docs.string());
  script.answer_file((drawings / "tasca.dxf").string());
  ASSERT_TRUE(app.Frame().user_command(ID_IMPORT_DXF));
  EXPECT_EQ(script.file_requests()[1].folder, docs.string());
  // A dialog of the program folder ("Modifica macro") changes no kind's folder.
  script.cancel_file();
  ASSERT_TRUE(app.Frame().user_command(ID_EDIT_MACRO));
  EXPECT_EQ(script.file_requests()[2].folder, g_szAppDir + "Post Processors/");
  // Each kind again starts where its file was taken.
  script.cancel_file();
  ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
  EXPECT_EQ(script.file_requests()[3].folder, models.string());
  script.cancel_file();
  ASSERT_TRUE(app.Frame().user_command(ID_IMPORT_DXF));
  EXPECT_EQ(script.file_requests()[4].folder, drawings.string());
  ::setenv("HOME", keptHome.c_str(), 1);
}

// The job saved by "Sì" or Ctrl+S opens again, by File > Apri and by a second start's
// hand-over: the band, an operation with its toolpath and the list showing it.
TEST_F(DesktopTest, ASavedModelFileOpensAgainWithItsOperationsAndToolpaths) {
  enum class Route { open, hand_over };
  for (Route route : {Route::open, Route::hand_over}) {
    SCOPED_TRACE(route == Route::open ? "File > Apri" : "hand-over");
    TempDir files;
    OpenBand();
    const std::size_t facets = doc().m_geometry.front()->m_entities.size();
    COperation* op = doc().AddOperation();
    op->m_strName = "Profile";
    op->m_nKind = OP_PROFILE;
    op->m_geometryRefs.push_back(doc().m_geometry.front());
    auto* cut = new CStroke;
    for (int k = 0; k < 3; ++k) {
      auto* e = new CEntity;
      e->m_kind = ENTITY_LINE;
      e->m_id = g_nextEntityId++;
      e->m_line = {{k * 1.0, 0, -1}, {k + 1.0, 0, -1}};
      e->SetLineBox();
      cut->m_entities.push_back(e);
    }
    op->m_strokes.push_back(cut);
    doc().SetModifiedFlag();
    const std::string saved = files.file("anello.mdl");
    script.answer_file(saved);
    ASSERT_TRUE(app.Frame().user_key("Ctrl+S"));
    ASSERT_TRUE(fs::exists(saved));
    ASSERT_TRUE(app.Frame().user_command(ID_FILE_NEW));
    ASSERT_TRUE(doc().m_operations.empty());

    const std::size_t requests = script.file_requests().size();
    if (route == Route::open) {
      script.answer_file(saved);
      ASSERT_TRUE(app.Frame().user_key("Ctrl+O"));
      ASSERT_EQ(script.file_requests().size(), requests + 1);
      // Both kinds offered, STL first.
      const win::FileDialogRequest& r = script.file_requests().back();
      EXPECT_EQ(r.filter.find("*.stl"), r.filter.find("*."));
      EXPECT_NE(r.filter.find("*.mdl"), std::string::npos);
      EXPECT_EQ(r.default_ext, "stl");
    } else {
      app.OnRequest({saved});
    }
    EXPECT_TRUE(script.messages().empty()) << script.messages().back().text;
    ASSERT_EQ(doc().m_geometry.size(), 1u);
    EXPECT_EQ(doc().m_geometry.front()->m_entities.size(), facets);
    ASSERT_EQ(doc().m_operations.size(), 1u);
    const COperation* back = doc().m_operations.front();
    EXPECT_EQ(back->m_strName, "Profile");
    ASSERT_EQ(back->m_geometryRefs.size(), 1u);
    EXPECT_EQ(back->m_geometryRefs.front(), doc().m_geometry.front());
    ASSERT_EQ(back->m_strokes.size(), 1u);
    ASSERT_EQ(back->m_strokes.front()->m_entities.size(), 3u);
    EXPECT_DOUBLE_EQ(back->m_strokes.front()->m_entities.back()->m_line.end.x, 3.0);
    const ui::Control* tree = app.Frame().OperationBar()->dialog()->control(operation_tree::kTree);
    ASSERT_NE(tree, nullptr);
    ASSERT_FALSE(tree->tree.empty());
    EXPECT_EQ(tree->tree.front().text, "Profile");
    // Shown and ready for the wizard; Ctrl+S writes back to the same file.
    EXPECT_EQ(doc().GetModelPath(), saved);
    EXPECT_EQ(doc().m_bModelLoaded, 1);
    EXPECT_TRUE(step(1).enabled(IDC_STEP1_NEXT));
    EXPECT_FALSE(doc().IsModified());
    ASSERT_TRUE(app.Frame().user_command(ID_FILE_NEW));
  }
}

// The one-copy guard at start: the first copy runs, a later one hands its model over
// and ends, and a copy that can have no guard runs all the same.
TEST(SingleInstanceAppTest, TheFirstCopyRunsALaterOneHandsItsModelOverAndEnds) {
  TempDir runtime;
  CSingleInstanceApp first("karatool", runtime.path().string());
  ASSERT_TRUE(first.RegisterSingleInstance({}));
  EXPECT_FALSE(first.Alone());

  CSingleInstanceApp later("karatool", runtime.path().string());
  const auto [runs, requests] = testsupport::run_later_start(first.Guard(), [&] {
    return later.RegisterSingleInstance({"/rings/band.stl"});
  });
  EXPECT_FALSE(runs);
  EXPECT_TRUE(later.HandedOver()) << later.Error();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], std::vector<std::string>{"/rings/band.stl"});

  // A folder whose socket path is too long for a socket: no guard, the copy runs.
  CSingleInstanceApp unguarded("karatool", (runtime.path() / std::string(200, 'f')).string());
  EXPECT_TRUE(unguarded.RegisterSingleInstance({}));
  EXPECT_TRUE(unguarded.Alone());
  EXPECT_FALSE(unguarded.Error().empty());
}

}  // namespace
