// The tool steps without their windows: the check of Next, the records each kind of
// machining appends, the face step handing its tools to the rotary step, and Back
// removing the records again.
#include <gtest/gtest.h>

#include <vector>

#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "wizard/mesh_records.h"
#include "wizard/tool_steps.h"
#include "tests/support/clean_model.h"
#include "tests/support/raster_points.h"
#include "tests/support/tool_records.h"

namespace {

using namespace wizard;

// The radius is doubled for the diameter and used again as the corner radius, so both fixture
// tools are half round at the tip, the one described as "Piana" too. The tests tell the tools
// apart by description alone.
ToolRecord NamedTool(const char* description, double radius) {
  return testsupport::MakeTestTool({.diameter = 2 * radius,
                                    .cornerRadius = radius,
                                    .texts = {.description = description}});
}

// The records are counted from 1: slot 0 of `m_meshOps` is skipped and `m_nMeshOps` is the index
// of the last one in use. The types come back in the order in which the records were appended,
// which is what the tests compare.
std::vector<int> Types(const CKaratoolDoc& doc) {
  std::vector<int> types;
  for (int n = 1; n <= doc.m_nMeshOps; ++n) types.push_back(doc.m_meshOps[static_cast<std::size_t>(n)].type);
  return types;
}

// The machining type, side mode and ring style are globals that the tests set and do not put back,
// so a test that sets none of them depends on the base class's `SetUp`. They have to be set before
// a call that appends records, because they decide which records appear.
class ToolStepsTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    // The field initialisers below only build the defaults. This call then fills in the stepovers
    // and moves the face step's tool count from -1 to 0, so the tests start from a step that has
    // been opened.
    InitToolStep(face);
    InitToolStep(rotary);
  }
  // The tool is numbered from 1 but lands in a slot counted from 0. The face step must be given
  // `m_faceTool` and the rotary step `m_rotaryTool`, since the records are later made from the
  // document's slots as well as from the fields.
  void Choose(ToolStepFields& f, int tool, const ToolRecord& t, ToolRecord (&slots)[2]) { TakeTool(f, tool, t, slots); }

  CKaratoolDoc doc;
  ToolStepFields face = FaceToolStepDefaults();
  ToolStepFields rotary = RotaryToolStepDefaults();
  const ToolRecord ball = NamedTool("Sferica 1 mm", 0.5);
  const ToolRecord flat = NamedTool("Piana 2 mm", 1.0);
};

TEST_F(ToolStepsTest, DefaultsAndInitialUpdate) {
  // A fresh set of fields that has not been through `InitToolStep`, unlike the fixture's `face`.
  // That is why the tool count is -1 here and 0 for `face` further down.
  const ToolStepFields f = FaceToolStepDefaults();
  EXPECT_EQ(f.toolCount, -1);
  EXPECT_EQ(f.title, "Passo 5 - Selezione utensili lati D/S");
  EXPECT_EQ(f.tool1Description, "Nessun utensile selezionato...");
  EXPECT_EQ(f.stockAllowance, "0.000");
  EXPECT_EQ(RotaryToolStepDefaults().toolCount, 0);
  EXPECT_EQ(RotaryToolStepDefaults().title, "");
  EXPECT_EQ(face.stepover1, "0.0400");
  EXPECT_EQ(face.stepover2, "0.0400");
  EXPECT_EQ(face.toolCount, 0);
  EXPECT_EQ(face.grade1, GRADE_FINE);
  EXPECT_EQ(face.passes, "1");
}

