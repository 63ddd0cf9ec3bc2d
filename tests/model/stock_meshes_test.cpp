/*
 * Builds round and rectangular stock, the core with its supports, and tube supports, then measures
 * the facets that result. Each fixture test starts with a twelve-facet box as the model in the
 * first stroke; the builders put their facets in the last stroke, which the helpers read back.
 * Positions in that stroke matter: stock facets come first, then eight facets for each support, so
 * the tests cut out a support by index and measure it in its own direction. Refused input is
 * checked by its false result and by an unchanged number of strokes. Message boxes are caught by a
 * hook and collected instead of shown.
 */
#include "model/stock_meshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/document_state.h"
#include "model/core_file.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "tests/model/mesh_helpers.h"
#include "tests/support/clean_model.h"

namespace {

using testmesh::box_stroke;

// The envelope of a ring of outer radius 10 about the origin; stock radius 10, core 5.
const StockSource kRound{-10, 10, -10, 10, 10.0, 5.0, 0.0};
// The envelope is off centre and its four sides lie 14, 11, 12 and 9 from the origin, so a support
// that reaches the wrong side gives a wrong length. The stock radius is 0 because the rectangular
// tests must work without one.
const StockSource kBlock{-12, 14, -9, 11, 0.0, 5.0, 0.0};

// The fixture owns the strokes in its list and the hook for the message boxes. A test may empty or
// refill the list, since the teardown deletes whatever is in it at the end.
class StockMeshTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    // The hook keeps the text and answers OK, so a test can count the messages and no box waits
    // for a user.
    win::set_message_box_hook([this](std::string_view text, std::string_view, unsigned) {
      messages.emplace_back(text);
      return win::IDOK;
    });
    geometry.push_back(box_stroke({-10, -10, -2}, {10, 10, 2}));  // the model
  }
  void TearDown() override {
    // The hook holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    win::set_message_box_hook({});
    DeleteStrokes(geometry);
  }

  // The last stroke is the generated one only after a build has succeeded; before that it is the
  // model itself. The list must not be empty.
  const CStroke& generated() const { return *geometry.back(); }
  // The pointers are borrowed from the stroke and are dead once the strokes are deleted. Facets
  // keep the order in which they were added, which the index arithmetic in the tests relies on.
  std::vector<const CEntity*> facets(std::size_t from = 0) const {
    std::vector<const CEntity*> out;
    for (std::size_t i = from; i < generated().m_entities.size(); ++i) out.push_back(generated().m_entities[i]);
    return out;
  }
  // Offset, count, width and thickness go in as text because the builder reads the numbers itself,
  // which lets a test pass unreadable ones. The defaults give supports 2 wide without a core file.
  bool core_and_supports(const StockSource& s, bool rectangular, const char* offset, const char* count,
                         const char* width = "2", const char* thickness = "1", const char* coreFile = "Nessuno") {
    CoreFileChoice core;
    core.assign(coreFile);
    return BuildCoreAndSupports(geometry, s, rectangular, core, offset, count, width, thickness);
  }

  // The model comes first and the generated stroke last. With only the model present a build
  // appends a stroke; with two or more it adds to the last one.
  StrokeList geometry;
  std::vector<std::string> messages;
};

