/*
 * Checks the reading side of NC text on literal input: number parsing stops at the first character
 * that cannot belong to the number, a line scan gathers its words into one record, and the line
 * reader splits a file into the lines such a scan takes.
 */
#include "post/nc_words.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(NcWords, NumbersAfterTheLetter) {
  EXPECT_EQ(ParseIntWord("12X3"), 12);
  EXPECT_EQ(ParseIntWord("-4"), -4);
  EXPECT_EQ(ParseIntWord("abc"), 0);
  EXPECT_DOUBLE_EQ(ParseRealWord("1.5Y-0.125"), 1.5);
  // A number may start at its decimal point, and the blank ends it before the F.
  EXPECT_DOUBLE_EQ(ParseRealWord("-.25 F"), -0.25);
  EXPECT_DOUBLE_EQ(ParseRealWord(""), 0.0);
}

TEST(NcWords, ScanFindsEveryWordWhereverItStands) {
  NcLineWords w = ScanNcLine("G1X1.5 Y-2Z0.25A90F600 I3J4K5");
  EXPECT_TRUE(w.motion);
  EXPECT_FALSE(w.tool);
  EXPECT_EQ(w.g, 1);
  EXPECT_DOUBLE_EQ(w.axis[NC_X], 1.5);
  EXPECT_DOUBLE_EQ(w.axis[NC_Y], -2.0);
  EXPECT_DOUBLE_EQ(w.axis[NC_Z], 0.25);
  EXPECT_DOUBLE_EQ(w.axis[NC_A], 90.0);
  EXPECT_DOUBLE_EQ(w.f, 600.0);
  EXPECT_DOUBLE_EQ(w.centre[0], 3.0);
  EXPECT_DOUBLE_EQ(w.centre[1], 4.0);
  EXPECT_DOUBLE_EQ(w.centre[2], 5.0);

  // The G number comes from the second character of the line.
  w = ScanNcLine("N10G1X1");
  EXPECT_TRUE(w.hasG);
  EXPECT_EQ(w.g, 10);
  EXPECT_TRUE(w.motion);  // through its X word
  // The digits after N give g = 5, so the later G1 does not count, and without an axis word the
  // line is no motion.
  w = ScanNcLine("N5G1");
  EXPECT_EQ(w.g, 5);
  EXPECT_FALSE(w.motion);
  w = ScanNcLine("G02");
  EXPECT_EQ(w.g, 2);
  EXPECT_TRUE(w.motion);

  // Letters inside a comment are words too; lower case is not.
  EXPECT_TRUE(ScanNcLine("(TOOL CHANGE)").tool);
  EXPECT_FALSE(ScanNcLine("(tool x1)").tool);
  EXPECT_FALSE(ScanNcLine("M3").motion);
  EXPECT_TRUE(ScanNcLine("S12000 M3").hasS);
}

TEST(NcWords, LinesAreReadWholeWithAnyLineEnd) {
  const std::string longLine = "G1" + std::string(300, ' ') + "X10";
  // Covers CR LF, LF and a lone CR, plus a last line with no end at all.
  const std::string text = "G0 X1\r\n" + longLine + "\nG1 X2\rG1 X3";
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  // The same stream is written and then read, which C allows only after repositioning.
  std::rewind(f);
  std::vector<std::string> lines;
  std::string line;
  while (ReadNcLine(f, line)) lines.push_back(line);
  std::fclose(f);
  EXPECT_EQ(lines, (std::vector<std::string>{"G0 X1", longLine, "G1 X2", "G1 X3"}));
}

}  // namespace