TEST_F(ToolStepsTest, GradesSetThePresetsAndKeepATypedStepover) {
  ChooseGrade(face, 1, GRADE_USER);
  face.stepover1 = "0.0333";
  // Choosing the user grade writes no stepover, so choosing it again leaves the typed 0.0333
  // alone. The other grades overwrite the text with their preset.
  ChooseGrade(face, 1, GRADE_USER);
  EXPECT_EQ(face.stepover1, "0.0333");
  ChooseGrade(face, 1, GRADE_FINE);
  EXPECT_EQ(face.stepover1, "0.0400");
  ChooseGrade(face, 2, GRADE_MEDIUM);
  EXPECT_EQ(face.stepover2, "0.1200");
  ChooseGrade(face, 2, GRADE_COARSE);
  EXPECT_EQ(face.stepover2, "0.2500");
  EXPECT_EQ(face.grade2, GRADE_COARSE);
}

TEST_F(ToolStepsTest, PassesText) {
  // The text always gives a usable count: anything that reads as less than 1, or not as a number,
  // becomes 1, and a fraction is cut off, so 2.7 gives 2. The cap of 1000000000 keeps 1e99 within
  // an int.
  const struct {
    const char* text;
    int passes;
  } cases[] = {{"1", 1}, {"3", 3},   {"9", 9},
               {"0", 1}, {"-2", 1},  {"tre", 1},
               {"", 1},  {"2.7", 2}, {"1e99", 1000000000}};
  for (const auto& c : cases) EXPECT_EQ(PassesFromText(c.text), c.passes) << c.text;
}

TEST_F(ToolStepsTest, NextRefusesAMissingToolAndAStepoverOfZeroOrLess) {
  const MessageText* none = nullptr;
  // `count` is the value of the tool choice and not a number of tools: 0 stands for one tool and 1
  // for two. With 0 the second tool and its stepover are ignored, even if empty or zero. Text that
  // is no number, and "nan", get the same message as a stepover of zero.
  const struct {
    bool tool1;
    int count;
    bool tool2;
    const char* step1;
    const char* step2;
    const MessageText* message;
  } cases[] = {
      {false, 0, false, "0.04", "0.04", &kToolRequired},
      {true, 0, false, "0.04", "", none},
      {true, 1, false, "0.04", "0.04", &kSecondToolRequired},
      {true, 1, true, "0.04", "0.04", none},
      {true, 0, false, "0", "", &kStepoverNotPositive},
      {true, 0, false, "-0.1", "", &kStepoverNotPositive},
      {true, 0, false, "passo", "", &kStepoverNotPositive},
      {true, 0, false, "nan", "", &kStepoverNotPositive},
      {true, 0, false, "0.04", "0", none},  // tool 2 unused
      {true, 1, true, "0.04", "0", &kStepoverNotPositive},
      {true, 1, true, "0.04", "-1", &kStepoverNotPositive},
  };
  for (const auto& c : cases) {
    // The fields are not initialised as the window would do it; each row sets the five that decide
    // the result.
    ToolStepFields f = RotaryToolStepDefaults();
    f.tool1Chosen = c.tool1;
    f.toolCount = c.count;
    f.tool2Chosen = c.tool2;
    f.stepover1 = c.step1;
    f.stepover2 = c.step2;
    const auto got = CheckToolStepNext(f);
    if (c.message)
      EXPECT_EQ(got.has_value() ? got->text : "", c.message->text) << c.step1 << " " << c.step2;
    else
      EXPECT_FALSE(got.has_value()) << c.step1 << " " << c.step2;
  }
}

TEST_F(ToolStepsTest, ATwoToolChoiceGoneBackToOneToolNeedsTheSecondToolAgain) {
  Choose(rotary, 1, ball, doc.m_rotaryTool);
  ChooseTwoTools(rotary);
  Choose(rotary, 2, flat, doc.m_rotaryTool);
  ChooseOneTool(rotary);
  EXPECT_EQ(rotary.tool2Description, "");
  EXPECT_EQ(rotary.stepover2, "");
  ChooseTwoTools(rotary);
  // `ChooseOneTool` emptied this text. A valid stepover is typed again so that the missing second
  // tool is the only reason left for a refusal.
  rotary.stepover2 = "0.1";
  EXPECT_EQ(CheckToolStepNext(rotary)->text, kSecondToolRequired.text);
}

