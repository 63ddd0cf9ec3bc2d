// Loading, sections, labels and statements of the macro interpreter.
#include <string>
#include <vector>

#include "tests/post/macro_fixture.h"
#include "tests/support/blocking_fifo.h"
#include "tests/support/temp_dir.h"

namespace {

using macrotest::MacroTest;
using Texts = std::vector<std::string>;
using namespace std::string_literals;

constexpr unsigned kErrorStyle = win::MB_OK | win::MB_ICONWARNING | win::MB_SYSTEMMODAL;

class MacroPrint : public MacroTest {};

TEST_F(MacroPrint, WordDelimiterGoesBetweenCommaSeparatedItems) {
  struct Case {
    const char* delimiter;
    const char* expected;
  };
  const Case cases[] = {
      {"", "G90G0X1.000\r\n"},
      {" ", "G90 G0X1.000\r\n"},
      {"\t", "G90\tG0X1.000\r\n"},
      {"; ", "G90; G0X1.000\r\n"},
  };
  for (const Case& c : cases) {
    g_macroState.wordDelimiter = c.delimiter;
    EXPECT_EQ(RunBody("PRINT \"G90\",\"G0\";\"X\";1\r\n"), c.expected) << '"' << c.delimiter << '"';
  }
}

TEST_F(MacroPrint, TrailingSeparatorKeepsTheLineOpen) {
  g_macroState.wordDelimiter = " ";
  EXPECT_EQ(RunBody("PRINT \"A\",\"B\",\"C\"\r\n"), "A B C\r\n");
  EXPECT_EQ(RunBody("PRINT \"A\";\r\nPRINT \"B\"\r\n"), "AB\r\n");
  EXPECT_EQ(RunBody("PRINT \"A\",\r\nPRINT \"B\"\r\n"), "A B\r\n");
  EXPECT_EQ(RunBody("PRINT \"A\";"), "A");
}

TEST_F(MacroPrint, EmptyStringsWriteNothing) {
  g_macroState.wordDelimiter = " ";
  // An empty string variable is not written and gets no delimiter; a PRINT of nothing
  // but empty items writes no line end.
  EXPECT_EQ(RunBody("PRINT Z$,\"X\"\r\n"), "X\r\n");
  EXPECT_EQ(RunBody("PRINT Z$\r\nPRINT\r\nPRINT \"\"\r\n"), "");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroPrint, StringVariablesAndSystemStrings) {
  SetMacroString(MSTR_TOOL_NUM, "T3");
  SetMacroString(MSTR_SPINDLE_RPM, "S12000");
  g_macroState.wordDelimiter = " ";
  EXPECT_EQ(RunBody("M$ = \"M06\"\r\nPRINT nc_tool_num$, M$, NC_SPINDLE_RPM$\r\n"), "T3 M06 S12000\r\n");
}

TEST_F(MacroPrint, ItemsMustBeSeparated) {
  EXPECT_EQ(RunBody("PRINT 1 2\r\n"), "1.000");  // written before the separator is read
  EXPECT_EQ(BoxTexts(), Texts{"syntax error in line 1"});
}

class MacroAssign : public MacroTest {};

TEST_F(MacroAssign, StringAssignments) {
  SetMacroString(MSTR_TOOL_NUM, "T7");
  SetMacroString(0, "first");
  const char* cases[][2] = {
      {"B$ = \"G01 X\"", "G01 X"},   {"B$ = 12.50", "12.50"},  // a number as written
      {"B$ = Word", "word"},                                   // a word as its lower-case text
      {"B$ = \"US$\"", "US$"},                                 // a literal is its content
      {"B$ = nc_tool_num$", "T7"},                             // a system string
      {"B$ = a$", "first"},                                    // a string variable
      {"B$ = nc_unknown$", "first"},                           // a long name that is no keyword reads A$
      {"nc_p1$ = abc", "abc"},                                 // a system string takes the token's text
  };
  for (const auto& c : cases) {
    std::string target = c[0][0] == 'n' ? "nc_p1$" : "B$";
    EXPECT_EQ(RunBody(std::string(c[0]) + "\r\nPRINT " + target + "\r\n"), std::string(c[1]) + "\r\n") << c[0];
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroAssign, StoresOutliveTheProgram) {
  ASSERT_EQ(LoadMacroText("macro setup\r\nnc_p1$ = \"G54\"\r\nK = 2.5\r\nEND\r\n"), kMacroLoadOk);
  Run("setup");
  FreeMacroProgram();
  ASSERT_EQ(LoadMacroText("macro use\r\nPRINT nc_p1$; K\r\nEND\r\n"), kMacroLoadOk);
  EXPECT_EQ(Run("use"), "G542.500\r\n");
}

TEST_F(MacroAssign, BlocknumEmptiesTheBlockNumber) {
  SetMacroString(MSTR_BLOCK_NUM, "N10");
  EXPECT_EQ(RunBody("PRINT nc_block_num$\r\nBLOCKNUM\r\nPRINT nc_block_num$, \"X\"\r\n"), "N10\r\nX\r\n");
}

TEST_F(MacroAssign, StringSlotsHoldAtMost255Characters) {
  SetMacroString(MSTR_FEED, std::string(400, 'f'));
  EXPECT_EQ(GetMacroString(MSTR_FEED), std::string(kMacroStringMax, 'f'));
  SetMacroString(kMacroStringSlots, "ignored");
  EXPECT_EQ(GetMacroString(-1), "");
}

class MacroFlow : public MacroTest {};

TEST_F(MacroFlow, IfComparisons) {
  EXPECT_EQ(RunBody("IF 1 <> 2 THEN PRINT \"ne\"\r\n"
                    "IF 1 ! 2 THEN PRINT \"ne2\"\r\n"
                    "IF 2 > 1 THEN PRINT \"gt\"\r\n"
                    "IF 1 < 2 THEN PRINT \"lt\"\r\n"
                    "IF 2 = 2 THEN PRINT \"eq\"\r\n"
                    "IF 1 = 2 PRINT \"never\"\r\n"  // false: THEN is not looked for
                    "IF 2 < 1 THEN PRINT \"never\"\r\n"
                    "PRINT \"done\"\r\n"),
            "ne\r\nne2\r\ngt\r\nlt\r\neq\r\ndone\r\n");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroFlow, ForLoops) {
  EXPECT_EQ(RunBody("FOR I = 1 TO 3\r\nPRINT I\r\nNEXT\r\n"), "1.000\r\n2.000\r\n3.000\r\n");
  EXPECT_EQ(RunBody("FOR I = 5 TO 1\r\nPRINT I\r\nNEXT\r\nPRINT \"after\"\r\n"), "after\r\n");
  // The statements after the limit on the FOR line belong to the body.
  EXPECT_EQ(RunBody("FOR I = 1 TO 2 PRINT I\r\nNEXT\r\n"), "1.000\r\n2.000\r\n");
  // Skipping a body steps over characters that start no token.
  EXPECT_EQ(RunBody("FOR I = 2 TO 1\r\n# % @ & .\r\nNEXT\r\nPRINT \"after\"\r\n"), "after\r\n");
  EXPECT_TRUE(boxes_.empty());
}

// n nested FOR loops over the letters A.. with one PRINT inside; line 1 holds the first FOR.
std::string NestedFors(int n) {
  std::string body;
  for (int i = 0; i < n; ++i) body += std::string("FOR ") + char('A' + i) + " = 1 TO 1\r\n";
  body += "PRINT \"in\"\r\n";
  for (int i = 0; i < n; ++i) body += "NEXT\r\n";
  return body + "PRINT \"out\"\r\n";
}

TEST_F(MacroFlow, ForNestingLimit) {
  EXPECT_EQ(RunBody(NestedFors(25)), "in\r\nout\r\n");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(RunBody(NestedFors(26)), "");
  EXPECT_EQ(BoxTexts(), Texts{"too many nested FOR loops in line 26"});
}

// GOSUB 1 from the section; label k calls k + 1 up to label n; label k stands on line 4 + 2(k - 1).
std::string NestedGosubs(int n) {
  std::string body = "GOSUB 1\r\nPRINT \"back\"\r\nEND\r\n";
  for (int k = 1; k < n; ++k) body += std::to_string(k) + " GOSUB " + std::to_string(k + 1) + "\r\nRETURN\r\n";
  return body + std::to_string(n) + " PRINT \"deep\"\r\nRETURN\r\n";
}

TEST_F(MacroFlow, GosubNestingLimit) {
  EXPECT_EQ(RunBody(NestedGosubs(24)), "deep\r\nback\r\n");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(RunBody(NestedGosubs(25)), "");
  EXPECT_EQ(BoxTexts(), Texts{"too many nested GOSUBs in line 50"});
}

TEST_F(MacroFlow, GotoAndLabels) {
  EXPECT_EQ(RunBody("GOTO 100\r\nPRINT \"skipped\"\r\n'a comment line before the label\r\n100 PRINT \"here\"\r\n"),
            "here\r\n");
  EXPECT_EQ(RunBody("GOTO 0100\r\n100 PRINT \"here\"\r\n"), "");  // labels compare as written
  EXPECT_EQ(BoxTexts(), Texts{"undefined label in line 1"});
}

TEST_F(MacroFlow, RunawayMacroIsStopped) {
  g_macroState.statementLimit = 1000;
  EXPECT_EQ(RunBody("PRINT \"once\"\r\n10 GOTO 10\r\n"), "once\r\n");
  // 2^24 + 1 is 2^24 in single precision, so this loop never reaches its limit.
  EXPECT_EQ(RunBody("FOR I = 16777216 TO 16777217\r\nNEXT\r\n"), "");
  EXPECT_EQ(BoxTexts(), (Texts{"too many statements executed in line 2", "too many statements executed in line 2"}));
}

class MacroErrors : public MacroTest {};

TEST_F(MacroErrors, RunErrorsWithTheirLines) {
  struct Case {
    const char* body;  // behind a PRINT on line 1, so it starts on line 2
    const char* message;
  };
  const Case cases[] = {
      {"A = 1\r\nA = *\r\n", "syntax error in line 3"},
      {"A = (2 + 3\r\n", "unbalanced parentheses in line 2"},
      {"A = 1\r\nA =", "no expression present in line 3"},
      {"A 5\r\n", "equals sign expected in line 2"},
      {"A = 1\r\nFOR 5 = 1 TO 2\r\n", "not a variable in line 3"},
      {"A = 1\r\nA = 2\r\nGOTO 999\r\n", "undefined label in line 4"},
      {"IF 1 = 1 PRINT 1\r\n", "THEN expected in line 2"},
      {"FOR I = 1 3\r\n", "TO expected in line 2"},
      {"A = 1\r\nNEXT\r\n", "NEXT without FOR in line 3"},
      {"A = 1\r\nRETURN\r\n", "RETURN without GOSUB in line 3"},
      {"PRINT \"abc\r\n", "double qoutes needed in line 2"},
      {"IF 1 <= 2 THEN PRINT 1\r\n", "syntax error in line 2"},
      // Arithmetic that leaves single precision stops the run like any other error, so
      // no "inf" or "nan" is ever printed into the NC file.
      {"A = 1 / 0\r\n", "division by zero in line 2"},
      {"A = 0 / 0\r\n", "division by zero in line 2"},
      {"A = 1\r\nPRINT A / (A - 1)\r\n", "division by zero in line 3"},
      {"A = 1\r\nA = 2\r\nIF 1 / 0 = 1 THEN PRINT 1\r\n", "division by zero in line 4"},
      {"FOR I = 1 TO 1 / 0\r\nPRINT I\r\nNEXT\r\n", "division by zero in line 2"},
      {"nc_feed = 5 / 0\r\n", "division by zero in line 2"},
      {"A = 1 / 0", "division by zero in line 2"},  // the last line, without its line end
      {"A = 0 ^ -1\r\n", "arithmetic overflow in line 2"},
      {"A = 10 ^ 38 * 10\r\n", "arithmetic overflow in line 2"},
      {"A = 2 ^ 127 + 2 ^ 127\r\n", "arithmetic overflow in line 2"},
      {"A = 0 - 2 ^ 127 - 2 ^ 127\r\n", "arithmetic overflow in line 2"},
      {"A = 10 ^ 39\r\n", "arithmetic overflow in line 2"},  // finite in double, not in single precision
      {"A = 1000000000000000000000000000000000000000\r\n", "arithmetic overflow in line 2"},
      {"A = (0 - 8) ^ 0.5\r\n", "undefined arithmetic result in line 2"},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    EXPECT_EQ(RunBody(std::string("PRINT \"before\"\r\n") + c.body), "before\r\n") << c.body;
    ASSERT_EQ(boxes_.size(), 1u) << c.body;
    EXPECT_EQ(boxes_[0].text, c.message);
    EXPECT_EQ(boxes_[0].caption, "Post Processor Error");
    EXPECT_EQ(boxes_[0].style, kErrorStyle);
  }
}

TEST_F(MacroErrors, ErrorEndsTheRunOnly) {
  ASSERT_EQ(LoadMacroText("macro a\r\nPRINT \"a\"\r\nGOTO 7\r\nEND\r\nmacro b\r\nPRINT \"b\"\r\nEND\r\n"),
            kMacroLoadOk);
  EXPECT_EQ(Run("a"), "a\r\n");
  EXPECT_EQ(Run("b"), "b\r\n");
  EXPECT_EQ(BoxTexts(), Texts{"undefined label in line 2"});
}

TEST_F(MacroErrors, SectionWithoutEndRunsIntoTheNextHeader) {
  ASSERT_EQ(LoadMacroText("macro a\r\nPRINT \"a\"\r\nmacro b\r\nPRINT \"b\"\r\nEND\r\n"), kMacroLoadOk);
  EXPECT_EQ(Run("a"), "a\r\n");
  EXPECT_EQ(BoxTexts(), Texts{"equals sign expected in line 2"});
}

TEST_F(MacroErrors, LoadErrorsWithTheirLines) {
  std::string full;
  for (int i = 1; i <= 101; ++i) full += std::to_string(i) + " A = 1\r\n";
  struct Case {
    std::string text;
    Texts boxes;
  };
  const Case cases[] = {
      {"macro s\r\n100 A = 1\r\n100 A = 2\r\n", {"duplicate label in line 2", "Post Initialize Failure"}},
      {full, {"Label table full in line 100", "Post Initialize Failure"}},
      {"macro s\r\n\"open\r\n", {"double qoutes needed in line 1", "Post Initialize Failure"}},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    EXPECT_EQ(LoadMacroText(c.text), kMacroLoadFailed);
    EXPECT_EQ(BoxTexts(), c.boxes);
    EXPECT_EQ(boxes_.back().caption, "Post Processor Error");
    EXPECT_EQ(boxes_.back().style, kErrorStyle);
    EXPECT_EQ(g_macroCount, 0);
  }
}

class MacroLoad : public MacroTest {};

TEST_F(MacroLoad, SectionHeaders) {
  ASSERT_EQ(LoadMacroText("MACRO Start\r\nPRINT \"start\"\r\nEND\r\n"
                          "\r\n"
                          "macro tool\r\nPRINT \"tool\"\r\nEND\r\n"
                          "' comment\r\n"
                          "macro stop ' the end\r\nPRINT \"stop\"\r\nEND\r\n"
                          "10 macro labelled\r\nPRINT \"labelled\"\r\nEND\r\n"
                          "macro end\r\nPRINT \"keyword\"\r\nEND\r\n"),
            kMacroLoadOk);
  EXPECT_EQ(g_macroCount, 3);
  EXPECT_EQ(Run("start"), "start\r\n");
  EXPECT_EQ(Run("START"), "start\r\n");
  EXPECT_EQ(Run("tool"), "tool\r\n");
  EXPECT_EQ(Run("stop"), "stop\r\n");
  EXPECT_EQ(Run("labelled"), "");
  EXPECT_EQ(Run("notool"), "");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(MacroLoad, FromAFile) {
  testsupport::TempDir dir;
  testsupport::write_bytes(dir.file("mill.mac"), "macro start\r\nPRINT \"%\"\r\nEND\r\n");
  EXPECT_EQ(LoadMacroFile(dir.file("mill.mac")), kMacroLoadOk);
  EXPECT_EQ(Run("start"), "%\r\n");

  EXPECT_EQ(LoadMacroFile(dir.file("missing.mac")), kMacroLoadFailed);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0].text, "Post Macro Load Failure");
  EXPECT_EQ(boxes_[0].caption, "Post Processor Error");
  EXPECT_EQ(boxes_[0].style, kErrorStyle);
  EXPECT_EQ(Run("start"), "");  // the previous program is gone
}

// A program is loaded whole or not at all: cutting it at the limit, or at a NUL byte
// that ends the text, would lose its later sections (such as "stop") without a word.
TEST_F(MacroLoad, FileOverTheLimitOrWithANulIsRefused) {
  const std::string head = "macro s\r\n";
  const std::string last = "PRINT \"in\"\r\n";
  const std::string filler = "'" + std::string(kMacroProgramSize - 1 - head.size() - last.size() - 3, 'x') + "\r\n";
  const std::string full = head + filler + last;  // 29999 characters, the most a program holds
  ASSERT_EQ(full.size(), kMacroProgramSize - 1);
  ASSERT_EQ(LoadMacroText(full), kMacroLoadOk);
  EXPECT_EQ(Run("s"), "in\r\n");
  EXPECT_TRUE(boxes_.empty());

  const std::string tooLarge = "Post macro file too large: at most 29999 characters";
  const std::string holdsNul = "Post macro file holds a NUL byte";
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {full + "x", tooLarge},
      {full + "macro stop\r\nPRINT \"M30\"\r\nEND\r\n", tooLarge},
      {"macro s\r\nPRINT \"a\"\r\n\0\r\nmacro stop\r\nPRINT \"M30\"\r\nEND\r\n"s, holdsNul},
      {"\0"s, holdsNul},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    for (bool fromFile : {false, true}) {
      boxes_.clear();
      ASSERT_EQ(LoadMacroText(full), kMacroLoadOk);
      if (fromFile) {
        testsupport::write_bytes(dir.file("mill.mac"), c.text);
        EXPECT_EQ(LoadMacroFile(dir.file("mill.mac")), kMacroLoadFailed);
      } else {
        EXPECT_EQ(LoadMacroText(c.text), kMacroLoadFailed);
      }
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_EQ(boxes_[0].text, c.message);
      EXPECT_EQ(boxes_[0].caption, "Post Processor Error");
      EXPECT_EQ(boxes_[0].style, kErrorStyle);
      EXPECT_EQ(g_macroCount, 0);
      EXPECT_EQ(Run("s"), "");
      EXPECT_EQ(Run("stop"), "");
    }
  }
}

