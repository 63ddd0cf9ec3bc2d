// The main program's string table and standard texts.
#include "resources/karatool/resources.h"

#include <vector>

namespace karatool {
namespace {

constexpr ui::StringEntry kStrings[] = {
    {631, "Il raggio di raccordo non può essere maggiore del diametro in punta."},
    {632, "Il raggio di raccordo non può essere maggiore del diametro del gambo."},
    {633, "Il diametro del gambo deve essere maggiore del diametro in punta."},
    {634, "L'angolo non può essere inferiore a 0.0."},
    {637, "Impossibile aprire in scrittura il file STL."},
    {638, "File completo!"},
    {639, "Impossibile aprire il file STL."},
    {685, "File Karatool con formato non valido."},
    {686, "In pollici, il valore di discretizzazione deve essere compreso tra 1 e 2500"},
    {687, "In millimetri, il valore di rasterizzazione deve essere compreso tra 1 e 99"},
    {688, "La macro selezionata viene usata automaticamente dal postprocessor.\nInserirla comunque?"},
    {689, "Macro -"},
    {690, "Post processing completato!"},
    {691, "Impossibile aprire il file DXF."},
    {692, "La sezione ENTITY non è presente nel file DXF."},
    {695, "Calcolo in corso..."},
    {705, "L'angolo iniziale deve essere compreso tra 0 e -90°"},
    {706, "L'angolo finale deve essere compreso tra 0 e 90°"},
    {707, "Il grezzo deve essere maggiore o uguale al diametro del modello."},
    {708, "La descrizione deve essere valida."},
    {709, "Il nome file deve essere valido."},
    {712, "pollici"},
    {713, "mm"},
    {714, "Fresa sferica"},
    {715, "Fresa piana"},
    {716, "Fresa conica"},
    {740, "La %s minima non può essere maggiore della %s massima."},
};

constexpr ui::StandardTexts kTexts{
    "OK",        "Annulla",      "&Sì",    "&No",  "&Interrompi", "&Riprova", "&Ignora",
    "&Applica",  "< &Indietro",  "&Avanti >", "Fine", "Apri",     "Salva con nome",
    "%s esiste già.\nSostituire il file esistente?",
};

}  // namespace

std::span<const ui::StringEntry> string_table() { return kStrings; }

std::span<const ui::BitmapTemplate> all_bitmaps() {
  static const std::vector<ui::BitmapTemplate> all = [] {
    std::vector<ui::BitmapTemplate> v;
    for (auto table : {bitmap_table(), operation_bitmap_table(), edit_bitmap_table(), step_bitmap_table()})
      v.insert(v.end(), table.begin(), table.end());
    return v;
  }();
  return all;
}

const ui::ResourceSet& resources() {
  static const ui::ResourceSet set{"karatool", dialog_templates(), string_table(), &kTexts, all_bitmaps()};
  return set;
}

}  // namespace karatool
