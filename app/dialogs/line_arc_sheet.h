// The sheet "Line/Arc Definition": five pages that describe a line by two points or
// by angle and length, and an arc by two points and a radius, by three points, or by
// centre, point and angle. The pages keep their values while the sheet is open;
// "Apply" reads the active page and clears every page's modified state; closing the
// sheet creates nothing.
//
//   CLineDefinitionPS sheet("Line/Arc Definition", view);
//   sheet.DoModal();   // win::IDOK or win::IDCANCEL, -1 when it cannot be shown
#pragma once

#include <string>

#include "app/common/picture_button.h"
#include "app/dialogs/standard_dialog.h"
#include "platform/ui/sheet.h"

namespace line_sheet {
inline constexpr int kPt2PtTemplate = 106;
inline constexpr int kAngLenTemplate = 159;
inline constexpr int kArcCenStAngleTemplate = 160;
inline constexpr int kArc2PtRadiusTemplate = 161;
inline constexpr int kArc3PtTemplate = 162;
// Controls of the point-to-point page.
inline constexpr int kStartX = 119, kStartY = 180, kStartZ = 181;
inline constexpr int kEndX = 120, kEndY = 182, kEndZ = 183;
inline constexpr int kStartRelative = 184, kEndRelative = 185;
inline constexpr int kSharpCorners = 186;
inline constexpr int kFilletRadius = 187, kFilletLabel = 190;
inline constexpr int kChamfer = 188, kChamferLabel = 191;
inline constexpr int kPicture = 189;
// Pictures of the line's ends: sharp corners, fillet and chamfer.
inline constexpr int kSharpPicture = 161, kRoundedPicture = 162;
}  // namespace line_sheet

class CLineDefPt2PtPP : public CStandardPropertyPage {
 public:
  CLineDefPt2PtPP();
  // The members, in the order of the edits 188, 187, 183, 182, 120, 181, 180, 119.
  std::string m_chamfer, m_filletRadius, m_endZ, m_endY, m_endX, m_startZ, m_startY, m_startX;
  CPictureButton m_picture;
  int m_bSharpCorners = 1;

 private:
  void OnInitDialog();
  void OnSharpCorners();
};

class CLineDefAngLenPP : public ui::Page {
 public:
  CLineDefAngLenPP();
};

// The arc pages have no controls.
class CArcDef2PtRadiusPP : public ui::Page {
 public:
  CArcDef2PtRadiusPP() : ui::Page(line_sheet::kArc2PtRadiusTemplate) {}
};
class CArcDef3PtPP : public ui::Page {
 public:
  CArcDef3PtPP() : ui::Page(line_sheet::kArc3PtTemplate) {}
};
class CArcDefCenStAnglePP : public ui::Page {
 public:
  CArcDefCenStAnglePP() : ui::Page(line_sheet::kArcCenStAngleTemplate) {}
};

class CLineDefinitionPS : public ui::Sheet {
 public:
  // Opens on page `firstPage` (in the order the pages are added).
  CLineDefinitionPS(std::string_view caption, ui::Window* parent = nullptr, int firstPage = 0);
  int DoModal() { return run_modal(m_pParentWnd); }

  CLineDefAngLenPP m_angLen;
  CLineDefPt2PtPP m_pt2Pt;
  CArcDef2PtRadiusPP m_arc2PtRadius;
  CArcDef3PtPP m_arc3Pt;
  CArcDefCenStAnglePP m_arcCenStAngle;

 private:
  void OnApply();
  ui::Window* m_pParentWnd;
};
