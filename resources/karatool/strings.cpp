// The main program's string table and standard texts.
#include "resources/karatool/resources.h"

namespace karatool {
namespace {

constexpr ui::StringEntry kStrings[] = {
    {637, "Impossibile aprire in scrittura il file STL."},
    {638, "File completo!"},
    {639, "Impossibile aprire il file STL."},
    {695, "Calcolo in corso..."},
};

constexpr ui::StandardTexts kTexts{
    "OK",        "Annulla",      "&Sì",    "&No",  "&Interrompi", "&Riprova", "&Ignora",
    "&Applica",  "< &Indietro",  "&Avanti >", "Fine", "Apri",     "Salva con nome",
    "%s esiste già.\nSostituire il file esistente?",
};

}  // namespace

std::span<const ui::StringEntry> string_table() { return kStrings; }

const ui::ResourceSet& resources() {
  static const ui::ResourceSet set{"karatool", dialog_templates(), string_table(), &kTexts};
  return set;
}

}  // namespace karatool
