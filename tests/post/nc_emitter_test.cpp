// The G-code emitters: exact text of each dialect for small hand-made point lists.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/document.h"
#include "post/nc_emitter.h"
#include "tests/post/nc_test_support.h"

namespace {

using nctest::Pt;

constexpr double kPi = 3.14159265358979323846;
// The y of a rotary point at `degrees` on a stock of radius 10.
double y_at(double degrees) { return degrees / 57.2957795131 * 10.0; }

class EmitterTest : public nctest::PostStateTest {
 protected:
  void SetUp() override {
    PostStateTest::SetUp();
    g_dClearanceZ = 5;
    g_szWordDelimiter = " ";
  }
  std::string Emit(const NcDialect& dialect, int pass, const std::vector<Pt>& pts, double radius = 10) {
    const RasterPointList points = testsupport::RasterPoints(pts);
    return nctest::Capture([&](std::FILE* f) { EXPECT_TRUE(EmitPass(f, dialect, pass, &points, tool_, radius)); });
  }
  // Cut feed 1000; plunge and full depth at their initial 10 %: 100.
  ToolRecord tool_ = nctest::PerMinuteTool("1000");
};

// ---- 3-axis

const std::vector<Pt> kXyzPoints = {
    {1, 2, -0.5, 3}, {1.5, 2, -0.5, 2}, {1.5, 2, -0.5, 2}, {1.5, 3, -1, 1}, {2, 3, -1, 1},
};

TEST_F(EmitterTest, XyzPassWithCoolantByPass) {
  struct Case {
    int pass;
    int coolant;
    const char* firstCut;
    const char* tail;
  } cases[] = {
      {0, 0, "X1.5000 F100.00\r\n", ""},
      {0, 1, "X1.5000 F100.00M08\r\n", ""},  // pass 0: no M09
      {1, 1, "X1.5000 F100.00M08\r\n", "M09\r\n"},
      {1, 0, "X1.5000 F100.00\r\n", ""},
  };
  for (const Case& c : cases) {
    g_bUseCoolant = c.coolant;
    const std::string expected = std::string("G0 X1.0000 Y2.0000 Z5.0000\r\n") + "G1 Z-0.5000 F100.00\r\n" +
                                 c.firstCut +
                                 // the third point repeats the second: no line
                                 "Y3.0000 Z-1.0000 F1000.00\r\n" + "X2.0000 \r\n" + "G0 X2.0000 Y3.0000 Z5.0000\r\n" +
                                 c.tail;
    EXPECT_EQ(Emit(NcDialect::Xyz, c.pass, kXyzPoints), expected) << c.pass << " " << c.coolant;
  }
}

TEST_F(EmitterTest, XyzZOriginAndMultipliers) {
  g_szWordDelimiter = "";
  g_post.machine.axisMultipliers = {2.0, 1.0, -1.0, 1.0};
  g_dZOrigin = 2;
  const std::vector<Pt> pts = {{0, 0, 1.5, 3}, {1, 0, 1.5, 1}};
  // One-sided 3-D milling: z - 2 = -0.5, inverted by the multiplier; the clearance stays.
  EXPECT_EQ(Emit(NcDialect::Xyz, 0, pts),
            "G0X0.0000Y0.0000Z5.0000\r\nG1Z0.5000F100.00\r\nX2.0000F1000.00\r\nG0X2.0000Y0.0000Z5.0000\r\n");
  // Front and back: no Z origin.
  g_nSideMode = SIDE_FRONT_BACK;
  EXPECT_EQ(Emit(NcDialect::Xyz, 0, pts),
            "G0X0.0000Y0.0000Z5.0000\r\nG1Z-1.5000F100.00\r\nX2.0000F1000.00\r\nG0X2.0000Y0.0000Z5.0000\r\n");
}

const std::vector<Pt> kShortMoves = {
    {0, 0, 0, 3},        {0.5, 0.3, 0, 1},  // 0.58 long, Y changes: split
    {1.0, 0.3, 0, 1},                       // X only: one line
    {1.0, 2.3, 0, 1},                       // 2 long: one line
    {1.5, 2.6, -0.2, 1},                    // short again, with Z
};

TEST_F(EmitterTest, ShortMoveSplittingByPass) {
  g_bTrapShortXYMoves = 1;
  g_dShortXYMoveSize = 1.0;
  const std::string head = "G0 X0.0000 Y0.0000 Z5.0000\r\nG1 Z0.0000 F100.00\r\n";
  const std::string tail = "G0 X1.5000 Y2.6000 Z5.0000\r\n";
  // The Y line keeps the delimiter after the Y word in pass 0 only.
  EXPECT_EQ(Emit(NcDialect::Xyz, 0, kShortMoves),
            head + "X0.5000 F1000.00\r\nY0.3000 F1000.00\r\nX1.0000 \r\nY2.3000 \r\nX1.5000 Z-0.2000 \r\nY2.6000 \r\n" +
                tail);
  EXPECT_EQ(Emit(NcDialect::Xyz, 1, kShortMoves),
            head + "X0.5000 F1000.00\r\nY0.3000F1000.00\r\nX1.0000 \r\nY2.3000 \r\nX1.5000 Z-0.2000 \r\nY2.6000\r\n" +
                tail);
  // Off unless the switch is exactly 1.
  g_bTrapShortXYMoves = 2;
  EXPECT_EQ(Emit(NcDialect::Xyz, 0, kShortMoves),
            head + "X0.5000 Y0.3000 F1000.00\r\nX1.0000 \r\nY2.3000 \r\nX1.5000 Y2.6000 Z-0.2000 \r\n" + tail);
}

TEST_F(EmitterTest, SplitMoveCarriesTheCoolantOnItsYLine) {
  g_bTrapShortXYMoves = 1;
  g_bUseCoolant = 1;
  const std::vector<Pt> pts = {{0, 0, 0, 3}, {0.5, 0.3, 0, 3}};
  // Same kind: no feed word on either line, though no feed was written yet.
  EXPECT_EQ(Emit(NcDialect::Xyz, 1, pts),
            "G0 X0.0000 Y0.0000 Z5.0000\r\nG1 Z0.0000 F100.00\r\nX0.5000 \r\nY0.3000M08\r\n"
            "G0 X0.5000 Y0.3000 Z5.0000\r\nM09\r\n");
}

TEST_F(EmitterTest, PlugInWritesNoDelimiterInMotionAndDoesNotSplit) {
  g_post.flavour = PostFlavour::PlugIn;
  g_bTrapShortXYMoves = 1;
  EXPECT_EQ(Emit(NcDialect::Xyz, 0, kShortMoves),
            "G0X0.0000Y0.0000Z5.0000\r\nG1Z0.0000F100.00\r\nX0.5000Y0.3000F1000.00\r\nX1.0000\r\nY2.3000\r\n"
            "X1.5000Y2.6000Z-0.2000\r\nG0X1.5000Y2.6000Z5.0000\r\n");
  g_dClearanceZ = 20;
  const std::vector<Pt> rotary = {{1, 0, 5, 3}, {1, y_at(90), 4, 1}};
  EXPECT_EQ(Emit(NcDialect::Rotary, 0, rotary),
            "G0X1.0000Y0.0000\r\nG0A0.0000\r\nG0Z20.0000\r\nG1Z5.0000F100.00\r\nZ4.0000A90.000F1000.00\r\n"
            "G0Z20.0000\r\nG0A0.000\r\n");
}

TEST_F(EmitterTest, EmptyOrMissingPassWritesNothing) {
  EXPECT_EQ(Emit(NcDialect::Xyz, 1, {}), "");
  EXPECT_EQ(nctest::Capture([&](std::FILE* f) { EmitPass(f, NcDialect::Rotary, 0, nullptr, tool_, 10); }), "");
}

// ---- Rotary

TEST_F(EmitterTest, RotaryPassByPass) {
  g_dClearanceZ = 20;
  g_dRotaryFeedPct = 50;  // window feed 500
  const RasterPointList points = testsupport::RasterPoints({{1, 0, 5, 3},
                                                            {1, y_at(90), 4, 1},
                                                            {2, y_at(-30), 4, 1},
                                                            {2, y_at(-30), 4, 2}});
  const std::string head = "G0 X1.0000 Y0.0000\r\nG0 A0.0000\r\nG0 Z20.0000\r\nG1 Z5.0000 F100.00\r\n";
  // No Y words after the start; A is not wrapped: -30 stays negative (and still lies
  // in the window, as 330).
  const std::string moves = "Z4.0000 A90.000 F500.00 \r\nX2.0000 A-30.000 \r\nF100.00 \r\n";
  EXPECT_EQ(nctest::Capture([&](std::FILE* f) { EmitPass(f, NcDialect::Rotary, 0, &points, tool_, 10); }),
            head + moves + "G0 Z20.0000\r\nG0 A0.000\r\n");
  EXPECT_EQ(g_lastPoint.y, 0.0);
  g_bUseCoolant = 1;
  EXPECT_EQ(nctest::Capture([&](std::FILE* f) { EmitPass(f, NcDialect::Rotary, 1, &points, tool_, 10); }),
            head + "Z4.0000 A90.000 F500.00 M08\r\nX2.0000 A-30.000 \r\nF100.00 \r\nG0 Z20.0000\r\nM09\r\n");
  // The stored kinds stay as they were.
  int kinds[4], i = 0;
  for (const RasterPoint& p : points) kinds[i++] = p.kind;
  EXPECT_EQ(std::vector<int>(kinds, kinds + 4),
            (std::vector<int>{POINT_LEVEL_START, POINT_CUT, POINT_CUT, POINT_FIRST_ROW}));
}

TEST_F(EmitterTest, RotaryStartAngleAndMultiplier) {
  g_szWordDelimiter = "";
  g_dRotaryStartAngle = 10;
  g_post.machine.axisMultipliers[3] = 2;
  // Start block: the start angle without multiplier; moves: A times the multiplier.
  EXPECT_EQ(Emit(NcDialect::Rotary, 1, {{0, 0, 1, 3}, {0, y_at(20), 1, 3}}),
            "G0X0.0000Y0.0000\r\nG0A10.0000\r\nG0Z5.0000\r\nG1Z1.0000F100.00\r\nA60.000F100.00\r\nG0Z5.0000\r\n");
}

TEST_F(EmitterTest, RotaryClockHourWindow) {
  g_szWordDelimiter = "";
  g_dRotaryFeedPct = 50;
  struct Case {
    double from, to, angle;
    bool window;
  } cases[] = {
      {0, 12, 90, true}, {0, 12, 0, false},  {0, 12, -30, true},
      {3, 9, 180, true}, {3, 9, 45, false},  {3, 9, 300, false},  // between 90 and 270
      {9, 3, 45, true},  {9, 3, 180, false}, {9, 3, -30, true},   // below 90 or above 270
  };
  for (const Case& c : cases) {
    g_dFromHour = c.from;
    g_dToHour = c.to;
    const std::string out = Emit(NcDialect::Rotary, 0, {{0, 0, 0, 3}, {0, y_at(c.angle), 0, 1}});
    EXPECT_NE(out.find(c.window ? "F500.00" : "F1000.00"), std::string::npos)
        << c.from << "-" << c.to << " " << c.angle;
  }
}

// ---- Flipped and wrapped

TEST_F(EmitterTest, FlippedAndWrappedOntoTheCylinder) {
  g_bUseCoolant = 1;
  // At y = 10·π/3 on radius 10 the point lies at 60 degrees round the cylinder.
  const std::vector<Pt> pts = {{2, 0, 1, 3}, {2, -10 * kPi / 3, 0.5, 1}};
  // Flipped: (−x, −y), so the second point is (−2, 10·π/3): X = −2·cos 60°, Y = −2·sin 60°.
  EXPECT_EQ(Emit(NcDialect::Flipped, 1, pts),
            "G0 X-2.0000 Y0.0000 Z5.0000\r\nG1 Z1.0000 F100.00\r\nX-1.0000 Y-1.7321 Z0.5000 F1000.00 M08\r\n"
            "G0 Z5.0000\r\nM09\r\n");
  EXPECT_EQ(g_lastPoint.z, 5.0);
  const std::vector<Pt> wrapped = {{2, 0, 1, 3}, {2, 10 * kPi / 3, 0.5, 1}};
  EXPECT_EQ(Emit(NcDialect::Wrapped, 0, wrapped),
            "G0 X2.0000 Y0.0000 Z5.0000\r\nG1 Z1.0000 F100.00\r\nX1.0000 Y1.7321 Z0.5000 F1000.00 M08\r\n"
            "G0 Z5.0000\r\nM09\r\n");
}

// ---- Feeds

TEST(PassFeed, FeedModesAndUnits) {
  struct Case {
    int mode;
    const char* feed;
    const char* speed;
    int flutes;
    int toolUnits, workUnits;
    double expected;
  } cases[] = {
      {FEED_PER_TOOTH, "0.05", "10000", 2, 1, 1, 1000},
      {FEED_PER_TOOTH, "0.05", "10000", 4, 1, 1, 2000},  // twice the flutes, twice the feed
      {FEED_PER_REVOLUTION, "0.1", "10000 RPM", 2, 1, 1, 1000},
      {FEED_PER_MINUTE, "250", "0", 2, 1, 1, 250},
      {FEED_PER_SECOND, "5", "0", 2, 1, 1, 300},
      {7, "5", "0", 2, 1, 1, 300},                 // any other mode: per second
      {FEED_PER_MINUTE, "10", "0", 2, 0, 1, 254},  // inch tool, millimetre work
      {FEED_PER_MINUTE, "254", "0", 2, 1, 0, 10},  // millimetre tool, inch work
      {FEED_PER_TOOTH, "abc", "10000", 2, 1, 1, 0},
  };
  for (const Case& c : cases) {
    ToolRecord t = nctest::PerMinuteTool(c.feed);
    t.feedMode = c.mode;
    SetToolText(t.speed, c.speed);
    t.flutes = c.flutes;
    t.feedUnits = c.toolUnits;
    EXPECT_NEAR(ToolFeedRate(t, c.workUnits), c.expected, 1e-9) << c.mode << " " << c.feed;
  }
}

TEST_F(EmitterTest, PassFeedsFromThePercentages) {
  ToolRecord t = nctest::PerMinuteTool("0.05");
  t.feedMode = FEED_PER_TOOTH;
  PassFeeds f = ComputePassFeeds(t);
  EXPECT_DOUBLE_EQ(f.cut, 1000);
  EXPECT_DOUBLE_EQ(f.plunge, 100);
  EXPECT_DOUBLE_EQ(f.fullDepth, 100);
  EXPECT_DOUBLE_EQ(f.window, 1000);
  g_dPlungeFeedPct = 50;
  EXPECT_DOUBLE_EQ(ComputePassFeeds(t).plunge, 500);
  EXPECT_EQ(f.for_kind(POINT_LEVEL_START), f.plunge);
  EXPECT_EQ(f.for_kind(POINT_FIRST_ROW), f.fullDepth);
  EXPECT_EQ(f.for_kind(POINT_IN_WINDOW), f.window);
  EXPECT_EQ(f.for_kind(POINT_CUT), f.cut);
  EXPECT_EQ(f.for_kind(0), f.cut);  // no kind at all
}

// ---- The document's emitters read their pass's point slot and work slot.

TEST_F(EmitterTest, DocumentEmittersUseTheirSlots) {
  using Emitter = bool (CKaratoolDoc::*)(std::FILE*, int);
  struct Case {
    Emitter emit;
    int pass;
    int pointSlot;
    MeshOperation CKaratoolDoc::*work;
  } cases[] = {
      {&CKaratoolDoc::EmitXyzPath, 0, 2, &CKaratoolDoc::m_roughOp},
      {&CKaratoolDoc::EmitXyzPath, 1, 1, &CKaratoolDoc::m_finishOp},
      {&CKaratoolDoc::EmitRotaryPath, 0, 8, &CKaratoolDoc::m_roughOp},
      {&CKaratoolDoc::EmitRotaryPath, 1, 7, &CKaratoolDoc::m_rotaryFinishOp},
      {&CKaratoolDoc::EmitFlippedPath, 0, 6, &CKaratoolDoc::m_roughOp},
      {&CKaratoolDoc::EmitFlippedPath, 1, 5, &CKaratoolDoc::m_finishOp},
      {&CKaratoolDoc::EmitWrappedPath, 0, 4, &CKaratoolDoc::m_roughOp},
      {&CKaratoolDoc::EmitWrappedPath, 1, 3, &CKaratoolDoc::m_finishOp},
  };
  for (const Case& c : cases) {
    CKaratoolDoc doc;
    doc.m_stockRadius = 10;
    doc.m_toolpathPoints[static_cast<std::size_t>(c.pointSlot)] = testsupport::RasterPathOf({{0, 0, 0, 3}});
    (doc.*c.work).tool = nctest::PerMinuteTool("4560");  // plunge 456
    const std::string out = nctest::Capture([&](std::FILE* f) { (doc.*c.emit)(f, c.pass); });
    EXPECT_NE(out.find("F456.00"), std::string::npos) << c.pointSlot;
    // The other pass number finds no points.
    EXPECT_EQ(nctest::Capture([&](std::FILE* f) { (doc.*c.emit)(f, 1 - c.pass); }), "") << c.pointSlot;
    doc.m_toolpathPoints[static_cast<std::size_t>(c.pointSlot)] = nullptr;
  }
}

}  // namespace