TEST_F(ToolStepsTest, AToolWithAnEmptyDescriptionPassesTheCheck) {
  Choose(rotary, 1, NamedTool("", 0.5), doc.m_rotaryTool);
  // The check goes by `tool1Chosen` and not by the description, so an empty text does not count as
  // a missing tool.
  EXPECT_EQ(rotary.tool1Description, "");
  EXPECT_FALSE(CheckToolStepNext(rotary).has_value());
}

TEST_F(ToolStepsTest, RotaryStepRecordsByKind) {
  // For type 0 the first tool gives a record of type 1 and the second one of type 2, and side mode
  // 1 repeats the set: two tools give 1, 2, 1, 2. For types 1 and 2 the tools give 5 and 8. A
  // single tool gives 8 instead of 5 only with ring style 2 and one pass, so {2, 0, 2, 0} gives 8
  // with "1" but 5 with "4".
  const struct {
    int type, sides, ringStyle, tools;
    const char* passes;
    std::vector<int> records;
  } cases[] = {
      {0, 0, 0, 0, "1", {1}},    {0, 0, 0, 1, "1", {1, 2}}, {0, 1, 0, 0, "1", {1, 1}}, {0, 1, 0, 1, "3", {1, 2, 1, 2}},
      {1, 0, 0, 0, "1", {5}},    {1, 0, 2, 0, "1", {8}},  // the ring style left at 2 by an earlier choice
      {1, 0, 2, 0, "2", {5}},    {1, 0, 0, 1, "1", {5, 8}}, {2, 0, 0, 0, "1", {5}},    {2, 0, 1, 0, "1", {5}},
      {2, 0, 1, 1, "1", {5, 8}}, {2, 0, 2, 0, "1", {8}},    {2, 0, 2, 0, "4", {5}},    {2, 0, 2, 1, "1", {5, 8}},
  };
  for (const auto& c : cases) {
    // Each row needs its own document, because appending adds to the records already there and the
    // types of earlier rows would show up in the comparison.
    CKaratoolDoc d;
    g_nMachiningType = c.type;
    g_nSideMode = c.sides;
    g_nRingStyle = c.ringStyle;
    ToolStepFields f = RotaryToolStepDefaults();
    InitToolStep(f);
    TakeTool(f, 1, ball, d.m_rotaryTool);
    if (c.tools) {
      ChooseTwoTools(f);
      TakeTool(f, 2, flat, d.m_rotaryTool);
    }
    // The passes are set last but before the append, which reads them to choose between types 5
    // and 8 for a single tool.
    f.passes = c.passes;
    EXPECT_EQ(AppendRotaryRecords(d, f), static_cast<int>(c.records.size()));
    EXPECT_EQ(Types(d), c.records) << c.type << " " << c.sides << " " << c.ringStyle << " " << c.tools;
    EXPECT_EQ(g_bTwoTools, c.tools);
  }
}

