// karatool run by a UI script (KARATOOL_UI_SCRIPT): no display, the real windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/tool_dialog.h"
#include "app/karatool/karatool_ids.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "platform/win/message_box.h"
#include "tests/support/golden.h"
#include "tests/support/png_file.h"
#include "tests/support/rs274.h"
#include "tests/support/run_program.h"
#include "tests/support/script_lines.h"
#include "tests/app/karatool/model_colour.h"
#include "tests/support/temp_dir.h"
#include "wizard/steps/step_form_ids.h"

namespace {

using testsupport::TempDir;
using namespace step_ids;
using karatool::ID_APP_EXIT;
using karatool::kViewControl;
using karatool::kViewForm;

const std::string kRing = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";

using scriptlines::Click;
using scriptlines::Command;
using scriptlines::Dialog;
using scriptlines::Line;
using scriptlines::Text;
// The 3-D view's pane: its picture written to `png`.
std::string ViewPng(const std::string& png) { return Line("view", kViewControl, " png \"" + png + "\""); }
// The tool dialog's OK.
const std::string kToolDialogOk = Dialog(tool_dialog::kTemplate) + Click(win::IDOK);

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Reads the views' PNG files.
Picture read_view_png(const std::string& path) {
  const std::string file = testsupport::read_bytes(path);
  testsupport::PngPicture png = testsupport::DecodePng(file.data(), file.size());
  return {png.width, png.height, std::move(png.rgba)};
}

int blue_pixels(const Picture& p) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4) n += testview::is_model_colour(&p.rgba[i]);
  return n;
}

int green_pixels(const Picture& p) {
  int n = 0;
  for (std::size_t i = 0; i + 3 < p.rgba.size(); i += 4)
    n += p.rgba[i + 1] > 150 && p.rgba[i] < 60 && p.rgba[i + 2] < 120;
  return n;
}

testsupport::ProgramRun run_script(const TempDir& dir, const std::string& script, std::vector<std::string> args,
                                   std::vector<std::string> env = {}) {
  testsupport::write_bytes(dir.file("run.ui"), script);
  // Mesa's offscreen driver keeps a few buffers for the life of the process; a
  // sanitizer build's leak checker is told so.
  testsupport::write_bytes(dir.file("leaks.supp"), "leak:libOSMesa.so\n");
  env.insert(env.end(),
             {"KARATOOL_UI_SCRIPT=" + dir.file("run.ui"), "XDG_CONFIG_HOME=" + dir.file("config"),
              "XDG_RUNTIME_DIR=" + dir.path().string(), "LSAN_OPTIONS=suppressions=" + dir.file("leaks.supp")});
  return testsupport::run_program(KARATOOL_PROGRAM, std::move(args), std::move(env));
}

TEST(KaratoolScript, OpensTheRingFromTheCommandLineAndWritesTheViewWithoutADisplay) {
  TempDir dir;
  const std::string png = dir.file("view.png");
  const testsupport::ProgramRun run = run_script(dir, Dialog(kViewForm) + ViewPng(png) + Command(ID_APP_EXIT), {kRing});
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture picture = read_view_png(png);
  ASSERT_GT(picture.width, 0);
  EXPECT_GT(blue_pixels(picture), picture.width * picture.height / 20);
}

TEST(KaratoolScript, AModelThatCannotBeReadLeavesAnEmptyView) {
  TempDir dir;
  const std::string png = dir.file("view.png");
  const testsupport::ProgramRun run = run_script(dir,
                                                 "message ok \"Impossibile aprire il file STL.\"\n" +
                                                     Dialog(kViewForm) + ViewPng(png) + Command(ID_APP_EXIT),
                                                 {dir.file("missing.stl")});
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture picture = read_view_png(png);
  ASSERT_GT(picture.width, 0);
  EXPECT_EQ(blue_pixels(picture), 0);
}

// The wizard: the ring chosen for two faces with a full rotation, turned with its axis
// along X, then standing upright in its stock: a disc with six supports (the
// generated stroke, green) around the ring (blue).
TEST(KaratoolScript, ARingOfStyleTwoStandsInItsStock) {
  TempDir dir;
  const std::string png = dir.file("view.png");
  const testsupport::ProgramRun run = run_script(
      dir,
      Dialog(kModelForm) + Click(IDC_STEP1_NEXT) + Dialog(kTypeForm) + "  pump\n" + Click(type::kTypeRing) +
          Click(type::kRingFull) + Click(IDC_STEP_NEXT) + "message ok contains \"non sembra correttamente ruotato\"\n" +
          Dialog(kPlacementForm) +
          "  pump\n"
          "  pump\n" +
          Text(placement::kYValue, "90") + Click(placement::kApplyY) + Click(IDC_STEP_NEXT) + Dialog(kRingStockForm) +
          "  pump\n"
          "  pump\n"
          "  pump\n" +
          Line("expect", ring_stock::kCoreCheck, " \"Creazione nucleo e supporti\"") + Text(stock::kLength, "26") +
          Click(stock::kApply) + Dialog(kViewForm) +
          "  pump\n"
          "  pump\n"
          "  pump\n"
          "  pump\n" +
          // The ring turned by "Applica" is work not saved: Exit asks first.
          "message no contains \"Salvare le modifiche?\"\n" + ViewPng(png) + Command(ID_APP_EXIT),
      {kRing});
  ASSERT_EQ(run.status, 0) << run.output;
  const Picture picture = read_view_png(png);
  ASSERT_GT(picture.width, 0);
  const int all = picture.width * picture.height;
  EXPECT_GT(blue_pixels(picture), all / 20);
  EXPECT_GT(green_pixels(picture), all / 10);
}

