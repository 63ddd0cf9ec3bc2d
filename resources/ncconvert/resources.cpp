// Dialog templates (in dialog units) and strings of the translator.
#include "resources/ncconvert/resources.h"

#include "platform/win/message_box.h"

namespace ncconvert {
namespace {

using enum ui::Kind;
using ui::kNoId;

constexpr ui::ControlTemplate kAbout[] = {
    {kNoId, Static, "", 11, 17, 20, 20},  // the program icon
    {kNoId, Static, "VECXLAT Version 1.0", 40, 10, 119, 8},
    {win::IDOK, Button, "OK", 178, 7, 50, 14, ui::style::default_button},
};

// OK is the default button, so Enter closes the dialog; a translation starts only through its own
// button.
constexpr ui::ControlTemplate kMain[] = {
    {kNoId, Static, "The NC file to be translated:", 7, 7, 180, 8},
    {IDC_NC_FILE, Edit, "", 7, 18, 200, 14},
    {IDC_BROWSE, Button, "Browse", 213, 18, 50, 14},
    {kNoId, Static, "New File:", 7, 38, 180, 8},
    {IDC_NEW_FILE, Edit, "", 7, 49, 200, 14},
    {IDC_START_TRANSLATION, Button, "Start Translation", 7, 72, 80, 14},
    {win::IDOK, Button, "OK", 213, 72, 50, 14, ui::style::default_button},
};

// Each size leaves a 7-unit margin: in the main dialog the buttons end at 263 of 270 across and 86
// of 93 down.
constexpr ui::DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About VECXLAT", 235, 55, kAbout},
    {IDD_NCCONVERT_DIALOG, "VECXLAT", 270, 93, kMain},
};

// The ampersand makes A the menu item's shortcut letter.
constexpr ui::StringEntry kStrings[] = {
    {IDS_ABOUTBOX, "&About VECXLAT..."},
};

}  // namespace

// The set is built on the first call and every call returns the same object, so the reference
// stays valid until the program ends.
const ui::ResourceSet& resources() {
  static const ui::ResourceSet set{"ncconvert", kDialogs, kStrings, nullptr};
  return set;
}

}  // namespace ncconvert
