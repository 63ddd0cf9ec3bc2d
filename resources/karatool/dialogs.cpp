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

constexpr ui::DialogTemplate kDialogs[] = {
    {251, "Importazione STL", 147, 105, kProgress},
};

}  // namespace

std::span<const ui::DialogTemplate> dialog_templates() { return kDialogs; }

}  // namespace karatool
