// The plug-in's machining wizard run whole in kthost by scripts: the chooser, every
// page of the chosen sheet, the calculation and an NC file written from the post page,
// in a millimetre host and an inch host.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/common/tool_dialog.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "platform/ui/sheet.h"
#include "platform/win/message_box.h"
#include "resources/ktrhino/resources.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/blocking_fifo.h"
#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;
using namespace ktrhino;
using plugintest::Choose;
using plugintest::Click;
using plugintest::Dialog;
using plugintest::Expect;
using plugintest::Text;

// Next and Finish of a sheet.
const std::string kNext = Click(ui::kNextId);
const std::string kFinish = Click(ui::kFinishId);

struct Kind {
  const char* name;
  std::string choice;  // the chooser's clicks
  const char* title;   // the sheet
  int pages;
  bool turnRing;  // the ring stands along X after a turn about Y
  int odTools;    // tools chosen on the OD page (ring style 1 takes the face tool)
  bool rotary;    // the file turns the A axis
};

const Kind kKinds[] = {
    {"three_axis_one_side", "", "3 Axis Wizard", 5, false, 1, false},
    {"three_axis_two_sides", Click(IDC_TWO_SIDES), "3 Axis Wizard", 5, false, 1, false},
    {"rotary", Click(IDC_ROTARY_MILLING), "Rotary Wizard", 5, true, 1, true},
    {"ring_tube", Click(IDC_RING_MILLING) + Click(IDC_RING_STYLE_0), "Ring Tube Wizard", 5, true, 1, true},
    {"ring_three_sided", Click(IDC_RING_MILLING) + Click(IDC_RING_STYLE_1), "3-Sided Ring Wizard", 6, true, 0, false},
    {"ring_two_setups", Click(IDC_RING_MILLING) + Click(IDC_RING_STYLE_2), "Ring Tube Wizard", 6, true, 1, false},
};

// OK and Cancel of a dialog, Cancel of a sheet.
const std::string kOk = Click(win::IDOK);
const std::string kCancel = Click(win::IDCANCEL);

// A new ball tool defined in the tool dialog.
const std::string kToolDialog = [] {
  using namespace tool_dialog;
  return Dialog(kTemplate) + Choose(kType, 0) + Click(kCreateNew) + Text(kDescription, "Ball 1") +
         Text(kFluteLength, "10") + Text(kBodyDiameter, "1") + Text(kCornerRadius, "0.5") + Text(kToolNumber, "1") +
         Text(kFlutes, "2") + Text(kFeed, "100") + Text(kSpeed, "10000") + kOk;
}();
// The tool dialog answered with the tool it shows.
const std::string kSameTool = Dialog(tool_dialog::kTemplate) + kOk;
// The job list's OK.
const std::string kJobListOk = Dialog(post_job_dialogs::kJobsTemplate) + kOk;

// Expectations of the lines of a combo or list box, from line `first`.
std::string Lines(int id, const std::vector<std::string>& lines, int first) {
  std::string s;
  for (std::size_t k = 0; k < lines.size(); ++k)
    s += scriptlines::Line("expect", id,
                           " line " + std::to_string(first + static_cast<int>(k)) + " \"" + lines[k] + "\"");
  return s;
}

// The caption of page i (from 1) of n: the placement page has its own control.
std::string Step(int i, int n) {
  const int id = i == 1 ? IDC_PLACEMENT_CAPTION : IDC_STEP_CAPTION;
  return Expect(id, "Step " + std::to_string(i) + " of " + std::to_string(n));
}

// The placement of a ring sheet: the ring turned about Y, its axis along X.
const std::string kTurnAboutY = Text(IDC_Y_VALUE, "90") + Click(IDC_APPLY_Y);

