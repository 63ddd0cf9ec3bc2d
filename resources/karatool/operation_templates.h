// Templates of the machining-operation dialogs: pocket with its entry and exit
// methods, profile with its cut depth, cut width and approach/retract, face milling.
// Included by dialogs.cpp only.
#pragma once

#include "platform/ui/resources.h"

namespace karatool::operation_templates {

using enum ui::Kind;
using ui::kNoId;
inline constexpr unsigned kGroup = ui::style::group;
inline constexpr unsigned kDefault = ui::style::default_button;

// Pocket, dialog 168.
inline constexpr ui::ControlTemplate kPocket[] = {
    {kNoId, Group, "Stile", 7, 4, 90, 36},
    {215, Radio, "&Completo", 13, 15, 78, 10, kGroup},
    {216, Radio, "&Residui", 13, 27, 78, 10},
    {kNoId, Group, "Direzione di taglio", 7, 44, 90, 36, kGroup},
    {218, Radio, "&Convenzionale", 13, 55, 78, 10, kGroup},
    {219, Radio, "A&scendente", 13, 67, 78, 10},
    {141, Picture, "", 7, 86, 90, 88, kGroup},
    {kNoId, Static, "&Z sicurezza:", 105, 8, 80, 8},
    {228, Edit, "", 187, 6, 55, 12},
    {kNoId, Static, "&Dist. iniziale (S):", 105, 24, 80, 8},
    {230, Edit, "", 187, 22, 55, 12},
    {kNoId, Static, "&Passata laterale (O):", 105, 40, 80, 8},
    {232, Edit, "", 187, 38, 55, 12},
    {kNoId, Static, "So&vramateriale (W):", 105, 56, 80, 8},
    {234, Edit, "", 187, 54, 55, 12},
    {kNoId, Static, "Passata &finitura (B):", 105, 72, 80, 8},
    {236, Edit, "", 187, 70, 55, 12},
    {kNoId, Static, "Z superiore:", 105, 88, 80, 8},
    {238, Edit, "", 187, 86, 55, 12},
    {kNoId, Static, "Z inferiore:", 105, 104, 80, 8},
    {240, Edit, "", 187, 102, 55, 12},
    {kNoId, Static, "Max. prof. taglio:", 105, 120, 80, 8},
    {242, Edit, "", 187, 118, 55, 12},
    {243, Check, "&Usa rapido:", 105, 136, 80, 10},
    {244, Check, "Usa segmentazione:", 105, 150, 80, 10},
    {kNoId, Group, "Metodo di ingresso", 250, 4, 130, 36},
    {222, Static, "", 256, 17, 70, 16},
    {223, Button, "&Seleziona", 330, 16, 44, 14},
    {kNoId, Group, "Metodo di uscita", 250, 44, 130, 36},
    {224, Static, "", 256, 57, 70, 16},
    {225, Button, "&Seleziona", 330, 56, 44, 14},
    {kNoId, Static, "Utensile:", 250, 88, 40, 8},
    {245, Static, "", 250, 100, 130, 20},
    {213, Button, "&Seleziona utensile", 250, 124, 80, 14},
    {1, Button, "OK", 276, 160, 50, 14, kDefault},
    {2, Button, "Annulla", 330, 160, 50, 14},
};

// Entry methods of a pocket, dialog 179.
inline constexpr ui::ControlTemplate kPocketEntry[] = {
    {kNoId, Group, "Metodo", 7, 4, 90, 84},
    {247, Radio, "&Assiale", 13, 15, 78, 10, kGroup},
    {248, Radio, "Foro", 13, 27, 78, 10},
    {249, Radio, "&Rampa curva", 13, 39, 78, 10},
    {250, Radio, "&Rampa lineare", 13, 51, 78, 10},
    {251, Radio, "&Elica", 13, 63, 78, 10},
    {252, Radio, "&Lato aperto", 13, 75, 78, 10},
    {141, Picture, "", 105, 6, 120, 88, kGroup},
    {253, Static, "&Angolo rampa (A):", 7, 100, 80, 8},
    {254, Edit, "", 90, 98, 55, 12},
    {255, Static, "Raggio &spirale (R):", 7, 116, 80, 8},
    {256, Edit, "", 90, 114, 55, 12},
    {261, Group, "Foro preesistente", 7, 132, 218, 30},
    {260, Static, "", 13, 145, 140, 10},
    {257, Button, "Seleziona foro", 160, 143, 60, 14},
    {262, Group, "Punto sul lato aperto", 7, 166, 218, 30},
    {263, Static, "X:", 13, 180, 10, 8},
    {258, Edit, "", 25, 178, 55, 12},
    {264, Static, "Y:", 100, 180, 10, 8},
    {259, Edit, "", 112, 178, 55, 12},
    {1, Button, "OK", 121, 204, 50, 14, kDefault},
    {2, Button, "Annulla", 175, 204, 50, 14},
};

// Exit methods of a pocket, dialog 186.
inline constexpr ui::ControlTemplate kPocketExit[] = {
    {kNoId, Group, "Metodo", 7, 4, 120, 48},
    {266, Radio, "Verticale", 13, 15, 110, 10, kGroup},
    {267, Radio, "Arco tangente alla parete", 13, 27, 110, 10},
    {268, Radio, "Perpendicolare alla parete", 13, 39, 110, 10},
    {141, Picture, "", 135, 6, 120, 88, kGroup},
    {269, Static, "Raggio uscita (A)", 7, 62, 70, 8},
    {270, Edit, "", 80, 60, 47, 12},
    {272, Static, "Sollevamento (B)", 7, 78, 70, 8},
    {271, Edit, "", 80, 76, 47, 12},
    {1, Button, "OK", 151, 102, 50, 14, kDefault},
    {2, Button, "Annulla", 205, 102, 50, 14},
};

// Face milling, dialog 193.
inline constexpr ui::ControlTemplate kFaceMilling[] = {
    {kNoId, Group, "Metodo di taglio", 7, 4, 90, 36},
    {274, Radio, "Bidirezionale", 13, 15, 78, 10, kGroup},
    {275, Radio, "Unidirezionale", 13, 27, 78, 10},
    {kNoId, Group, "Direzione di taglio", 7, 44, 90, 36, kGroup},
    {218, Radio, "&Convenzionale", 13, 55, 78, 10, kGroup},
    {219, Radio, "A&scendente", 13, 67, 78, 10},
    {141, Picture, "", 7, 86, 90, 88, kGroup},
    {kNoId, Static, "&Z sicurezza:", 105, 8, 80, 8},
    {228, Edit, "", 187, 6, 55, 12},
    {kNoId, Static, "&Dist. iniziale (S):", 105, 24, 80, 8},
    {230, Edit, "", 187, 22, 55, 12},
    {kNoId, Static, "&Passata laterale (O):", 105, 40, 80, 8},
    {232, Edit, "", 187, 38, 55, 12},
    {kNoId, Static, "Dir. di taglio (A):", 105, 56, 80, 8},
    {277, Edit, "", 187, 54, 55, 12},
    {kNoId, Static, "Z superiore:", 105, 72, 80, 8},
    {238, Edit, "", 187, 70, 55, 12},
    {kNoId, Static, "Z inferiore:", 105, 88, 80, 8},
    {240, Edit, "", 187, 86, 55, 12},
    {kNoId, Static, "Prof. max taglio:", 105, 104, 80, 8},
    {242, Edit, "", 187, 102, 55, 12},
    {243, Check, "Usa rapido", 105, 120, 80, 10},
    {kNoId, Static, "Utensile corrente:", 105, 136, 80, 8},
    {245, Static, "", 105, 146, 137, 20},
    {213, Button, "&Seleziona utensile", 105, 168, 80, 14},
    {1, Button, "OK", 138, 188, 50, 14, kDefault},
    {2, Button, "Annulla", 192, 188, 50, 14},
};

// Profile, dialog 194.
inline constexpr ui::ControlTemplate kProfile[] = {
    {kNoId, Static, "&Z sicurezza:", 7, 8, 75, 8},
    {228, Edit, "", 85, 6, 55, 12},
    {kNoId, Static, "Dist. iniziale:", 7, 24, 75, 8},
    {230, Edit, "", 85, 22, 55, 12},
    {233, Static, "Sovramateriale:", 7, 40, 75, 8},
    {234, Edit, "", 85, 38, 55, 12},
    {251, Static, "Distanza smusso:", 7, 56, 75, 8},
    {252, Edit, "", 85, 54, 55, 12},
    {253, Static, "Profondità smusso:", 7, 72, 75, 8},
    {254, Edit, "", 85, 70, 55, 12},
    {kNoId, Static, "Punto iniziale", 7, 90, 60, 8},
    {236, Static, "", 7, 100, 150, 8},
    {247, Button, "&Modifica", 160, 97, 45, 14},
    {kNoId, Static, "Punto ingresso", 7, 116, 60, 8},
    {249, Static, "", 7, 126, 150, 8},
    {250, Button, "&Modifica", 160, 123, 45, 14},
    {kNoId, Static, "Utensile corrente:", 7, 142, 70, 8},
    {245, Static, "", 7, 152, 150, 16},
    {213, Button, "Seleziona utensile", 160, 150, 70, 14},
    {243, Check, "Usa rapido:", 7, 174, 100, 10},
    {279, Check, "Non usare punto ingresso", 7, 186, 100, 10},
    {246, Check, "Torna in Z di sicurezza", 115, 174, 100, 10},
    {244, Check, "Torna a punto iniziale", 115, 186, 100, 10},
    {kNoId, Group, "Compensazione", 240, 4, 130, 26},
    {281, Radio, "&Sx.", 246, 15, 35, 10, kGroup},
    {282, Radio, "&Dx.", 286, 15, 35, 10},
    {283, Radio, "&No", 326, 15, 35, 10},
    {kNoId, Group, "Offset", 240, 34, 130, 26, kGroup},
    {285, Radio, "Sx.", 246, 45, 35, 10, kGroup},
    {286, Radio, "Dx.", 286, 45, 35, 10},
    {287, Radio, "No", 326, 45, 35, 10},
    {288, Group, "Per curve chiuse", 240, 64, 130, 40, kGroup},
    {290, Radio, "&Interno", 246, 76, 55, 10, kGroup},
    {291, Radio, "&Esterno", 246, 88, 55, 10},
    {292, Radio, "&Orario", 306, 76, 55, 10, kGroup},
    {293, Radio, "Antiorario", 306, 88, 55, 10},
    {kNoId, Static, "NOTA: Offset sx., ascendente,\nOffset dx., convenzionale.", 240, 108, 130, 18, kGroup},
    {296, Button, "Imposta profondità di taglio", 240, 130, 130, 14},
    {297, Button, "Imposta larghezza di taglio", 240, 148, 130, 14},
    {295, Button, "Metodo ingresso/uscita", 240, 166, 130, 14},
    {1, Button, "OK", 266, 186, 50, 14, kDefault},
    {2, Button, "Annulla", 320, 186, 50, 14},
};

// Cut depth of a profile, dialog 195.
inline constexpr ui::ControlTemplate kCutDepth[] = {
    {kNoId, Static, "Z &superiore:", 7, 8, 80, 8},
    {238, Edit, "", 90, 6, 55, 12},
    {kNoId, Static, "Z &inferiore:", 7, 24, 80, 8},
    {240, Edit, "", 90, 22, 55, 12},
    {kNoId, Static, "Prof. max di &taglio:", 7, 40, 80, 8},
    {242, Edit, "", 90, 38, 55, 12},
    {kNoId, Static, "Distanza s&vincolo:", 7, 56, 80, 8},
    {244, Edit, "", 90, 54, 55, 12},
    {246, Check, "Usa &Z di sicurezza", 7, 72, 138, 10},
    {141, Picture, "", 153, 6, 120, 88},
    {1, Button, "OK", 169, 100, 50, 14, kDefault},
    {2, Button, "Annulla", 223, 100, 50, 14},
};

// Cut width of a profile, dialog 196.
inline constexpr ui::ControlTemplate kCutWidth[] = {
    {kNoId, Static, "Passata &laterale", 7, 8, 80, 8},
    {298, Edit, "", 90, 6, 55, 12},
    {kNoId, Static, "Numero di &passate:", 7, 24, 80, 8},
    {300, Edit, "", 90, 22, 55, 12},
    {246, Check, "Usa &Z di sicurezza", 7, 40, 138, 10},
    {142, Picture, "", 153, 6, 120, 88},
    {1, Button, "OK", 169, 100, 50, 14, kDefault},
    {2, Button, "Annulla", 223, 100, 50, 14},
};

// Approach and retract of a profile, dialog 197.
inline constexpr ui::ControlTemplate kApproachRetract[] = {
    {302, Group, "Approccio", 7, 4, 250, 100},
    {301, Radio, "&Nessuno", 13, 16, 80, 10, kGroup},
    {303, Radio, "&Perpendicolare", 13, 28, 80, 10},
    {304, Radio, "&Linea tangente", 13, 40, 80, 10},
    {305, Radio, "&Arco tangente", 13, 52, 80, 10},
    {kNoId, Static, "&Distanza (D):", 13, 68, 45, 8, kGroup},
    {309, Edit, "", 60, 66, 45, 12},
    {kNoId, Static, "&Raggio (R):", 13, 80, 45, 8},
    {300, Edit, "", 60, 78, 45, 12},
    {kNoId, Static, "&Angolo (A):", 13, 92, 45, 8},
    {307, Edit, "", 60, 90, 45, 12},
    {141, Picture, "", 130, 12, 120, 88},
    {310, Group, "Ritrazione", 7, 108, 250, 100, kGroup},
    {311, Radio, "Nessuna", 13, 120, 80, 10, kGroup},
    {312, Radio, "Perpendicolare", 13, 132, 80, 10},
    {313, Radio, "Linea tangente", 13, 144, 80, 10},
    {314, Radio, "Arco tangente", 13, 156, 80, 10},
    {kNoId, Static, "Distanza (D):", 13, 172, 45, 8, kGroup},
    {316, Edit, "", 60, 170, 45, 12},
    {kNoId, Static, "Raggio (R):", 13, 184, 45, 8},
    {318, Edit, "", 60, 182, 45, 12},
    {kNoId, Static, "Angolo (A):", 13, 196, 45, 8},
    {320, Edit, "", 60, 194, 45, 12},
    {142, Picture, "", 130, 116, 120, 88},
    {1, Button, "OK", 153, 214, 50, 14, kDefault},
    {2, Button, "Annulla", 207, 214, 50, 14},
};

}  // namespace karatool::operation_templates
