// The plug-in's resources, all in English: the about box, the machine dialogs, the
// plug-in's menu and its prompts. The plug-in installs the set while it runs
// (ui::ResourceScope), so its windows find them before any set of the host.
#pragma once

#include "platform/ui/progress_window.h"
#include "platform/ui/resources.h"

namespace ktrhino {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDC_ABOUT_ICON = 1001;
inline constexpr int IDB_ICON = 128;

// The progress window of the calculation and of STL loading.
inline constexpr int IDD_PROGRESS = 6005;
inline constexpr int IDC_PROGRESS_BAR = 6000;
inline constexpr int IDC_PROGRESS_FILE_LABEL = 6001;
inline constexpr int IDC_PROGRESS_FILE = 6002;
inline constexpr int IDC_PROGRESS_PERCENT = 6003;
inline constexpr int IDC_PROGRESS_MESSAGE = 6004;
inline constexpr int IDR_KARATOOL_MENU = 6062;

// The machining wizard: the chooser and the pages of the wizard sheets.
inline constexpr int IDD_WIZARD_TYPE = 6018;
inline constexpr int IDD_PLACEMENT = 6063;
inline constexpr int IDD_CUTTING_AREA = 6033;
inline constexpr int IDD_TUBE_STOCK = 6040;
inline constexpr int IDD_CORE = 6037;
inline constexpr int IDD_FACE_TOOLS = 6031;
inline constexpr int IDD_OD_TOOLS = 6030;
inline constexpr int IDD_CALCULATE = 6038;
inline constexpr int IDD_POST = 6039;

// The chooser's controls.
inline constexpr int IDC_3D_MILLING = 343;
inline constexpr int IDC_ROTARY_MILLING = 344;
inline constexpr int IDC_RING_MILLING = 345;
inline constexpr int IDC_ONE_SIDE = 6064;
inline constexpr int IDC_TWO_SIDES = 6065;
inline constexpr int IDC_RING_STYLE_0 = 6009;  // 6010, 6011 the other styles
inline constexpr int IDC_CHOOSER_PICTURE = 141;
inline constexpr int IDC_CHOOSER_TEXT = 6012;

// The step caption of the pages (the placement page has its own id) and the preview.
inline constexpr int IDC_STEP_CAPTION = 6053;
inline constexpr int IDC_PLACEMENT_CAPTION = 6066;
inline constexpr int IDC_PREVIEW = 6099;

// The sheets' own buttons.
inline constexpr int IDC_PREFERENCES = 6008;
inline constexpr int IDC_HELP = 32651;

// Items of the plug-in's menu.
inline constexpr int ID_CREATE_TOOLPATH = 33000;
inline constexpr int ID_CYCLE_TIME = 33001;
inline constexpr int ID_EDIT_MACHINE_LIST = 33002;
inline constexpr int ID_EDIT_MACHINE_CONFIG = 33003;
inline constexpr int ID_EDIT_MACHINE_MACRO = 33004;
inline constexpr int ID_ABOUT = 33005;

const ui::ResourceSet& resources();
// The template and ids of the plug-in's progress window.
const ui::ProgressWindow::Layout& progress_layout();

}  // namespace ktrhino