// The whole run of a kind: every page in turn, the first pass written to `nc`. The
// band is 20.9 host units across: in an inch host a ring tube is cut from a band
// scaled to 0.836 in, in a tube of 1 in (no tube holds a ring of 20.9 in).
std::string Script(const Kind& k, const std::string& nc, bool inches = false) {
  const int n = k.pages;
  const bool tube = std::string(k.title) == "Ring Tube Wizard" && n == 5;
  std::string s = Dialog(IDD_WIZARD_TYPE) + k.choice + kOk + "dialog \"" + k.title + "\"\n";
  s += Step(1, n);
  if (k.turnRing) s += kTurnAboutY;
  if (tube && inches) s += Click(IDC_SCALE) + Text(IDC_X_VALUE, "0.04") + Click(IDC_APPLY_X);
  s += kNext;
  s += Step(2, n);
  if (tube && inches) s += Text(IDC_TUBE_DIAMETER, "1.0");
  s += kNext;
  s += Step(3, n);
  int tools = k.odTools;
  if (n == 6) {  // the face tools, then the OD page
    s += Click(IDC_SELECT_TOOL1) + kNext;
    s += Step(4, n);
    ++tools;
  }
  for (int i = 0; i < k.odTools; ++i) s += Click(IDC_SELECT_TOOL1);
  s += kNext;
  s += Step(n - 1, n);
  s += Click(IDC_CALCULATE) + Lines(IDC_TOOLPATH, {"Hide Toolpath"}, 0) + kNext;
  s += Step(n, n);
  s += Choose(IDC_OPERATIONS, 0) + Click(IDC_CREATE_CNC_FILE) + kFinish;
  for (int i = 0; i < tools; ++i) s += kToolDialog;
  return s + kJobListOk + "file \"" + nc + "\"\n";
}

std::string ReadText(const std::string& path) { return testsupport::read_bytes(path); }

// The A words of an NC file (an "A" after a line start, a blank or a G-word, followed by
// a number), sorted, each once.
std::vector<double> AWords(const std::string& text) {
  std::vector<double> as;
  for (std::size_t at = text.find('A'); at != std::string::npos; at = text.find('A', at + 1)) {
    if (at > 0 && std::string("\n 0").find(text[at - 1]) == std::string::npos) continue;
    char* end = nullptr;
    const double a = std::strtod(text.c_str() + at + 1, &end);
    if (end != text.c_str() + at + 1) as.push_back(a);
  }
  std::sort(as.begin(), as.end());
  as.erase(std::unique(as.begin(), as.end()), as.end());
  return as;
}

// The environment of a scripted kthost in `dir`. Mesa's offscreen driver keeps the
// buffers it attaches for the life of the process: the leak checker of a sanitizer
// build is told so.
std::vector<std::string> HostEnvironment(const testsupport::TempDir& dir) {
  testsupport::write_bytes(dir.file("lsan.supp"), "leak:libOSMesa.so\n");
  return {"HOME=" + dir.folder(), "KARATOOL_UI_SCRIPT=" + dir.file("run.ui"),
          "LSAN_OPTIONS=suppressions=" + dir.file("lsan.supp")};
}

// A plug-in folder with the library and the test machines, and kthost run in it on the
// band.
template <class Base>
class KthostFolder : public Base {
 protected:
  void SetUp() override {
    fs::create_symlink(KTRHINO_PATH, dir.file("KTRhino.so"));
    fs::copy(std::string(KARATOOL_TEST_FIXTURES) + "/post/program", dir.folder(), fs::copy_options::recursive);
  }
  testsupport::ProgramRun Run(const std::string& script, const char* units, const std::vector<std::string>& runs) {
    testsupport::write_bytes(dir.file("run.ui"), script);
    std::vector<std::string> args{"--units", units, "--folder", dir.folder(), dir.file("KTRhino.so"), band};
    for (const std::string& r : runs) {
      args.emplace_back("--run");
      args.push_back(r);
    }
    return testsupport::run_program(KTHOST_PATH, args, HostEnvironment(dir), std::chrono::seconds(300));
  }
  testsupport::TempDir dir;
  const std::string band = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";
};

using WizardKthost = KthostFolder<::testing::TestWithParam<std::tuple<Kind, const char*>>>;

TEST_P(WizardKthost, RunsTheSheetAndWritesTheNcFile) {
  const auto& [kind, units] = GetParam();
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"),
                           plugintest::SettingsText(std::string(units) == "mm" ? UNITS_MM : UNITS_INCH));
  const std::string nc = dir.file("ring.nc");
  const testsupport::ProgramRun run = Run(Script(kind, nc, std::string(units) == "in"), units, {"Karatool"});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadText(nc);
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("M06"), std::string::npos) << "a tool change";
  EXPECT_EQ(text.find("\nA") != std::string::npos || text.find("G0A") != std::string::npos, kind.rotary)
      << text.substr(0, 400);
}