TEST_F(ToolStepsTest, RecordFieldsOfTwoToolsFrontAndBack) {
  g_nSideMode = SIDE_FRONT_BACK;
  Choose(rotary, 1, ball, doc.m_rotaryTool);
  ChooseTwoTools(rotary);
  Choose(rotary, 2, flat, doc.m_rotaryTool);
  ChooseGrade(rotary, 2, GRADE_MEDIUM);
  rotary.passes = "4";
  rotary.stockAllowance = "0.15";
  ASSERT_EQ(AppendRotaryRecords(doc, rotary), 4);
  // Both tools of one side are appended before the other side starts, so the first tool has
  // records 1 and 3 and the second has 2 and 4.
  for (int n : {1, 3}) {
    const MeshOperation& a = doc.m_meshOps[static_cast<std::size_t>(n)];
    EXPECT_EQ(ToolTextView(a.tool.description), "Sferica 1 mm");
    EXPECT_DOUBLE_EQ(a.stepover, 0.04);
    EXPECT_DOUBLE_EQ(a.stockAllowance, 0.15);
    EXPECT_EQ(a.passes, 4);
    EXPECT_EQ(a.finishGrade, GRADE_FINE);
  }
  // The typed passes and stock allowance belong to the first tool only. The second gets one pass
  // and no allowance, here instead of 4 and 0.15, while its stepover and grade are its own.
  for (int n : {2, 4}) {
    const MeshOperation& b = doc.m_meshOps[static_cast<std::size_t>(n)];
    EXPECT_EQ(ToolTextView(b.tool.description), "Piana 2 mm");
    EXPECT_DOUBLE_EQ(b.stepover, 0.12);
    EXPECT_DOUBLE_EQ(b.stockAllowance, 0.0);
    EXPECT_EQ(b.passes, 1);
    EXPECT_EQ(b.finishGrade, GRADE_MEDIUM);
  }
}

TEST_F(ToolStepsTest, FaceStepOneTool) {
  g_nMachiningType = MACHINING_RING;
  g_nRingStyle = RING_TWO_FACES_PARTIAL;
  Choose(face, 1, ball, doc.m_faceTool);
  face.stockAllowance = "0.2";  // hidden with one tool: not used
  face.passes = "2";
  // One tool makes one record for each of the two faces. The same call fills in the rotary step's
  // fields and copies the tool to `m_rotaryTool`, so it has to run before the rotary step appends
  // anything.
  ASSERT_EQ(AppendFaceRecords(doc, face, rotary), 2);
  EXPECT_EQ(Types(doc), (std::vector<int>{3, 4}));
  EXPECT_DOUBLE_EQ(doc.m_meshOps[1].stockAllowance, 0.0);
  EXPECT_EQ(doc.m_meshOps[2].passes, 2);
  EXPECT_EQ(rotary.tool1Description, "Sferica 1 mm");
  EXPECT_TRUE(rotary.tool1Chosen);
  EXPECT_EQ(rotary.title, "Passo 6 - Utensili parte rotativa");
  EXPECT_EQ(ToolTextView(doc.m_rotaryTool[0].description), "Sferica 1 mm");
  // The rotary step then appends its record after the faces.
  ASSERT_EQ(AppendRotaryRecords(doc, rotary), 1);
  EXPECT_EQ(Types(doc), (std::vector<int>{3, 4, 5}));
}

