// The profile dialog ("Parametri profilatura") and the three dialogs it opens: cut
// depth ("Parametri profondità di taglio"), cut width ("Parametri larghezza taglio")
// and approach/retract ("Parametri approccio/ritrazione"). The profile dialog's
// initialisation resets part of g_machiningParams; each dialog stores what the user
// typed into the set on its OK (the sub-dialogs open with the set's present values),
// and the profile dialog's OK saves the set into g_pCurOperation (OP_PROFILE).
//
//   CProfileParamsDlg dlg(view);
//   dlg.m_bClosedCurve = chainIsClosed;
//   if (dlg.DoModal() == win::IDOK) ...
#pragma once

#include <string>

#include "app/common/picture_button.h"
#include "app/dialogs/standard_dialog.h"

namespace profile_dialog {
inline constexpr int kTemplate = 194;
inline constexpr int kStock = 234;
inline constexpr int kStockLabel = 233;
inline constexpr int kChamferDistance = 252;
inline constexpr int kChamferDistanceLabel = 251;
inline constexpr int kChamferDepth = 254;
inline constexpr int kChamferDepthLabel = 253;
inline constexpr int kStartPoint = 236, kEditStartPoint = 247;
inline constexpr int kEntryPoint = 249, kEditEntryPoint = 250;
inline constexpr int kNoEntryPoint = 279;
inline constexpr int kReturnSafeZ = 246;
inline constexpr int kReturnToStart = 244;
inline constexpr int kCompLeft = 281, kCompRight = 282, kCompNone = 283;
inline constexpr int kOffsetLeft = 285, kOffsetRight = 286, kOffsetNone = 287;
inline constexpr int kClosedGroup = 288;
inline constexpr int kInside = 290, kOutside = 291;
inline constexpr int kClockwise = 292, kCounterClockwise = 293;
inline constexpr int kLeads = 295;     // "Metodo ingresso/uscita"
inline constexpr int kCutDepth = 296;  // "Imposta profondità di taglio"
inline constexpr int kCutWidth = 297;  // "Imposta larghezza di taglio"
// The tool type whose chamfer distance and depth the dialog asks for.
inline constexpr int kChamferToolType = 4;
}  // namespace profile_dialog

namespace cut_depth_dialog {
inline constexpr int kTemplate = 195;
// Z top 238, Z bottom 240 and maximum cut depth 242 as in the pocket dialog.
inline constexpr int kRetract = 244, kSafeZ = 246;
inline constexpr int kBitmap = 1921;
}  // namespace cut_depth_dialog

namespace cut_width_dialog {
inline constexpr int kTemplate = 196;
inline constexpr int kSideStep = 298, kPasses = 300, kSafeZ = 246;
inline constexpr int kBitmap = 1922;
// "Numero di passate": the cut and its extra side passes, each a stepover further out.
inline constexpr int kMaxPasses = 100;
inline constexpr const char* kPassesOutOfRange = "Il numero di passate deve essere compreso tra 1 e %d.";
}  // namespace cut_width_dialog

namespace approach_dialog {
inline constexpr int kTemplate = 197;
// Radio buttons in the order of the lead types 0 to 3 (none, perpendicular line,
// tangent line, tangent arc).
inline constexpr int kApproachGroup = 302, kRetractGroup = 310;
inline constexpr int kApproachNone = 301, kApproachPerpendicular = 303, kApproachLine = 304, kApproachArc = 305;
inline constexpr int kRetractNone = 311, kRetractPerpendicular = 312, kRetractLine = 313, kRetractArc = 314;
inline constexpr int kApproachRadios[4] = {kApproachNone, kApproachPerpendicular, kApproachLine, kApproachArc};
inline constexpr int kRetractRadios[4] = {kRetractNone, kRetractPerpendicular, kRetractLine, kRetractArc};
inline constexpr int kApproachDistance = 309, kApproachRadius = 300, kApproachAngle = 307;
inline constexpr int kRetractDistance = 316, kRetractRadius = 318, kRetractAngle = 320;
// Pictures of the lead types 0 to 3.
inline constexpr int kApproachBitmaps[4] = {1901, 1902, 1903, 1904};
inline constexpr int kRetractBitmaps[4] = {1911, 1912, 1913, 1914};
}  // namespace approach_dialog

class CProfileParamsDlg : public CStandardDialog {
 public:
  explicit CProfileParamsDlg(ui::Window* parent = nullptr);

  int m_bClosedCurve = 0;  // set by the caller: the picked chain is closed
  // Set before DoModal to edit an operation: the dialog opens with the values of
  // g_machiningParams (loaded from the operation) instead of the defaults.
  bool m_bPreloaded = false;
  int m_bUseRapids = 0, m_bNoEntryPoint = 0, m_bReturnSafeZ = 0, m_bReturnToStart = 0;
  std::string m_strTool, m_strStartPoint, m_strEntryPoint;

 private:
  void OnInitDialog();
  void OnSelectTool();
  // Enables the closed-curve group, the stock and the chamfer fields for the offset.
  void EnableForOffset(int offsetSide);
  int OffsetSide() const;
  // Runs a sub-dialog on the set as the user sees it, then shows what it stored.
  void RunSubDialog(CStandardDialog& dlg);
  void OnOK();
};

class CCutDepthDlg : public CStandardDialog {
 public:
  explicit CCutDepthDlg(ui::Window* parent = nullptr);

 private:
  CPictureButton m_picture;
};

// "Numero di passate" is stored as the profile's extra side passes (the passes less
// the cut itself).
class CCutWidthDlg : public CStandardDialog {
 public:
  explicit CCutWidthDlg(ui::Window* parent = nullptr);

 private:
  CPictureButton m_picture;
};

class CApproachRetractDlg : public CStandardDialog {
 public:
  explicit CApproachRetractDlg(ui::Window* parent = nullptr);

 private:
  void ShowPictures();
  CPictureButton m_approach, m_retract;
};
