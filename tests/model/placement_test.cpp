/*
 * Moves, scales and turns mesh strokes and compiles them, along with stock, fixture and toolpaths,
 * into display lists that are then read back command by command. Each Compile call replaces
 * records in a DisplayListStore; the tests look at the primitives, the state commands before them,
 * and the vertices and normals they index. CompileModelLists also measures the mesh and fills the
 * box list in the same call. The machining type sets the axis for the radius, the stock cylinder
 * and the wrapping of toolpaths: type 0 lies along Z, type 1 along X.
 */
#include "model/placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "model/document_state.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "tests/model/mesh_helpers.h"
#include "tests/support/clean_model.h"

namespace {

using testmesh::box_stroke;
using testmesh::facet;

class PlacementTest : public testsupport::CleanStateTest {
 protected:
  void TearDown() override { DeleteStrokes(strokes); }

  CEntity& first() { return *strokes[0]->m_entities[0]; }

  StrokeList strokes;
  DisplayListStore store;
};

void ExpectPoint(const geo_point_3f& p, double x, double y, double z) {
  // Vertices are floats and a quarter turn has a computed cosine that is not quite zero, so an
  // exact comparison could fail for the rotations.
  EXPECT_NEAR(p.x, x, 1e-5);
  EXPECT_NEAR(p.y, y, 1e-5);
  EXPECT_NEAR(p.z, z, 1e-5);
}

// The primitives of a record, in order.
std::vector<const DisplayCommand*> Primitives(const DisplayListRecord& r) {
  // The pointers lead into r.commands. They go stale when the list is compiled again, and stepping
  // back from one gives the state command issued before the primitive.
  std::vector<const DisplayCommand*> out;
  for (const DisplayCommand& c : r.commands)
    if (c.op == DisplayOp::primitive) out.push_back(&c);
  return out;
}

// ---- Transforms -----------------------------------------------------------------------------

struct TransformCase {
  const char* name;
  // Captureless lambdas convert to this pointer, so each row brings its own call and arguments.
  void (*apply)(StrokeList&);
  geo_point_3f v0, v1, v2, normal;  // expected after the transform
};

// The facet (1,2,3) (4,5,6) (7,8,-9) with normal (1,0,0) under each transform.
const TransformCase kTransforms[] = {
    {"scale", [](StrokeList& s) { ScaleModel(s, 2.0); }, {2, 4, 6}, {8, 10, 12}, {14, 16, -18}, {1, 0, 0}},
    {"scale_xyz",
     [](StrokeList& s) { ScaleModelXYZ(s, 1.0, -2.0, 0.5); },
     {1, -4, 1.5},
     {4, -10, 3},
     {7, -16, -4.5},
     {1, 0, 0}},
    {"move_x", [](StrokeList& s) { MoveModel(s, 0, 10.0); }, {11, 2, 3}, {14, 5, 6}, {17, 8, -9}, {1, 0, 0}},
    {"move_y", [](StrokeList& s) { MoveModel(s, 1, -1.5); }, {1, 0.5, 3}, {4, 3.5, 6}, {7, 6.5, -9}, {1, 0, 0}},
    {"move_z", [](StrokeList& s) { MoveModel(s, 2, 9.0); }, {1, 2, 12}, {4, 5, 15}, {7, 8, 0}, {1, 0, 0}},
    {"move_other_axis", [](StrokeList& s) { MoveModel(s, 3, 9.0); }, {1, 2, 3}, {4, 5, 6}, {7, 8, -9}, {1, 0, 0}},
    // A quarter turn about Z takes X to Y and Y to -X; the normal turns with the facet.
    {"rotate_z", [](StrokeList& s) { RotateModel(s, 2, 90.0); }, {-2, 1, 3}, {-5, 4, 6}, {-8, 7, -9}, {0, 1, 0}},
    // About X: Y to Z, Z to -Y.
    {"rotate_x", [](StrokeList& s) { RotateModel(s, 0, 90.0); }, {1, -3, 2}, {4, -6, 5}, {7, 9, 8}, {1, 0, 0}},
    // About Y: Z to X, X to -Z.
    {"rotate_y", [](StrokeList& s) { RotateModel(s, 1, 90.0); }, {3, 2, -1}, {6, 5, -4}, {-9, 8, -7}, {0, 0, -1}},
};

TEST_F(PlacementTest, TransformsMoveVerticesRecomputeBoxesAndTurnOnlyRotatedNormals) {
  for (const TransformCase& t : kTransforms) {
    SCOPED_TRACE(t.name);
    // Transforms change the strokes in place, so each case starts again from the untouched facet.
    DeleteStrokes(strokes);
    auto* s = new CStroke;
    // The normal (1,0,0) is not the one these vertices give, whose direction is (-1,1,0). A
    // transform that recomputed normals from the vertices would therefore fail, even a plain move.
    s->m_entities.push_back(facet({1, 2, 3}, {4, 5, 6}, {7, 8, -9}, {1, 0, 0}));
    auto* line = new CEntity;
    line->m_kind = ENTITY_LINE;
    line->m_line = {{1, 2, 3}, {4, 5, 6}};
    s->m_entities.push_back(line);
    strokes.push_back(s);
    first().m_box = {99, 99, 99, 99, 99, 99};  // stale: must be recomputed

    t.apply(strokes);

    const FacetGeometry& f = first().m_facet;
    ExpectPoint(f.vertex[0], t.v0.x, t.v0.y, t.v0.z);
    ExpectPoint(f.vertex[1], t.v1.x, t.v1.y, t.v1.z);
    ExpectPoint(f.vertex[2], t.v2.x, t.v2.y, t.v2.z);
    // Under scale_xyz the y factor of -2 mirrors the facet, yet the stored normal is kept as it
    // is.
    ExpectPoint(f.normal, t.normal.x, t.normal.y, t.normal.z);
    const EntityBox& b = first().m_box;
    // Under rotate_z the x values become -2, -5 and -8, so minX has to be -8; the preset 99 would
    // not pass.
    EXPECT_NEAR(b.minX, std::min({t.v0.x, t.v1.x, t.v2.x}), 1e-5);
    EXPECT_NEAR(b.maxY, std::max({t.v0.y, t.v1.y, t.v2.y}), 1e-5);
    EXPECT_NEAR(b.minZ, std::min({t.v0.z, t.v1.z, t.v2.z}), 1e-5);
    // Lines are not part of the mesh.
    EXPECT_EQ(line->m_line.start.x, 1.0);
    EXPECT_EQ(line->m_line.end.z, 6.0);
  }
}

TEST(Min3Max3, SmallestAndLargestOfThree) {
  EXPECT_EQ(Min3(3.f, -1.f, 2.f), -1.0);
  EXPECT_EQ(Min3(1.f, 1.f, 5.f), 1.0);
  EXPECT_EQ(Max3(3.f, -1.f, 7.f), 7.0);
  EXPECT_EQ(Max3(-4.f, -2.f, -3.f), -2.0);
}

// ---- Model list and measuring -----------------------------------------------------------------

TEST_F(PlacementTest, FirstStrokeIdDrawsAndMeasuresTheModelAlone) {
  strokes.push_back(box_stroke({0, 0, 0}, {10, 20, 5}));       // the model
  strokes.push_back(box_stroke({-50, -50, -1}, {50, 50, 0}));  // a stock stroke after it
  ModelExtents e{};
  // This id selects rather than names a list: the first stroke is compiled into LIST_MODEL, and no
  // record appears under the id itself.
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL_FIRST_STROKE, strokes, 0, &e));
  EXPECT_EQ(store.find(LIST_MODEL_FIRST_STROKE), nullptr);
  const DisplayListRecord& r = *store.find(LIST_MODEL);
  EXPECT_EQ(r.triangle_count(), 12u);
  EXPECT_DOUBLE_EQ(e.minX, 0);
  EXPECT_DOUBLE_EQ(e.maxY, 20);
  EXPECT_DOUBLE_EQ(e.minZ, 0);
  EXPECT_DOUBLE_EQ(e.maxZ, 5);
  // The radius is the distance of the farthest corner from the Z axis, here (10,20) at about
  // 22.36, not half the width of the box.
  EXPECT_DOUBLE_EQ(e.radius, std::hypot(10.0, 20.0));
}

