// The forms of the wizard's tool steps (the 3-D and rotary tools, the ring faces'
// tools), of the calculation step and of the NC files step, in dialog units.
#include "resources/karatool/resources.h"
#include "wizard/steps/step_form_ids.h"

#include "resources/karatool/string_row.h"
#include "wizard/calculation.h"

namespace karatool {
namespace {

using enum ui::Kind;
using ui::kNoId;
// Starts a control greyed out but still visible, so the form shows what a later choice will offer.
// In kToolStep the first tool's selection button is live while its description, grade and stepover
// rows are off, and the whole second tool block is off too. In kCalculation the Calcolo button is
// live while the toolpath list and the Avanti button are off. The flag is only a starting state,
// so code that makes a row usable has to enable each control by itself: enabling a group box does
// not enable the controls drawn inside it, because they are siblings in the table, not children.
constexpr unsigned kOff = ui::style::disabled;
// Starts a control invisible, for rows that only some jobs need. It is independent of kOff:
// kAllowance carries both, so showing it still leaves it greyed until it is enabled as well.
// Hidden rows may occupy space that others use. In kCalculation, kAdvancedRotary and the kRoughing
// and kFinishing pair all start at y 151, and kRotaryFinishing has the same rectangle as
// kSimulation, which starts visible. In kNcFiles the kCreate button at y 132 lies across the first
// two hidden check boxes. Before showing a row, check what shares its place and hide or move that.
constexpr unsigned kHidden = ui::style::hidden;
// Opens a new group at the flagged row, and the group lasts until the next flagged one, whether or
// not the controls between are visible. In kToolStep, kOneTool and kTwoTools form one choice that
// ends at kSelect1, and the four grades from kGrade1 on end at kStepover1. In kCalculation the
// three Z zero buttons end at kRotaryDialog, which does this even while hidden. The flag combines
// with the other styles by bitwise or, as in kGroup | kOff, so changing a row's starting state
// must keep its group bit, or its radio set joins the one before.
constexpr unsigned kGroup = ui::style::group;
using namespace step_ids;

// Both tool steps: one or two tools, each from the tool database with its finish grade.
constexpr ui::ControlTemplate kToolStep[] = {
    {IDC_STEP_TITLE, Static, "", 5, 4, 125, 10},
    {tool::kCountGroup, Group, "Numero di utensili impiegati", 5, 16, 125, 24},
    {tool::kOneTool, Radio, "Un utensile", 10, 27, 55, 10, kGroup},
    {tool::kTwoTools, Radio, "Due utensili", 68, 27, 58, 10},
    {tool::kTool1Group, Group, "Primo utensile", 5, 43, 125, 112},
    {tool::kSelect1, Button, "Seleziona utensile", 10, 54, 80, 13, kGroup},
    {tool::kDescription1, Static, "", 10, 70, 115, 9, kOff},
    {tool::kGrade1Group, Group, "Grado finitura", 10, 80, 115, 34, kOff},
    {tool::kGrade1, Radio, "Fine", 14, 90, 50, 10, kGroup | kOff},
    {tool::kGrade1Medium, Radio, "Media", 66, 90, 50, 10, kOff},
    {tool::kGrade1Coarse, Radio, "Grossolana", 14, 101, 50, 10, kOff},
    {tool::kGrade1Custom, Radio, "Specifica", 66, 101, 50, 10, kOff},
    {tool::kStepover1Label, Static, "Passata laterale:", 10, 119, 58, 8, kOff},
    {tool::kStepover1, Edit, "", 72, 117, 50, 12, kGroup | kOff},
    {tool::kPassesLabel, Static, "Nr. di passate:", 10, 133, 58, 8, kOff},
    {tool::kPasses, Combo, "", 72, 131, 50, 80, ui::style::editable | kOff},
    {tool::kAllowanceLabel, Static, "Sovramateriale:", 10, 145, 58, 8, kHidden | kOff},
    {tool::kAllowance, Edit, "", 72, 143, 50, 12, kHidden | kOff},
    {tool::kTool2Group, Group, "Secondo utensile", 5, 158, 125, 92, kOff},
    {tool::kSelect2, Button, "Seleziona utensile", 10, 169, 80, 13, kGroup | kOff},
    {tool::kDescription2, Static, "", 10, 185, 115, 9, kOff},
    {tool::kGrade2Group, Group, "Grado finitura", 10, 195, 115, 34, kOff},
    {tool::kGrade2, Radio, "Fine", 14, 205, 50, 10, kGroup | kOff},
    {tool::kGrade2Medium, Radio, "Media", 66, 205, 50, 10, kOff},
    {tool::kGrade2Coarse, Radio, "Grossolana", 14, 216, 50, 10, kOff},
    {tool::kGrade2Custom, Radio, "Specifica", 66, 216, 50, 10, kOff},
    {tool::kStepover2Label, Static, "Passata laterale:", 10, 234, 58, 8, kOff},
    {tool::kStepover2, Edit, "", 72, 232, 50, 12, kGroup | kOff},
    // Shown by the ring faces' step only: which parts of the ring roughing machines.
    {tool::kRoughingDialog, Button, "Sgrossatura avanzata", 5, 253, 125, 14, kHidden | kGroup},
    {IDC_STEP_BACK, Button, "<- Indietro", 5, 270, 60, 14, kGroup},
    {IDC_STEP_NEXT, Button, "Avanti ->", 70, 270, 60, 14, ui::style::default_button},
};

// The calculation step.
constexpr ui::ControlTemplate kCalculation[] = {
    {IDC_STEP_TITLE, Static, "", 5, 4, 125, 10},
    {kNoId, Static, "Z di sicurezza:", 5, 19, 58, 8},
    {calculation::kSafeHeight, Edit, "", 72, 17, 38, 12, kGroup},
    {calculation::kSafeHeightIcon, Static, "", 114, 14, 16, 15},
    {calculation::kMarginLabel, Static, "Margine:", 5, 33, 58, 8, kHidden},
    {calculation::kMargin, Edit, "", 72, 31, 58, 12, kHidden},
    {calculation::kZZeroGroup, Group, "Posizione Z zero", 5, 46, 125, 46},
    {calculation::kZZeroIcon, Static, "", 10, 56, 16, 16},
    {calculation::kZZeroTop, Radio, "Livello superiore", 30, 56, 95, 10, kGroup},
    {calculation::kZZeroBottom, Radio, "Livello inferiore", 30, 67, 95, 10},
    {calculation::kZZeroModel, Radio, "Usa zero modello", 30, 78, 95, 10},
    {calculation::kRotaryDialog, Button, "Avanzati", 90, 79, 40, 14, kHidden | kGroup},
    {calculation::kTablePicture, Picture, "", 5, 95, 40, 40, kHidden},
    {calculation::kStartAngleLabel, Static, "Angolo iniziale:", 48, 97, 50, 8, kHidden},
    {calculation::kStartAngle, Edit, "", 100, 95, 30, 12, kHidden | kGroup},
    {calculation::kEndAngleLabel, Static, "Angolo finale:", 48, 111, 50, 8, kHidden},
    {calculation::kEndAngle, Edit, "", 100, 109, 30, 12, kHidden},
    {calculation::kTableRadiusLabel, Static, "Raggio tavola:", 48, 125, 50, 8, kHidden},
    {calculation::kTableRadius, Edit, "", 100, 123, 30, 12, kHidden},
    {calculation::kDuplicate, Check, "Duplica lato 1 su lato 2", 5, 140, 125, 10, kHidden | kGroup},
    {calculation::kAdvancedRotary, Check, "Lavorazione rotativa avanzata", 5, 151, 125, 10, kHidden},
    {calculation::kRoughing, Check, "Sgrossatura", 5, 151, 60, 10, kHidden},
    {calculation::kFinishing, Check, "Finitura", 68, 151, 60, 10, kHidden},
    {calculation::kRotaryFinishing, Check, "Finitura rotativa", 5, 162, 125, 10, kHidden},
    {calculation::kSimulation, Check, "Mostra simulazione", 5, 162, 125, 10},
    {calculation::kCalculate, Button, "Calcolo", 35, 176, 65, 16},
    {calculation::kRunning, Static, "In corso...", 5, 195, 125, 8, kHidden},
    {kNoId, Group, "Mostra percorso", 5, 205, 125, 58},
    {calculation::kToolpaths, Combo, "", 10, 217, 115, 80, kOff},
    {calculation::kShowModel, Check, "Mostra modello", 10, 234, 110, 10},
    {calculation::kUnwrap, Check, "Sviluppa modello", 10, 246, 110, 10, kHidden},
    {IDC_STEP_BACK, Button, "<- Indietro", 5, 270, 60, 14, kGroup},
    {IDC_STEP_NEXT, Button, "Avanti ->", 70, 270, 60, 14, kOff | ui::style::default_button},
};

// The NC files step.
constexpr ui::ControlTemplate kNcFiles[] = {
    {IDC_STEP_TITLE, Static, "", 5, 4, 125, 10},
    {kNoId, Static, "Post processor:", 5, 19, 100, 8},
    {nc_files::kPostIcon, Static, "", 114, 13, 16, 15},
    {nc_files::kMachine, Combo, "", 5, 30, 125, 90, ui::style::editable | kGroup},
    {kNoId, Static, "Elenco lavorazioni:", 5, 48, 125, 8},
    {nc_files::kPassList, List, "", 5, 58, 125, 70, ui::style::multi_select | kGroup},
    {nc_files::kRoughAndFinish, Check, "Crea sgrossatura e finitura", 5, 130, 125, 10, kHidden | kOff},
    {nc_files::kFacesAndCore, Check, "Separa facce e nucleo", 5, 141, 125, 10, kHidden | kOff},
    {nc_files::kSingleFile, Check, "Singolo file", 5, 152, 125, 10, kHidden | kOff},
    {nc_files::kCreate, Button, "Crea file NC", 35, 132, 65, 16, kOff},
    {kNoId, Static, "Elenco file creati:", 5, 154, 125, 8},
    {nc_files::kCreatedList, List, "", 5, 164, 125, 70, kOff | kGroup},
    {nc_files::kEdit, Button, "Modifica", 5, 238, 60, 14, kOff},
    {nc_files::kTime, Button, "Tempo", 70, 238, 60, 14},
    {IDC_STEP_BACK, Button, "<- Indietro", 5, 270, 60, 14, kGroup},
};

// Ties each form id to its size and control table. kToolStep serves both kToolForm and
// kRingToolForm, so an edit to that table changes both steps, and whatever differs between them
// has to be set on the live form, as with the hidden kRoughingDialog button. The four forms share
// one width and height, and their controls reach x 130 (5 + 125) and y 284 (270 + 14), so the
// common size has to cover both. The navigation buttons stand at y 270 in each table, which keeps
// them in place as the user moves between steps.
constexpr ui::DialogTemplate kForms[] = {
    {kCalculationForm, "", kFormWidth, kFormHeight, kCalculation},
    {kNcFilesForm, "", kFormWidth, kFormHeight, kNcFiles},
    {kToolForm, "", kFormWidth, kFormHeight, kToolStep},
    {kRingToolForm, "", kFormWidth, kFormHeight, kToolStep},
};

// The titles the forms start with, and the pass captions of the calculation.
constexpr ui::StringEntry kStrings[] = {
    StringRow(wizard::kCaptionSide1Tool1),  StringRow(wizard::kEntrySide1Tool1),
    StringRow(wizard::kCaptionSide2Tool1),  StringRow(wizard::kEntrySide2Tool1),
    StringRow(wizard::kCaptionSide1Tool2),  StringRow(wizard::kEntrySide1Tool2),
    StringRow(wizard::kCaptionSide2Tool2),  StringRow(wizard::kEntrySide2Tool2),
    StringRow(wizard::kCaptionRotaryTool1), StringRow(wizard::kEntryRotaryTool1),
    StringRow(wizard::kCaptionRotaryTool2), StringRow(wizard::kEntryRotaryTool2),
};

}  // namespace

// Hands out the forms and strings of these steps as one named set. The tables have internal
// linkage, so this function is the way other source files reach them, and a new form or string
// becomes available by adding a row to kForms or kStrings, with no change here. The string rows
// cover side 1, side 2 and rotary work, each for tool 1 and tool 2 and each with a caption and an
// entry, which makes twelve. A further kind of pass needs both of its rows for each tool.
const ui::ResourceSet& pass_step_form_resources() {
  // Built on the first call and kept for later ones, with the language guaranteeing a single
  // construction even if two threads arrive together. The tables it is built from are constexpr at
  // namespace scope, so they are ready before any call, including one made while other globals are
  // still being initialised, and they last as long as the program.
  static const ui::ResourceSet set{"karatool-pass-steps", kForms, kStrings};
  // Returns a reference to the one shared object, so repeated calls yield the same address. The
  // caller neither owns nor frees it and may keep the reference until static objects are destroyed
  // at exit.
  return set;
}

}  // namespace karatool
