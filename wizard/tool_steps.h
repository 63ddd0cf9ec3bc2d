// The two tool steps of the machining wizard (the faces of a two-sided ring, and the
// 3-D, rotary and ring passes) without their windows: the fields a step shows, the
// check of its Next, and the pass records its Next appends to the document.
//
// The desktop program's step views and the plug-in's tool pages hold a ToolStepFields
// each, bind their controls to it and call these functions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"
#include "model/message_text.h"
#include "wizard/wizard_program.h"

namespace wizard {

inline constexpr std::string_view kNoToolSelected = "Nessun utensile selezionato...";
inline constexpr MessageText kToolRequired{
    0, "Errore: è necessario selezionare un utensile per accedere al passaggio successivo!"};
inline constexpr MessageText kSecondToolRequired{
    0,
    "Errore: con due utensili è necessario selezionare anche il secondo utensile per accedere al passaggio "
    "successivo!"};
inline constexpr MessageText kStepoverNotPositive{
    0, "Errore: la passata laterale deve essere un numero maggiore di zero."};
inline constexpr MessageText kRecordsFull{0, "Errore: sono già state definite tutte le lavorazioni possibili (9)."};

// Finish grades of the grade radios.
enum FinishGrade : int { GRADE_FINE = 0, GRADE_MEDIUM = 1, GRADE_COARSE = 2, GRADE_USER = 3 };

// The members of a tool step that its controls show.
struct ToolStepFields {
  int toolCount = 0;  // radio group: 0 one tool, 1 two tools (-1 none)
  std::string tool1Description{kNoToolSelected};
  std::string stepover1;
  std::string stepover2;
  std::string tool2Description{kNoToolSelected};
  int grade1 = -1;
  int grade2 = -1;
  std::string stockAllowance = "0.000";
  std::string title;
  std::string passes = "1";
  // Whether a tool was taken from the tool dialog (a tool's description may be empty).
  bool tool1Chosen = false;
  bool tool2Chosen = false;
};

// The face step's and the rotary step's fields as their constructors set them.
ToolStepFields FaceToolStepDefaults();
ToolStepFields RotaryToolStepDefaults();
// The initial update: both stepovers the Fine preset, one tool, both grades Fine,
// one pass. Tool choices and descriptions are kept, as the step's controls keep them.
void InitToolStep(ToolStepFields& fields);

// "%.4f" of the [Stepover] preset of a grade (Fine, Medium, Coarse); nothing for the
// user grade.
std::optional<std::string> StepoverPresetText(int grade);
// A grade radio: the grade stored and, for a preset, the stepover replaced by it.
void ChooseGrade(ToolStepFields& fields, int tool, int grade);
// The tool dialog answered OK for tool 1 or 2 of the step: the tool goes into the
// slot, its description into the fields.
void TakeTool(ToolStepFields& fields, int tool, const ToolRecord& chosen, ToolRecord (&slots)[2]);
// A new document: no tool chosen (both descriptions kNoToolSelected), the slots empty.
void ForgetTools(ToolStepFields& fields, ToolRecord (&slots)[2]);
// "Un utensile": tool 2 forgotten (description and stepover emptied).
void ChooseOneTool(ToolStepFields& fields);
void ChooseTwoTools(ToolStepFields& fields);

// The number of passes of a passes text: its whole number, 1 when it is below 1 or no
// number.
int PassesFromText(std::string_view text);

// The check of Next: a first tool, with two tools a second one, and a stepover above
// zero for every tool used. The message to show, or nothing when Next may go on.
std::optional<MessageText> CheckToolStepNext(const ToolStepFields& fields);

// What a tool step's values may be, in millimetres (scaled for a model in inches): a
// jeweller's cutter, stepover and allowance, and no more passes than a roughing of a
// ring needs. Outside them a calculation would run out of memory or write an NC file
// no machine should run.
inline constexpr int kMaxPasses = 99;
inline constexpr double kMaxToolDiameterMm = 50.0;
inline constexpr double kMinStepoverMm = 0.001;
inline constexpr double kMaxAllowanceMm = 10.0;

// The check of Next for the sizes of the step: the passes, the diameter of each tool
// used, each stepover (from kMinStepoverMm to kMaxToolDiameterMm: no cutter is wider) and, with
// two tools, the stock allowance. The message to show in the program's texts, naming
// the field, or nothing.
std::optional<std::string> CheckToolStepBounds(const ToolStepFields& fields, const ToolRecord (&slots)[2],
                                               const WizardProgram& program);

// Appends a record (AppendMeshOperation). Returns its slot, or 0 when all nine slots
// are in use (nothing written).
int AppendMeshRecord(CKaratoolDoc& doc, const ToolRecord& tool, double stepover, int grade, int passes,
                     double allowance, int type);

// The face step's Next after its check: g_bTwoTools, the face records (3, 4 and with
// two tools 6, 7), the rotary tool slots, and the rotary step's fields taking over the
// face tools. Returns the number of records appended (0 when the slots are full).
int AppendFaceRecords(CKaratoolDoc& doc, const ToolStepFields& face, ToolStepFields& rotary);
// The rotary step's Next after its check: g_bTwoTools and the records of the kind of
// machining (1, 2, 5, 8). Returns the number appended.
int AppendRotaryRecords(CKaratoolDoc& doc, const ToolStepFields& rotary);

// What the rotary step's Next sets in the calculation step.
struct CalculationStepLayout {
  std::string title;
  bool showZZero = false;   // the Z-zero group
  bool showMargin = false;  // the margin label and edit
};
CalculationStepLayout CalculationLayoutAfterTools(const CKaratoolDoc& doc);

}  // namespace wizard
