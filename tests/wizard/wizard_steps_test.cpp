// The wizard's shared logic driven headless: the road through the steps, the pass
// records, the model step and the placement step's refusals.
#include <gtest/gtest.h>

#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "tests/support/raster_points.h"
#include "wizard/model_step.h"
#include "wizard/stock_steps.h"
#include "tests/wizard/wizard_fixture.h"

namespace {

using testwizard::Fixture;
using testwizard::WizardFixture;

// ---- Step road

struct RoadCase {
  // Step numbers expected from NextStep and BackStep; 0 stands for no step that way, as behind
  // step 1 and after step 10.
  int type, ringStyle, step, next, back;
};

// The road depends on the two globals as well as on the step. Back from step 12 shows it: 4 for
// types 0 and 1, 14 for ring style 0, 13 for ring styles 1 and 2. A ring of style 1 thus runs 2,
// 11, 13, 12, 9.
TEST(WizardRoadTest, NextAndBackFollowTheMachiningKind) {
  const RoadCase cases[] = {
      {0, 0, 1, 3, 0},   {0, 0, 3, 2, 1},    {0, 0, 2, 4, 3},   {1, 0, 2, 4, 3},  {2, 0, 2, 14, 3},
      {2, 1, 2, 11, 3},  {2, 2, 2, 11, 3},   {0, 0, 4, 12, 2},  {1, 0, 4, 12, 2}, {2, 0, 14, 12, 2},
      {2, 1, 11, 13, 2}, {2, 2, 13, 12, 11}, {0, 0, 12, 9, 4},  {1, 0, 12, 9, 4}, {2, 0, 12, 9, 14},
      {2, 1, 12, 9, 13}, {2, 2, 12, 9, 13},  {0, 0, 9, 10, 12}, {2, 2, 10, 0, 9},
  };
  for (const RoadCase& c : cases) {
    // Reset before the kind is assigned, so that each case starts from the same state and the two
    // globals below hold its values when the steps are asked for.
    g_wizard.reset();
    g_nMachiningType = c.type;
    g_nRingStyle = c.ringStyle;
    EXPECT_EQ(NextStep(c.step), c.next) << "step " << c.step << " type " << c.type << " style " << c.ringStyle;
    EXPECT_EQ(BackStep(c.step), c.back) << "step " << c.step << " type " << c.type << " style " << c.ringStyle;
  }
  // Step 4 never leads to the older roughing step, whatever the kind.
  for (int t = 0; t <= 2; ++t)
    for (int r = 0; r <= 2; ++r) {
      // The ring style is varied for types 0 and 1 as well, so a style left over from an earlier
      // ring job may not divert step 4.
      g_nMachiningType = t;
      g_nRingStyle = r;
      EXPECT_EQ(NextStep(4), 12);
    }
  // The wizard state is global and a plain TEST has no fixture to restore it, so the last
  // combination is wiped before other tests run.
  g_wizard.reset();
}

// ---- Pass records

class MeshRecordTest : public WizardFixture {
 protected:
  // Builds a record with a path that is not null, so a test can tell a freed path from one that
  // was not set. Fields other than type, name and points keep their defaults.
  MeshOperation Record(int type, const char* name, int points = 3) {
    MeshOperation op;
    op.type = type;
    op.name = name;
    op.points = testsupport::BlankRasterPath(std::size_t(points));
    return op;
  }
};

// Records are counted from 1: nine appends fill slots 1 to 9 and slot 0 stays blank. The tenth
// append must return false and leave both the count and slot 9 alone, where writing on would run
// past the last record.
TEST_F(MeshRecordTest, NoTenthRecordIsWritten) {
  for (int i = 1; i <= kMaxMeshOps; ++i) ASSERT_TRUE(AppendMeshOperation(doc, Record(MESHOP_TOOL1, "p")));
  MeshOperation tenth = Record(MESHOP_TOOL2, "tenth");
  EXPECT_FALSE(AppendMeshOperation(doc, tenth));
  EXPECT_EQ(doc.m_nMeshOps, 9);
  EXPECT_NE(doc.m_meshOps[9].name, "tenth");
  EXPECT_TRUE(doc.m_meshOps[0].name.empty());
}

// One path can be held in three places: the record, the toolpath list and the roughing operation.
// Removing the record has to clear all three, or a later pass would still find the points of a
// removed one.
TEST_F(MeshRecordTest, RemovingARecordFreesItsPointsAndClearsPointerAndName) {
  ASSERT_TRUE(AppendMeshOperation(doc, Record(MESHOP_TOOL1, "Sgrossatura")));
  const RasterPath points = doc.m_meshOps[1].points;
  doc.m_toolpathPoints[2] = points;  // the emitters' entry for the same path
  doc.m_roughOp.points = points;
  ASSERT_TRUE(RemoveLastMeshOperation(doc));
  EXPECT_EQ(doc.m_nMeshOps, 0);
  EXPECT_EQ(doc.m_meshOps[1].points, nullptr);
  EXPECT_TRUE(doc.m_meshOps[1].name.empty());
  EXPECT_EQ(doc.m_meshOps[1].type, 0);
  EXPECT_EQ(doc.m_toolpathPoints[2], nullptr);
  EXPECT_EQ(doc.m_roughOp.points, nullptr);
  // With the count at 0 removal returns false and changes nothing; loops that empty the list rely
  // on this to end.
  EXPECT_FALSE(RemoveLastMeshOperation(doc));
}

TEST_F(MeshRecordTest, AnAppendStartsFromAnEmptySlot) {
  // A slot above the count still holding an old record (as a plain count decrement
  // left it): the append frees that path and keeps nothing of the old record.
  doc.m_meshOps[1] = Record(MESHOP_ROTARY_TOOL1, "vecchio");
  // The new record sets neither stepover nor points, so a 0.7 or a path found after the append
  // could only come from the old record. The count is still 0 here, which makes slot 1 the one the
  // append takes.
  doc.m_meshOps[1].stepover = 0.7;
  MeshOperation op;
  op.type = MESHOP_TOOL1;
  op.name = "nuovo";
  ASSERT_TRUE(AppendMeshOperation(doc, op));
  EXPECT_EQ(doc.m_meshOps[1].points, nullptr);
  EXPECT_EQ(doc.m_meshOps[1].name, "nuovo");
  EXPECT_EQ(doc.m_meshOps[1].stepover, 0.0);
}

// Record types in the order they are appended, and those that must be left, in the same order,
// after Back from the given step.
struct BackCase {
  int type, ringStyle, step;
  std::vector<int> before, after;
};

// Back from step 9 or 12 drops what Next on the step before it appended. For ring style 2, step 9
// takes 5 and 8 and leaves 3, 4, 6, 7; step 12 then takes those four. Ring style 0 comes to step
// 12 from the tube stock, which appends nothing, so 5 and 8 stay. The row {5, 1, 2} shows that
// removal goes by type: milling in three axes drops 1 and 2 and keeps the 5.
TEST_F(MeshRecordTest, BackRemovesOnlyTheRecordsOfItsStep) {
  const BackCase cases[] = {
      {0, 0, 9, {1, 2}, {}},        {0, 0, 9, {5, 1, 2}, {5}},
      {1, 0, 9, {5, 8}, {}},        {2, 2, 9, {3, 4, 6, 7, 5, 8}, {3, 4, 6, 7}},
      {2, 2, 12, {3, 4, 6, 7}, {}}, {2, 1, 13, {3, 4}, {}},
      {2, 0, 12, {5, 8}, {5, 8}},   {1, 0, 12, {5}, {5}},
  };
  for (const BackCase& c : cases) {
    g_nMachiningType = c.type;
    g_nRingStyle = c.ringStyle;
    for (int t : c.before) ASSERT_TRUE(AppendMeshOperation(doc, Record(t, "r")));
    RemoveRecordsOnBack(doc, c.step);
    std::vector<int> left;
    for (int i = 1; i <= doc.m_nMeshOps; ++i) left.push_back(doc.m_meshOps[static_cast<std::size_t>(i)].type);
    EXPECT_EQ(left, c.after) << "step " << c.step << " type " << c.type;
    // The call itself is the work: it empties the list so that the next case starts from no
    // records.
    while (RemoveLastMeshOperation(doc)) {
    }
  }
}

// Four face records and two rotary ones make 6. Back from 9 leaves 4, back from 12 leaves none,
// and back from 13 must cope with the empty list. The append results are ignored, so if Back
// removed nothing the second round would stop at the limit of nine and the count would show 9
// instead of 6.
TEST_F(MeshRecordTest, GoingBackAndForthNeverDuplicatesRecords) {
  g_nMachiningType = MACHINING_RING;
  g_nRingStyle = RING_TWO_FACES_FULL;
  auto faces = [&] {
    for (int t : {3, 4, 6, 7}) AppendMeshOperation(doc, Record(t, "face"));
  };
  auto rotary = [&] {
    for (int t : {5, 8}) AppendMeshOperation(doc, Record(t, "rot"));
  };
  faces();                       // 13 Next
  rotary();                      // 12 Next
  RemoveRecordsOnBack(doc, 9);   // 9 -> 12
  RemoveRecordsOnBack(doc, 12);  // 12 -> 13
  RemoveRecordsOnBack(doc, 13);  // 13 -> 11
  faces();
  rotary();
  EXPECT_EQ(doc.m_nMeshOps, 6);
}

// ---- Model step

TEST_F(WizardFixture, AFailedOrCancelledOpenKeepsTheModel) {
  // The result of Open tells whether there is a model to go on with, not whether a file was read:
  // a dismissed dialog gives false here and true once the band is loaded.
  EXPECT_FALSE(Open(""));  // dismissed, nothing loaded
  ASSERT_TRUE(Open(Fixture("band-binary.stl")));
  EXPECT_EQ(g_wizard.modelFileName, "band-binary");
  const std::size_t facets = doc.m_geometry.front()->m_entities.size();
  EXPECT_EQ(facets, 5616u);
  EXPECT_TRUE(Open(""));  // dismissed
  const std::string broken = dir.file("broken.stl");
  // The text breaks off inside a facet, after two of the three coordinates of a vertex, so the
  // reader fails part way through.
  testsupport::write_bytes(broken, "solid x\n facet normal 0 0 1\n outer loop\n vertex 1 2\n");
  messages.clear();
  EXPECT_TRUE(Open(broken));  // the read fails: the model stays, Next stays usable
  EXPECT_FALSE(messages.empty());
  EXPECT_EQ(doc.m_geometry.size(), 1u);
  EXPECT_EQ(doc.m_geometry.front()->m_entities.size(), facets);
  EXPECT_EQ(g_wizard.modelFileName, "band-binary");
  // A failed read must not leave the append flag raised, or the next file could be added to the
  // model instead of replacing it.
  EXPECT_EQ(g_bStlAppend, 0);
  EXPECT_TRUE(ModelStepNext(doc, kKaratoolWizard));
}

TEST_F(WizardFixture, NextWithoutAModelSaysSo) {
  EXPECT_FALSE(ModelStepNext(doc, kKaratoolWizard));
  ASSERT_EQ(messages.size(), 1u);
  // A recorded message is the text, a bar and the box flags; the part before the bar is compared.
  EXPECT_EQ(messages[0].substr(0, messages[0].find('|')), "Nessun file selezionato...");
}

// A model a kilometre from the origin would send the machine there: Next asks first,
// and stays on the step unless the user goes on.
TEST_F(WizardFixture, NextAsksBeforeGoingOnWithAModelFarFromTheOrigin) {
  ASSERT_TRUE(Open(Fixture("band-binary.stl")));
  g_units = UNITS_MM;
  const double width = doc.m_maxX - doc.m_minX;
  // Only the envelope is moved, not the vertices, since the distance is taken from the envelope.
  // It is the farthest bound that counts, hence 1000000 plus the width in the expected text.
  doc.m_minX = 1000000.0;
  doc.m_maxX = 1000000.0 + width;
  messages.clear();
  EXPECT_FALSE(ModelStepNext(doc, kKaratoolWizard));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0],
            win::format("Il modello si trova a %.3f mm dall'origine: la macchina dovrebbe spostarsi "
                        "fin lì.\nCentrare il modello nel passo di posizionamento. Proseguire comunque?|%u",
                        1000000.0 + width, win::MB_YESNO | win::MB_ICONWARNING));
  win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDYES; });
  EXPECT_TRUE(ModelStepNext(doc, kKaratoolWizard));
  // Within a metre nothing is asked; in inches the metre is 39.37 inches.
  messages.clear();
  doc.m_minX = -999.0;
  doc.m_maxX = 999.0;
  EXPECT_TRUE(ModelStepNext(doc, kKaratoolWizard));
  // The bounds stay the same and only their unit changes: 999 mm lies within a metre, 999 inches
  // is far beyond 39.37. ModelDistanceFromOrigin answers in the model's own unit, so it still
  // gives 999.
  g_units = UNITS_INCH;
  EXPECT_NEAR(ModelDistanceFromOrigin(doc), 999.0, 1e-9);
  win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned) {
    messages.push_back(std::string(text));
    return win::IDNO;
  });
  EXPECT_FALSE(ModelStepNext(doc, kKaratoolWizard));
  EXPECT_EQ(messages.size(), 1u);
}

