// Locale-independent number text. Every value the system writes to a file, a field
// or a message and every number it reads back goes through here, so a desktop locale
// with a decimal comma never changes a file or a value.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace win {

// printf-style formatting in the "C" locale ("%.4f", "%d", "X%.3f" ...).
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, va_list args);

// snprintf in the "C" locale into a caller's buffer; returns what snprintf returns.
int format_to(char* buf, std::size_t size, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Fast fixed-point text of a value with the given decimals, the same text as
// printf("%.<decimals>f"). Writes no terminator; returns the end of the text.
// The buffer must hold at least 350 + decimals characters for extreme values;
// 64 characters are enough for any coordinate.
char* format_fixed(char* first, char* last, double value, int decimals);
std::string format_fixed(double value, int decimals);

// atof semantics: skips leading blanks, reads the longest leading decimal number
// (sign, digits, point, digits, exponent), ignores the rest, 0 when there is none.
// Accepts no hex, inf or nan. A value beyond the range of double gives +-HUGE_VAL
// like strtod.
double parse_double(std::string_view text);
// The same, and reports where the number ends in text (0 when there is none),
// like the end pointer of strtod.
double parse_double(std::string_view text, std::size_t* used);

// atoi semantics: leading blanks, optional sign, decimal digits; 0 when none; the
// result is clamped to the range of int instead of overflowing.
int parse_int(std::string_view text);
long long parse_long(std::string_view text);

}  // namespace win
