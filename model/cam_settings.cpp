/*
 * Loads the settings file into one global record and the engine's machining parameters, saves the
 * preferences as one batch, and rescales a tool between inches and millimetres. Each value is
 * fetched as text with a textual default and then parsed, so an absent key takes the same path as
 * a present one. The unit is settled before the defaults and limits that depend on it. Loading can
 * also write, because a start distance absent from the file is added to it.
 */
#include "model/cam_settings.h"

#include <cmath>

#include "model/operation_params.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "platform/win/profile.h"
#include "platform/win/program_folder.h"

#include <vector>

CamSettings g_camSettings;
// These names alias members of the record, so a change through either is seen through the other.
// They stay valid across reset(), which assigns in place.
int& g_units = g_camSettings.units;
int& g_settingsUnits = g_camSettings.settingsUnits;
CoreFileChoice& g_strCoreFile = g_camSettings.coreFile;

namespace {

constexpr std::size_t kValueSize = 125;
constexpr std::string_view kParameters = "PARAMETERS";
constexpr std::string_view kMissingStartDist = "XXX";

class SettingsFile {
 public:
  explicit SettingsFile(std::string path) : path_(std::move(path)) {}

  std::string text(std::string_view section, std::string_view key, std::string_view def) const {
    return win::profile_get_string(path_, section, key, def, kValueSize);
  }
  int integer(std::string_view section, std::string_view key, std::string_view def) const {
    return win::parse_int(text(section, key, def));
  }
  double real(std::string_view section, std::string_view key, std::string_view def) const {
    return win::parse_double(text(section, key, def));
  }
  // A value that divides or sizes a grid: its default unless it is above 0 and both it
  // and its reciprocal are finite (1e400 and 1e-320 are refused too).
  double positive(std::string_view section, std::string_view key, std::string_view def) const {
    const double v = real(section, key, def);
    // NaN fails the first comparison, so it needs no test of its own. The default is parsed
    // without a check, so a caller has to pass a positive, finite one.
    return v > 0.0 && std::isfinite(v) && std::isfinite(1.0 / v) ? v : win::parse_double(def);
  }
  int flag(std::string_view section, std::string_view key) const { return integer(section, key, "0") != 0; }
  int units(std::string_view def) const {
    const int v = integer(kParameters, "Units", def);
    return v == UNITS_MM ? UNITS_MM : UNITS_INCH;
  }
  // A file that cannot be written (unreadable, read-only, a full disk) stays as it is,
  // and the user is told.
  void write(std::string_view section, std::string_view key, std::string_view value) const {
    std::string error;
    if (win::profile_write_string(path_, section, key, value, &error)) return;
    win::message_box(win::format(std::string(kSettingsNotWritten.text).c_str(), path_.c_str(), error.c_str()), {},
                     win::MB_OK | win::MB_ICONWARNING);
  }

 private:
  std::string path_;
};

}  // namespace

std::string CamSettingsPath() { return win::program_file(kCamSettingsName); }