// Leaving the tube stock step: a tube no wider than the ring, not a number or beyond
// any tube is refused, and so is a margin below 0 or wider than any cutter; a thin
// wall around the ring is asked about.
TEST_F(WizardFixture, TubeStockNextChecksTheTubeAgainstTheRing) {
  g_units = UNITS_MM;
  const std::string refused =
      "Errore: il \"Diametro tubo\" deve essere un numero maggiore del diametro esterno dell'anello (21.000 mm) e al "
      "massimo 300.000 mm.";
  const std::string margin = "Errore: il \"Margine\" deve essere un numero da 0 a 50.000 mm.";
  // An empty message means the values are accepted. With question set the user may still go on;
  // otherwise the message is a refusal.
  struct Case {
    const char* tube;
    const char* margin;
    std::string message;
    bool question;
  };
  // The ring is 21 wide, so a tube of 22 leaves (22 - 21) / 2 = 0.5 mm of wall and passes, while
  // 21.2 leaves 0.1 mm and is asked about. A tube of exactly 21 is refused, but both ends of the
  // margin's range, 0 and 50, are allowed. The text "nan" needs its own row because every ordered
  // comparison with NaN is false, so a plain range test would let it through.
  const Case cases[] = {
      {"33.0000", "0.1000", "", false},
      {"22.0000", "0.1000", "", false},  // a wall of 0.5 mm
      {"21.2", "0.1000",
       "Il \"Diametro tubo\" (21.200 mm) lascia solo 0.100 mm di materiale attorno all'anello (O.D. "
       "21.000 mm).\nProseguire comunque?",
       true},
      {"21.0", "0.1000", refused, false},
      {"18", "0.1000", refused, false},
      {"tubo", "0.1000", refused, false},
      {"1e9", "0.1000", refused, false},
      {"1e308", "0.1000", refused, false},
      {"33", "0", "", false},
      {"33", "50", "", false},
      {"33", "-5", margin, false},
      {"33", "1e308", margin, false},
      {"33", "0,1", margin, false},
      {"33", "nan", margin, false},
  };
  TubeStockForm form;
  TubeStockInit(form);
  form.outerDiameter = FieldText(21.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tube) + " " + c.margin);
    form.tubeDiameter = c.tube;
    form.margin = c.margin;
    const auto check = CheckTubeStock(form, kKaratoolWizard);
    EXPECT_EQ(check ? check->message : "", c.message);
    EXPECT_EQ(check && check->question, c.question);
  }
}

