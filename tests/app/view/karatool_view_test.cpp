// The 3-D view drawn into offscreen contexts: fitting, projection, the standard views,
// the scene's lists, contexts that come and go, printing.
#include "app/view/karatool_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/view/view_hooks.h"
#include "bench/ring_mesh.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/gl/offscreen_context.h"
#include "tests/model/mesh_helpers.h"
#include "tests/support/clean_model.h"

namespace {

// Fixture that joins a document and a view through process-wide state: the standard view records,
// the view type, the facet count and the display lists. Because that state outlives a test, both
// set-up and tear-down clear it. A repaint request merely raises redraws; drawing happens when a
// test hands OnPaint an offscreen context.
class ViewTest : public testsupport::CleanStateTest {
 protected:
  void SetUp() override {
    CleanStateTest::SetUp();
    InitStandardViews();
    g_nViewType = VIEW_TOP;
    g_bShowFixture = 0;
    DeleteAllDisplayLists();
    SetDocumentHooks(&hooks);
    view.SetRedrawHandler([this] { ++redraws; });
  }
  void TearDown() override {
    // The global hook pointer refers to a member of this fixture, so it has to be cleared before
    // the fixture is destroyed.
    SetDocumentHooks(nullptr);
    DeleteAllDisplayLists();
    CleanStateTest::TearDown();
  }

  // The model: one stroke of a box from lo to hi, measured and compiled.
  void LoadBox(geo_point_3f lo, geo_point_3f hi) {
    doc.m_geometry.push_back(testmesh::box_stroke(lo, hi));
    // Six faces of two triangles each. The count is set by hand because the scene consults this
    // global, not the list, when it decides what a drag draws.
    g_nFacetCount = 12;
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  }

  std::unique_ptr<gl::OffscreenContext> Paint(int w, int h) {
    auto ctx = gl::OffscreenContext::create(w, h);
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value. The context is handed back so that callers can read its pixels and compiled lists.
    EXPECT_NE(ctx, nullptr);
    if (!ctx) return ctx;
    EXPECT_TRUE(view.OnPaint(*ctx));
    EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR));
    return ctx;
  }

  static std::array<int, 4> Pixel(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    // Four bytes per pixel, row after row: pixel (200, 100) in a picture 400 wide starts at (100 *
    // 400 + 200) * 4 = 160800.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
  }
  // Lit blue, the first stroke's material.
  static void ExpectModelColour(const std::array<int, 4>& p) {
    // Red and green have a little room for rounding, while blue has just a lower bound because its
    // brightness depends on how the face is lit. The white background fails the first check.
    EXPECT_LE(p[0], 2);
    EXPECT_LE(p[1], 2);
    EXPECT_GE(p[2], 60);
  }

  CKaratoolDoc doc;
  CKaratoolView view;
  // Declared after view because it is constructed with a reference to it; members are built in
  // this order and destroyed in reverse.
  ViewDocumentHooks hooks{view};
  int redraws = 0;
};

TEST_F(ViewTest, TenCubeInFourHundredByTwoHundredFitsTheTopViewTo20_4By10_2) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(400, 200);
  const ViewExtents& top = g_StandardViews[VIEW_TOP].current;
  // The box side of 10 is widened to 10.2. In a window twice as wide as high the height is the
  // tight side, so the width becomes 2 * 10.2 = 20.4, centred on 5: x runs from -5.2 to 15.2.
  EXPECT_NEAR(top.ymax - top.ymin, 10.2, 1e-9);
  EXPECT_NEAR(top.xmax - top.xmin, 20.4, 1e-9);
  EXPECT_NEAR((top.xmin + top.xmax) / 2, 5, 1e-9);
  // Every fitted record has the window's proportions and holds the widened box.
  for (int i = 0; i < kFittedViewCount; ++i) {
    const ViewExtents& e = g_StandardViews[static_cast<std::size_t>(i)].fitted;
    EXPECT_NEAR((e.xmax - e.xmin) / (e.ymax - e.ymin), 2.0, 1e-9) << i;
    EXPECT_GE(e.ymax - e.ymin, 10.2 - 1e-9) << i;
  }
}

