/*
 * Edits the program's preferences: opening reads them from the settings file as text, and OK
 * writes them back and then copies them into the global settings and the open document. In
 * between, the members hold the text of the controls, and switching units converts the length
 * fields in place. The order on OK matters: the raster check comes first, then the file, then the
 * globals, and last the units hook and the views. A failure at either of the first two steps keeps
 * the dialog open with the globals unchanged.
 */
#include "app/dialogs/preferences_dialog.h"

#include "app/dialogs/resource_text.h"
#include "engine/mesh/mesh_state.h"
#include "model/cam_settings.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "platform/ui/services.h"
#include "platform/win/numbers.h"
#include "platform/win/profile.h"

using namespace preferences;

namespace {

// Stays null until SetModelStepUnitsHook is called; OnOK then skips the call.
CPreferencesDlg::UnitsHook g_unitsHook = nullptr;

constexpr std::size_t kValueSize = 125;
// The reciprocal of 25.4, so the two factors undo each other apart from the rounding of the
// formats.
constexpr double kToInches = 0.03937007874015748;
constexpr double kToMillimetres = 25.4;

// A length field and its formats in inches and in millimetres.
struct Conversion {
  int id;
  const char* inches;
  const char* millimetres;
  bool perLength;  // a count per unit length: converted the other way
};
constexpr Conversion kConversions[] = {
    {kStartDist, "%.4f", "%.4f", false}, {kTolerance, "%.6f", "%.4f", false}, {kFixedClearHt, "%.4f", "%.4f", false},
    {kMargin, "%.6f", "%.4f", false},    {kRasterPixs, "%.0f", "%.0f", true}, {kFinishStock, "%.6f", "%.4f", false},
    {kFine, "%.6f", "%.4f", false},      {kMedium, "%.6f", "%.4f", false},    {kCourse, "%.6f", "%.4f", false},
};

// A setting that divides or sizes a grid keeps, as the next reading of the file would
// give it, its default when it is not above 0.
double Positive(const std::string& text, double def) {
  // Both "0" and "-1" yield def, while "0.5" is kept.
  const double v = win::parse_double(text);
  return v > 0.0 ? v : def;
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(ui::Window* parent) : ui::Window(kTemplate), m_pParentWnd(parent) {
  set_exchange([this](ui::DataExchange& dx) {
    dx.radio(kInches, m_nUnits);
    dx.text(kStartDist, m_startDist);
    dx.check(kUseFixedClearHt, m_bUseFixedClearHt);
    dx.text(kFixedClearHt, m_fixedClearHt);
    dx.text(kTolerance, m_tolerance);
    dx.text(kMargin, m_margin);
    dx.check(kOptimize, m_bOptimizeToolPath);
    dx.check(kSubDivide, m_bSubDivideMesh);
    dx.text(kDegrees, m_degrees);
    dx.check(kFixNormals, m_bFixSurfNormals);
    dx.text(kRasterPixs, m_rasterPixs);
    dx.text(kFinishStock, m_finishStock);
    dx.text(kFine, m_fine);
    dx.text(kMedium, m_medium);
    dx.text(kCourse, m_course);
  });
  on_init([this] { OnInitDialog(); });
  // ShowEnabled looks at the members, not the controls, so the new check state must be read before
  // it runs. The same holds for the subdivision check below.
  on_click(kUseFixedClearHt, [this] {
    update_data(true);
    ShowEnabled();
    update_data(false);
  });
  on_click(kSubDivide, [this] {
    update_data(true);
    ShowEnabled();
    update_data(false);
  });
  on_click(kInches, [this] { OnUnits(0); });
  on_click(kMillimetres, [this] { OnUnits(1); });
  on_kill_focus(kRasterPixs, [this](int next) {
    // Cancel and leaving the program keep the text as typed.
    if (next == ui::kFocusNone || next == win::IDCANCEL) return;
    CheckRaster();
  });
  on_ok([this] { OnOK(); });
}

void CPreferencesDlg::SetModelStepUnitsHook(UnitsHook hook) { g_unitsHook = hook; }

void CPreferencesDlg::OnInitDialog() {
  const std::string path = CamSettingsPath();
  auto read = [&path](const char* section, const char* key, const char* def) {
    return win::profile_get_string(path, section, key, def, kValueSize);
  };
  auto flag = [&read](const char* section, const char* key, const char* def) {
    return win::parse_int(read(section, key, def)) != 0 ? 1 : 0;
  };
  const char* P = "PARAMETERS";
  // Only the value 1 means millimetres; any other number in the file is taken as inches.
  m_nUnits = win::parse_int(read(P, "Units", "0")) == 1 ? 1 : 0;
  m_startDist = read(P, "StartDist", "0.100");
  m_bUseFixedClearHt = flag(P, "UseFixedClearHt", "0");
  m_fixedClearHt = read(P, "FixedClearHt", "10.0");
  m_tolerance = read(P, "Tolerance", "0.001");
  m_margin = read(P, "RotaryOffset", "0.100");
  m_bOptimizeToolPath = flag(P, "OptimizeToolPath", "1");
  m_bSubDivideMesh = flag("MESH", "SubDivideMesh", "0");
  m_degrees = read("MESH", "Degrees", "2.000");
  m_bFixSurfNormals = flag(P, "FixSurfNormals", "0");
  m_rasterPixs = read(P, "RasterPixs", "25");
  m_finishStock = read(P, "FinishStock", "0.000");
  m_fine = read("Stepover", "Fine", "0.04");
  m_medium = read("Stepover", "Medium", "0.12");
  m_course = read("Stepover", "Course", "0.25");
  // Records which units the displayed numbers are in, so that OnUnits converts only on a real
  // change.
  m_nShownUnits = m_nUnits;
  ShowEnabled();
  update_data(false);
}

void CPreferencesDlg::ShowEnabled() {
  for (int id : {kDegreesLabel, kDegrees, kDegreesUnit}) enable(id, m_bSubDivideMesh != 0);
  for (int id : {kFixedClearHt, kFixedClearHtLabel}) enable(id, m_bUseFixedClearHt != 0);
}

void CPreferencesDlg::OnUnits(int units) {
  // A second click on the selected radio must not convert again: 1 inch would become 25.4 and then
  // 645.16.
  if (units == m_nShownUnits) return;
  for (const Conversion& c : kConversions) {
    // Reads the control rather than the member, so text typed since the last exchange is converted
    // too.
    const double v = win::parse_double(text(c.id));
    const bool toInches = units == 0;
    // Going to millimetres, a length of 0.1 is multiplied by 25.4 and shows 2.5400. A count per
    // length takes the inverse factor: 25 per inch becomes 0.98 per millimetre, shown as 1.
    const double factor = (toInches != c.perLength) ? kToInches : kToMillimetres;
    set_text(c.id, win::format(toInches ? c.inches : c.millimetres, v * factor));
  }
  m_nShownUnits = units;
  // The converted values are those the raster check puts back.
  update_data(true);
}

bool CPreferencesDlg::CheckRaster() {
  // Must be read before update_data, which replaces m_rasterPixs with the typed text. With 25
  // remembered, an entry outside the range is answered with a message and 25 returns to the field.
  // An accepted entry stays in the member and is the value remembered next time.
  const int remembered = win::parse_int(m_rasterPixs);
  update_data(true);
  const int value = win::parse_int(m_rasterPixs);
  const bool metric = m_nUnits == 1;
  // The limit follows the units just read from the radios.
  const int max = metric ? kRasterMaxMillimetres : kRasterMaxInches;
  if (value >= kRasterMin && value <= max) return true;
  ui::message_box(ResourceText(metric ? kRasterMillimetresMessage : kRasterInchesMessage), {}, win::MB_OK);
  m_rasterPixs = win::format("%d", remembered);
  update_data(false);
  set_focus(kRasterPixs);
  return false;
}

void CPreferencesDlg::OnOK() {
  // Enter moves no focus: the raster field may never have been left.
  if (!CheckRaster()) return;
  // CheckRaster has already read the controls into the members, so they are current here without
  // another update_data.
  PreferenceSettings v;
  v.units = m_nUnits;
  v.startDist = m_startDist;
  v.useFixedClearHt = m_bUseFixedClearHt;
  v.fixedClearHt = m_fixedClearHt;
  v.tolerance = m_tolerance;
  v.rasterPixs = m_rasterPixs;
  v.rotaryOffset = m_margin;
  v.finishStock = m_finishStock;
  v.optimizeToolPath = m_bOptimizeToolPath ? 1 : 0;
  v.fixSurfNormals = m_bFixSurfNormals ? 1 : 0;
  v.subDivideMesh = m_bSubDivideMesh ? 1 : 0;
  v.degrees = m_degrees;
  v.fine = m_fine;
  v.medium = m_medium;
  v.course = m_course;
  std::string error;
  // The file is written before any global changes, so a failure leaves the running program with
  // its former settings.
  if (!WritePreferenceSettings(v, &error)) {
    ui::message_box(win::format(std::string(kSettingsNotWritten.text).c_str(), CamSettingsPath().c_str(),
                                error.c_str()),
                    {}, win::MB_OK | win::MB_ICONWARNING);
    return;
  }

  CamSettings& s = g_camSettings;
  // A default-constructed set, used as the source of the fallbacks passed to Positive.
  const CamSettings defaults;
  g_units = v.units;
  // The start distance is kept by the document; with none open it goes to the file alone.
  if (g_pDoc) g_pDoc->m_startDist = win::parse_double(v.startDist);
  s.UseFixedClearHt = v.useFixedClearHt;
  s.FixedClearHt = win::parse_double(v.fixedClearHt);
  s.Tolerance = Positive(v.tolerance, defaults.Tolerance);
  s.RasterPixs = win::parse_double(v.rasterPixs);
  // Derived from RasterPixs and must change with it: 25 gives a step of 0.04.
  s.rasterStep = 1.0 / s.RasterPixs;
  s.RotaryOffset = win::parse_double(v.rotaryOffset);
  s.FinishStock = win::parse_double(v.finishStock);
  g_bOptimizeToolPath = static_cast<unsigned char>(v.optimizeToolPath);
  s.FixSurfNormals = v.fixSurfNormals;
  s.SubDivideMesh = v.subDivideMesh;
  s.Degrees = Positive(v.degrees, defaults.Degrees);
  s.StepoverFine = Positive(v.fine, defaults.StepoverFine);
  s.StepoverMedium = Positive(v.medium, defaults.StepoverMedium);
  s.StepoverCourse = Positive(v.course, defaults.StepoverCourse);

  // Called once the globals are set, so a hook or view that consults them finds the new values.
  if (g_unitsHook) g_unitsHook(v.units);
  GetDocumentHooks().update_all_views();
  end(win::IDOK);
}
