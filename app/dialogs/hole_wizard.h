// The hole wizard: a chain of modal pages that describe a pattern of holes (start
// page with the method, circular pattern, hole definition, cycle). Each page checks
// its fields on its forward button, hides itself and runs the next page; the next
// page's OK or Cancel closes it the same way, its "<- Indietro" shows it again.
//
// The wizard keeps what the user typed in g_holeWizard (the fields start from it at
// the next run) and creates nothing: no geometry, operation or toolpath comes of it.
//
//   CHoleWizardStartDlg start;
//   start.DoModal();
#pragma once

#include <string>

#include "app/common/picture_button.h"
#include "app/dialogs/standard_dialog.h"

namespace hole_wizard {
inline constexpr int kStartTemplate = 131;
inline constexpr int kPatternTemplate = 132;
inline constexpr int kDefinitionTemplate = 134;
inline constexpr int kCycleTemplate = 155;
// The result of "<- Indietro": the page before shows itself again.
inline constexpr int kBackResult = 9999;
inline constexpr int kBack = 132;  // "<- Indietro" on the pattern, definition and cycle pages
inline constexpr int kNext = 115;  // "Avanti" on the start and pattern pages
// Start page.
inline constexpr int kIntroText = 140;
inline constexpr int kCircular = 135, kLinear = 136;
// Pattern page.
inline constexpr int kPatternPicture = 141;
inline constexpr int kHoleCount = 169;
inline constexpr int kCentreX = 120, kCentreY = 121;
inline constexpr int kBoltDiameter = 123;
inline constexpr int kStartAngle = 125;
inline constexpr int kSpacing = 128;
inline constexpr int kOmitList = 170;
// Definition page.
inline constexpr int kHoleType = 144;  // combo "Tipo lavorazione:"
inline constexpr int kDefinitionPicture = 163;
inline constexpr int kThrough = 155;  // check "Foro passante"
inline constexpr int kKindFirst = 156, kKindLast = 159;
inline constexpr int kPrimaryDiameter = 146;
inline constexpr int kChamferDistance = 148;
inline constexpr int kStartDistance = 150;
inline constexpr int kTopZ = 152;
inline constexpr int kNominalDepth = 154;
inline constexpr int kDefinitionNext = 162;
// Cycle page.
inline constexpr int kCycles = 164, kCycleOperations = 167, kNewCycle = 166;
// Pictures: the bolt circle, the through hole, and the hole kinds 1 to 4.
inline constexpr int kPatternBitmap = 149;
inline constexpr int kThroughBitmap = 154;
inline constexpr int kKindBitmaps[5] = {154, 151, 150, 153, 152};
inline constexpr int kMaxOmitted = 50;
// Hole kinds of the combo, in order.
inline constexpr const char* kHoleTypes[] = {
    "Drill",
    "Peck Drill - Chip Break",
    "Peck Drill - Full Retract",
    "Center Drill",
    "Spot Drill",
    "Tap",
    "Chamfer",
    "Bore",
    "Ream",
};
}  // namespace hole_wizard

// The hole-pattern record, kept between runs.
struct HoleWizardData {
  unsigned char linearMethod = 0;  // 1 "Fori lineari", 0 "Fori circolari"
  int holeCount = 0;
  double centreX = 0, centreY = 0;
  double boltDiameter = 0;
  double startAngle = 0;
  double spacing = 0;
  int omitCount = 0;
  int omitted[hole_wizard::kMaxOmitted] = {};
  int holeKind = 0;  // 0 through hole, 1 to 4 by the radios
  double primaryDiameter = 0, chamferDistance = 0, startDistance = 0, topZ = 0, nominalDepth = 0;

  void reset() { *this = HoleWizardData{}; }
};

extern HoleWizardData g_holeWizard;

// A page of the wizard: hides itself while the page after it runs.
class CHoleWizardPage : public CStandardDialog {
 public:
  // Told when a page hides or shows its whole window (the page does that itself).
  using ShowHook = void (*)(ui::Window& window, bool shown);
  static void SetShowHook(ShowHook hook);

  // False while the page after it runs.
  bool PageShown() const { return m_bShown; }

 protected:
  CHoleWizardPage(int templateId, ui::Window* parent, bool hasBack = true);
  // Hides the page and runs `next`: its OK or Cancel ends this page the same way,
  // anything else (its "<- Indietro") shows this page again.
  void RunNext(CHoleWizardPage& next);
  // The message box of a refused field: focus there with its text selected.
  void Refuse(int id, const char* text);

 private:
  void ShowPage(bool shown);
  bool m_bShown = true;
};

class CHoleWizardStartDlg : public CHoleWizardPage {
 public:
  explicit CHoleWizardStartDlg(ui::Window* parent = nullptr);

 private:
  void OnInitDialog();
  void OnNext();
};

class CHoleCircularPatternDlg : public CHoleWizardPage {
 public:
  explicit CHoleCircularPatternDlg(ui::Window* parent = nullptr);
  CPictureButton m_picture;

 private:
  void OnInitDialog();
  void OnNext();
  // The omit list into the record; false (message shown) when refused.
  bool ReadOmitList(HoleWizardData& data);
};

class CHoleDefinitionDlg : public CHoleWizardPage {
 public:
  explicit CHoleDefinitionDlg(ui::Window* parent = nullptr);
  CPictureButton m_picture;
  int m_bThrough = 1;
  int m_nHoleKind = 1;

 private:
  void OnInitDialog();
  void OnThrough();
  void OnKind(int id);
  void ShowKind();
  void OnNext();
};

class CHoleCycleDlg : public CHoleWizardPage {
 public:
  explicit CHoleCycleDlg(ui::Window* parent = nullptr);
};
