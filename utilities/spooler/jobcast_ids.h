// Jobcast's resource, control and command numbers.
#pragma once

namespace jobcast {

// Windows.
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_JOBCAST_FORM = 101;
inline constexpr int IDR_MAINFRAME = 128;  // menu, accelerators, toolbar and its bitmap

// Controls of the form.
inline constexpr int IDC_FILE_LIST = 1000;
inline constexpr int IDC_ADD = 1001;
inline constexpr int IDC_INSERT = 1002;
inline constexpr int IDC_DELETE = 1003;
inline constexpr int IDC_OUTPUT = 1004;
inline constexpr int IDC_PRINTER = 1005;
inline constexpr int IDC_BLOCK_SIZE = 1006;
inline constexpr int IDC_PROGRESS = 1007;
inline constexpr int IDC_PERCENT = 1008;
inline constexpr int IDC_CANCEL_OUTPUT = 1010;

// Commands of the menu, toolbar and accelerators.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_BLOCK_SIZE_PROMPT = 32771;

// The status bar's lock indicators: their strings show while the lock is on.
inline constexpr int ID_INDICATOR_CAPS = 59137;
inline constexpr int ID_INDICATOR_NUM = 59138;
inline constexpr int ID_INDICATOR_SCRL = 59139;

// System commands of the frame window.
inline constexpr unsigned SC_SIZE = 0xF000;
inline constexpr unsigned SC_MOVE = 0xF010;
inline constexpr unsigned SC_DRAGMOVE = 0xF012;
inline constexpr unsigned SC_MINIMIZE = 0xF020;
inline constexpr unsigned SC_MAXIMIZE = 0xF030;
inline constexpr unsigned SC_CLOSE = 0xF060;
inline constexpr unsigned SC_RESTORE = 0xF120;

}  // namespace jobcast
