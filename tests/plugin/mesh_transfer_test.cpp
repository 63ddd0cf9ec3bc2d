// The main command's work on the model, without the host: the facets made of the
// host's meshes and the settings brought to the host's units.
#include "plugin/mesh_transfer.h"

#include <gtest/gtest.h>

#include "model/cam_settings.h"
#include "model/document_state.h"
#include "tests/plugin/plugin_fixture.h"
#include "tests/support/clean_model.h"

namespace {

// A facet as plain numbers. The comparison is exact, which holds because the corners and normals
// used here are only 0, 1 or -1.
struct Facet {
  std::array<std::array<float, 3>, 3> vertices;
  std::array<float, 3> normal;
  friend bool operator==(const Facet&, const Facet&) = default;
};

Facet Of(const CEntity& e) {
  Facet f;
  for (int k = 0; k < 3; ++k) f.vertices[k] = {e.m_facet.vertex[k].x, e.m_facet.vertex[k].y, e.m_facet.vertex[k].z};
  f.normal = {e.m_facet.normal.x, e.m_facet.normal.y, e.m_facet.normal.z};
  return f;
}

// The strokes are freed in TearDown rather than at the end of a test, so that they go also when an
// ASSERT leaves the test early.
class TransferTest : public testsupport::CleanStateTest {
 protected:
  void TearDown() override { DeleteStrokes(drawing); }
  StrokeList drawing;
};

TEST_F(TransferTest, QuadsBecomeTwoFacetsAndTrianglesOne) {
  // Mixed mesh: triangle (0 1 4) in y = 0, the unit square as a quad, triangle (3 0 4)
  // in x = 0.
  const ON_Mesh host = plugintest::MixedMesh();
  // The same mesh is referred to twice with an object without a mesh between them: 4 + 0 + 4
  // facets, where 4 is one triangle, two halves of the quad and one more triangle.
  ON_ClassArray<CRhinoObjRef> refs;
  const CRhinoObject object(ON::mesh_object, host, L"", 1);
  const CRhinoObject bare(ON::surface_object, std::nullopt, L"", 2);
  refs.Append(CRhinoObjRef(&object, object.RenderMesh()));
  refs.Append(CRhinoObjRef(&bare));
  refs.Append(CRhinoObjRef(&object, object.RenderMesh()));
  CStroke* model = TransferMeshes(refs, drawing);
  ASSERT_EQ(drawing.size(), 1u);
  // The returned stroke is the one held by the drawing, so it must not be deleted separately.
  EXPECT_EQ(drawing[0], model);
  EXPECT_EQ(model->m_bClosed, 0);
  EXPECT_EQ(model->m_nGroup, 0);
  EXPECT_EQ(model->m_strName, "");
  ASSERT_EQ(model->m_entities.size(), 8u) << "both references to a mesh, none for the bare object";

  // Facets keep the order of the mesh's faces. The quad is cut from its first to its third corner,
  // and the normals follow the order of the corners: (1,0,0) x (0,0,1) gives (0,-1,0).
  const std::vector<Facet> expected = {
      {{{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}}, {0, -1, 0}},
      {{{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}, {0, 0, 1}},  // the quad's two halves
      {{{{0, 0, 0}, {1, 1, 0}, {0, 1, 0}}}, {0, 0, 1}},
      {{{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}}}, {-1, 0, 0}},
  };
  for (std::size_t i = 0; i < 8; ++i) {
    const CEntity& e = *model->m_entities[i];
    // The second reference repeats the first four facets, hence i % 4, while the ids run on from 5
    // to 8.
    EXPECT_EQ(Of(e), expected[i % 4]) << "facet " << i;
    EXPECT_EQ(e.m_kind, ENTITY_FACET);
    EXPECT_EQ(e.m_color, 0xFF0000);
    EXPECT_EQ(e.m_id, static_cast<std::int32_t>(i + 1));
  }
  // Facet 3 has the corners (0,1,0), (0,0,0) and (0,0,1), so its box is flat in x and reaches 1 in
  // y and z.
  const EntityBox& box = model->m_entities[3]->m_box;
  EXPECT_EQ((std::array<double, 6>{box.minX, box.minY, box.minZ, box.maxX, box.maxY, box.maxZ}),
            (std::array<double, 6>{0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(host.QuadCount(), 1) << "the host's mesh is not changed";
}

TEST_F(TransferTest, AStripOfNQuadsGivesTwoNFacetsAndBadFacesNone) {
  for (const int n : {1, 4, 25}) {
    CStroke stroke;
    EXPECT_EQ(TransferMesh(plugintest::QuadStrip(n), stroke), 2 * n);
    EXPECT_EQ(stroke.m_entities.size(), static_cast<std::size_t>(2 * n));
  }
  ON_Mesh broken = plugintest::QuadStrip(1);
  broken.m_F.Append({{0, 1, 7, 7}});  // a vertex the mesh does not have
  CStroke stroke;
  // The bad face is left out and not counted, while the two facets of the good quad stay.
  EXPECT_EQ(TransferMesh(broken, stroke), 2);
}

// Units 0 are inches and 1 millimetres. The factor turns a length in the settings' unit into one
// in the host's unit, and it is 1 when both agree.
TEST(HostUnits, TheStartDistanceAndTheSettingsFollowTheHost) {
  struct Case {
    int units;
    ON::unit_system host;
    int expectedUnits;
    double factor;
  } const cases[] = {
      {0, ON::millimeters, 1, 25.4}, {1, ON::millimeters, 1, 1}, {1, ON::inches, 0, 1 / 25.4}, {0, ON::inches, 0, 1}};
  for (const Case& c : cases) {
    // The conversion changes the settings in place, so each case needs the defaults again or the
    // factors would multiply.
    g_camSettings.reset();
    g_units = c.units;
    CKaratoolDoc doc;
    doc.m_startDist = 0.1;
    EXPECT_TRUE(ConvertSettingsToHostUnits(c.host, doc));
    EXPECT_EQ(g_units, c.expectedUnits);
    EXPECT_DOUBLE_EQ(doc.m_startDist, 0.1 * c.factor);
    EXPECT_DOUBLE_EQ(g_camSettings.Tolerance, 0.001 * c.factor);
    // Pixels per length go the other way from lengths: from millimetres to inches 25 becomes 25 *
    // 25.4 = 635, and the step, its reciprocal, about 0.00157.
    EXPECT_DOUBLE_EQ(g_camSettings.RasterPixs, 25 / c.factor);
    EXPECT_DOUBLE_EQ(g_camSettings.rasterStep, c.factor / 25);
  }
  g_camSettings.reset();
  CKaratoolDoc doc;
  doc.m_startDist = 0.1;
  // A host unit other than the two is refused before anything is scaled.
  EXPECT_FALSE(ConvertSettingsToHostUnits(ON::centimeters, doc));
  EXPECT_EQ(doc.m_startDist, 0.1);
  EXPECT_EQ(g_camSettings.Tolerance, 0.001);
}

}  // namespace
