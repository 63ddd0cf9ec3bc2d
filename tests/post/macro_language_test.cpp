// Tokens, keywords, variables and expressions of the macro language.
#include <set>
#include <string>

#include "tests/post/macro_fixture.h"
#include "post/macro_internal.h"

namespace {

using macrotest::MacroTest;

TEST(MacroKeywords, TableHoldsEveryKeywordOnceWithItsId) {
  int count = 0;
  std::set<std::string> names;
  for (const MacroKeyword* k = g_macroKeywords; k->name[0] != '\0'; ++k, ++count) names.insert(k->name);
  EXPECT_EQ(count, 157);
  EXPECT_EQ(names.size(), 157u);

  struct Case {
    const char* name;
    int id;
  };
  const Case cases[] = {
      {"print", 1},
      {"if", 2},
      {"then", 3},
      {"for", 4},
      {"next", 5},
      {"to", 6},
      {"goto", 7},
      {"gosub", 8},
      {"return", 9},
      {"end", 12},
      {"macro", 13},
      {"blocknum", 14},
      {"nc_header$", 26},
      {"nc_tool_num$", 32},
      {"nc_tool_doffset$", 33},
      {"nc_tool_loffset$", 34},
      {"nc_block_num$", 35},
      {"nc_spindle_rpm$", 36},
      {"nc_feed$", 37},
      {"nc_rplane$", 46},
      {"nc_clear_height$", 70},
      {"nc_cv_tool_color$", 109},
      {"nc_cv_tool$", 115},
      {"nc_core_z$", 122},
      {"nc_corecavity_z$", 123},
      {"nc_curr_x", 26},
      {"nc_temp", 65},
      {"nc_peck_amount", 72},
      {"nc_p10$", 89},
  };
  for (const Case& c : cases) {
    std::string text = c.name;
    EXPECT_EQ(LookUpKeyword(text), c.id) << c.name;
  }
  std::string mixed = "NC_Core_Z$";
  EXPECT_EQ(LookUpKeyword(mixed), MSTR_CORE_Z);
  EXPECT_EQ(mixed, "nc_core_z$");
  std::string unknown = "nc_nothing";
  EXPECT_EQ(LookUpKeyword(unknown), 0);
}

TEST(MacroKeywords, ErrorTextsAsUsersSeeThem) {
  EXPECT_STREQ(g_macroErrors[0], "syntax error");
  EXPECT_STREQ(g_macroErrors[5], "Label table full");
  EXPECT_STREQ(g_macroErrors[14], "double qoutes needed");
}

TEST(MacroCharacters, DelimitersAndHighBytes) {
  for (char c : std::string(" \t\r\n;,+-<>/*%^=()", 17)) EXPECT_TRUE(IsDelimiter(c)) << int(c);
  EXPECT_TRUE(IsDelimiter('\0'));
  for (char c : std::string("a1._$!\"'#")) EXPECT_FALSE(IsDelimiter(c)) << c;
  for (int b = 0x80; b <= 0xFF; ++b) {
    char c = static_cast<char>(b);
    EXPECT_FALSE(IsDelimiter(c));
    EXPECT_FALSE(IsWhite(c));
    EXPECT_FALSE(IsMacroLetter(c));
    EXPECT_FALSE(IsMacroDigit(c));
  }
}

class MacroExpression : public MacroTest {};

TEST_F(MacroExpression, ValuesInSinglePrecision) {
  struct Case {
    const char* expression;
    const char* printed;
  };
  const Case cases[] = {
      {"2 + 3 * 4", "14.000"},
      {"(2 + 3) * 4", "20.000"},
      {"2 ^ 3 ^ 2", "512.000"},  // groups from the right: 2^9
      {"-2 ^ 2", "4.000"},       // the sign belongs to the operand
      {"0 ^ 0", "1.000"},
      {"(0 - 5) ^ 0", "1.000"},  // a zero exponent gives 1 whatever the base
      {"2 ^ -1", "0.500"},
      {"10 - 4 - 3", "3.000"},  // left to right
      {"8 / 2 / 2", "2.000"},
      {"2 * -3", "-6.000"},
      {"-(2 + 3)", "-5.000"},
      {"+7", "7.000"},
      {"2.5abc", "2.500"},               // letters after a number are ignored
      {"1.5e-2", "-0.500"},              // reads as 1.5e minus 2
      {"0x10", "0.000"},                 // no hexadecimal numbers
      {"16777216 + 1", "16777216.000"},  // 2^24 + 1 is not a single-precision value
      {"1 / 3 * 3", "1.000"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    EXPECT_EQ(RunBody(std::string("A = ") + c.expression + "\r\nPRINT A\r\n"), std::string(c.printed) + "\r\n")
        << c.expression;
    EXPECT_TRUE(boxes_.empty()) << c.expression;
  }
}

// The largest values of single precision are still numbers (beyond them, see the
// run errors).
TEST_F(MacroExpression, LargestSinglePrecisionValuesAreNumbers) {
  EXPECT_EQ(RunBody("A = 2 ^ 127 + 2 ^ 126\r\nPRINT A / A\r\n"), "1.000\r\n");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroExpression, VariablesAreNamedByTheirFirstLetter) {
  EXPECT_EQ(RunBody("XRAY = 5\r\nPRINT x, X1 + xyz\r\n"),
            "5.000"
            "10.000\r\n");
  // Any keyword reads the numeric slot of its id: print (1) reads B.
  EXPECT_EQ(RunBody("B = 7\r\nA = print + 1\r\nPRINT A\r\n"), "8.000\r\n");
  EXPECT_EQ(RunBody("nc_temp = 2 * 3\r\nPRINT NC_TEMP + 1\r\n"), "7.000\r\n");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroExpression, StringSystemVariableInArithmeticIsNotAVariable) {
  EXPECT_EQ(RunBody("PRINT \"a\"\r\nA = nc_core_z$ + 1\r\nPRINT \"b\"\r\n"), "a\r\n");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"not a variable in line 2"});
}