TEST_F(PlacementTest, ModelListDrawsEveryStrokeInItsMaterialAndExtentsCoverAll) {
  strokes.push_back(box_stroke({0, 0, 0}, {10, 20, 5}));
  strokes.push_back(box_stroke({-50, -50, -1}, {50, 50, 0}));
  strokes.push_back(box_stroke({0, 0, 6}, {1, 1, 7}));
  ModelExtents e{};
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, &e));
  const DisplayListRecord& r = *store.find(LIST_MODEL);
  EXPECT_EQ(r.triangle_count(), 36u);
  // The material in force at each facet primitive is the stroke's.
  std::vector<std::vector<float>> materials;
  const float* current = nullptr;
  bool lit = false;
  // Replays the commands as a drawing pass would, keeping the last material and whether lighting
  // was ever switched on. Each stroke has to come out as one triangles primitive, since the
  // expected list has three entries.
  for (const DisplayCommand& c : r.commands) {
    if (c.op == DisplayOp::material) current = c.rgba;
    if (c.op == DisplayOp::enable && c.sw == GlSwitch::lighting) lit = true;
    if (c.op == DisplayOp::primitive && c.prim == GlPrimitive::triangles) {
      ASSERT_TRUE(current && lit);
      materials.push_back({current, current + 4});
    }
  }
  // Blue for the first stroke, green for the second, cyan for the third.
  const std::vector<std::vector<float>> expected{{0, 0, 1, 1}, {0, 1, 0.3f, 1}, {0, 1, 1, 1}};
  EXPECT_EQ(materials, expected);
  EXPECT_DOUBLE_EQ(e.minX, -50);
  EXPECT_DOUBLE_EQ(e.maxX, 50);
  EXPECT_DOUBLE_EQ(e.minZ, -1);
  EXPECT_DOUBLE_EQ(e.maxZ, 7);
}