TEST_F(ViewTest, AResizeResetsTheCurrentExtentsToTheFittedOnes) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(400, 200);
  // Arbitrary values stand for a zoomed or panned state, so the checks below fail if the resize
  // leaves a field of any fitted record alone.
  for (int i = 0; i < kFittedViewCount; ++i) g_StandardViews[static_cast<std::size_t>(i)].current = {1, 2, 3, 4, 5, 6};
  view.OnSize(300, 300);
  for (int i = 0; i < kFittedViewCount; ++i) {
    const StandardViewRecord& r = g_StandardViews[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.current.xmin, r.fitted.xmin) << i;
    EXPECT_EQ(r.current.xmax, r.fitted.xmax) << i;
    EXPECT_EQ(r.current.ymin, r.fitted.ymin) << i;
    EXPECT_EQ(r.current.ymax, r.fitted.ymax) << i;
    EXPECT_EQ(r.current.zmin, r.fitted.zmin) << i;
    EXPECT_EQ(r.current.zmax, r.fitted.zmax) << i;
    EXPECT_NEAR(r.current.xmax - r.current.xmin, r.current.ymax - r.current.ymin, 1e-9) << i;  // square now
  }
}

TEST_F(ViewTest, AResizeKeepsTheOrientationAndReshapesTheProjection) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(400, 200);
  doc.OnStandardView(VIEW_ISOMETRIC);
  // Plain auto makes a copy, so the comparison after the resize is against the old values and not
  // against the view's live matrix.
  const auto orientation = view.Orientation();
  view.OnSize(200, 400);
  EXPECT_EQ(view.Orientation(), orientation);
  const auto& p = view.GetProjection();
  EXPECT_NEAR((p.top - p.bottom) / (p.right - p.left), 2.0, 1e-9);
}

