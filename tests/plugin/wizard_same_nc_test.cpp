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

#include "platform/ui/sheet.h"
#include "resources/ktrhino/wizard_ids.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

const std::string kRing = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

// One choice of the wizard in both programs' script words.
struct Choice {
  const char* name;
  // The plug-in: the chooser's clicks, the sheet's caption, its placement page's acts,
  // the pages between placement and tools (Next on each), the calculation page's acts.
  const char* chooser;
  const char* sheet;
  const char* plugInPlace;
  int plugInMiddlePages;
  const char* plugInCalculation;
  // The main program: the machining-type step's acts, the placement step's, the stock
  // step's form, the calculation step's acts before Calculate.
  const char* typeActs;
  const char* placeActs;
  int stockForm;
  const char* calculationActs;
  int machine;  // the line of the post-processor list (the example folder's)
  // Rings of styles 1 and 2: the tool pages' acts of the plug-in (its tool dialogs
  // follow the sheet: `plugInToolDialogs` of them) and the main program's stock and
  // tool steps; empty: one tool page with kToolActs.
  std::string plugInTools = {};
  int plugInToolDialogs = 1;
  std::string mainSteps = {};
};

constexpr const char* kToolActs = "  click 6015\n  click 6021\n  text 6023 \"0.5\"\n";
constexpr const char* kTakeTool = "dialog 150\n  click 1\n";
// The stepover typed on a tool page whose tool came from the face tools.
constexpr const char* kTypedStepover = "  click 6021\n  text 6023 \"0.5\"\n";

std::string Turns(int n) {
  std::string t;
  for (int k = 0; k < n; ++k) t += "  pump\n";
  return t;
}

// The main program's ring stock step, face tools and rotary tools; its OD step takes
// the face tool by itself.
std::string MainRingSteps() {
  return "dialog 252\n" + Turns(3) + "  click 115\ndialog 274\n" + Turns(4) + kToolActs + "  click 115\n" + kTakeTool +
         "dialog 269\n" + Turns(5) + kTypedStepover + "  click 115\n";
}

const Choice kChoices[] = {
    // 3-D milling of one side, the Z zero at the bottom of the material, the 3-axis mill.
    {"three_axis_one_side", "", "3 Axis Wizard", "", 1, "  click 379\n", "", "", 202, "  click 380\n", 0},
    // Rotary milling, the ring turned with its axis along X, the 4-axis mill.
    {"rotary", "  click 344\n", "Rotary Wizard", "  text 340 \"90\"\n  click 343\n", 1, "", "  click 344\n",
     "  text 340 \"90\"\n  click 343\n", 202, "", 1},
    // A ring tube (ring style 0), turned with its axis along X, the 4-axis mill.
    {"ring_tube", "  click 345\n  click 6009\n", "Ring Tube Wizard", "  text 340 \"90\"\n  click 343\n", 1, "",
     "  click 345\n  click 495\n",
     "message ok contains \"non sembra correttamente ruotato\"\n  text 340 \"90\"\n  click 343\n", 277, "", 1},
    // Rings of styles 1 and 2 with one tool, turned with the axis along X: both faces,
    // then the rotary part (partial for style 1), the 4-axis mill. The plug-in's OD
    // page of style 1 takes the face tool; that of style 2 has its own chosen.
    {"ring_three_sided", "  click 345\n  click 6010\n", "3-Sided Ring Wizard", "  text 340 \"90\"\n  click 343\n", 1,
     "", "  click 345\n  click 496\n",
     "message ok contains \"non sembra correttamente ruotato\"\n  text 340 \"90\"\n  click 343\n", 0, "", 1,
     std::string(kToolActs) + "  click 12324\n" + kTypedStepover + "  click 12324\n", 1, MainRingSteps()},
    {"ring_two_setups", "  click 345\n  click 6011\n", "Ring Tube Wizard", "  text 340 \"90\"\n  click 343\n", 1, "",
     "  click 345\n  click 497\n",
     "message ok contains \"non sembra correttamente ruotato\"\n  text 340 \"90\"\n  click 343\n", 0, "", 1,
     std::string(kToolActs) + "  click 12324\n" + kToolActs + "  click 12324\n", 2, MainRingSteps()},
};

void PrintTo(const Choice& c, std::ostream* os) { *os << c.name; }

std::string PlugInScript(const Choice& c, const std::string& nc) {
  using namespace ktrhino;
  using plugintest::Choose;
  using plugintest::Click;
  const std::string next = Click(ui::kNextId);
  std::string s = plugintest::Dialog(IDD_WIZARD_TYPE) + c.chooser + "  click 1\ndialog \"" + c.sheet + "\"\n";
  s += c.plugInPlace + next;
  for (int i = 0; i < c.plugInMiddlePages; ++i) s += next;
  s += c.plugInTools.empty() ? kToolActs + next : c.plugInTools;
  s += c.plugInCalculation + Click(IDC_CALCULATE) + next;
  s += Choose(IDC_MACHINE, c.machine) + Choose(IDC_OPERATIONS, 0) + Click(IDC_CREATE_CNC_FILE) + Click(ui::kFinishId);
  for (int k = 0; k < c.plugInToolDialogs; ++k) s += kTakeTool;
  return s + "dialog 254\n  click 1\nfile \"" + nc + "\"\n";
}

// The main program's steps are modeless forms open from the start: each block waits for
// the turns of the event loop that bring its step up; the calculation turns it often.
std::string MainScript(const Choice& c, const std::string& nc) {
  constexpr int kCalculation = 3000;
  std::string s = "dialog 198\n  click 323\ndialog 201\n" + Turns(1) + c.typeActs + "  click 115\n";
  s += "dialog 200\n" + Turns(2) + c.placeActs + "  click 115\n";
  // Rings of styles 1 and 2 have one step more.
  const int more = c.mainSteps.empty() ? 0 : 1;
  if (more)
    s += c.mainSteps;
  else
    s += "dialog " + std::to_string(c.stockForm) + "\n" + Turns(3) + "  click 115\ndialog 269\n" + Turns(4) +
         kToolActs + "  click 115\n" + kTakeTool;
  s += "dialog 207\n" + Turns(5 + more) + c.calculationActs + "  click 379\n" + Turns(1) + "  click 115\n";
  s += "dialog 208\n" + Turns(kCalculation + 7 + more) + "  choose 380 " + std::to_string(c.machine) +
       "\n  choose 413 0\n  click 383\ndialog 254\n  click 1\nfile \"" + nc + "\"\n";
  // The computed passes were not saved: Exit asks first.
  return s + "message ok \"Post processing completato!\"\nmessage no contains \"Salvare le modifiche?\"\ndialog 129\n" +
         Turns(kCalculation + 10 + more) + "  command 57665\n";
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
