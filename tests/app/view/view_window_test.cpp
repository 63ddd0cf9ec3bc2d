// The 3-D view in a view window of the scripted backend: the whole path from the
// window's events to the picture, headless.
#include "app/view/view_window_binding.h"

#include <gtest/gtest.h>

#include "app/view/view_hooks.h"
#include "platform/win/display_lists.h"
#include "model/document.h"
#include "model/stl_file.h"
#include "model/wizard_state.h"
#include "platform/gl/png.h"
#include "platform/ui/resources.h"
#include "tests/model/mesh_helpers.h"
#include "tests/support/clean_model.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs the view inside a real pane of the scripted backend and checks the pixels, paint counts and
// printed picture that come out. The fixture binds the view to the pane, builds the display list
// of a 10 unit box and shows it; the tests then send events and pump the paints. Document, view
// and display lists share global state, which is reset before and after a test.
constexpr int kPane = 970, kView = 80;
constexpr ui::ControlTemplate kControls[] = {{kView, ui::Kind::View, "", 0, 0, 200, 100}};
constexpr ui::DialogTemplate kDialogs[] = {{kPane, "", 200, 100, kControls}};
const ui::ResourceSet kSet{"view pane test", kDialogs, {}};

class ViewWindowBindingTest : public testsupport::ScriptedUiTest {
 protected:
  // Hooks and binding are in place before the pane is created, so the view already receives the
  // events of its creation. The display list is built before the standard view is chosen.
  void SetUp() override {
    testsupport::ResetAllState();
    InitStandardViews();
    g_nViewType = VIEW_TOP;
    DeleteAllDisplayLists();
    SetDocumentHooks(&hooks);
    BindViewWindow(pane, kView, view);
    ASSERT_TRUE(pane.create());
    doc.m_geometry.push_back(testmesh::box_stroke({0, 0, 0}, {10, 10, 10}));
    // A box has six faces of two triangles.
    g_nFacetCount = 12;
    doc.BuildModelDisplayList(LIST_MODEL, doc.m_geometry);
    doc.OnStandardView(VIEW_ISOMETRIC);
  }
  void TearDown() override {
    // The pane goes first, while the view and the hooks it may call are still in place.
    pane.destroy();
    SetDocumentHooks(nullptr);
    DeleteAllDisplayLists();
    testsupport::ResetAllState();
    ScriptedUiTest::TearDown();
  }
  std::array<int, 3> Centre() {
    int w = 0, h = 0;
    const auto px = script.view_pixels(pane, kView, &w, &h);
    // Pixels are rows of four bytes. At 400 x 200 the centre is (100 * 400 + 200) * 4 = 160800;
    // the fourth byte, alpha, is left out of the result.
    const std::size_t i = (static_cast<std::size_t>(h / 2) * static_cast<std::size_t>(w) +
                           static_cast<std::size_t>(w / 2)) *
                          4;
    return {px[i], px[i + 1], px[i + 2]};
  }

  // Members are destroyed in reverse order, so the resources outlive the pane made from them, and
  // the view outlives the hooks that refer to it.
  ui::ResourceScope resources{kSet};
  CKaratoolDoc doc;
  CKaratoolView view;
  ViewDocumentHooks hooks{view};
  ui::Window pane{kPane};
};

TEST_F(ViewWindowBindingTest, TheWindowsSizeFitsTheViewAndItsPaintShowsTheModel) {
  // The box's 10 units plus 1 % on either side fill the height with 10.2; the window is twice as
  // wide as high, hence 20.4 across.
  const ViewExtents& top = g_StandardViews[VIEW_TOP].current;
  EXPECT_NEAR(top.xmax - top.xmin, 20.4, 1e-9);  // 400 x 200 pixels
  EXPECT_NEAR(top.ymax - top.ymin, 10.2, 1e-9);
  const auto c = Centre();
  EXPECT_LE(c[0], 2);
  EXPECT_LE(c[1], 2);
  EXPECT_GE(c[2], 60);

  // A new context (the pane floated) paints the same picture.
  const auto before = script.view_pixels(pane, kView);
  ASSERT_TRUE(script.recreate_view_context(pane, kView));
  EXPECT_EQ(script.view_pixels(pane, kView), before);

  testsupport::TempDir dir;
  EXPECT_TRUE(script.write_view_png(pane, kView, (dir.path() / "view.png").string()));
}

TEST_F(ViewWindowBindingTest, DraggingALargeModelShowsItsBoxUntilTheButtonIsReleased) {
  // Only the counter is raised, the stroke remains a small box; the count alone makes the view
  // draw the substitute while dragging.
  g_nFacetCount = 700000;
  // Paints still waiting are done now, so that they are not counted below.
  script.pump();
  const int paints = script.view_paints(pane, kView);
  ASSERT_TRUE(script.view_press(pane, kView, ui::MouseButton::Left, 200, 100));
  ASSERT_TRUE(script.view_move(pane, kView, 210, 100, ui::mouse::left));
  EXPECT_EQ(doc.m_rotZ, 5);
  script.pump();
  // Press and move together cause a single paint.
  EXPECT_EQ(script.view_paints(pane, kView), paints + 1);
  EXPECT_EQ(view.DrawnLists(), std::vector<int>{LIST_MODEL_BOX});
  ASSERT_TRUE(script.view_release(pane, kView, ui::MouseButton::Left, 210, 100));
  script.pump();
  EXPECT_EQ(view.DrawnLists(), std::vector<int>{LIST_MODEL});
  // Zoom by a right drag upwards.
  ASSERT_TRUE(script.view_press(pane, kView, ui::MouseButton::Right, 200, 100));
  ASSERT_TRUE(script.view_move(pane, kView, 200, 90, ui::mouse::right));
  // One move gives one factor of 1.15, however long it is.
  EXPECT_DOUBLE_EQ(doc.m_scale, 1.15);
  ASSERT_TRUE(script.view_release(pane, kView, ui::MouseButton::Right, 200, 90));
}

TEST_F(ViewWindowBindingTest, PrintPreviewShowsThePictureOfTheView) {
  ASSERT_TRUE(view.OnFilePrintPreview());
  ASSERT_EQ(script.printed_pictures().size(), 1u);
  const auto& printed = script.printed_pictures()[0];
  EXPECT_TRUE(printed.preview);
  EXPECT_EQ(printed.picture.title, kViewPrintTitle);
  EXPECT_EQ(printed.picture.width, 2400);
  EXPECT_EQ(printed.picture.height, 1200);
  // The middle of the picture, row 600 and column 1200, held to the same colour limits as the
  // centre of the window.
  const std::size_t i = (600u * 2400 + 1200) * 4;
  EXPECT_GE(printed.picture.rgba[i + 2], 60);
  EXPECT_LE(printed.picture.rgba[i], 2);
}

}  // namespace
