// Edge cases of the model, machining-type and stock steps.
#include <gtest/gtest.h>

#include "tests/model/mesh_helpers.h"
#include "tests/wizard/wizard_fixture.h"

namespace {

using testwizard::Fixture;
using testwizard::WizardFixture;

// The tolerance for extents and floors that come from the float corners of a box. Values typed as
// text or set as doubles are compared with `EXPECT_DOUBLE_EQ` instead.
constexpr double kFloat = 1e-4;

class EdgeCaseTest : public WizardFixture {
 protected:
  // A model of the given box in the drawing, measured.
  void Box(geo_point_3f lo, geo_point_3f hi) {
    // The old strokes are removed first, so a test can call this in a loop and measure only the
    // latest box. Building the display list also sets the document's extents, which the stock
    // steps read.
    DeleteStrokes(doc.m_geometry);
    doc.m_geometry.push_back(testmesh::box_stroke(lo, hi));
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  }
};

TEST_F(EdgeCaseTest, ASecondImportSetsTheModelLoadedFlagAgain) {
  ASSERT_TRUE(Open(Fixture("dome-binary.stl")));
  doc.m_rotX = 15;
  ASSERT_TRUE(ModelStepNext(doc, kKaratoolWizard));
  // Going on from the model step clears the flag and the rotation, so the second import has to set
  // the flag again by itself.
  EXPECT_EQ(doc.m_bModelLoaded, 0);
  EXPECT_EQ(doc.m_rotX, 0.0);
  ASSERT_TRUE(Open(Fixture("band-binary.stl")));  // added to the model
  EXPECT_EQ(doc.m_bModelLoaded, 1);
  // The second file joins the existing stroke instead of adding one, giving 2188 + 5616 = 7804
  // entities in it.
  EXPECT_EQ(doc.m_geometry.size(), 1u);
  EXPECT_EQ(doc.m_geometry.front()->m_entities.size(), 2188u + 5616u);
}

TEST_F(EdgeCaseTest, RingThenThreeAxisMillingGivesTheRectangularStockBack) {
  MachiningTypeInit(typeForm);
  ChooseMachiningType(typeForm, MACHINING_RING, ring);
  EXPECT_TRUE(typeForm.ringStylesEnabled);
  EXPECT_FALSE(typeForm.sidesEnabled);
  // Choosing the ring turns the rectangular stock off as a side effect on a global, so changing
  // the type back has to turn it on again.
  EXPECT_EQ(g_bRectangularStock, 0);
  ChooseRingStyle(typeForm, RING_TWO_FACES_PARTIAL);
  EXPECT_EQ(typeForm.picture, kPictureRingPartial);
  ChooseMachiningType(typeForm, MACHINING_3D, ring);
  EXPECT_FALSE(typeForm.ringStylesEnabled);
  EXPECT_TRUE(typeForm.sidesEnabled);
  EXPECT_EQ(g_bRectangularStock, 1);
  EXPECT_EQ(typeForm.picture, kPicture3D);
  // The ring style the radios hold stays for the Next.
  ChooseMachiningType(typeForm, MACHINING_RING, ring);
  EXPECT_EQ(typeForm.picture, kPictureRingPartial);
}

TEST_F(EdgeCaseTest, ARingWarningOnlyWhenItsXExtentIsTheLargerOne) {
  struct Case {
    geo_point_3f lo, hi;
    bool warned;
  };
  // The warning needs X to be strictly larger than Y or Z, and one of them is enough: extents of
  // 20, 20 and 4 warn although X equals Y, while 10, 10 and 20 do not.
  const Case cases[] = {
      {{-5, -5, -10}, {5, 5, 10}, false},  // X equals Y
      {{-2, -10, -10}, {2, 10, 10}, false},
      {{-10, -10, -2}, {10, 10, 2}, true},  // larger than Z
      {{-10, -2, -10}, {10, 2, 10}, true},  // larger than Y
  };
  for (const Case& c : cases) {
    Box(c.lo, c.hi);
    MachiningTypeInit(typeForm);
    ChooseMachiningType(typeForm, MACHINING_RING, ring);
    EXPECT_EQ(MachiningTypeStepNext(doc, typeForm).ringNotAligned, c.warned) << c.hi.x << " " << c.hi.y;
  }
}

TEST_F(EdgeCaseTest, WholeModelDepthOnlyRaisesTheFloorToTheModelsBottom) {
  Box({-10, -10, -3}, {10, 10, 5});
  ChooseType(MACHINING_3D);
  BlockStockInit(doc, block);
  struct Case {
    double floorBefore, floorAfter;
  };
  for (const Case& c : {Case{-8.0, -3.0}, Case{1.0, 1.0}, Case{-3.0, -3.0}}) {
    g_dFloorZ = c.floorBefore;
    BlockStockApply(doc, block);
    EXPECT_NEAR(g_dFloorZ, c.floorAfter, kFloat) << c.floorBefore;
    // Apply and Next each raise the floor on their own, so it is put back in between; otherwise
    // Next would start from a floor that is already raised.
    g_dFloorZ = c.floorBefore;
    BlockStockNext(doc, block, calculation);
    EXPECT_NEAR(g_dFloorZ, c.floorAfter, kFloat) << c.floorBefore;
  }
  // A typed base is taken as it is, without regard to the model's bottom at -3.
  block.baseHeight = "-1.5";
  BlockStockSetDepthMode(block, DEPTH_TYPED_BASE);
  EXPECT_TRUE(block.baseEnabled);
  BlockStockNext(doc, block, calculation);
  EXPECT_DOUBLE_EQ(g_dFloorZ, -1.5);
}

TEST_F(EdgeCaseTest, ACylinderInThreeAxisMillingIsSquareAboutTheOrigin) {
  Box({2, 3, 0}, {12, 9, 4});
  ChooseType(MACHINING_3D);
  BlockStockInit(doc, block);
  // The radius is set by hand to a value the box does not give, which shows that the length is
  // twice the radius, 15, and that the extents become -7.5 to 7.5 about the origin although the
  // box lies to one side of it.
  doc.m_stockRadius = 7.5;
  block.rectangular = 0;
  BlockStockRectangular(doc, block);
  EXPECT_EQ(block.label1, "Diametro max.:");
  EXPECT_EQ(block.length, "15.0000");
  EXPECT_EQ(block.width, "4.0000");  // the Z extent
  EXPECT_FALSE(block.heightShown);
  for (double v : {doc.m_minX, doc.m_minY}) EXPECT_DOUBLE_EQ(v, -7.5);
  for (double v : {doc.m_maxX, doc.m_maxY}) EXPECT_DOUBLE_EQ(v, 7.5);
  EXPECT_EQ(g_bRectangularStock, 0);
}

TEST_F(EdgeCaseTest, ABlockSmallerThanTheModelShrinksAboutItsCentre) {
  Box({-10, -6, 0}, {10, 6, 8});
  ChooseType(MACHINING_3D);
  BlockStockInit(doc, block);
  block.length = "4";
  block.width = "2";
  block.height = "1";
  BlockStockApply(doc, block);
  EXPECT_NEAR(doc.m_minX, -2, kFloat);
  EXPECT_NEAR(doc.m_maxX, 2, kFloat);
  EXPECT_NEAR(doc.m_minY, -1, kFloat);
  EXPECT_NEAR(doc.m_maxY, 1, kFloat);
  // The box is centred on Z = 4, so a height of 1 leaves 3.5 to 4.5. The sides shrink in the same
  // way about 0.
  EXPECT_NEAR(doc.m_minZ, 3.5, kFloat);
  EXPECT_NEAR(doc.m_maxZ, 4.5, kFloat);
}

TEST_F(EdgeCaseTest, ATubeNarrowerThanTheRingIsTakenAsTyped) {
  tube.tubeDiameter = "10.0";
  tube.margin = "0.5";
  tube.thickness = "4.0000";
  EXPECT_EQ(TubeStockNext(doc, tube, calculation), 12);
  // Half the typed diameter, 10 / 2, with no regard to the size of any ring. The stock width of 5
  // below is the typed thickness of 4 plus twice the margin of 0.5.
  EXPECT_DOUBLE_EQ(g_dRotaryRadius, 5.0);
  EXPECT_DOUBLE_EQ(g_dStockWidth, 5.0);
  EXPECT_DOUBLE_EQ(g_camSettings.RotaryOffset, 0.5);
}

TEST_F(EdgeCaseTest, ClearingNoCoreSetsTheInnerDiameterBackToTen) {
  ring.coreAndSupports = 1;
  ring.noCore = 1;
  RingStockNoCore(doc, ring);
  EXPECT_EQ(ring.coreFileName, "Nessuno");
  EXPECT_TRUE(g_strCoreFile.none);
  EXPECT_FALSE(ring.coreFileEnabled);
  // Both the text and the radius are moved away from the default, so that the return to 10.0 and
  // 5.0 can be seen.
  ring.innerDiameter = "18.0000";
  doc.m_stockRadius2 = 9.0;
  ring.noCore = 0;
  RingStockNoCore(doc, ring);
  EXPECT_EQ(ring.innerDiameter, "10.0");
  EXPECT_DOUBLE_EQ(doc.m_stockRadius2, 5.0);
  EXPECT_TRUE(ring.coreFileEnabled);
}

TEST_F(EdgeCaseTest, TheCoreCheckEnablesItsControlsAndClearedRemovesTheStroke) {
  Box({-10, -10, -2}, {10, 10, 2});
  // The ring settings are written straight to the globals, since this test does not go through the
  // machining-type step.
  g_nMachiningType = MACHINING_RING;
  g_nRingStyle = RING_TWO_FACES_PARTIAL;
  g_bRectangularStock = 0;
  ring.length = "24";
  ring.width = "4";
  ring.height = "0";
  ring.coreAndSupports = 1;
  RingStockCoreCheck(doc, ring);
  EXPECT_TRUE(ring.supportsEnabled);
  EXPECT_TRUE(ring.countEnabled);
  // The stock faces give 64 facets, the number left once the check is cleared, so the other 48
  // come from the core and its supports.
  EXPECT_EQ(GeneratedFacets(), 64u + 48u);
  ring.coreAndSupports = 0;
  RingStockCoreCheck(doc, ring);  // the stock faces alone
  EXPECT_FALSE(ring.supportsEnabled);
  EXPECT_EQ(GeneratedFacets(), 64u);
  // A block takes four supports whatever the count says.
  ring.coreAndSupports = 1;
  ring.rectangular = 1;
  RingStockRectangular(doc, ring);
  EXPECT_FALSE(ring.countEnabled);
  // The block's faces take 4 facets and each of the four supports 8, 36 in all.
  EXPECT_EQ(GeneratedFacets(), 4u + 4 * 8u);
  EXPECT_EQ(ring.applied, 0);
}

}  // namespace
