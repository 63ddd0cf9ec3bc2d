// The model lists drawn through the offscreen context in the isometric standard view:
// rotations of -60 degrees about X, then 30 about Z, an orthographic projection
// looking down -Z, the view's two lights.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "model/placement.h"
#include "platform/gl/display_list_gl.h"
#include "platform/gl/offscreen_context.h"
#include "tests/model/mesh_helpers.h"

namespace {

constexpr int kPixels = 400;
constexpr double kWindow = 40.0;  // model units across the picture
constexpr double kRotX = -60.0, kRotZ = 30.0;

using Vec = std::array<double, 3>;

Vec RotateX(const Vec& p, double degrees) {
  const double a = degrees * GEO_PI / 180, c = std::cos(a), s = std::sin(a);
  return {p[0], p[1] * c - p[2] * s, p[1] * s + p[2] * c};
}

Vec RotateZ(const Vec& p, double degrees) {
  const double a = degrees * GEO_PI / 180, c = std::cos(a), s = std::sin(a);
  return {p[0] * c - p[1] * s, p[0] * s + p[1] * c, p[2]};
}

// Model to eye coordinates of the isometric view's model-view rotation.
Vec ToView(const Vec& p) { return RotateX(RotateZ(p, kRotZ), kRotX); }
// The direction towards the viewer in model coordinates.
Vec ViewerDirection() { return RotateZ(RotateX({0, 0, 1}, -kRotX), -kRotZ); }

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ctx = gl::OffscreenContext::create(kPixels, kPixels);
    ASSERT_NE(ctx, nullptr);
    ASSERT_TRUE(ctx->make_current());
    // What the view does on a resize.
    const GLfloat ambient[] = {0.1f, 0.1f, 0.1f, 0.1f}, diffuse[] = {0.7f, 0.7f, 0.7f, 0.7f},
                  specular[] = {0, 0, 0, 0.2f};
    const GLfloat positions[2][4] = {{15, 15, 10, 0}, {-15, -15, -10, 0}};
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
    for (int i = 0; i < 2; ++i) {
      gl::Lightfv(GL_LIGHT0 + i, GL_AMBIENT, ambient);
      gl::Lightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
      gl::Lightfv(GL_LIGHT0 + i, GL_SPECULAR, specular);
      gl::Lightfv(GL_LIGHT0 + i, GL_POSITION, positions[i]);
    }
    gl::ClearColor(1, 1, 1, 0);
    gl::Viewport(0, 0, kPixels, kPixels);
    gl::Enable(GL_LIGHTING);
    gl::Enable(GL_DEPTH_TEST);
  }
  void TearDown() override {
    DeleteStrokes(strokes);
    ctx.reset();
  }

  // Projection centred on the model's centre, model-view of the isometric view.
  void SetUpIsometricView(const Vec& centre, double zmin, double size) {
    const Vec c = ToView(centre);
    gl::MatrixMode(GL_PROJECTION);
    gl::LoadIdentity();
    gl::Ortho(-kWindow / 2, kWindow / 2, -kWindow / 2, kWindow / 2, 0.001, 1000000.0);
    gl::LookAt(c[0], c[1], 100 * size + 1, c[0], c[1], zmin, 0, 1, 0);
    gl::MatrixMode(GL_MODELVIEW);
    gl::LoadIdentity();
    gl::Rotated(kRotX, 1, 0, 0);
    gl::Rotated(kRotZ, 0, 0, 1);
  }

  // Pixels that are not the white background.
  int Covered(const std::vector<std::uint8_t>& px) const {
    int n = 0;
    for (std::size_t i = 0; i < px.size(); i += 4) n += !(px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255);
    return n;
  }

  void Draw(int id) {
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl::Enable(GL_LIGHT0);
    gl::Enable(GL_LIGHT1);
    gl::call_list(id, store);
    ctx->swap_buffers();
  }

  std::unique_ptr<gl::OffscreenContext> ctx;
  DisplayListStore store;
  StrokeList strokes;
};

TEST_F(RenderTest, CubeInTheIsometricViewCoversItsProjectedAreaInTheModelColour) {
  // A cube of side 10 away from the origin, so the axes run outside the picture.
  strokes.push_back(testmesh::box_stroke({100, 100, 100}, {110, 110, 110}));
  ModelExtents e{};
  ASSERT_TRUE(CompileModelLists(store, LIST_MODEL, strokes, 0, &e));
  double zmin = 1e300;
  for (double x : {e.minX, e.maxX})
    for (double y : {e.minY, e.maxY})
      for (double z : {e.minZ, e.maxZ}) zmin = std::min(zmin, ToView({x, y, z})[2]);
  SetUpIsometricView({105, 105, 105}, zmin, 110);

  Draw(LIST_MODEL);
  const std::vector<std::uint8_t> px = ctx->read_pixels();
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));

  // An orthographic view of a cube of side a along the unit direction d covers
  // a^2 (|dx| + |dy| + |dz|).
  const Vec d = ViewerDirection();
  const double perUnit = kPixels / kWindow;
  const double expected = 100.0 * (std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2])) * perUnit * perUnit;
  const int covered = Covered(px);
  EXPECT_NEAR(covered, expected, 0.01 * expected);

  // Lit blue: the model's first-stroke material, in more than one shade (its faces
  // meet the lights at different angles).
  std::set<int> shades;
  for (std::size_t i = 0; i < px.size(); i += 4) {
    if (px[i] == 255 && px[i + 1] == 255 && px[i + 2] == 255) continue;
    ASSERT_LE(px[i], 2);
    ASSERT_LE(px[i + 1], 2);
    ASSERT_GE(px[i + 2], 60);
    shades.insert(px[i + 2]);
  }
  EXPECT_GE(shades.size(), 2u);

  // The box list covers the same outline.
  Draw(LIST_MODEL_BOX);
  EXPECT_NEAR(Covered(ctx->read_pixels()), covered, 0.005 * covered);
}

TEST_F(RenderTest, EmptyDocumentRaisesNoGlError) {
  ModelExtents e{};
  EXPECT_FALSE(CompileModelLists(store, LIST_MODEL, strokes, 0, &e));
  CompileStockLists(store, StockOutline{0, 0, 0, 0, 0, 0, 0, 0, 0});
  const RasterPointList none;
  EXPECT_EQ(CompileToolpathList(store, ToolpathListId(1), none, 0, 0, true, 0), 0);
  CompileFixtureList(store, strokes);
  SetUpIsometricView({0, 0, 0}, -1, 1);
  gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  gl::sync_lists(store);
  for (int id = 1; id <= LIST_LAST; ++id) gl::call_list(id, store);
  ctx->swap_buffers();
  EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
