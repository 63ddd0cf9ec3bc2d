// The plug-in's wizard and the main program's, run by scripts with the same choices
// (the same ring, the same tool of the same database, the same passes, Z zero and
// machine, in one program folder): they write the same NC file. The plug-in's own ways
// do not show in it here: its passes come from the list's index (the first line, one
// pass, the main program's default), its rapids are computed as the main program's for
// the Z zero chosen (at the bottom of the material for one side), and its English texts
// are the windows', not the file's.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/common/tool_dialog.h"
#include "app/karatool/karatool_ids.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "platform/ui/sheet.h"
#include "platform/win/message_box.h"
#include "resources/ktrhino/wizard_ids.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/script_lines.h"
#include "tests/support/temp_dir.h"
#include "wizard/steps/step_form_ids.h"

namespace {

namespace fs = std::filesystem;

const std::string kRing = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

// The two programs' ids: the plug-in's pages and the main program's step forms and frame.
namespace kt = ktrhino;
namespace steps = step_ids;
using scriptlines::Choose;
using scriptlines::Click;
using scriptlines::Dialog;
using scriptlines::Text;

const std::string kOk = Click(win::IDOK);

// One choice of the wizard in both programs' script words.
struct Choice {
  const char* name;
  // The plug-in: the chooser's clicks, the sheet's caption, its placement page's acts,
  // the pages between placement and tools (Next on each), the calculation page's acts.
  std::string chooser;
  const char* sheet;
  std::string plugInPlace;
  int plugInMiddlePages;
  std::string plugInCalculation;
  // The main program: the machining-type step's acts, the placement step's, the stock
  // step's form, the calculation step's acts before Calculate.
  std::string typeActs;
  std::string placeActs;
  int stockForm;
  std::string calculationActs;
  int machine;  // the line of the post-processor list (the example folder's)
  // Rings of styles 1 and 2: the tool pages' acts of the plug-in (its tool dialogs
  // follow the sheet: `plugInToolDialogs` of them) and the main program's stock and
  // tool steps; empty: one tool page with the tool acts.
  std::string plugInTools = {};
  int plugInToolDialogs = 1;
  std::string mainSteps = {};
};

// A tool page (plug-in) or tool step (main program): the first tool chosen, its
// stepover typed.
const std::string kPlugInToolActs = Click(kt::IDC_SELECT_TOOL1) + Click(kt::IDC_SPECIFY1) +
                                    Text(kt::IDC_STEPOVER1, "0.5");
const std::string kMainToolActs = Click(steps::tool::kSelect1) + Click(steps::tool::kGrade1Custom) +
                                  Text(steps::tool::kStepover1, "0.5");
// The tool dialog answered with the database's tool it shows.
const std::string kTakeTool = Dialog(tool_dialog::kTemplate) + kOk;
// The stepover typed on a tool page whose tool came from the face tools.
const std::string kPlugInTypedStepover = Click(kt::IDC_SPECIFY1) + Text(kt::IDC_STEPOVER1, "0.5");
const std::string kMainTypedStepover = Click(steps::tool::kGrade1Custom) + Text(steps::tool::kStepover1, "0.5");
const std::string kPlugInNext = Click(ui::kNextId);
const std::string kMainNext = Click(IDC_STEP_NEXT);
// The ring turned with its axis along X.
const std::string kPlugInTurn = Text(kt::IDC_Y_VALUE, "90") + Click(kt::IDC_APPLY_Y);
const std::string kMainTurn = Text(steps::placement::kYValue, "90") + Click(steps::placement::kApplyY);
const std::string kMainTurnAfterWarning = "message ok contains \"non sembra correttamente ruotato\"\n" + kMainTurn;

std::string Turns(int n) {
  std::string t;
  for (int k = 0; k < n; ++k) t += "  pump\n";
  return t;
}

// The main program's ring stock step, face tools and rotary tools; its OD step takes
// the face tool by itself.
std::string MainRingSteps() {
  return Dialog(steps::kRingStockForm) + Turns(3) + kMainNext + Dialog(steps::kRingToolForm) + Turns(4) +
         kMainToolActs + kMainNext + kTakeTool + Dialog(steps::kToolForm) + Turns(5) + kMainTypedStepover + kMainNext;
}

const Choice kChoices[] = {
    // 3-D milling of one side, the Z zero at the bottom of the material, the 3-axis mill.
    {"three_axis_one_side", "", "3 Axis Wizard", "", 1, Click(kt::IDC_MODEL_ZERO), "", "", steps::kBlockStockForm,
     Click(steps::calculation::kZZeroModel), 0},
    // Rotary milling, the ring turned with its axis along X, the 4-axis mill.
    {"rotary", Click(kt::IDC_ROTARY_MILLING), "Rotary Wizard", kPlugInTurn, 1, "", Click(steps::type::kTypeRotary),
     kMainTurn, steps::kBlockStockForm, "", 1},
    // A ring tube (ring style 0), turned with its axis along X, the 4-axis mill.
    {"ring_tube", Click(kt::IDC_RING_MILLING) + Click(kt::IDC_RING_STYLE_0), "Ring Tube Wizard", kPlugInTurn, 1, "",
     Click(steps::type::kTypeRing) + Click(steps::type::kRingRotary), kMainTurnAfterWarning, steps::kTubeStockForm, "",
     1},
    // Rings of styles 1 and 2 with one tool, turned with the axis along X: both faces,
    // then the rotary part (partial for style 1), the 4-axis mill. The plug-in's OD
    // page of style 1 takes the face tool; that of style 2 has its own chosen.
    {"ring_three_sided", Click(kt::IDC_RING_MILLING) + Click(kt::IDC_RING_STYLE_1), "3-Sided Ring Wizard", kPlugInTurn,
     1, "", Click(steps::type::kTypeRing) + Click(steps::type::kRingPartial), kMainTurnAfterWarning, 0, "", 1,
     kPlugInToolActs + kPlugInNext + kPlugInTypedStepover + kPlugInNext, 1, MainRingSteps()},
    {"ring_two_setups", Click(kt::IDC_RING_MILLING) + Click(kt::IDC_RING_STYLE_2), "Ring Tube Wizard", kPlugInTurn, 1,
     "", Click(steps::type::kTypeRing) + Click(steps::type::kRingFull), kMainTurnAfterWarning, 0, "", 1,
     kPlugInToolActs + kPlugInNext + kPlugInToolActs + kPlugInNext, 2, MainRingSteps()},
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

std::string PlugInScript(const Choice& c, const std::string& nc) {
  using namespace ktrhino;
  std::string s = Dialog(IDD_WIZARD_TYPE) + c.chooser + kOk + "dialog \"" + c.sheet + "\"\n";
  s += c.plugInPlace + kPlugInNext;
  for (int i = 0; i < c.plugInMiddlePages; ++i) s += kPlugInNext;
  s += c.plugInTools.empty() ? kPlugInToolActs + kPlugInNext : c.plugInTools;
  s += c.plugInCalculation + Click(IDC_CALCULATE) + kPlugInNext;
  s += Choose(IDC_MACHINE, c.machine) + Choose(IDC_OPERATIONS, 0) + Click(IDC_CREATE_CNC_FILE) + Click(ui::kFinishId);
  for (int k = 0; k < c.plugInToolDialogs; ++k) s += kTakeTool;
  return s + Dialog(post_job_dialogs::kJobsTemplate) + kOk + "file \"" + nc + "\"\n";
}

// The main program's steps are modeless forms open from the start: each block waits for
// the turns of the event loop that bring its step up; the calculation turns it often.
std::string MainScript(const Choice& c, const std::string& nc) {
  constexpr int kCalculation = 3000;
  std::string s = Dialog(steps::kModelForm) + Click(IDC_STEP1_NEXT) + Dialog(steps::kTypeForm) + Turns(1) + c.typeActs +
                  kMainNext;
  s += Dialog(steps::kPlacementForm) + Turns(2) + c.placeActs + kMainNext;
  // Rings of styles 1 and 2 have one step more.
  const int more = c.mainSteps.empty() ? 0 : 1;
  if (more)
    s += c.mainSteps;
  else
    s += Dialog(c.stockForm) + Turns(3) + kMainNext + Dialog(steps::kToolForm) + Turns(4) + kMainToolActs + kMainNext +
         kTakeTool;
  s += Dialog(steps::kCalculationForm) + Turns(5 + more) + c.calculationActs + Click(steps::calculation::kCalculate) +
       Turns(1) + kMainNext;
  s += Dialog(steps::kNcFilesForm) + Turns(kCalculation + 7 + more) + Choose(steps::nc_files::kMachine, c.machine) +
       Choose(steps::nc_files::kPassList, 0) + Click(steps::nc_files::kCreate) +
       Dialog(post_job_dialogs::kJobsTemplate) + kOk + "file \"" + nc + "\"\n";
  // The computed passes were not saved: Exit asks first.
  return s + "message ok \"Post processing completato!\"\nmessage no contains \"Salvare le modifiche?\"\n" +
         Dialog(karatool::kViewForm) + Turns(kCalculation + 10 + more) + scriptlines::Command(karatool::ID_APP_EXIT);
}

class SameNcFile : public ::testing::TestWithParam<Choice> {
 protected:
  void SetUp() override {
    // One program folder for both: the examples' settings (millimetres), tool database
    // and post-processors.
    const fs::path examples = fs::path(KARATOOL_SOURCE_DIR) / "examples";
    for (const char* f : {"Karatool.tdb", "KaratoolCAM.INI", "KaratoolPost.txt"})
      fs::copy_file(examples / f, dir.file(f));
    fs::copy(examples / "Post Processors", dir.file("Post Processors"), fs::copy_options::recursive);
    // The plug-in takes the "Delimiter" text as it stands ("1" is the digit, not a blank)
    // and writes none inside motion lines; the main program reads "1" as a blank. With
    // no delimiter both write the same words.
    for (const char* cfg : {"Generic3Axis.cfg", "Rotary4Axis.cfg"}) {
      const std::string path = dir.file("Post Processors/") + cfg;
      std::string text = testsupport::read_bytes(path);
      const std::size_t at = text.find("Delimiter=1");
      ASSERT_NE(at, std::string::npos) << cfg;
      testsupport::write_bytes(path, text.erase(at + 10, 1));
    }
    fs::create_symlink(KTRHINO_PATH, dir.file("KTRhino.so"));
    testsupport::write_bytes(dir.file("lsan.supp"), "leak:libOSMesa.so\n");
  }
  testsupport::ProgramRun Run(const char* program, const std::string& script, std::vector<std::string> args,
                              std::vector<std::string> env) {
    testsupport::write_bytes(dir.file("run.ui"), script);
    env.insert(env.end(), {"HOME=" + dir.folder(), "KARATOOL_UI_SCRIPT=" + dir.file("run.ui"),
                           "LSAN_OPTIONS=suppressions=" + dir.file("lsan.supp")});
    return testsupport::run_program(program, std::move(args), std::move(env), std::chrono::seconds(300));
  }
  testsupport::TempDir dir;
};

TEST_P(SameNcFile, ThePlugInWritesTheMainProgramsFile) {
  const Choice& c = GetParam();
  const std::string plugInNc = dir.file("plugin.nc"), mainNc = dir.file("main.nc");
  testsupport::ProgramRun run = Run(KTHOST_PATH, PlugInScript(c, plugInNc),
                                    {"--units", "mm", "--folder", dir.folder(), dir.file("KTRhino.so"), kRing, "--run",
                                     "Karatool"},
                                    {});
  ASSERT_EQ(run.status, 0) << run.output;
  run = Run(KARATOOL_PROGRAM, MainScript(c, mainNc), {kRing},
            {"KARATOOL_HOME=" + dir.folder(), "XDG_CONFIG_HOME=" + dir.file("config"),
             "XDG_RUNTIME_DIR=" + dir.folder()});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string main = testsupport::read_bytes(mainNc);
  ASSERT_NE(main.find("M30"), std::string::npos);
  EXPECT_TRUE(testsupport::read_bytes(plugInNc) == main);
}

INSTANTIATE_TEST_SUITE_P(Wizards, SameNcFile, ::testing::ValuesIn(kChoices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
