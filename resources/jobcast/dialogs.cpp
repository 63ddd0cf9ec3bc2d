// Jobcast's dialog templates (in dialog units), menu, accelerators, toolbar and its
// bitmap strip. Both languages share the layout and the ids; the texts come from the
// language's text table.
#include <array>

#include "platform/win/message_box.h"
#include "resources/jobcast/resources.h"
#include "utilities/spooler/jobcast_ids.h"

namespace jobcast {
namespace {

using enum ui::Kind;
using ui::kNoId;
using ui::MenuEntry;

// The ids carry no text, so one table serves both languages. Ctrl+P sends ID_FILE_PRINT like the
// printer button of the toolbar, and Esc sends the id of the form's Cancel button.
constexpr ui::AcceleratorEntry kKeys[] = {
    {"Ctrl+N", ID_FILE_NEW}, {"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+P", ID_FILE_PRINT},
    {"Ctrl+S", ID_FILE_SAVE}, {"Esc", IDC_CANCEL_OUTPUT},
};
constexpr ui::AcceleratorTemplate kAccelerators[] = {{IDR_MAINFRAME, kKeys}};

// New, Open, a separator and Output, with the images of the strip.
constexpr ui::ToolbarButtonTemplate kButtons[] = {{ID_FILE_NEW, 0}, {ID_FILE_OPEN, 1}, {0, 0}, {ID_FILE_PRINT, 2}};
// The 16 x 15 is the size of one image, so the strip of 48 x 15 holds three: image 2, the printer,
// takes columns 32 to 47. The separator uses no image. A fourth image needs a strip 64 wide and 16
// more characters in each of its 15 rows.
constexpr ui::ToolbarTemplate kToolbars[] = {{IDR_MAINFRAME, IDR_MAINFRAME, 16, 15, kButtons}};

// A page, a folder and a printer, 16 x 15 each, on the button face.
constexpr ui::BitmapTemplate kBitmaps[] = {
    {IDR_MAINFRAME, 48, 15, ". C0C0C0 k 000000 w FFFFFF y FFFF00 g 808080 r FF0000",
    "................................................"
    "...kkkkkkk..........................kkkkkkkk...."
    "...kwwwwwkk......kkkkk..............kwwwwwwk...."
    "...kwwwwwkwk.....kyyyyk.............kwwwwwwk...."
    "...kwwwwwkkkk....kyyyykkkkkkkk......kwwwwwwk...."
    "...kwwwwwwwwk....kyyyyyyyyyyyk......kwwwwwwk...."
    "...kwwwwwwwwk....kyyyyyyyyyyyk...kkkkkkkkkkkkkk."
    "...kwwwwwwwwk....kyyyyyyyyyyyk...kggggggggggggk."
    "...kwwwwwwwwk....kyyyyyyyyyyyk...kggggggggggrgk."
    "...kwwwwwwwwk....kyyyyyyyyyyyk...kggggggggggggk."
    "...kwwwwwwwwk....kyyyyyyyyyyyk...kggggggggggggk."
    "...kwwwwwwwwk....kyyyyyyyyyyyk...kkkwwwwwwwwkkk."
    "...kwwwwwwwwk....kkkkkkkkkkkkk......kwwwwwwk...."
    "...kkkkkkkkkk.......................kkkkkkkk...."
    "................................................"},
};

// Everything one language's resource set refers to, kept together because the set points into its
// neighbours, as with the address of `standard`. Once Built has filled it, an object must stay
// where it is: a copy's set would still refer to the tables of the first one.
struct Tables {
  // The sizes here and below are written by hand. An entry too many in make() does not compile,
  // but one too few leaves an empty entry at the end, so change both together.
  std::array<ui::ControlTemplate, 14> form;
  std::array<ui::ControlTemplate, 2> about;
  std::array<ui::DialogTemplate, 2> dialogs;
  // A flat list: a Popup entry opens a menu and its End entry closes it. File, View and Help take
  // 10, 4 and 3 entries.
  std::array<ui::MenuEntryTemplate, 17> menu;
  std::array<ui::MenuTemplate, 1> menus;
  std::array<ui::StringEntry, 5> strings;
  ui::StandardTexts standard;
  ui::ResourceSet set;
};

// Fills in the parts that hold texts and leaves `dialogs`, `menus` and `set` empty. Those refer to
// other members, and the caller assigns the result into its own object, so references taken here
// would point at the temporary.
Tables make(const JobcastTexts& t, const ui::StandardTexts& standard) {
  // The groups follow the member order of Tables. The numbers of a control are x, y, width and
  // height: the button column starts at 210 and is 50 wide, ending at 260, which leaves a margin
  // of 7 in the form's width of 267.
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
      {},
      {{
          {MenuEntry::Popup, 0, t.menu.file},
          {MenuEntry::Item, ID_FILE_NEW, t.menu.fileNew},
          {MenuEntry::Item, ID_FILE_OPEN, t.menu.fileOpen},
          {MenuEntry::Item, IDC_OUTPUT, t.menu.fileOutput},
          {MenuEntry::Item, ID_FILE_PRINT_SETUP, t.menu.filePrintSetup},
          {MenuEntry::Separator, 0, ""},
          // Stands for the recent files, put in its place by the application.
          {MenuEntry::Item, ID_FILE_MRU_FILE1, t.menu.fileRecent},
          {MenuEntry::Separator, 0, ""},
          {MenuEntry::Item, ID_APP_EXIT, t.menu.fileExit},
          {MenuEntry::End, 0, ""},
          {MenuEntry::Popup, 0, t.menu.view},
          {MenuEntry::Item, ID_VIEW_TOOLBAR, t.menu.viewToolbar},
          {MenuEntry::Item, ID_VIEW_STATUS_BAR, t.menu.viewStatusBar},
          {MenuEntry::End, 0, ""},
          {MenuEntry::Popup, 0, t.menu.help},
          {MenuEntry::Item, ID_APP_ABOUT, t.menu.helpAbout},
          {MenuEntry::End, 0, ""},
      }},
      {},
      {{{IDC_OUTPUT, t.outputPrompt},
        {ID_BLOCK_SIZE_PROMPT, t.blockSizePrompt},
        {ID_INDICATOR_CAPS, "CAP"},
        {ID_INDICATOR_NUM, "NUM"},
        {ID_INDICATOR_SCRL, "SCRL"}}},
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
    // The access keys stand in brackets after the Japanese words and keep the letters of the
    // English texts.
    static const ui::StandardTexts japanese{
        "OK", "ｷｬﾝｾﾙ", "はい(&Y)", "いいえ(&N)", "中止(&A)", "再試行(&R)", "無視(&I)", "適用(&A)", "< 戻る(&B)",
        "次へ(&N) >", "完了", "開く", "名前を付けて保存", "%s は既に存在します。\n上書きしますか?"};
    // This has to come first: the assignment replaces every member, so it would empty the dialogs,
    // menus and set filled in below.
    tables = make(t, language == Language::Japanese ? japanese : english);
    tables.dialogs = {{
        {IDD_JOBCAST_FORM, "", 267, 162, tables.form},
        {IDD_ABOUTBOX, t.aboutTitle, 227, 40, tables.about},
    }};
    tables.menus = {{{IDR_MAINFRAME, tables.menu}}};
    tables.set = {language == Language::Japanese ? "jobcast-ja" : "jobcast-en",
                  tables.dialogs,
                  tables.strings,
                  &tables.standard,
                  kBitmaps,
                  tables.menus,
                  kAccelerators,
                  kToolbars};
  }
  Tables tables;
};

}  // namespace

// The first call builds both languages, whichever is asked for, and later calls only choose. The
// reference stays valid until the program's statics are destroyed. A language other than Japanese
// gets the English set.
const ui::ResourceSet& resources(Language language) {
  static const Built english(Language::English);
  static const Built japanese(Language::Japanese);
  return language == Language::Japanese ? japanese.tables.set : english.tables.set;
}

}  // namespace jobcast