// Every step's form is open from the start: a block's acts wait for the turns of the
// event loop that bring its step up.
std::string Turns(int n) {
  std::string t;
  for (int k = 0; k < n; ++k) t += "  pump\n";
  return t;
}

// The whole road of 3-D milling by a UI script of the real program, in a program folder
// of the test's own (the golden files' settings, tests/fixtures/wizard): the ring lying flat, ball tools of the example
// database with a typed stepover, the calculation, and the NC file of the first pass for the generic mill (or machine
// `machine`), which the RS-274 interpreter must accept. `typeActs` are the machining-type step's acts, `toolActs` the
// tool step's after its first tool, `tools` the number of tool dialogs they open; `entries` the calculation's combo
// from line 1. `steps`, when given, replaces the stock and tool steps' blocks, the calculation's then waiting
// `calculationTurn` turns. The NC file must equal tests/fixtures/wizard/`golden`.nc.
void RingToNcFile(const std::string& golden, const std::string& typeActs, const std::string& toolActs, int tools,
                  const std::vector<std::string>& entries, const std::string& placeActs = {}, int machine = 0,
                  const std::string& steps = {}, int calculationTurn = 5) {
  TempDir dir;
  namespace fs = std::filesystem;
  const fs::path home = dir.path() / "home";
  fs::create_directories(home);
  const fs::path examples = fs::path(KARATOOL_SOURCE_DIR) / "examples";
  for (const char* f : {"Karatool.tdb", "KaratoolPost.txt"}) fs::copy_file(examples / f, home / f);
  // The golden files' own settings, apart from the shipped program folder's.
  fs::copy_file(fs::path(KARATOOL_TEST_FIXTURES) / "wizard" / "KaratoolCAM.INI", home / "KaratoolCAM.INI");
  fs::copy(examples / "Post Processors", home / "Post Processors", fs::copy_options::recursive);
  const std::string nc = dir.file("anello.nc");
  // The calculation turns the event loop while it runs (the calculation step's own acts
  // wait meanwhile), so the later steps wait for many turns.
  const auto turns = Turns;
  constexpr int kCalculation = 3000;
  std::string script = Dialog(kModelForm) + Click(IDC_STEP1_NEXT) + Dialog(kTypeForm) + turns(1) + typeActs +
                       Click(IDC_STEP_NEXT) + Dialog(kPlacementForm) + turns(2) + placeActs + Click(IDC_STEP_NEXT);
  if (steps.empty()) {
    script += Dialog(kBlockStockForm) + turns(3) + Click(IDC_STEP_NEXT) + Dialog(kToolForm) + turns(4) +
              Click(tool::kSelect1) + Click(tool::kGrade1Custom) + Text(tool::kStepover1, "0.5") + toolActs +
              Click(IDC_STEP_NEXT);
    for (int k = 0; k < tools; ++k) script += kToolDialogOk;
  } else {
    script += steps;
  }
  script += Dialog(kCalculationForm) + turns(calculationTurn) + Click(calculation::kCalculate) + turns(1);
  for (std::size_t k = 0; k < entries.size(); ++k)
    script += Line("expect", calculation::kToolpaths, " line " + std::to_string(k + 1) + " \"" + entries[k] + "\"");
  script += Click(IDC_STEP_NEXT) + Dialog(kNcFilesForm) + turns(kCalculation + 7) +
            Line("expect", nc_files::kPassList, " line 0 \"" + entries[0] + "\"") +
            Line("choose", nc_files::kMachine, " " + std::to_string(machine)) +
            Line("choose", nc_files::kPassList, " 0") + Click(nc_files::kCreate) +
            Dialog(post_job_dialogs::kJobsTemplate) + Click(win::IDOK) + "file \"" + nc +
            "\"\n"
            "message ok \"Post processing completato!\"\n"
            // The computed passes were not saved: Exit asks first.
            "message no contains \"Salvare le modifiche?\"\n" +
            Dialog(kViewForm) + turns(kCalculation + 10) + Command(ID_APP_EXIT);
  const testsupport::ProgramRun run = run_script(dir, script, {kRing}, {"KARATOOL_HOME=" + home.string()});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = testsupport::read_bytes(nc);
  EXPECT_NE(text.find("M30"), std::string::npos) << text.substr(0, 400);
  testsupport::expect_golden(std::filesystem::path(KARATOOL_TEST_FIXTURES) / "wizard" / (golden + ".nc"), text);
  const std::string interpreter = testsupport::rs274();
  if (interpreter.empty()) GTEST_SKIP() << "rs274 (Debian package linuxcnc-uspace) is not installed";
  std::string log;
  EXPECT_EQ(testsupport::interpret_nc(interpreter, nc, dir.path(), &log), 0) << log;
}

