// Templates of the dialogs of drawing and settings: the line and arc definition pages,
// the group and property dialogs, the hole wizard, the preferences, the work-envelope
// limits and the advanced rotary and roughing dialogs. Their ids are the dialogs' own
// (app/dialogs). Included by dialogs.cpp only.
#pragma once

#include "app/dialogs/advanced_dialogs.h"
#include "app/dialogs/entity_dialogs.h"
#include "app/dialogs/hole_wizard.h"
#include "app/dialogs/line_arc_sheet.h"
#include "app/dialogs/preferences_dialog.h"
#include "platform/ui/resources.h"
#include "platform/win/message_box.h"

namespace karatool::edit_templates {

using enum ui::Kind;
using ui::kNoId;
// This is a style flag and not the same thing as Group, a kind of control with a caption and a
// rectangle; one row can carry both, as "Punto finale:" in kLinePt2Pt does. The flag marks the row
// where a new run of controls begins, so it depends on the order of the rows. A set of radio
// buttons has it on its first button and again on the first control after the set: in kPreferences
// kInches has it, kMillimetres does not, and the label "Dist. iniziale:" has it again. Keep both
// marks in place when a set gains or loses a button.
inline constexpr unsigned kGroup = ui::style::group;
// A table that has buttons sets this on exactly one of them; the two line pages have no buttons
// and do not use it. The flag is independent of the id: the marked button is kNext in kHoleStart
// and kHolePattern, kDefinitionNext in kHoleDefinition and IDOK in kHoleCycle, so the default
// button is not the same as IDOK. Where the button also starts a new run of controls, the two
// flags are joined with |, as in the last row of kLineProperties. When a button is added, leave
// the mark on one row only.
inline constexpr unsigned kDefault = ui::style::default_button;
inline constexpr unsigned kOff = ui::style::disabled;
// The line, arc and circle property dialogs set this on all their edit fields, because they show
// the values of an existing entity and take no input. They therefore end in a single OK button,
// with no "Annulla", as there is nothing to discard. kGroupProperties gets the same effect with
// Static controls for its values and does not need the flag. The fields for entering a line, such
// as line_sheet::kStartX, are Edit controls without it. A property field that is to accept input
// needs more than the removal of this flag: the dialog would also need a way to cancel.
inline constexpr unsigned kReadOnly = ui::style::read_only;

// Line by two points, page 106.
inline constexpr ui::ControlTemplate kLinePt2Pt[] = {
    {kNoId, Group, "Punto iniziale:", 7, 4, 100, 76},
    {kNoId, Static, "&X:", 13, 18, 12, 8},
    {line_sheet::kStartX, Edit, "", 27, 16, 70, 12},
    {kNoId, Static, "&Y:", 13, 34, 12, 8},
    {line_sheet::kStartY, Edit, "", 27, 32, 70, 12},
    {kNoId, Static, "&Z:", 13, 50, 12, 8},
    {line_sheet::kStartZ, Edit, "", 27, 48, 70, 12},
    {line_sheet::kStartRelative, Check, "Relativa", 13, 64, 80, 10},
    {kNoId, Group, "Punto finale:", 113, 4, 100, 76, kGroup},
    {kNoId, Static, "&X:", 119, 18, 12, 8},
    {line_sheet::kEndX, Edit, "", 133, 16, 70, 12},
    {kNoId, Static, "&Y:", 119, 34, 12, 8},
    {line_sheet::kEndY, Edit, "", 133, 32, 70, 12},
    {kNoId, Static, "&Z:", 119, 50, 12, 8},
    {line_sheet::kEndZ, Edit, "", 133, 48, 70, 12},
    {line_sheet::kEndRelative, Check, "Relativa", 119, 64, 80, 10},
    {kNoId, Group, "Estremità", 7, 84, 206, 92, kGroup},
    {line_sheet::kSharpCorners, Check, "Spigoli vivi", 13, 96, 80, 10},
    {line_sheet::kFilletLabel, Static, "Raggio raccordo:", 13, 114, 60, 8},
    {line_sheet::kFilletRadius, Edit, "", 13, 124, 60, 12},
    {line_sheet::kChamferLabel, Static, "Smusso:", 13, 142, 60, 8},
    {line_sheet::kChamfer, Edit, "", 13, 152, 60, 12},
    {line_sheet::kPicture, Picture, "", 93, 94, 112, 78},
};

// Line by angle and length, page 159.
inline constexpr ui::ControlTemplate kLineAngLen[] = {
    {line_sheet::kStartX, Edit, "", 13, 16, 70, 12},
};

// New group, dialog 156.
inline constexpr ui::ControlTemplate kNewGroup[] = {
    {kNoId, Static, "Gruppo n.:", 7, 9, 70, 8},
    {entity_dialogs::kGroupNumber, Static, "", 80, 9, 40, 8},
    {kNoId, Static, "Descrizione gruppo:", 7, 25, 70, 8},
    {entity_dialogs::kGroupDescription, Edit, "", 80, 23, 130, 12},
    {win::IDOK, Button, "Continua", 106, 44, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 160, 44, 50, 14},
};

// Properties of a line, dialog 164.
inline constexpr ui::ControlTemplate kLineProperties[] = {
    {kNoId, Group, "Punto iniziale", 7, 4, 90, 62},
    {kNoId, Static, "X:", 13, 18, 10, 8},
    {entity_dialogs::kStartX, Edit, "", 25, 16, 66, 12, kReadOnly},
    {kNoId, Static, "Y:", 13, 32, 10, 8},
    {entity_dialogs::kStartY, Edit, "", 25, 30, 66, 12, kReadOnly},
    {kNoId, Static, "Z:", 13, 46, 10, 8},
    {entity_dialogs::kStartZ, Edit, "", 25, 44, 66, 12, kReadOnly},
    {kNoId, Group, "Punto finale", 103, 4, 90, 62, kGroup},
    {kNoId, Static, "X:", 109, 18, 10, 8},
    {entity_dialogs::kEndX, Edit, "", 121, 16, 66, 12, kReadOnly},
    {kNoId, Static, "Y:", 109, 32, 10, 8},
    {entity_dialogs::kEndY, Edit, "", 121, 30, 66, 12, kReadOnly},
    {kNoId, Static, "Z:", 109, 46, 10, 8},
    {entity_dialogs::kEndZ, Edit, "", 121, 44, 66, 12, kReadOnly},
    {win::IDOK, Button, "OK", 143, 74, 50, 14, kDefault | kGroup},
};

// Properties of an arc, dialog 165.
inline constexpr ui::ControlTemplate kArcProperties[] = {
    {kNoId, Group, "Punto iniziale", 7, 4, 90, 62},
    {kNoId, Static, "X:", 13, 18, 10, 8},
    {entity_dialogs::kStartX, Edit, "", 25, 16, 66, 12, kReadOnly},
    {kNoId, Static, "Y:", 13, 32, 10, 8},
    {entity_dialogs::kStartY, Edit, "", 25, 30, 66, 12, kReadOnly},
    {kNoId, Static, "Z:", 13, 46, 10, 8},
    {entity_dialogs::kStartZ, Edit, "", 25, 44, 66, 12, kReadOnly},
    {kNoId, Group, "Punto finale", 103, 4, 90, 62, kGroup},
    {kNoId, Static, "X:", 109, 18, 10, 8},
    {entity_dialogs::kEndX, Edit, "", 121, 16, 66, 12, kReadOnly},
    {kNoId, Static, "Y:", 109, 32, 10, 8},
    {entity_dialogs::kEndY, Edit, "", 121, 30, 66, 12, kReadOnly},
    {kNoId, Static, "Z:", 109, 46, 10, 8},
    {entity_dialogs::kEndZ, Edit, "", 121, 44, 66, 12, kReadOnly},
    {kNoId, Group, "Centro", 199, 4, 90, 62, kGroup},
    {kNoId, Static, "X:", 205, 18, 10, 8},
    {entity_dialogs::kCentreX, Edit, "", 217, 16, 66, 12, kReadOnly},
    {kNoId, Static, "Y:", 205, 32, 10, 8},
    {entity_dialogs::kCentreY, Edit, "", 217, 30, 66, 12, kReadOnly},
    {kNoId, Static, "Z:", 205, 46, 10, 8},
    {entity_dialogs::kCentreZ, Edit, "", 217, 44, 66, 12, kReadOnly},
    {kNoId, Static, "&Raggio:", 7, 76, 40, 8, kGroup},
    {entity_dialogs::kRadius, Edit, "", 49, 74, 66, 12, kReadOnly},
    {win::IDOK, Button, "OK", 239, 74, 50, 14, kDefault | kGroup},
};

// Properties of a circle, dialog 166.
inline constexpr ui::ControlTemplate kCircleProperties[] = {
    {kNoId, Group, "Centro", 7, 4, 90, 62},
    {kNoId, Static, "X:", 13, 18, 10, 8},
    {entity_dialogs::kCentreX, Edit, "", 25, 16, 66, 12, kReadOnly},
    {kNoId, Static, "Y:", 13, 32, 10, 8},
    {entity_dialogs::kCentreY, Edit, "", 25, 30, 66, 12, kReadOnly},
    {kNoId, Static, "Z:", 13, 46, 10, 8},
    {entity_dialogs::kCentreZ, Edit, "", 25, 44, 66, 12, kReadOnly},
    {kNoId, Static, "&Raggio:", 7, 76, 40, 8, kGroup},
    {entity_dialogs::kRadius, Edit, "", 49, 74, 48, 12, kReadOnly},
    {win::IDOK, Button, "OK", 47, 94, 50, 14, kDefault | kGroup},
};

// Properties of a group, dialog 167.
inline constexpr ui::ControlTemplate kGroupProperties[] = {
    {kNoId, Static, "Descrizione:", 7, 8, 50, 8},
    {entity_dialogs::kDescription, Static, "", 60, 8, 120, 8},
    {kNoId, Static, "Gruppo:", 7, 22, 50, 8},
    {entity_dialogs::kNumber, Static, "", 60, 22, 40, 8},
    {kNoId, Static, "Linee:", 7, 36, 50, 8},
    {entity_dialogs::kLines, Static, "", 60, 36, 40, 8},
    {kNoId, Static, "Archi:", 7, 50, 50, 8},
    {entity_dialogs::kArcs, Static, "", 60, 50, 40, 8},
    {kNoId, Static, "Cerchi:", 7, 64, 50, 8},
    {entity_dialogs::kCircles, Static, "", 60, 64, 40, 8},
    {win::IDOK, Button, "OK", 130, 80, 50, 14, kDefault},
};

// Hole wizard: start page, dialog 131.
inline constexpr ui::ControlTemplate kHoleStart[] = {
    {hole_wizard::kIntroText, Static, "", 7, 7, 240, 104},
    {kNoId, Group, "Metodo", 7, 114, 240, 40},
    {hole_wizard::kCircular, Radio, "Fori circolari", 13, 126, 100, 10, kGroup},
    {hole_wizard::kLinear, Radio, "Fori lineari", 13, 139, 100, 10},
    {hole_wizard::kNext, Button, "Avanti", 143, 162, 50, 14, kDefault | kGroup},
    {win::IDCANCEL, Button, "Annulla", 197, 162, 50, 14},
};

// Hole wizard: circular pattern, dialog 132.
inline constexpr ui::ControlTemplate kHolePattern[] = {
    {hole_wizard::kPatternPicture, Picture, "", 7, 7, 120, 120},
    {kNoId, Static, "Nr. di fori (n):", 135, 9, 100, 8, kGroup},
    {hole_wizard::kHoleCount, Edit, "", 237, 7, 55, 12},
    {kNoId, Static, "Centro &X (x):", 135, 25, 100, 8},
    {hole_wizard::kCentreX, Edit, "", 237, 23, 55, 12},
    {kNoId, Static, "Centro &Y (y):", 135, 41, 100, 8},
    {hole_wizard::kCentreY, Edit, "", 237, 39, 55, 12},
    {kNoId, Static, "Diametro cerchio bullone (d):", 135, 57, 100, 8},
    {hole_wizard::kBoltDiameter, Edit, "", 237, 55, 55, 12},
    {kNoId, Static, "Angolo iniziale (a):", 135, 73, 100, 8},
    {hole_wizard::kStartAngle, Edit, "", 237, 71, 55, 12},
    {kNoId, Static, "Spazio angolare (b):", 135, 89, 100, 8},
    {hole_wizard::kSpacing, Edit, "", 237, 87, 55, 12},
    {kNoId, Static, "Ometti elenco fori:", 135, 105, 100, 8},
    {hole_wizard::kOmitList, Edit, "", 135, 115, 157, 12},
    {hole_wizard::kBack, Button, "<- Indietro", 134, 138, 50, 14},
    {hole_wizard::kNext, Button, "Avanti", 188, 138, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 242, 138, 50, 14},
};

// Hole wizard: hole definition, dialog 134.
inline constexpr ui::ControlTemplate kHoleDefinition[] = {
    {kNoId, Static, "Tipo lavorazione:", 7, 9, 70, 8},
    {hole_wizard::kHoleType, Combo, "", 80, 7, 110, 100},
    {hole_wizard::kDefinitionPicture, Picture, "", 7, 24, 120, 120, kGroup},
    {hole_wizard::kThrough, Check, "Foro passante", 135, 26, 80, 10},
    {hole_wizard::kKindFirst, Radio, "For. && Filet.", 135, 40, 78, 10, kGroup},
    {hole_wizard::kKindFirst + 1, Radio, "For. && svas.", 135, 52, 78, 10},
    {hole_wizard::kKindFirst + 2, Radio, "Filett.", 215, 40, 78, 10},
    {hole_wizard::kKindLast, Radio, "Filett. sp.", 215, 52, 78, 10},
    {kNoId, Static, "Diamero primario (d):", 135, 70, 100, 8, kGroup},
    {hole_wizard::kPrimaryDiameter, Edit, "", 237, 68, 55, 12},
    {kNoId, Static, "Distanza smusso (c):", 135, 86, 100, 8},
    {hole_wizard::kChamferDistance, Edit, "", 237, 84, 55, 12},
    {kNoId, Static, "Distanza iniziale (r):", 135, 102, 100, 8},
    {hole_wizard::kStartDistance, Edit, "", 237, 100, 55, 12},
    {kNoId, Static, "Z superiore foro (z):", 135, 118, 100, 8},
    {hole_wizard::kTopZ, Edit, "", 237, 116, 55, 12},
    {kNoId, Static, "Profondità nominale (n):", 135, 134, 100, 8},
    {hole_wizard::kNominalDepth, Edit, "", 237, 132, 55, 12},
    {hole_wizard::kBack, Button, "<- Indietro", 134, 154, 50, 14},
    {hole_wizard::kDefinitionNext, Button, "Avanti", 188, 154, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 242, 154, 50, 14},
};

// Hole wizard: cycle definition, dialog 155.
inline constexpr ui::ControlTemplate kHoleCycle[] = {
    {kNoId, Static, "Cicli:", 7, 7, 80, 8},
    {hole_wizard::kCycles, List, "", 7, 17, 80, 110},
    {kNoId, Static, "Lavorazione\tDia.\tProf.\tDescrizione", 95, 7, 190, 8},
    {hole_wizard::kCycleOperations, List, "", 95, 17, 190, 110},
    {hole_wizard::kNewCycle, Button, "Nuovo", 95, 132, 50, 14},
    {hole_wizard::kBack, Button, "<- Indietro", 127, 154, 50, 14},
    {win::IDOK, Button, "Fine", 181, 154, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 235, 154, 50, 14},
};

// Preferences, dialog 255.
inline constexpr ui::ControlTemplate kPreferences[] = {
    {kNoId, Group, "Unità", 7, 4, 90, 36},
    {preferences::kInches, Radio, "Pollici", 13, 15, 70, 10, kGroup},
    {preferences::kMillimetres, Radio, "Millimetri", 13, 27, 70, 10},
    {kNoId, Static, "Dist. iniziale:", 7, 50, 80, 8, kGroup},
    {preferences::kStartDist, Edit, "", 90, 48, 55, 12},
    {preferences::kUseFixedClearHt, Check, "Usa Z sicurezza fissa", 7, 64, 120, 10},
    {preferences::kFixedClearHtLabel, Static, "Z di sicurezza fissa:", 7, 80, 80, 8},
    {preferences::kFixedClearHt, Edit, "", 90, 78, 55, 12},
    {kNoId, Static, "Tolleranza:", 7, 96, 80, 8},
    {preferences::kTolerance, Edit, "", 90, 94, 55, 12},
    {kNoId, Static, "Margine:", 7, 112, 80, 8},
    {preferences::kMargin, Edit, "", 90, 110, 55, 12},
    {kNoId, Static, "Discretizzazione:", 7, 128, 80, 8},
    {preferences::kRasterPixs, Edit, "", 90, 126, 55, 12},
    {kNoId, Static, "Sovramateriale:", 7, 144, 80, 8},
    {preferences::kFinishStock, Edit, "", 90, 142, 55, 12},
    {preferences::kOptimize, Check, "Ottimizza percorsi", 160, 8, 140, 10},
    {preferences::kFixNormals, Check, "Fissa normali", 160, 22, 140, 10},
    {preferences::kSubDivide, Check, "Suddivisione mesh (solo rotativa)", 160, 36, 140, 10},
    {preferences::kDegreesLabel, Static, "Tolleranza:", 172, 52, 50, 8},
    {preferences::kDegrees, Edit, "", 224, 50, 45, 12},
    {preferences::kDegreesUnit, Static, "gradi", 272, 52, 25, 8},
    {kNoId, Group, "Passata laterale", 160, 70, 140, 64, kGroup},
    {kNoId, Static, "Fine:", 166, 84, 60, 8},
    {preferences::kFine, Edit, "", 230, 82, 55, 12},
    {kNoId, Static, "Media:", 166, 100, 60, 8},
    {preferences::kMedium, Edit, "", 230, 98, 55, 12},
    {kNoId, Static, "Grossolana:", 166, 116, 60, 8},
    {preferences::kCourse, Edit, "", 230, 114, 55, 12},
    {win::IDOK, Button, "OK", 196, 162, 50, 14, kDefault | kGroup},
    {win::IDCANCEL, Button, "Annulla", 250, 162, 50, 14},
};

// Work-envelope limits, dialog 258.
inline constexpr ui::ControlTemplate kLimits[] = {
    {kNoId, Static, "X minima:", 7, 9, 50, 8},
    {advanced_dialogs::kMinX, Edit, "", 60, 7, 60, 12},
    {kNoId, Static, "X massima:", 130, 9, 50, 8},
    {advanced_dialogs::kMaxX, Edit, "", 183, 7, 60, 12},
    {kNoId, Static, "Y minima:", 7, 27, 50, 8},
    {advanced_dialogs::kMinY, Edit, "", 60, 25, 60, 12},
    {kNoId, Static, "Y massima:", 130, 27, 50, 8},
    {advanced_dialogs::kMaxY, Edit, "", 183, 25, 60, 12},
    {kNoId, Static, "Z minima:", 7, 45, 50, 8},
    {advanced_dialogs::kMinZ, Edit, "", 60, 43, 60, 12},
    {kNoId, Static, "Z massima:", 130, 45, 50, 8},
    {advanced_dialogs::kMaxZ, Edit, "", 183, 43, 60, 12},
    {win::IDOK, Button, "OK", 139, 66, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 193, 66, 50, 14},
};

// Advanced roughing, dialog 259.
inline constexpr ui::ControlTemplate kAdvancedRoughing[] = {
    {advanced_dialogs::kRoughLeft, Check, "Sgrossatura lato sinistro", 7, 9, 120, 10},
    {advanced_dialogs::kRoughBezel, Check, "Sgrossatura castone", 7, 23, 120, 10},
    {advanced_dialogs::kRoughRight, Check, "Sgrossatura lato destro", 7, 37, 120, 10},
    {win::IDOK, Button, "OK", 77, 56, 50, 14, kDefault},
};

// Advanced rotary machining, dialog 260.
inline constexpr ui::ControlTemplate kAdvancedRotary[] = {
    {advanced_dialogs::kRotaryPicture, Picture, "", 7, 7, 120, 88},
    {kNoId, Static, "Angolo iniziale:", 135, 11, 60, 8, kGroup},
    {advanced_dialogs::kStartAngle, Edit, "", 197, 9, 55, 12},
    {kNoId, Static, "Angolo finale:", 135, 29, 60, 8},
    {advanced_dialogs::kEndAngle, Edit, "", 197, 27, 55, 12},
    {kNoId, Static, "Raggio tavola:", 135, 47, 60, 8},
    {advanced_dialogs::kTableRadius, Edit, "", 197, 45, 55, 12},
    {win::IDOK, Button, "OK", 148, 81, 50, 14, kDefault},
    {win::IDCANCEL, Button, "Annulla", 202, 81, 50, 14},
};

}  // namespace karatool::edit_templates
