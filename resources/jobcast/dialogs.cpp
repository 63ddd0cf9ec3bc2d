// Jobcast's dialog templates, in dialog units. Both languages share the layout; the
// texts come from the language's text table.
#include <array>

#include "platform/win/message_box.h"
#include "resources/jobcast/resources.h"
#include "utilities/spooler/jobcast_ids.h"

namespace jobcast {
namespace {

using enum ui::Kind;
using ui::kNoId;

struct Tables {
  std::array<ui::ControlTemplate, 14> form;
  std::array<ui::ControlTemplate, 2> about;
  std::array<ui::ControlTemplate, 5> setup;
  std::array<ui::DialogTemplate, 3> dialogs;
  ui::StandardTexts standard;
  ui::ResourceSet set;
};

Tables make(const JobcastTexts& t, const ui::StandardTexts& standard) {
  Tables x{
      {{
          {kNoId, Static, t.fileList, 7, 7, 80, 8},
          {IDC_FILE_LIST, List, "", 7, 18, 196, 92},
          {IDC_ADD, Button, t.add, 210, 18, 50, 14},
          {IDC_INSERT, Button, t.ins, 210, 36, 50, 14},
          {IDC_DELETE, Button, t.del, 210, 54, 50, 14},
          {IDC_OUTPUT, Button, t.output, 210, 96, 50, 14},
          {kNoId, Static, t.targetPort, 7, 116, 50, 8},
          {IDC_PRINTER, Static, "", 60, 116, 200, 8},
          {kNoId, Group, t.blockSizeGroup, 7, 128, 110, 28},
          {IDC_BLOCK_SIZE, Edit, "", 15, 139, 50, 12},
          {kNoId, Static, t.kbytes, 70, 141, 40, 8},
          {IDC_PERCENT, Static, "", 160, 130, 40, 8},
          {IDC_PROGRESS, Bar, "", 125, 140, 90, 12},
          {IDC_CANCEL_OUTPUT, Button, t.cancel, 220, 139, 40, 14, ui::style::hidden},
      }},
      {{
          {kNoId, Static, t.aboutVersion, 10, 10, 150, 8},
          {win::IDOK, Button, t.ok, 170, 7, 50, 14, ui::style::group | ui::style::default_button},
      }},
      {{
          {kNoId, Static, t.printerLabel, 7, 9, 50, 8},
          {IDC_QUEUE, Combo, "", 60, 7, 150, 100},
          {IDC_QUEUE_TEXT, Static, "", 7, 26, 203, 8},
          {win::IDOK, Button, t.ok, 104, 42, 50, 14, ui::style::default_button},
          {win::IDCANCEL, Button, standard.cancel, 160, 42, 50, 14},
      }},
      {},
      standard,
      {},
  };
  return x;
}

// The tables of a language, built once and kept for the life of the program.
struct Built {
  explicit Built(Language language) {
    const JobcastTexts& t = jobcast_texts(language);
    static const ui::StandardTexts english{
        "OK", "Cancel", "&Yes", "&No", "&Abort", "&Retry", "&Ignore", "&Apply", "< &Back", "&Next >", "Finish",
        "Open", "Save As", "%s already exists.\nDo you want to replace it?"};
    static const ui::StandardTexts japanese{
        "OK", "ｷｬﾝｾﾙ", "はい(&Y)", "いいえ(&N)", "中止(&A)", "再試行(&R)", "無視(&I)", "適用(&A)", "< 戻る(&B)",
        "次へ(&N) >", "完了", "開く", "名前を付けて保存", "%s は既に存在します。\n上書きしますか?"};
    tables = make(t, language == Language::Japanese ? japanese : english);
    tables.dialogs = {{
        {IDD_JOBCAST_FORM, "", 267, 162, tables.form},
        {IDD_ABOUTBOX, t.aboutTitle, 227, 40, tables.about},
        {IDD_PRINT_SETUP, t.printSetup, 217, 63, tables.setup},
    }};
    tables.set = {language == Language::Japanese ? "jobcast-ja" : "jobcast-en", tables.dialogs, {}, &tables.standard};
  }
  Tables tables;
};

}  // namespace

const ui::ResourceSet& resources(Language language) {
  static const Built english(Language::English);
  static const Built japanese(Language::Japanese);
  return language == Language::Japanese ? japanese.tables.set : english.tables.set;
}

}  // namespace jobcast