TEST_F(WizardFixture, StockSizesAreRefusedNamingTheField) {
  g_units = UNITS_MM;
  const std::string labels[3] = {kLabelLengthX, kLabelWidthY, kLabelOffsetX};
  const std::string positive = "Errore: \"%s\" deve essere un numero maggiore di 0 e al massimo 1000.000 mm.";
  const std::string offset = "Errore: \"Offset X\" deve essere un numero tra -1000.000 e 1000.000 mm.";
  // Puts the field's name into the expected text. The step shows the label as "Lunghezza(X):", but
  // the refusal quotes it without the colon.
  auto named = [&](const char* label) {
    std::string m = positive;
    return m.replace(m.find("%s"), 2, label);
  };
  struct Case {
    std::string length, width, third;
    bool thirdShown;
    std::string message;
  };
  // A length or width must be above 0 and may be exactly 1000; the offset may also be zero or
  // negative. Text that is not a number gets the same refusal as a number out of range.
  const Case cases[] = {
      {"22.0", "4.0", "0.0", true, ""},
      {"22.0", "4.0", "-12.5", true, ""},  // an offset may lie either way
      {"1000", "1000", "1000", true, ""},
      {"1000.5", "4.0", "0.0", true, named("Lunghezza(X)")},
      {"1e9", "4.0", "0.0", true, named("Lunghezza(X)")},
      {"22.0", "0", "0.0", true, named("Larghezza(Y)")},
      {"22.0", "largo", "0.0", true, named("Larghezza(Y)")},
      {"-5", "4.0", "0.0", true, named("Lunghezza(X)")},
      {"22.0", "4.0", "1e9", true, offset},
      {"22.0", "4.0", "1e9", false, ""},  // a hidden field is not read
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length + " " + c.width + " " + c.third);
    const auto refusal = CheckStockSizes(labels, {c.length, c.width, c.third}, c.thirdShown, kKaratoolWizard);
    EXPECT_EQ(refusal.value_or(""), c.message);
  }
  // A model in inches: the same bound in inches.
  g_units = UNITS_INCH;
  EXPECT_TRUE(CheckStockSizes(labels, {"39.5", "1.0", "0.0"}, true, kKaratoolWizard)
                  .has_value());  // a metre is 39.37 in
  EXPECT_FALSE(CheckStockSizes(labels, {"39.3", "1.0", "0.0"}, true, kKaratoolWizard).has_value());
}

