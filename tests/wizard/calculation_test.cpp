// The calculation step without its window: the passes of a run in record order with
// their entries and names, a cancelled pass putting the document back, the toolpath
// combo turning the model, Back, and the safe height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/mesh/mesh_drivers.h"
#include "engine/mesh/mesh_state.h"
#include "model/cam_settings.h"
#include "model/wizard_state.h"
#include "tests/wizard/passes_fixture.h"
#include "wizard/calculation.h"

namespace {

using namespace wizard;
using wizardtest::WizardFixture;

struct DocValues {
  SavedExtents extents;
  double floorZ, topZ;
  bool operator==(const DocValues& o) const { return extents == o.extents && floorZ == o.floorZ && topZ == o.topZ; }
};
DocValues ValuesOf(const CKaratoolDoc& doc) { return {SavedExtents::Of(doc), g_dFloorZ, g_dTopZ}; }

geo_point_3f FirstVertex(const CKaratoolDoc& doc) {
  return doc.m_geometry.front()->m_entities.front()->m_facet.vertex[0];
}

class CalculationTest : public WizardFixture {
 protected:
  void SetUp() override {
    WizardFixture::SetUp();
    Load("dome-binary.stl");
    ResetCalculationStep(state);
  }
  // A full ring with faces loaded and both tool steps shown, the face step's tool 1 a
  // 1 mm ball at a 0.5 stepover.
  void StartRingFaces() {
    g_nRingStyle = RING_TWO_FACES_FULL;
    LoadRingAlongX(MACHINING_RING);
    InitToolStep(face);
    InitToolStep(rotary);
    TakeTool(face, 1, wizardtest::BallTool("Sferica 1 mm", 0.5), doc.m_faceTool);
    face.stepover1 = "0.5";
  }
  CalculationState state;
  CalculationInputs inputs;
  wizard::ToolStepFields face = FaceToolStepDefaults(), rotary = RotaryToolStepDefaults();
};

TEST_F(CalculationTest, ThreeAxisWithoutRecordsLeavesHideToolpathAndNoNext) {
  EXPECT_FALSE(RunCalculation(doc, inputs, state));
  EXPECT_EQ(state.entries, std::vector<std::string>{"Hide Toolpath"});
  EXPECT_FALSE(state.nextEnabled);
  EXPECT_FALSE(state.comboEnabled);
  EXPECT_EQ(g_nPassNumber, 0);
}

TEST_F(CalculationTest, FrontAndBackWithTwoToolsGivesTheSidesInRecordOrder) {
  g_nSideMode = SIDE_FRONT_BACK;
  ChooseTools(2);
  const DocValues before = ValuesOf(doc);
  const geo_point_3f vertex = FirstVertex(doc);
  inputs.safeHeight = "12.5";
  ASSERT_TRUE(RunCalculation(doc, inputs, state));
  const std::vector<std::string> passes{"Percorso lato 1 - Ut. 1", "Percorso lato 1 - Ut. 2", "Percorso lato 2 - Ut. 1",
                                        "Percorso lato 2 - Ut. 2"};
  std::vector<std::string> entries{"Nascondi percorso"};
  entries.insert(entries.end(), passes.begin(), passes.end());
  EXPECT_EQ(state.entries, entries);
  EXPECT_EQ(ComputedPassNames(doc), passes);
  EXPECT_EQ(g_nPassNumber, 4);
  EXPECT_TRUE(state.nextEnabled && state.comboEnabled && !state.calculateEnabled);
  // The view shows the last pass cut on the model as it stands: side 1, tool 2.
  EXPECT_EQ(doc.m_bShowToolpath, 1);
  EXPECT_EQ(doc.m_nToolpathList, 2 + 4);
  EXPECT_EQ(state.selected, 2);
  EXPECT_DOUBLE_EQ(doc.m_clearanceZ, 12.5);
  for (int n = 1; n <= 4; ++n) {
    ASSERT_NE(doc.m_meshOps[static_cast<std::size_t>(n)].points, nullptr) << n;
    EXPECT_FALSE(doc.m_meshOps[static_cast<std::size_t>(n)].points->empty()) << n;
  }
  // Side 2 was cut on the dome turned over about X: its roughing lies on the plate's
  // bottom (now at z 0), side 1 reaches up to the dome's top.
  auto highest = [&](int n) {
    double z = -1e9;
    for (const RasterPoint& p : *doc.m_meshOps[static_cast<std::size_t>(n)].points) z = std::max(z, p.z);
    return z;
  };
  EXPECT_NEAR(highest(3), -before.extents.box.minZ, 1e-6);
  EXPECT_GT(highest(1), before.extents.box.maxZ - 0.5);
  EXPECT_TRUE(ValuesOf(doc) == before);
  EXPECT_TRUE(doc.m_workMesh.empty());
  EXPECT_EQ(FirstVertex(doc).z, vertex.z);
  // The roughing of side 2 ran last: its levels span the turned model, top to floor.
  EXPECT_DOUBLE_EQ(doc.m_roughOp.levelDepth, (before.extents.box.maxZ - before.extents.box.minZ) / 2);
  EXPECT_GE(cancelling.opened, 4);
  EXPECT_EQ(cancelling.closed, cancelling.opened);
}

// Side 2 turns side 1's working copy of the model over when its normals were not fixed;
// with fixed normals (fixing swaps vertices by the side's up) side 2 gets a fresh copy.
// Both roads cut every pass alike, so the turned copy is the fresh one.
TEST_F(CalculationTest, SideTwoOnSideOnesTurnedCopyCutsAsOnAFreshOne) {
  g_nSideMode = SIDE_FRONT_BACK;
  ChooseTools(2);
  auto points = [&](int fixNormals) {
    g_camSettings.FixSurfNormals = fixNormals;
    EXPECT_TRUE(RunCalculation(doc, inputs, state));
    std::vector<std::vector<double>> all;
    for (int n = 1; n <= 4; ++n) {
      all.emplace_back();
      for (const RasterPoint& p : *doc.m_meshOps[static_cast<std::size_t>(n)].points)
        all.back().insert(all.back().end(), {p.x, p.y, p.z, double(p.kind)});
    }
    EXPECT_TRUE(doc.m_workMesh.empty());
    return all;
  };
  const auto fresh = points(1);
  const auto turned = points(0);
  for (int n = 0; n < 4; ++n) {
    EXPECT_FALSE(fresh[std::size_t(n)].empty()) << n + 1;
    EXPECT_TRUE(turned[std::size_t(n)] == fresh[std::size_t(n)]) << "pass " << n + 1;
  }
}

// Side 2 is side 1 turned over, a rotation, which keeps every facet's outward side:
// the windings are worked out once for the whole run, on side 1's first pass. With
// fixed normals each side's copy is fixed by its own up and works its own out.
TEST_F(CalculationTest, FrontAndBackWorksOutTheWindingsOncePerCopy) {
  g_nSideMode = SIDE_FRONT_BACK;
  ChooseTools(2);
  for (const int fixNormals : {0, 1}) {
    g_camSettings.FixSurfNormals = fixNormals;
    ResetMeshEngineState();
    ASSERT_TRUE(RunCalculation(doc, inputs, state)) << fixNormals;
    EXPECT_EQ(g_meshEngine.orientations.computed(), fixNormals ? 2 : 1) << fixNormals;
  }
}

TEST_F(CalculationTest, ACancelledPassPutsTheDocumentBack) {
  const struct {
    const char* caption;
    int kept;  // records that keep their toolpath
  } cases[] = {
      {"Creazione percorso lato 1 - Ut. 1", 0},
      {"Creazione percorso lato 1 - Ut. 2", 1},
      {"Creazione percorso lato 2 - Ut. 1", 2},
      {"Creazione percorso lato 2 - Ut. 2", 3},
  };
  g_nSideMode = SIDE_FRONT_BACK;
  ChooseTools(2);
  const DocValues before = ValuesOf(doc);
  const geo_point_3f vertex = FirstVertex(doc);
  for (const auto& c : cases) {
    cancelling.cancelIn = c.caption;
    EXPECT_FALSE(RunCalculation(doc, inputs, state)) << c.caption;
    EXPECT_EQ(state.entries, std::vector<std::string>{"Hide Toolpath"});
    EXPECT_FALSE(state.nextEnabled);
    EXPECT_TRUE(state.calculateEnabled);
    EXPECT_EQ(g_nPassNumber, 0);
    EXPECT_EQ(doc.m_nToolpathList, 0);
    EXPECT_EQ(doc.m_bShowToolpath, 0);
    EXPECT_TRUE(ValuesOf(doc) == before) << c.caption;
    EXPECT_TRUE(doc.m_workMesh.empty());
    EXPECT_EQ(FirstVertex(doc).z, vertex.z);
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(doc.m_meshOps[static_cast<std::size_t>(n)].points != nullptr, n <= c.kept) << c.caption << " " << n;
  }
  // Running again after the failures computes every pass (and frees what it replaces).
  ASSERT_TRUE(RunCalculation(doc, inputs, state));
  EXPECT_EQ(state.entries.size(), 5u);
  EXPECT_TRUE(ValuesOf(doc) == before);
}

TEST_F(CalculationTest, TheComboTurnsTheModelForSideTwoAndBack) {
  g_nSideMode = SIDE_FRONT_BACK;
  ChooseTools(1);
  ASSERT_TRUE(RunCalculation(doc, inputs, state));
  ASSERT_EQ(state.entries.size(), 3u);
  const DocValues before = ValuesOf(doc);
  const geo_point_3f vertex = FirstVertex(doc);
  SelectToolpathEntry(doc, state, 2);
  EXPECT_EQ(doc.m_nToolpathList, 6);
  EXPECT_EQ(doc.m_bShowToolpath, 1);
  EXPECT_NEAR(FirstVertex(doc).z, -vertex.z, 1e-5);
  EXPECT_NEAR(FirstVertex(doc).y, -vertex.y, 1e-5);
  EXPECT_TRUE(ValuesOf(doc) == before);
  SelectToolpathEntry(doc, state, 1);
  EXPECT_NEAR(FirstVertex(doc).z, vertex.z, 1e-5);
  EXPECT_EQ(doc.m_nToolpathList, 5);
  SelectToolpathEntry(doc, state, 2);
  SelectToolpathEntry(doc, state, 0);
  EXPECT_NEAR(FirstVertex(doc).z, vertex.z, 1e-5);
  EXPECT_NEAR(FirstVertex(doc).x, vertex.x, 1e-5);
  EXPECT_EQ(doc.m_bShowToolpath, 0);
  EXPECT_EQ(doc.m_nToolpathList, 0);
  EXPECT_TRUE(ValuesOf(doc) == before);
}

TEST_F(CalculationTest, BackPutsTheExtentsBackAndRemovesTheRecords) {
  ChooseTools(2);
  const DocValues before = ValuesOf(doc);
  ASSERT_TRUE(RunCalculation(doc, inputs, state));
  SelectToolpathEntry(doc, state, 2);
  doc.m_maxZ += 3;  // something changed the extents since
  doc.m_stockRadius = 99;
  CalculationBack(doc, state);
  EXPECT_TRUE(ValuesOf(doc) == before);
  EXPECT_FALSE(state.extentsSaved);
  EXPECT_EQ(doc.m_nMeshOps, 0);
  EXPECT_EQ(doc.m_meshOps[1].points, nullptr);
  EXPECT_EQ(state.entries, std::vector<std::string>{"Nascondi percorso"});
  EXPECT_FALSE(state.comboEnabled);
  EXPECT_TRUE(state.calculateEnabled);
  EXPECT_EQ(doc.m_bShowToolpath, 0);
  EXPECT_EQ(doc.m_bShowModel, 1);
  // A second Back (the step shown again in between) has nothing saved to put back.
  doc.m_maxZ += 1;
  CalculationBack(doc, state);
  EXPECT_DOUBLE_EQ(doc.m_maxZ, before.extents.box.maxZ + 1);
}

TEST_F(CalculationTest, RotaryMillingGivesTheRotaryEntries) {
  LoadRingAlongX(MACHINING_ROTARY);
  ChooseTools(2, "1.0", "1.0", "1");
  ASSERT_TRUE(RunCalculation(doc, inputs, state));
  EXPECT_EQ(state.entries,
            (std::vector<std::string>{"Nascondi percorso", "Percorso rotativo - Ut. 1", "Percorso rotativo - Ut. 2"}));
  EXPECT_EQ(g_bNoAngleRange, 1);
  EXPECT_EQ(g_nPassNumber, 2);
  EXPECT_TRUE(doc.m_workMesh.empty());
}

TEST_F(CalculationTest, ThePlugInsTextsNameItsPasses) {
  g_nSideMode = SIDE_FRONT_BACK;
  ChooseTools(1);
  cancelling.cancelIn = "Creating Side 2 Toolpath - Tool 1";
  EXPECT_FALSE(RunCalculation(doc, inputs, state, kPlugInCalculationTexts));
  EXPECT_EQ(state.entries, std::vector<std::string>{"Hide Toolpath"});
  EXPECT_EQ(doc.m_meshOps[1].name, "Side 1 Toolpath - Tool 1");
  ASSERT_TRUE(RunCalculation(doc, inputs, state, kPlugInCalculationTexts));
  EXPECT_EQ(state.entries,
            (std::vector<std::string>{"Hide Toolpath", "Side 1 Toolpath - Tool 1", "Side 2 Toolpath - Tool 1"}));
}

// Everything the plug-in's passes write into its progress window, and their memory
// refusal, is English, for each kind of pass: 3-D sides, rotary, and ring faces,
// whose second face is the right one also when roughed. The tool steps' records run
// along X (column flag 0), so every sweep optimizes its rows.
struct PlugInTextsCase {
  const char* kind;
  int machiningType, sides, faceTools;  // faceTools 0: the rotary tool step's records
  std::set<std::string> shown;
};
void PrintTo(const PlugInTextsCase& c, std::ostream* os) { *os << c.kind; }
class PlugInPassTexts : public CalculationTest, public ::testing::WithParamInterface<PlugInTextsCase> {};

TEST_P(PlugInPassTexts, AreEnglishInTheWindowAndTheMemoryRefusal) {
  const PlugInTextsCase& c = GetParam();
  struct Shown : meshtest::RecordingProgress {
    void set_message(std::string_view m) override {
      RecordingProgress::set_message(m);
      if (!m.empty()) all.emplace(m);
    }
    std::set<std::string> all;
  } shown;
  if (c.machiningType == MACHINING_3D) {
    g_nSideMode = c.sides;
    ChooseTools(2);
  } else if (c.faceTools == 0) {
    LoadRingAlongX(c.machiningType);
    ChooseTools(2, "1.0", "1.0", "1");
  } else {
    g_nRingStyle = RING_TWO_FACES_FULL;
    LoadRingAlongX(c.machiningType);
    InitToolStep(face);
    InitToolStep(rotary);
    TakeTool(face, 1, wizardtest::BallTool("Ball 1 mm", 0.5), doc.m_faceTool);
    if (c.faceTools == 2) {
      ChooseTwoTools(face);
      TakeTool(face, 2, wizardtest::BallTool("Ball 0.6 mm", 0.3), doc.m_faceTool);
    }
    face.stepover1 = face.stepover2 = "0.5";
    ASSERT_GT(AppendFaceRecords(doc, face, rotary), 0);
  }
  SetProgressView(&shown);
  ASSERT_TRUE(RunCalculation(doc, inputs, state, kPlugInCalculationTexts));
  EXPECT_EQ(shown.all, c.shown);
  // A grid larger than any memory is refused in English.
  g_camSettings.RasterPixs = 1e300;
  EXPECT_FALSE(RunCalculation(doc, inputs, state, kPlugInCalculationTexts));
  // One message: the refusal, what the pass needs, its cause (the resolution) and the
  // remedy, every line the plug-in's.
  ASSERT_EQ(messages.size(), 1u);
  const std::string& refusal = messages[0];
  EXPECT_EQ(refusal.rfind(kPlugInCalculationTexts.pass.memoryRefused, 0), 0u) << refusal;
  EXPECT_NE(refusal.find("RasterPixs 1e+300: raise the step or lower the resolution."), std::string::npos) << refusal;
  EXPECT_TRUE(refusal.ends_with(kPlugInCalculationTexts.pass.memoryAddMemory)) << refusal;
  EXPECT_EQ(refusal.find("Memoria"), std::string::npos) << refusal;
  SetProgressView(&cancelling);
}

INSTANTIATE_TEST_SUITE_P(
    EveryPassKind, PlugInPassTexts,
    ::testing::Values(
        PlugInTextsCase{"ThreeAxisTwoSides",
                        MACHINING_3D,
                        SIDE_FRONT_BACK,
                        0,
                        {"Creating Side 1 Toolpath - Tool 1", "Creating Side 2 Toolpath - Tool 1",
                         "Creating Side 1 Toolpath - Tool 2", "Creating Side 2 Toolpath - Tool 2",
                         "Processing Roughing Levels...", "Optimizing toolpath...", "Bottoming toolpath..."}},
        PlugInTextsCase{"Rotary",
                        MACHINING_ROTARY,
                        SIDE_ONE,
                        0,
                        {"Creating Rotary Toolpath - Tool 1", "Creating Rotary Toolpath - Tool 2",
                         "Processing Roughing Levels...", "Optimizing toolpath...", "Bottoming toolpath..."}},
        PlugInTextsCase{"RingFacesRoughed",
                        MACHINING_RING,
                        SIDE_ONE,
                        1,
                        {"Creating Left Toolpath - Tool 1", "Creating Right Toolpath - Tool 1",
                         "Processing Roughing Levels...", "Optimizing toolpath..."}},
        PlugInTextsCase{"RingFacesRoughedAndFinished",
                        MACHINING_RING,
                        SIDE_ONE,
                        2,
                        {"Creating Left Toolpath - Tool 1", "Creating Right Toolpath - Tool 1",
                         "Creating Left Toolpath - Tool 2", "Creating Right Toolpath - Tool 2",
                         "Processing Roughing Levels...", "Optimizing toolpath...", "Bottoming toolpath..."}}),
    [](const ::testing::TestParamInfo<PlugInTextsCase>& info) { return std::string(info.param.kind); });

// A pass that comes out with nothing to cut (here the finishing, with the floor above
// the dome and nothing raised to it) is named when the run ends; the run itself
// succeeded and the roughing keeps its toolpath.
TEST_F(CalculationTest, APassWithNothingToCutIsNamedWhenTheRunEnds) {
  const struct {
    const CalculationTexts* texts;
    const char* message;
  } cases[] = {
      {&kProgramCalculationTexts,
       "Nessun movimento di taglio nei percorsi:\nPercorso lato 1 - Ut. 2\n"
       "Per questi percorsi non verrà scritto il file NC."},
      {&kPlugInCalculationTexts,
       "No cutting move in the toolpaths:\nSide 1 Toolpath - Tool 2\nNo NC file will be written for them."},
  };
  ChooseTools(2);
  for (const auto& c : cases) {
    messages.clear();
    g_bFillToFloor = 0;
    g_dFloorZ = doc.m_maxZ + 1;
    ASSERT_TRUE(RunCalculation(doc, inputs, state, *c.texts));
    EXPECT_TRUE(state.nextEnabled);
    EXPECT_EQ(messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(PassHasCuttingMoves(doc.m_meshOps[1]));
    EXPECT_FALSE(PassHasCuttingMoves(doc.m_meshOps[2]));
    // With the floor at the dome's foot both passes cut, and nothing is said.
    messages.clear();
    g_dFloorZ = doc.m_minZ;
    ASSERT_TRUE(RunCalculation(doc, inputs, state, *c.texts));
    EXPECT_TRUE(messages.empty());
  }
}

// Side 2 of face roughing duplicated from side 1: both records hold one toolpath,
// which a run after a cancelled one frees once (the sanitizer build sees leaks and
// double frees).
TEST_F(CalculationTest, ADuplicatedFaceIsFreedOnceWhenRunAgain) {
  StartRingFaces();
  ASSERT_EQ(AppendFaceRecords(doc, face, rotary), 2);
  rotary.stepover1 = "0.5";
  ASSERT_EQ(AppendRotaryRecords(doc, rotary), 1);
  inputs.duplicateSide = true;
  cancelling.cancelIn = "Creazione percorso rotativo - Ut. 1";
  EXPECT_FALSE(RunCalculation(doc, inputs, state));
  ASSERT_NE(doc.m_meshOps[1].points, nullptr);
  EXPECT_EQ(doc.m_meshOps[1].points, doc.m_meshOps[2].points);
  EXPECT_EQ(doc.m_meshOps[3].points, nullptr);
  ASSERT_TRUE(RunCalculation(doc, inputs, state));
  EXPECT_EQ(state.entries, (std::vector<std::string>{"Nascondi percorso", "Percorso lato 1 - Ut. 1",
                                                     "Percorso lato 2 - Ut. 1", "Percorso rotativo - Ut. 1"}));
  EXPECT_EQ(doc.m_meshOps[1].points, doc.m_meshOps[2].points);
  EXPECT_NE(doc.m_meshOps[3].points, nullptr);
}

// What the ring's drivers change stays in the wizard's state and the settings after
// the run: the last record and its caption, the floor and support thickness of face
// finishing without a core, its round stock and trimmed floor leads, and the
// subdivision angle the unwrap took (also when the unwrap is then refused).
TEST_F(CalculationTest, TheRunKeepsWhatTheRingDriversChanged) {
  StartRingFaces();
  ChooseTwoTools(face);
  TakeTool(face, 2, wizardtest::BallTool("Sferica 0.6 mm", 0.3), doc.m_faceTool);
  face.stepover2 = "0.5";
  ASSERT_EQ(AppendFaceRecords(doc, face, rotary), 4);
  g_bCoreAndSupports = 0;
  g_dSupportThickness = 0.7;
  g_bRectangularStock = 1;
  g_dFloorZ = -3;
  ASSERT_TRUE(RunCalculation(doc, inputs, state));
  EXPECT_EQ(g_nPassNumber, 4);
  EXPECT_EQ(g_strPassCaption, kRightSideCaption.text);
  EXPECT_EQ(g_dSupportThickness, 0.0);
  EXPECT_EQ(g_dFloorZ, 0.0);
  EXPECT_EQ(g_bRectangularStock, 0);
  EXPECT_EQ(g_bTrimFloorPoints, 1);

  g_camSettings.SubDivideMesh = 1;
  g_camSettings.Degrees = 0.005;
  g_meshEngine.maxUnwrappedFacets = 10;
  EXPECT_FALSE(RunCalculation(doc, inputs, state));
  EXPECT_EQ(messages.back(), kTooManyFacets.text);
  EXPECT_EQ(g_camSettings.Degrees, 0.5);
}

TEST_F(CalculationTest, ComputedSafeHeightByKindAndZeroChoice) {
  const struct {
    int useFixed, type, sides, choice;
    const char* height;
  } cases[] = {
      // start distance 2, maximum Z 8, floor 1, stock radius 12, fixed height 10: the
      // rotary and ring kinds clear the stock around the axis, not the model's top
      {0, 0, 0, 0, "2.0000"},  {0, 0, 0, 1, "9.0000"},  {0, 0, 0, 2, "10.0000"}, {0, 0, 1, 0, "10.0000"},
      {0, 1, 0, 0, "14.0000"}, {0, 2, 0, 1, "14.0000"}, {1, 0, 0, 1, "10.0000"}, {1, 2, 0, 0, "10.0000"},
  };
  for (const auto& c : cases) {
    SafeHeightBasis b{c.useFixed, 10.0, 2.0, 8.0, 1.0, 12.0, c.type, c.sides, c.choice};
    EXPECT_EQ(ComputedSafeHeight(b), c.height) << c.useFixed << c.type << c.sides << c.choice;
  }
}

TEST_F(CalculationTest, ATypedSafeHeightStaysUntilWhatItDependsOnChanges) {
  doc.m_startDist = 2;
  SafeHeightField field;
  const SafeHeightBasis basis = CurrentSafeHeightBasis(doc, 0);
  EXPECT_EQ(field.Refresh(basis, field.text()), "2.0000");
  // The user types; the step is painted (and shown again) any number of times.
  EXPECT_EQ(field.Refresh(basis, "7.5"), "7.5");
  EXPECT_EQ(field.Refresh(CurrentSafeHeightBasis(doc, 0), field.text()), "7.5");
  EXPECT_TRUE(field.typed());
  // The Z-zero choice changes: the computed height comes back.
  EXPECT_EQ(field.Refresh(CurrentSafeHeightBasis(doc, 2), field.text()),
            ComputedSafeHeight(CurrentSafeHeightBasis(doc, 2)));
  EXPECT_FALSE(field.typed());
  field.Refresh(CurrentSafeHeightBasis(doc, 2), "6");
  doc.m_maxZ += 1;  // the model moved
  EXPECT_EQ(field.Refresh(CurrentSafeHeightBasis(doc, 2), field.text()),
            ComputedSafeHeight(CurrentSafeHeightBasis(doc, 2)));
  field.Refresh(CurrentSafeHeightBasis(doc, 2), "6");
  g_camSettings.UseFixedClearHt = 1;  // the preferences changed
  EXPECT_EQ(field.Refresh(CurrentSafeHeightBasis(doc, 2), field.text()), "10.0000");
}

TEST_F(CalculationTest, ZOriginOfOneSidedMilling) {
  g_dFloorZ = 1.5;
  TakeZOrigin(doc, 0);
  EXPECT_DOUBLE_EQ(g_dZOrigin, doc.m_maxZ);
  TakeZOrigin(doc, 1);
  EXPECT_DOUBLE_EQ(g_dZOrigin, 1.5);
  TakeZOrigin(doc, 2);
  EXPECT_DOUBLE_EQ(g_dZOrigin, 0.0);
  g_nSideMode = SIDE_FRONT_BACK;
  TakeZOrigin(doc, 1);
  EXPECT_DOUBLE_EQ(g_dZOrigin, 0.0);
}

}  // namespace
