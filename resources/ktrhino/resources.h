// The plug-in's resources, all in English: the about box, the machine dialogs, the
// plug-in's menu and its prompts. The plug-in installs the set while it runs
// (ui::ResourceScope), so its windows find them before any set of the host.
#pragma once

#include "platform/ui/resources.h"

namespace ktrhino {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDR_KARATOOL_MENU = 6062;

// Items of the plug-in's menu.
inline constexpr int ID_CREATE_TOOLPATH = 33000;
inline constexpr int ID_CYCLE_TIME = 33001;
inline constexpr int ID_EDIT_MACHINE_LIST = 33002;
inline constexpr int ID_EDIT_MACHINE_CONFIG = 33003;
inline constexpr int ID_EDIT_MACHINE_MACRO = 33004;
inline constexpr int ID_ABOUT = 33005;

const ui::ResourceSet& resources();

}  // namespace ktrhino