TEST_F(ToolStepsTest, FaceStepTwoToolsHandsTheToolsOverByRingStyle) {
  // The face records are the same for both ring styles; only what is handed to the rotary step
  // differs. Fresh fields and a fresh document keep the first round's tools and records out of the
  // second.
  for (int style : {1, 2}) {
    CKaratoolDoc d;
    g_nMachiningType = MACHINING_RING;
    g_nRingStyle = style;
    ToolStepFields f = FaceToolStepDefaults(), r = RotaryToolStepDefaults();
    InitToolStep(f);
    InitToolStep(r);
    TakeTool(f, 1, ball, d.m_faceTool);
    ChooseTwoTools(f);
    TakeTool(f, 2, flat, d.m_faceTool);
    ChooseGrade(f, 2, GRADE_COARSE);
    f.stockAllowance = "0.1";
    ASSERT_EQ(AppendFaceRecords(d, f, r), 4);
    // The first tool cuts both faces before the second starts: records 1 and 2 belong to the
    // first, 3 and 4 to the second. So the allowance of 0.1 is looked for in record 1, and the
    // coarse stepover of 0.25 in record 3.
    EXPECT_EQ(Types(d), (std::vector<int>{3, 4, 6, 7}));
    EXPECT_DOUBLE_EQ(d.m_meshOps[1].stockAllowance, 0.1);
    EXPECT_DOUBLE_EQ(d.m_meshOps[3].stockAllowance, 0.0);
    EXPECT_DOUBLE_EQ(d.m_meshOps[3].stepover, 0.25);
    if (style == 1) {
      // Ring style 1 hands over both tools in the same order, along with the choice of two tools,
      // so the rotary step appends a 5 and an 8 without any further input.
      EXPECT_EQ(r.toolCount, 1);
      EXPECT_EQ(r.tool1Description, "Sferica 1 mm");
      EXPECT_EQ(r.tool2Description, "Piana 2 mm");
      EXPECT_EQ(r.stepover2, "0.2500");
      EXPECT_EQ(ToolTextView(d.m_rotaryTool[0].description), "Sferica 1 mm");
      EXPECT_EQ(ToolTextView(d.m_rotaryTool[1].description), "Piana 2 mm");
      ASSERT_EQ(AppendRotaryRecords(d, r), 2);
      EXPECT_EQ(Types(d), (std::vector<int>{3, 4, 6, 7, 5, 8}));
    } else {
      // The rotary part is cut with the second face tool alone; the tool count stays.
      EXPECT_EQ(r.toolCount, 0);
      EXPECT_EQ(r.tool1Description, "Piana 2 mm");
      EXPECT_EQ(r.stepover1, "0.2500");
      EXPECT_EQ(r.grade1, GRADE_COARSE);
      EXPECT_EQ(ToolTextView(d.m_rotaryTool[0].description), "Piana 2 mm");
      // The tool count is still 0, so there is a single record, and with ring style 2 and one pass
      // its type is 8.
      ASSERT_EQ(AppendRotaryRecords(d, r), 1);
      EXPECT_EQ(Types(d), (std::vector<int>{3, 4, 6, 7, 8}));
    }
  }
}

TEST_F(ToolStepsTest, BackRemovesTheStepsRecordsAndFreesTheirToolpaths) {
  g_nMachiningType = MACHINING_RING;
  g_nRingStyle = RING_TWO_FACES_PARTIAL;
  Choose(face, 1, ball, doc.m_faceTool);
  AppendFaceRecords(doc, face, rotary);
  AppendRotaryRecords(doc, rotary);
  const RasterPath shared = testsupport::BlankRasterPath(1);
  // Two records hold one and the same toolpath, so removing both must release it once and not
  // twice.
  doc.m_meshOps[1].points = doc.m_meshOps[2].points = shared;  // a duplicated side
  doc.m_meshOps[3].points = testsupport::BlankRasterPath(2);
  // The rough operation refers to the toolpath of record 3. When that record goes, this reference
  // has to be cleared as well, or it would outlive the record it came from.
  doc.m_roughOp.points = doc.m_meshOps[3].points;
  // The second argument selects whose records go: 9 takes the rotary step's single record and 12
  // the two of the face step. Repeating a call finds nothing and returns 0, so going back twice
  // does not eat into the earlier step's records.
  EXPECT_EQ(RemoveRecordsOnBack(doc, 9), 1);
  EXPECT_EQ(doc.m_roughOp.points, nullptr);
  EXPECT_EQ(Types(doc), (std::vector<int>{3, 4}));
  EXPECT_EQ(RemoveRecordsOnBack(doc, 9), 0);
  EXPECT_EQ(RemoveRecordsOnBack(doc, 12), 2);
  EXPECT_EQ(doc.m_nMeshOps, 0);
  // Lowering the count is not enough: the slot itself must let go of its toolpath, since the next
  // record will be written into it.
  EXPECT_EQ(doc.m_meshOps[1].points, nullptr);
  // Forward again: exactly the records of the new pass through the steps.
  AppendFaceRecords(doc, face, rotary);
  AppendRotaryRecords(doc, rotary);
  EXPECT_EQ(Types(doc), (std::vector<int>{3, 4, 5}));
}