TEST_F(WizardFixture, TheUnitRadiosConvertOnlyOnAChange) {
  g_units = UNITS_INCH;
  // A copy, because ChangeUnits rewrites the global settings in place.
  const CamSettings before = g_camSettings;
  const double startDist = doc.m_startDist;
  // The result is the factor applied to the lengths, and 0.0 means that no change took place; a
  // caller must not scale a model by it.
  EXPECT_EQ(ChangeUnits(doc, 0), 0.0);  // the unit in use: nothing
  EXPECT_DOUBLE_EQ(ChangeUnits(doc, 1), 25.4);
  EXPECT_EQ(ChangeUnits(doc, 1), 0.0);  // "Millimetri" twice converts once
  EXPECT_EQ(g_units, 1);
  const CamSettings& s = g_camSettings;
  struct Length {
    double now, was;
  };
  for (const Length& l : {Length{s.Tolerance, before.Tolerance},
                          {s.FixedClearHt, before.FixedClearHt},
                          {s.RotaryOffset, before.RotaryOffset},
                          {s.FinishStock, before.FinishStock},
                          {s.StepoverFine, before.StepoverFine},
                          {s.StepoverMedium, before.StepoverMedium},
                          {s.StepoverCourse, before.StepoverCourse},
                          {s.rasterStep, before.rasterStep},
                          {doc.m_startDist, startDist}})
    EXPECT_DOUBLE_EQ(l.now, l.was * 25.4);
  // Pixels per length go the other way from lengths: divided by 25.4 where the step is multiplied.
  // Degrees are an angle and stay as they are.
  EXPECT_DOUBLE_EQ(s.RasterPixs, before.RasterPixs / 25.4);
  EXPECT_EQ(s.Degrees, before.Degrees);
  EXPECT_NEAR(ChangeUnits(doc, 0), 1 / 25.4, 1e-15);
  EXPECT_NEAR(g_camSettings.FixedClearHt, before.FixedClearHt, 1e-12);
  EXPECT_EQ(ConvertModelQuestion(kKaratoolWizard, 1), "Convertire il modello in millimetri?");
}

