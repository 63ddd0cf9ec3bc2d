// The plug-in's commands run by the host: the main command's mesh transfer and unit
// conversion, and the five small commands.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/post_dialogs/machine_dialogs.h"
#include "model/cam_settings.h"
#include "model/document.h"
#include "model/document_state.h"
#include "platform/gl/display_list_gl.h"
#include "platform/gl/offscreen_context.h"
#include "resources/ktrhino/resources.h"
#include "resources/ktrhino/wizard_ids.h"
#include "tests/plugin/plugin_fixture.h"

namespace {

using plugintest::PlugInTest;

constexpr double kInch = 25.4;

// A host document with one object for each way the selection can go: two with meshes, a surface
// without a render mesh, and a curve, which the selection filter must leave out. They are added
// before the plug-in is loaded, and a failed load in SetUp keeps the test body from running.
class MainCommandTest : public PlugInTest {
 protected:
  void SetUp() override {
    PlugInTest::SetUp();
    CRhinoDoc& doc = app.ActiveDoc();
    quads = doc.AddMeshObject(plugintest::QuadStrip(3), L"strip");
    mixed = doc.AddMeshObject(plugintest::MixedMesh(), L"mixed");
    surface = doc.AddObject(ON::surface_object, nullptr, L"no render mesh");
    curve = doc.AddObject(ON::curve_object, nullptr, L"curve");
    ASSERT_TRUE(Load());
  }
  // Hidden reaches the plug-in's own copy of a global, which is not the variable of the same name
  // linked into this test. As ids start at 1 with each run's document, the value also equals the
  // number of facets made.
  std::int32_t LastEntityId() { return Hidden<DocumentCounters>("g_documentCounters").nextEntityId; }

  const CRhinoObject *quads, *mixed, *surface, *curve;
};

TEST_F(MainCommandTest, EveryFaceOfTheChosenMeshesBecomesATriangleFacet) {
  AnswerAll();
  EXPECT_EQ(Run(L"Karatool"), 0);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].prompt, L"Select mesh, surface, or polysurface objects");
  EXPECT_EQ(requests[0].filter, 0x201028u);
  EXPECT_EQ(requests[0].minimum, 1);
  EXPECT_EQ(requests[0].maximum, 0) << "any number";
  // The surface is offered although it has no mesh; the curve is not.
  EXPECT_EQ(requests[0].candidates, (std::vector<const CRhinoObject*>{quads, mixed, surface}));
  // Ids from 1 over both meshes: 3 quads give 6 facets, the mixed mesh 2 + 2.
  EXPECT_EQ(LastEntityId(), 10);
  EXPECT_EQ(quads->RenderMesh()->QuadCount(), 3) << "the host's mesh is not changed";
  // Normals are needed for the facets, but working them out must not leave them in the host's
  // mesh.
  EXPECT_FALSE(quads->RenderMesh()->HasFaceNormals());
  EXPECT_EQ(Hidden<CKaratoolDoc*>("g_pDoc"), nullptr) << "the run's document is gone";

  // A new run starts from a new document: ids from 1 again.
  Answer(std::vector<const CRhinoObject*>{mixed});
  EXPECT_EQ(Run(L"Karatool"), 0);
  // The mixed mesh alone gives 1 + 2 + 1 = 4 facets; a counter carried over from the first run
  // would show 14.
  EXPECT_EQ(LastEntityId(), 4);
  EXPECT_EQ(app.CommandLine(),
            L"Select mesh, surface, or polysurface objects\n"
            L"Select mesh, surface, or polysurface objects\n");
  EXPECT_TRUE(script.messages().empty());
  // Each transfer is followed by the wizard chooser (dismissed here).
  EXPECT_EQ(script.opened_windows(), (std::vector<int>{ktrhino::IDD_WIZARD_TYPE, ktrhino::IDD_WIZARD_TYPE}));
}

