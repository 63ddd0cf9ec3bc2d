// A message of the core: its string table id (0 for a text of our own) and its text.
#pragma once

#include <string_view>

struct MessageText {
  int id;
  std::string_view text;
};