TEST_F(PlacementTest, FacetsAreDrawnWithTheirNormalInStoredVertexOrder) {
  auto* s = new CStroke;
  // These vertices lie on one line and have no normal of their own, so the drawn one has to be the
  // stored one.
  s->m_entities.push_back(facet({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0.6f, 0.8f}));
  strokes.push_back(s);
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, nullptr));
  const DisplayListRecord& r = *store.find(LIST_MODEL);
  const DisplayCommand& tri = *Primitives(r).front();
  EXPECT_EQ(tri.prim, GlPrimitive::triangles);
  EXPECT_EQ(tri.normals, NormalMode::per_triangle);
  ASSERT_EQ(tri.count, 3u);
  ExpectPoint(r.normals[tri.firstNormal], 0, 0.6, 0.8);
  ExpectPoint(r.vertices[tri.first], 1, 2, 3);
  ExpectPoint(r.vertices[tri.first + 2], 7, 8, 9);
}

TEST_F(PlacementTest, ModelAndBoxListsEndWithTheThreeAxesUnlit) {
  strokes.push_back(box_stroke({0, 0, 0}, {1, 1, 1}));
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, nullptr));
  for (int id : {LIST_MODEL, LIST_MODEL_BOX}) {
    SCOPED_TRACE(id);
    const DisplayListRecord& r = *store.find(id);
    const auto prims = Primitives(r);
    ASSERT_GE(prims.size(), 3u);
    const double ends[3][3] = {{1e7, 0, 0}, {0, 1e7, 0}, {0, 0, 1e7}};
    // X is green, Y red and Z blue.
    const float colours[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
      const DisplayCommand& line = *prims[prims.size() - 3 + i];
      EXPECT_EQ(line.prim, GlPrimitive::lines);
      ExpectPoint(r.vertices[line.first], 0, 0, 0);
      ExpectPoint(r.vertices[line.first + 1], ends[i][0], ends[i][1], ends[i][2]);
      const DisplayCommand& colour = *(&line - 1);
      ASSERT_EQ(colour.op, DisplayOp::color);
      EXPECT_EQ(colour.rgba[0], colours[i][0]);
      EXPECT_EQ(colour.rgba[1], colours[i][1]);
      EXPECT_EQ(colour.rgba[2], colours[i][2]);
    }
    // Two commands before the first axis line, ahead of its colour, lighting goes off. OpenGL
    // ignores the current colour while lighting is on, unless colour material is enabled.
    const DisplayCommand& off = *(&*prims[prims.size() - 3] - 2);
    EXPECT_EQ(off.op, DisplayOp::disable);
    EXPECT_EQ(off.sw, GlSwitch::lighting);
  }
}