TEST_F(ToolStepsTest, RecordsNeverPassTheNinthSlot) {
  Choose(rotary, 1, ball, doc.m_rotaryTool);
  ChooseTwoTools(rotary);
  Choose(rotary, 2, flat, doc.m_rotaryTool);
  g_nSideMode = SIDE_FRONT_BACK;
  // Two tools on two sides need four slots at a time. After two rounds 8 of the 9 are taken, and a
  // third round would need 12, so it appends nothing at all instead of a part of its set.
  EXPECT_EQ(AppendRotaryRecords(doc, rotary), 4);
  EXPECT_EQ(AppendRotaryRecords(doc, rotary), 4);
  EXPECT_EQ(AppendRotaryRecords(doc, rotary), 0);  // only one slot left
  EXPECT_EQ(doc.m_nMeshOps, 8);
  // A single record still fits. `AppendMeshRecord` returns the index of the new record, which is
  // why 0, an index no record has, can stand for a full table.
  EXPECT_EQ(AppendMeshRecord(doc, ball, 0.1, 0, 1, 0.0, MESHOP_TOOL1), 9);
  EXPECT_EQ(AppendMeshRecord(doc, ball, 0.1, 0, 1, 0.0, MESHOP_TOOL1), 0);
  EXPECT_EQ(doc.m_nMeshOps, 9);
}

TEST_F(ToolStepsTest, CalculationStepLayoutAfterTheTools) {
  // The title moves to step 7 in the rows where a ring is cut with a style other than 0, as the
  // face step then comes in between. Z zero is offered only for type 0 with side mode 0. Two
  // records show the margin with ring style 0 but not with ring style 1, where the faces already
  // account for two.
  const struct {
    int type, sides, ringStyle, records;
    const char* title;
    bool zZero, margin;
  } cases[] = {
      {0, 0, 0, 1, "Passo 6 - Calcolo percorso", true, false}, {0, 0, 0, 2, "Passo 6 - Calcolo percorso", true, true},
      {0, 1, 0, 2, "Passo 6 - Calcolo percorso", false, true}, {1, 0, 0, 1, "Passo 6 - Calcolo percorso", false, false},
      {2, 0, 0, 2, "Passo 6 - Calcolo percorso", false, true}, {2, 0, 1, 2, "Passo 7 - Calcolo percorso", false, false},
      {2, 0, 2, 3, "Passo 7 - Calcolo percorso", false, true},
  };
  for (const auto& c : cases) {
    g_nMachiningType = c.type;
    g_nSideMode = c.sides;
    g_nRingStyle = c.ringStyle;
    // The count is set by hand with no records appended, which is why it goes back to 0 after the
    // loop.
    doc.m_nMeshOps = c.records;
    const CalculationStepLayout l = CalculationLayoutAfterTools(doc);
    EXPECT_EQ(l.title, c.title);
    EXPECT_EQ(l.showZZero, c.zZero);
    EXPECT_EQ(l.showMargin, c.margin);
  }
  doc.m_nMeshOps = 0;
}

}  // namespace

