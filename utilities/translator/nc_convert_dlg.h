// The translator's windows: the main dialog, in which the user picks the NC file and
// names the new file, and the about box. Toolkit-free; the program shows them through
// the window layer, tests through the scripted backend.
#pragma once

#include <string>

#include "platform/ui/window.h"
#include "resources/ncconvert/resources.h"

class CNcConvertAboutDlg : public ui::Window {
 public:
  CNcConvertAboutDlg() : ui::Window(ncconvert::IDD_ABOUTBOX) {}
};

class CNcConvertDlg : public ui::Window {
 public:
  // The system-menu command of the about box (its low four bits are free).
  static constexpr int IDM_ABOUTBOX = 16;

  CNcConvertDlg();

  void OnInitDialog();
  // Command of the window's system menu; the about command opens the about box.
  void OnSysCommand(int id);
  void OnBrowse();
  void OnKillFocusNcFile();
  void OnKillFocusNewFile();
  void OnStartTranslation();

  std::string m_strNcFile;
  std::string m_strNewFile;
};
