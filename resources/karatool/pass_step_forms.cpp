// The forms of the wizard's tool steps (269 the 3-D and rotary tools, 274 the ring
// faces' tools), of the calculation step (207) and of the NC files step (208), in
// dialog units. Installed after the other step forms, they replace the empty forms of
// the same ids.
#include "resources/karatool/resources.h"

#include "resources/karatool/string_row.h"
#include "wizard/calculation.h"

namespace karatool {
namespace {

using enum ui::Kind;
using ui::kNoId;
constexpr unsigned kOff = ui::style::disabled;
constexpr unsigned kHidden = ui::style::hidden;
constexpr unsigned kGroup = ui::style::group;

// Both tool steps: one or two tools, each from the tool database with its finish grade.
constexpr ui::ControlTemplate kToolStep[] = {
    {335, Static, "", 5, 4, 125, 10},
    {6060, Group, "Numero di utensili impiegati", 5, 16, 125, 24},
    {6013, Radio, "Un utensile", 10, 27, 55, 10, kGroup},
    {6014, Radio, "Due utensili", 68, 27, 58, 10},
    {6017, Group, "Primo utensile", 5, 43, 125, 112},
    {6015, Button, "Seleziona utensile", 10, 54, 80, 13, kGroup},
    {6026, Static, "", 10, 70, 115, 9, kOff},
    {6037, Group, "Grado finitura", 10, 80, 115, 34, kOff},
    {6018, Radio, "Fine", 14, 90, 50, 10, kGroup | kOff},
    {6019, Radio, "Media", 66, 90, 50, 10, kOff},
    {6020, Radio, "Grossolana", 14, 101, 50, 10, kOff},
    {6021, Radio, "Specifica", 66, 101, 50, 10, kOff},
    {6022, Static, "Passata laterale:", 10, 119, 58, 8, kOff},
    {6023, Edit, "", 72, 117, 50, 12, kGroup | kOff},
    {6035, Static, "Nr. di passate:", 10, 133, 58, 8, kOff},
    {6024, Combo, "", 72, 131, 50, 80, ui::style::editable | kOff},
    {6036, Static, "Sovramateriale:", 10, 145, 58, 8, kHidden | kOff},
    {6025, Edit, "", 72, 143, 50, 12, kHidden | kOff},
    {6027, Group, "Secondo utensile", 5, 158, 125, 92, kOff},
    {6016, Button, "Seleziona utensile", 10, 169, 80, 13, kGroup | kOff},
    {6034, Static, "", 10, 185, 115, 9, kOff},
    {6038, Group, "Grado finitura", 10, 195, 115, 34, kOff},
    {6028, Radio, "Fine", 14, 205, 50, 10, kGroup | kOff},
    {6029, Radio, "Media", 66, 205, 50, 10, kOff},
    {6030, Radio, "Grossolana", 14, 216, 50, 10, kOff},
    {6031, Radio, "Specifica", 66, 216, 50, 10, kOff},
    {6032, Static, "Passata laterale:", 10, 234, 58, 8, kOff},
    {6033, Edit, "", 72, 232, 50, 12, kGroup | kOff},
    // Shown by the ring faces' step only: which parts of the ring roughing machines.
    {6061, Button, "Sgrossatura avanzata", 5, 253, 125, 14, kHidden | kGroup},
    {334, Button, "<- Indietro", 5, 270, 60, 14, kGroup},
    {115, Button, "Avanti ->", 70, 270, 60, 14, ui::style::default_button},
};

// The calculation step.
constexpr ui::ControlTemplate kCalculation[] = {
    {335, Static, "", 5, 4, 125, 10},
    {kNoId, Static, "Z di sicurezza:", 5, 19, 58, 8},
    {376, Edit, "", 72, 17, 38, 12, kGroup},
    {2239, Static, "", 114, 14, 16, 15},
    {436, Static, "Margine:", 5, 33, 58, 8, kHidden},
    {435, Edit, "", 72, 31, 58, 12, kHidden},
    {386, Group, "Posizione Z zero", 5, 46, 125, 46},
    {387, Static, "", 10, 56, 16, 16},
    {377, Radio, "Livello superiore", 30, 56, 95, 10, kGroup},
    {378, Radio, "Livello inferiore", 30, 67, 95, 10},
    {380, Radio, "Usa zero modello", 30, 78, 95, 10},
    {474, Button, "Avanzati", 90, 79, 40, 14, kHidden | kGroup},
    {189, Picture, "", 5, 95, 40, 40, kHidden},
    {468, Static, "Angolo iniziale:", 48, 97, 50, 8, kHidden},
    {469, Edit, "", 100, 95, 30, 12, kHidden | kGroup},
    {471, Static, "Angolo finale:", 48, 111, 50, 8, kHidden},
    {470, Edit, "", 100, 109, 30, 12, kHidden},
    {472, Static, "Raggio tavola:", 48, 125, 50, 8, kHidden},
    {473, Edit, "", 100, 123, 30, 12, kHidden},
    {500, Check, "Duplica lato 1 su lato 2", 5, 140, 125, 10, kHidden | kGroup},
    {502, Check, "Lavorazione rotativa avanzata", 5, 151, 125, 10, kHidden},
    {354, Check, "Sgrossatura", 5, 151, 60, 10, kHidden},
    {364, Check, "Finitura", 68, 151, 60, 10, kHidden},
    {356, Check, "Finitura rotativa", 5, 162, 125, 10, kHidden},
    {184, Check, "Mostra simulazione", 5, 162, 125, 10},
    {379, Button, "Calcolo", 35, 176, 65, 16},
    {396, Static, "In corso...", 5, 195, 125, 8, kHidden},
    {kNoId, Group, "Mostra percorso", 5, 205, 125, 58},
    {412, Combo, "", 10, 217, 115, 80, kOff},
    {185, Check, "Mostra modello", 10, 234, 110, 10},
    {186, Check, "Sviluppa modello", 10, 246, 110, 10, kHidden},
    {334, Button, "<- Indietro", 5, 270, 60, 14, kGroup},
    {115, Button, "Avanti ->", 70, 270, 60, 14, kOff | ui::style::default_button},
};

// The NC files step.
constexpr ui::ControlTemplate kNcFiles[] = {
    {335, Static, "", 5, 4, 125, 10},
    {kNoId, Static, "Post processor:", 5, 19, 100, 8},
    {2238, Static, "", 114, 13, 16, 15},
    {380, Combo, "", 5, 30, 125, 90, ui::style::editable | kGroup},
    {kNoId, Static, "Elenco lavorazioni:", 5, 48, 125, 8},
    {413, List, "", 5, 58, 125, 70, ui::style::multi_select | kGroup},
    {393, Check, "Crea sgrossatura e finitura", 5, 130, 125, 10, kHidden | kOff},
    {394, Check, "Separa facce e nucleo", 5, 141, 125, 10, kHidden | kOff},
    {395, Check, "Singolo file", 5, 152, 125, 10, kHidden | kOff},
    {383, Button, "Crea file NC", 35, 132, 65, 16, kOff},
    {kNoId, Static, "Elenco file creati:", 5, 154, 125, 8},
    {414, List, "", 5, 164, 125, 70, kOff | kGroup},
    {384, Button, "Modifica", 5, 238, 60, 14, kOff},
    {385, Button, "Tempo", 70, 238, 60, 14},
    {334, Button, "<- Indietro", 5, 270, 60, 14, kGroup},
};

constexpr ui::DialogTemplate kForms[] = {
    {207, "", 135, 290, kCalculation},
    {208, "", 135, 290, kNcFiles},
    {269, "", 135, 290, kToolStep},
    {274, "", 135, 290, kToolStep},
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

const ui::ResourceSet& pass_step_form_resources() {
  static const ui::ResourceSet set{"karatool-pass-steps", kForms, kStrings};
  return set;
}

}  // namespace karatool