namespace {

// Leaving a tool step checks every count and size the user typed or chose against
// what a jeweller's machine can run; the message names the field.
TEST_F(ToolStepsTest, NextRefusesCountsAndSizesOutOfBounds) {
  // The limits and the messages are in the drawing's unit, so it has to be set before any check of
  // the bounds.
  g_units = UNITS_MM;
  const ToolRecord mm1 = testsupport::MakeTestTool({.diameter = 1.0,
                                                    .texts = {.description = "Sferica 1"},
                                                    .millimetres = true});
  const ToolRecord huge = testsupport::MakeTestTool({.diameter = 1e9,
                                                     .texts = {.description = "Enorme"},
                                                     .millimetres = true});
  const std::string passes = "Errore: \"Nr. di passate\" deve essere un numero intero da 1 a 99.";
  const std::string tiny = "Errore: la \"Passata laterale\" dell'utensile 1 deve essere almeno 0.0010 mm.";
  const std::string allowance = "Errore: il \"Sovramateriale\" deve essere un valore da 0 a 10.0000 mm.";
  struct Case {
    const char* passes;
    const char* stepover;
    const char* allowance;  // with two tools; nullptr: one tool
    const ToolRecord* tool;
    std::string message;  // empty: Next goes on
  };
  // The limits themselves are accepted: 99 passes, and a stepover of 50 although the tool is only
  // 1 mm wide, because a stepover is held against the widest tool allowed and not against the
  // chosen one. Passes must be whole, so 2.5 is refused here, whereas `PassesFromText` would cut a
  // fraction off.
  const Case cases[] = {
      {"1", "0.0400", nullptr, &mm1, ""},
      {"99", "1", nullptr, &mm1, ""},  // a stepover of the whole diameter
      {"1", "50", nullptr, &mm1, ""},
      {"0", "0.0400", nullptr, &mm1, passes},
      {"passate", "0.0400", nullptr, &mm1, passes},
      {"2.5", "0.0400", nullptr, &mm1, passes},
      {"100", "0.0400", nullptr, &mm1, passes},
      {"6024", "0.0400", nullptr, &mm1, passes},
      {"1e6", "0.0400", nullptr, &mm1, passes},
      {"1", "1e-9", nullptr, &mm1, tiny},
      {"1", "1e9", nullptr, &mm1,
       "Errore: la \"Passata laterale\" dell'utensile 1 (1000000000.0000 mm) supera il diametro massimo di un "
       "utensile (50.0000 mm)."},
      {"1", "0.0400", nullptr, &huge,
       "Errore: il diametro dell'utensile 1 (\"Enorme\") deve essere maggiore di zero e al massimo 50.0000 mm."},
      {"1", "0.0400", "0.5", &mm1, ""},
      {"1", "0.0400", "1e9", &mm1, allowance},
      {"1", "0.0400", "-0.1", &mm1, allowance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.passes) + " " + c.stepover + " " + (c.allowance ? c.allowance : "-"));
    ToolStepFields f = RotaryToolStepDefaults();
    InitToolStep(f);
    ToolRecord slots[2];
    Choose(f, 1, *c.tool, slots);
    f.passes = c.passes;
    f.stepover1 = c.stepover;
    if (c.allowance) {
      ChooseTwoTools(f);
      // The second tool and its stepover are valid, so only the allowance can be refused in these
      // rows.
      Choose(f, 2, mm1, slots);
      f.stepover2 = "0.0400";
      f.stockAllowance = c.allowance;
    }
    // Every row gets past this first check, even 0 passes or a stepover of 1e9. It looks only for
    // chosen tools and stepovers above zero, so the refusals below come from the bounds alone.
    EXPECT_FALSE(CheckToolStepNext(f).has_value());
    const auto got = CheckToolStepBounds(f, slots, kKaratoolWizard);
    EXPECT_EQ(got.value_or(""), c.message);
  }
  // A model drawn in inches: the limits are scaled, and a tool of 60 mm is measured
  // in inches.
  g_units = UNITS_INCH;
  ToolStepFields f = RotaryToolStepDefaults();
  ToolRecord slots[2];
  // The tool's diameter is converted before it is compared: 60 / 25.4 is about 2.3622 in, above
  // the limit of 50 / 25.4, about 1.9685 in.
  Choose(f, 1, testsupport::MakeTestTool({.diameter = 60.0, .texts = {.description = "Sessanta"}, .millimetres = true}),
         slots);
  f.stepover1 = "0.05";
  EXPECT_EQ(CheckToolStepBounds(f, slots, kKaratoolWizard).value_or(""),
            "Errore: il diametro dell'utensile 1 (\"Sessanta\") deve essere maggiore di zero e al massimo 1.9685 in.");
  // This tool is already in inches, so its 1.9 is compared as it stands and passes.
  Choose(f, 1, testsupport::MakeTestTool({.diameter = 1.9, .millimetres = false}), slots);
  EXPECT_FALSE(CheckToolStepBounds(f, slots, kKaratoolWizard).has_value());
  f.stepover1 = "2";
  EXPECT_EQ(CheckToolStepBounds(f, slots, kKaratoolWizard).value_or(""),
            "Errore: la \"Passata laterale\" dell'utensile 1 (2.0000 in) supera il diametro massimo di un utensile "
            "(1.9685 in).");
  // The plug-in says it in English.
  EXPECT_EQ(CheckToolStepBounds(f, slots, kPlugInWizard).value_or(""),
            "Error: the \"Stepover Distance\" of tool 1 (2.0000 in) is larger than any tool (1.9685 in).");
}