TEST_F(MainCommandTest, RunsWithoutAMeshEndQuietly) {
  // No value stands for a cancelled selection, an empty list for one ended without a choice. Both
  // return 1. A chosen object without a mesh still counts as a finished command and returns 0,
  // though nothing was transferred.
  struct Case {
    const char* what;
    std::optional<std::vector<const CRhinoObject*>> answer;
    int result;
  } const cases[] = {
      {"cancelled", std::nullopt, 1},
      {"ended without objects", std::vector<const CRhinoObject*>{}, 1},
      {"objects without render meshes", std::vector<const CRhinoObject*>{surface}, 0},
  };
  for (const Case& c : cases) {
    Answer(c.answer);
    EXPECT_EQ(Run(L"Karatool"), c.result) << c.what;
    EXPECT_EQ(LastEntityId(), 0) << c.what;
    EXPECT_EQ(Hidden<CKaratoolDoc*>("g_pDoc"), nullptr) << c.what;
  }
  EXPECT_TRUE(script.messages().empty());
  // Without a facet the wizard chooser must not open either.
  EXPECT_TRUE(script.opened_windows().empty());
}

TEST_F(MainCommandTest, OtherUnitSystemsAreRefusedBeforeTheSelection) {
  AnswerAll();
  for (const ON::unit_system units : {ON::centimeters, ON::meters, ON::feet, ON::no_unit_system}) {
    app.NewDocument(units);
    // Cleared for each unit, so that the comparison sees the message of this run alone.
    app.ClearCommandLine();
    EXPECT_EQ(Run(L"Karatool"), 1) << units;
    EXPECT_EQ(app.CommandLine(), L"Karatool Error: Units are not set to millimeters or inches.\n") << units;
  }
  // An answer is ready for any selection, so the empty list shows that the unit was checked before
  // the host was asked.
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(Hidden<CKaratoolDoc*>("g_pDoc"), nullptr);
}

// The lengths and the raster density the run converts, as the plug-in holds them.
struct Converted {
  int units;
  double tolerance, rasterPixs, rasterStep, fixedClearHt, rotaryOffset, finishStock, fine, medium, course;
  double airUpFeed;  // feeds keep the file's values
};

// The values are matched to the fields of Converted by position, so a field added there must be
// added here at the same place.
Converted Read(const CamSettings& s) {
  return {s.units,       s.Tolerance,    s.RasterPixs,     s.rasterStep,     s.FixedClearHt, s.RotaryOffset,
          s.FinishStock, s.StepoverFine, s.StepoverMedium, s.StepoverCourse, s.AirUpFeed};
}

// The file's values (plugintest::SettingsText) times a length factor.
void ExpectScaled(const CamSettings& s, int units, double factor, const std::string& what) {
  const Converted c = Read(s);
  EXPECT_EQ(c.units, units) << what;
  EXPECT_DOUBLE_EQ(c.tolerance, 0.001 * factor) << what;
  // A density is divided by the factor where a length is multiplied: 25 per inch is about 0.984
  // per millimetre, and the step between pixels grows from 0.04 to 1.016.
  EXPECT_DOUBLE_EQ(c.rasterPixs, 25 / factor) << what;
  EXPECT_DOUBLE_EQ(c.rasterStep, factor / 25) << what;
  EXPECT_DOUBLE_EQ(c.fixedClearHt, 10 * factor) << what;
  EXPECT_DOUBLE_EQ(c.rotaryOffset, 0.1 * factor) << what;
  EXPECT_DOUBLE_EQ(c.finishStock, 0.01 * factor) << what;
  EXPECT_DOUBLE_EQ(c.fine, 0.04 * factor) << what;
  EXPECT_DOUBLE_EQ(c.medium, 0.12 * factor) << what;
  EXPECT_DOUBLE_EQ(c.course, 0.25 * factor) << what;
  EXPECT_DOUBLE_EQ(c.airUpFeed, 300) << what;
}

