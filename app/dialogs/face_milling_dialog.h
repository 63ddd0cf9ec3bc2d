// The face-milling dialog ("Spianatura"): a raster facing of the selected boundary,
// machined by the pocket engine. Its initialisation resets part of g_machiningParams
// (so a cancelled dialog has still changed it); OK saves the set into
// g_pCurOperation as a pocket parameter list (OP_POCKET, pocket style 1).
#pragma once

#include <string>

#include "app/common/picture_button.h"
#include "app/dialogs/standard_dialog.h"

namespace face_dialog {
inline constexpr int kTemplate = 193;
inline constexpr int kAlternating = 274;  // "Bidirezionale"
inline constexpr int kOneWay = 275;       // "Unidirezionale"
inline constexpr int kCutAngle = 277;     // "Dir. di taglio (A):"
}  // namespace face_dialog

class CFaceMillingDlg : public CStandardDialog {
 public:
  explicit CFaceMillingDlg(ui::Window* parent = nullptr);

  int m_bUseRapids = 1;
  std::string m_strTool;
  // Set before DoModal to edit an operation: the dialog opens with the values of
  // g_machiningParams (loaded from the operation) instead of the defaults.
  bool m_bPreloaded = false;

 private:
  void OnInitDialog();
  void OnSelectTool();
  void OnOK();

  CPictureButton m_picture;
};
