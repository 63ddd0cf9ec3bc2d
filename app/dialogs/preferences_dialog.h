// The preferences dialog ("Preferenze"): the CAM settings of "KaratoolCAM.INI" in the
// program folder. It reads the file when it opens, converts the shown lengths when
// the user switches units, checks the raster resolution when its field is left and
// on OK, and on OK writes every key back in one replacement of the file and then
// updates the settings in memory. A file that cannot be written is reported and
// nothing is taken over: the dialog stays open.
//
// Every DoModal returns win::IDOK or win::IDCANCEL, -1 when the dialog cannot be shown.
#pragma once

#include <string>

#include "model/message_text.h"
#include "platform/ui/window.h"

namespace preferences {
inline constexpr int kTemplate = 255;
inline constexpr int kInches = 321, kMillimetres = 322;
inline constexpr int kStartDist = 150;
inline constexpr int kUseFixedClearHt = 429;
inline constexpr int kFixedClearHtLabel = 430;
inline constexpr int kFixedClearHt = 152;
inline constexpr int kTolerance = 151;
inline constexpr int kMargin = 153;
inline constexpr int kOptimize = 453;
inline constexpr int kSubDivide = 458;
inline constexpr int kDegreesLabel = 459, kDegrees = 461, kDegreesUnit = 460;
inline constexpr int kFixNormals = 462;
inline constexpr int kRasterPixs = 154;
inline constexpr int kFinishStock = 155;
inline constexpr int kFine = 6055, kMedium = 6056, kCourse = 6057;
// The raster resolution's limits and messages.
inline constexpr MessageText kRasterInchesMessage{
    686, "In pollici, il valore di discretizzazione deve essere compreso tra 1 e 2500"};
inline constexpr MessageText kRasterMillimetresMessage{
    687, "In millimetri, il valore di rasterizzazione deve essere compreso tra 1 e 99"};
inline constexpr int kRasterMin = 1, kRasterMaxInches = 2500, kRasterMaxMillimetres = 99;
}  // namespace preferences

class CPreferencesDlg : public ui::Window {
 public:
  explicit CPreferencesDlg(ui::Window* parent = nullptr);
  int DoModal() { return run_modal(m_pParentWnd); }

  // The model step's unit radios, set after a saved OK (the plug-in has none).
  using UnitsHook = void (*)(int units);
  static void SetModelStepUnitsHook(UnitsHook hook);

  int m_nUnits = 0;
  std::string m_startDist;
  int m_bUseFixedClearHt = 0;
  std::string m_fixedClearHt, m_tolerance, m_margin;
  int m_bOptimizeToolPath = 0;
  int m_bSubDivideMesh = 0;
  std::string m_degrees;
  int m_bFixSurfNormals = 0;
  std::string m_rasterPixs, m_finishStock, m_fine, m_medium, m_course;

 private:
  void OnInitDialog();
  void ShowEnabled();
  void OnUnits(int units);
  // The raster resolution within the unit's limits; otherwise the message, the value
  // last exchanged back in the field and the focus there.
  bool CheckRaster();
  void OnOK();

  ui::Window* m_pParentWnd;
  int m_nShownUnits = 0;  // the unit of the values in the fields
};