TEST_F(MainCommandTest, MillimetreHostWithAnInchFileAndBackConvertsFromTheFileEachRun) {
  // A reference to the plug-in's live settings, so each check below sees what the latest run left.
  // No selection is answered in this test, so the checks rest on the conversion and not on a
  // transfer.
  const CamSettings& s = Hidden<CamSettings>("g_camSettings");
  Run(L"Karatool");
  ExpectScaled(s, UNITS_MM, kInch, "first run in millimetres");
  EXPECT_EQ(s.settingsUnits, UNITS_INCH) << "the engine's unit stays as read";
  Run(L"Karatool");
  // Starting from the converted values again would turn the tolerance 0.001 into 0.64516 instead
  // of 0.0254.
  ExpectScaled(s, UNITS_MM, kInch, "second run in millimetres: converted once");
  app.NewDocument(ON::inches);
  Run(L"Karatool");
  // Exact inch values come back because the run starts from the file; dividing the millimetre
  // values back could leave rounding errors.
  ExpectScaled(s, UNITS_INCH, 1, "back in inches: the file's values");
  EXPECT_EQ(testsupport::read_bytes(File("KaratoolCAM.INI")), plugintest::SettingsText(UNITS_INCH))
      << "nothing written back";
}

TEST_F(MainCommandTest, SettingsFollowTheHostsUnitFromEitherUnit) {
  // The factor leads from the file's unit to the host's. A millimetre file in an inch host scales
  // by 1 / 25.4, so the clearance height 10 becomes about 0.394.
  struct Case {
    int fileUnits;
    ON::unit_system host;
    int units;
    double factor;
  } const cases[] = {
      {0, ON::millimeters, 1, kInch}, {0, ON::inches, 0, 1},          {1, ON::inches, 0, 1 / kInch},
      {1, ON::millimeters, 1, 1},     {2, ON::millimeters, 1, kInch},  // any other value reads as inches
  };
  for (const Case& c : cases) {
    // The file is rewritten while the plug-in stays loaded, so a case passes only if the run reads
    // the file anew.
    WriteSettings(c.fileUnits);
    app.NewDocument(c.host);
    Run(L"Karatool");
    ExpectScaled(Hidden<CamSettings>("g_camSettings"), c.units, c.factor,
                 "file " + std::to_string(c.fileUnits) + ", host " + std::to_string(c.host));
  }
}

// A display list that fills the picture with one colour.
void Fill(DisplayListRecord& rec, float r, float g, float b) {
  // With lighting off the colour reaches the picture as given. The square from -1 to 1 covers the
  // whole view as long as the matrices are the default ones.
  rec.disable(GlSwitch::lighting);
  rec.color(r, g, b);
  rec.begin(GlPrimitive::polygon);
  rec.vertex(-1, -1, 0), rec.vertex(1, -1, 0), rec.vertex(1, 1, 0), rec.vertex(-1, 1, 0);
  rec.end();
}

TEST_F(MainCommandTest, TheHostsContextAndCoreStayItsOwn) {
  // The host's view context is current while the command runs, with the host's own
  // list 1 in it; the host's own copy of the core has a document and a list 1 too.
  auto view = gl::OffscreenContext::create(8, 8);
  // OpenGL lists belong to a context, so the view must be current before any list is made or
  // drawn.
  ASSERT_TRUE(view && view->make_current());
  DisplayListStore viewLists;
  Fill(viewLists.compile(1), 0, 1, 0);
  // Drawn once before the run, so that the context holds a list 1 which the plug-in could delete
  // or replace.
  gl::call_list(1, viewLists);
  CKaratoolDoc hostDoc;
  // Red here and green in the view: if the two lists were mixed up, the pixel read below would
  // show it.
  Fill(g_displayLists.compile(1), 1, 0, 0);
  const std::uint64_t generation = g_displayLists.generation(1);

  AnswerAll();
  ASSERT_EQ(Run(L"Karatool"), 0);
  // The run must really have made its 10 facets, otherwise the checks that follow would pass
  // without proving anything.
  ASSERT_EQ(LastEntityId(), 10);

  EXPECT_EQ(g_pDoc, &hostDoc);
  // The plug-in counted to 10 in its own copy of the core while the counter on this side did not
  // move.
  EXPECT_EQ(g_nextEntityId, 0);
  // An unchanged generation shows that list 1 was not compiled again in the host's store.
  EXPECT_EQ(g_displayLists.generation(1), generation);
  ASSERT_TRUE(gl::current_context() == view.get());
  EXPECT_EQ(gl::IsList(1), GL_TRUE) << "the host's list was deleted";
  // The ground is cleared to white, so the three outcomes differ: green for the host's list, white
  // for a lost one, another colour for a replaced one.
  gl::ClearColor(1, 1, 1, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT);
  gl::CallList(1);
  const std::vector<std::uint8_t> px = view->read_pixels();
  EXPECT_EQ((std::vector<int>{px.at(0), px.at(1), px.at(2)}), (std::vector<int>{0, 255, 0}))
      << "the host's list was replaced";
  // The run's lists went with its document.
  EXPECT_EQ(Hidden<DisplayListStore>("g_displayLists").size(), 0u);
  view->done_current();
  // This store is global and outlives the test, so its list is removed for the tests that follow.
  g_displayLists.clear();
}

