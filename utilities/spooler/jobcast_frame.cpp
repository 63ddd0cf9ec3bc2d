#include "utilities/spooler/jobcast_frame.h"

#include "utilities/spooler/jobcast_ids.h"

namespace jobcast {
namespace {

MenuItem item(const char* text, int command) {
  std::string label = text;
  std::string shortcut;
  if (const std::size_t tab = label.find('\t'); tab != std::string::npos) {
    shortcut = label.substr(tab + 1);
    label.resize(tab);
  }
  return {label, command, shortcut};
}

}  // namespace

bool CMainFrame::OnCmdMsg(int id) {
  if (!m_inputEnabled) return true;
  return route_ && route_(id);
}

bool CMainFrame::OnSysCommand(unsigned command) const {
  if (m_inputEnabled) return true;
  return command == SC_DRAGMOVE || command == SC_MINIMIZE || command == SC_RESTORE;
}

std::vector<Menu> CMainFrame::Menus(const JobcastTexts& t) {
  const MenuTexts& m = t.menu;
  return {
      {m.file,
       {item(m.fileNew, ID_FILE_NEW), item(m.fileOpen, ID_FILE_OPEN), item(m.fileOutput, IDC_OUTPUT),
        item(m.filePrintSetup, ID_FILE_PRINT_SETUP), {}, item(m.fileRecent, ID_FILE_MRU_FILE1), {},
        item(m.fileExit, ID_APP_EXIT)}},
      {m.view, {item(m.viewToolbar, ID_VIEW_TOOLBAR), item(m.viewStatusBar, ID_VIEW_STATUS_BAR)}},
      {m.help, {item(m.helpAbout, ID_APP_ABOUT)}},
  };
}

const std::vector<Accelerator>& CMainFrame::Accelerators() {
  static const std::vector<Accelerator> keys = {
      {"Ctrl+N", ID_FILE_NEW}, {"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+P", ID_FILE_PRINT},
      {"Ctrl+S", ID_FILE_SAVE}, {"Esc", IDC_CANCEL_OUTPUT},
  };
  return keys;
}

const std::vector<int>& CMainFrame::ToolbarButtons() {
  static const std::vector<int> buttons = {ID_FILE_NEW, ID_FILE_OPEN, 0, ID_FILE_PRINT};
  return buttons;
}

}  // namespace jobcast