TEST_F(PlacementTest, BoxListHasSixOutwardFacesInTheirMaterials) {
  strokes.push_back(box_stroke({-1, 2, 3}, {4, 6, 11}));
  // Compiling the model list also writes the box list, from the measured extents.
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, nullptr));
  const DisplayListRecord& r = *store.find(LIST_MODEL_BOX);
  const geo_point_3d centre{1.5, 4, 7};
  int faces = 0;
  const float* material = nullptr;
  for (const DisplayCommand& c : r.commands) {
    if (c.op == DisplayOp::material) material = c.rgba;
    if (c.op != DisplayOp::primitive || c.prim != GlPrimitive::polygon) continue;
    ++faces;
    ASSERT_EQ(c.count, 4u);
    ASSERT_EQ(c.normals, NormalMode::per_primitive);
    const geo_point_3f n = r.normals[c.firstNormal];
    const geo_point_3f* v = &r.vertices[c.first];
    // The normal points away from the centre and agrees with the winding.
    const double ux = v[1].x - v[0].x, uy = v[1].y - v[0].y, uz = v[1].z - v[0].z;
    const double wx = v[2].x - v[0].x, wy = v[2].y - v[0].y, wz = v[2].z - v[0].z;
    // The cross product of two edges. A positive product with the normal means the corners run
    // counterclockwise seen from outside, which OpenGL takes as the front by default.
    const double cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
    EXPECT_GT(cx * n.x + cy * n.y + cz * n.z, 0);
    EXPECT_GT((v[0].x - centre.x) * n.x + (v[0].y - centre.y) * n.y + (v[0].z - centre.z) * n.z, 0);
    // Every corner lies on the box's face in the normal's direction.
    for (int i = 0; i < 4; ++i) {
      // The normal's nonzero component picks the axis to compare: the +X face must lie at x = 4,
      // the -X face at x = -1.
      const float along = n.x != 0 ? v[i].x : n.y != 0 ? v[i].y : v[i].z;
      const float face = n.x > 0 ? 4 : n.x < 0 ? -1 : n.y > 0 ? 6 : n.y < 0 ? 2 : n.z > 0 ? 11 : 3;
      EXPECT_EQ(along, face);
    }
    ASSERT_NE(material, nullptr);
    // The top has the first stroke's material, the bottom its own, and the four sides the second
    // stroke's.
    const float* expected = n.z > 0 ? kMaterialFirstStroke : n.z < 0 ? kMaterialBoxBottom : kMaterialSecondStroke;
    EXPECT_TRUE(std::equal(material, material + 4, expected));
  }
  EXPECT_EQ(faces, 6);
}

TEST_F(PlacementTest, RadiusIsMeasuredFromTheMachineAxis) {
  // A bar along X, centred on the X axis: 3 from X in y and 4 in z, 12 from Z in x.
  strokes.push_back(box_stroke({-12, -3, -4}, {12, 3, 4}));
  ModelExtents e{};
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 1, &e));
  EXPECT_DOUBLE_EQ(e.radius, 5.0);
  // Type 0 measures the same bar from Z: its corner (12,3) is about 12.37 away, against 5 from X.
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, &e));
  EXPECT_DOUBLE_EQ(e.radius, std::hypot(12.0, 3.0));
}