// ---- The small commands, each after a main-command run whose document is gone.

class SmallCommandTest : public MainCommandTest {
 protected:
  void SetUp() override {
    MainCommandTest::SetUp();
    AnswerAll();
    ASSERT_EQ(Run(L"Karatool"), 0);  // its wizard chooser opens and is dismissed
    // The chooser opened by the run above is counted here, so that Opened can leave it out.
    before_ = script.opened_windows().size();
  }
  std::string PostFolder() { return Folder() + "Post Processors/"; }
  // The windows the test's own commands opened.
  std::vector<int> Opened() const {
    const std::vector<int>& all = script.opened_windows();
    // The start is held to the size of the list, so a list shorter than the remembered count gives
    // an empty result and not a range that begins past its end.
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before_, all.size())), all.end()};
  }
  std::size_t before_ = 0;
};

TEST_F(SmallCommandTest, AboutShowsTheAboutBox) {
  // The script's steps run in order: the box is inspected while it is open, and the click then
  // closes it, which lets the command return.
  script.on_dialog(ktrhino::IDD_ABOUTBOX)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.caption(), "About Karatool");
        std::vector<std::string> texts;
        for (const ui::Control& c : w.controls())
          if (!c.text.empty()) texts.push_back(c.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"Karatool Rhino Plug-In Version 3.0", "Build 3.0.0.13", "OK"}));
        // The plug-in's icon drawn.
        EXPECT_EQ(w.picture(ktrhino::IDC_ABOUT_ICON), ktrhino::IDB_ICON);
        const ui::BitmapTemplate* icon = ui::find_bitmap(ktrhino::IDB_ICON);
        // Stops here when the icon is not found, since the next line reads through the pointer.
        ASSERT_NE(icon, nullptr);
        EXPECT_FALSE(ui::bitmap_pixels(*icon).empty());
      })
      .click(win::IDOK);
  EXPECT_EQ(Run(L"KTAbout"), 0);
  EXPECT_EQ(Opened(), std::vector<int>{ktrhino::IDD_ABOUTBOX});
}

TEST_F(SmallCommandTest, CycleTimeOfAFileTheUserPicks) {
  // 10 units at F10 after the start: one minute.
  testsupport::write_bytes(File("ring.nc"), "G1 F10 X0 Y0 Z0\r\nX10\r\n");
  script.answer_file(File("ring.nc"));
  EXPECT_EQ(Run(L"KTCycleTime"), 0);
  // A cancelled dialog is not silent in this command: it shows the message of a file that was not
  // found, and the command still returns 0.
  script.cancel_file();
  EXPECT_EQ(Run(L"KTCycleTime"), 0);
  ASSERT_EQ(script.file_requests().size(), 2u);
  EXPECT_EQ(script.file_requests()[0].filter, "*.* File (*.*)|*.*||");
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[0].text, "Cycle Time = 1.000000 mins.");
  EXPECT_EQ(script.messages()[1].text, "File not found!");
}