TEST(KaratoolScript, FromTheRingToAnNcFile) { RingToNcFile("one-side", "", "", 1, {"Percorso lato 1 - Ut. 1"}); }

TEST(KaratoolScript, FrontAndBackWithTwoToolsToAnNcFile) {
  RingToNcFile("front-and-back", Click(type::kFrontBack),
               Click(tool::kTwoTools) + Click(tool::kSelect2) + Click(tool::kGrade2Custom) +
                   Text(tool::kStepover2, "0.5"),
               2,
               {"Percorso lato 1 - Ut. 1", "Percorso lato 1 - Ut. 2", "Percorso lato 2 - Ut. 1",
                "Percorso lato 2 - Ut. 2"});
}

TEST(KaratoolScript, RotaryWithTwoToolsToAnNcFile) {
  RingToNcFile("rotary", Click(type::kTypeRotary),
               Click(tool::kTwoTools) + Click(tool::kSelect2) + Click(tool::kGrade2Custom) +
                   Text(tool::kStepover2, "0.5"),
               2, {"Percorso rotativo - Ut. 1", "Percorso rotativo - Ut. 2"},
               Text(placement::kYValue, "90") + Click(placement::kApplyY), 1);
}

// A tool step's acts: two tools of the database, each with a typed stepover, and Next.
const std::string kTwoBallTools = Click(tool::kSelect1) + Click(tool::kGrade1Custom) + Text(tool::kStepover1, "0.5") +
                                  Click(tool::kTwoTools) + Click(tool::kSelect2) + Click(tool::kGrade2Custom) +
                                  Text(tool::kStepover2, "0.5") + Click(IDC_STEP_NEXT) + kToolDialogOk + kToolDialogOk;

// Rings of styles 1 and 2: both faces with two tools, then the rotary part (style 1
// with both tools, style 2 with the second face tool), for the rotary mill.
TEST(KaratoolScript, RingsWithTwoFacesToAnNcFile) {
  const struct {
    int styleRadio;
    const char* golden;
    std::vector<std::string> entries;
  } cases[] = {
      {type::kRingPartial,
       "ring-style-1",
       {"Percorso lato 1 - Ut. 1", "Percorso lato 2 - Ut. 1", "Percorso lato 1 - Ut. 2", "Percorso lato 2 - Ut. 2",
        "Percorso rotativo - Ut. 1", "Percorso rotativo - Ut. 2"}},
      {type::kRingFull,
       "ring-style-2",
       {"Percorso lato 1 - Ut. 1", "Percorso lato 2 - Ut. 1", "Percorso lato 1 - Ut. 2", "Percorso lato 2 - Ut. 2",
        "Percorso rotativo - Ut. 1"}},
  };
  const std::string steps = Dialog(kRingStockForm) + Turns(3) + Click(IDC_STEP_NEXT) + Dialog(kRingToolForm) +
                            Turns(4) + kTwoBallTools + Dialog(kToolForm) + Turns(5) + Click(IDC_STEP_NEXT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.styleRadio);
    // At the golden files' settings (a 1 mm raster, the band's faces a raster step above
    // the supports) the face finishing passes cut the faces too: the calculation has
    // nothing to warn of.
    RingToNcFile(c.golden, Click(type::kTypeRing) + Click(c.styleRadio), "", 0, c.entries,
                 "message ok contains \"non sembra correttamente ruotato\"\n" + Text(placement::kYValue, "90") +
                     Click(placement::kApplyY),
                 1, steps, 6);
  }
}

// A ring of style 0: the rotary part alone, in its tube stock, with two tools.
TEST(KaratoolScript, RingOfStyleZeroToAnNcFile) {
  const std::string steps = Dialog(kTubeStockForm) + Turns(3) + Click(IDC_STEP_NEXT) + Dialog(kToolForm) + Turns(4) +
                            kTwoBallTools;
  RingToNcFile("ring-style-0", Click(type::kTypeRing) + Click(type::kRingRotary), "", 0,
               {"Percorso rotativo - Ut. 1", "Percorso rotativo - Ut. 2"},
               "message ok contains \"non sembra correttamente ruotato\"\n" + Text(placement::kYValue, "90") +
                   Click(placement::kApplyY),
               1, steps);
}

}  // namespace
