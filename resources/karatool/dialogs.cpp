// Dialog templates of the main program, in dialog units.
#include "resources/karatool/resources.h"

#include "app/common/tool_dialog.h"
#include "app/post_dialogs/machine_templates.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "platform/ui/progress_window.h"

namespace karatool {
namespace {

using enum ui::Kind;
using ui::kNoId;
namespace pj = post_job_dialogs;

constexpr ui::ProgressWindow::Layout kProgressIds{};

// Progress of STL loading and of the mesh passes.
constexpr ui::ControlTemplate kProgress[] = {
    {kProgressIds.file_label, Static, "File:", 7, 4, 37, 8},
    {kProgressIds.file, Static, "", 49, 4, 89, 8},
    {kNoId, Static, "Percentuale completata:", 7, 18, 77, 8},
    {kProgressIds.percent, Static, "", 92, 18, 30, 8},
    {kNoId, Static, "Messaggio:", 7, 33, 36, 8},
    {kProgressIds.message, Static, "", 49, 33, 85, 18},
    {kNoId, Static, "0", 7, 55, 8, 8},
    {kNoId, Static, "50", 67, 55, 9, 8},
    {kNoId, Static, "100", 126, 55, 13, 8},
    {kProgressIds.bar, Bar, "", 9, 66, 126, 13},
    {kProgressIds.cancel, Button, "Annulla", 53, 86, 40, 14},
};

// The tool dialog: pick a tool of the database by type, or define a new one.
constexpr unsigned kOff = ui::style::disabled;
constexpr ui::ControlTemplate kTool[] = {
    {197, Static, "Tipo:", 7, 9, 22, 8},
    {tool_dialog::kType, Combo, "", 32, 7, 125, 60},
    {tool_dialog::kCreateNew, Check, "Crea un nuovo utensile:", 7, 24, 150, 10},
    {tool_dialog::kDescriptionLabel, Static, "Descrizione:", 7, 40, 45, 8, kOff},
    {tool_dialog::kDescription, Edit, "", 54, 38, 103, 12, kOff},
    {tool_dialog::kToolList, List, "", 7, 54, 150, 66},
    {tool_dialog::kPicture, Picture, "", 7, 124, 150, 110},
    {212, Group, "Parametri utensile", 165, 4, 172, 112},
    {200, Static, "Materiale:", 171, 17, 38, 8},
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
    {446, Group, "Avanzamento", 171, 189, 160, 56},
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
constexpr ui::ControlTemplate kPostSettings[] = {
    {kNoId, Group, "Percentuale avanzamento", 7, 4, 166, 100},
    {kNoId, Static, "Penetrazione:", 13, 17, 90, 8},
    {pj::kPlungePct, Edit, "", 108, 15, 50, 12},
    {kNoId, Static, "Passate a tutto spessore:", 13, 33, 90, 8},
    {pj::kFullDepthPct, Edit, "", 108, 31, 50, 12},
    {kNoId, Static, "Solo rotativa", 13, 50, 90, 8},
    {kNoId, Static, "Percent.", 13, 64, 90, 8},
    {pj::kRotaryPct, Edit, "", 108, 62, 50, 12},
    {kNoId, Static, "Dalle ore:", 13, 80, 40, 8},
    {pj::kFromHour, Edit, "", 55, 78, 30, 12},
    {kNoId, Static, "alle ore:", 92, 80, 34, 8},
    {pj::kToHour, Edit, "", 128, 78, 30, 12},
    {win::IDOK, Button, "OK", 70, 110, 50, 14, ui::style::default_button},
    {win::IDCANCEL, Button, "Annulla", 123, 110, 50, 14},
};

// The job list of an NC file.
constexpr ui::ControlTemplate kPostOperations[] = {
    {kNoId, Static, "Elenco lavorazioni:", 7, 7, 120, 8},
    {pj::kJobList, List, "", 7, 18, 120, 110},
    {pj::kSpin, UpDown, "", 129, 18, 11, 30},
    {pj::kInsertMacro, Button, "<----------", 145, 40, 50, 14},
    {pj::kRemoveRow, Button, "---------->", 145, 60, 50, 14},
    {kNoId, Static, "Elenco macro:", 200, 7, 95, 8},
    {pj::kMacroList, List, "", 200, 18, 95, 110},
    {pj::kDelete, Button, "Elimina", 7, 133, 50, 14},
    {pj::kFeeds, Button, "Avanzamenti", 62, 133, 55, 14},
    {pj::kTools, Button, "Utensili", 122, 133, 50, 14},
    {kNoId, Static,
     "NOTA: E' possibile aggiungere le macro definite nel postprocessor all'elenco lavorazioni, e modificare "
     "l'ordine di esecuzione. Fare clic su OK per proseguire. ",
     7, 152, 288, 24},
    {win::IDOK, Button, "OK", 245, 180, 50, 14, ui::style::default_button},
};

// The machine list, a new entry of it, one machine configuration.
constexpr auto kMachineList = machine_dialogs::ListControls({"Aggiungi", "Rimuovi", "OK", "Annulla"});
constexpr auto kAddMachine = machine_dialogs::AddControls({"Descrizione:", "File:", "Sfoglia", "OK", "Annulla"});
constexpr auto kMachineConfig = machine_dialogs::ConfigControls({
    "Estensione file di output", "Estensione:", "File macro", "File:", "Sfoglia", "Parametri generali",
    "Spessore nucleo:", "Avanz. nucleo:", "Delimitatore:", "Usa blocchi", "Refrigerante", "Parametri assi",
    "Rotante", "Codice:", "Coefficiente:", "Post procesor secondario", "OK", "Annulla"});

// The tool data of one job.
constexpr ui::ControlTemplate kToolParamsEdit[] = {
    {pj::kToolDescription, Static, "Descrizione", 7, 7, 200, 8},
    {kNoId, Static, "Nr. utensile:", 7, 22, 70, 8},
    {pj::kToolNumber, Edit, "", 80, 20, 50, 12},
    {kNoId, Static, "Offset diametro:", 7, 38, 70, 8},
    {pj::kDiameterOffset, Edit, "", 80, 36, 50, 12},
    {kNoId, Static, "Offset lunghezza:", 7, 54, 70, 8},
    {pj::kLengthOffset, Edit, "", 80, 52, 50, 12},
    {kNoId, Static, "Nr. taglienti:", 7, 70, 70, 8},
    {pj::kFlutes, Edit, "", 80, 68, 50, 12},
    {kNoId, Group, "Avanzamento", 7, 86, 200, 56},
    {pj::kInches, Radio, "Pollici", 13, 98, 55, 10, ui::style::group},
    {pj::kMillimetres, Radio, "Millimetri", 13, 110, 55, 10},
    {pj::kFeed, Edit, "", 13, 124, 55, 12, ui::style::group},
    {pj::kPerTooth, Radio, "Per tagliente", 90, 97, 85, 10, ui::style::group},
    {pj::kPerTooth + 1, Radio, "Per giro", 90, 108, 85, 10},
    {pj::kPerTooth + 2, Radio, "Per minuto", 90, 119, 85, 10},
    {pj::kPerSecond, Radio, "Per secondo", 90, 130, 85, 10},
    {kNoId, Static, "Regime:", 7, 150, 70, 8, ui::style::group},
    {pj::kSpeed, Edit, "", 80, 148, 60, 12},
    {win::IDOK, Button, "OK", 104, 168, 50, 14, ui::style::default_button},
    {win::IDCANCEL, Button, "Annulla", 157, 168, 50, 14},
};

constexpr ui::DialogTemplate kDialogs[] = {
    {150, "Parametri utensile", 344, 272, kTool},
    {251, "Importazione STL", 147, 105, kProgress},
    {253, "Impostazioni post processor", 180, 130, kPostSettings},
    {254, "Operazioni di post processing", 302, 200, kPostOperations},
    {264, "Elenco lavorazioni", 233, 114, kMachineList},
    {265, "Aggiungi configurazione macchina", 212, 69, kAddMachine},
    {266, "Modifica configurazione macchina", 300, 196, kMachineConfig},
    {268, "Modifica parametri utensile", 214, 188, kToolParamsEdit},
};

}  // namespace

std::span<const ui::DialogTemplate> dialog_templates() { return kDialogs; }

}  // namespace karatool
