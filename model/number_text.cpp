/*
 * Recognises words and numbers in text regardless of letter case, and turns the written forms of
 * non-finite values into NaN around the parsing done by win::parse_double.
 */
#include "model/number_text.h"

#include <cstddef>
#include <limits>

#include "platform/win/numbers.h"

namespace {

// Only A to Z change, whatever the locale; other bytes compare exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool StartsWithNoCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() < lowerWord.size()) return false;
  // Only the text is lowered, so a capital in lowerWord could never match.
  for (std::size_t i = 0; i < lowerWord.size(); ++i)
    if (lower(text[i]) != lowerWord[i]) return false;
  return true;
}

bool EqualsNoCase(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (lower(text[i]) != lower(word[i])) return false;
  return true;
}

bool IsNonFiniteWord(std::string_view text) {
  // At most one sign is dropped, so "-inf" matches but "--inf" does not.
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) text.remove_prefix(1);
  return StartsWithNoCase(text, "nan") || StartsWithNoCase(text, "inf");
}

double ParseNumberOrNaN(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  text.remove_prefix(start);
  if (IsNonFiniteWord(text)) return std::numeric_limits<double>::quiet_NaN();
  // For "1.#INF" the parser consumes "1.", so used is 2 and the next character is the '#' tested
  // below.
  std::size_t used = 0;
  const double value = win::parse_double(text, &used);
  // "1.#INF", "-1.#IND", "1.#QNAN": what some programs print for non-finite numbers.
  if (used > 0 && used < text.size() && text[used] == '#') return std::numeric_limits<double>::quiet_NaN();
  return value;
}