// ---- Placement

TEST_F(WizardFixture, BadValuesAreRefusedAndNothingChanges) {
  ASSERT_TRUE(Open(Fixture("dome-binary.stl")));
  const auto vertices = ModelVertices();
  struct Case {
    int mode, nonUniform, axis;
    const char* text;
    bool message;
  };
  // A scale of 0 would flatten the model for good, so it is refused on any row in use. "9o" begins
  // with a digit, and reading just the 9 would turn the model by a wrong angle. The last row is
  // turned down without a message, as the Y row is not in use then.
  const Case cases[] = {
      {PLACE_SCALE, 0, 0, "0", true},    {PLACE_SCALE, 0, 0, "0.0000", true}, {PLACE_SCALE, 1, 2, "0", true},
      {PLACE_SCALE, 0, 0, "abc", true},  {PLACE_TURN, 0, 1, "9o", true},      {PLACE_MOVE, 0, 2, "", true},
      {PLACE_SCALE, 0, 1, "2.0", false},  // a uniform scale takes the X row alone
  };
  for (const Case& c : cases) {
    messages.clear();
    // The typed text has to go in last, since changing the mode fills the fields with that mode's
    // starting values.
    PlacementSetMode(placement, c.mode);
    placement.nonUniform = c.nonUniform;
    PlacementSetScaleFields(placement);
    (c.axis == 0 ? placement.x : c.axis == 1 ? placement.y : placement.z) = c.text;
    EXPECT_FALSE(PlacementApply(doc, placement, c.axis, kKaratoolWizard)) << c.text;
    EXPECT_EQ(messages.size(), c.message ? 1u : 0u) << c.text;
    // Exactly 0.0, with no tolerance: a refused value may not even rewrite the vertices with
    // rounding.
    EXPECT_EQ(testwizard::MaxDistance(ModelVertices(), vertices), 0.0) << c.text;
  }
}

