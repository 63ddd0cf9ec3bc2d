// Numbers in text files that other programs wrote (STL, DXF): read with atof semantics
// through win::parse_double, and the forms printf and some run-time libraries write
// for non-finite values recognised, so that a reader can refuse them instead of
// taking them for 0 or 1.
#pragma once

#include <string_view>

// The text starts with the lower-case word, in any case.
bool StartsWithNoCase(std::string_view text, std::string_view lowerWord);
// Same length and the same letters in any case.
bool EqualsNoCase(std::string_view text, std::string_view word);

// "nan", "inf", "infinity", any case, with an optional sign, at the start of the text.
bool IsNonFiniteWord(std::string_view text);

// The number at the start of the text (after blanks) as win::parse_double reads it,
// 0 when there is none; NaN for the non-finite words above and for the "1.#INF",
// "-1.#IND", "1.#QNAN" forms. A value beyond the range of double is +-infinity.
double ParseNumberOrNaN(std::string_view text);
