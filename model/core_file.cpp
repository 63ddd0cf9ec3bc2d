/*
 * Decides whether a text names a core file, comparing it trimmed and without regard to case, and
 * stores that decision beside the text as it was given.
 */
#include "model/core_file.h"

#include <cctype>

bool CoreFileChoice::means_none(std::string_view value) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!value.empty() && blank(value.front())) value.remove_prefix(1);
  while (!value.empty() && blank(value.back())) value.remove_suffix(1);
  const auto equals = [value](std::string_view word) {
    if (value.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
      // tolower is defined only for unsigned char values and EOF, so a negative char has to be
      // cast first.
      if (std::tolower(static_cast<unsigned char>(value[i])) != std::tolower(static_cast<unsigned char>(word[i])))
        return false;
    }
    return true;
  };
  return value.empty() || equals("None") || equals("Nessuno");
}

void CoreFileChoice::assign(std::string_view value) {
  text.assign(value);
  none = means_none(value);
}