TEST_F(ViewTest, EmptyOrSinglePointDocumentFitsAndDrawsWithoutError) {
  struct Case {
    const char* what;
    double lo[3], hi[3];
  };
  // Boxes that give a naive fit no usable size: zero extent in all axes, at the origin and away
  // from it, a box whose low corner lies above its high one, so its size is negative, and one
  // without depth.
  const Case cases[] = {
      {"empty", {0, 0, 0}, {0, 0, 0}},
      {"point", {3, 4, 5}, {3, 4, 5}},
      {"never measured", {1000000, 1000000, 1000000}, {-1000000, -1000000, -1000000}},
      {"flat", {0, 0, 2}, {10, 10, 2}},
  };
  for (const Case& c : cases) {
    doc.SetExtents(c.lo[0], c.lo[1], c.lo[2], c.hi[0], c.hi[1], c.hi[2], 0);
    // The 0 by 0 window has no aspect ratio to divide by, yet the fit must still give finite,
    // positive extents.
    for (auto [w, h] : {std::pair{400, 200}, std::pair{0, 0}}) {
      view.OnSize(w, h);
      for (int v = VIEW_TOP; v <= VIEW_ISOMETRIC; ++v) {
        doc.OnStandardView(v);
        for (int i = 0; i < kFittedViewCount; ++i) {
          const ViewExtents& e = g_StandardViews[static_cast<std::size_t>(i)].current;
          // Checked before the widths, because an infinite width would pass a test for being
          // greater than zero.
          for (double x : {e.xmin, e.xmax, e.ymin, e.ymax, e.zmin, e.zmax}) ASSERT_TRUE(std::isfinite(x)) << c.what;
          EXPECT_GT(e.xmax - e.xmin, 0) << c.what;
          EXPECT_GT(e.ymax - e.ymin, 0) << c.what;
        }
        const auto& p = view.GetProjection();
        EXPECT_GT(p.right - p.left, 0) << c.what;
        EXPECT_GT(p.top - p.bottom, 0) << c.what;
        // The context has its own size, independent of the one given to OnSize, so painting is
        // possible even after the 0 by 0 resize.
        auto ctx = gl::OffscreenContext::create(64, 32);
        ASSERT_NE(ctx, nullptr);
        EXPECT_TRUE(view.OnPaint(*ctx));
        EXPECT_EQ(gl::GetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what << " view " << v;
      }
    }
  }
}

TEST_F(ViewTest, StandardViewsTurnTheModelAxesOntoTheScreen) {
  // Where each model axis points on the screen (x right, y up, z towards the viewer).
  struct Case {
    int view;
    double x[3], y[3], z[3];
  };
  // This is cos 30 and also sin 60. For the isometric case the X axis turns about Z to (h, 0.5,
  // 0); turning about X by -60 then gives y = 0.5 * 0.5 = 0.25 and z = -h * 0.5.
  const double h = std::sqrt(3.0) / 2;
  const Case cases[] = {
      {VIEW_TOP, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {VIEW_FRONT, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {VIEW_SIDE, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      // Z by 30, then X by -60.
      {VIEW_ISOMETRIC, {h, 0.25, -h / 2}, {-0.5, h / 2, -0.75}, {0, h, 0.5}},
  };
  view.OnSize(400, 200);
  for (const Case& c : cases) {
    doc.OnStandardView(c.view);
    EXPECT_EQ(g_nViewType, c.view);
    const auto& m = view.Orientation();
    const double* axes[3] = {c.x, c.y, c.z};
    // The matrix is stored by columns, so the image of model axis a sits in elements a * 4 to a *
    // 4 + 2; for Z these are 8, 9 and 10.
    for (int a = 0; a < 3; ++a)
      for (int r = 0; r < 3; ++r) EXPECT_NEAR(m[static_cast<std::size_t>(a * 4 + r)], axes[a][r], 1e-12) << c.view;
    // The same orientation the record was fitted with (the kernel's angles are
    // rounded a little differently).
    for (int k = 0; k < 16; ++k)
      EXPECT_NEAR(m[static_cast<std::size_t>(k)], g_StandardViews[static_cast<std::size_t>(c.view)].matrix.m[k], 1e-9);
    // A standard view puts its turn into the view's orientation. The document's own angles must
    // stay zero, or the turn could be applied twice.
    EXPECT_EQ(doc.m_rotX, 0);
    EXPECT_EQ(doc.m_rotZ, 0);
  }
}

TEST_F(ViewTest, IsometricViewShowsTheModelColourAtTheCentre) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(400, 200);
  doc.OnStandardView(VIEW_ISOMETRIC);
  // The context has the size given to OnSize, so the fitted proportions hold and the cube's centre
  // falls on pixel (200, 100).
  auto ctx = Paint(400, 200);
  const auto px = ctx->read_pixels();
  ExpectModelColour(Pixel(px, 400, 200, 100));
  // The fitted cube stays inside the picture: the border is background.
  for (int x = 0; x < 400; x += 7) EXPECT_EQ(Pixel(px, 400, x, 0), (std::array<int, 4>{255, 255, 255, 0}));
  EXPECT_EQ(view.DrawnLists(), std::vector<int>{LIST_MODEL});
}

TEST_F(ViewTest, ListsOfTheScene) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  struct Case {
    const char* what;
    std::int32_t facets;
    unsigned buttons;
    std::vector<int> lists;
  };
  // The limit is exclusive: 600,000 facets are still dragged in full and one more switches to the
  // box. The first case shows that a large count alone does not switch; a button must be down too.
  const Case cases[] = {
      {"still", 700000, 0, {LIST_MODEL}},
      {"left drag, 600,000 facets", 600000, viewkey::left, {LIST_MODEL}},
      {"left drag, 600,001 facets", 600001, viewkey::left, {LIST_MODEL_BOX}},
      {"right drag, 700,000 facets", 700000, viewkey::right, {LIST_MODEL_BOX}},
  };
  for (const Case& c : cases) {
    // Overriding the count tests the limit on a twelve-facet box without building a huge mesh.
    g_nFacetCount = c.facets;
    if (c.buttons & viewkey::left) view.OnLButtonDown(10, 10, c.buttons);
    if (c.buttons & viewkey::right) view.OnRButtonDown(10, 10, c.buttons);
    Paint(40, 20);
    EXPECT_EQ(view.DrawnLists(), c.lists) << c.what;
    // Both buttons are released whichever was pressed, so the next case starts with no drag in
    // progress.
    view.OnLButtonUp(10, 10, 0);
    view.OnRButtonUp(10, 10, 0);
  }
  // The switches, when nobody drags.
  doc.m_bShowModel = 0;
  // The test builds no list but the model's, so the expectations below cover which ids the scene
  // picks and in what order, not what those lists contain.
  doc.m_bShowToolpath = 1;
  doc.m_nToolpathList = ToolpathListId(2);
  doc.m_bShowStock = 1;
  g_bRectangularStock = 0;
  g_bShowFixture = 1;
  Paint(40, 20);
  EXPECT_EQ(view.DrawnLists(), (std::vector<int>{LIST_FIXTURE, ToolpathListId(2), LIST_STOCK}));
  doc.m_bShowUnwrapped = 1;
  // This switch exchanges LIST_STOCK for LIST_ENVELOPE in the same place of the order.
  g_bRectangularStock = 1;
  Paint(40, 20);
  EXPECT_EQ(view.DrawnLists(), (std::vector<int>{LIST_FIXTURE, LIST_UNWRAPPED, ToolpathListId(2), LIST_ENVELOPE}));
  // The fixture, unwrapped, toolpath and stock switches are still on, yet the simulation displaces
  // all of them and leaves just the model beside it.
  doc.m_bShowSimulation = 1;
  doc.m_bShowModel = 1;
  Paint(40, 20);
  EXPECT_EQ(view.DrawnLists(), (std::vector<int>{LIST_MODEL, LIST_SIMULATION}));
}

TEST_F(ViewTest, DraggingA700000FacetModelDrawsOnlyItsBox) {
  doc.m_geometry = benchring::make_ring(700, 500);
  g_nFacetCount = 700000;
  doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
  // Fatal, because the vertex counts below rest on the ring really having 700 * 500 * 2 triangles.
  ASSERT_EQ(g_displayLists.find(LIST_MODEL)->triangle_count(), 700000u);
  view.OnSize(200, 100);
  doc.OnStandardView(VIEW_ISOMETRIC);
  // Reads the lists of the latest paint each time it is called, so it has to follow a Paint to
  // mean anything.
  const auto drawn_vertices = [this] {
    std::size_t n = 0;
    for (int id : view.DrawnLists()) n += g_displayLists.find(id)->vertices.size();
    return n;
  };
  view.OnLButtonDown(50, 50, viewkey::left);
  view.OnMouseMove(60, 50, viewkey::left);
  Paint(200, 100);
  EXPECT_EQ(view.DrawnLists(), std::vector<int>{LIST_MODEL_BOX});
  EXPECT_EQ(drawn_vertices(), 6u * 4 + 6);  // six faces, then the three axes
  view.OnLButtonUp(60, 50, 0);
  Paint(200, 100);
  // With the button up the full model returns: 2,100,000 triangle vertices and the six of the
  // axes.
  EXPECT_EQ(drawn_vertices(), 3u * 700000 + 6);
}

TEST_F(ViewTest, ARecreatedContextCompilesTheListsAgain) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(400, 200);
  doc.OnStandardView(VIEW_ISOMETRIC);
  std::vector<std::uint8_t> first;
  {
    // The inner block destroys the first context before the second is made, so nothing compiled
    // can be carried over.
    auto ctx = Paint(400, 200);
    first = ctx->read_pixels();
  }
  auto again = Paint(400, 200);  // a new context: no list of its own yet
  // The context remembers the generation it compiled for each id. Equality with the global table
  // means that its copy is current.
  EXPECT_EQ(again->compiled_lists().at(LIST_MODEL), g_displayLists.generation(LIST_MODEL));
  EXPECT_EQ(again->read_pixels(), first);
  // A new model: the context that holds the old one compiles it again.
  DeleteStrokes(doc.m_geometry);
  LoadBox({0, 0, 0}, {10, 10, 20});
  // Paints into the existing context directly, since Paint would create a fresh one and never meet
  // the outdated list.
  ASSERT_TRUE(view.OnPaint(*again));
  EXPECT_EQ(again->compiled_lists().at(LIST_MODEL), g_displayLists.generation(LIST_MODEL));
}

TEST_F(ViewTest, NavigationByTheMouse) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  // Left drag turns by integer halves of the move.
  view.OnLButtonDown(100, 100, viewkey::left);
  // The move is 7 right and 5 up: 7 / 2 gives 3 and -5 / 2 gives -2, as integer division drops the
  // fraction towards zero.
  view.OnMouseMove(107, 95, viewkey::left);
  EXPECT_EQ(doc.m_rotZ, 3);  // -(100 - 107) / 2, truncated
  EXPECT_EQ(doc.m_rotX, -2);
  // Counted from the previous move, not from the press: 111 - 107 = 4, halved to 2. Shift sends it
  // to the Y angle.
  view.OnMouseMove(111, 95, viewkey::left | viewkey::shift);
  EXPECT_EQ(doc.m_rotY, 2);
  view.OnMouseMove(150, 150, viewkey::left | viewkey::control);  // turns nothing
  EXPECT_EQ(doc.m_rotY, 2);
  EXPECT_EQ(doc.m_rotZ, 3);
  // Both buttons pan by each move once.
  view.OnRButtonDown(111, 95, viewkey::left | viewkey::right);
  // The second press makes (111, 95) the new reference point, so this pans by 10 and not by the
  // distance from (150, 150). The next move adds 10 and -5, giving 20 and -5.
  view.OnMouseMove(121, 95, viewkey::left | viewkey::right);
  view.OnMouseMove(131, 90, viewkey::left | viewkey::right);
  EXPECT_EQ(doc.m_panX, 20);
  EXPECT_EQ(doc.m_panY, -5);
  view.OnLButtonUp(131, 90, viewkey::right);
  // Right drag: up zooms in, anything else out.
  view.OnMouseMove(131, 80, viewkey::right);
  EXPECT_DOUBLE_EQ(doc.m_scale, 1.15);
  // No vertical movement counts as zooming out, and one step out cancels the step in, hence a
  // scale of 1 again within rounding.
  view.OnMouseMove(140, 80, viewkey::right);
  EXPECT_NEAR(doc.m_scale, 1.0, 1e-12);
  view.OnRButtonUp(140, 80, 0);
  // Two turns, two pans and two zooms each ask for a repaint; further requests are allowed.
  EXPECT_GE(redraws, 6);
  EXPECT_FALSE(view.LeftDown() || view.RightDown());
}