// The limits start the wrong way round, so the first value added sets both. A range to which
// nothing was added keeps lo above hi and fails a comparison with real limits.
struct Range {
  double lo = 1e300, hi = -1e300;
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// The range of the facets' vertices along the direction of `degrees` in the XY plane,
// across it, and in Z.
struct SupportShape {
  Range along, across, z;
};

// Turns each vertex by minus the given angle, so that a support in any direction can be compared
// with the same plain limits. At 90 degrees the vertex (1, 11, 0) gives 11 along and -1 across.
SupportShape Shape(const std::vector<const CEntity*>& facets, double degrees) {
  const double a = degrees * GEO_PI / 180.0, c = std::cos(a), s = std::sin(a);
  SupportShape out;
  for (const CEntity* e : facets) {
    for (const geo_point_3f& v : e->m_facet.vertex) {
      out.along.add(v.x * c + v.y * s);
      out.across.add(-v.x * s + v.y * c);
      out.z.add(v.z);
    }
  }
  return out;
}

// Each facet's normal points away from the centre of the facets it belongs with.
void ExpectOutwardNormals(const std::vector<const CEntity*>& facets) {
  // The centre is the mean of all facet corners, so a corner shared by several facets counts
  // several times. That is enough here, because the point only has to lie on the inner side of
  // each facet.
  double cx = 0, cy = 0, cz = 0;
  for (const CEntity* e : facets)
    for (const geo_point_3f& v : e->m_facet.vertex) {
      cx += v.x;
      cy += v.y;
      cz += v.z;
    }
  const double n = 3.0 * facets.size();
  cx /= n;
  cy /= n;
  cz /= n;
  for (const CEntity* e : facets) {
    const FacetGeometry& f = e->m_facet;
    const double mx = (f.vertex[0].x + f.vertex[1].x + f.vertex[2].x) / 3 - cx;
    const double my = (f.vertex[0].y + f.vertex[1].y + f.vertex[2].y) / 3 - cy;
    const double mz = (f.vertex[0].z + f.vertex[1].z + f.vertex[2].z) / 3 - cz;
    // The vector from the centre to the middle of the facet must have a positive part along the
    // normal; a facet wound the wrong way gives a negative one.
    EXPECT_GT(mx * f.normal.x + my * f.normal.y + mz * f.normal.z, 0);
    EXPECT_NEAR(std::sqrt(f.normal.x * f.normal.x + f.normal.y * f.normal.y + f.normal.z * f.normal.z), 1.0, 1e-6);
  }
}

// ---- The generated stroke -----------------------------------------------------------------------

TEST_F(StockMeshTest, TargetIsANewStrokeAfterTheModelElseTheLast) {
  // The counts cover both sides of the limit: 0 and 1 strokes grow to 1 and 2, while 2 and 3 stay
  // as they are and the last stroke is handed back.
  for (std::size_t before : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(before);
    DeleteStrokes(geometry);
    for (std::size_t i = 0; i < before; ++i) geometry.push_back(new CStroke);
    CStroke* last = before ? geometry.back() : nullptr;
    CStroke* target = StockTargetStroke(geometry);
    EXPECT_EQ(target, geometry.back());
    if (before <= 1) {
      EXPECT_EQ(geometry.size(), before + 1);
      EXPECT_NE(target, last);
    } else {
      EXPECT_EQ(geometry.size(), before);
      EXPECT_EQ(target, last);
    }
  }
}

TEST_F(StockMeshTest, RemoveStockStrokeOnlyWithExactlyTwoStrokes) {
  EXPECT_FALSE(RemoveStockStroke(geometry));
  EXPECT_EQ(geometry.size(), 1u);
  ASSERT_TRUE(BuildStockFaces(geometry, kRound, false));
  geometry.push_back(box_stroke({0, 0, 0}, {1, 1, 1}));
  EXPECT_FALSE(RemoveStockStroke(geometry));
  EXPECT_EQ(geometry.size(), 3u);
  CStroke* third = geometry.back();
  // Taking the stroke out of the list does not free it, hence the delete that follows. With two
  // strokes left the removal is allowed again.
  geometry.remove(third);
  delete third;
  EXPECT_TRUE(RemoveStockStroke(geometry));  // the stroke and its facets are freed
  EXPECT_EQ(geometry.size(), 1u);
}

// ---- Stock faces --------------------------------------------------------------------------------

TEST_F(StockMeshTest, RoundStockIsADiscOfSixtyFourFacetsAtZeroHeight) {
  // Radius 8 and a centre at X 1.5 differ from the envelope's 10 and 0, so a disc built from the
  // envelope would be noticed.
  const StockSource s{-10, 10, -10, 10, 8.0, 5.0, 1.5};
  ASSERT_TRUE(BuildStockFaces(geometry, s, false));
  ASSERT_EQ(geometry.size(), 2u);
  const auto all = facets();
  ASSERT_EQ(all.size(), 64u);
  double upArea = 0;
  int up = 0;
  for (const CEntity* e : all) {
    const FacetGeometry& f = e->m_facet;
    EXPECT_EQ(e->m_kind, ENTITY_FACET);
    EXPECT_EQ(e->m_color, 0xFF0000);
    for (const geo_point_3f& v : f.vertex) EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(e->m_box.minZ, 0.0);
    EXPECT_EQ(e->m_box.maxZ, 0.0);
    EXPECT_NEAR(f.vertex[0].x, 1.5, 1e-6);  // the centre
    EXPECT_NEAR(f.vertex[0].y, 0.0, 1e-6);
    // Corners 1 and 2 lie on the rim, which makes each facet a wedge from the centre outwards.
    for (int i = 1; i < 3; ++i) EXPECT_NEAR(std::hypot(f.vertex[i].x - 1.5, f.vertex[i].y), 8.0, 1e-5);
    EXPECT_EQ(std::fabs(f.normal.z), 1.0f);
    if (f.normal.z > 0) {
      ++up;
      // One wedge spans 360 / 32 = 11.25 degrees and has an area of about 6.24. The 32 that face
      // up add up to about 199.8, so a gap or a wedge laid twice would change the sum.
      upArea += 0.5 * 8.0 * 8.0 * std::sin(11.25 * GEO_PI / 180.0);
    }
  }
  // The other 32 of the 64 facets face down, so the disc can be seen from both sides.
  EXPECT_EQ(up, 32);
  // The wedges together make a full 32-gon of the stock radius.
  EXPECT_NEAR(upArea, 16 * 64.0 * std::sin(2 * GEO_PI / 32), 1e-9);
  // Ids keep counting from the model's.
  EXPECT_EQ(all.back()->m_id, g_nextEntityId);
  // The model's box has 12 facets with ids 1 to 12, so the first stock facet gets 13.
  EXPECT_EQ(all.front()->m_id, 13);
}

TEST_F(StockMeshTest, RectangularStockIsTheEnvelopeRectangleUpAndDown) {
  ASSERT_TRUE(BuildStockFaces(geometry, kBlock, true));
  const auto all = facets();
  ASSERT_EQ(all.size(), 4u);
  // Two triangles make the rectangle facing up and two more the same rectangle facing down, in
  // this order.
  const float normals[4] = {1, 1, -1, -1};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i]->m_facet.normal.z, normals[i]);
    EXPECT_EQ(all[i]->m_box.minX, -12);
    EXPECT_EQ(all[i]->m_box.maxX, 14);
    EXPECT_EQ(all[i]->m_box.minY, -9);
    EXPECT_EQ(all[i]->m_box.maxY, 11);
    EXPECT_EQ(all[i]->m_box.maxZ, 0);
  }
  EXPECT_EQ(all[0]->m_facet.vertex[0].x, 14);  // (maxX, maxY), (maxX, minY), (minX, maxY)
  EXPECT_EQ(all[0]->m_facet.vertex[1].y, -9);
  EXPECT_EQ(all[0]->m_facet.vertex[2].x, -12);
  EXPECT_EQ(all[1]->m_facet.vertex[1].x, -12);  // (maxX, minY), (minX, minY), (minX, maxY)
  EXPECT_EQ(all[1]->m_facet.vertex[1].y, -9);
}