TEST_F(SmallCommandTest, MachineListInEnglish) {
  // The list shows the text of Desc, not the file name, so the two differ in this entry.
  testsupport::write_bytes(File("KaratoolPost.txt"), "[POST0]\r\nDesc=Bench mill\r\nFilename=bench.cfg\r\n");
  script.on_dialog(machine_dialogs::kListTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.caption(), "Machine List");
        EXPECT_EQ(w.item(machine_dialogs::kList, 0), "Bench mill");
        EXPECT_EQ(w.control(machine_dialogs::kAdd)->text, "Add");
        EXPECT_EQ(w.control(machine_dialogs::kRemove)->text, "Remove");
      })
      .cancel();
  EXPECT_EQ(Run(L"KTEditMachList"), 0);
  EXPECT_EQ(Opened(), std::vector<int>{machine_dialogs::kListTemplate});
}

TEST_F(SmallCommandTest, MachineConfigurationOfAFileInPostProcessors) {
  testsupport::write_bytes(PostFolder() + "bench.cfg", "[FILENAME]\r\nExtension=tap\r\n");
  // The answer names the full path, but the window's caption is the file's name alone.
  script.answer_file(PostFolder() + "bench.cfg");
  script.on_dialog(machine_dialogs::kConfigTemplate)
      .then([](ui::Window& w) {
        EXPECT_EQ(w.caption(), "bench.cfg");
        EXPECT_EQ(w.text(machine_dialogs::kExtension), "tap");
      })
      .cancel();
  EXPECT_EQ(Run(L"KTEditMachConfig"), 0);
  ASSERT_EQ(script.file_requests().size(), 1u);
  EXPECT_EQ(script.file_requests()[0].filter, "*.cfg File (*.cfg)|*.cfg||");
  EXPECT_EQ(script.file_requests()[0].folder, PostFolder());
  script.cancel_file();
  EXPECT_EQ(Run(L"KTEditMachConfig"), 0) << "a dismissed file dialog does nothing";
  // One window for two runs: the cancelled one opened no configuration dialog.
  EXPECT_EQ(Opened(), std::vector<int>{machine_dialogs::kConfigTemplate});
}

TEST_F(SmallCommandTest, MacroFileOpensInTheEditorAsOneArgument) {
  // The editor is the probe, which writes its arguments to the record file.
  testsupport::TempDir records;
  const std::string record = records.file("argv");
  const char* previous = std::getenv("VISUAL");
  // The text is copied because the pointer from getenv may no longer be valid once the variable is
  // set again.
  const std::string saved = previous ? previous : "";
  ::setenv("VISUAL", (std::string(LAUNCH_PROBE) + " " + record).c_str(), 1);
  // Spaces, quotes and a semicolon would split this name or start a second command if it went
  // through a shell unquoted.
  const std::string macro = PostFolder() + "bench \"mill\"; rm -rf x.mac";
  testsupport::write_bytes(macro, "MACRO START\r\n");
  script.answer_file(macro);
  EXPECT_EQ(Run(L"KTEditMachMacro"), 0);
  // Put back before the first ASSERT, since one that fails leaves the test and would pass the
  // probe on to later tests.
  previous ? ::setenv("VISUAL", saved.c_str(), 1) : ::unsetenv("VISUAL");

  ASSERT_EQ(script.file_requests().size(), 1u);
  EXPECT_EQ(script.file_requests()[0].filter, "*.mac File (*.mac)|*.mac||");
  EXPECT_EQ(script.file_requests()[0].folder, PostFolder());
  // The command does not wait for the editor, so the record may appear later; 500 waits of 10 ms
  // give it about five seconds.
  for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The value of VISUAL is split at its space into the program and its first argument, while the
  // macro's path stays whole as the last one. Each argument is recorded with a zero byte after it,
  // so a path cut in two would show.
  EXPECT_EQ(testsupport::read_bytes(record), std::string(LAUNCH_PROBE) + '\0' + record + '\0' + macro + '\0');
  EXPECT_TRUE(script.messages().empty());
}

}  // namespace