TEST_F(MacroExpression, NestingIsBounded) {
  std::string deep = std::string(200, '(') + "1" + std::string(200, ')');
  EXPECT_EQ(RunBody("A = " + deep + "\r\nPRINT A\r\n"), "1.000\r\n");
  std::string tooDeep = std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_EQ(RunBody("A = " + tooDeep + "\r\nPRINT A\r\n"), "");
  std::string powers = "2";
  for (int i = 0; i < 5000; ++i) powers += "^1";
  EXPECT_EQ(RunBody("A = " + powers + "\r\nPRINT A\r\n"), "");
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"expression too complex in line 1", "expression too complex in line 1"}));
}

class MacroText : public MacroTest {};

TEST_F(MacroText, AnyLineEndEndsALine) {
  const char* texts[] = {
      "macro s\r\nPRINT 1\r\nPRINT 2\r\nEND\r\n",
      "macro s\nPRINT 1\nPRINT 2\nEND\n",
      "macro s\rPRINT 1\rPRINT 2\rEND\r",
      "macro s\r\nPRINT 1\nPRINT 2\rEND",
  };
  for (const char* text : texts) {
    ASSERT_EQ(LoadMacroText(text), kMacroLoadOk);
    EXPECT_EQ(Run("s"), "1.000\r\n2.000\r\n");
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroText, ReadingStopsAtTheEndOfTheText) {
  // A bare CR at the very end, a comment and a string on a last line without a line end.
  ASSERT_EQ(LoadMacroText("macro s\r\nPRINT 1\r"), kMacroLoadOk);
  EXPECT_EQ(Run("s"), "1.000\r\n");
  ASSERT_EQ(LoadMacroText("macro s\r\nPRINT 1\r\n' last"), kMacroLoadOk);
  EXPECT_EQ(Run("s"), "1.000\r\n");
  ASSERT_EQ(LoadMacroText("macro s\r\nPRINT 1   "), kMacroLoadOk);  // blanks before the end
  EXPECT_EQ(Run("s"), "1.000\r\n");
  EXPECT_TRUE(boxes_.empty());
  ASSERT_EQ(LoadMacroText("macro s\r\nPRINT \"abc"), kMacroLoadOk);
  EXPECT_EQ(Run("s"), "");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"double qoutes needed in line 1"});
}

TEST_F(MacroText, FileCutBetweenCrAndLf) {
  // The program holds 29999 characters, the most it may: the last one is the CR of a
  // comment line whose LF is missing.
  std::string text = "macro s\r\nPRINT \"a\"\r\n'";
  text += std::string(kMacroProgramSize - 2 - text.size(), 'x');
  text += "\r";
  ASSERT_EQ(text.size(), kMacroProgramSize - 1);
  ASSERT_EQ(LoadMacroText(text), kMacroLoadOk);
  EXPECT_EQ(Run("s"), "a\r\n");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroText, HighBytesBelongToWordsAndStrings) {
  SetMacroString(0, "");
  EXPECT_EQ(RunBody("A$ = CAF\xC9\r\nPRINT A$, \"\xB0"
                    "C\"\r\n"),
            "caf\xC9\xB0"
            "C\r\n");
  // A byte that starts no token cannot begin a statement.
  EXPECT_EQ(RunBody("PRINT 1\r\n\xE9t\xE9\r\nPRINT 2\r\n"), "1.000\r\n");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"syntax error in line 2"});
}

TEST_F(MacroText, LongTokensAreKeptWhole) {
  std::string literal(200, 'g');
  EXPECT_EQ(RunBody("PRINT \"" + literal + "\"\r\n"), literal + "\r\n");
  EXPECT_EQ(RunBody("A$ = \"" + std::string(300, 'h') + "\"\r\nPRINT A$\r\n"),
            std::string(kMacroStringMax, 'h') + "\r\n");
}

}  // namespace
