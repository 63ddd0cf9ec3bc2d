// Templates of the wizard's step forms: the model, machining-type, placement and
// stock steps, and the older roughing and finishing steps.
#include "resources/karatool/resources.h"
#include "wizard/steps/step_form_ids.h"

namespace karatool {
namespace {

using enum ui::Kind;
using ui::kNoId;
namespace st = ui::style;
using namespace step_ids;

// The tables below describe the wizard's step forms as constant arrays, one row per control with
// its id, kind, text, position, size and optional style. kForms ties each array to the form id by
// which the code finds it, and step_form_resources() hands the whole list out as one set.
// ProgramResources installs that set after resources() and frame_resources(). The finishing forms
// share most of their rows through a macro, and the three stock forms share the stock ids. The
// order of rows matters, because a radio group runs from the row with st::group to the next row
// that has it.
constexpr unsigned kOff = st::disabled;
// Takes a control out of sight and out of use while its id stays in the form, so code that looks
// the id up still finds a control. To bring one back, both flags have to be cleared; showing it
// alone leaves it disabled.
constexpr unsigned kHid = st::hidden | st::disabled;
// One size for every form in this file. The rows are laid out against it: right edges reach 130 (5
// + 125, or 92 + 38) and the bottom buttons reach 284 (270 + 14), so a smaller form would cut
// controls off.
constexpr std::int16_t kW = kFormWidth, kH = kFormHeight;

// The file name is a read-only edit, which shows a path but takes no typing; the name can only
// come from code. kInches opens the group of the two unit radios, and neither is marked here, so
// the choice has to be set at run time. kNext starts disabled and the user can't go on until code
// enables it.
constexpr ui::ControlTemplate kStep1[] = {
    {model::kTitle, Static, "Passo 1 - Apertura file", 5, 5, 125, 8},
    {model::kHint, Static, "Premere il pulsante \"Seleziona file...\" per aprire un modello STL.", 5, 18, 125, 18},
    {model::kFileName, Edit, "", 5, 40, 125, 12, st::read_only},
    {model::kFileIcon, Static, "", 5, 55, 16, 15},
    {model::kSelectFile, Button, "Seleziona file...", 40, 56, 60, 14, st::default_button},
    {model::kSizeCaption, Static, "Dimensioni modello...", 5, 78, 125, 8},
    {model::kSizeX, Static, "X:", 10, 90, 115, 8},
    {model::kSizeY, Static, "Y:", 10, 100, 115, 8},
    {model::kSizeZ, Static, "Z:", 10, 110, 115, 8},
    {model::kUnitsGroup, Group, "Unità del modello", 5, 124, 125, 26},
    {model::kInches, Radio, "Pollici", 12, 135, 50, 10, st::group},
    {model::kMillimetres, Radio, "Millimetri", 70, 135, 55, 10},
    {model::kMouseIcon, Static, "", 5, 158, 16, 15},
    {model::kMouseHint, Static, "Usare il mouse ed i suoi pulsanti per controllare la visualizzazione del modello.",
     24, 158, 106, 28},
    {model::kMouseRotateXZ, Static, "- Pulsante sx per ruotare XZ", 5, 188, 125, 8},
    {model::kMouseRotateY, Static, "- MAIUSC+pulsante sx per ruotare Y", 5, 198, 125, 8},
    {model::kMousePan, Static, "- Pulsanti sx + dx per il Pan", 5, 208, 125, 8},
    {model::kMouseZoom, Static, "- Pulsante dx per lo zoom", 5, 218, 125, 8},
    {model::kButton2, Button, "Button2", 5, 250, 40, 14, kHid},
    {IDC_STEP_BACK, Button, "Avanti ->", 78, 270, 50, 14, kHid},
    {model::kNext, Button, "Avanti ->", 78, 270, 50, 14, kOff},
};

// The title says step 2: the number in an array's name is not the number the user sees. The rows
// are in group order and not in screen order. The three machining types stand together although
// their y values are 110, 150 and 164, with the side choices drawn between them at 123 and 135.
// Moving those rows up to match the screen would split the types into two groups. The st::group on
// the next button closes the last group. The three ring choices start disabled, the two side
// choices don't.
constexpr ui::ControlTemplate kStep3[] = {
    {kNoId, Static, "Passo 2 - Tipo lavorazione", 5, 5, 125, 8},
    {kNoId, Static, "Selezionare la strategia di lavoro...", 5, 18, 125, 8},
    {type::kPicture, Picture, "", 20, 32, 95, 70, kOff},
    {type::kType3D, Radio, "Fresatura 3D (XYZ)", 5, 110, 125, 10, st::group},
    {type::kTypeRotary, Radio, "Fresatura rotativa (asse X)", 5, 150, 125, 10},
    {type::kTypeRing, Radio, "Fresatura rotativa (sx/dx/rotativa)", 5, 164, 125, 10},
    {type::kOneSide, Radio, "1 lato", 15, 123, 50, 10, st::group},
    {type::kFrontBack, Radio, "Fronte/retro", 15, 135, 60, 10},
    {type::kRingRotary, Radio, "Solo rotativa", 15, 177, 110, 10, st::group | kOff},
    {type::kRingPartial, Radio, "2 lati, rotazione parziale", 15, 189, 110, 10, kOff},
    {type::kRingFull, Radio, "2 lati, rotazione totale", 15, 201, 110, 10, kOff},
    {IDC_STEP_NEXT, Button, "Avanti ->", 78, 270, 50, 14, st::group},
    {IDC_STEP_BACK, Button, "<- Indietro", 7, 270, 50, 14},
};

// Each axis row is centred on one line: for X the label's middle is 170 + 4, the edit's 168 + 6
// and the button's 167 + 7, all 174. The next axis is 18 lower, so a row must be moved as a whole.
// kNonUniform carries st::group to end the mode radios before it; it is hidden but not disabled,
// so showing it is enough to make it usable. The title has an id here, which lets code reach it.
constexpr ui::ControlTemplate kStep2[] = {
    {IDC_STEP_TITLE, Static, "Passo 3 - Ruota/Muovi/Scala", 5, 5, 125, 8},
    {kNoId, Static,
     "Permette di ruotare, spostare o scalare il modello se necessario.\n\nNOTA:\"Centra modello\" sposta il centro "
     "del modello in X0Y0Z0. Salvare il file STL in questa posizione per utilizzi futuri.",
     5, 18, 125, 64},
    {placement::kPicture, Picture, "", 30, 84, 75, 50, kOff},
    {placement::kTurn, Radio, "Ruota", 5, 140, 40, 10, st::group},
    {placement::kMove, Radio, "Sposta", 47, 140, 40, 10},
    {placement::kScale, Radio, "Scala", 90, 140, 40, 10},
    {placement::kNonUniform, Check, "Scala non uniforme", 5, 154, 110, 10, st::group | st::hidden},
    {placement::kXLabel, Static, "Asse X", 5, 170, 30, 8},
    {placement::kXValue, Edit, "", 37, 168, 50, 12},
    {placement::kApplyX, Button, "Applica", 92, 167, 38, 14},
    {placement::kYLabel, Static, "Asse Y", 5, 188, 30, 8},
    {placement::kYValue, Edit, "", 37, 186, 50, 12},
    {placement::kApplyY, Button, "Applica", 92, 185, 38, 14},
    {placement::kZLabel, Static, "Asse Z", 5, 206, 30, 8},
    {placement::kZValue, Edit, "", 37, 204, 50, 12},
    {placement::kApplyZ, Button, "Applica", 92, 203, 38, 14},
    {placement::kCentre, Button, "Centra modello", 5, 226, 60, 14, kOff},
    {placement::kSaveStl, Button, "Salva STL", 70, 226, 60, 14},
    {IDC_STEP_NEXT, Button, "Avanti ->", 78, 270, 50, 14},
    {IDC_STEP_BACK, Button, "<- Indietro", 7, 270, 50, 14},
};

// One of three forms titled step 4. The three value labels are empty because their texts are set
// at run time. The stock ids appear again in the ring and tube forms, so an id is only unique
// inside its form and a lookup must start from the right one. The st::group on kBase ends the
// three depth radios; kBaseLabel before it is a plain text and doesn't disturb them. Both base
// controls start disabled.
constexpr ui::ControlTemplate kStep4[] = {
    {kNoId, Static, "Passo 4 - Definizione grezzo", 5, 5, 125, 8},
    {kNoId, Static, "Definire le dimensioni del grezzo impostando i parametri.", 5, 18, 125, 18},
    {stock::kRectangular, Check, "Usa grezzo rettangolare", 5, 40, 125, 10},
    {stock::kLabel1, Static, "", 5, 58, 62, 8},
    {stock::kLength, Edit, "", 70, 56, 60, 12},
    {stock::kLabel2, Static, "", 5, 74, 62, 8},
    {stock::kWidth, Edit, "", 70, 72, 60, 12},
    {stock::kLabel3, Static, "", 5, 90, 62, 8},
    {stock::kHeight, Edit, "", 70, 88, 60, 12},
    {block_stock::kAdvanced, Button, "Avanzati", 5, 108, 40, 14},
    {stock::kReset, Button, "Reset", 48, 108, 40, 14},
    {stock::kApply, Button, "Applica", 90, 108, 40, 14},
    {block_stock::kDepthHint, Static, "Definire la profondità di lavorazione.", 5, 132, 125, 8},
    {block_stock::kWholeModel, Radio, "Lavora intero modello", 5, 146, 125, 10, st::group},
    {block_stock::kUpperHalf, Radio, "Lavora la metà superiore", 5, 158, 125, 10},
    {block_stock::kToValue, Radio, "Lavora sino a valore", 5, 170, 125, 10},
    {block_stock::kBaseLabel, Static, "Base", 15, 186, 25, 8, kOff},
    {block_stock::kBase, Edit, "", 42, 184, 50, 12, st::group | kOff},
    {block_stock::kCutToBoundary, Check, "Cut to Boundary", 5, 204, 125, 10, kHid},
    {IDC_STEP_NEXT, Button, "Avanti ->", 78, 270, 50, 14},
    {IDC_STEP_BACK, Button, "<- Indietro", 7, 270, 50, 14},
};

// Outer diameter and thickness are static texts, so the user reads them and can't edit them;
// "0.000 mm" stands there until code writes a value. The tube diameter, the margin and the
// supports check are usable at once. The count, angle, width, thickness and inner diameter of the
// supports start disabled, labels included, and so does kApply, so code has to enable each label
// together with its edit.
constexpr ui::ControlTemplate kStep14[] = {
    {kNoId, Static, "Passo 4 - Definizione grezzo", 5, 5, 125, 8},
    {tube_stock::kPicture, Picture, "", 20, 18, 95, 60, kOff},
    {tube_stock::kSizeGroup, Group, "Dimensione anello", 5, 82, 125, 34},
    {tube_stock::kOuterDiameterLabel, Static, "O.D.:", 10, 93, 45, 8},
    {tube_stock::kOuterDiameter, Static, "0.000 mm", 60, 93, 65, 8},
    {tube_stock::kThicknessLabel, Static, "Spessore:", 10, 104, 45, 8},
    {tube_stock::kThickness, Static, "0.000 mm", 60, 104, 65, 8},
    {tube_stock::kTubeDiameterLabel, Static, "Diametro tubo:", 5, 124, 55, 8},
    {tube_stock::kTubeDiameter, Edit, "", 70, 122, 60, 12},
    {tube_stock::kMarginLabel, Static, "Margine:", 5, 140, 55, 8},
    {tube_stock::kMargin, Edit, "", 70, 138, 60, 12},
    {tube_stock::kUseSupports, Check, "Usa supporti", 5, 158, 125, 10},
    {stock::kCountLabel, Static, "Nr.:", 5, 174, 20, 8, kOff},
    {stock::kCount, Edit, "", 27, 172, 30, 12, kOff},
    {stock::kAngleLabel, Static, "Ang.:", 65, 174, 22, 8, kOff},
    {stock::kAngle, Edit, "", 90, 172, 40, 12, kOff},
    {stock::kSupportWidthLabel, Static, "Larghezza:", 5, 190, 55, 8, kOff},
    {stock::kSupportWidth, Edit, "", 70, 188, 60, 12, kOff},
    {stock::kSupportThicknessLabel, Static, "Spessore:", 5, 206, 55, 8, kOff},
    {stock::kSupportThickness, Edit, "", 70, 204, 60, 12, kOff},
    {stock::kInnerDiameterLabel, Static, "ID:", 5, 222, 55, 8, kOff},
    {stock::kInnerDiameter, Edit, "", 70, 220, 60, 12, kOff},
    {stock::kApply, Button, "Applica", 90, 240, 40, 14, kOff},
    {IDC_STEP_NEXT, Button, "Avanti ->", 78, 270, 50, 14},
    {IDC_STEP_BACK, Button, "<- Indietro", 7, 270, 50, 14},
};

// The support rows use the same ids as the tube form but start enabled here, so code shared by
// both forms can't assume one starting state. There are no radios: the checks are independent of
// each other and need no st::group. kReset and kApply stand at the bottom, next to each other at y
// 248, while kAdvanced stays under the three sizes. kSplit is in the form but neither visible nor
// usable.
constexpr ui::ControlTemplate kStep11[] = {
    {kNoId, Static, "Passo 4 - Definizione grezzo", 5, 5, 125, 8},
    {kNoId, Static, "Definire il grezzo tramite i parametri.", 5, 18, 125, 8},
    {stock::kRectangular, Check, "Usa grezzo rettangolare", 5, 30, 125, 10},
    {stock::kLabel1, Static, "", 5, 46, 62, 8},
    {stock::kLength, Edit, "", 70, 44, 60, 12},
    {stock::kLabel2, Static, "", 5, 62, 62, 8},
    {stock::kWidth, Edit, "", 70, 60, 60, 12},
    {stock::kLabel3, Static, "", 5, 78, 62, 8},
    {stock::kHeight, Edit, "", 70, 76, 60, 12},
    {ring_stock::kAdvanced, Button, "Avanzati", 5, 94, 40, 14},
    {ring_stock::kCoreCheck, Check, "Nucleo e supporti", 5, 114, 125, 10},
    {ring_stock::kCoreFile, Static, "File nucleo", 10, 128, 80, 8},
    {ring_stock::kBrowse, Button, "Sfoglia", 92, 125, 38, 14},
    {ring_stock::kNoCore, Check, "Senza nucleo", 10, 142, 110, 10},
    {stock::kCountLabel, Static, "Nr.:", 10, 158, 20, 8},
    {stock::kCount, Edit, "", 32, 156, 28, 12},
    {stock::kAngleLabel, Static, "Ang.:", 65, 158, 22, 8},
    {stock::kAngle, Edit, "", 90, 156, 40, 12},
    {stock::kSupportWidthLabel, Static, "Largh.:", 10, 174, 55, 8},
    {stock::kSupportWidth, Edit, "", 70, 172, 60, 12},
    {stock::kSupportThicknessLabel, Static, "Spessore:", 10, 190, 55, 8},
    {stock::kSupportThickness, Edit, "", 70, 188, 60, 12},
    {stock::kInnerDiameterLabel, Static, "ID:", 10, 206, 55, 8},
    {stock::kInnerDiameter, Edit, "", 70, 204, 60, 12},
    {ring_stock::kShowFixture, Check, "Mostra staffaggio", 5, 224, 125, 10},
    {ring_stock::kSplit, Check, "Dividi in due", 5, 236, 125, 10, kHid},
    {stock::kReset, Button, "Reset", 48, 248, 40, 14},
    {stock::kApply, Button, "Applica", 90, 248, 40, 14},
    {IDC_STEP_NEXT, Button, "Avanti ->", 78, 270, 50, 14},
    {IDC_STEP_BACK, Button, "<- Indietro", 7, 270, 50, 14},
};

// The older steps: what their forms hold; nothing of them is ever shown.
constexpr ui::ControlTemplate kStep5[] = {
    {kNoId, Static, "Passo 5 - Sgrossatura", 5, 5, 125, 8},
    {kNoId, Static, "Selezionare ed impostare i parametri di sgrossatura.", 5, 18, 125, 18},
    {older::kCreateRoughing, Check, "Crea passate di sgrossatura", 5, 40, 125, 10},
    {older::kToolDescription, Static, "Descrizione utensile", 5, 56, 125, 8},
    {older::kSelectTool, Button, "Seleziona utensile", 5, 68, 80, 14},
    {older::kStepoverLabel, Static, "Passata laterale:", 5, 90, 62, 8},
    {older::kStepover, Edit, "", 70, 88, 60, 12},
    {older::kDepthLabel, Static, "Profondità passata:", 5, 106, 62, 8},
    {older::kDepth, Edit, "", 70, 104, 60, 12},
    {older::kAllowanceLabel, Static, "Sovramateriale:", 5, 122, 62, 8},
    {older::kAllowance, Edit, "", 70, 120, 60, 12},
    {older::kAdvancedRoughing, Button, "Avanzati", 5, 140, 40, 14},
    {IDC_STEP_NEXT, Button, "Avanti ->", 78, 270, 50, 14},
    {IDC_STEP_BACK, Button, "<- Indietro", 7, 270, 50, 14},
};

// A macro because it expands to several rows inside an array, which a function can't do. It leaves
// out the comma after the last row, so the caller writes it. The stepover edit ends at 100 (88 +
// 12) and the strategy box starts at 124, which leaves the caller a band for one row of its own.
// kParallel and kDirection1 each open a group; without the second flag the four radios would
// exclude one another. The next button closes the directions, so rows added after the macro stay
// outside them.
#define KT_FINISH_FORM(title, hint, dir1, dir2)                                              \
  {kNoId, Static, title, 5, 5, 125, 8}, {kNoId, Static, hint, 5, 18, 125, 18},             \
      {older::kCreateFinishing, Check, "Crea passate di finitura", 5, 40, 125, 10},         \
      {older::kToolDescription, Static, "Descrizione utensile", 5, 56, 125, 8},             \
      {older::kSelectTool, Button, "Seleziona utensile", 5, 68, 80, 14},                    \
      {older::kStepoverLabel, Static, "Passata laterale:", 5, 90, 62, 8},                   \
      {older::kStepover, Edit, "", 70, 88, 60, 12},                                         \
      {older::kStrategyGroup, Group, "Strategia", 5, 124, 125, 34},                         \
      {older::kParallel, Radio, "Parallela (1 passata)", 10, 134, 110, 10, st::group},      \
      {older::kCrossed, Radio, "Incrociata (2 passate)", 10, 145, 110, 10},                 \
      {older::kDirectionGroup, Group, "Direzione", 5, 162, 125, 34},                        \
      {older::kDirection1, Radio, dir1, 10, 172, 110, 10, st::group},                       \
      {older::kDirection2, Radio, dir2, 10, 183, 110, 10},                                  \
      {IDC_STEP_NEXT, Button, "Avanti ->", 78, 270, 50, 14, st::group},                     \
      {IDC_STEP_BACK, Button, "<- Indietro", 7, 270, 50, 14}

// The caller's own row is the pass depth: its edit runs from 104 to 116 (104 + 12) and so fits the
// band left by the macro. The two directions are the X and Y axes.
constexpr ui::ControlTemplate kStep6[] = {
    KT_FINISH_FORM("Passo 6 - Finitura", "Selezionare ed impostare i parametri di finitura.", "Lungo asse X",
                   "Lungo asse Y"),
    {older::kDepthLabel, Static, "Profondità passata:", 5, 106, 62, 8},
    {older::kDepth, Edit, "", 70, 104, 60, 12},
};
// The rotary offset takes the place that the depth has in the other two finishing forms, so there
// is no depth control to look up here. The direction box ends at 196 (162 + 34), and
// kAdvancedRotary follows below it at 200.
constexpr ui::ControlTemplate kStep7[] = {
    KT_FINISH_FORM("Passo 7 - Finitura rotativa", "Selezionare ed impostare i parametri di finitura rotativa.",
                   "Lungo asse X", "Con rotazione"),
    {older::kRotaryOffsetLabel, Static, "Offset rotativo:", 5, 106, 62, 8},
    {older::kRotaryOffset, Edit, "", 70, 104, 60, 12},
    {older::kAdvancedRotary, Button, "Avanzati", 5, 200, 40, 14},
};
// Shows step 6, as kStep6 does, but for the sides of a ring. kDirection1 and kDirection2 mean
// radial and circular here and the axes in kStep6, so code that reads them has to know which form
// it has.
constexpr ui::ControlTemplate kStep8[] = {
    KT_FINISH_FORM("Passo 6 - Finitura laterale anello", "Selezionare ed impostare i parametri di finitura laterale.",
                   "Radiale", "Circolare"),
    {older::kDepthLabel, Static, "Profondità passata:", 5, 106, 62, 8},
    {older::kDepth, Edit, "", 70, 104, 60, 12},
};
#undef KT_FINISH_FORM

// The form id decides, not the place in the list: kPlacementForm holds the array titled step 3 and
// kTypeForm the one titled step 2. The caption is empty because each form carries its title as its
// first static text. A new array does nothing until it has a row here.
constexpr ui::DialogTemplate kForms[] = {
    {kModelForm, "", kW, kH, kStep1},
    {kPlacementForm, "", kW, kH, kStep2},
    {kTypeForm, "", kW, kH, kStep3},
    {kBlockStockForm, "", kW, kH, kStep4},
    {kRoughingForm, "", kW, kH, kStep5},
    {kFinishingForm, "", kW, kH, kStep6},
    {kRotaryFinishingForm, "", kW, kH, kStep7},
    {kRingFinishingForm, "", kW, kH, kStep8},
    {kRingStockForm, "", kW, kH, kStep11},
    {kTubeStockForm, "", kW, kH, kStep14},
};

}  // namespace

// The set is built on the first call, and later calls return the same object, so a
// ui::ResourceScope can refer to it for as long as the program runs.
const ui::ResourceSet& step_form_resources() {
  // Only dialogs are given. The null pointer stands where resources() passes its standard button
  // texts, and the strings, bitmaps and menus are empty, so this set adds nothing to those kinds.
  static const ui::ResourceSet set{"karatool-steps", kForms, {}, nullptr, {}, {}, {}, {}};
  return set;
}

}  // namespace karatool