TEST_F(PlacementTest, RingBandFixtureMeasuresItsOuterRadius) {
  // Any message during the read is answered with OK, so the test cannot stall on a dialog. The
  // hook is removed before the assertion, because a failed ASSERT leaves the function at once.
  win::set_message_box_hook([](std::string_view, std::string_view, unsigned) { return win::IDOK; });
  const StlReadResult read = ReadStlFile(KARATOOL_TEST_FIXTURES "/band-binary.stl", strokes);
  win::set_message_box_hook({});
  ASSERT_EQ(read.status, StlStatus::ok);
  ModelExtents e{};
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, &e));
  EXPECT_EQ(store.find(LIST_MODEL)->triangle_count(), 5616u);
  EXPECT_NEAR(e.minX, -10.45, 0.01);
  EXPECT_NEAR(e.maxY, 10.45, 0.01);
  EXPECT_NEAR(e.minZ, -2.0, 1e-4);
  EXPECT_NEAR(e.maxZ, 2.0, 1e-4);
  EXPECT_NEAR(e.radius, 10.45, 0.01);
}

TEST_F(PlacementTest, ModelsBeyondAMillionAreMeasuredWhole) {
  // A search started at plus or minus a million would stop at 1e6 for minX and at -1e6 for maxZ.
  strokes.push_back(box_stroke({2e6f, 3e6f, -5e6f}, {2.5e6f, 4e6f, -4e6f}));
  ModelExtents e{};
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, &e));
  EXPECT_DOUBLE_EQ(e.minX, 2e6);
  EXPECT_DOUBLE_EQ(e.minY, 3e6);
  EXPECT_DOUBLE_EQ(e.maxZ, -4e6);
}

TEST_F(PlacementTest, EmptyModelIsNotMeasured) {
  auto* s = new CStroke;
  auto* line = new CEntity;
  line->m_kind = ENTITY_LINE;
  s->m_entities.push_back(line);
  strokes.push_back(s);
  StrokeList empty;
  // Seven different presets show that a failed measurement leaves the extents alone. Both lists
  // are still rewritten, here without triangles.
  ModelExtents e{1, 2, 3, 4, 5, 6, 7};
  for (const StrokeList* list : {&strokes, &empty}) {
    EXPECT_FALSE(CompileModelLists(store, LIST_MODEL, *list, 0, &e));
    EXPECT_DOUBLE_EQ(e.minX, 1);
    EXPECT_DOUBLE_EQ(e.maxZ, 6);
    EXPECT_DOUBLE_EQ(e.radius, 7);
    EXPECT_EQ(store.find(LIST_MODEL)->triangle_count(), 0u);
    // The box list holds the axes alone.
    const auto prims = Primitives(*store.find(LIST_MODEL_BOX));
    ASSERT_EQ(prims.size(), 3u);
    for (const DisplayCommand* p : prims) EXPECT_EQ(p->prim, GlPrimitive::lines);
  }
}

TEST_F(PlacementTest, UnwrappedListKeepsListOneAndRedrawsTheBox) {
  strokes.push_back(box_stroke({0, 0, 0}, {1, 1, 1}));
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, nullptr));
  // The generation of a record rises when it is compiled, so an equal number afterwards means the
  // model list was not touched.
  const std::uint64_t model = store.generation(LIST_MODEL);
  const std::uint64_t box = store.generation(LIST_MODEL_BOX);
  ASSERT_TRUE(CompileModelLists(store, LIST_UNWRAPPED, strokes, 0, nullptr));
  EXPECT_EQ(store.generation(LIST_MODEL), model);
  EXPECT_GT(store.generation(LIST_MODEL_BOX), box);
  EXPECT_EQ(store.find(LIST_UNWRAPPED)->triangle_count(), 12u);
}

// ---- Stock, fixture and toolpath lists ----------------------------------------------------------

TEST_F(PlacementTest, EnvelopeIsAWireBoxOfItsEightCorners) {
  CompileStockLists(store, {-1, -2, -3, 4, 5, 6, 10, 0, 0});
  const DisplayListRecord& r = *store.find(LIST_ENVELOPE);
  std::set<std::tuple<float, float, float>> corners;
  // Loops and verticals share corners; the set folds the repeats and leaves the distinct ones.
  // Small whole numbers are exact as floats, so equal corners compare equal.
  for (const geo_point_3f& v : r.vertices) corners.insert({v.x, v.y, v.z});
  EXPECT_EQ(corners.size(), 8u);
  EXPECT_TRUE(corners.count({-1, -2, -3}) && corners.count({4, 5, 6}));
  const auto prims = Primitives(r);
  ASSERT_EQ(prims.size(), 3u);
  EXPECT_EQ(prims[0]->prim, GlPrimitive::line_loop);
  EXPECT_EQ(prims[1]->prim, GlPrimitive::line_loop);
  EXPECT_EQ(prims[2]->count, 8u);  // four vertical lines
}

