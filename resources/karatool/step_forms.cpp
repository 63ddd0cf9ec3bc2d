// Templates of the wizard's step forms: the model, machining-type, placement and
// stock steps, and the older roughing and finishing steps. Installed after the
// frame's resources, they replace its empty step forms of the same ids.
#include "resources/karatool/resources.h"

namespace karatool {
namespace {

using enum ui::Kind;
using ui::kNoId;
namespace st = ui::style;

constexpr unsigned kOff = st::disabled;
constexpr unsigned kHid = st::hidden | st::disabled;
constexpr std::int16_t kW = 135, kH = 290;

constexpr ui::ControlTemplate kStep1[] = {
    {324, Static, "Passo 1 - Apertura file", 5, 5, 125, 8},
    {327, Static, "Premere il pulsante \"Seleziona file...\" per aprire un modello STL.", 5, 18, 125, 18},
    {180, Edit, "", 5, 40, 125, 12, st::read_only},
    {2235, Static, "", 5, 55, 16, 15},
    {189, Button, "Seleziona file...", 40, 56, 60, 14, st::default_button},
    {325, Static, "Dimensioni modello...", 5, 78, 125, 8},
    {318, Static, "X:", 10, 90, 115, 8},
    {319, Static, "Y:", 10, 100, 115, 8},
    {320, Static, "Z:", 10, 110, 115, 8},
    {326, Group, "Unità del modello", 5, 124, 125, 26},
    {321, Radio, "Pollici", 12, 135, 50, 10, st::group},
    {322, Radio, "Millimetri", 70, 135, 55, 10},
    {2236, Static, "", 5, 158, 16, 15},
    {328, Static, "Usare il mouse ed i suoi pulsanti per controllare la visualizzazione del modello.", 24, 158, 106,
     28},
    {329, Static, "- Pulsante sx per ruotare XZ", 5, 188, 125, 8},
    {330, Static, "- MAIUSC+pulsante sx per ruotare Y", 5, 198, 125, 8},
    {331, Static, "- Pulsanti sx + dx per il Pan", 5, 208, 125, 8},
    {332, Static, "- Pulsante dx per lo zoom", 5, 218, 125, 8},
    {426, Button, "Button2", 5, 250, 40, 14, kHid},
    {334, Button, "Avanti ->", 78, 270, 50, 14, kHid},
    {323, Button, "Avanti ->", 78, 270, 50, 14, kOff},
};

constexpr ui::ControlTemplate kStep3[] = {
    {kNoId, Static, "Passo 2 - Tipo lavorazione", 5, 5, 125, 8},
    {kNoId, Static, "Selezionare la strategia di lavoro...", 5, 18, 125, 8},
    {141, Picture, "", 20, 32, 95, 70, kOff},
    {343, Radio, "Fresatura 3D (XYZ)", 5, 110, 125, 10, st::group},
    {344, Radio, "Fresatura rotativa (asse X)", 5, 150, 125, 10},
    {345, Radio, "Fresatura rotativa (sx/dx/rotativa)", 5, 164, 125, 10},
    {6064, Radio, "1 lato", 15, 123, 50, 10, st::group},
    {6065, Radio, "Fronte/retro", 15, 135, 60, 10},
    {495, Radio, "Solo rotativa", 15, 177, 110, 10, st::group | kOff},
    {496, Radio, "2 lati, rotazione parziale", 15, 189, 110, 10, kOff},
    {497, Radio, "2 lati, rotazione totale", 15, 201, 110, 10, kOff},
    {115, Button, "Avanti ->", 78, 270, 50, 14, st::group},
    {334, Button, "<- Indietro", 7, 270, 50, 14},
};

constexpr ui::ControlTemplate kStep2[] = {
    {335, Static, "Passo 3 - Ruota/Muovi/Scala", 5, 5, 125, 8},
    {kNoId, Static,
     "Permette di ruotare, spostare o scalare il modello se necessario.\n\nNOTA:\"Centra modello\" sposta il centro "
     "del modello in X0Y0Z0. Salvare il file STL in questa posizione per utilizzi futuri.",
     5, 18, 125, 64},
    {141, Picture, "", 30, 84, 75, 50, kOff},
    {431, Radio, "Ruota", 5, 140, 40, 10, st::group},
    {432, Radio, "Sposta", 47, 140, 40, 10},
    {433, Radio, "Scala", 90, 140, 40, 10},
    {493, Check, "Scala non uniforme", 5, 154, 110, 10, st::group | st::hidden},
    {336, Static, "Asse X", 5, 170, 30, 8},
    {339, Edit, "", 37, 168, 50, 12},
    {342, Button, "Applica", 92, 167, 38, 14},
    {337, Static, "Asse Y", 5, 188, 30, 8},
    {340, Edit, "", 37, 186, 50, 12},
    {343, Button, "Applica", 92, 185, 38, 14},
    {338, Static, "Asse Z", 5, 206, 30, 8},
    {341, Edit, "", 37, 204, 50, 12},
    {344, Button, "Applica", 92, 203, 38, 14},
    {434, Button, "Centra modello", 5, 226, 60, 14, kOff},
    {399, Button, "Salva STL", 70, 226, 60, 14},
    {115, Button, "Avanti ->", 78, 270, 50, 14},
    {334, Button, "<- Indietro", 7, 270, 50, 14},
};

constexpr ui::ControlTemplate kStep4[] = {
    {kNoId, Static, "Passo 4 - Definizione grezzo", 5, 5, 125, 8},
    {kNoId, Static, "Definire le dimensioni del grezzo impostando i parametri.", 5, 18, 125, 18},
    {398, Check, "Usa grezzo rettangolare", 5, 40, 125, 10},
    {346, Static, "", 5, 58, 62, 8},
    {347, Edit, "", 70, 56, 60, 12},
    {348, Static, "", 5, 74, 62, 8},
    {349, Edit, "", 70, 72, 60, 12},
    {350, Static, "", 5, 90, 62, 8},
    {351, Edit, "", 70, 88, 60, 12},
    {457, Button, "Avanzati", 5, 108, 40, 14},
    {353, Button, "Reset", 48, 108, 40, 14},
    {352, Button, "Applica", 90, 108, 40, 14},
    {359, Static, "Definire la profondità di lavorazione.", 5, 132, 125, 8},
    {355, Radio, "Lavora intero modello", 5, 146, 125, 10, st::group},
    {356, Radio, "Lavora la metà superiore", 5, 158, 125, 10},
    {357, Radio, "Lavora sino a valore", 5, 170, 125, 10},
    {360, Static, "Base", 15, 186, 25, 8, kOff},
    {358, Edit, "", 42, 184, 50, 12, st::group | kOff},
    {503, Check, "Cut to Boundary", 5, 204, 125, 10, kHid},
    {115, Button, "Avanti ->", 78, 270, 50, 14},
    {334, Button, "<- Indietro", 7, 270, 50, 14},
};

constexpr ui::ControlTemplate kStep14[] = {
    {kNoId, Static, "Passo 4 - Definizione grezzo", 5, 5, 125, 8},
    {189, Picture, "", 20, 18, 95, 60, kOff},
    {6063, Group, "Dimensione anello", 5, 82, 125, 34},
    {6044, Static, "O.D.:", 10, 93, 45, 8},
    {6045, Static, "0.000 mm", 60, 93, 65, 8},
    {6046, Static, "Spessore:", 10, 104, 45, 8},
    {6047, Static, "0.000 mm", 60, 104, 65, 8},
    {6038, Static, "Diametro tubo:", 5, 124, 55, 8},
    {6039, Edit, "", 70, 122, 60, 12},
    {6042, Static, "Margine:", 5, 140, 55, 8},
    {6043, Edit, "", 70, 138, 60, 12},
    {501, Check, "Usa supporti", 5, 158, 125, 10},
    {406, Static, "Nr.:", 5, 174, 20, 8, kOff},
    {407, Edit, "", 27, 172, 30, 12, kOff},
    {408, Static, "Ang.:", 65, 174, 22, 8, kOff},
    {409, Edit, "", 90, 172, 40, 12, kOff},
    {401, Static, "Larghezza:", 5, 190, 55, 8, kOff},
    {404, Edit, "", 70, 188, 60, 12, kOff},
    {402, Static, "Spessore:", 5, 206, 55, 8, kOff},
    {403, Edit, "", 70, 204, 60, 12, kOff},
    {410, Static, "ID:", 5, 222, 55, 8, kOff},
    {412, Edit, "", 70, 220, 60, 12, kOff},
    {352, Button, "Applica", 90, 240, 40, 14, kOff},
    {115, Button, "Avanti ->", 78, 270, 50, 14},
    {334, Button, "<- Indietro", 7, 270, 50, 14},
};

constexpr ui::ControlTemplate kStep11[] = {
    {kNoId, Static, "Passo 4 - Definizione grezzo", 5, 5, 125, 8},
    {kNoId, Static, "Definire il grezzo tramite i parametri.", 5, 18, 125, 8},
    {398, Check, "Usa grezzo rettangolare", 5, 30, 125, 10},
    {346, Static, "", 5, 46, 62, 8},
    {347, Edit, "", 70, 44, 60, 12},
    {348, Static, "", 5, 62, 62, 8},
    {349, Edit, "", 70, 60, 60, 12},
    {350, Static, "", 5, 78, 62, 8},
    {351, Edit, "", 70, 76, 60, 12},
    {454, Button, "Avanzati", 5, 94, 40, 14},
    {405, Check, "Nucleo e supporti", 5, 114, 125, 10},
    {437, Static, "File nucleo", 10, 128, 80, 8},
    {438, Button, "Sfoglia", 92, 125, 38, 14},
    {472, Check, "Senza nucleo", 10, 142, 110, 10},
    {406, Static, "Nr.:", 10, 158, 20, 8},
    {407, Edit, "", 32, 156, 28, 12},
    {408, Static, "Ang.:", 65, 158, 22, 8},
    {409, Edit, "", 90, 156, 40, 12},
    {401, Static, "Largh.:", 10, 174, 55, 8},
    {404, Edit, "", 70, 172, 60, 12},
    {402, Static, "Spessore:", 10, 190, 55, 8},
    {403, Edit, "", 70, 188, 60, 12},
    {410, Static, "ID:", 10, 206, 55, 8},
    {412, Edit, "", 70, 204, 60, 12},
    {473, Check, "Mostra staffaggio", 5, 224, 125, 10},
    {494, Check, "Dividi in due", 5, 236, 125, 10, kHid},
    {353, Button, "Reset", 48, 248, 40, 14},
    {352, Button, "Applica", 90, 248, 40, 14},
    {115, Button, "Avanti ->", 78, 270, 50, 14},
    {334, Button, "<- Indietro", 7, 270, 50, 14},
};

// The older steps: what their forms hold; nothing of them is ever shown.
constexpr ui::ControlTemplate kStep5[] = {
    {kNoId, Static, "Passo 5 - Sgrossatura", 5, 5, 125, 8},
    {kNoId, Static, "Selezionare ed impostare i parametri di sgrossatura.", 5, 18, 125, 18},
    {354, Check, "Crea passate di sgrossatura", 5, 40, 125, 10},
    {361, Static, "Descrizione utensile", 5, 56, 125, 8},
    {362, Button, "Seleziona utensile", 5, 68, 80, 14},
    {231, Static, "Passata laterale:", 5, 90, 62, 8},
    {232, Edit, "", 70, 88, 60, 12},
    {233, Static, "Profondità passata:", 5, 106, 62, 8},
    {234, Edit, "", 70, 104, 60, 12},
    {235, Static, "Sovramateriale:", 5, 122, 62, 8},
    {236, Edit, "", 70, 120, 60, 12},
    {457, Button, "Avanzati", 5, 140, 40, 14},
    {115, Button, "Avanti ->", 78, 270, 50, 14},
    {334, Button, "<- Indietro", 7, 270, 50, 14},
};

#define KT_FINISH_FORM(title, hint, dir1, dir2)                                                                 \
  {kNoId, Static, title, 5, 5, 125, 8}, {kNoId, Static, hint, 5, 18, 125, 18},                                \
      {364, Check, "Crea passate di finitura", 5, 40, 125, 10},                                                \
      {361, Static, "Descrizione utensile", 5, 56, 125, 8}, {362, Button, "Seleziona utensile", 5, 68, 80, 14}, \
      {231, Static, "Passata laterale:", 5, 90, 62, 8}, {232, Edit, "", 70, 88, 60, 12},                         \
      {375, Group, "Strategia", 5, 124, 125, 34}, {365, Radio, "Parallela (1 passata)", 10, 134, 110, 10, st::group}, \
      {366, Radio, "Incrociata (2 passate)", 10, 145, 110, 10}, {373, Group, "Direzione", 5, 162, 125, 34},      \
      {367, Radio, dir1, 10, 172, 110, 10, st::group}, {368, Radio, dir2, 10, 183, 110, 10},                     \
      {115, Button, "Avanti ->", 78, 270, 50, 14, st::group}, {334, Button, "<- Indietro", 7, 270, 50, 14}

constexpr ui::ControlTemplate kStep6[] = {
    KT_FINISH_FORM("Passo 6 - Finitura", "Selezionare ed impostare i parametri di finitura.", "Lungo asse X",
                   "Lungo asse Y"),
    {233, Static, "Profondità passata:", 5, 106, 62, 8},
    {234, Edit, "", 70, 104, 60, 12},
};
constexpr ui::ControlTemplate kStep7[] = {
    KT_FINISH_FORM("Passo 7 - Finitura rotativa", "Selezionare ed impostare i parametri di finitura rotativa.",
                   "Lungo asse X", "Con rotazione"),
    {436, Static, "Offset rotativo:", 5, 106, 62, 8},
    {435, Edit, "", 70, 104, 60, 12},
    {466, Button, "Avanzati", 5, 200, 40, 14},
};
constexpr ui::ControlTemplate kStep8[] = {
    KT_FINISH_FORM("Passo 6 - Finitura laterale anello", "Selezionare ed impostare i parametri di finitura laterale.",
                   "Radiale", "Circolare"),
    {233, Static, "Profondità passata:", 5, 106, 62, 8},
    {234, Edit, "", 70, 104, 60, 12},
};
#undef KT_FINISH_FORM

constexpr ui::DialogTemplate kForms[] = {
    {198, "", kW, kH, kStep1},  {200, "", kW, kH, kStep2},  {201, "", kW, kH, kStep3},  {202, "", kW, kH, kStep4},
    {203, "", kW, kH, kStep5},  {204, "", kW, kH, kStep6},  {205, "", kW, kH, kStep7},  {206, "", kW, kH, kStep8},
    {252, "", kW, kH, kStep11}, {277, "", kW, kH, kStep14},
};

}  // namespace

const ui::ResourceSet& step_form_resources() {
  static const ui::ResourceSet set{"karatool-steps", kForms, {}, nullptr, {}, {}, {}, {}};
  return set;
}

}  // namespace karatool