TEST_F(ViewTest, PrintingSendsThePictureOfTheView) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(400, 200);
  doc.OnStandardView(VIEW_ISOMETRIC);
  EXPECT_FALSE(view.OnFilePrint());  // nowhere to print
  ViewImage printed;
  bool previewed = false;
  view.SetPrintHook([&](const ViewImage& image, bool preview) {
    printed = image;
    previewed = preview;
    return true;
  });
  // A copy, because printing fits the scene to another picture size and must put the window's
  // record back as it was.
  const auto before = g_StandardViews[VIEW_ISOMETRIC].current;
  ASSERT_TRUE(view.OnFilePrintPreview());
  EXPECT_TRUE(previewed);
  // Six times the window's 400 by 200, so the print keeps the window's proportions.
  EXPECT_EQ(printed.width, 2400);
  EXPECT_EQ(printed.height, 1200);
  ASSERT_EQ(printed.rgba.size(), 2400u * 1200 * 4);
  ExpectModelColour(Pixel(printed.rgba, 2400, 1200, 600));
  EXPECT_EQ(Pixel(printed.rgba, 2400, 5, 5), (std::array<int, 4>{255, 255, 255, 0}));
  // The window's own fitting is untouched.
  EXPECT_EQ(g_StandardViews[VIEW_ISOMETRIC].current.xmin, before.xmin);
  ASSERT_TRUE(view.OnFilePrint());
  // The flag was true from the preview, so false here also proves that the hook was called again.
  EXPECT_FALSE(previewed);
}

