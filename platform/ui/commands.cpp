#include "platform/ui/commands.h"

namespace ui {

void CommandTable::on_command(int id, std::function<void()> fn) {
  handlers_.push_back({id, id, [fn = std::move(fn)](int) { fn(); }});
}

void CommandTable::on_range(int first, int last, Handler fn) { handlers_.push_back({first, last, std::move(fn)}); }

void CommandTable::on_update(int id, Updater fn) { updaters_.push_back({id, id, std::move(fn)}); }

void CommandTable::on_update_range(int first, int last, Updater fn) {
  updaters_.push_back({first, last, std::move(fn)});
}

bool CommandTable::has_handler(int id) const {
  for (const Entry& e : handlers_)
    if (id >= e.first && id <= e.last) return true;
  return false;
}

bool CommandTable::has_updater(int id) const {
  for (const Update& e : updaters_)
    if (id >= e.first && id <= e.last) return true;
  return false;
}

CommandState CommandTable::query(int id) const {
  CommandUpdate u(id, {has_handler(id), 0});
  // Copies: an update handler may bind more handlers.
  const std::vector<Update> updaters = updaters_;
  for (const Update& e : updaters)
    if (id >= e.first && id <= e.last) e.updater(u);
  return u.state();
}

bool CommandTable::execute(int id) {
  if (!has_handler(id) || !query(id).enabled) return false;
  const std::vector<Entry> handlers = handlers_;
  for (const Entry& e : handlers)
    if (id >= e.first && id <= e.last) e.handler(id);
  return true;
}

}  // namespace ui
