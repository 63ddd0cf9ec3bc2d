// The main program's string table and standard texts.
#include "resources/karatool/resources.h"

#include <vector>

#include "app/common/tool_dialog.h"
#include "app/dialogs/advanced_dialogs.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/post_dialogs/machine_dialogs.h"
#include "app/post_dialogs/post_job_dialogs.h"
#include "engine/mesh/mesh_state.h"
#include "model/document.h"
#include "model/dxf_import.h"
#include "model/stl_file.h"
#include "post/nc_writer.h"
#include "resources/karatool/string_row.h"

namespace karatool {
namespace {

// Gathers the main program's base set: its message strings, the standard button texts, the dialog
// templates and four bitmap tables joined into one. StringRow picks its overload by the constant's
// type, so a PostText gives its program text and a MessageText its only one. resources() puts the
// parts together on its first call and returns the same set afterwards.
constexpr ui::StringEntry kStrings[] = {
    StringRow(tool_dialog::kCornerOverTip),
    StringRow(tool_dialog::kCornerOverBody),
    StringRow(tool_dialog::kBodyNotOverTip),
    StringRow(tool_dialog::kNegativeAngle),
    StringRow(kStlWriteOpenFailed),
    StringRow(kStlWritten),
    StringRow(kStlReadOpenFailed),
    StringRow(kBadModelFormat),
    StringRow(preferences::kRasterInchesMessage),
    StringRow(preferences::kRasterMillimetresMessage),
    StringRow(post_job_dialogs::kAskAutomaticMacro),
    StringRow(post_job_dialogs::kMacroRowPrefix),
    StringRow(kNcCompleted),
    StringRow(kDxfOpenFailed),
    StringRow(kDxfNoEntities),
    StringRow(kPassWindowCaption),
    StringRow(advanced_dialogs::kStartAngleMessage),
    StringRow(advanced_dialogs::kEndAngleMessage),
    StringRow(advanced_dialogs::kTableRadiusMessage),
    StringRow(machine_dialogs::kDescriptionInvalid),
    StringRow(machine_dialogs::kFileNameInvalid),
    StringRow(tool_dialog::kInches),
    StringRow(tool_dialog::kMillimetres),
    StringRow(tool_dialog::kTypeNames[0]),
    StringRow(tool_dialog::kTypeNames[1]),
    StringRow(tool_dialog::kTypeNames[2]),
    StringRow(advanced_dialogs::kMinAboveMaxMessage),
};

// The texts are matched by position, so a swapped pair would label the wrong buttons. An & marks
// the access key, and the %s must stay for the file name.
constexpr ui::StandardTexts kTexts{
    "OK",        "Annulla",      "&Sì",    "&No",  "&Interrompi", "&Riprova", "&Ignora",
    "&Applica",  "< &Indietro",  "&Avanti >", "Fine", "Apri",     "Salva con nome",
    "%s esiste già.\nSostituire il file esistente?",
};

}  // namespace

std::span<const ui::StringEntry> string_table() { return kStrings; }

std::span<const ui::BitmapTemplate> all_bitmaps() {
  // The returned span points into this vector, so it has to outlive the call and must not change
  // once built.
  static const std::vector<ui::BitmapTemplate> all = [] {
    std::vector<ui::BitmapTemplate> v;
    // The tables are appended in this order. frame_bitmap_table() is not among them, so code
    // needing its pictures must ask for it separately.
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
