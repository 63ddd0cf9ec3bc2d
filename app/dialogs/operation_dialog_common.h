// What the machining-operation dialogs share: the current tool's text and radius,
// the refusal without a tool, and the control ids they have in common.
#pragma once

#include <string>

namespace operation_dialog {

// Ids common to the pocket, face-milling and profile dialogs.
inline constexpr int kSelectTool = 213;  // "Seleziona utensile"
inline constexpr int kPicture = 141;
inline constexpr int kPicture2 = 142;
inline constexpr int kToolText = 245;
inline constexpr int kClearanceZ = 228;
inline constexpr int kStartDistance = 230;
inline constexpr int kUseRapids = 243;
// Pocket and face milling.
inline constexpr int kConventional = 218;  // "&Convenzionale"
inline constexpr int kClimb = 219;         // "A&scendente"
inline constexpr int kStepover = 232;
inline constexpr int kZTop = 238;
inline constexpr int kZBottom = 240;
inline constexpr int kMaxCutDepth = 242;
inline constexpr int kPocketPicture = 178;  // bitmap of the pocket and face-milling dialogs

inline constexpr const char* kWarning = "Warning!";
inline constexpr const char* kNoTool = "No tool selected!  You must select a tool before you can continue!";

// g_currentTool's body radius when above 0, else 0.
double CurrentToolRadius();
// "Current Tool: " followed by g_currentTool's description when its radius is above 0.
std::string CurrentToolText();
// Shows "No tool selected!..." and answers true when g_currentTool's body diameter is
// below 0.00001.
bool RefusedWithoutTool();

}  // namespace operation_dialog
