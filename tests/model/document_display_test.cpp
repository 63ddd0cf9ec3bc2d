// The document's display lists and generated meshes: what it hands the builders and
// what it does with their results.
#include <gtest/gtest.h>

#include "platform/win/display_lists.h"
#include "model/document.h"
#include "tests/model/document_recorder.h"
#include "tests/model/mesh_helpers.h"

namespace {

using namespace testdoc;

class DocumentDisplayTest : public DocumentFixture {
 protected:
  // The base fixture installs the recording hooks first, so whatever the new document calls lands
  // in hooks. The display lists are global and outlive a test, hence the clearing on both sides.
  void SetUp() override {
    DocumentFixture::SetUp();
    g_displayLists.clear();
    doc = std::make_unique<CKaratoolDoc>();
  }
  void TearDown() override {
    // The document must go while the hooks are still installed, because the base TearDown takes
    // them away.
    doc.reset();
    g_displayLists.clear();
    DocumentFixture::TearDown();
  }
  std::unique_ptr<CKaratoolDoc> doc;
};

// The box spans 4 - (-1) = 5, 6 - (-2) = 8 and 8 - (-3) = 11, the three sizes shown. The radius
// about X comes from the largest distances from the axis, 6 in Y and 8 in Z, which gives 10.
TEST_F(DocumentDisplayTest, ModelListMeasuresTheModelAndRefreshesWhatDependsOnIt) {
  doc->m_geometry.push_back(testmesh::box_stroke({-1, -2, -3}, {4, 6, 8}));
  g_nMachiningType = MACHINING_ROTARY;
  doc->BuildModelDisplayList(LIST_MODEL, doc->m_geometry);
  EXPECT_EQ(hooks.calls,
            (std::vector<std::string>{"show_model_size X: 5.0000 Y: 8.0000 Z: 11.0000", "fit_standard_views"}));
  EXPECT_EQ(doc->m_minX, -1);
  EXPECT_EQ(doc->m_maxZ, 8);
  EXPECT_DOUBLE_EQ(doc->m_stockRadius, std::hypot(6.0, 8.0));  // about X
  for (int id : {LIST_MODEL, LIST_MODEL_BOX, LIST_ENVELOPE, LIST_STOCK}) EXPECT_NE(g_displayLists.find(id), nullptr);
  // The stock lies along X at the measured radius.
  const DisplayListRecord& stock = *g_displayLists.find(LIST_STOCK);
  // List vertices are floats, so the radius is compared with a tolerance.
  EXPECT_NEAR(std::hypot(stock.vertices[0].y, stock.vertices[0].z), 10.0, 1e-5);
  EXPECT_EQ(stock.vertices[0].x, -1);
}

TEST_F(DocumentDisplayTest, EmptyModelLeavesTheExtentsAndTheViewAlone) {
  doc->SetExtents(1, 2, 3, 4, 5, 6, 7);
  // SetExtents itself refits the views, so its call is dropped before the empty build is checked.
  hooks.calls.clear();
  doc->BuildModelDisplayList(LIST_MODEL, doc->m_geometry);
  EXPECT_TRUE(hooks.calls.empty());
  EXPECT_EQ(doc->m_minX, 1);
  EXPECT_EQ(doc->m_maxZ, 6);
  EXPECT_EQ(doc->m_stockRadius, 7);
}

TEST_F(DocumentDisplayTest, NewDocumentDeletesEveryList) {
  for (int id = 1; id <= LIST_LAST; ++id) g_displayLists.compile(id);
  doc->OnNewDocument();
  EXPECT_EQ(g_displayLists.size(), 0u);
}

// On a stock of radius 10 the circumference is 20 pi, so 5 pi is a quarter turn. With the start
// angle of 90 degrees the point ends 4 away from the X axis, on the negative Z side.
TEST_F(DocumentDisplayTest, ToolpathListIsMappedWithTheWizardValues) {
  const RasterPointList points{{3, 5 * GEO_PI, 4, 1, 0, 0}};
  doc->m_stockRadius = 10;
  g_nMachiningType = MACHINING_RING;
  g_bNoAngleRange = 0;
  g_dRotaryStartAngle = 90;
  EXPECT_EQ(doc->BuildToolpathDisplayList(ToolpathListId(2), points), 0);
  const geo_point_3f v = g_displayLists.find(6)->vertices.at(0);
  EXPECT_NEAR(v.x, 3, 1e-5);
  EXPECT_NEAR(v.y, 0, 1e-5);
  EXPECT_NEAR(v.z, -4, 1e-5);
  // A stock without a radius has no circumference to map onto, and the builder returns -1.
  doc->m_stockRadius = 0;
  EXPECT_EQ(doc->BuildToolpathDisplayList(ToolpathListId(2), points), -1);
}

TEST_F(DocumentDisplayTest, FixtureListDrawsTheFixture) {
  doc->m_fixture.push_back(testmesh::box_stroke({0, 0, 0}, {1, 1, 1}));
  doc->BuildFixtureDisplayList();
  // Six faces of two triangles each.
  EXPECT_EQ(g_displayLists.find(LIST_FIXTURE)->triangle_count(), 12u);
}

TEST_F(DocumentDisplayTest, StockBuildersReadTheDocumentAndTheWizard) {
  doc->m_geometry.push_back(testmesh::box_stroke({-10, -10, -2}, {10, 10, 2}));
  doc->SetExtents(-10, -10, -2, 10, 10, 2, 10);
  doc->m_stockRadius2 = 5;
  g_bRectangularStock = 0;
  g_strCoreFile.assign("Nessuno");
  ASSERT_TRUE(doc->BuildCoreAndSupports("0", "3", "1", "1"));
  ASSERT_EQ(doc->m_geometry.size(), 2u);
  EXPECT_EQ(doc->m_geometry[1]->m_entities.size(), 64u + 3 * 8);
  // Each builder appends its stroke behind the model at index 1, so the previous stock has to be
  // removed before the next build is checked there.
  EXPECT_TRUE(doc->RemoveStockStroke());
  g_bRectangularStock = 1;
  ASSERT_TRUE(doc->BuildStockFaces());
  EXPECT_EQ(doc->m_geometry[1]->m_entities.size(), 4u);
  EXPECT_TRUE(doc->RemoveStockStroke());
  g_dStockWidth = 6;
  ASSERT_TRUE(doc->BuildTubeSupports("0", "1", "0.5236", "1", "10"));  // 5 degrees at radius 6
  EXPECT_EQ(doc->m_geometry[1]->m_entities.size(), 5u * 8 + 4);
  // The stock width of 6 puts the first corner of each facet at x = 3 or x = -3.
  for (const CEntity* e : doc->m_geometry[1]->m_entities) EXPECT_NEAR(std::fabs(e->m_facet.vertex[0].x), 3.0, 1e-6);
}

}  // namespace
