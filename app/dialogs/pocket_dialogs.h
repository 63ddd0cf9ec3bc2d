// The pocket dialog ("Parametri svuotamento") and its two sub-dialogs, the entry
// methods ("Metodi di ingresso svuotamento") and the exit method ("Metodo di uscita
// svuotamento"). They fill g_machiningParams; the pocket dialog's OK saves the set
// into g_pCurOperation (OP_POCKET) for the pocket engine.
//
//   CPocketParamsDlg dlg(view);            // construction resets part of the set
//   if (dlg.DoModal() == win::IDOK) ...    // name the operation, run the engine
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/common/picture_button.h"
#include "app/dialogs/standard_dialog.h"
#include "model/operation.h"

namespace pocket_dialog {
inline constexpr int kTemplate = 168;
inline constexpr int kFull = 215;       // "&Completo"
inline constexpr int kRemachine = 216;  // "&Residui"
inline constexpr int kStock = 234;      // "So&vramateriale (W):"
inline constexpr int kFinishCut = 236;  // "Passata &finitura (B):"
inline constexpr int kSegmentation = 244;
inline constexpr int kEntryName = 222;
inline constexpr int kEntrySelect = 223;
inline constexpr int kExitName = 224;
inline constexpr int kExitSelect = 225;
inline constexpr const char* kNoPreviousPocket =
    "No previous POCKET operation.  You must have a previous POCKET operation to REMACHINE a pocket.";
}  // namespace pocket_dialog

namespace entry_dialog {
inline constexpr int kTemplate = 179;
// The method radios, in the order of kEntryRadioMethods.
inline constexpr int kAxial = 247, kHole = 248, kCurvedRamp = 249, kStraightRamp = 250, kHelix = 251, kOpenSide = 252;
inline constexpr int kFirstRadio = kAxial;
inline constexpr int kLastRadio = kOpenSide;
inline constexpr int kRampAngleLabel = 253, kRampAngle = 254;
inline constexpr int kHelixRadiusLabel = 255, kHelixRadius = 256;
inline constexpr int kOpenSideGroup = 262, kOpenSideXLabel = 263, kOpenSideX = 258, kOpenSideYLabel = 264,
                     kOpenSideY = 259;
inline constexpr int kHoleGroup = 261, kHoleTool = 260;
inline constexpr int kSelectHole = 257;
}  // namespace entry_dialog

namespace exit_dialog {
inline constexpr int kTemplate = 186;
// The method radios: exit methods 0 to 2.
inline constexpr int kVertical = 266, kArcTangent = 267, kPerpendicular = 268;
inline constexpr int kFirstRadio = kVertical;
inline constexpr int kLastRadio = kPerpendicular;
inline constexpr int kRadiusLabel = 269, kRadius = 270;
inline constexpr int kLiftLabel = 272, kLift = 271;
}  // namespace exit_dialog

// The names the pocket dialog and the operation list show for a stored entry method
// (EntryMethod code) and exit method (0 to 2); an unknown code names the first.
std::string_view PocketEntryName(std::int32_t code);
std::string_view PocketExitName(std::int32_t code);

class CPocketParamsDlg : public CStandardDialog {
 public:
  // `operations`: the document's operation list, searched for re-machining; null
  // takes g_pDoc's.
  explicit CPocketParamsDlg(ui::Window* parent = nullptr, const OperationList* operations = nullptr);

  int m_bUseRapids = 1;
  int m_bSegmentation = 0;
  std::string m_strEntryName, m_strExitName, m_strTool;
  // Set before DoModal to edit an operation: the dialog opens with the values of
  // g_machiningParams (loaded from the operation) instead of the defaults.
  bool m_bPreloaded = false;

 private:
  void OnInitDialog();
  void OnSelectTool();
  void OnEntry();
  void OnExit();
  void OnOK();
  // Reads the controls into the members, lets `change` alter them and writes them back.
  template <class F>
  void Refresh(F change);
  // The re-machining radius of the last pocket of the list; false when there is none.
  bool RemachineRadius(double& radius) const;

  const OperationList* m_pOperations;
  CPictureButton m_picture;
};

class CPocketEntryDlg : public CStandardDialog {
 public:
  explicit CPocketEntryDlg(ui::Window* parent = nullptr);

  std::string m_strHoleTool;

 private:
  void OnInitDialog();
  // Shows the method of radio index `index`: enabling and picture.
  void ShowMethod(int index);
  void OnSelectHole();
  void OnOK();
  void OnCancel();

  int m_nSavedMethod = 0;
  CPictureButton m_picture;
};

class CPocketExitDlg : public CStandardDialog {
 public:
  explicit CPocketExitDlg(ui::Window* parent = nullptr);

 private:
  void OnInitDialog();
  void ShowMethod(int method);
  void OnOK();
  void OnCancel();

  int m_nSavedMethod = 0;
  CPictureButton m_picture;
};
