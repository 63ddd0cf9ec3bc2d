// The one lookup of a text the program may translate: the installed string table's
// text of the id, else the program's own text (also for id 0, a text of our own).
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/resources.h"

namespace ui {

inline std::string table_text(int id, std::string_view own) {
  const std::string_view loaded = id ? load_string(id) : std::string_view{};
  return std::string(loaded.empty() ? own : loaded);
}

}  // namespace ui