struct StockCase {
  const char* name;
  int machiningType;
  // A core radius of 0 means no core; it counts for type 2 and is ignored for type 0.
  double radius2;
  int circles;  // loops of 72 points
};

TEST_F(PlacementTest, StockCylinderLiesAlongTheMachineAxis) {
  const StockCase cases[] = {
      {"3d", 0, 0, 2}, {"3d_ignores_core", 0, 4, 2}, {"rotary", 1, 0, 2}, {"ring_core", 2, 4, 4}};
  for (const StockCase& c : cases) {
    SCOPED_TRACE(c.name);
    const StockOutline s{-20, -8, -9, 30, 8, 9, 7.5, c.radius2, c.machiningType};
    CompileStockLists(store, s);
    const DisplayListRecord& r = *store.find(LIST_STOCK);
    int loops = 0;
    for (const DisplayCommand* p : Primitives(r)) {
      if (p->prim != GlPrimitive::line_loop) continue;
      ++loops;
      ASSERT_EQ(p->count, 72u);
      // The outer circles come first, one at each end, then the two of the core.
      const double radius = loops <= 2 ? 7.5 : c.radius2;
      for (std::uint32_t i = p->first; i < p->first + p->count; ++i) {
        const geo_point_3f& v = r.vertices[i];
        if (c.machiningType == 0) {
          EXPECT_NEAR(std::hypot(v.x, v.y), radius, 1e-5);
          EXPECT_TRUE(v.z == -9 || v.z == 9);
        } else {
          EXPECT_NEAR(std::hypot(v.y, v.z), radius, 1e-5);
          EXPECT_TRUE(v.x == -20 || v.x == 30);
        }
      }
      // The first point is at 0 degrees, the second at 5.
      const geo_point_3f& v1 = r.vertices[p->first + 1];
      // Around Z the angle runs from +X to +Y, around X from +Z to +Y. 72 points of 5 degrees make
      // the full 360, and the loop closes itself.
      const double a = c.machiningType == 0 ? std::atan2(v1.y, v1.x) : std::atan2(v1.y, v1.z);
      EXPECT_NEAR(a * 180 / GEO_PI, 5.0, 1e-4);
    }
    EXPECT_EQ(loops, c.circles);
  }
}

TEST_F(PlacementTest, FixtureListDrawsEveryFacetInTheFurtherMaterial) {
  StrokeList fixture;
  fixture.push_back(box_stroke({0, 0, 0}, {1, 1, 1}));
  fixture.push_back(box_stroke({2, 2, 2}, {3, 3, 3}));
  CompileFixtureList(store, fixture);
  const DisplayListRecord& r = *store.find(LIST_FIXTURE);
  EXPECT_EQ(r.triangle_count(), 24u);
  int materials = 0;
  for (const DisplayCommand& c : r.commands) {
    if (c.op != DisplayOp::material) continue;
    ++materials;
    // Unlike in the model list, the position of the stroke does not change the material here.
    EXPECT_TRUE(std::equal(c.rgba, c.rgba + 4, kMaterialFurtherStrokes));
  }
  EXPECT_GE(materials, 1);
  // This list is local, so the fixture's TearDown does not reach it.
  DeleteStrokes(fixture);
}

struct ToolpathCase {
  const char* name;
  int listId, machiningType;
  // When true, startAngle is ignored, as the two rotary cases with 90 show.
  bool noAngleRange;
  double startAngle;
  geo_point_3d in, out;
};

