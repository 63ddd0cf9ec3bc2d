// The view window on screen: Qt's OpenGL widget under an X server (the test runs under
// xvfb-run), its gl::Context resolving through Qt's context, its events, and a new
// context when the widget moves to another window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QOpenGLWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "platform/win/display_lists.h"
#include "platform/gl/context.h"
#include "platform/gl/display_list_gl.h"
#include "tests/platform/gl/triangle_list.h"
#include "platform/qt/qt_backend.h"
#include "platform/ui/view_window.h"
#include "tests/support/qt_app.h"
#include "tests/support/x_sanitizer_options.h"

namespace {

constexpr int kFrame = 960, kView = 70;
constexpr ui::ControlTemplate kControls[] = {{kView, ui::Kind::View, "", 0, 0, 160, 100}};
constexpr ui::DialogTemplate kDialogs[] = {{kFrame, "Vista", 160, 100, kControls}};
const ui::ResourceSet kSet{"qt view test", kDialogs, {}};

// Paints red with a blue triangle over the lower left half (list 1 of the store).
class ViewFrame : public ui::Window {
 public:
  explicit ViewFrame(const DisplayListStore& lists) : ui::Window(kFrame) {
    on_view(kView, [this, &lists](const ui::ViewEvent& e) {
      events.push_back(e);
      if (e.kind != ui::ViewEventKind::Paint) return;
      contexts.push_back(e.context);
      version_seen = gl::GetString(GL_VERSION) != nullptr;
      gl::ClearColor(1, 0, 0, 1);
      gl::Clear(GL_COLOR_BUFFER_BIT);
      gl::MatrixMode(GL_PROJECTION);
      gl::LoadIdentity();
      gl::MatrixMode(GL_MODELVIEW);
      gl::LoadIdentity();
      gl::call_list(1, lists);
      errors += gl::GetError() != GL_NO_ERROR;
    });
  }
  int count(ui::ViewEventKind kind) const {
    int n = 0;
    for (const ui::ViewEvent& e : events) n += e.kind == kind;
    return n;
  }
  std::vector<ui::ViewEvent> events;
  std::vector<gl::Context*> contexts;
  bool version_seen = false;
  int errors = 0;
};

class QtGlViewTest : public testsupport::QtApplicationTest {
 protected:
  // The application stays to the end: its platform plugin and the libraries that
  // plugin loads stay loaded, so the leak checker can name them.
  static void TearDownTestSuite() {}
  void SetUp() override { testgl::CompileTriangle(lists, 0, 0, 1); }
  qtui::QtBackend backend;
  ui::BackendScope scope{backend};
  ui::ResourceScope resources{kSet};
  DisplayListStore lists;
};

TEST_F(QtGlViewTest, TheWidgetPaintsThroughItsContextAndTakesMouseAndKeys) {
  ViewFrame frame(lists);
  ASSERT_TRUE(frame.create());
  auto* widget = qobject_cast<QOpenGLWidget*>(backend.control_widget(frame, kView));
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.count(ui::ViewEventKind::Paint) > 0; }, 5000))
      << "no paint: is an X server with OpenGL there?";
  EXPECT_TRUE(frame.version_seen);
  EXPECT_EQ(frame.errors, 0);
  EXPECT_GE(frame.count(ui::ViewEventKind::Size), 1);
  gl::Context* ctx = ui::view_context(frame, kView);
  ASSERT_NE(ctx, nullptr);
  EXPECT_EQ(frame.contexts.back(), ctx);
  EXPECT_EQ(ctx->compiled_lists().at(1), lists.generation(1));
  EXPECT_EQ(ctx->size().width, qRound(widget->width() * widget->devicePixelRatioF()));

  const QImage picture = widget->grabFramebuffer();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixelColor(3, picture.height() - 4), QColor(0, 0, 255));  // the triangle
  EXPECT_EQ(picture.pixelColor(picture.width() - 4, 3), QColor(255, 0, 0));   // the background

  frame.events.clear();
  QTest::mousePress(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(12, 21));
  QTest::mouseRelease(widget, Qt::LeftButton, Qt::ShiftModifier, QPoint(14, 22));
  QTest::keyClick(widget, Qt::Key_Escape);
  std::vector<ui::ViewEvent> input;
  for (const ui::ViewEvent& e : frame.events)
    if (e.kind != ui::ViewEventKind::Paint && e.kind != ui::ViewEventKind::Move && e.kind != ui::ViewEventKind::Cursor)
      input.push_back(e);
  ASSERT_EQ(input.size(), 4u);
  EXPECT_EQ(input[0].kind, ui::ViewEventKind::ButtonDown);
  EXPECT_EQ(input[0].button, ui::MouseButton::Left);
  EXPECT_EQ(input[0].keys, ui::mouse::left | ui::mouse::shift);
  EXPECT_EQ(input[0].x, 12);
  EXPECT_EQ(input[0].y, 21);
  EXPECT_EQ(input[1].kind, ui::ViewEventKind::ButtonUp);
  EXPECT_EQ(input[1].keys, ui::mouse::shift);
  EXPECT_EQ(input[2].kind, ui::ViewEventKind::KeyDown);
  EXPECT_EQ(input[2].key, ui::key::escape);
  EXPECT_EQ(input[3].kind, ui::ViewEventKind::KeyUp);

  // Asked to paint, it paints.
  const int paints = frame.count(ui::ViewEventKind::Paint);
  ui::update_view(frame, kView);
  EXPECT_TRUE(QTest::qWaitFor([&] { return frame.count(ui::ViewEventKind::Paint) > paints; }, 5000));
  ui::set_view_cursor(frame, kView, ui::cursor::cross);
  EXPECT_EQ(widget->cursor().shape(), Qt::CrossCursor);
  frame.destroy();
}

