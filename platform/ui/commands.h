// The command table of a frame window: one table routes every command id (menu
// items, toolbar buttons, accelerators) to its handler, and its update handlers say
// whether a command is enabled and checked. The application, the document and the
// views bind their handlers into the frame's one table.
//
//   frame.commands().on_command(34013, [this] { toggle_operation_list(); });
//   frame.commands().on_update(34013, [this](ui::CommandUpdate& u) { u.set_check(bar_visible()); });
#pragma once

#include <functional>
#include <vector>

#include "platform/ui/export.h"

namespace ui {

struct CommandState {
  bool enabled = false;
  int checked = 0;  // 0 clear, 1 checked, 2 indeterminate

  bool operator==(const CommandState&) const = default;
};

// What an update handler says of its command. A command starts enabled when it has a
// handler and disabled otherwise; an update handler may change either part.
class CommandUpdate {
 public:
  CommandUpdate(int id, CommandState start) : id_(id), state_(start) {}
  int id() const { return id_; }
  void enable(bool on = true) { state_.enabled = on; }
  void set_check(int state = 1) { state_.checked = state; }
  const CommandState& state() const { return state_; }

 private:
  int id_;
  CommandState state_;
};

class KARATOOL_UI_API CommandTable {
 public:
  using Handler = std::function<void(int id)>;
  using Updater = std::function<void(CommandUpdate&)>;

  // Handlers of one id run in the order of binding; a range handler gets the id.
  void on_command(int id, std::function<void()> fn);
  void on_range(int first, int last, Handler fn);
  void on_update(int id, Updater fn);
  void on_update_range(int first, int last, Updater fn);

  bool has_handler(int id) const;
  bool has_updater(int id) const;
  // Runs the update handlers of the command and gives its state.
  CommandState query(int id) const;
  // Runs the command's handlers when its state says enabled; false when it is
  // disabled or has no handler.
  bool execute(int id);

 private:
  struct Entry {
    int first, last;
    Handler handler;
  };
  struct Update {
    int first, last;
    Updater updater;
  };
  std::vector<Entry> handlers_;
  std::vector<Update> updaters_;
};

}  // namespace ui
