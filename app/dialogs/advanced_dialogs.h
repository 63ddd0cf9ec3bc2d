// The advanced dialogs of the wizard's steps: the work-envelope limits, the angle
// range and table radius of partial-rotation ring machining, and the parts of a ring
// that roughing machines. Each checks on OK what it checks when a field is left.
//
// Every DoModal returns win::IDOK or win::IDCANCEL, -1 when the dialog cannot be shown.
#pragma once

#include <string>

#include "app/common/picture_button.h"
#include "model/message_text.h"
#include "platform/ui/window.h"

namespace advanced_dialogs {
inline constexpr int kLimitsTemplate = 258;
inline constexpr int kMaxX = 462, kMinX = 456, kMaxY = 464, kMinY = 458, kMaxZ = 466, kMinZ = 460;
// The axis twice; the plug-in's set has it in English.
inline constexpr MessageText kMinAboveMaxMessage{740, "La %s minima non può essere maggiore della %s massima."};

inline constexpr int kRotaryTemplate = 260;
inline constexpr int kRotaryPicture = 189;
inline constexpr int kRotaryBitmap = 276;
inline constexpr int kEndAngle = 470, kStartAngle = 469, kTableRadius = 473;
inline constexpr MessageText kStartAngleMessage{705, "L'angolo iniziale deve essere compreso tra 0 e -90°"};
inline constexpr MessageText kEndAngleMessage{706, "L'angolo finale deve essere compreso tra 0 e 90°"};
inline constexpr MessageText kTableRadiusMessage{707,
                                                 "Il grezzo deve essere maggiore o uguale al diametro del modello."};

inline constexpr int kRoughingTemplate = 259;
inline constexpr int kRoughLeft = 465, kRoughBezel = 464, kRoughRight = 463;
}  // namespace advanced_dialogs

class CAdvancedLimitsDlg : public ui::Window {
 public:
  explicit CAdvancedLimitsDlg(ui::Window* parent = nullptr);
  int DoModal() { return run_modal(m_pParentWnd); }
  std::string m_maxX, m_minX, m_maxY, m_minY, m_maxZ, m_minZ;

 private:
  void OnInitDialog();
  void OnOK();
  ui::Window* m_pParentWnd;
};

class CAdvancedRotaryDlg : public ui::Window {
 public:
  // `modelRadius`: the radius the table must reach; by default the document's radius
  // of the model about the rotary axis.
  explicit CAdvancedRotaryDlg(ui::Window* parent = nullptr);
  CAdvancedRotaryDlg(ui::Window* parent, double modelRadius);
  int DoModal() { return run_modal(m_pParentWnd); }

  CPictureButton m_picture;
  std::string m_endAngle = "60.0";
  std::string m_startAngle = "-60.0";
  std::string m_tableRadius = "29.0";

 private:
  void OnInitDialog();
  // The checks of the fields; on a failure the message, the last value back in the
  // field and the focus there.
  bool CheckAngle(int id, std::string& member, double low, double high, const MessageText& message);
  bool CheckTableRadius();
  void OnOK();

  ui::Window* m_pParentWnd;
  double m_dModelRadius;
};

class CAdvancedRoughingDlg : public ui::Window {
 public:
  explicit CAdvancedRoughingDlg(ui::Window* parent = nullptr);
  int DoModal() { return run_modal(m_pParentWnd); }
  int m_bRoughLeft = 1, m_bRoughBezel = 1, m_bRoughRight = 1;

 private:
  ui::Window* m_pParentWnd;
};
