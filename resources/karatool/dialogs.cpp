// Dialog templates of the main program, in dialog units.
#include "resources/karatool/resources.h"

namespace karatool {
namespace {

using enum ui::Kind;
using ui::kNoId;

// Progress of STL loading and of the mesh passes.
constexpr ui::ControlTemplate kProgress[] = {
    {614, Static, "File:", 7, 4, 37, 8},
    {615, Static, "", 49, 4, 89, 8},
    {kNoId, Static, "Percentuale completata:", 7, 18, 77, 8},
    {616, Static, "", 92, 18, 30, 8},
    {kNoId, Static, "Messaggio:", 7, 33, 36, 8},
    {617, Static, "", 49, 33, 85, 18},
    {kNoId, Static, "0", 7, 55, 8, 8},
    {kNoId, Static, "50", 67, 55, 9, 8},
    {kNoId, Static, "100", 126, 55, 13, 8},
    {613, Bar, "", 9, 66, 126, 13},
    {2, Button, "Annulla", 53, 86, 40, 14},
};

// The tool dialog: pick a tool of the database by type, or define a new one.
constexpr unsigned kOff = ui::style::disabled;
constexpr ui::ControlTemplate kTool[] = {
    {197, Static, "Tipo:", 7, 9, 22, 8},
    {194, Combo, "", 32, 7, 125, 60},
    {196, Check, "Crea un nuovo utensile:", 7, 24, 150, 10},
    {198, Static, "Descrizione:", 7, 40, 45, 8, kOff},
    {128, Edit, "", 54, 38, 103, 12, kOff},
    {199, List, "", 7, 54, 150, 66},
    {141, Picture, "", 7, 124, 150, 110},
    {212, Group, "Parametri utensile", 165, 4, 172, 112},
    {200, Static, "Materiale:", 171, 17, 38, 8},
    {195, Combo, "", 211, 15, 70, 50, kOff},
    {205, Check, "Metrico", 289, 16, 44, 10, kOff},
    {202, Static, "Lunghezza taglienti (L):", 171, 32, 82, 8, kOff},
    {201, Edit, "", 255, 30, 50, 12, kOff},
    {452, Static, "pollici", 308, 32, 26, 8, kOff},
    {145, Static, "Diametro gambo (D):", 171, 46, 82, 8, kOff},
    {146, Edit, "", 255, 44, 50, 12, kOff},
    {453, Static, "pollici", 308, 46, 26, 8, kOff},
    {204, Static, "Raggio racc. (R):", 171, 60, 82, 8, kOff},
    {203, Edit, "", 255, 58, 50, 12, kOff},
    {454, Static, "pollici", 308, 60, 26, 8, kOff},
    {206, Static, "Angolo (A):", 171, 74, 82, 8, kOff},
    {122, Edit, "", 255, 72, 50, 12, kOff},
    {455, Static, "pollici", 308, 74, 26, 8, kOff},
    {207, Static, "Diametro in punta (d):", 171, 88, 82, 8, kOff},
    {123, Edit, "", 255, 86, 50, 12, kOff},
    {456, Static, "pollici", 308, 88, 26, 8, kOff},
    {208, Static, "Altezza (H):", 171, 102, 82, 8, kOff},
    {124, Edit, "", 255, 100, 50, 12, kOff},
    {457, Static, "pollici", 308, 102, 26, 8, kOff},
    {kNoId, Group, "Parametri lavorazione", 165, 120, 172, 146},
    {209, Static, "Nr. utensile:", 171, 133, 62, 8, kOff},
    {125, Edit, "", 235, 131, 45, 12, kOff},
    {210, Static, "Offset diametro:", 171, 147, 62, 8, kOff},
    {126, Edit, "", 235, 145, 45, 12, kOff},
    {211, Static, "Offset lunghezza:", 171, 161, 62, 8, kOff},
    {127, Edit, "", 235, 159, 45, 12, kOff},
    {213, Static, "Nr. taglienti:", 171, 175, 62, 8, kOff},
    {129, Edit, "", 235, 173, 45, 12, kOff},
    {446, Group, "Avanzamento", 171, 189, 160, 56},
    {321, Radio, "Pollici", 177, 200, 55, 10, ui::style::group},
    {322, Radio, "Millimetri", 177, 212, 55, 10},
    {130, Edit, "", 177, 227, 55, 12, ui::style::group | kOff},
    {448, Radio, "Per tagliente", 240, 199, 85, 10, ui::style::group},
    {449, Radio, "Per giro", 240, 210, 85, 10},
    {450, Radio, "Per minuto", 240, 221, 85, 10},
    {451, Radio, "Per secondo", 240, 232, 85, 10},
    {215, Static, "Regime:", 171, 251, 30, 8, ui::style::group | kOff},
    {131, Edit, "", 205, 249, 60, 12, kOff},
    {1, Button, "OK", 7, 250, 45, 14, ui::style::default_button},
    {2, Button, "Annulla", 56, 250, 45, 14},
    {3, Button, "Elimina utensile", 105, 250, 52, 14},
};

constexpr ui::DialogTemplate kDialogs[] = {
    {150, "Parametri utensile", 344, 272, kTool},
    {251, "Importazione STL", 147, 105, kProgress},
};

}  // namespace

std::span<const ui::DialogTemplate> dialog_templates() { return kDialogs; }

}  // namespace karatool
