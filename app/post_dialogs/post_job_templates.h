// The layouts of the NC job list, its post settings and its tool edit dialog, one for
// every language: the program's Italian set and the plug-in's English set place the
// same controls and differ only in their texts.
#pragma once

#include <array>
#include <string_view>

#include "app/post_dialogs/post_job_dialogs.h"
#include "platform/ui/resources.h"

namespace post_job_dialogs {

// Builds the control arrays of three dialogs from structs of captions, so that a language supplies
// words and nothing else. The ids used here are the ones the dialog classes read and write, so a
// control dropped or renumbered here loses its handler or its value. Controls that no code
// addresses take kNoId. The caption structs hold views and do not keep their texts alive.
struct JobsTexts {
  std::string_view jobs, macros, remove, feeds, tools, note, ok;
};

// The size counts the rows below and must change with them; a size too high would add a blank
// control.
constexpr std::array<ui::ControlTemplate, 12> JobsControls(const JobsTexts& t) {
  using enum ui::Kind;
  using ui::kNoId;
  // The two arrow buttons have their captions here because they need no translation. The spin
  // control starts at x 129, just past the job list, which ends at 7 + 120 = 127.
  return {{
      {kNoId, Static, t.jobs, 7, 7, 120, 8},
      {kJobList, List, "", 7, 18, 120, 110},
      {kSpin, UpDown, "", 129, 18, 11, 30},
      {kInsertMacro, Button, "<----------", 145, 40, 50, 14},
      {kRemoveRow, Button, "---------->", 145, 60, 50, 14},
      {kNoId, Static, t.macros, 200, 7, 95, 8},
      {kMacroList, List, "", 200, 18, 95, 110},
      {kDelete, Button, t.remove, 7, 133, 50, 14},
      {kFeeds, Button, t.feeds, 62, 133, 55, 14},
      {kTools, Button, t.tools, 122, 133, 50, 14},
      {kNoId, Static, t.note, 7, 152, 288, 24},
      {win::IDOK, Button, t.ok, 245, 180, 50, 14, ui::style::default_button},
  }};
}

struct SettingsTexts {
  std::string_view group, plunge, fullDepth, rotaryOnly, rotary, fromHour, toHour, ok, cancel;
};

// Nine texts serve 14 controls, the other five being edit fields that start empty and are filled
// by the dialog's data exchange.
constexpr std::array<ui::ControlTemplate, 14> SettingsControls(const SettingsTexts& t) {
  using enum ui::Kind;
  using ui::kNoId;
  // t.rotaryOnly is a line of text with no field beside it. The two hours share one line: the
  // first field ends at 55 + 30 = 85 and the next label starts at 92.
  return {{
      {kNoId, Group, t.group, 7, 4, 166, 100},
      {kNoId, Static, t.plunge, 13, 17, 90, 8},
      {kPlungePct, Edit, "", 108, 15, 50, 12},
      {kNoId, Static, t.fullDepth, 13, 33, 90, 8},
      {kFullDepthPct, Edit, "", 108, 31, 50, 12},
      {kNoId, Static, t.rotaryOnly, 13, 50, 90, 8},
      {kNoId, Static, t.rotary, 13, 64, 90, 8},
      {kRotaryPct, Edit, "", 108, 62, 50, 12},
      {kNoId, Static, t.fromHour, 13, 80, 40, 8},
      {kFromHour, Edit, "", 55, 78, 30, 12},
      {kNoId, Static, t.toHour, 92, 80, 34, 8},
      {kToHour, Edit, "", 128, 78, 30, 12},
      {win::IDOK, Button, t.ok, 70, 110, 50, 14, ui::style::default_button},
      {win::IDCANCEL, Button, t.cancel, 123, 110, 50, 14},
  }};
}

struct ToolTexts {
  std::string_view description, number, diameterOffset, lengthOffset, flutes, feedGroup, inches, millimetres;
  // The order is fixed by the ids: entry n labels radio kPerTooth + n, and the tool dialog stores
  // n as the feed mode.
  std::array<std::string_view, 4> feedModes;
  std::string_view speed, ok, cancel;
};

// The radio ids must run without a gap from kPerTooth to kPerSecond, as the dialog checks and
// reads them as a range.
constexpr std::array<ui::ControlTemplate, 21> ToolControls(const ToolTexts& t) {
  using enum ui::Kind;
  using ui::kNoId;
  // The group styles keep the two radio sets apart: kInches opens the units, kFeed ends them,
  // kPerTooth opens the modes and the t.speed label ends those. Without them a click in one set
  // could clear the other. The description is a static with an id because its text is set when the
  // dialog opens.
  return {{
      {kToolDescription, Static, t.description, 7, 7, 200, 8},
      {kNoId, Static, t.number, 7, 22, 70, 8},
      {kToolNumber, Edit, "", 80, 20, 50, 12},
      {kNoId, Static, t.diameterOffset, 7, 38, 70, 8},
      {kDiameterOffset, Edit, "", 80, 36, 50, 12},
      {kNoId, Static, t.lengthOffset, 7, 54, 70, 8},
      {kLengthOffset, Edit, "", 80, 52, 50, 12},
      {kNoId, Static, t.flutes, 7, 70, 70, 8},
      {kFlutes, Edit, "", 80, 68, 50, 12},
      {kNoId, Group, t.feedGroup, 7, 86, 200, 56},
      {kInches, Radio, t.inches, 13, 98, 55, 10, ui::style::group},
      {kMillimetres, Radio, t.millimetres, 13, 110, 55, 10},
      {kFeed, Edit, "", 13, 124, 55, 12, ui::style::group},
      {kPerTooth, Radio, t.feedModes[0], 90, 97, 85, 10, ui::style::group},
      {kPerTooth + 1, Radio, t.feedModes[1], 90, 108, 85, 10},
      {kPerTooth + 2, Radio, t.feedModes[2], 90, 119, 85, 10},
      {kPerSecond, Radio, t.feedModes[3], 90, 130, 85, 10},
      {kNoId, Static, t.speed, 7, 150, 70, 8, ui::style::group},
      {kSpeed, Edit, "", 80, 148, 60, 12},
      {win::IDOK, Button, t.ok, 104, 168, 50, 14, ui::style::default_button},
      {win::IDCANCEL, Button, t.cancel, 157, 168, 50, 14},
  }};
}

}  // namespace post_job_dialogs
