// The preferences dialog: reading the settings file, the unit switch, the raster
// resolution's limits, OK writing the file and the settings in memory.
#include "app/dialogs/preferences_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/mesh/mesh_state.h"
#include "model/cam_settings.h"
#include "model/document.h"
#include "platform/win/profile.h"
#include "tests/app/dialogs/edit_dialogs_fixture.h"
#include "tests/support/clean_mesh.h"
#include "tests/support/clean_model.h"

namespace {

using namespace preferences;

// Runs the preferences dialog on scripted input and compares its fields, the settings file and the
// settings in memory. The fixture resets the global state and installs a hook that notes the unit
// it is given in this variable, where -1 means it was not called; TearDown removes the hook. A
// test that needs a settings file writes it with write_ini before creating the dialog, queues its
// steps, then calls DoModal. Checks on the file go through value, which reads single keys back.
int g_stepUnits = -1;

class PreferencesTest : public testsupport::EditDialogTest {
 protected:
  void SetUp() override {
    testsupport::ResetAllState();
    g_stepUnits = -1;
    CPreferencesDlg::SetModelStepUnitsHook([](int units) { g_stepUnits = units; });
  }
  void TearDown() override {
    CPreferencesDlg::SetModelStepUnitsHook(nullptr);
    EditDialogTest::TearDown();
  }
  std::string ini() const { return folder.file("KaratoolCAM.INI"); }
  void write_ini(const std::string& text) { testsupport::write_bytes(ini(), text); }
  std::string value(const char* section, const char* key) {
    // The fallback text makes a missing key differ from one that is present but empty.
    return win::profile_get_string(ini(), section, key, "<none>", 125);
  }
  // Returns the texts in the order of the ids, so an expected list has to follow the same order.
  std::vector<std::string> Texts(ui::Window& w, std::initializer_list<int> ids) {
    std::vector<std::string> v;
    for (int id : ids) v.push_back(w.text(id));
    return v;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> v;
    for (const ui::MessageRecord& m : script.messages()) v.push_back(m.text);
    return v;
  }
};

const std::string kRasterMm = "In millimetri, il valore di rasterizzazione deve essere compreso tra 1 e 99";
const std::string kRasterInches = "In pollici, il valore di discretizzazione deve essere compreso tra 1 e 2500";

TEST_F(PreferencesTest, WithoutASettingsFileShowsTheDefaults) {
  std::vector<std::string> shown;
  // The flags start at the opposite of what is expected, so a script step that never ran makes the
  // test fail.
  int units = 0, optimize = 0, fixed = 1, normals = 1, subdivide = 1;
  bool clearanceOn = true, degreesOn = true;
  CPreferencesDlg dlg;
  script.on_dialog(kTemplate)
      .then([&](ui::Window& w) {
        shown = Texts(w, {kStartDist, kFixedClearHt, kTolerance, kMargin, kDegrees, kRasterPixs, kFinishStock, kFine,
                          kMedium, kCourse});
        units = w.checked_radio(kInches, kMillimetres);
        optimize = w.check(kOptimize);
        fixed = w.check(kUseFixedClearHt);
        normals = w.check(kFixNormals);
        subdivide = w.check(kSubDivide);
        // Joined with "or", because one control left enabled is already an error; the test with
        // the checks set uses "and" instead.
        clearanceOn = w.enabled(kFixedClearHt) || w.enabled(kFixedClearHtLabel);
        degreesOn = w.enabled(kDegrees) || w.enabled(kDegreesLabel) || w.enabled(kDegreesUnit);
      })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_EQ(shown, (std::vector<std::string>{"0.100", "10.0", "0.001", "0.100", "2.000", "25", "0.000", "0.04", "0.12",
                                             "0.25"}));
  EXPECT_EQ(units, kInches);
  EXPECT_EQ(optimize, 1);
  EXPECT_EQ(fixed, 0);
  EXPECT_EQ(normals, 0);
  EXPECT_EQ(subdivide, 0);
  EXPECT_FALSE(clearanceOn);
  EXPECT_FALSE(degreesOn);
  // Cancel writes nothing.
  EXPECT_FALSE(std::filesystem::exists(ini()));
}

TEST_F(PreferencesTest, ChecksReadAnyNonZeroAsSetAndEnableTheirFields) {
  // Odd values on purpose: 7, -1 and 2 must each show as a plain checked box, and 0 as unchecked.
  write_ini(
      "[PARAMETERS]\r\nUnits=1\r\nUseFixedClearHt=7\r\nFixSurfNormals=-1\r\nOptimizeToolPath=0\r\n"
      "[MESH]\r\nSubDivideMesh=2\r\nDegrees=5\r\n");
  int units = 0, fixed = 0, normals = 0, subdivide = 0, optimize = 1;
  bool clearanceOn = false, degreesOn = false, afterClearing = true;
  CPreferencesDlg dlg;
  script.on_dialog(kTemplate)
      .then([&](ui::Window& w) {
        units = w.checked_radio(kInches, kMillimetres);
        fixed = w.check(kUseFixedClearHt);
        normals = w.check(kFixNormals);
        subdivide = w.check(kSubDivide);
        optimize = w.check(kOptimize);
        clearanceOn = w.enabled(kFixedClearHt) && w.enabled(kFixedClearHtLabel);
        degreesOn = w.enabled(kDegrees) && w.enabled(kDegreesLabel) && w.enabled(kDegreesUnit);
      })
      .click(kUseFixedClearHt)
      .click(kSubDivide)
      .then([&](ui::Window& w) {
        // The two clicks before this clear the boxes read as set, and the labels and units must go
        // off together with their fields.
        afterClearing = w.enabled(kFixedClearHt) || w.enabled(kFixedClearHtLabel) || w.enabled(kDegrees) ||
                        w.enabled(kDegreesLabel) || w.enabled(kDegreesUnit);
      })
      .cancel();
  dlg.DoModal();
  EXPECT_EQ(units, kMillimetres);
  EXPECT_EQ(fixed, 1);
  EXPECT_EQ(normals, 1);
  EXPECT_EQ(subdivide, 1);
  EXPECT_EQ(optimize, 0);
  EXPECT_TRUE(clearanceOn);
  EXPECT_TRUE(degreesOn);
  EXPECT_FALSE(afterClearing);
}

TEST_F(PreferencesTest, SwitchingUnitsConvertsEveryLength) {
  std::vector<std::string> mm, inches, again;
  CPreferencesDlg dlg;
  // The angle stands last: it is no length, so its text must stay 2.000 through every switch.
  const auto ids = {kStartDist,   kTolerance, kFixedClearHt, kMargin, kRasterPixs,
                    kFinishStock, kFine,      kMedium,       kCourse, kDegrees};
  script.on_dialog(kTemplate)
      .click(kMillimetres)
      .then([&](ui::Window& w) { mm = Texts(w, ids); })
      .click(kMillimetres)  // already selected: nothing changes
      .then([&](ui::Window& w) { again = Texts(w, ids); })
      .click(kInches)
      .then([&](ui::Window& w) { inches = Texts(w, ids); })
      .cancel();
  dlg.DoModal();
  // 0.1 in = 2.54 mm, 0.001 in = 0.0254 mm, 10 in = 254 mm, 25 points per inch = 0.98 per mm.
  EXPECT_EQ(mm, (std::vector<std::string>{"2.5400", "0.0254", "254.0000", "2.5400", "1", "0.0000", "1.0160", "3.0480",
                                          "6.3500", "2.000"}));
  EXPECT_EQ(again, mm);
  // Back in inches, start distance and clearance height show four decimals and the other lengths
  // six; in millimetres they all show four. The raster resolution is a whole number in both units.
  EXPECT_EQ(inches, (std::vector<std::string>{"0.1000", "0.001000", "10.0000", "0.100000", "25", "0.000000", "0.040000",
                                              "0.120000", "0.250000", "2.000"}));
}

TEST_F(PreferencesTest, RasterResolutionOutsideTheUnitsLimitsIsRefusedWhenLeft) {
  struct Case {
    bool metric;
    const char* typed;
    bool refused;
  };
  // Both ends of each range are accepted: 1 and 99 in millimetres, 1 and 2500 in inches. The
  // values just outside are refused, as are a negative number and plain text.
  const Case cases[] = {
      {true, "0", true},     {true, "100", true}, {true, "1", false},     {true, "99", false}, {false, "0", true},
      {false, "2501", true}, {false, "1", false}, {false, "2500", false}, {false, "-5", true}, {false, "abc", true},
  };
  for (const Case& c : cases) {
    // 40 lies inside both ranges, so it can serve in either unit as the value put back after a
    // refusal.
    write_ini(c.metric ? "[PARAMETERS]\r\nUnits=1\r\nRasterPixs=40\r\n" : "[PARAMETERS]\r\nRasterPixs=40\r\n");
    // A backend of its own for each case, so its messages are counted from zero.
    ui::ScriptedBackend local;
    ui::BackendScope scope(local);
    std::string shown;
    int focus = 0;
    CPreferencesDlg dlg;
    // Moving the focus to another field is what sets off the check here; OK is not pressed.
    local.on_dialog(kTemplate)
        .set_text(kRasterPixs, c.typed)
        .focus(kFine)
        .then([&](ui::Window& w) {
          shown = w.text(kRasterPixs);
          focus = w.focus();
        })
        .cancel();
    dlg.DoModal();
    const std::string message = c.metric ? kRasterMm : kRasterInches;
    ASSERT_EQ(local.messages().size(), c.refused ? 1u : 0u) << c.typed;
    if (c.refused) {
      EXPECT_EQ(local.messages()[0].text, message);
      EXPECT_EQ(local.messages()[0].style, win::MB_OK);
    }
    EXPECT_EQ(shown, c.refused ? "40" : c.typed) << c.metric << " " << c.typed;
    // A refusal pulls the focus back to the raster field, while an accepted value lets it go on.
    EXPECT_EQ(focus, c.refused ? kRasterPixs : kFine);
    EXPECT_TRUE(local.problems().empty());
  }
}

TEST_F(PreferencesTest, OkChecksTheRasterResolutionItWasNeverLeft) {
  CPreferencesDlg dlg;
  std::string shown;
  bool open = false;
  // OK follows the typed 0 with no change of focus scripted between them, so the check has to
  // happen on OK as well.
  script.on_dialog(kTemplate)
      .click(kMillimetres)
      .set_text(kRasterPixs, "0")
      .ok()
      .then([&](ui::Window& w) {
        open = w.is_open();
        shown = w.text(kRasterPixs);
      })
      .cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_TRUE(open);
  EXPECT_EQ(Messages(), std::vector<std::string>{kRasterMm});
  // The value converted to millimetres is the one put back.
  EXPECT_EQ(shown, "1");
  EXPECT_FALSE(std::filesystem::exists(ini()));
  // Neither the unit switch nor the refused OK reaches the settings in memory, which keep 25
  // points per inch.
  EXPECT_EQ(g_camSettings.RasterPixs, 25.0);
}

TEST_F(PreferencesTest, OkWritesEveryKeyAndTakesTheSettingsOver) {
  // Exists before the dialog runs, because OK also has to pass the start distance on to the
  // document.
  CKaratoolDoc doc;
  CPreferencesDlg dlg;
  script.on_dialog(kTemplate)
      .click(kMillimetres)
      .click(kUseFixedClearHt)
      .set_text(kFixedClearHt, "30")
      .set_text(kRasterPixs, "4")
      .click(kOptimize)
      .click(kFixNormals)
      .click(kSubDivide)
      .set_text(kDegrees, "3.5")
      .set_text(kTolerance, "0")
      .ok();
  EXPECT_EQ(dlg.DoModal(), win::IDOK);
  EXPECT_EQ(value("PARAMETERS", "Units"), "1");
  // The default 0.1 inch, converted by the click on millimetres and written as the field shows it.
  // Typed fields are written as typed, so 30 gets no decimals.
  EXPECT_EQ(value("PARAMETERS", "StartDist"), "2.5400");
  EXPECT_EQ(value("PARAMETERS", "UseFixedClearHt"), "1");
  EXPECT_EQ(value("PARAMETERS", "FixedClearHt"), "30");
  EXPECT_EQ(value("PARAMETERS", "RasterPixs"), "4");
  EXPECT_EQ(value("PARAMETERS", "OptimizeToolPath"), "0");
  EXPECT_EQ(value("PARAMETERS", "FixSurfNormals"), "1");
  EXPECT_EQ(value("MESH", "SubDivideMesh"), "1");
  EXPECT_EQ(value("MESH", "Degrees"), "3.5");
  EXPECT_EQ(value("Stepover", "Course"), "6.3500");
  // The hook receives the new unit, in the same numbering as the Units key.
  EXPECT_EQ(g_stepUnits, 1);
  const CamSettings& s = g_camSettings;
  EXPECT_EQ(g_units, 1);
  EXPECT_EQ(doc.m_startDist, 2.54);
  EXPECT_EQ(s.UseFixedClearHt, 1);
  EXPECT_EQ(s.FixedClearHt, 30.0);
  EXPECT_EQ(s.RasterPixs, 4.0);
  // Derived from the resolution: 4 points per millimetre give a step of 1/4.
  EXPECT_EQ(s.rasterStep, 0.25);
  EXPECT_EQ(g_bOptimizeToolPath, 0);
  EXPECT_EQ(s.FixSurfNormals, 1);
  EXPECT_EQ(s.SubDivideMesh, 1);
  EXPECT_EQ(s.Degrees, 3.5);
  EXPECT_EQ(s.StepoverCourse, 6.35);
  EXPECT_EQ(s.RotaryOffset, 2.54);
  // A tolerance of 0 stands in the file as typed; memory keeps the default the next
  // reading of the file would give.
  EXPECT_EQ(value("PARAMETERS", "Tolerance"), "0");
  EXPECT_EQ(s.Tolerance, 0.001);
}

TEST_F(PreferencesTest, AFileThatCannotBeWrittenIsReportedAndNothingIsTakenOver) {
  std::filesystem::create_directory(ini());  // a folder where the file should be
  CPreferencesDlg dlg;
  bool open = false;
  // Millimetres are chosen so that there is a change which the failed write has to hold back.
  script.on_dialog(kTemplate).click(kMillimetres).ok().then([&](ui::Window& w) { open = w.is_open(); }).cancel();
  EXPECT_EQ(dlg.DoModal(), win::IDCANCEL);
  EXPECT_TRUE(open);
  ASSERT_EQ(script.messages().size(), 1u);
  // Position 0 means the message starts with this text; whatever follows the path is left open.
  EXPECT_EQ(script.messages()[0].text.find("Impossibile aggiornare il file delle impostazioni:\n" + ini()), 0u);
  // The unit is still inches and the hook was never called, so the write comes before anything is
  // taken over.
  EXPECT_EQ(g_units, 0);
  EXPECT_EQ(g_stepUnits, -1);
}

}  // namespace
