// Jobcast's frame window on the window layer: the menu, accelerators and toolbar of
// its resources, the status bar, the form in its one pane, the recent files in the
// File menu, and the input-enabled flag that drops commands and system commands while
// an output runs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/frame.h"
#include "utilities/spooler/jobcast_texts.h"

namespace jobcast {

class CMainFrame : public ui::Frame {
 public:
  // Where the frame sends the commands it lets through; returns whether one handled it.
  explicit CMainFrame(std::function<bool(int)> route);

  // Opens the window around the form (which it creates in its one pane); false when
  // there is no backend or the form cannot be created. Every command of the menu,
  // toolbar and accelerators goes through OnCmdMsg.
  bool Create(ui::Window& form, const JobcastTexts& texts);

  void EnableInput(int on) { m_inputEnabled = on ? 1 : 0; }
  int input_enabled() const { return m_inputEnabled; }

  // A command of the menu, toolbar or accelerators: dropped (and counted as handled)
  // while input is disabled, else routed.
  bool OnCmdMsg(int id);
  // Whether a system command may act: while input is disabled only moving by the
  // caption, minimising and restoring.
  bool OnSysCommand(unsigned command) const;

  // The File menu lists the files ("&1 path" ...) in place of the greyed "Recent
  // File" item, which stays while there are none.
  void ShowRecentFiles(const std::vector<std::string>& files);

 private:
  std::function<bool(int)> route_;
  int m_inputEnabled = 1;
  ui::Menu base_menu_;
  std::vector<std::string> shown_files_;
};

}  // namespace jobcast