// Stock radius 10: an arc length of 5π is a quarter turn.
const ToolpathCase kToolpaths[] = {
    {"3d_unchanged", 5, 0, true, 0, {1, 2, 3}, {1, 2, 3}},
    // Rotary: x stays, z is the distance from the X axis, y/R the angle from +Z towards +Y.
    {"rotary_quarter", 5, 1, true, 0, {3, 5 * GEO_PI, 4}, {3, 4, 0}},
    {"rotary_none", 6, 2, true, 0, {3, 0, 4}, {3, 0, 4}},
    // Then turned about X by minus the start angle (90: +Y goes to -Z).
    {"rotary_start_angle", 5, 1, false, 90, {3, 5 * GEO_PI, 4}, {3, 0, -4}},
    {"rotary_start_ignored", 5, 1, true, 90, {3, 5 * GEO_PI, 4}, {3, 4, 0}},
    // Face side 1: lists 7 and 8 wrapped about Z, others unchanged.
    {"face1_wrapped", 7, 3, true, 0, {2, 5 * GEO_PI, 1}, {0, 2, 1}},
    {"face1_other", 9, 3, true, 0, {2, 5 * GEO_PI, 1}, {2, 5 * GEO_PI, 1}},
    // Face side 2: lists 7 and 8 turned about Y by 180 and wrapped; list 11 turned about X.
    {"face2_wrapped", 8, 4, true, 0, {2, 5 * GEO_PI, 1}, {0, -2, -1}},
    {"face2_list11", 11, 4, true, 0, {2, 3, 1}, {2, -3, -1}},
    {"face2_other", 5, 4, true, 0, {2, 3, 1}, {2, 3, 1}},
};

// Wrapping turns an arc length y into the angle y / R. With R = 10 and y = 5π this is 90 degrees,
// so (3, 5π, 4) swings from +Z to +Y and gives (3,4,0). Type 4 first turns (2, 5π, 1) about Y to
// (-2, 5π, -1); wrapped about Z by 90 degrees, the x of -2 ends up in y, giving (0,-2,-1).
TEST_F(PlacementTest, ToolpathPointsAreMappedByMachiningType) {
  for (const ToolpathCase& c : kToolpaths) {
    SCOPED_TRACE(c.name);
    // Each point is x, y, z followed by its colour, red here. The two points share that colour and
    // make a single strip.
    const RasterPointList list{{c.in.x, c.in.y, c.in.z, 1, 0, 0}, {0, 0, 0, 1, 0, 0}};
    ASSERT_EQ(CompileToolpathList(store, c.listId, list, c.machiningType, 10.0, c.noAngleRange, c.startAngle), 0);
    const DisplayListRecord& r = *store.find(c.listId);
    const auto prims = Primitives(r);
    ASSERT_EQ(prims.size(), 1u);
    EXPECT_EQ(prims[0]->prim, GlPrimitive::line_strip);
    ASSERT_EQ(prims[0]->count, 2u);
    ExpectPoint(r.vertices[prims[0]->first], c.out.x, c.out.y, c.out.z);
    const DisplayCommand& colour = *(prims[0] - 1);
    EXPECT_EQ(colour.op, DisplayOp::color);
    EXPECT_EQ(colour.rgba[0], 1.0f);
    EXPECT_EQ(colour.rgba[1], 0.0f);
  }
}

TEST_F(PlacementTest, WrappingWithoutAStockRadiusIsRefused) {
  const RasterPointList list{{1, 2, 3, 1, 0, 0}};
  for (int type : {1, 2}) {
    // Type 0 needs no radius and fills list 5, so there is an old path for the refused call to
    // clear.
    ASSERT_EQ(CompileToolpathList(store, 5, list, 0, 0.0, true, 0), 0);
    EXPECT_EQ(CompileToolpathList(store, 5, list, type, 0.0, true, 0), -1);
    EXPECT_TRUE(store.find(5)->empty());  // the old path is gone, nothing divided by zero
  }
  // A negative radius is refused like zero.
  EXPECT_EQ(CompileToolpathList(store, 7, list, 3, -1.0, true, 0), -1);
  EXPECT_EQ(CompileToolpathList(store, 9, list, 3, 0.0, true, 0), 0);  // not wrapped: no radius needed
}

}  // namespace
