// Templates of the machining-operation dialogs: pocket with its entry and exit
// methods, profile with its cut depth, cut width and approach/retract, face milling.
// Their ids are the dialogs' own (app/dialogs). Included by dialogs.cpp only.
#pragma once

#include "app/dialogs/face_milling_dialog.h"
#include "app/dialogs/operation_dialog_common.h"
#include "app/dialogs/pocket_dialogs.h"
#include "app/dialogs/profile_dialogs.h"
#include "platform/ui/resources.h"
#include "platform/win/message_box.h"

namespace karatool::operation_templates {

using enum ui::Kind;
using ui::kNoId;
// Marks the first control of a group, so a run of radio buttons reaches from one flagged row to
// the next and row order decides which buttons exclude each other. In kPocket, kFull opens a pair
// with kRemachine, and the flagged "Direzione di taglio" box closes it before kConventional opens
// the next. In kProfile, the flag on kClockwise alone keeps the kInside and kOutside pair apart
// from the direction pair beside it, although all four share one box. Inserting, moving or
// dropping a flagged row can therefore merge two choices into one, and a new set needs the flag on
// its first button and on the control after its last.
inline constexpr unsigned kGroup = ui::style::group;
// Marks the button that Enter presses. Each table here gives it to its OK row and to no other, and
// Annulla follows directly without a style. Keep it to one button per dialog, since a second would
// leave it unclear which one Enter means. The pair also sits against the right edge of the layout:
// in kPocket, OK runs from 276 to 326, then a gap of 4, then Annulla from 330 to 380, which is
// where the 130-wide boxes starting at 250 end. Widening a dialog means moving both buttons by the
// same amount.
inline constexpr unsigned kDefault = ui::style::default_button;

// Pocket, dialog 168.
inline constexpr ui::ControlTemplate kPocket[] = {
    {kNoId, Group, "Stile", 7, 4, 90, 36},
    {pocket_dialog::kFull, Radio, "&Completo", 13, 15, 78, 10, kGroup},
    {pocket_dialog::kRemachine, Radio, "&Residui", 13, 27, 78, 10},
    {kNoId, Group, "Direzione di taglio", 7, 44, 90, 36, kGroup},
    {operation_dialog::kConventional, Radio, "&Convenzionale", 13, 55, 78, 10, kGroup},
    {operation_dialog::kClimb, Radio, "A&scendente", 13, 67, 78, 10},
    {operation_dialog::kPicture, Picture, "", 7, 86, 90, 88, kGroup},
    {kNoId, Static, "&Z sicurezza:", 105, 8, 80, 8},
    {operation_dialog::kClearanceZ, Edit, "", 187, 6, 55, 12},
    {kNoId, Static, "&Dist. iniziale (S):", 105, 24, 80, 8},
    {operation_dialog::kStartDistance, Edit, "", 187, 22, 55, 12},
    {kNoId, Static, "&Passata laterale (O):", 105, 40, 80, 8},
    {operation_dialog::kStepover, Edit, "", 187, 38, 55, 12},
    {kNoId, Static, "So&vramateriale (W):", 105, 56, 80, 8},
    {pocket_dialog::kStock, Edit, "", 187, 54, 55, 12},
    {kNoId, Static, "Passata &finitura (B):", 105, 72, 80, 8},
    {pocket_dialog::kFinishCut, Edit, "", 187, 70, 55, 12},
    {kNoId, Static, "Z superiore:", 105, 88, 80, 8},
    {operation_dialog::kZTop, Edit, "", 187, 86, 55, 12},
    {kNoId, Static, "Z inferiore:", 105, 104, 80, 8},
    {operation_dialog::kZBottom, Edit, "", 187, 102, 55, 12},
    {kNoId, Static, "Max. prof. taglio:", 105, 120, 80, 8},
    {operation_dialog::kMaxCutDepth, Edit, "", 187, 118, 55, 12},
    {operation_dialog::kUseRapids, Check, "&Usa rapido:", 105, 136, 80, 10},
    {pocket_dialog::kSegmentation, Check, "Usa segmentazione:", 105, 150, 80, 10},
    {kNoId, Group, "Metodo di ingresso", 250, 4, 130, 36},
    {pocket_dialog::kEntryName, Static, "", 256, 17, 70, 16},
    {pocket_dialog::kEntrySelect, Button, "&Seleziona", 330, 16, 44, 14},
    {kNoId, Group, "Metodo di uscita", 250, 44, 130, 36},
    {pocket_dialog::kExitName, Static, "", 256, 57, 70, 16},
    {pocket_dialog::kExitSelect, Button, "&Seleziona", 330, 56, 44, 14},
    {kNoId, Static, "Utensile:", 250, 88, 40, 8},
    {operation_dialog::kToolText, Static, "", 250, 100, 130, 20},
    {operation_dialog::kSelectTool, Button, "&Seleziona utensile", 250, 124, 80, 14},
    {win::IDOK, Button, "OK", 276, 160, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 330, 160, 50, 14},
};

// Entry methods of a pocket, dialog 179.
inline constexpr ui::ControlTemplate kPocketEntry[] = {
    {kNoId, Group, "Metodo", 7, 4, 90, 84},
    {entry_dialog::kAxial, Radio, "&Assiale", 13, 15, 78, 10, kGroup},
    {entry_dialog::kHole, Radio, "Foro", 13, 27, 78, 10},
    {entry_dialog::kCurvedRamp, Radio, "&Rampa curva", 13, 39, 78, 10},
    {entry_dialog::kStraightRamp, Radio, "&Rampa lineare", 13, 51, 78, 10},
    {entry_dialog::kHelix, Radio, "&Elica", 13, 63, 78, 10},
    {entry_dialog::kOpenSide, Radio, "&Lato aperto", 13, 75, 78, 10},
    {operation_dialog::kPicture, Picture, "", 105, 6, 120, 88, kGroup},
    {entry_dialog::kRampAngleLabel, Static, "&Angolo rampa (A):", 7, 100, 80, 8},
    {entry_dialog::kRampAngle, Edit, "", 90, 98, 55, 12},
    {entry_dialog::kHelixRadiusLabel, Static, "Raggio &spirale (R):", 7, 116, 80, 8},
    {entry_dialog::kHelixRadius, Edit, "", 90, 114, 55, 12},
    {entry_dialog::kHoleGroup, Group, "Foro preesistente", 7, 132, 218, 30},
    {entry_dialog::kHoleTool, Static, "", 13, 145, 140, 10},
    {entry_dialog::kSelectHole, Button, "Seleziona foro", 160, 143, 60, 14},
    {entry_dialog::kOpenSideGroup, Group, "Punto sul lato aperto", 7, 166, 218, 30},
    {entry_dialog::kOpenSideXLabel, Static, "X:", 13, 180, 10, 8},
    {entry_dialog::kOpenSideX, Edit, "", 25, 178, 55, 12},
    {entry_dialog::kOpenSideYLabel, Static, "Y:", 100, 180, 10, 8},
    {entry_dialog::kOpenSideY, Edit, "", 112, 178, 55, 12},
    {win::IDOK, Button, "OK", 121, 204, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 175, 204, 50, 14},
};

// Exit methods of a pocket, dialog 186.
inline constexpr ui::ControlTemplate kPocketExit[] = {
    {kNoId, Group, "Metodo", 7, 4, 120, 48},
    {exit_dialog::kVertical, Radio, "Verticale", 13, 15, 110, 10, kGroup},
    {exit_dialog::kArcTangent, Radio, "Arco tangente alla parete", 13, 27, 110, 10},
    {exit_dialog::kPerpendicular, Radio, "Perpendicolare alla parete", 13, 39, 110, 10},
    {operation_dialog::kPicture, Picture, "", 135, 6, 120, 88, kGroup},
    {exit_dialog::kRadiusLabel, Static, "Raggio uscita (A)", 7, 62, 70, 8},
    {exit_dialog::kRadius, Edit, "", 80, 60, 47, 12},
    {exit_dialog::kLiftLabel, Static, "Sollevamento (B)", 7, 78, 70, 8},
    {exit_dialog::kLift, Edit, "", 80, 76, 47, 12},
    {win::IDOK, Button, "OK", 151, 102, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 205, 102, 50, 14},
};

// Face milling, dialog 193.
inline constexpr ui::ControlTemplate kFaceMilling[] = {
    {kNoId, Group, "Metodo di taglio", 7, 4, 90, 36},
    {face_dialog::kAlternating, Radio, "Bidirezionale", 13, 15, 78, 10, kGroup},
    {face_dialog::kOneWay, Radio, "Unidirezionale", 13, 27, 78, 10},
    {kNoId, Group, "Direzione di taglio", 7, 44, 90, 36, kGroup},
    {operation_dialog::kConventional, Radio, "&Convenzionale", 13, 55, 78, 10, kGroup},
    {operation_dialog::kClimb, Radio, "A&scendente", 13, 67, 78, 10},
    {operation_dialog::kPicture, Picture, "", 7, 86, 90, 88, kGroup},
    {kNoId, Static, "&Z sicurezza:", 105, 8, 80, 8},
    {operation_dialog::kClearanceZ, Edit, "", 187, 6, 55, 12},
    {kNoId, Static, "&Dist. iniziale (S):", 105, 24, 80, 8},
    {operation_dialog::kStartDistance, Edit, "", 187, 22, 55, 12},
    {kNoId, Static, "&Passata laterale (O):", 105, 40, 80, 8},
    {operation_dialog::kStepover, Edit, "", 187, 38, 55, 12},
    {kNoId, Static, "Dir. di taglio (A):", 105, 56, 80, 8},
    {face_dialog::kCutAngle, Edit, "", 187, 54, 55, 12},
    {kNoId, Static, "Z superiore:", 105, 72, 80, 8},
    {operation_dialog::kZTop, Edit, "", 187, 70, 55, 12},
    {kNoId, Static, "Z inferiore:", 105, 88, 80, 8},
    {operation_dialog::kZBottom, Edit, "", 187, 86, 55, 12},
    {kNoId, Static, "Prof. max taglio:", 105, 104, 80, 8},
    {operation_dialog::kMaxCutDepth, Edit, "", 187, 102, 55, 12},
    {operation_dialog::kUseRapids, Check, "Usa rapido", 105, 120, 80, 10},
    {kNoId, Static, "Utensile corrente:", 105, 136, 80, 8},
    {operation_dialog::kToolText, Static, "", 105, 146, 137, 20},
    {operation_dialog::kSelectTool, Button, "&Seleziona utensile", 105, 168, 80, 14},
    {win::IDOK, Button, "OK", 138, 188, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 192, 188, 50, 14},
};

// Profile, dialog 194.
inline constexpr ui::ControlTemplate kProfile[] = {
    {kNoId, Static, "&Z sicurezza:", 7, 8, 75, 8},
    {operation_dialog::kClearanceZ, Edit, "", 85, 6, 55, 12},
    {kNoId, Static, "Dist. iniziale:", 7, 24, 75, 8},
    {operation_dialog::kStartDistance, Edit, "", 85, 22, 55, 12},
    {profile_dialog::kStockLabel, Static, "Sovramateriale:", 7, 40, 75, 8},
    {profile_dialog::kStock, Edit, "", 85, 38, 55, 12},
    {profile_dialog::kChamferDistanceLabel, Static, "Distanza smusso:", 7, 56, 75, 8},
    {profile_dialog::kChamferDistance, Edit, "", 85, 54, 55, 12},
    {profile_dialog::kChamferDepthLabel, Static, "Profondità smusso:", 7, 72, 75, 8},
    {profile_dialog::kChamferDepth, Edit, "", 85, 70, 55, 12},
    {kNoId, Static, "Punto iniziale", 7, 90, 60, 8},
    {profile_dialog::kStartPoint, Static, "", 7, 100, 150, 8},
    {profile_dialog::kEditStartPoint, Button, "&Modifica", 160, 97, 45, 14},
    {kNoId, Static, "Punto ingresso", 7, 116, 60, 8},
    {profile_dialog::kEntryPoint, Static, "", 7, 126, 150, 8},
    {profile_dialog::kEditEntryPoint, Button, "&Modifica", 160, 123, 45, 14},
    {kNoId, Static, "Utensile corrente:", 7, 142, 70, 8},
    {operation_dialog::kToolText, Static, "", 7, 152, 150, 16},
    {operation_dialog::kSelectTool, Button, "Seleziona utensile", 160, 150, 70, 14},
    {operation_dialog::kUseRapids, Check, "Usa rapido:", 7, 174, 100, 10},
    {profile_dialog::kNoEntryPoint, Check, "Non usare punto ingresso", 7, 186, 100, 10},
    {profile_dialog::kReturnSafeZ, Check, "Torna in Z di sicurezza", 115, 174, 100, 10},
    {profile_dialog::kReturnToStart, Check, "Torna a punto iniziale", 115, 186, 100, 10},
    {kNoId, Group, "Compensazione", 240, 4, 130, 26},
    {profile_dialog::kCompLeft, Radio, "&Sx.", 246, 15, 35, 10, kGroup},
    {profile_dialog::kCompRight, Radio, "&Dx.", 286, 15, 35, 10},
    {profile_dialog::kCompNone, Radio, "&No", 326, 15, 35, 10},
    {kNoId, Group, "Offset", 240, 34, 130, 26, kGroup},
    {profile_dialog::kOffsetLeft, Radio, "Sx.", 246, 45, 35, 10, kGroup},
    {profile_dialog::kOffsetRight, Radio, "Dx.", 286, 45, 35, 10},
    {profile_dialog::kOffsetNone, Radio, "No", 326, 45, 35, 10},
    {profile_dialog::kClosedGroup, Group, "Per curve chiuse", 240, 64, 130, 40, kGroup},
    {profile_dialog::kInside, Radio, "&Interno", 246, 76, 55, 10, kGroup},
    {profile_dialog::kOutside, Radio, "&Esterno", 246, 88, 55, 10},
    {profile_dialog::kClockwise, Radio, "&Orario", 306, 76, 55, 10, kGroup},
    {profile_dialog::kCounterClockwise, Radio, "Antiorario", 306, 88, 55, 10},
    {kNoId, Static, "NOTA: Offset sx., ascendente,\nOffset dx., convenzionale.", 240, 108, 130, 18, kGroup},
    {profile_dialog::kCutDepth, Button, "Imposta profondità di taglio", 240, 130, 130, 14},
    {profile_dialog::kCutWidth, Button, "Imposta larghezza di taglio", 240, 148, 130, 14},
    {profile_dialog::kLeads, Button, "Metodo ingresso/uscita", 240, 166, 130, 14},
    {win::IDOK, Button, "OK", 266, 186, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 320, 186, 50, 14},
};

// Cut depth of a profile, dialog 195.
inline constexpr ui::ControlTemplate kCutDepth[] = {
    {kNoId, Static, "Z &superiore:", 7, 8, 80, 8},
    {operation_dialog::kZTop, Edit, "", 90, 6, 55, 12},
    {kNoId, Static, "Z &inferiore:", 7, 24, 80, 8},
    {operation_dialog::kZBottom, Edit, "", 90, 22, 55, 12},
    {kNoId, Static, "Prof. max di &taglio:", 7, 40, 80, 8},
    {operation_dialog::kMaxCutDepth, Edit, "", 90, 38, 55, 12},
    {kNoId, Static, "Distanza s&vincolo:", 7, 56, 80, 8},
    {cut_depth_dialog::kRetract, Edit, "", 90, 54, 55, 12},
    {cut_depth_dialog::kSafeZ, Check, "Usa &Z di sicurezza", 7, 72, 138, 10},
    {operation_dialog::kPicture, Picture, "", 153, 6, 120, 88},
    {win::IDOK, Button, "OK", 169, 100, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 223, 100, 50, 14},
};

// Cut width of a profile, dialog 196.
inline constexpr ui::ControlTemplate kCutWidth[] = {
    {kNoId, Static, "Passata &laterale", 7, 8, 80, 8},
    {cut_width_dialog::kSideStep, Edit, "", 90, 6, 55, 12},
    {kNoId, Static, "Numero di &passate:", 7, 24, 80, 8},
    {cut_width_dialog::kPasses, Edit, "", 90, 22, 55, 12},
    {cut_width_dialog::kSafeZ, Check, "Usa &Z di sicurezza", 7, 40, 138, 10},
    {operation_dialog::kPicture2, Picture, "", 153, 6, 120, 88},
    {win::IDOK, Button, "OK", 169, 100, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 223, 100, 50, 14},
};

// Approach and retract of a profile, dialog 197.
inline constexpr ui::ControlTemplate kApproachRetract[] = {
    {approach_dialog::kApproachGroup, Group, "Approccio", 7, 4, 250, 100},
    {approach_dialog::kApproachNone, Radio, "&Nessuno", 13, 16, 80, 10, kGroup},
    {approach_dialog::kApproachPerpendicular, Radio, "&Perpendicolare", 13, 28, 80, 10},
    {approach_dialog::kApproachLine, Radio, "&Linea tangente", 13, 40, 80, 10},
    {approach_dialog::kApproachArc, Radio, "&Arco tangente", 13, 52, 80, 10},
    {kNoId, Static, "&Distanza (D):", 13, 68, 45, 8, kGroup},
    {approach_dialog::kApproachDistance, Edit, "", 60, 66, 45, 12},
    {kNoId, Static, "&Raggio (R):", 13, 80, 45, 8},
    {approach_dialog::kApproachRadius, Edit, "", 60, 78, 45, 12},
    {kNoId, Static, "&Angolo (A):", 13, 92, 45, 8},
    {approach_dialog::kApproachAngle, Edit, "", 60, 90, 45, 12},
    {operation_dialog::kPicture, Picture, "", 130, 12, 120, 88},
    {approach_dialog::kRetractGroup, Group, "Ritrazione", 7, 108, 250, 100, kGroup},
    {approach_dialog::kRetractNone, Radio, "Nessuna", 13, 120, 80, 10, kGroup},
    {approach_dialog::kRetractPerpendicular, Radio, "Perpendicolare", 13, 132, 80, 10},
    {approach_dialog::kRetractLine, Radio, "Linea tangente", 13, 144, 80, 10},
    {approach_dialog::kRetractArc, Radio, "Arco tangente", 13, 156, 80, 10},
    {kNoId, Static, "Distanza (D):", 13, 172, 45, 8, kGroup},
    {approach_dialog::kRetractDistance, Edit, "", 60, 170, 45, 12},
    {kNoId, Static, "Raggio (R):", 13, 184, 45, 8},
    {approach_dialog::kRetractRadius, Edit, "", 60, 182, 45, 12},
    {kNoId, Static, "Angolo (A):", 13, 196, 45, 8},
    {approach_dialog::kRetractAngle, Edit, "", 60, 194, 45, 12},
    {operation_dialog::kPicture2, Picture, "", 130, 116, 120, 88},
    {win::IDOK, Button, "OK", 153, 214, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 207, 214, 50, 14},
};

}  // namespace karatool::operation_templates
