// The layouts of the machine dialogs, one for every language: the program's Italian
// set and the plug-in's English set place the same controls and differ only in their
// texts.
#pragma once

#include <array>
#include <string_view>

#include "app/post_dialogs/machine_dialogs.h"
#include "platform/ui/resources.h"
#include "platform/win/message_box.h"

namespace machine_dialogs {

// Pairs a plain struct of captions with a constexpr function that returns the finished control
// array, one pair for each of three dialogs. A caller fills the struct in its own language and
// hands it over; ids, positions and sizes come from the function alone, so moving a control here
// moves it in each language. The views own no characters, so the texts behind them must outlive
// their use.
struct ListTexts {
  std::string_view add, remove, ok, cancel;
};

// The size in the return type has to match the rows. A row too many does not compile, while a size
// set too high leaves a blank entry at the end.
constexpr std::array<ui::ControlTemplate, 6> ListControls(const ListTexts& t) {
  using enum ui::Kind;
  return {{
      {kList, List, "", 7, 7, 150, 100},
      {kSpin, UpDown, "", 160, 7, 11, 30},
      {kAdd, Button, t.add, 176, 7, 50, 14},
      {kRemove, Button, t.remove, 176, 25, 50, 14},
      {win::IDOK, Button, t.ok, 176, 75, 50, 14, ui::style::default_button},
      {win::IDCANCEL, Button, t.cancel, 176, 93, 50, 14},
  }};
}

struct AddTexts {
  std::string_view description, file, browse, ok, cancel;
};

// The two labels take ui::kNoId because nothing addresses them later. The edit fields have ids and
// start with an empty text.
constexpr std::array<ui::ControlTemplate, 7> AddControls(const AddTexts& t) {
  using enum ui::Kind;
  // A label sits two units lower than its field, 9 against 7 and 27 against 25, which lines up
  // their text.
  return {{
      {ui::kNoId, Static, t.description, 7, 9, 45, 8},
      {kAddDescription, Edit, "", 55, 7, 150, 12},
      {ui::kNoId, Static, t.file, 7, 27, 45, 8},
      {kAddFile, Edit, "", 55, 25, 100, 12},
      {kAddBrowse, Button, t.browse, 160, 24, 45, 14},
      {win::IDOK, Button, t.ok, 102, 48, 50, 14, ui::style::default_button},
      {win::IDCANCEL, Button, t.cancel, 155, 48, 50, 14},
  }};
}

struct ConfigTexts {
  std::string_view outputGroup, extension, macroGroup, file, browse, generalGroup, coreThickness, coreFeedrate,
      delimiter, useBlocks, coolant, axisGroup, rotary, code, multiplier, secondaryGroup, ok, cancel;
};

// Eighteen texts serve 31 controls: t.file and t.browse are used for both the macro file and the
// secondary file, and X, Y and Z are written here.
constexpr std::array<ui::ControlTemplate, 31> ConfigControls(const ConfigTexts& t) {
  using enum ui::Kind;
  using ui::kNoId;
  // The axis radios form one set from kAxisX, which opens a group, to the t.code label, which
  // opens the next. Y and Z use kAxisX + 1 and kAxisX + 2, so those ids must stay free and in a
  // row.
  return {{
      {kNoId, Group, t.outputGroup, 7, 4, 120, 30},
      {kNoId, Static, t.extension, 13, 17, 45, 8},
      {kExtension, Edit, "", 60, 15, 60, 12},
      {kNoId, Group, t.macroGroup, 133, 4, 160, 30},
      {kNoId, Static, t.file, 139, 17, 20, 8},
      {kMacroFile, Edit, "", 160, 15, 80, 12},
      {kBrowseMacro, Button, t.browse, 244, 14, 44, 14},
      {kNoId, Group, t.generalGroup, 7, 38, 286, 46},
      {kNoId, Static, t.coreThickness, 13, 51, 60, 8},
      {kCoreCavityDepth, Edit, "", 75, 49, 50, 12},
      {kNoId, Static, t.coreFeedrate, 135, 51, 58, 8},
      {kCoreMillFeedrate, Edit, "", 195, 49, 50, 12},
      {kNoId, Static, t.delimiter, 13, 67, 60, 8},
      {kDelimiter, Edit, "", 75, 65, 50, 12},
      {kUseBlockNumbers, Check, t.useBlocks, 135, 66, 60, 10},
      {kUseCoolant, Check, t.coolant, 200, 66, 60, 10},
      {kNoId, Group, t.axisGroup, 7, 88, 286, 46},
      {kAxisX, Radio, "X", 13, 100, 25, 10, ui::style::group},
      {kAxisX + 1, Radio, "Y", 40, 100, 25, 10},
      {kAxisX + 2, Radio, "Z", 67, 100, 25, 10},
      {kAxisA, Radio, t.rotary, 94, 100, 45, 10},
      {kNoId, Static, t.code, 13, 114, 35, 8, ui::style::group},
      {kAxisLetter, Edit, "", 50, 112, 30, 12},
      {kNoId, Static, t.multiplier, 95, 114, 48, 8},
      {kAxisMultiplier, Edit, "", 145, 112, 50, 12},
      {kNoId, Group, t.secondaryGroup, 7, 138, 286, 30},
      {kNoId, Static, t.file, 13, 151, 25, 8},
      {kSecondaryFile, Edit, "", 40, 149, 190, 12},
      {kBrowseSecondary, Button, t.browse, 238, 148, 48, 14},
      {win::IDOK, Button, t.ok, 190, 176, 50, 14, ui::style::default_button},
      {win::IDCANCEL, Button, t.cancel, 243, 176, 50, 14},
  }};
}

}  // namespace machine_dialogs