double LoadCamSettings() {
  const SettingsFile ini(CamSettingsPath());
  CamSettings& s = g_camSettings;
  MachiningParams& p = g_machiningParams;
  const std::string_view P = kParameters;

  s.units = ini.units("0");
  // Taken before the key can be added below. With no StartDist in a metric file, the caller gets
  // 0.1 from here while p.startDistance becomes 2.0.
  const double startDist = ini.real(P, "StartDist", "0.100");
  s.UseFixedClearHt = ini.integer(P, "UseFixedClearHt", "0");
  s.FixedClearHt = ini.real(P, "FixedClearHt", "10.0");
  s.Tolerance = ini.positive(P, "Tolerance", "0.001");
  s.RasterPixs = ini.positive(P, "RasterPixs", "25");
  s.RotaryOffset = ini.real(P, "RotaryOffset", "0.100");
  s.FinishStock = ini.real(P, "FinishStock", "0.000");
  s.coreFile.assign(ini.text(P, "CoreFile", ""));
  s.FixSurfNormals = ini.flag(P, "FixSurfNormals");
  s.SubDivideMesh = ini.flag("MESH", "SubDivideMesh");
  s.Degrees = ini.positive("MESH", "Degrees", "2.000");
  s.StepoverFine = ini.positive("Stepover", "Fine", "0.040");
  s.StepoverMedium = ini.positive("Stepover", "Medium", "0.12");
  s.StepoverCourse = ini.positive("Stepover", "Course", "0.25");
  p.clearanceZ = ini.real(P, "ClearHgt", "");
  const double deviation = ini.real(P, "Deviation", "");
  s.settingsUnits = ini.units("");
  const bool metric = s.settingsUnits == UNITS_MM;

  // The sentinel default tells an absent key from one that holds a number, even 0, which a numeric
  // default could not do.
  const std::string start = ini.text(P, "StartDist", kMissingStartDist);
  if (start == kMissingStartDist) {
    p.startDistance = metric ? 2.0 : 0.1;
    ini.write(P, "StartDist", metric ? "2.000" : "0.100");
  } else {
    p.startDistance = win::parse_double(start);
  }

  s.AirUpFeed = ini.real(P, "AirUpFeed", "300.0");
  s.InAirFeed = ini.real(P, "InAirFeed", "500.0");
  s.RegFeed = ini.real(P, "RegFeed", "100.0");
  s.EntryFeed = ini.real(P, "EntryFeed", "50.0");
  s.AirDnFeed = ini.real(P, "AirDnFeed", "300.0");
  s.NoMatlFeed = ini.real(P, "NoMatlFeed", "200.0");
  s.FullCutFeed = ini.real(P, "FullCutFeed", "75.0");
  s.DrillInFeed = ini.real(P, "DrillInFeed", "50.0");
  s.AssembleGeoAccy = ini.real(P, "AssembleGeoAccy", "");
  s.OffsetPointCloseAccy = ini.real(P, "OffsetPointCloseAccy", "");

  // A 0 counts as not given. The metric values are the inch ones times 25.4: 0.001 becomes 0.0254.
  if (s.AssembleGeoAccy == 0.0) s.AssembleGeoAccy = metric ? 0.0254 : 0.001;
  if (s.OffsetPointCloseAccy == 0.0) s.OffsetPointCloseAccy = metric ? 0.00254 : 0.0001;
  // The tolerances bracket Deviation: 0.010 gives a chord tolerance of 0.008 and an arc tolerance
  // of 0.012, with 0.010 itself as the smallest arc radius and length.
  p.chordTolerance = deviation * 0.8;
  p.arcTolerance = deviation * 1.2;
  p.arcMinRadius = deviation;
  p.arcMinLength = deviation;
  p.arcMaxRadius = metric ? 1250.0 : 50.0;
  // positive() has refused a RasterPixs whose reciprocal is not finite, so this division needs no
  // guard; 25 gives 0.04.
  s.rasterStep = 1.0 / s.RasterPixs;
  return startDist;
}

// Only the file changes; g_camSettings keeps its old values until LoadCamSettings runs again.
bool WritePreferenceSettings(const PreferenceSettings& v, std::string* error) {
  const std::string P(kParameters);
  auto number = [](int n) { return win::format("%d", n); };
  const std::vector<win::ProfileEntry> entries = {
      {P, "Units", number(v.units)},
      {P, "StartDist", v.startDist},
      {P, "UseFixedClearHt", number(v.useFixedClearHt)},
      {P, "FixedClearHt", v.fixedClearHt},
      {P, "Tolerance", v.tolerance},
      {P, "RasterPixs", v.rasterPixs},
      {P, "RotaryOffset", v.rotaryOffset},
      {P, "FinishStock", v.finishStock},
      {P, "OptimizeToolPath", number(v.optimizeToolPath)},
      {P, "FixSurfNormals", number(v.fixSurfNormals)},
      {"MESH", "SubDivideMesh", number(v.subDivideMesh)},
      {"MESH", "Degrees", v.degrees},
      {"Stepover", "Fine", v.fine},
      {"Stepover", "Medium", v.medium},
      {"Stepover", "Course", v.course},
  };
  return win::profile_write_strings(CamSettingsPath(), entries, error);
}

// The metric flag is left as it was, so a second call with the same units would scale the record
// again. Call it once for each fresh copy of a tool.
void ConvertToolUnits(ToolRecord& tool, int units) {
  const bool metricTool = tool.metric != 0;
  if (metricTool == (units == UNITS_MM)) return;
  const double factor = metricTool ? 0.03937007874015748 : 25.4;
  for (double* v : {&tool.bodyRadius, &tool.tipRadius, &tool.bodyDiameter, &tool.fluteLength, &tool.cornerRadius,
                    &tool.bodyDiameter2, &tool.height})
    *v *= factor;
  const std::string_view feed = ToolTextView(tool.feed);
  for (const char* mark : {"PR", "PT", "PM"}) {
    // The first mark found decides, and the loop stops after the rewrite so that the factor is
    // applied once. An inch feed of "0.1 PR" becomes "2.540000 PR" in millimetres; a text with no
    // mark is kept.
    if (feed.find(mark) == std::string_view::npos) continue;
    const double value = win::parse_double(feed) * factor;
    SetToolText(tool.feed, win::format("%f %s", value, mark));
    break;
  }
}
