// Dialog templates of the main program, in dialog units.
#include "resources/karatool/resources.h"

#include "app/common/tool_dialog.h"
#include "app/post_dialogs/machine_templates.h"
#include "app/post_dialogs/post_job_templates.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "platform/ui/progress_window.h"
#include "resources/karatool/edit_templates.h"
#include "resources/karatool/operation_templates.h"

namespace karatool {
namespace {

using enum ui::Kind;
using ui::kNoId;
namespace pj = post_job_dialogs;

// One object supplies the ids in both places that need them: the controls of kProgress just below,
// and the dialog id of the progress row in kDialogs. The empty braces take the default ids of
// ui::ProgressWindow::Layout. To use other ids, change them here and not in one of the two places,
// or the template and its controls no longer belong to the same layout.
constexpr ui::ProgressWindow::Layout kProgressIds{};

// Progress of STL loading and of the mesh passes.
constexpr auto kProgress = ui::progress_controls(kProgressIds, {"File:", "Percentuale completata:", "Messaggio:", "Annulla"});

// The tool dialog: pick a tool of the database by type, or define a new one.
constexpr unsigned kOff = ui::style::disabled;
// Row order matters for the radio buttons: a group runs from a control with the group style to the
// next one that has it. kFeedInches opens the units, kFeed closes them, kFeedPerTooth opens the
// four feed modes and kSpeedLabel closes those, so a row moved across these borders changes which
// buttons exclude each other. Ids such as kUnitFirst + 1 or kFeedPerTooth + 2 are computed, so
// those values must stay free for them. Fields with kOff start disabled and need code to enable
// them. The six size rows are 14 units apart, with each label 2 below its edit field.
constexpr ui::ControlTemplate kTool[] = {
    {tool_dialog::kTypeLabel, Static, "Tipo:", 7, 9, 22, 8},
    {tool_dialog::kType, Combo, "", 32, 7, 125, 60},
    {tool_dialog::kCreateNew, Check, "Crea un nuovo utensile:", 7, 24, 150, 10},
    {tool_dialog::kDescriptionLabel, Static, "Descrizione:", 7, 40, 45, 8, kOff},
    {tool_dialog::kDescription, Edit, "", 54, 38, 103, 12, kOff},
    {tool_dialog::kToolList, List, "", 7, 54, 150, 66},
    {tool_dialog::kPicture, Picture, "", 7, 124, 150, 110},
    {tool_dialog::kToolGroup, Group, "Parametri utensile", 165, 4, 172, 112},
    {tool_dialog::kMaterialLabel, Static, "Materiale:", 171, 17, 38, 8},
    {tool_dialog::kMaterial, Combo, "", 211, 15, 70, 50, kOff},
    {tool_dialog::kMetric, Check, "Metrico", 289, 16, 44, 10, kOff},
    {tool_dialog::kFluteLengthLabel, Static, "Lunghezza taglienti (L):", 171, 32, 82, 8, kOff},
    {tool_dialog::kFluteLength, Edit, "", 255, 30, 50, 12, kOff},
    {tool_dialog::kUnitFirst, Static, "pollici", 308, 32, 26, 8, kOff},
    {tool_dialog::kBodyDiameterLabel, Static, "Diametro gambo (D):", 171, 46, 82, 8, kOff},
    {tool_dialog::kBodyDiameter, Edit, "", 255, 44, 50, 12, kOff},
    {tool_dialog::kUnitFirst + 1, Static, "pollici", 308, 46, 26, 8, kOff},
    {tool_dialog::kCornerRadiusLabel, Static, "Raggio racc. (R):", 171, 60, 82, 8, kOff},
    {tool_dialog::kCornerRadius, Edit, "", 255, 58, 50, 12, kOff},
    {tool_dialog::kUnitFirst + 2, Static, "pollici", 308, 60, 26, 8, kOff},
    {tool_dialog::kAngleLabel, Static, "Angolo (A):", 171, 74, 82, 8, kOff},
    {tool_dialog::kAngle, Edit, "", 255, 72, 50, 12, kOff},
    {tool_dialog::kUnitFirst + 3, Static, "pollici", 308, 74, 26, 8, kOff},
    {tool_dialog::kTipDiameterLabel, Static, "Diametro in punta (d):", 171, 88, 82, 8, kOff},
    {tool_dialog::kTipDiameter, Edit, "", 255, 86, 50, 12, kOff},
    {tool_dialog::kUnitFirst + 4, Static, "pollici", 308, 88, 26, 8, kOff},
    {tool_dialog::kHeightLabel, Static, "Altezza (H):", 171, 102, 82, 8, kOff},
    {tool_dialog::kHeight, Edit, "", 255, 100, 50, 12, kOff},
    {tool_dialog::kUnitLast, Static, "pollici", 308, 102, 26, 8, kOff},
    {kNoId, Group, "Parametri lavorazione", 165, 120, 172, 146},
    {tool_dialog::kToolNumberLabel, Static, "Nr. utensile:", 171, 133, 62, 8, kOff},
    {tool_dialog::kToolNumber, Edit, "", 235, 131, 45, 12, kOff},
    {tool_dialog::kDiameterOffsetLabel, Static, "Offset diametro:", 171, 147, 62, 8, kOff},
    {tool_dialog::kDiameterOffset, Edit, "", 235, 145, 45, 12, kOff},
    {tool_dialog::kLengthOffsetLabel, Static, "Offset lunghezza:", 171, 161, 62, 8, kOff},
    {tool_dialog::kLengthOffset, Edit, "", 235, 159, 45, 12, kOff},
    {tool_dialog::kFlutesLabel, Static, "Nr. taglienti:", 171, 175, 62, 8, kOff},
    {tool_dialog::kFlutes, Edit, "", 235, 173, 45, 12, kOff},
    {tool_dialog::kFeedGroup, Group, "Avanzamento", 171, 189, 160, 56},
    {tool_dialog::kFeedInches, Radio, "Pollici", 177, 200, 55, 10, ui::style::group},
    {tool_dialog::kFeedMillimetres, Radio, "Millimetri", 177, 212, 55, 10},
    {tool_dialog::kFeed, Edit, "", 177, 227, 55, 12, ui::style::group | kOff},
    {tool_dialog::kFeedPerTooth, Radio, "Per tagliente", 240, 199, 85, 10, ui::style::group},
    {tool_dialog::kFeedPerTooth + 1, Radio, "Per giro", 240, 210, 85, 10},
    {tool_dialog::kFeedPerTooth + 2, Radio, "Per minuto", 240, 221, 85, 10},
    {tool_dialog::kFeedPerSecond, Radio, "Per secondo", 240, 232, 85, 10},
    {tool_dialog::kSpeedLabel, Static, "Regime:", 171, 251, 30, 8, ui::style::group | kOff},
    {tool_dialog::kSpeed, Edit, "", 205, 249, 60, 12, kOff},
    {win::IDOK, Button, "OK", 7, 250, 45, 14, ui::style::default_button},
    {win::IDCANCEL, Button, "Annulla", 56, 250, 45, 14},
    {tool_dialog::kDelete, Button, "Elimina utensile", 105, 250, 52, 14},
};

// Post settings: feed percentages and the rotary clock-hour window.
constexpr auto kPostSettings = pj::SettingsControls({"Percentuale avanzamento", "Penetrazione:",
                                                     "Passate a tutto spessore:", "Solo rotativa", "Percent.",
                                                     "Dalle ore:", "alle ore:", "OK", "Annulla"});

// The job list of an NC file.
constexpr auto kPostOperations = pj::JobsControls(
    {"Elenco lavorazioni:", "Elenco macro:", "Elimina", "Avanzamenti", "Utensili",
     "NOTA: E' possibile aggiungere le macro definite nel postprocessor all'elenco lavorazioni, e modificare "
     "l'ordine di esecuzione. Fare clic su OK per proseguire. ",
     "OK"});

// The machine list, a new entry of it, one machine configuration.
constexpr auto kMachineList = machine_dialogs::ListControls({"Aggiungi", "Rimuovi", "OK", "Annulla"});
// Only the texts are given here; AddControls supplies the controls they go into. They are matched
// by position, so two swapped texts still compile and show up on the wrong controls. The result is
// a named constant because kDialogs refers to control lists of different lengths, and the list has
// to live as long as that table. The size of the dialog, 212 x 69, is not derived from the
// controls: it stands in the kAddTemplate row of kDialogs and has to be changed there when the
// layout grows.
constexpr auto kAddMachine = machine_dialogs::AddControls({"Descrizione:", "File:", "Sfoglia", "OK", "Annulla"});
// The texts go in by position, group titles mixed with the labels under them, so a new one must be
// put in at the same place as in ConfigControls. Some of these fields are checked only when an NC
// file is written. A "Coefficiente" must be wholly a finite number other than 0, so "0" or "2mm"
// makes the writer refuse the job before it writes anything. The secondary post processor must be
// the plain file name of a program in the Post Processors folder; a name with a separator or ".."
// is not started, though the NC file is still written.
constexpr auto kMachineConfig = machine_dialogs::ConfigControls({
    "Estensione file di output", "Estensione:", "File macro", "File:", "Sfoglia", "Parametri generali",
    "Spessore nucleo:", "Avanz. nucleo:", "Delimitatore:", "Usa blocchi", "Refrigerante", "Parametri assi",
    "Rotante", "Codice:", "Coefficiente:", "Post procesor secondario", "OK", "Annulla"});

// The tool data of one job.
constexpr auto kToolParamsEdit = pj::ToolControls({"Descrizione",
                                                   "Nr. utensile:",
                                                   "Offset diametro:",
                                                   "Offset lunghezza:",
                                                   "Nr. taglienti:",
                                                   "Avanzamento",
                                                   "Pollici",
                                                   "Millimetri",
                                                   {"Per tagliente", "Per giro", "Per minuto", "Per secondo"},
                                                   "Regime:",
                                                   "OK",
                                                   "Annulla"});

// Each row gives the template id, the title, the width and height in dialog units, and the
// controls. The size is not computed from the controls, so a control moved or added near an edge
// may need a larger one here. For kTool the right-hand groups end at 165 + 172 = 337 across and
// 120 + 146 = 266 down, inside 344 x 272. The three arc pages have an empty control list, but
// share the 220 x 182 of the two line pages of the same sheet. The progress row takes its id from
// kProgressIds, so that it matches the controls in kProgress.
constexpr ui::DialogTemplate kDialogs[] = {
    {line_sheet::kPt2PtTemplate, "Linea - Punto punto", 220, 182, edit_templates::kLinePt2Pt},
    {hole_wizard::kStartTemplate, "Wizard fori", 254, 183, edit_templates::kHoleStart},
    {hole_wizard::kPatternTemplate, "Wizard fori - Pattern circolare", 299, 159, edit_templates::kHolePattern},
    {hole_wizard::kDefinitionTemplate, "Wizard fori - Definizione foro", 299, 175, edit_templates::kHoleDefinition},
    {tool_dialog::kTemplate, "Parametri utensile", 344, 272, kTool},
    {hole_wizard::kCycleTemplate, "Wizard fori - Definizione ciclo", 292, 175, edit_templates::kHoleCycle},
    {entity_dialogs::kNewGroupTemplate, "Nuovo gruppo", 217, 65, edit_templates::kNewGroup},
    {line_sheet::kAngLenTemplate, "Linea - Angolo, lunghezza", 220, 182, edit_templates::kLineAngLen},
    {line_sheet::kArcCenStAngleTemplate, "Arco - Centro, punto, angolo", 220, 182, {}},
    {line_sheet::kArc2PtRadiusTemplate, "Arco - 2 punti, raggio", 220, 182, {}},
    {line_sheet::kArc3PtTemplate, "Arco - 3 punti", 220, 182, {}},
    {entity_dialogs::kLineTemplate, "Proprietà - Linea", 200, 95, edit_templates::kLineProperties},
    {entity_dialogs::kArcTemplate, "Proprietà - Arco", 296, 95, edit_templates::kArcProperties},
    {entity_dialogs::kCircleTemplate, "Proprietà - Cerchio", 104, 115, edit_templates::kCircleProperties},
    {entity_dialogs::kGroupTemplate, "Proprietà - Gruppo", 187, 101, edit_templates::kGroupProperties},
    {pocket_dialog::kTemplate, "Parametri svuotamento", 387, 181, operation_templates::kPocket},
    {entry_dialog::kTemplate, "Metodi di ingresso svuotamento", 232, 225, operation_templates::kPocketEntry},
    {exit_dialog::kTemplate, "Metodo di uscita svuotamento", 262, 123, operation_templates::kPocketExit},
    {face_dialog::kTemplate, "Spianatura", 249, 209, operation_templates::kFaceMilling},
    {profile_dialog::kTemplate, "Parametri profilatura", 377, 207, operation_templates::kProfile},
    {cut_depth_dialog::kTemplate, "Parametri profondità di taglio", 280, 121, operation_templates::kCutDepth},
    {cut_width_dialog::kTemplate, "Parametri larghezza taglio", 280, 121, operation_templates::kCutWidth},
    {approach_dialog::kTemplate, "Parametri approccio/ritrazione", 264, 235, operation_templates::kApproachRetract},
    {kProgressIds.dialog, "Importazione STL", 147, 105, kProgress},
    {pj::kSettingsTemplate, "Impostazioni post processor", 180, 130, kPostSettings},
    {pj::kJobsTemplate, "Operazioni di post processing", 302, 200, kPostOperations},
    {preferences::kTemplate, "Preferenze", 307, 183, edit_templates::kPreferences},
    {advanced_dialogs::kLimitsTemplate, "Limiti", 250, 87, edit_templates::kLimits},
    {advanced_dialogs::kRoughingTemplate, "Impostazioni avanzate sgrossatura", 134, 77,
     edit_templates::kAdvancedRoughing},
    {advanced_dialogs::kRotaryTemplate, "Impostazioni avanzate lavorazione rotativa", 259, 102,
     edit_templates::kAdvancedRotary},
    {machine_dialogs::kListTemplate, "Elenco lavorazioni", 233, 114, kMachineList},
    {machine_dialogs::kAddTemplate, "Aggiungi configurazione macchina", 212, 69, kAddMachine},
    {machine_dialogs::kConfigTemplate, "Modifica configurazione macchina", 300, 196, kMachineConfig},
    {pj::kToolTemplate, "Modifica parametri utensile", 214, 188, kToolParamsEdit},
};

}  // namespace

// Gives a view of the table and copies nothing. The table is a compile-time constant, so the view
// stays valid for the whole run and can be asked for even while other statics are being set up.
// Its length follows from kDialogs, so a new row there reaches the callers with no change here.
// The table itself is local to this source file, which makes this function the way in for the rest
// of the program.
std::span<const ui::DialogTemplate> dialog_templates() { return kDialogs; }

}  // namespace karatool