TEST_F(QtGlViewTest, MovedToAFloatingWindowItPaintsItsListsAndFollowsTheirChanges) {
  ViewFrame frame(lists);
  ASSERT_TRUE(frame.create());
  auto* widget = qobject_cast<QOpenGLWidget*>(backend.control_widget(frame, kView));
  ASSERT_NE(widget, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.count(ui::ViewEventKind::Paint) > 0; }, 5000));
  QWidget* home = widget->parentWidget();
  const QRect place = widget->geometry();

  // As a floating dock does: the widget goes to a top-level window of its own (Qt
  // keeps its context, or gives it a new one that compiles the lists afresh).
  auto floating = std::make_unique<QWidget>();
  auto* layout = new QVBoxLayout(floating.get());
  layout->addWidget(widget);
  floating->resize(200, 120);
  floating->show();
  int paints = frame.count(ui::ViewEventKind::Paint);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.count(ui::ViewEventKind::Paint) > paints; }, 5000));
  gl::Context* now = ui::view_context(frame, kView);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->compiled_lists().at(1), lists.generation(1));
  QImage picture = widget->grabFramebuffer();
  EXPECT_EQ(picture.pixelColor(3, picture.height() - 4), QColor(0, 0, 255));

  // The list compiled anew (a new model): the context compiles it again at its paint.
  testgl::CompileTriangle(lists, 0, 1, 0);
  paints = frame.count(ui::ViewEventKind::Paint);
  ui::update_view(frame, kView);
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.count(ui::ViewEventKind::Paint) > paints; }, 5000));
  EXPECT_EQ(ui::view_context(frame, kView)->compiled_lists().at(1), lists.generation(1));
  picture = widget->grabFramebuffer();
  EXPECT_EQ(picture.pixelColor(3, picture.height() - 4), QColor(0, 255, 0));
  EXPECT_EQ(frame.errors, 0);

  widget->setParent(home);  // back, so the window closes it
  widget->setGeometry(place);
  widget->show();
  frame.destroy();
}

}  // namespace