// Every number field of a tool step is read whole: a text that is not wholly a finite
// number in its range is refused naming the field, whichever field it is typed into,
// never read up to where it stops.
TEST_F(ToolStepsTest, NumberFieldsAreReadWhole) {
  g_units = UNITS_MM;
  const ToolRecord mm1 = testsupport::MakeTestTool({.diameter = 1.0, .millimetres = true});
  // Several of these begin with a number that would be in range if reading stopped at the first
  // odd character: "1,5" would give 1 and "0,15" would give 0. The hundred thousand nines are all
  // digits but too large for a double.
  const std::string texts[] = {"1,5", "2*0.75", "0.5abc", "inf", "nan", std::string(100000, '9'),
                               "9,5", "2*3",    "0,15",   ""};
  struct Field {
    const char* name;
    // A pointer to the member lets one loop type every text into each of the four fields.
    std::string ToolStepFields::*member;
    std::string message;
  };
  const Field fields[] = {
      {"stepover 1", &ToolStepFields::stepover1, "Errore: la \"Passata laterale\" dell'utensile 1 non è un numero."},
      {"stepover 2", &ToolStepFields::stepover2, "Errore: la \"Passata laterale\" dell'utensile 2 non è un numero."},
      {"passes", &ToolStepFields::passes, "Errore: \"Nr. di passate\" deve essere un numero intero da 1 a 99."},
      {"allowance", &ToolStepFields::stockAllowance,
       "Errore: il \"Sovramateriale\" deve essere un valore da 0 a 10.0000 mm."},
  };
  for (const Field& field : fields) {
    for (const std::string& text : texts) {
      SCOPED_TRACE(std::string(field.name) + " \"" + text.substr(0, 12) + "\"");
      ToolStepFields f = RotaryToolStepDefaults();
      InitToolStep(f);
      ToolRecord slots[2];
      Choose(f, 1, mm1, slots);
      // With one tool the second stepover and the allowance would not be looked at, so two tools
      // are needed to test all four fields.
      ChooseTwoTools(f);
      Choose(f, 2, mm1, slots);
      f.stepover2 = "0.0400";
      f.stockAllowance = "0.1";
      // The fields must pass before the one text is changed; otherwise the message could come from
      // another field.
      ASSERT_FALSE(CheckToolStepBounds(f, slots, kKaratoolWizard).has_value());
      f.*field.member = text;
      EXPECT_EQ(CheckToolStepBounds(f, slots, kKaratoolWizard).value_or(""), field.message);
    }
  }
  // The program's own check of the stepovers refuses them first, as not above zero.
  ToolStepFields f = RotaryToolStepDefaults();
  ToolRecord slots[2];
  Choose(f, 1, mm1, slots);
  for (const std::string& text : texts) {
    // This check also reads the text whole: "1,5" is refused although its start is above zero, and
    // so is "inf".
    f.stepover1 = text;
    const auto got = CheckToolStepNext(f);
    EXPECT_EQ(got ? got->text : "", kStepoverNotPositive.text) << text.substr(0, 12);
  }
}

}  // namespace