TEST_F(ViewTest, HeldRepaintsComeOnceWhenTheLastHoldGoes) {
  // Holds nest; a hold with nothing asked meanwhile asks nothing when it goes.
  hooks.hold_view_updates(true);
  hooks.hold_view_updates(false);
  EXPECT_EQ(redraws, 0);
  hooks.hold_view_updates(true);
  hooks.hold_view_updates(true);
  hooks.update_all_views();
  hooks.repaint();
  // A refit asked of the view itself is held back like the requests through the hooks; the three
  // together yield one repaint.
  view.RefitView();
  hooks.hold_view_updates(false);
  EXPECT_EQ(redraws, 0);
  hooks.hold_view_updates(false);
  EXPECT_EQ(redraws, 1);
  // Let go: repaints are asked at once again, and a stray release holds nothing.
  hooks.hold_view_updates(false);
  hooks.update_all_views();
  EXPECT_EQ(redraws, 2);
}

TEST_F(ViewTest, ANewDocumentResetsOrientationAndProjection) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(400, 200);
  doc.OnStandardView(VIEW_ISOMETRIC);
  // Establishes that there is a projection to lose, so that the identity check after the new
  // document is meaningful.
  EXPECT_FALSE(view.GetProjection().identity);
  doc.OnNewDocument();
  EXPECT_TRUE(view.GetProjection().identity);
  std::array<double, 16> identity{};
  identity[0] = identity[5] = identity[10] = identity[15] = 1;
  EXPECT_EQ(view.Orientation(), identity);
  EXPECT_EQ(g_displayLists.size(), 0u);
  Paint(40, 20);  // nothing to draw, and no error
}