TEST_F(StockMeshTest, RoundStockWithoutARadiusIsRefused) {
  // Zero and a negative radius are both refused, by the plain stock and by the build with
  // supports, and neither leaves an empty stroke behind.
  for (double r : {0.0, -3.0}) {
    StockSource s = kRound;
    s.stockRadius = r;
    EXPECT_FALSE(BuildStockFaces(geometry, s, false));
    EXPECT_FALSE(core_and_supports(s, false, "0", "3"));
    EXPECT_EQ(geometry.size(), 1u);
  }
}

TEST_F(StockMeshTest, EmptyDrawingGetsANewStrokeForTheStock) {
  DeleteStrokes(geometry);
  ASSERT_TRUE(BuildStockFaces(geometry, kRound, false));
  ASSERT_EQ(geometry.size(), 1u);
  EXPECT_EQ(generated().m_entities.size(), 64u);
}

// ---- Core and supports ----------------------------------------------------------------------------

TEST_F(StockMeshTest, RectangularStockAlwaysHasFourSupportsReachingTheEnvelope) {
  // The offset 33 and the count 7 must have no effect on rectangular stock. Width 2 gives 1 to
  // each side, while thickness 0.5 goes both up and down from Z 0.
  ASSERT_TRUE(core_and_supports(kBlock, true, "33", "7", "2", "0.5"));
  ASSERT_EQ(geometry.size(), 2u);
  const auto all = facets();
  ASSERT_EQ(all.size(), 4u + 4 * 8);
  // The reach is the distance from the origin to the side in that direction: 90 degrees meets maxY
  // 11, 180 meets minX -12, 270 meets minY -9 and 0 meets maxX 14.
  struct Expected {
    double degrees, reach;
  } expected[4] = {{90, 11}, {180, 12}, {270, 9}, {0, 14}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // The four stock facets come first, so support k = 2 takes the facets 20 to 27.
    const std::vector<const CEntity*> support(all.begin() + 4 + 8 * k, all.begin() + 12 + 8 * k);
    const SupportShape shape = Shape(support, expected[k].degrees);
    EXPECT_NEAR(shape.along.lo, 5.0, 1e-5);
    EXPECT_NEAR(shape.along.hi, expected[k].reach, 1e-5);
    EXPECT_NEAR(shape.across.lo, -1.0, 1e-5);
    EXPECT_NEAR(shape.across.hi, 1.0, 1e-5);
    EXPECT_NEAR(shape.z.lo, -0.5, 1e-6);
    EXPECT_NEAR(shape.z.hi, 0.5, 1e-6);
    ExpectOutwardNormals(support);
  }
}

