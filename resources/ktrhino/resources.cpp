// Dialog templates (in dialog units), strings and the menu of the plug-in.
#include "resources/ktrhino/resources.h"

#include <span>
#include <vector>

#include "app/dialogs/advanced_dialogs.h"
#include "app/dialogs/preferences_dialog.h"
#include "app/post_dialogs/machine_dialogs.h"
#include "app/post_dialogs/machine_templates.h"
#include "engine/mesh/mesh_state.h"
#include "resources/karatool/resources.h"
#include "resources/karatool/string_row.h"
#include "resources/ktrhino/wizard_templates.h"

namespace ktrhino {
namespace {

using enum ui::Kind;
using ui::kNoId;
using ui::MenuEntry;

// Collects the plug-in's English dialogs, prompts, menu and pictures into the one set that
// resources() returns. Some dialogs are written out here, some come from the wizard templates, and
// the machine dialogs are built by shared functions that receive the English captions. The
// pictures are copies of the program's own, given the plug-in's ids by MakeBitmaps() when the set
// is first asked for. Message rows keep the ids of the shared constants, so shared code finds the
// English text by the same number.
constexpr ui::ControlTemplate kAbout[] = {
    {IDC_ABOUT_ICON, Picture, "", 11, 17, 21, 21},
    {kNoId, Static, "Karatool Rhino Plug-In Version 3.0", 40, 10, 140, 8},
    {kNoId, Static, "Build 3.0.0.13", 40, 25, 140, 8},
    {win::IDOK, Button, "OK", 188, 7, 50, 14, ui::style::default_button | ui::style::group},
};

// The work-envelope limits of the cutting-area and ring-stock pages.
constexpr ui::ControlTemplate kLimits[] = {
    {kNoId, Static, "Minimum X:", 7, 9, 50, 8},
    {advanced_dialogs::kMinX, Edit, "", 60, 7, 60, 12},
    {kNoId, Static, "Maximum X:", 130, 9, 50, 8},
    {advanced_dialogs::kMaxX, Edit, "", 183, 7, 60, 12},
    {kNoId, Static, "Minimum Y:", 7, 27, 50, 8},
    {advanced_dialogs::kMinY, Edit, "", 60, 25, 60, 12},
    {kNoId, Static, "Maximum Y:", 130, 27, 50, 8},
    {advanced_dialogs::kMaxY, Edit, "", 183, 25, 60, 12},
    {kNoId, Static, "Minimum Z:", 7, 45, 50, 8},
    {advanced_dialogs::kMinZ, Edit, "", 60, 43, 60, 12},
    {kNoId, Static, "Maximum Z:", 130, 45, 50, 8},
    {advanced_dialogs::kMaxZ, Edit, "", 183, 43, 60, 12},
    {win::IDOK, Button, "OK", 139, 66, 50, 14, ui::style::default_button},
    {win::IDCANCEL, Button, "Cancel", 193, 66, 50, 14},
};

// The machine list, a new entry of it, one machine configuration.
constexpr auto kMachineList = machine_dialogs::ListControls({"Add", "Remove", "OK", "Cancel"});
// Only captions are given here; ids and positions come from AddControls(), so a change of layout
// there moves this dialog too.
constexpr auto kAddMachine = machine_dialogs::AddControls({"Description:", "File:", "Browse", "OK", "Cancel"});
// The captions are matched by position. "File:" belongs to the macro file and "Code:" to the
// rotary axis only because of where they stand in the list, so a new caption must go in at the
// place ConfigControls() expects it.
constexpr auto kMachineConfig = machine_dialogs::ConfigControls({
    "Output File Extension", "Extension:", "Macro File", "File:", "Browse", "General Parameters", "Core Thickness:",
    "Core Feedrate:", "Delimiter:", "Use Blocks", "Coolant", "Axis Parameters", "Rotary", "Code:", "Multiplier:",
    "Secondary Post Processor", "OK", "Cancel"});

// The rows with ids from the dialog namespaces, such as tool_dialog::kTemplate, reuse the shared
// dialogs' numbers. As the plug-in's set is searched before the host's, shared code that opens
// such a number gets the English form. The wizard pages all have one size, while the chooser,
// which is not a page of a sheet, has its own 322 by 197.
constexpr ui::DialogTemplate kDialogs[] = {
    {IDD_ABOUTBOX, "About Karatool", 245, 45, kAbout},
    {machine_dialogs::kListTemplate, "Machine List", 233, 114, kMachineList},
    {machine_dialogs::kAddTemplate, "Add Machine Configuration", 212, 69, kAddMachine},
    {machine_dialogs::kConfigTemplate, "Edit Machine Configuration", 300, 196, kMachineConfig},
    {advanced_dialogs::kLimitsTemplate, "Advanced Limits", 250, 87, kLimits},
    {IDD_WIZARD_TYPE, "Karatool", 322, 197, templates::kChooser},
    {IDD_PLACEMENT, "Karatool - Rotate/Move/Scale", templates::kPageWidth, templates::kPageHeight, templates::kPlacement},
    {IDD_CUTTING_AREA, "Karatool - Cutting Area", templates::kPageWidth, templates::kPageHeight, templates::kCuttingArea},
    {IDD_TUBE_STOCK, "Karatool - Define Material", templates::kPageWidth, templates::kPageHeight, templates::kTubeStock},
    {IDD_CORE, "Karatool - Core and Supports", templates::kPageWidth, templates::kPageHeight, templates::kCore},
    {IDD_FACE_TOOLS, "Karatool - Select Face Tool", templates::kPageWidth, templates::kPageHeight, templates::kFaceTools},
    {IDD_OD_TOOLS, "Karatool - Select Tool", templates::kPageWidth, templates::kPageHeight, templates::kOdTools},
    {IDD_CALCULATE, "Karatool - Calculate Toolpath", templates::kPageWidth, templates::kPageHeight, templates::kCalculate},
    {IDD_POST, "Karatool - Create CNC Files", templates::kPageWidth, templates::kPageHeight, templates::kPost},
    {tool_dialog::kTemplate, "Tool Parameters", 344, 272, templates::kTool},
    {post_job_dialogs::kJobsTemplate, "Post Operations", 302, 200, templates::kPostOperations},
    {post_job_dialogs::kSettingsTemplate, "Post Settings", 180, 130, templates::kPostSettings},
    {post_job_dialogs::kToolTemplate, "Edit Tool", 214, 188, templates::kToolParamsEdit},
    {IDD_PROGRESS, "STL Import Filter", 147, 105, templates::kProgress},
    {preferences::kTemplate, "Preferences", 307, 183, templates::kPreferences},
};

// The English limits message has to keep two %s, since the code that shows it fills in both. The
// menu rows take the menu items' own ids and hold two texts split by a line break, the long prompt
// first and the short name second.
constexpr ui::StringEntry kStrings[] = {
    {kPassWindowCaption.id, templates::kProgressIds.pass_caption},
    karatool::PlugInStringRow(machine_dialogs::kDescriptionInvalid),
    karatool::PlugInStringRow(machine_dialogs::kFileNameInvalid),
    {advanced_dialogs::kMinAboveMaxMessage.id, "The minimum %s cannot be greater than the maximum %s."},
    {ID_CREATE_TOOLPATH, "Run the Karatool ToolPath Generator\nCreate ToolPath"},
    {ID_CYCLE_TIME, "Estimate the Cycle Time of existing files\nEstimate Cycle Time"},
    {ID_EDIT_MACHINE_LIST, "Edit the Machine List\nEdit Machine List"},
    {ID_EDIT_MACHINE_CONFIG, "Edit the Machine Configuration files\nEdit Machine Configuration"},
    {ID_EDIT_MACHINE_MACRO, "Edit the Machine Macro File\nEdit Machine Macros"},
    {ID_ABOUT, "About Karatool\nAbout Karatool"},
};

// The list is flat: a Popup opens a level and an End closes the latest open one. Here the first
// End closes "Machine Configuration" and the last closes "Karatool", so a Popup added without its
// End would swallow the items after it. Popups, separators and ends have no command and carry 0.
constexpr ui::MenuEntryTemplate kMenuEntries[] = {
    {MenuEntry::Popup, 0, "Karatool"},
    {MenuEntry::Item, ID_CREATE_TOOLPATH, "Create ToolPath"},
    {MenuEntry::Separator, 0, ""},
    {MenuEntry::Item, ID_CYCLE_TIME, "Estimate Cycle Time"},
    {MenuEntry::Separator, 0, ""},
    {MenuEntry::Popup, 0, "Machine Configuration"},
    {MenuEntry::Item, ID_EDIT_MACHINE_LIST, "Edit Machine List"},
    {MenuEntry::Separator, 0, ""},
    {MenuEntry::Item, ID_EDIT_MACHINE_CONFIG, "Edit Machine Configuration"},
    {MenuEntry::Item, ID_EDIT_MACHINE_MACRO, "Edit Machine Macro"},
    {MenuEntry::End, 0, ""},
    {MenuEntry::Separator, 0, ""},
    {MenuEntry::Item, ID_ABOUT, "About Karatool"},
    {MenuEntry::End, 0, ""},
};

constexpr ui::MenuTemplate kMenus[] = {{IDR_KARATOOL_MENU, kMenuEntries}};

// The plug-in's pictures under its own ids, drawn by the program's drawings (they
// carry no text): the chooser's kinds and ring styles, the tool pages' kinds, the tube
// stock, the Z zero of the calculation page and the about box's icon.
struct PictureAlias {
  // The number under which the plug-in's windows ask for the picture.
  int id;
  // The number of the drawing in the program's step or frame table.
  int drawing;
};
// Several ids may share a drawing: 6041 serves both IDB_RING_STYLE_0 (6043) and
// IDB_OD_TOOLS_STYLE_0 (6049). Rows whose two numbers are equal, such as IDB_3D_MILLING with 211,
// are needed as well, because the step and frame tables are not copied whole and a picture without
// a row doesn't reach the plug-in.
constexpr PictureAlias kPictures[] = {
    {IDB_3D_MILLING, 211},
    {IDB_ROTARY_MILLING, 212},
    {IDB_RING_STYLE_0, 6041},
    {IDB_RING_STYLE_1, 6045},
    {IDB_RING_STYLE_2, 6044},
    {IDB_OD_TOOLS_3D, 211},
    {IDB_OD_TOOLS_ROTARY, 212},
    {IDB_OD_TOOLS_STYLE_0, 6041},
    {IDB_OD_TOOLS_STYLE_1, 6045},
    {IDB_OD_TOOLS_STYLE_2, 6044},
    {IDB_FACE_TOOLS_STYLE_1, 6045},
    {IDB_FACE_TOOLS_STYLE_2, 6044},
    {IDB_TUBE_STOCK, 279},
    {IDB_Z_ZERO, 217},
    {IDB_ICON, 1128},
};

// The program's tool pictures and the pictures above.
std::vector<ui::BitmapTemplate> MakeBitmaps() {
  const std::span<const ui::BitmapTemplate> tools = karatool::bitmap_table();
  // A copy, because the span is read-only and the renamed pictures are added behind it.
  std::vector<ui::BitmapTemplate> all(tools.begin(), tools.end());
  const std::span<const ui::BitmapTemplate> drawings[] = {karatool::step_bitmap_table(),
                                                          karatool::frame_bitmap_table()};
  // Each alias is looked up in both tables. For IDB_ICON the search finds drawing 1128 and adds a
  // copy numbered 128. It doesn't stop at a match, so a drawing number must occur once in the two
  // tables together; a number found in neither adds nothing and gives no error.
  for (const PictureAlias& p : kPictures)
    for (const std::span<const ui::BitmapTemplate>& table : drawings)
      for (const ui::BitmapTemplate& b : table)
        if (b.id == p.drawing) {
          all.push_back(b);
          // The number is changed in the copy just added, so the program's table keeps its own and
          // the drawing can be used again by a later alias.
          all.back().id = p.id;
        }
  return all;
}

}  // namespace

// The same kProgressIds also supplies the pass caption in kStrings, so both are changed in one
// place.
const ui::ProgressWindow::Layout& progress_layout() { return templates::kProgressIds; }

const ui::ResourceSet& resources() {
  // Built before the set that uses it, and static so that the pictures last as long as the set
  // does.
  static const std::vector<ui::BitmapTemplate> bitmaps = MakeBitmaps();
  static const ui::ResourceSet set{"ktrhino", kDialogs, kStrings, &ui::english_texts(), bitmaps, kMenus};
  return set;
}

}  // namespace ktrhino
