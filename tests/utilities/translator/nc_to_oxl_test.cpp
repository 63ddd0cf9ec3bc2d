/*
 * Checks the translation from NC text to device commands on streams, together with the rounding
 * and arc arithmetic beneath it. Most programs go through translate, which returns the whole
 * output, and body_of, which strips the fixed prologue and epilogue so that a case states just its
 * own commands. Refused values are tested apart, since they must give an error that names the
 * line.
 */
#include "utilities/translator/nc_to_oxl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool translate(const std::string& nc, std::string* oxl, std::string* error = nullptr) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fwrite(nc.data(), 1, nc.size(), in);
  // The stream has just been written, so it must be repositioned before it can be read, and the
  // translator has to start at the first byte.
  std::rewind(in);
  const bool ok = TranslateNcToOxl(in, out, error);
  // The output is read back even after a failed translation, and the result is returned
  // separately.
  std::rewind(out);
  oxl->clear();
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) oxl->append(buf, n);
  std::fclose(in);
  std::fclose(out);
  return ok;
}

// The commands between the prologue and the epilogue.
std::string body_of(const std::string& nc) {
  std::string oxl;
  EXPECT_TRUE(translate(nc, &oxl)) << nc;
  const std::string head(kOxlPrologue), tail(kOxlEpilogue);
  // The length is tested first because the later subtractions are unsigned and would wrap on a
  // short output. A mismatch returns a marked text, so the caller's comparison fails and shows
  // what came out.
  if (oxl.size() < head.size() + tail.size() || oxl.compare(0, head.size(), head) != 0 ||
      oxl.compare(oxl.size() - tail.size(), tail.size(), tail) != 0)
    return "<no prologue or epilogue: " + oxl + ">";
  return oxl.substr(head.size(), oxl.size() - head.size() - tail.size());
}

TEST(NcToOxl, EmptyInputGivesPrologueAndEpilogue) {
  std::string oxl;
  ASSERT_TRUE(translate("", &oxl));
  // Spelled out in full instead of using kOxlPrologue and kOxlEpilogue, so a changed constant is
  // noticed here.
  EXPECT_EQ(oxl, ";;^DF;!MC0;V50.0;^PA;!ZM0;!ZEA0.0;!RC4;!MC1;\r\n!MC0;^DF;\r\n");
}

struct Case {
  const char* what;
  std::string nc;
  std::string oxl;
};

// Feeds are divided by 60 for the speed command: F600 gives 10.0 and F30 gives 0.5. A rapid move
// writes 30.0 each time, so a following F1800 needs no new speed. Axes appear when their value
// changes, in hundredths, except A, which stays unscaled with four decimals.
TEST(NcToOxl, LinesAndTheirCommands) {
  // The spindle values fit (S - 4500) / 700, so S12000 gives 7500 / 700 = 10.71. Arc centres are
  // absolute and in whole units, not hundredths: I2.5 J-2.5 becomes 3,-3. Sweeps are padded to
  // seven characters, negative for G2, and an end equal to the start means a full circle.
  const std::vector<Case> cases = {
      {"rapid from an unknown position, half away from zero", "G0 X1.5 Y-0.125\n", "!VZ30.0;!ZEX150Y-13;\r\n"},
      {"only changed axes, in the order X Y Z A", "G0 A10 Z1 Y2 X3\nG0 X3 Y2 Z-0.005\n",
       "!VZ30.0;!ZEX300Y200Z100A10.0000;\r\n!VZ30.0;!ZEZ-1;\r\n"},
      {"speed command once for two feed moves", "G1 X1 F600\nG1 X2\n", "!VZ10.0;!ZEX100;\r\n!ZEX200;\r\n"},
      {"feed after rapid at F1800 needs no speed", "G0 X1\nG1 X2 F1800\n", "!VZ30.0;!ZEX100;\r\n!ZEX200;\r\n"},
      {"feed after rapid at F30", "G0 X1\nG1 X2 F30\n", "!VZ30.0;!ZEX100;\r\n!VZ0.5;!ZEX200;\r\n"},
      {"feed word alone sets the speed", "F1200\nG1 X1\n", "!VZ20.0;!ZEX100;\r\n"},
      {"spindle line: only the spindle command", "G0 X1\nS12000 X5\nG1 X5 F600\n",
       "!VZ30.0;!ZEX100;\r\n!RC10.71;!MC1;\r\n!VZ10.0;!ZEX500;\r\n"},
      {"spindle range ends", "S4500\nS15000\n", "!RC0.00;!MC1;\r\n!RC15.00;!MC1;\r\n"},
      {"G3 full circle", "G0 X10 Y0\nG3 X10 Y0 I0 J0\n", "!VZ30.0;!ZEX1000Y0;\r\nAA0,0,360.00 ;\r\n"},
      {"G2 full circle", "G0 X10 Y0\nG2 X10 Y0 I0 J0\n", "!VZ30.0;!ZEX1000Y0;\r\nAA0,0,-360.00;\r\n"},
      {"G3 quarter", "G0 X10 Y0\nG3 X0 Y10 I0 J0\n", "!VZ30.0;!ZEX1000Y0;\r\nAA0,0,90.00  ;\r\n"},
      {"G2 three quarters", "G0 X10 Y0\nG2 X0 Y10\n", "!VZ30.0;!ZEX1000Y0;\r\nAA0,0,-270.00;\r\n"},
      {"arc centre in whole units", "G0 X5 Y-2.5\nG3 X2.5 Y0 I2.5 J-2.5\n",
       "!VZ30.0;!ZEX500Y-250;\r\nAA3,-3,90.00  ;\r\n"},
      {"comment with a T drops its line", "G0 X1\n(TOOL CHANGE) G0 X5\nG0 X2\n",
       "!VZ30.0;!ZEX100;\r\n!VZ30.0;!ZEX200;\r\n"},
      {"block number: nothing written, positions advance", "G0 X0 Y0\nN5G1X1\nG1 X1 F600\n",
       "!VZ30.0;!ZEX0Y0;\r\n!VZ10.0;!ZE;\r\n"},
      {"nothing before the first G word, positions advance", "X1 Y1\nG0 X1 Y2\n", "!VZ30.0;!ZEY200;\r\n"},
      {"lines without motion words", "M3\n%\nM30\n", ""},
      {"last line without a line end", "G0 X1.5\r\nG0 X2.5", "!VZ30.0;!ZEX150;\r\n!VZ30.0;!ZEX250;\r\n"},
      {"long line read whole", "G0" + std::string(300, ' ') + "X3\n", "!VZ30.0;!ZEX300;\r\n"},
      {"largest device words", "G0 X21474836.47 Y-21474836.48\n", "!VZ30.0;!ZEX2147483647Y-2147483648;\r\n"},
  };
  // Lines that write no move differ in their effect on position. After N5G1X1 the position is
  // already X1, so the next G1 X1 names no axis, but X5 on a spindle line is forgotten and is
  // written by the later G1 X5.
  for (const Case& c : cases) EXPECT_EQ(body_of(c.nc), c.oxl) << c.what;
}

