/*
 * Holds the two text tables, picks one from the locale variables and fills values into messages.
 * At start the environment gives a Language, which jobcast_texts turns into a reference to one
 * table. That table is constant and lives as long as the process, so callers may keep the
 * reference and the pointers in it.
 */
#include "utilities/spooler/jobcast_texts.h"

#include <cstdlib>

namespace jobcast {
namespace {

// The entries are matched to the fields of JobcastTexts by position alone. As all of them are
// plain strings, two swapped lines still compile and show the wrong text, so a new field needs its
// entry at the same place in both tables. Two literals with no comma between them, as in the
// message about the finished job, form a single entry.
const JobcastTexts kEnglish = {
    "File List",
    "Add",
    "Ins",
    "Del",
    "Output",
    "Target Port",
    "Output Block Size",
    "KBytes",
    "Cancel",
    {
        "&File",
        "&New\tCtrl+N",
        "&Open...\tCtrl+O",
        "Out&put...\tCtrl+P",
        "P&rint Setup...",
        "Recent File",
        "E&xit",
        "&View",
        "&Toolbar",
        "&Status Bar",
        "&Help",
        "&About...",
    },
    "Jobcast\n\nJobcas\n\n\nJobcast.Document\nJobcas Document",
    "Jobcast",
    "Ready",
    "Output\nOutput",
    "Output Block Size\nOutput Block Size",
    "About",
    "Jobcast Version 1.04",
    "OK",
    "Please enter an integer.",
    "Please enter an integer between %1 and %2.",
    "No printer is set up. Choose one with File, Print Setup.\nNothing was sent.",
    "The printer \"%1\" cannot be opened: %2\nNothing was sent.",
    "Output to \"%1\" failed: %2\nThe job was cancelled; nothing was sent.",
    "The printer \"%1\" did not accept the finished job: %2\n"
    "The job was cancelled. Check the machine before sending again.",
    "The file \"%1\" cannot be read: %2\nThe job was cancelled; nothing was sent.",
    "Output cancelled. Nothing was sent.",
    "These files cannot be opened and were not sent:\n%1",
    "Sent to \"%1\":\n%2",
    "None of the listed files can be opened:\n%1\nNothing was sent.",
    "No printer is installed.",
    "Print Setup",
    "Untitled",
};

// The mnemonic letters are the same as in the English menu, put in brackets after the word. The
// "%1" and "%2" marks must keep their English meaning, since the caller passes the values in one
// order for both languages; their place in the sentence is free.
const JobcastTexts kJapanese = {
    "ﾌｧｲﾙﾘｽﾄ",
    "Add",
    "Ins",
    "Del",
    "出力",
    "出力先",
    "出力ﾌﾞﾛｯｸｻｲｽﾞ ",
    "KBytes",
    "ｷｬﾝｾﾙ",
    {
        "ﾌｧｲﾙ(&F)",
        "新規(&N)\tCtrl+N",
        "開く(&O)...\tCtrl+O",
        "出力(&P)...\tCtrl+P",
        "ﾌﾟﾘﾝﾀの設定(&R)...",
        "最新のﾌｧｲﾙ",
        "ｱﾌﾟﾘｹｰｼｮﾝの終了(&X)",
        "表示(&V)",
        "ﾂｰﾙ ﾊﾞｰ(&T)",
        "ｽﾃｰﾀｽ ﾊﾞｰ(&S)",
        "ﾍﾙﾌﾟ(&H)",
        "ﾊﾞｰｼﾞｮﾝ情報 (&A)...",
    },
    "Jobcast\n\nJobcas\n\n\nJobcast.Document\nJobcas Document",
    "Jobcast",
    "ﾚﾃﾞｨ",
    "ﾌｧｲﾙを印刷\n印刷",
    "出力ﾌﾞﾛｯｸｻｲｽﾞ\n出力ﾌﾞﾛｯｸｻｲｽﾞ",
    "ﾊﾞｰｼﾞｮﾝ情報",
    "Jobcast Version 1.04",
    "OK",
    "整数を入力してください。",
    "%1 から %2 までの整数を入力してください。",
    "ﾌﾟﾘﾝﾀが設定されていません。[ﾌﾟﾘﾝﾀの設定] で選んでください。\n何も送信されていません。",
    "ﾌﾟﾘﾝﾀ \"%1\" を開けません: %2\n何も送信されていません。",
    "\"%1\" への出力に失敗しました: %2\nｼﾞｮﾌﾞを取り消しました。何も送信されていません。",
    "ﾌﾟﾘﾝﾀ \"%1\" がｼﾞｮﾌﾞを受け付けませんでした: %2\n"
    "ｼﾞｮﾌﾞを取り消しました。再送信の前に機械を確認してください。",
    "ﾌｧｲﾙ \"%1\" を読めません: %2\nｼﾞｮﾌﾞを取り消しました。何も送信されていません。",
    "出力を取り消しました。何も送信されていません。",
    "次のﾌｧｲﾙは開けないため送信されていません:\n%1",
    "\"%1\" に送信したﾌｧｲﾙ:\n%2",
    "ﾘｽﾄのﾌｧｲﾙをどれも開けません:\n%1\n何も送信されていません。",
    "ﾌﾟﾘﾝﾀがｲﾝｽﾄｰﾙされていません。",
    "ﾌﾟﾘﾝﾀの設定",
    "無題",
};

}  // namespace

// The length test for 2 comes first, so name[2] is read only when it exists. "Japanese_Japan.932"
// has 'p' there and matches through its first eight characters instead.
Language language_for_locale(std::string_view name) {
  if (name.size() >= 2 && (name[0] == 'j' || name[0] == 'J') && (name[1] == 'a' || name[1] == 'A')) {
    // "ja", "ja_JP...", "Japanese..." but not e.g. "jam".
    if (name.size() == 2 || name[2] == '_' || name[2] == '-' || name[2] == '.' || name[2] == '@' ||
        name.substr(0, 8) == "Japanese")
      return Language::Japanese;
  }
  return Language::English;
}

Language current_language() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable that is not empty decides alone: LC_ALL=C gives English even when LANG is
    // ja_JP.UTF-8. An empty variable counts as unset.
    if (value && *value) return language_for_locale(value);
  }
  return Language::English;
}

const JobcastTexts& jobcast_texts(Language language) { return language == Language::Japanese ? kJapanese : kEnglish; }

// Works in a single pass over the text and never scans an inserted value again. Filling "between
// %1 and %2." with "1" and "65536" gives "between 1 and 65536.". Just one digit is read, so "%12"
// is the first value followed by a 2.
std::string fill(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      const std::size_t index = static_cast<std::size_t>(text[i + 1] - '1');
      // A mark without a value, such as "%3" when two are given, stays in the text as it is.
      if (index < values.size()) {
        out += *(values.begin() + index);
        // Steps onto the digit; the loop's own increment then moves past it.
        ++i;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace jobcast
