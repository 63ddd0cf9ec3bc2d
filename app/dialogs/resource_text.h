// A text of the string table with the program's own text to fall back on: a set of
// resources that lacks the string (the plug-in's) never shows an empty message.
#pragma once

#include <string>

#include "model/message_text.h"
#include "platform/ui/resources.h"

inline std::string ResourceText(const MessageText& message) {
  const std::string_view loaded = ui::load_string(message.id);
  return std::string(loaded.empty() ? message.text : loaded);
}