TEST(NcToOxl, ValuesBeyondTheDeviceWordsAreRefused) {
  const std::vector<std::string> programs = {
      "G0 X1\nG0 X21474836.48\n",
      "G0 X1\nG1 Y-21474836.49\n",
      "G0 X1\nG3 X2 I3000000000 J0\n",
      "G0 X1\nG0 A1e400\n",
      // Values beyond any number: a feed, a spindle speed, an arc's end, a centre.
      "G0 X1\nG1 X2 F-1e400\n",
      "G0 X1\nS1e400 M03\n",
      "G0 X1\nG2 X1e400 Y0 I0 J0\n",
      "G0 X1\nG3 X2 Y0 I1e400 J0\n",
  };
  for (const std::string& nc : programs) {
    std::string oxl, error;
    EXPECT_FALSE(translate(nc, &oxl, &error)) << nc;
    EXPECT_NE(error.find("Line 2"), std::string::npos) << error;
    EXPECT_NE(error.find("beyond the range of the device"), std::string::npos) << error;
  }
}

TEST(NcToOxl, RoundHalfAwayFromZero) {
  // The value 149.99999 stands for a product that falls just short of a whole number; truncating
  // it would lose a unit.
  const std::vector<std::pair<double, long>> cases = {{2.5, 3},      {-2.5, -3}, {-12.5, -13},    {2.4999, 2},
                                                      {-2.4999, -2}, {0.0, 0},   {149.99999, 150}};
  for (auto [value, rounded] : cases) EXPECT_EQ(RoundToLong(value), rounded) << value;
}

TEST(NcToOxl, ArcSweepAboutTheCentre) {
  const geo_point_2d centre{0, 0}, start{1, 0};
  struct Sweep {
    geo_point_2d end;
    double ccw, cw;
  };
  // Both directions add up to 360, except where start and end coincide and each is a full turn.
  // The end at 1e-9 is within that tolerance: it must give 360, not a sweep close to zero.
  const std::vector<Sweep> cases = {
      {{0, 1}, 90, 270}, {{-1, 0}, 180, 180}, {{0, -1}, 270, 90}, {{1, 0}, 360, 360}, {{1, 1e-9}, 360, 360}};
  for (const Sweep& s : cases) {
    EXPECT_NEAR(ArcSweepDegrees(start, s.end, centre, 3), s.ccw, 1e-6) << s.end.x << "," << s.end.y;
    EXPECT_NEAR(ArcSweepDegrees(start, s.end, centre, 2), s.cw, 1e-6) << s.end.x << "," << s.end.y;
  }
  // From 270 degrees to 45 degrees about (5, 5).
  EXPECT_NEAR(ArcSweepDegrees({5, 0}, {6, 6}, {5, 5}, 3), 135.0, 1e-6);
  // Counterclockwise, 45 - 270 = -225 wraps to 135 by adding 360; clockwise is the remaining 225.
  EXPECT_NEAR(ArcSweepDegrees({5, 0}, {6, 6}, {5, 5}, 2), 225.0, 1e-6);
}

}  // namespace