TEST_F(ViewTest, CommandsOfTheView) {
  LoadBox({0, 0, 0}, {10, 10, 10});
  view.OnSize(40, 20);
  int prints = 0, previews = 0;
  view.SetPrintHook([&](const ViewImage&, bool preview) {
    // The conditional yields one of the two counters itself, not a copy, so the increment lands in
    // it.
    ++(preview ? previews : prints);
    return true;
  });
  EXPECT_TRUE(view.OnCommand(CKaratoolView::ID_FILE_PRINT));
  EXPECT_TRUE(view.OnCommand(CKaratoolView::ID_FILE_PRINT_DIRECT));
  EXPECT_TRUE(view.OnCommand(CKaratoolView::ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(prints, 2);
  EXPECT_EQ(previews, 1);
  for (int id : CKaratoolView::kCommandsWithoutAction) EXPECT_TRUE(view.OnCommand(id)) << id;
  EXPECT_TRUE(view.OnCommand(CKaratoolView::ID_VIEW_PAN));
  EXPECT_FALSE(view.OnCommand(ID_ZOOM_ALL));  // the document's
  // The answer is an optional. Comparing with false tells a disabled command from one on which the
  // view has no say, as with printing below.
  EXPECT_EQ(view.CommandEnabled(CKaratoolView::ID_VIEW_UNDO), false);
  EXPECT_EQ(view.CommandEnabled(CKaratoolView::ID_VIEW_REDO), false);
  EXPECT_EQ(view.CommandEnabled(CKaratoolView::ID_VIEW_PAN), true);
  EXPECT_EQ(view.CommandEnabled(CKaratoolView::ID_FILE_PRINT), std::nullopt);
}

}  // namespace
