// Jobcast's frame window without its toolkit: the input-enabled flag that drops
// commands and system commands while an output runs, and the menu, toolbar and
// accelerators as data for whatever draws them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "utilities/spooler/jobcast_texts.h"

namespace jobcast {

struct MenuItem {
  std::string text;  // "" for a separator
  int command = 0;
  std::string shortcut;  // the key as the menu text shows it ("Ctrl+N"), "" for none
};

struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

struct Accelerator {
  const char* key;  // "Ctrl+N", "Esc"
  int command;
};

class CMainFrame {
 public:
  // Where the frame sends the commands it lets through; returns whether one handled it.
  explicit CMainFrame(std::function<bool(int)> route) : route_(std::move(route)) {}

  void EnableInput(int on) { m_inputEnabled = on ? 1 : 0; }
  int input_enabled() const { return m_inputEnabled; }

  // A command of the menu, toolbar or accelerators: dropped (and counted as handled)
  // while input is disabled, else routed.
  bool OnCmdMsg(int id);
  // Whether a system command may act: while input is disabled only moving by the
  // caption, minimising and restoring.
  bool OnSysCommand(unsigned command) const;

  // The menus; "Recent File" stands for the recent-file list (the caller puts the
  // files in its place).
  static std::vector<Menu> Menus(const JobcastTexts& texts);
  static const std::vector<Accelerator>& Accelerators();
  // Toolbar: New, Open, a separator (0) and Output.
  static const std::vector<int>& ToolbarButtons();

 private:
  std::function<bool(int)> route_;
  int m_inputEnabled = 1;
};

}  // namespace jobcast