TEST_F(StockMeshTest, RoundStockSupportsAreSpreadFromTheOffsetToTheStockCircle) {
  // Three supports from 30 degrees are 360 / 3 = 120 apart and stand at 30, 150 and 270. Each runs
  // from the core radius 5 to the stock radius 10.
  ASSERT_TRUE(core_and_supports(kRound, false, "30", "3", "1.5", "0.75"));
  const auto all = facets();
  ASSERT_EQ(all.size(), 64u + 3 * 8);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const std::vector<const CEntity*> support(all.begin() + 64 + 8 * k, all.begin() + 72 + 8 * k);
    const SupportShape shape = Shape(support, 30.0 + 120.0 * k);
    EXPECT_NEAR(shape.along.lo, 5.0, 1e-5);
    EXPECT_NEAR(shape.along.hi, 10.0, 1e-5);
    EXPECT_NEAR(shape.across.hi, 0.75, 1e-5);
    EXPECT_NEAR(shape.z.hi, 0.75, 1e-6);
    ExpectOutwardNormals(support);
  }
}

TEST_F(StockMeshTest, SupportThatMissesTheStockCircleIsSkipped) {
  // The stock's centre lies 20 along X: the support towards 180 degrees never meets it.
  StockSource s = kRound;
  s.stockOffsetX = 20.0;
  // The circle now covers X 10 to 30. Only the support at 0 degrees can meet it, and the build
  // still succeeds with that one.
  ASSERT_TRUE(core_and_supports(s, false, "0", "2"));
  EXPECT_EQ(facets().size(), 64u + 8);
  // A core wider than the stock: no support reaches beyond it.
  DeleteStrokes(geometry);
  s = kRound;
  s.stockRadius2 = 12.0;
  ASSERT_TRUE(core_and_supports(s, false, "0", "4"));
  EXPECT_EQ(facets().size(), 64u);
}

