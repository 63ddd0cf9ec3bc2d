// The plug-in's resources, all in English: the about box, the machine dialogs, the
// plug-in's menu and its prompts; the machining wizard's ids are in wizard_ids.h. The
// plug-in installs the set while it runs (ui::ResourceScope), so its windows find them
// before any set of the host.
#pragma once

#include "platform/ui/progress_window.h"
#include "platform/ui/resources.h"
#include "resources/ktrhino/wizard_ids.h"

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
