/*
 * Checks number formatting against printf and number parsing against atof and atoi, including how
 * far a parse got. The last test repeats a few of these conversions under a locale with a decimal
 * comma, where the C library's own output changes and these functions must not.
 */
#include "platform/win/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

TEST(Numbers, FormatMatchesPrintfFormats) {
  EXPECT_EQ(win::format("%.4f", 1.5), "1.5000");
  EXPECT_EQ(win::format("%.3f", -0.0005), "-0.001");
  EXPECT_EQ(win::format("%.2f", 2.675), "2.67");  // 2.675 is 2.67499999... in binary
  EXPECT_EQ(win::format("%d", -42), "-42");
  EXPECT_EQ(win::format("X%.4fY%.4f", 1.0, -2.25), "X1.0000Y-2.2500");
  // 1001 characters of output show that long results are not cut.
  std::string longText(1000, 'a');
  EXPECT_EQ(win::format("%s!", longText.c_str()), longText + "!");
}

TEST(Numbers, FormatFixedAgreesWithPrintf) {
  const double values[] = {0.0,  -0.0,      1.23456789,  -1.23456789, 0.00005, 0.00015, 2.5, 1e-9, 123456789.98765,
                           25.4, 1.0 / 3.0, -7.77777777, 1e15};
  for (double v : values) {
    for (int d : {0, 2, 3, 4, 5, 6}) {
      // The longest text here is 1e15 with 6 decimals, 23 characters, so 128 bytes are ample.
      char expected[128];
      std::snprintf(expected, sizeof expected, "%.*f", d, v);
      EXPECT_EQ(win::format_fixed(v, d), expected) << v << " " << d;
    }
  }
}

struct ParseCase {
  const char* text;
  double value;
  // Characters used up, leading blanks included: "  -2.25mm" stops at 7, before the unit. It is 0
  // when no number was found.
  std::size_t end;
};

TEST(Numbers, ParseDoubleKeepsAtofSemantics) {
  // An exponent without digits is left unread, so "1e+" ends at 1. Hex, inf and nan are not taken
  // as strtod would take them: "0x1A" is a 0 that ends at the x.
  const ParseCase cases[] = {
      {"1.5", 1.5, 3},        {"  -2.25mm", -2.25, 7}, {".5", 0.5, 2},  {"+.5", 0.5, 3},    {"5.", 5.0, 2},
      {"1e3", 1000.0, 3},     {"1E-2x", 0.01, 4},      {"1e", 1.0, 1},  {"1e+", 1.0, 1},    {"abc", 0.0, 0},
      {"", 0.0, 0},           {"-", 0.0, 0},           {".", 0.0, 0},   {"0x1A", 0.0, 1},   {"inf", 0.0, 0},
      {"nan", 0.0, 0},        {"-infinity", 0.0, 0},   {"1,5", 1.0, 1}, {"\t\n 7", 7.0, 4}, {"12.75;rest", 12.75, 5},
      {"1e400", HUGE_VAL, 5}, {"1e-400", 0.0, 6},
  };
  for (const ParseCase& c : cases) {
    // No case expects 99, so a call that leaves end unset fails.
    std::size_t end = 99;
    EXPECT_EQ(win::parse_double(c.text, &end), c.value) << c.text;
    EXPECT_EQ(end, c.end) << c.text;
  }
}

TEST(Numbers, ParseIntKeepsAtoiSemantics) {
  // Values out of range stop at the limits of int. The lowest is written as -2147483647 - 1
  // because 2147483648 does not fit an int.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"42", 42},
               {" -7x", -7},
               {"+3", 3},
               {"3.9", 3},
               {"x1", 0},
               {"", 0},
               {"99999999999", 2147483647},
               {"-99999999999", -2147483647 - 1},
               {"0x10", 0}};
  for (const auto& c : cases) EXPECT_EQ(win::parse_int(c.text), c.value) << c.text;
  EXPECT_EQ(win::parse_long("-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(win::parse_long("99999999999999999999"), INT64_MAX);
}

// A desktop locale with a decimal comma must change no text and no value.
TEST(Numbers, DecimalCommaLocaleChangesNothing) {
  const char* previous = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the string behind the pointer, so the name is copied
  // first.
  std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_ALL, "it_IT.UTF-8") && !std::setlocale(LC_ALL, "it_IT.utf8")) {
    GTEST_SKIP() << "it_IT.UTF-8 locale is not installed (scripts/setup generates it)";
  }
  char native[32];
  std::snprintf(native, sizeof native, "%.1f", 1.5);
  EXPECT_STREQ(native, "1,5");  // the locale really is in force
  EXPECT_EQ(win::format("%.4f", 1.5), "1.5000");
  EXPECT_EQ(win::format_fixed(-2.125, 3), "-2.125");
  EXPECT_EQ(win::parse_double("1.5"), 1.5);
  // Even here the comma ends the number, so "1,5" reads as 1.
  EXPECT_EQ(win::parse_double("1,5"), 1.0);
  // The locale belongs to the whole process and would otherwise leak into later tests.
  std::setlocale(LC_ALL, saved.c_str());
}

}  // namespace