// The checks must come before the target stroke is made, or a refused call would leave the drawing
// with an extra stroke.
TEST_F(StockMeshTest, BadCountsAndZeroCoreRadiusAreRefusedBeforeAnythingChanges) {
  StockSource noCore = kRound;
  noCore.stockRadius2 = 0.0;
  EXPECT_FALSE(core_and_supports(noCore, false, "0", "3"));
  EXPECT_FALSE(core_and_supports(noCore, true, "0", "0"));  // rectangular: always four supports
  EXPECT_FALSE(core_and_supports(kRound, false, "0", "1e12"));
  // 361 lies just above the accepted range, and 1e12 would not fit a 32-bit integer.
  EXPECT_FALSE(core_and_supports(kRound, false, "0", "361"));
  EXPECT_EQ(geometry.size(), 1u);
  // No support at all needs no core radius; a negative or unreadable count is none.
  EXPECT_TRUE(core_and_supports(noCore, false, "0", "0"));
  EXPECT_TRUE(core_and_supports(kRound, false, "0", "-3"));
  EXPECT_TRUE(core_and_supports(kRound, false, "0", "abc"));
  // The first of the three accepted calls adds a stroke and the next two find two strokes and use
  // the last again, so 3 * 64 = 192 facets collect there.
  EXPECT_EQ(facets().size(), 3u * 64);
}

TEST_F(StockMeshTest, CoreModelIsLoadedAndTakesTheStockAndSupports) {
  ASSERT_TRUE(core_and_supports(kRound, false, "0", "2", "2", "1", KARATOOL_TEST_FIXTURES "/band-binary.stl"));
  ASSERT_EQ(geometry.size(), 2u);
  // The core's 5616 facets share one stroke with the 64 of the stock and the 16 of the two
  // supports.
  EXPECT_EQ(generated().m_entities.size(), 5616u + 64 + 2 * 8);
  EXPECT_TRUE(messages.empty());
}