// Each mode starts from values that change nothing, 1 for a scale and 0 for a move. The Y and Z
// rows open up only for a scale that differs by axis.
TEST_F(WizardFixture, ScaleModeFieldsFollowTheNonUniformCheck) {
  PlacementSetMode(placement, PLACE_SCALE);
  EXPECT_EQ(placement.x, "1.0000");
  EXPECT_EQ(placement.xLabel, "Scala");
  EXPECT_FALSE(placement.yzEnabled);
  EXPECT_FALSE(placement.centreEnabled);
  placement.nonUniform = 1;
  PlacementSetScaleFields(placement);
  EXPECT_EQ(placement.z, "1.0000");
  EXPECT_EQ(placement.xLabel, "Asse X");
  EXPECT_TRUE(placement.yzEnabled);
  PlacementSetMode(placement, PLACE_MOVE);
  EXPECT_EQ(placement.y, "0.0000");
  EXPECT_TRUE(placement.centreEnabled);
}

TEST_F(WizardFixture, TurningTwiceByNinetyTurnsHalfRoundAndCentringACentredModelMovesNothing) {
  ASSERT_TRUE(Open(Fixture("band-binary.stl")));
  const auto vertices = ModelVertices();
  Turn(0, 90.0);
  Turn(0, 90.0);
  auto turned = ModelVertices();
  // Two quarter turns about X take (x, y, z) to (x, -y, -z), so flipping both signs again must
  // give the starting vertices, within the rounding of floats.
  for (geo_point_3f& p : turned) p = {p.x, -p.y, -p.z};
  EXPECT_LT(testwizard::MaxDistance(turned, vertices), 1e-5);
  Turn(0, 180.0);
  const auto back = ModelVertices();
  // The third turn completes the full circle. The band's box is symmetric about the origin, so the
  // shift that centres it is zero but for rounding.
  CentreModel(doc);
  EXPECT_LT(testwizard::MaxDistance(ModelVertices(), back), 1e-5);
}

}  // namespace
