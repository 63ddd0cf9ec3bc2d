// The CAM settings of "KaratoolCAM.INI" in the program folder, read whenever the
// document is renewed or reopened, and the unit conversion of the running pass's
// tool.
//
// Each setting is named by its key. Two copies of the unit exist: g_units, the
// working unit (changed later by the preferences and the wizard), and
// g_settingsUnits, the unit as last read, which picks the engine's unit-dependent
// constants. Units: 0 inches, 1 millimetres.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core_file.h"
#include "model/message_text.h"
#include "model/tool_record.h"

inline constexpr std::string_view kCamSettingsName = "KaratoolCAM.INI";

// The codes of g_units and g_settingsUnits (plain ints, as the settings file stores them).
enum Units : int {
  UNITS_INCH = 0,
  UNITS_MM = 1,
};

// A write of the settings file that did not happen: its path and the reason.
inline constexpr MessageText kSettingsNotWritten{
    0, "Impossibile aggiornare il file delle impostazioni:\n%s\n%s\nIl file non è stato modificato."};

struct CamSettings {
  int units = 0;            // g_units
  int settingsUnits = 0;    // g_settingsUnits
  int UseFixedClearHt = 0;  // 1: FixedClearHt is the clearance height
  double FixedClearHt = 10.0;
  double Tolerance = 0.001;  // straight-run tolerance of raster paths
  double RasterPixs = 25.0;  // raster points per unit
  double rasterStep = 0.04;  // 1 / RasterPixs
  double RotaryOffset = 0.1;
  double FinishStock = 0.0;
  CoreFileChoice coreFile;       // g_strCoreFile: the core model of ring milling, or none
  int FixSurfNormals = 0;        // 0 or 1
  int SubDivideMesh = 0;         // 0 or 1
  double Degrees = 2.0;          // mesh subdivision angle
  double StepoverFine = 0.040;   // [Stepover] Fine
  double StepoverMedium = 0.12;  // [Stepover] Medium
  double StepoverCourse = 0.25;  // [Stepover] Course
  // Feeds, percentages of the base feed.
  double AirUpFeed = 300.0;
  double InAirFeed = 500.0;
  double RegFeed = 100.0;
  double EntryFeed = 50.0;
  double AirDnFeed = 300.0;
  double NoMatlFeed = 200.0;
  double FullCutFeed = 75.0;
  double DrillInFeed = 50.0;
  double AssembleGeoAccy = 0.001;        // distance within which two elements' ends meet
  double OffsetPointCloseAccy = 0.0001;  // distance within which offset points coincide

  void reset() { *this = CamSettings{}; }
};

extern CamSettings g_camSettings;
extern int& g_units;
extern int& g_settingsUnits;
extern CoreFileChoice& g_strCoreFile;

// g_szAppDir followed by "KaratoolCAM.INI".
std::string CamSettingsPath();

// Reads every key into g_camSettings and the starting values of the machining
// parameters (PRM_CLEARANCE_Z, PRM_START_DISTANCE, PRM_DBL_217 to PRM_DBL_221);
// writes StartDist back into the file when it is missing (a file that exists but
// cannot be read, or cannot be written, is left as it is and the user is told). Returns StartDist as first
// read (the document's m_startDist). A missing file or key gives its default; a
// value that divides or sizes a grid (RasterPixs, Tolerance, Degrees, the stepovers)
// takes its default when it is 0, negative or not a number, or when it or its
// reciprocal is beyond any number (1e400, 1e-320); Units other than 0 and 1 reads as 0.
double LoadCamSettings();

// What the preferences dialog saves, as its fields hold them.
struct PreferenceSettings {
  int units = 0;
  std::string startDist;
  int useFixedClearHt = 0;
  std::string fixedClearHt;
  std::string tolerance;
  std::string rasterPixs;
  std::string rotaryOffset;
  std::string finishStock;
  int optimizeToolPath = 0;
  int fixSurfNormals = 0;
  int subDivideMesh = 0;
  std::string degrees;
  std::string fine;
  std::string medium;
  std::string course;
};
// Writes the preferences into "KaratoolCAM.INI" in the dialog's order ([PARAMETERS]
// Units to FixSurfNormals, [MESH], [Stepover]), the numbers with "%d" and the texts as
// they stand, replacing the file once: false (the reason in *error, the file as it
// was) when it exists but cannot be read, is read-only, or could not be written. Other
// keys of the file keep their values.
bool WritePreferenceSettings(const PreferenceSettings& values, std::string* error = nullptr);

// Converts a tool defined in the other unit to `units`: lengths times 25.4 (inch tool,
// millimetre units) or 1/25.4, feed texts marked "PR", "PT" or "PM" rewritten; angles
// and the metric flag stay. Nothing when the tool's metric flag equals the units.
void ConvertToolUnits(ToolRecord& tool, int units);
