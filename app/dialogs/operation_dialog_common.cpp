/*
 * Answers the dialogs' questions about g_currentTool; the radius and text helpers treat a body
 * radius of 0 or less as no tool.
 */
#include "app/dialogs/operation_dialog_common.h"

#include "model/tool_record.h"
#include "platform/ui/services.h"

namespace operation_dialog {

double CurrentToolRadius() { return g_currentTool.bodyRadius > 0 ? g_currentTool.bodyRadius : 0.0; }

std::string CurrentToolText() {
  std::string text = "Current Tool: ";
  if (g_currentTool.bodyRadius > 0) text += ToolTextView(g_currentTool.description);
  return text;
}

bool RefusedWithoutTool() {
  // A diameter of exactly 0.00001 still counts as a tool.
  if (g_currentTool.bodyDiameter >= 0.00001) return false;
  ui::message_box(kNoTool, kWarning, win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL);
  return true;
}

}  // namespace operation_dialog
