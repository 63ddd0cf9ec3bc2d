/*
 * Checks how the machining settings are loaded from and written to KaratoolCAM.INI, and how tool
 * records change units. Each settings test works in a program folder of its own: it writes the
 * file, calls the loader and looks at the global settings and machining parameters that the loader
 * fills. Loading can also write, since a missing StartDist is added to the file, so several tests
 * compare the file's bytes before and after. The unit tests at the end need no file and work on a
 * single tool record.
 */
#include "model/cam_settings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "model/operation_params.h"
#include "platform/win/message_box.h"
#include "platform/win/profile.h"
#include "platform/win/program_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/clean_model.h"
#include "tests/support/program_folder.h"

namespace {

class SettingsTest : public testsupport::CleanStateTest {
 protected:
  void ini(const std::string& text) { testsupport::write_bytes(dir.file("KaratoolCAM.INI"), text); }
  std::string value(const char* section, const char* key) {
    return win::profile_get_string(dir.file("KaratoolCAM.INI"), section, key, "<none>", 125);
  }

  // Must be declared before dir, which is bound to it; members are initialised in this order.
  testsupport::ProgramFolder folder;
  const testsupport::TempDir& dir = folder.dir();
};

TEST_F(SettingsTest, MissingFileGivesTheDefaultsAndWritesStartDist) {
  g_camSettings.units = 1;  // whatever was there before
  const double startDist = LoadCamSettings();
  const CamSettings& s = g_camSettings;
  EXPECT_EQ(g_units, 0);
  EXPECT_EQ(g_settingsUnits, 0);
  EXPECT_EQ(startDist, 0.1);
  EXPECT_EQ(s.Tolerance, 0.001);
  EXPECT_EQ(s.RasterPixs, 25);
  // The step is the inverse of RasterPixs: 1 / 25.
  EXPECT_EQ(s.rasterStep, 0.04);
  EXPECT_EQ(s.StepoverFine, 0.040);
  EXPECT_EQ(s.StepoverMedium, 0.12);
  EXPECT_EQ(s.StepoverCourse, 0.25);
  EXPECT_EQ(s.FixedClearHt, 10.0);
  EXPECT_EQ(s.RotaryOffset, 0.1);
  EXPECT_EQ(s.Degrees, 2.0);
  EXPECT_EQ(s.AssembleGeoAccy, 0.001);
  EXPECT_EQ(s.OffsetPointCloseAccy, 0.0001);
  EXPECT_EQ(s.InAirFeed, 500.0);
  EXPECT_EQ(s.FullCutFeed, 75.0);
  EXPECT_EQ(s.DrillInFeed, 50.0);
  EXPECT_EQ(g_machiningParams.arcMaxRadius, 50.0);
  EXPECT_EQ(g_machiningParams.startDistance, 0.1);
  EXPECT_EQ(g_machiningParams.clearanceZ, 0.0);
  EXPECT_EQ(value("PARAMETERS", "StartDist"), "0.100");
}

TEST_F(SettingsTest, MillimetresWithoutStartDistWriteTwo) {
  ini("[PARAMETERS]\r\nUnits=1\r\n");
  const double startDist = LoadCamSettings();
  EXPECT_EQ(g_units, 1);
  EXPECT_EQ(g_settingsUnits, 1);
  EXPECT_EQ(g_machiningParams.startDistance, 2.0);
  EXPECT_EQ(startDist, 0.1);  // the first read's default
  EXPECT_EQ(value("PARAMETERS", "StartDist"), "2.000");
  // These two are the inch defaults times 25.4. The largest arc radius below is 1250, which is 25
  // times the inch value and not 25.4 times.
  EXPECT_EQ(g_camSettings.AssembleGeoAccy, 0.0254);
  EXPECT_EQ(g_camSettings.OffsetPointCloseAccy, 0.00254);
  EXPECT_EQ(g_machiningParams.arcMaxRadius, 1250.0);
}

TEST_F(SettingsTest, ValuesOfTheFileAreTaken) {
  // Holds a StartDist, without which the load would add one and the byte comparison at the end
  // would fail.
  ini("[PARAMETERS]\nUnits=1\nStartDist=1.5\nClearHgt=12.5\nDeviation=0.5\nFixSurfNormals=5\nCoreFile=core.stl\n"
      "RasterPixs=10\nAssembleGeoAccy=0.002\nUseFixedClearHt=1\nFixedClearHt=30\nRegFeed=90\n"
      "[MESH]\nSubDivideMesh=-2\nDegrees=5\n[Stepover]\nFine=0.05\nMedium=0.2\nCourse=0.4\n");
  const std::string before = testsupport::read_bytes(dir.file("KaratoolCAM.INI"));
  EXPECT_EQ(LoadCamSettings(), 1.5);
  const CamSettings& s = g_camSettings;
  EXPECT_EQ(g_machiningParams.startDistance, 1.5);
  EXPECT_EQ(g_machiningParams.clearanceZ, 12.5);
  // No key in the file is named after these two: with Deviation=0.5 they come out as 0.4 and 0.6.
  EXPECT_EQ(g_machiningParams.chordTolerance, 0.4);
  EXPECT_EQ(g_machiningParams.arcTolerance, 0.6);
  EXPECT_EQ(g_machiningParams.arcMinRadius, 0.5);
  EXPECT_EQ(g_machiningParams.arcMinLength, 0.5);
  // Flags are reduced to 0 or 1, so both 5 and -2 read as 1.
  EXPECT_EQ(s.FixSurfNormals, 1);
  EXPECT_EQ(s.SubDivideMesh, 1);
  EXPECT_EQ(g_strCoreFile.text, "core.stl");
  EXPECT_FALSE(g_strCoreFile.none);
  EXPECT_EQ(s.rasterStep, 0.1);
  // A value given in the file is taken as it stands; the millimetre default of 0.0254 applies only
  // when the key is missing.
  EXPECT_EQ(s.AssembleGeoAccy, 0.002);
  EXPECT_EQ(s.UseFixedClearHt, 1);
  EXPECT_EQ(s.FixedClearHt, 30);
  EXPECT_EQ(s.RegFeed, 90);
  EXPECT_EQ(s.Degrees, 5);
  EXPECT_EQ(s.StepoverFine, 0.05);
  EXPECT_EQ(s.StepoverMedium, 0.2);
  EXPECT_EQ(s.StepoverCourse, 0.4);
  // Nothing was missing, so nothing was written.
  EXPECT_EQ(testsupport::read_bytes(dir.file("KaratoolCAM.INI")), before);
}

TEST_F(SettingsTest, GridValuesTakeTheirDefaultWhenNotPositiveOrBeyondAnyNumber) {
  // Zero, a negative, no number, nothing at all, a number too large for a double, and one so small
  // that its inverse overflows. The last is positive and finite, so a plain check for > 0 would
  // let it through to 1 / RasterPixs.
  for (const char* bad : {"0", "-3", "abc", "", "1e400", "1e-320"}) {
    SCOPED_TRACE(bad);
    const std::string b = bad;
    ini("[PARAMETERS]\nStartDist=0.1\nTolerance=" + b + "\nRasterPixs=" + b + "\n[MESH]\nDegrees=" + b +
        "\n[Stepover]\nFine=" + b + "\nMedium=" + b + "\nCourse=" + b + "\n");
    // Gives each round the same start, so that a value left by the round before cannot pass for a
    // default.
    g_camSettings.reset();
    LoadCamSettings();
    const CamSettings& s = g_camSettings;
    EXPECT_EQ(s.Tolerance, 0.001);
    EXPECT_EQ(s.RasterPixs, 25);
    EXPECT_EQ(s.rasterStep, 0.04);
    EXPECT_EQ(s.Degrees, 2.0);
    EXPECT_EQ(s.StepoverFine, 0.040);
    EXPECT_EQ(s.StepoverMedium, 0.12);
    EXPECT_EQ(s.StepoverCourse, 0.25);
  }
}

TEST_F(SettingsTest, UnitsOtherThanZeroOrOneReadAsInches) {
  ini("[PARAMETERS]\nUnits=7\nStartDist=0.1\n");
  LoadCamSettings();
  EXPECT_EQ(g_units, 0);
  EXPECT_EQ(g_settingsUnits, 0);
}

// The program folder's settings are millimetres fit for a ring: a 0.05 mm raster, a
// 5 micrometre chord tolerance and a fine stepover of 0.08 mm (a 0.6 mm ball then
// leaves no reachable point of a signet's engraved head more than 0.02 mm proud; see
// bench/finish_quality_bench.cpp).
TEST_F(SettingsTest, ExampleSettingsAreMillimetres) {
  // Works on a copy, so a load that writes cannot change the shipped example.
  std::filesystem::copy_file(std::string(KARATOOL_SOURCE_DIR) + "/examples/KaratoolCAM.INI",
                             dir.file("KaratoolCAM.INI"));
  const std::string before = testsupport::read_bytes(dir.file("KaratoolCAM.INI"));
  // The example has to keep its CRLF line ends; the comparison at the end shows that loading
  // leaves them as they are.
  EXPECT_NE(before.find("\r\n"), std::string::npos);
  EXPECT_EQ(LoadCamSettings(), 2.0);
  const CamSettings& s = g_camSettings;
  EXPECT_EQ(g_units, 1);
  EXPECT_EQ(g_settingsUnits, 1);
  EXPECT_EQ(g_machiningParams.startDistance, 2.0);
  EXPECT_DOUBLE_EQ(s.Tolerance, 0.005);
  // 20 cells a millimetre: whole cells, as the preferences write it in millimetres
  // ("%.0f"), within their 1 to 99, so their own check on OK accepts the shipped value.
  EXPECT_DOUBLE_EQ(s.RasterPixs, 20);
  EXPECT_DOUBLE_EQ(s.rasterStep, 0.05);
  EXPECT_DOUBLE_EQ(s.RotaryOffset, 0.1 * 25.4);
  EXPECT_DOUBLE_EQ(s.StepoverFine, 0.08);
  EXPECT_DOUBLE_EQ(s.StepoverMedium, 0.15);
  EXPECT_DOUBLE_EQ(s.StepoverCourse, 0.4);
  EXPECT_EQ(s.Degrees, 2.0);
  EXPECT_EQ(s.AssembleGeoAccy, 0.0254);
  EXPECT_EQ(s.OffsetPointCloseAccy, 0.00254);
  EXPECT_EQ(s.AirUpFeed, 300.0);
  EXPECT_EQ(s.NoMatlFeed, 200.0);
  EXPECT_EQ(testsupport::read_bytes(dir.file("KaratoolCAM.INI")), before);
}

// A new document reloads the settings; a file it cannot update stays whole and the
// user hears why.
TEST_F(SettingsTest, SettingsFileThatCannotBeUpdatedIsLeftAndReported) {
  // StartDist is missing on purpose: it gives the load a reason to write, and so to run into the
  // file's mode.
  const std::string old = "[PARAMETERS]\r\nUnits=1\r\nTolerance=0.0254\r\n[Stepover]\r\nFine=1.0\r\n";
  struct Case {
    const char* what;
    mode_t mode;
    bool otherUser;
  } cases[] = {
      {"unreadable", 0200, true},
      {"read-only", 0444, false},
  };
  const std::string path = dir.file("KaratoolCAM.INI");
  ::chmod(dir.path().c_str(), 0777);
  // The folder was opened to all users above, so the mode of the file is what stands in the way,
  // not that of the folder.
  for (const Case& c : cases) {
    ini(old);
    ::chmod(path.c_str(), c.mode);
    // The message hook and any change of user stay in the child process and cannot affect later
    // tests.
    const int result = testsupport::run_in_child(
        [&] {
          int boxes = 0;
          win::set_message_box_hook([&](std::string_view text, std::string_view, unsigned) {
            // Only a message that names the file counts, and exactly one must appear. The child
            // passes the verdict back as its result, 0 for success.
            if (text.find(path) != std::string_view::npos) ++boxes;
            return 1;
          });
          LoadCamSettings();
          return boxes == 1 ? 0 : 1;
        },
        {.asOtherUser = c.otherUser});
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(testsupport::read_bytes(path), old) << c.what;
    // The settings file must be the only entry: no temporary file may be left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << c.what;
    ::chmod(path.c_str(), 0644);
  }
}

TEST_F(SettingsTest, PreferencesAreWrittenInOneReplacement) {
  // The comment and RegFeed are not among the preferences and have to survive the write.
  ini("; mine\r\n[PARAMETERS]\r\nUnits=0\r\nRegFeed=90\r\n[Stepover]\r\nMedium=0.12\r\n");
  PreferenceSettings v;
  v.units = 1;
  v.startDist = "2.000";
  v.useFixedClearHt = 1;
  v.fixedClearHt = "25.4";
  v.tolerance = "0.0254";
  v.rasterPixs = "1";
  v.rotaryOffset = "2.54";
  v.finishStock = "0.000";
  v.optimizeToolPath = 1;
  v.fixSurfNormals = 0;
  v.subDivideMesh = 1;
  v.degrees = "2.000";
  v.fine = "1.016";
  v.medium = "3.048";
  v.course = "6.35";
  std::string error;
  ASSERT_TRUE(WritePreferenceSettings(v, &error)) << error;
  // Keys already present change in place, as Units and Medium do. Missing ones are added at the
  // end of their section, and a missing section such as [MESH] goes to the end of the file. The
  // texts are written as given, without reformatting.
  EXPECT_EQ(testsupport::read_bytes(dir.file("KaratoolCAM.INI")),
            "; mine\r\n[PARAMETERS]\r\nUnits=1\r\nRegFeed=90\r\nStartDist=2.000\r\nUseFixedClearHt=1\r\n"
            "FixedClearHt=25.4\r\nTolerance=0.0254\r\nRasterPixs=1\r\nRotaryOffset=2.54\r\nFinishStock=0.000\r\n"
            "OptimizeToolPath=1\r\nFixSurfNormals=0\r\n[Stepover]\r\nMedium=3.048\r\nFine=1.016\r\n"
            "Course=6.35\r\n[MESH]\r\nSubDivideMesh=1\r\nDegrees=2.000\r\n");
  // A read-only file is not touched at all.
  const std::string before = testsupport::read_bytes(dir.file("KaratoolCAM.INI"));
  ::chmod(dir.file("KaratoolCAM.INI").c_str(), 0444);
  // Makes the new content differ from the file, so that a write which slipped through would be
  // seen.
  v.units = 0;
  EXPECT_FALSE(WritePreferenceSettings(v, &error));
  EXPECT_NE(error.find("read-only"), std::string::npos);
  EXPECT_EQ(testsupport::read_bytes(dir.file("KaratoolCAM.INI")), before);
}

ToolRecord inch_tool() {
  // Leaves metric as the empty record has it, which is 0 for inches.
  ToolRecord t = MakeEmptyTool();
  t.bodyRadius = 0.0625;
  t.tipRadius = 0.03125;
  t.bodyDiameter = t.bodyDiameter2 = 0.125;
  t.fluteLength = 0.5;
  t.cornerRadius = 0.01;
  t.height = 1;
  t.angle = t.angle2 = 10;
  SetToolText(t.feed, "0.002 PT");
  return t;
}

TEST(ConvertUnits, InchToolInMillimetres) {
  ToolRecord t = inch_tool();
  // Lengths are multiplied by 25.4, as in 0.0625 * 25.4 = 1.5875, while angles keep their value.
  // The number inside the feed text is converted too, written with six decimals, and its mark is
  // kept.
  ConvertToolUnits(t, 1);
  EXPECT_DOUBLE_EQ(t.bodyRadius, 1.5875);
  EXPECT_DOUBLE_EQ(t.tipRadius, 0.79375);
  EXPECT_DOUBLE_EQ(t.bodyDiameter, 3.175);
  EXPECT_DOUBLE_EQ(t.bodyDiameter2, 3.175);
  EXPECT_DOUBLE_EQ(t.fluteLength, 12.7);
  EXPECT_DOUBLE_EQ(t.cornerRadius, 0.254);
  EXPECT_DOUBLE_EQ(t.height, 25.4);
  EXPECT_EQ(t.angle, 10);
  EXPECT_EQ(t.angle2, 10);
  EXPECT_EQ(ToolTextView(t.feed), "0.050800 PT");
  EXPECT_EQ(t.metric, 0);
  // The flag is not updated: a second call converts again.
  ConvertToolUnits(t, 1);
  EXPECT_DOUBLE_EQ(t.bodyRadius, 1.5875 * 25.4);
}

TEST(ConvertUnits, FeedTextsAndDirections) {
  struct Case {
    const char* feed;
    int metric, units;
    const char* expected;
  } cases[] = {
      {"0.002 PR", 0, 1, "0.050800 PR"}, {"2 PM", 0, 1, "50.800000 PM"},
      {"PT PR 1", 0, 1, "0.000000 PR"},                                 // PR is looked for first
      {"0.002", 0, 1, "0.002"},                                         // no mark: left alone
      {"25.4 PT", 1, 0, "1.000000 PT"},  {"25.4 PT", 1, 1, "25.4 PT"},  // same unit: nothing
      {"25.4 PT", 0, 0, "25.4 PT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.feed);
    ToolRecord t = inch_tool();
    // The record's own unit decides together with the target: when they are equal the text stays
    // as it was, decimals included.
    t.metric = c.metric;
    SetToolText(t.feed, c.feed);
    ConvertToolUnits(t, c.units);
    EXPECT_EQ(ToolTextView(t.feed), c.expected);
  }
}

}  // namespace