// A pipe chosen as the NC file (its replacement confirmed) is refused with a message
// (the script checks it) and stays a pipe.
TEST(WizardKthostRuns, APipeChosenAsTheNcFileIsRefused) {
  testsupport::TempDir dir;
  fs::create_symlink(KTRHINO_PATH, dir.file("KTRhino.so"));
  fs::copy(std::string(KARATOOL_TEST_FIXTURES) + "/post/program", dir.folder(), fs::copy_options::recursive);
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
  testsupport::BlockingFifo fifo(dir.path() / "p.nc");
  ASSERT_TRUE(fifo.made());
  testsupport::write_bytes(dir.file("run.ui"), Script(kKinds[0], fifo.path()) +
                                                   "message yes\nmessage ok contains \"not a regular file\"\n");
  const std::string band = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";
  const testsupport::ProgramRun run = testsupport::run_program(KTHOST_PATH,
                                                               {"--units", "mm", "--folder", dir.folder(),
                                                                dir.file("KTRhino.so"), band, "--run", "Karatool"},
                                                               HostEnvironment(dir), std::chrono::seconds(300));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_FALSE(fifo.was_opened());
  EXPECT_EQ(fs::symlink_status(fifo.path()).type(), fs::file_type::fifo);
}

INSTANTIATE_TEST_SUITE_P(Sheets, WizardKthost,
                         ::testing::Combine(::testing::ValuesIn(kKinds), ::testing::Values("mm", "in")),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// A ring style 1 run leaves its angle window behind; the next run of a ring tube
// machines the whole circumference all the same.
TEST(WizardKthostRuns, ATubeAfterAPartialRotaryRingTurnsAllTheWayRound) {
  testsupport::TempDir dir;
  fs::create_symlink(KTRHINO_PATH, dir.file("KTRhino.so"));
  fs::copy(std::string(KARATOOL_TEST_FIXTURES) + "/post/program", dir.folder(), fs::copy_options::recursive);
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
  const std::string band = std::string(KARATOOL_TEST_FIXTURES) + "/band-binary.stl";
  auto run = [&](const std::string& script, int times) {
    testsupport::write_bytes(dir.file("run.ui"), script);
    std::vector<std::string> args{"--units", "mm", "--folder", dir.folder(), dir.file("KTRhino.so"), band};
    for (int i = 0; i < times; ++i) {
      args.emplace_back("--run");
      args.emplace_back("Karatool");
    }
    return testsupport::run_program(KTHOST_PATH, args, HostEnvironment(dir), std::chrono::seconds(300));
  };
  const Kind& partial = kKinds[4];
  const Kind& tube = kKinds[3];
  testsupport::ProgramRun r = run(Script(tube, dir.file("alone.nc")), 1);
  ASSERT_EQ(r.status, 0) << r.output;
  fs::remove(dir.file("Karatool.tdb"));
  r = run(Script(partial, dir.file("partial.nc")) + Script(tube, dir.file("after.nc")), 2);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string alone = ReadText(dir.file("alone.nc"));
  ASSERT_FALSE(alone.empty());
  const std::string after = ReadText(dir.file("after.nc"));
  EXPECT_TRUE(after == alone) << "the A axis starts where the partial ring left it";
  // The whole circumference: the passes start at 0 and go round with no gap wider than
  // the step between two passes, the gap from the last back to the first included.
  const std::vector<double> as = AWords(after);
  ASSERT_GE(as.size(), 3u);
  double step = 0;
  for (std::size_t i = 1; i < as.size(); ++i) step = std::max(step, as[i] - as[i - 1]);
  EXPECT_NEAR(as.front(), 0.0, 1e-3);
  EXPECT_LE(360.0 - as.back() + as.front(), step + 1e-3) << as.back();
  EXPECT_LT(step, 30.0);
}

using WizardKthostPages = KthostFolder<::testing::Test>;

// The placement of a ring sheet: the ring turned with its axis along X.
const std::string kTurnRing = kTurnAboutY + kNext;
// Both tools of a tool page, each chosen in the tool dialog.
const std::string kTwoTools = Click(IDC_TWO_TOOLS) + Click(IDC_SELECT_TOOL1) + Click(IDC_SELECT_TOOL2);

// A ring tube turned along X, one tool, its pass written to `nc`: the acts on the tube
// page, in the job list before its OK, and the blocks of the windows they open.
std::string TubeToNcFile(const std::string& tubePage, const std::string& jobList, const std::string& windows,
                         const std::string& nc) {
  return Dialog(IDD_WIZARD_TYPE) + Click(IDC_RING_MILLING) + Click(IDC_RING_STYLE_0) + kOk +
         "dialog \"Ring Tube Wizard\"\n" + kTurnRing + tubePage + kNext + Click(IDC_SELECT_TOOL1) + kNext +
         Click(IDC_CALCULATE) + kNext + Choose(IDC_OPERATIONS, 0) + Click(IDC_CREATE_CNC_FILE) + kFinish + kToolDialog +
         Dialog(post_job_dialogs::kJobsTemplate) + jobList + kOk + windows + "file \"" + nc + "\"\n";
}

// Rings of styles 1 and 2 with two tools on each tool page: the toolpath combo and the
// post page's list name the passes as the plug-in's calculation page does.
TEST_F(WizardKthostPages, RingStylesOneAndTwoNameTheirPasses) {
  struct Case {
    int style;
    const char* title;
    std::string odTools;
    int toolDialogs;
    std::vector<std::string> passes;
  };
  const Case cases[] = {
      {IDC_RING_STYLE_1,
       "3-Sided Ring Wizard",
       Click(IDC_TWO_TOOLS) + Click(IDC_SELECT_TOOL2),
       3,
       {"Left Toolpath - Tool 1", "Right Toolpath - Tool 1", "Left Toolpath - Tool 2", "Right Toolpath - Tool 2",
        "Rotary Toolpath - Tool 1", "Rotary Toolpath - Tool 2"}},
      {IDC_RING_STYLE_2,
       "Ring Tube Wizard",
       Click(IDC_SELECT_TOOL1),
       3,
       {"Left Toolpath - Tool 1", "Right Toolpath - Tool 1", "Left Toolpath - Tool 2", "Right Toolpath - Tool 2",
        "Rotary Toolpath"}},
  };
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    std::string script = Dialog(IDD_WIZARD_TYPE) + Click(IDC_RING_MILLING) + Click(c.style) + kOk + "dialog \"" +
                         c.title + "\"\n" + kTurnRing + kNext + kTwoTools + kNext + c.odTools + kNext +
                         Click(IDC_CALCULATE) + Lines(IDC_TOOLPATH, c.passes, 1) + kNext +
                         Lines(IDC_OPERATIONS, c.passes, 0) + kCancel;
    script += kToolDialog;  // "Ball 1" for every tool chosen
    for (int k = 1; k < c.toolDialogs; ++k) script += kSameTool;
    const testsupport::ProgramRun run = Run(script, "mm", {"Karatool"});
    EXPECT_EQ(run.status, 0) << run.output;
  }
}