TEST_F(StockMeshTest, EveryNoCoreTextLoadsNoCore) {
  for (const char* none : {"", "None", "Nessuno"}) {
    SCOPED_TRACE(none);
    // Each text starts from a fresh model; otherwise the second round would add its 80 facets to
    // those of the first.
    DeleteStrokes(geometry);
    geometry.push_back(box_stroke({-10, -10, -2}, {10, 10, 2}));
    ASSERT_TRUE(core_and_supports(kRound, false, "0", "2", "2", "1", none));
    ASSERT_EQ(geometry.size(), 2u);
    EXPECT_EQ(generated().m_entities.size(), 64u + 2 * 8);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(StockMeshTest, CoreThatFailsToLoadLeavesTheDrawingAsItWas) {
  g_bStlAppend = 1;  // even so, a core never goes into the model's stroke
  EXPECT_FALSE(core_and_supports(kRound, false, "0", "2", "2", "1", "/no/such/core.stl"));
  EXPECT_EQ(geometry.size(), 1u);
  // The model still has its 12 facets, the failure was reported once, and the append setting is as
  // it was before the call.
  EXPECT_EQ(geometry[0]->m_entities.size(), 12u);
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_EQ(g_bStlAppend, 1);
}

// Blanks around the text and the case of its letters do not count, but the whole text must match,
// so a file named Nessuno.stl is still loaded. The text itself is kept as it was typed.
TEST(CoreFileChoice, NoCoreTextsAllMeanNone) {
  struct Case {
    const char* text;
    bool none;
  } cases[] = {{"", true},           {"  ", true},        {"None", true},           {"none", true},
               {"Nessuno", true},    {" NESSUNO ", true}, {"/cores/c1.stl", false}, {"Nessuno.stl", false},
               {"None of it", false}};
  for (const Case& c : cases) {
    CoreFileChoice choice;
    choice.assign(c.text);
    EXPECT_EQ(choice.none, c.none) << '"' << c.text << '"';
    EXPECT_EQ(choice.text, c.text);
  }
}

// ---- Tube supports ----------------------------------------------------------------------------------

TEST_F(StockMeshTest, TubeSupportsAreSectorsCentredOnTheirAngles) {
  // Inner radius 5, outer 6: a width of 5 degrees of the outer circle.
  const std::string width = std::to_string(2 * GEO_PI * 6.0 * 5.0 / 360.0);
  // The tube lies along X with length 6, so its ends are at -3 and 3. The inner diameter 10 gives
  // radius 5, and the thickness 1 brings the outer radius to 6.
  ASSERT_TRUE(BuildTubeSupports(geometry, 6.0, "0", "2", width, "1", "10"));
  const auto all = facets();
  // Each support has eight facets for each of its five degrees and four more, 44 in all, so the
  // second one starts at index 44.
  ASSERT_EQ(all.size(), 2u * (5 * 8 + 4));
  for (std::size_t d = 0; d < 2; ++d) {
    SCOPED_TRACE(d);
    Range angle;
    for (std::size_t i = 44 * d; i < 44 * (d + 1); ++i) {
      const FacetGeometry& f = all[i]->m_facet;
      for (const geo_point_3f& v : f.vertex) {
        EXPECT_NEAR(std::fabs(v.x), 3.0, 1e-6);
        const double r = std::hypot(v.y, v.z);
        EXPECT_TRUE(std::fabs(r - 5) < 1e-5 || std::fabs(r - 6) < 1e-5) << r;
        // The angle is measured from Z towards Y. The second support straddles 180 degrees, where
        // atan2 jumps to -180, so its negative angles are moved up by 360 to give one range from
        // 177.5 to 182.5.
        double a = std::atan2(v.y, v.z) * 180 / GEO_PI;
        if (d == 1 && a < 0) a += 360;
        angle.add(a);
      }
      if (f.normal.x != 0) {
        EXPECT_EQ(std::fabs(f.normal.x), 1.0f);
        EXPECT_EQ(f.vertex[0].x, 3.0f * f.normal.x);  // end faces face outwards
      }
    }
    EXPECT_NEAR(angle.lo, 180.0 * d - 2.5, 1e-4);
    EXPECT_NEAR(angle.hi, 180.0 * d + 2.5, 1e-4);
    ExpectOutwardNormals({all.begin() + 44 * d, all.begin() + 44 * (d + 1)});
  }
}

TEST_F(StockMeshTest, NarrowTubeSupportAddsNoFacets) {
  // A width of 0.4 degrees is less than one step of the arc. The call still succeeds and adds its
  // stroke, but the stroke stays empty.
  const std::string width = std::to_string(2 * GEO_PI * 6.0 * 0.4 / 360.0);
  ASSERT_TRUE(BuildTubeSupports(geometry, 6.0, "0", "4", width, "1", "10"));
  EXPECT_EQ(geometry.size(), 2u);
  EXPECT_TRUE(facets().empty());
}

TEST_F(StockMeshTest, TubeWithoutARadiusIsRefused) {
  // The three calls fail on a zero inner diameter, on a negative diameter with a negative
  // thickness, and on a count far too large for an integer.
  EXPECT_FALSE(BuildTubeSupports(geometry, 6.0, "0", "4", "2", "1", "0"));
  EXPECT_FALSE(BuildTubeSupports(geometry, 6.0, "0", "4", "2", "-1", "-1"));
  EXPECT_FALSE(BuildTubeSupports(geometry, 6.0, "0", "1e40", "2", "1", "10"));
  EXPECT_EQ(geometry.size(), 1u);
}

}  // namespace
