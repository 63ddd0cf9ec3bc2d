// The translator's resources: its two dialog templates and its string table, in
// English. Install with ui::add_resources(ncconvert::resources()).
#pragma once

#include "platform/ui/resources.h"

namespace ncconvert {

inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDS_ABOUTBOX = 101;
inline constexpr int IDD_NCCONVERT_DIALOG = 102;
inline constexpr int IDR_MAINFRAME = 128;  // the program icon
inline constexpr int IDC_NC_FILE = 1000;
inline constexpr int IDC_BROWSE = 1001;
inline constexpr int IDC_NEW_FILE = 1002;
inline constexpr int IDC_START_TRANSLATION = 1003;

const ui::ResourceSet& resources();

}  // namespace ncconvert
