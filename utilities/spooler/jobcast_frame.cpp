/*
 * Builds the window around the form and puts one gate, OnCmdMsg, between its commands and the
 * application. Handlers registered in the constructor call that gate, which either swallows the
 * command or passes it to route_. The same flag, m_inputEnabled, also decides which system
 * commands may act. The recent files are shown by rebuilding the menu from a copy taken when the
 * window was created.
 */
#include "utilities/spooler/jobcast_frame.h"

#include <utility>

#include "platform/ui/services.h"
#include "platform/win/numbers.h"
#include "utilities/spooler/jobcast_ids.h"
#include "utilities/spooler/jobcast_profile.h"

namespace jobcast {

CMainFrame::CMainFrame(std::function<bool(int)> route) : ui::Frame(IDR_MAINFRAME), route_(std::move(route)) {
  for (int id : {ID_FILE_NEW, ID_FILE_OPEN, IDC_OUTPUT, ID_FILE_PRINT, ID_FILE_PRINT_SETUP, IDC_CANCEL_OUTPUT,
                 ID_APP_ABOUT, ID_APP_EXIT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR})
    commands().on_command(id, [this, id] { OnCmdMsg(id); });
  commands().on_range(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE1 + static_cast<int>(kRecentFileCount) - 1,
                      [this](int id) { OnCmdMsg(id); });
  // The placeholder of the recent files is greyed.
  commands().on_update(ID_FILE_MRU_FILE1, [this](ui::CommandUpdate& u) { u.enable(!shown_files_.empty()); });
  // The lock indicators show while their lock is on; they stay empty where the display
  // does not tell the locks.
  using Light = bool ui::LockKeys::*;
  const std::pair<int, Light> lights[] = {{ID_INDICATOR_CAPS, &ui::LockKeys::caps},
                                          {ID_INDICATOR_NUM, &ui::LockKeys::num},
                                          {ID_INDICATOR_SCRL, &ui::LockKeys::scroll}};
  // The init capture copies the member pointer, so the handler does not depend on the local array
  // once the constructor has returned.
  for (const auto& [id, light] : lights)
    commands().on_update(id,
                         [m = light](ui::CommandUpdate& u) { u.enable(ui::lock_keys().value_or(ui::LockKeys{}).*m); });
  // SC_CLOSE is not among the commands OnSysCommand lets through while input is disabled, so the
  // answer is then false.
  on_close([this] { return OnSysCommand(SC_CLOSE); });
}

bool CMainFrame::Create(ui::Window& form, const JobcastTexts& texts) {
  if (!create()) return false;
  // Kept unaltered as the template for ShowRecentFiles: replacing the placeholder in the live menu
  // would leave no item to replace the next time.
  base_menu_ = menu();
  // No maximise box and no sizing border.
  set_sizable(false);
  add_toolbar(IDR_MAINFRAME);
  set_idle_message(texts.ready);
  create_status_bar({ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL});
  if (create_splitter(1, 1).add_view(0, 0, form) < 0) {
    destroy();
    return false;
  }
  show_window();
  return true;
}

bool CMainFrame::OnCmdMsg(int id) {
  // True stops the caller from treating the dropped command as unhandled.
  if (!m_inputEnabled) return true;
  return route_ && route_(id);
}

bool CMainFrame::OnSysCommand(unsigned command) const {
  if (m_inputEnabled) return true;
  return command == SC_DRAGMOVE || command == SC_MINIMIZE || command == SC_RESTORE;
}

void CMainFrame::ShowRecentFiles(const std::vector<std::string>& files) {
  // Skips the rebuild when the list is the same, unless the menu is still empty.
  if (files == shown_files_ && !menu().empty()) return;
  shown_files_ = files;
  ui::Menu m = base_menu_;
  if (!files.empty()) {
    std::vector<ui::Menu::Entry> entries;
    for (std::size_t i = 0; i < files.size() && i < kRecentFileCount; ++i) {
      std::string name;  // an '&' of the name is no mnemonic
      // "/R&D.txt" as the first file becomes "&1 /R&&D.txt": only the number is a mnemonic.
      for (char c : files[i]) name += c == '&' ? std::string("&&") : std::string(1, c);
      entries.push_back({ui::MenuEntry::Item,
                         ID_FILE_MRU_FILE1 + static_cast<int>(i),
                         win::format("&%d %s", static_cast<int>(i) + 1, name.c_str()),
                         {},
                         {}});
    }
    m.replace_item(ID_FILE_MRU_FILE1, entries);
  }
  set_menu(std::move(m));
}

}  // namespace jobcast