// Only a regular file is read: a named pipe or a folder is refused at once (a pipe
// would keep the load waiting for a writer forever).
TEST_F(MacroLoad, WhatIsNotARegularFileIsRefused) {
  testsupport::TempDir dir;
  testsupport::BlockingFifo fifo(dir.path() / "pipe.mac");
  ASSERT_TRUE(fifo.made());
  for (const std::string& path : {fifo.path(), dir.folder()}) {
    boxes_.clear();
    EXPECT_EQ(LoadMacroFile(path), kMacroLoadFailed) << path;
    EXPECT_EQ(BoxTexts(), Texts{"Post Macro Load Failure"}) << path;
  }
  EXPECT_FALSE(fifo.was_opened());
}

TEST_F(MacroLoad, FreeingAndReloadingEmptyTheTables) {
  ASSERT_EQ(LoadMacroText("macro a\r\n100 PRINT \"a\"\r\nEND\r\n"), kMacroLoadOk);
  EXPECT_EQ(g_macroCount, 1);
  EXPECT_EQ(g_labelTable[0].name, "100");
  FreeMacroProgram();
  EXPECT_EQ(g_macroCount, 0);
  EXPECT_EQ(g_labelTable[0].name, "");
  EXPECT_EQ(Run("a"), "");

  ASSERT_EQ(LoadMacroText("macro a\r\nPRINT \"a\"\r\nEND\r\n"), kMacroLoadOk);
  ASSERT_EQ(LoadMacroText("macro b\r\nPRINT \"b\"\r\nEND\r\n"), kMacroLoadOk);
  EXPECT_EQ(g_macroCount, 1);
  EXPECT_EQ(Run("a"), "");
  EXPECT_EQ(Run("b"), "b\r\n");

  // A failure in the section scan, after one section was found, leaves none.
  EXPECT_EQ(LoadMacroText("macro a\r\nEND\r\nmacro \"open\r\n"), kMacroLoadFailed);
  EXPECT_EQ(g_macroCount, 0);
  EXPECT_EQ(Run("a"), "");
}

TEST_F(MacroLoad, SectionTableFull) {
  std::string text;
  for (int i = 0; i <= kMacroSections; ++i) text += "macro s" + std::to_string(i) + "\r\nEND\r\n";
  EXPECT_EQ(LoadMacroText(text), kMacroLoadFailed);
  EXPECT_EQ(BoxTexts(), (Texts{"Macro table full in line 146", "Post Initialize Failure"}));
}

TEST_F(MacroLoad, StacksSurviveARunThatEndsInsideALoop) {
  ASSERT_EQ(LoadMacroText("macro a\r\nFOR I = 1 TO 2\r\nEND\r\nmacro b\r\nNEXT\r\nPRINT I\r\nEND\r\n"), kMacroLoadOk);
  Run("a");
  EXPECT_EQ(g_macroState.forDepth, 1);
  // NEXT in b continues the loop of a: back into a's body, which ends at once.
  EXPECT_EQ(Run("b"), "");
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
