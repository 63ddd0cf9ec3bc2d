/*
 * Turns numbers into text and back without regard to the program's locale, by two routes. The
 * printf-style functions hold a CLocaleScope while vsnprintf runs, so the calling thread formats
 * in the "C" locale. The fixed-point and parsing functions need no switch, because to_chars,
 * from_chars and the digit loops here do not consult a locale. The parsers take the number at the
 * start of the text, ignore what follows and give 0 when there is none.
 */
#include "platform/win/numbers.h"

#include <charconv>
#include <clocale>
#include <climits>
#include <cmath>
#include <cstdio>
#include <locale.h>
#include <system_error>

namespace win {
namespace {

locale_t c_locale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Switches the calling thread to the "C" locale for the lifetime of the object.
class CLocaleScope {
 public:
  // uselocale changes the calling thread alone and returns the locale it replaces; the destructor
  // puts that one back, so scopes may nest.
  CLocaleScope() : previous_(uselocale(c_locale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string vformat(const char* fmt, va_list args) {
  CLocaleScope scope;
  char small[256];
  va_list copy;
  // vsnprintf consumes its va_list, and long text needs a second pass, so the first pass works on
  // a copy.
  va_copy(copy, args);
  int n = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (n < 0) return std::string();
  // n excludes the terminator: 255 characters still fit the 256-byte buffer, 256 do not and take
  // the second pass.
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), fmt, args);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string format(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string s = vformat(fmt, args);
  va_end(args);
  return s;
}

int format_to(char* buf, std::size_t size, const char* fmt, ...) {
  CLocaleScope scope;
  va_list args;
  va_start(args, fmt);
  int n = std::vsnprintf(buf, size, fmt, args);
  va_end(args);
  return n;
}

char* format_fixed(char* first, char* last, double value, int decimals) {
  if (!std::isfinite(value)) {
    // printf writes nan / inf / -inf; keep the same text.
    const char* t = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan") : (value < 0 ? "-inf" : "inf");
    while (*t && first < last) *first++ = *t++;
    return first;
  }
  auto r = std::to_chars(first, last, value, std::chars_format::fixed, decimals);
  // On a buffer that is too short nothing counts as written: the returned end equals the start, so
  // the text is empty.
  if (r.ec != std::errc()) return first;
  return r.ptr;
}

std::string format_fixed(double value, int decimals) {
  // The largest double has 309 integer digits; with sign and point that leaves room for 89
  // decimals.
  char buf[400];
  char* end = format_fixed(buf, buf + sizeof buf, value, decimals);
  return std::string(buf, end);
}

double parse_double(std::string_view text, std::size_t* used) {
  std::size_t i = 0, n = text.size();
  while (i < n && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // The mantissa starts after the sign because from_chars rejects a leading '+'; the sign is
  // applied again on return.
  std::size_t mantissa = i;
  std::size_t digits = 0;
  while (i < n && is_digit(text[i])) {
    ++i;
    ++digits;
  }
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && is_digit(text[i])) {
      ++i;
      ++digits;
    }
  }
  // A lone sign or point is no number, so *used is 0 even when blanks or a sign were passed over.
  if (digits == 0) {
    if (used) *used = 0;
    return 0.0;
  }
  std::size_t end = i;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    // The exponent counts only if a digit follows it. "12.5e+" therefore ends at offset 4 and
    // reads as 12.5, leaving "e+" unread.
    std::size_t j = i + 1;
    if (j < n && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < n && is_digit(text[j])) {
      while (j < n && is_digit(text[j])) ++j;
      end = j;
    }
  }
  double value = 0.0;
  auto r = std::from_chars(text.data() + mantissa, text.data() + end, value, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // from_chars leaves the value alone; strtod gives HUGE_VAL or 0.
    bool tiny = false;
    std::size_t e = mantissa;
    while (e < end && text[e] != 'e' && text[e] != 'E') ++e;
    if (e < end && e + 1 < end && text[e + 1] == '-') tiny = true;
    value = tiny ? 0.0 : HUGE_VAL;
  }
  // The offset counts from the start of text, blanks and sign included: "  -3.5mm" gives 6.
  if (used) *used = end;
  return negative ? -value : value;
}

double parse_double(std::string_view text) { return parse_double(text, nullptr); }

long long parse_long(std::string_view text) {
  std::size_t i = 0, n = text.size();
  while (i < n && is_blank(text[i])) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned long long v = 0;
  // The magnitude is gathered unsigned; a negative number may go one higher, since LLONG_MIN lies
  // one further from zero than LLONG_MAX.
  const unsigned long long limit = static_cast<unsigned long long>(LLONG_MAX) + (negative ? 1ULL : 0ULL);
  bool overflow = false;
  while (i < n && is_digit(text[i])) {
    unsigned d = static_cast<unsigned>(text[i] - '0');
    if (!overflow) {
      // Tested before multiplying, so v never wraps. With v = 922337203685477580 and the positive
      // limit, d = 7 lands exactly on LLONG_MAX, while d = 8 overflows.
      if (v > (limit - d) / 10)
        overflow = true;
      else
        v = v * 10 + d;
    }
    ++i;
  }
  if (overflow) return negative ? LLONG_MIN : LLONG_MAX;
  // The magnitude of LLONG_MIN does not fit a long long, so it cannot be reached by negating and
  // is returned directly.
  if (negative) return v == static_cast<unsigned long long>(LLONG_MAX) + 1ULL ? LLONG_MIN : -static_cast<long long>(v);
  return static_cast<long long>(v);
}

int parse_int(std::string_view text) {
  long long v = parse_long(text);
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace win
