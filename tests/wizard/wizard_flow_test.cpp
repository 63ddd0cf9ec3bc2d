// The road 1 -> 3 -> 2 -> stock step for every machining kind on the fixture rings:
// the globals, the envelope, the generated stroke, the orientation and the lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/win/profile.h"
#include "tests/wizard/wizard_fixture.h"

namespace {

using testwizard::Fixture;
using testwizard::MaxDistance;
using testwizard::WizardFixture;

constexpr double kFloat = 1e-4;  // facets are floats

// The band of the fixtures (outer radius 10.45, width 4 along Z) lying with its axis
// along X, as ring and rotary milling want it.
class RingFlowTest : public WizardFixture {
 protected:
  void OpenBandAlongX() {
    ASSERT_TRUE(Open(Fixture("band-binary.stl")));
    ASSERT_TRUE(ModelStepNext(doc, kKaratoolWizard));
    Turn(1, 90.0);
  }
};

TEST_F(WizardFixture, MillingInThreeAxesLeadsToTheBlockStock) {
  ASSERT_TRUE(Open(Fixture("dome-binary.stl")));
  ASSERT_TRUE(ModelStepNext(doc, kKaratoolWizard));
  const MachiningTypeNext typeNext = ChooseType(MACHINING_3D);
  EXPECT_EQ(typeNext.placementPicture, kPicturePlacement3D);
  EXPECT_FALSE(typeNext.ringNotAligned);
  EXPECT_EQ(g_bRectangularStock, 1);
  EXPECT_EQ(PlaceNext(), 4);
  // The dome: x, y -10..10, z 0..8.9916; the block is its box.
  EXPECT_EQ(block.label1, "Lunghezza(X):");
  EXPECT_EQ(block.length, "20.0000");
  EXPECT_EQ(block.width, "20.0000");
  EXPECT_EQ(block.height, "8.9916");
  EXPECT_TRUE(block.depthShown);
  EXPECT_TRUE(calculation.zZeroShown);
  EXPECT_NEAR(doc.m_minX, -10, kFloat);
  EXPECT_NEAR(doc.m_maxZ, 8.9916, kFloat);
  EXPECT_EQ(doc.m_bShowStock, 1);
  EXPECT_NEAR(g_dTopZ, 8.9916, kFloat);
  EXPECT_NEAR(g_dFloorZ, 0.0, kFloat);
  EXPECT_EQ(calculation.safeHeight, FieldText(doc.m_startDist + doc.m_maxZ));
  EXPECT_DOUBLE_EQ(doc.m_clearanceZ, FieldValue(calculation.safeHeight));
  for (int id : {LIST_MODEL, LIST_MODEL_BOX, LIST_ENVELOPE, LIST_STOCK}) EXPECT_NE(g_displayLists.find(id), nullptr);

  // A larger block grows about the centre; the upper half sets the floor half way.
  block.length = "30.0";
  block.height = "10.0";
  BlockStockSetDepthMode(block, DEPTH_UPPER_HALF);
  BlockStockApply(doc, block);
  EXPECT_NEAR(doc.m_minX, -15, kFloat);
  EXPECT_NEAR(doc.m_maxX, 15, kFloat);
  EXPECT_NEAR(doc.m_maxZ - doc.m_minZ, 10, kFloat);
  EXPECT_EQ(BlockStockNext(doc, block, calculation), 12);
  EXPECT_NEAR(g_dFloorZ, (doc.m_minZ + doc.m_maxZ) / 2, 1e-9);
  EXPECT_DOUBLE_EQ(g_dStockWidth, 20.0);
  EXPECT_DOUBLE_EQ(g_dRotaryRadius, 15.0);
}

TEST_F(WizardFixture, TheHeightRangeIsTakenOnceAfterTheMachiningType) {
  ASSERT_TRUE(Open(Fixture("dome-binary.stl")));
  ChooseType(MACHINING_3D);
  ASSERT_EQ(PlaceNext(), 4);
  const double top = g_dTopZ;
  Turn(0, 180.0);  // back in step 2 (2 -> 4 -> 2) the model is turned upside down
  PlaceNext();
  EXPECT_EQ(g_dTopZ, top);
  EXPECT_EQ(PlacementBack(placement), 3);  // 2 -> 3 -> 2: taken again
  ChooseType(MACHINING_3D);
  PlaceNext();
  EXPECT_NEAR(g_dTopZ, 0.0, kFloat);
  EXPECT_NEAR(g_dFloorZ, -8.9916, kFloat);
  // Another document: the first Next measures its model, not the one before.
  doc.OnNewDocument();
  PlacementInit(placement);
  ASSERT_TRUE(Open(Fixture("band-binary.stl")));
  ChooseType(MACHINING_3D);
  PlaceNext();
  EXPECT_NEAR(g_dTopZ, 2.0, kFloat);
  EXPECT_NEAR(g_dFloorZ, -2.0, kFloat);
}

TEST_F(RingFlowTest, RotaryMillingLeadsToTheCylinderStock) {
  OpenBandAlongX();
  const MachiningTypeNext typeNext = ChooseType(MACHINING_ROTARY);
  EXPECT_EQ(typeNext.placementPicture, kPicturePlacementOther);
  EXPECT_EQ(g_bRectangularStock, 0);
  EXPECT_EQ(PlaceNext(), 4);
  EXPECT_EQ(block.label1, "Diametro max.:");
  EXPECT_NEAR(FieldValue(block.length), 20.9, 0.01);  // twice the radius about X
  EXPECT_EQ(block.width, "4.0000");
  EXPECT_EQ(block.height, "0.0000");
  EXPECT_FALSE(block.rectangularShown);
  EXPECT_FALSE(block.depthShown);
  EXPECT_FALSE(calculation.zZeroShown);
  EXPECT_EQ(BlockStockNext(doc, block, calculation), 12);
  EXPECT_DOUBLE_EQ(g_dRotaryRadius, FieldValue(block.length) / 2);
  EXPECT_DOUBLE_EQ(g_dStockWidth, 4.0);
  const DisplayListRecord* stock = g_displayLists.find(LIST_STOCK);
  ASSERT_NE(stock, nullptr);
  EXPECT_FALSE(stock->empty());
}

TEST_F(RingFlowTest, RingRotaryOnlyLeadsToTheTubeStock) {
  OpenBandAlongX();
  ChooseType(MACHINING_RING, RING_ROTARY_ONLY);
  EXPECT_EQ(PlaceNext(), 14);
  EXPECT_NEAR(FieldValue(tube.outerDiameter), 20.9, 0.01);
  EXPECT_EQ(tube.thickness, "4.0000");
  EXPECT_EQ(tube.tubeDiameter, "33.0000");
  EXPECT_EQ(doc.m_stockRadius2, 0.0);
  // Supports: sectors inside a tube of inner diameter 19, then off again.
  tube.useSupports = 1;
  TubeStockSupports(doc, tube);
  EXPECT_TRUE(tube.supportsEnabled);
  EXPECT_EQ(doc.m_geometry.size(), 2u);
  EXPECT_GT(GeneratedFacets(), 0u);
  TubeStockApply(doc, tube);  // rebuilt, not doubled
  const std::size_t once = GeneratedFacets();
  TubeStockApply(doc, tube);
  EXPECT_EQ(GeneratedFacets(), once);
  tube.useSupports = 0;
  TubeStockSupports(doc, tube);
  EXPECT_EQ(doc.m_geometry.size(), 1u);
  // The placement step put the rapids above the ring; they must clear the tube.
  EXPECT_EQ(TubeStockNext(doc, tube, calculation), 12);
  EXPECT_DOUBLE_EQ(g_dRotaryRadius, 16.5);
  EXPECT_EQ(calculation.safeHeight, FieldText(doc.m_startDist + 16.5));
  EXPECT_DOUBLE_EQ(doc.m_clearanceZ, doc.m_startDist + 16.5);
  EXPECT_DOUBLE_EQ(g_dStockWidth, 4.0 + 2 * g_camSettings.RotaryOffset);
}

struct TwoSidedCase {
  int ringStyle;
  bool coreFile;          // "CoreFile" names the core of the fixtures
  std::size_t generated;  // facets of the generated stroke
  const char* innerDiameter;
};

TEST_F(RingFlowTest, TwoSidedRingsStandUprightInTheirStockAndTurnBack) {
  // Ring style 1 never opens a core file; style 2 opens the one of the settings.
  // Generated: 64 disc facets and 6 supports of 8 facets, plus the core's 380.
  const TwoSidedCase cases[] = {
      {1, true, 64 + 48, "18.0000"},
      {2, true, 380 + 64 + 48, "10.0000"},
      {2, false, 64 + 48, "10.0000"},
  };
  for (const TwoSidedCase& c : cases) {
    SCOPED_TRACE(c.ringStyle);
    doc.OnNewDocument();
    PlacementSetMode(placement, PLACE_TURN);
    placement.heightTaken = 0;
    win::profile_write_string(CamSettingsPath(), "PARAMETERS", "CoreFile",
                              c.coreFile ? Fixture("core-id17.stl") : "None");
    OpenBandAlongX();
    const auto lying = ModelVertices();
    const MachiningTypeNext typeNext = ChooseType(MACHINING_RING, c.ringStyle);
    EXPECT_FALSE(typeNext.ringNotAligned);
    EXPECT_EQ(typeNext.angleFieldsShown, c.ringStyle == 1);
    EXPECT_TRUE(typeNext.duplicateSideShown);
    EXPECT_EQ(PlaceNext(), 11);
    EXPECT_EQ(ring.rectangular, 0);
    EXPECT_EQ(ring.label3, "Offset X:");
    EXPECT_EQ(ring.innerDiameter, c.innerDiameter);
    EXPECT_EQ(ring.coreAndSupports, 1);
    EXPECT_EQ(ring.noCore, c.ringStyle == 1 ? 1 : 0);
    EXPECT_EQ(g_strCoreFile.none, c.ringStyle == 1 || !c.coreFile);
    EXPECT_EQ(ring.coreFileName, c.ringStyle == 2 && c.coreFile ? "core-id17.stl" : "Nessuno");
    // Upright: the ring axis is Z, the ring spans x, y +-10.45 and z +-2.
    EXPECT_NEAR(doc.m_maxZ, 2.0, kFloat);
    EXPECT_NEAR(doc.m_minZ, -2.0, kFloat);
    EXPECT_NEAR(doc.m_maxX, 10.45, 0.01);
    ASSERT_EQ(doc.m_geometry.size(), 2u);
    EXPECT_EQ(GeneratedFacets(), c.generated);
    EXPECT_EQ(ring.applied, 1);
    EXPECT_NEAR(g_dStockTopZ, 2.0, kFloat);
    EXPECT_EQ(ring.width, "4.0000");

    // Back and Next again: the generated stroke is rebuilt, never doubled, and the
    // model lies as before.
    EXPECT_EQ(RingStockBack(doc, ring), 2);
    EXPECT_EQ(doc.m_geometry.size(), 1u);
    EXPECT_LT(MaxDistance(ModelVertices(), lying), 1e-9);
    EXPECT_EQ(PlaceNext(), 11);
    EXPECT_EQ(doc.m_geometry.size(), 2u);
    EXPECT_EQ(GeneratedFacets(), c.generated);
    RingStockApply(doc, ring);
    EXPECT_EQ(GeneratedFacets(), c.generated);

    // Next turns the model back; the tool steps' Back turns it upright again and
    // applies the stock once more.
    EXPECT_EQ(RingStockNext(doc, ring, calculation), 13);
    EXPECT_LT(MaxDistance(ModelVertices(), lying), 1e-9);
    EXPECT_EQ(g_bCoreAndSupports, 1);
    EXPECT_DOUBLE_EQ(g_dSupportThickness, 1.0);
    EXPECT_DOUBLE_EQ(g_dStockWidth, 4.0);
    EXPECT_NEAR(g_dRotaryRadius, 10.45, 0.01);
    EXPECT_EQ(calculation.angleFieldsShown, c.ringStyle == 1);
    EXPECT_EQ(FaceToolsBack(doc, ring), 11);
    EXPECT_EQ(doc.m_geometry.size(), 2u);
    EXPECT_EQ(GeneratedFacets(), c.generated);
    RingStockNext(doc, ring, calculation);
    EXPECT_LT(MaxDistance(ModelVertices(), lying), 1e-9);
    for (int id : {LIST_MODEL, LIST_MODEL_BOX, LIST_ENVELOPE, LIST_STOCK}) EXPECT_NE(g_displayLists.find(id), nullptr);
  }
}

TEST_F(RingFlowTest, NoCoreTextsAllMeanNoCore) {
  for (const char* text : {"Nessuno", "None", ""}) {
    SCOPED_TRACE(text);
    doc.OnNewDocument();
    placement.heightTaken = 0;
    win::profile_write_string(CamSettingsPath(), "PARAMETERS", "CoreFile", text);
    OpenBandAlongX();
    ChooseType(MACHINING_RING, RING_TWO_FACES_FULL);
    messages.clear();
    ASSERT_EQ(PlaceNext(), 11);
    EXPECT_TRUE(g_strCoreFile.none);
    EXPECT_TRUE(messages.empty());  // no core file was tried
    EXPECT_EQ(GeneratedFacets(), 64u + 48u);
  }
}

TEST_F(RingFlowTest, TheFixtureIsCompiledWhenShownAndAMissingFileSaysSoOnce) {
  OpenBandAlongX();
  ChooseType(MACHINING_RING, RING_TWO_FACES_FULL);
  ASSERT_EQ(PlaceNext(), 11);
  const auto lists = g_displayLists.generations();
  hooks.calls.clear();
  messages.clear();
  ring.showFixture = 1;
  EXPECT_FALSE(RingStockShowFixture(doc, ring, kKaratoolWizard));
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(ring.fixtureLoaded, 0);
  EXPECT_EQ(g_bShowFixture, 0);
  EXPECT_EQ(g_displayLists.generations(), lists);
  EXPECT_TRUE(hooks.calls.empty());  // the views stay as they were
  EXPECT_TRUE(doc.m_fixture.empty());
  EXPECT_EQ(g_wizard.modelFileName, "band-binary");

  std::filesystem::copy_file(Fixture("3-SidedFixSTL.stl"), folder.file("3-SidedFixSTL.stl"));
  ring.showFixture = 1;
  ASSERT_TRUE(RingStockShowFixture(doc, ring, kKaratoolWizard));  // a second click tries again
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(ring.fixtureLoaded, 1);
  EXPECT_EQ(g_bShowFixture, 1);
  EXPECT_EQ(doc.m_fixture.size(), 1u);
  EXPECT_EQ(doc.m_fixture.front()->m_entities.size(), 272u);
  EXPECT_EQ(g_wizard.modelFileName, "band-binary");
  const std::uint64_t first = g_displayLists.generation(LIST_FIXTURE);
  EXPECT_NE(first, 0u);
  ring.showFixture = 0;
  RingStockShowFixture(doc, ring, kKaratoolWizard);
  EXPECT_EQ(g_bShowFixture, 0);
  ring.showFixture = 1;
  ASSERT_TRUE(RingStockShowFixture(doc, ring, kKaratoolWizard));  // compiled again, read once
  EXPECT_GT(g_displayLists.generation(LIST_FIXTURE), first);
  EXPECT_EQ(doc.m_fixture.size(), 1u);
  // Next hides it again.
  RingStockNext(doc, ring, calculation);
  EXPECT_EQ(ring.showFixture, 0);
  EXPECT_EQ(g_bShowFixture, 0);
}

TEST_F(RingFlowTest, ANewDocumentAfterARingJobStartsAtThreeAxisMilling) {
  OpenBandAlongX();
  ChooseType(MACHINING_RING, RING_TWO_FACES_PARTIAL);
  PlaceNext();
  g_bTwoTools = 1;
  g_nDepthMode = DEPTH_TYPED_BASE;
  hooks.calls.clear();
  doc.OnNewDocument();
  EXPECT_EQ(g_nMachiningType, 0);
  EXPECT_EQ(g_nRingStyle, 0);
  EXPECT_EQ(g_bRectangularStock, 1);
  EXPECT_EQ(g_bTwoTools, 0);
  EXPECT_EQ(g_nDepthMode, 0);
  EXPECT_EQ(g_dTopZ, 0.0);
  EXPECT_EQ(g_bRoughBezel, 1);
  EXPECT_EQ(hooks.calls.back(), "show_step_view 1");
}

TEST_F(RingFlowTest, ARingLyingAlongYIsWarnedAbout) {
  ASSERT_TRUE(Open(Fixture("band-binary.stl")));
  Turn(0, 90.0);  // axis along Y: X extent 20.9 exceeds the Z extent 4
  EXPECT_TRUE(ChooseType(MACHINING_RING, RING_ROTARY_ONLY).ringNotAligned);
  EXPECT_FALSE(ChooseType(MACHINING_3D).ringNotAligned);  // only ring milling warns
}

}  // namespace