// The job list's "Feedrates" and "Edit Tool": a plunge percentage of 50 and four flutes
// instead of two reach the NC file. The tool's feed is 100 per tooth at 10000 rpm: the
// cut runs at 100 x 4 x 10000, the plunge at half of it, full-depth cuts at the 10 %
// they keep; the tool is number 7.
TEST_F(WizardKthostPages, FeedratesAndToolOfTheJobListReachTheNcFile) {
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
  const std::string nc = dir.file("ring.nc");
  using namespace post_job_dialogs;
  const std::string script = TubeToNcFile("",
                                          Expect(kFeeds, "Feedrates") + Expect(kTools, "Edit Tool") + Click(kFeeds) +
                                              Choose(kJobList, 0) + Click(kTools),
                                          "dialog \"Post Settings\"\n" + Expect(kPlungePct, "10.0") +
                                              Text(kPlungePct, "50") + kOk + "dialog \"Edit Tool\"\n" +
                                              Expect(kFlutes, "2") + Text(kFlutes, "4") + Text(kToolNumber, "7") + kOk,
                                          nc);
  const testsupport::ProgramRun run = Run(script, "mm", {"Karatool"});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadText(nc);
  EXPECT_NE(text.find("T7 M06"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("F4000000.00"), std::string::npos) << "the cut";
  EXPECT_NE(text.find("F2000000.00"), std::string::npos) << "the plunge";
  EXPECT_NE(text.find("F400000.00"), std::string::npos) << "full depth";
}

// Cancel in the progress window ends the calculation: the combo holds "Hide Toolpath"
// alone and Next is refused; a new Calculate computes every pass.
TEST_F(WizardKthostPages, CancelInTheProgressWindowEndsTheCalculation) {
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
  const std::string script = Dialog(IDD_WIZARD_TYPE) + Click(IDC_RING_MILLING) + Click(IDC_RING_STYLE_2) + kOk +
                             "dialog \"Ring Tube Wizard\"\n" + kTurnRing + kNext + Click(IDC_SELECT_TOOL1) + kNext +
                             Click(IDC_SELECT_TOOL1) + kNext + Click(IDC_CALCULATE) +
                             Expect(IDC_TOOLPATH, "Hide Toolpath") + kNext +
                             "  message ok contains \"You must press the \\\"Calculate\\\" button\"\n" +
                             Expect(IDC_STEP_CAPTION, "Step 5 of 6") + Click(IDC_CALCULATE) +
                             Lines(IDC_TOOLPATH,
                                   {"Left Toolpath - Tool 1", "Right Toolpath - Tool 1", "Rotary Toolpath"}, 1) +
                             kCancel + Dialog(IDD_PROGRESS) +
                             Expect(IDC_PROGRESS_MESSAGE, "Creating Left Toolpath - Tool 1") + kCancel + kToolDialog +
                             kSameTool;
  const testsupport::ProgramRun run = Run(script, "mm", {"Karatool"});
  EXPECT_EQ(run.status, 0) << run.output;
}

// The rapids of a ring tube clear the tube, not the ring in it: the proposed 33 mm tube
// around the band (20.9 across) puts them StartDist 0.1 above its radius of 16.5, a
// 30 mm one 0.1 above 15.
TEST_F(WizardKthostPages, TheRapidHeightOfARingTubeClearsTheTube) {
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
  for (const auto& [typed, height] : {std::pair<std::string, const char*>{"", "16.6000"}, {"30", "15.1000"}}) {
    SCOPED_TRACE(typed);
    const std::string tube = typed.empty() ? Expect(IDC_TUBE_DIAMETER, "33.00") : Text(IDC_TUBE_DIAMETER, typed);
    const std::string script = Dialog(IDD_WIZARD_TYPE) + Click(IDC_RING_MILLING) + Click(IDC_RING_STYLE_0) + kOk +
                               "dialog \"Ring Tube Wizard\"\n" + kTurnRing + tube + kNext + Click(IDC_SELECT_TOOL1) +
                               kNext + Expect(IDC_RAPID_HEIGHT, height) + kCancel + kToolDialog;
    const testsupport::ProgramRun run = Run(script, "mm", {"Karatool"});
    EXPECT_EQ(run.status, 0) << run.output;
  }
}

// A margin set in the Preferences from the tube page shows there at once and is the
// one the rotary pass cuts with: the band, 4 wide, is cut 0.5 past each side.
TEST_F(WizardKthostPages, APreferencesMarginShowsOnTheTubePageAndIsCut) {
  testsupport::write_bytes(dir.file("KaratoolCAM.INI"), plugintest::SettingsText(UNITS_MM));
  const std::string nc = dir.file("ring.nc");
  const std::string script = TubeToNcFile(Expect(IDC_MARGIN, "0.10") + Click(IDC_PREFERENCES) +
                                              Expect(IDC_MARGIN, "0.50"),
                                          "", Dialog(preferences::kTemplate) + Text(preferences::kMargin, "0.5") + kOk,
                                          nc);
  const testsupport::ProgramRun run = Run(script, "mm", {"Karatool"});
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = ReadText(nc);
  double low = 0, high = 0;
  for (std::size_t at = text.find('X'); at != std::string::npos; at = text.find('X', at + 1)) {
    const double x = std::strtod(text.c_str() + at + 1, nullptr);
    low = std::min(low, x);
    high = std::max(high, x);
  }
  EXPECT_NEAR(low, -2.5, 1e-3);
  EXPECT_NEAR(high, 2.5, 1e-3);
}

}  // namespace
