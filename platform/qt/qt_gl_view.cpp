/*
 * Shows the layer's view windows as OpenGL widgets and turns Qt's events into ui::ViewEvent
 * values, handed to the delivery function given at creation. Qt creates the context at the first
 * show and again when the widget moves to another window; initializeGL then makes a new
 * gl::Context, and the old one has to free its objects while its own context is still current.
 * Painting runs inside Qt's paintGL, where the context is current already and must stay so. The
 * QtBackend methods at the end find the widget by window and id and pass the call on.
 */
#include "platform/qt/qt_gl_view.h"

#include <QCursor>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QPixmap>
#include <QSurfaceFormat>
#include <QWheelEvent>

#include <cmath>
#include <memory>

#include "platform/gl/context.h"
#include "platform/qt/qt_backend.h"
#include "platform/ui/resources.h"

namespace qtui {
namespace {

// The widget's context as a gl::Context. Qt makes it current before each paint and
// shows the picture after it, so a paint leaves it current and swaps nothing.
class QtGlContext final : public gl::Context {
 public:
  explicit QtGlContext(QOpenGLWidget* widget) : widget_(widget) {}
  // Released here and not in the base's destructor, where virtual calls would no longer reach the
  // overrides of this class.
  ~QtGlContext() override { release_for_destruction(); }

  void swap_buffers() override {}
  // In device pixels, as OpenGL needs them: a widget 101 wide at a ratio of 1.5 gives 151.5,
  // rounded to 152.
  gl::Size size() const override {
    const double ratio = widget_->devicePixelRatioF();
    return {static_cast<int>(std::lround(widget_->width() * ratio)),
            static_cast<int>(std::lround(widget_->height() * ratio))};
  }
  // While Qt paints, releasing only forgets the context on our side.
  bool painting = false;

 private:
  bool backend_make_current() override {
    // There is no context before Qt has initialised the widget. As makeCurrent() returns nothing,
    // success is read from which context is current afterwards.
    if (!widget_->context()) return false;
    widget_->makeCurrent();
    return QOpenGLContext::currentContext() == widget_->context();
  }
  void backend_done_current() override {
    if (!painting) widget_->doneCurrent();
  }
  // Addresses are looked up in the current context, so the result is null while none is current.
  void* resolve(const char* name) override {
    QOpenGLContext* c = QOpenGLContext::currentContext();
    return c ? reinterpret_cast<void*>(c->getProcAddress(name)) : nullptr;
  }

  QOpenGLWidget* widget_;
};

// On a release, Qt's set of held buttons no longer has the released one; the event carries that
// one apart, in its button field.
unsigned key_state(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
  unsigned keys = 0;
  if (buttons & Qt::LeftButton) keys |= ui::mouse::left;
  if (buttons & Qt::RightButton) keys |= ui::mouse::right;
  if (buttons & Qt::MiddleButton) keys |= ui::mouse::middle;
  if (modifiers & Qt::ShiftModifier) keys |= ui::mouse::shift;
  if (modifiers & Qt::ControlModifier) keys |= ui::mouse::control;
  return keys;
}

ui::MouseButton button_of(Qt::MouseButton b) {
  switch (b) {
    case Qt::LeftButton:
      return ui::MouseButton::Left;
    case Qt::RightButton:
      return ui::MouseButton::Right;
    case Qt::MiddleButton:
      return ui::MouseButton::Middle;
    // Moves come with no button and end here, as do extra buttons.
    default:
      return ui::MouseButton::None;
  }
}

// The key code of view_window.h; 0 for keys it does not name.
int key_code(int key) {
  // Qt's codes for letters and digits are their ASCII codes, the letters as capitals whether or
  // not Shift is held, and pass through unchanged. The function keys follow one another: F5
  // becomes f1 + 4.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return ui::key::f1 + (key - Qt::Key_F1);
  switch (key) {
    case Qt::Key_Backspace:
      return ui::key::back;
    case Qt::Key_Tab:
      return ui::key::tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ui::key::enter;
    case Qt::Key_Shift:
      return ui::key::shift;
    case Qt::Key_Control:
      return ui::key::control;
    case Qt::Key_Alt:
      return ui::key::alt;
    case Qt::Key_Escape:
      return ui::key::escape;
    case Qt::Key_Space:
      return ui::key::space;
    case Qt::Key_PageUp:
      return ui::key::page_up;
    case Qt::Key_PageDown:
      return ui::key::page_down;
    case Qt::Key_End:
      return ui::key::end;
    case Qt::Key_Home:
      return ui::key::home;
    case Qt::Key_Left:
      return ui::key::left;
    case Qt::Key_Up:
      return ui::key::up;
    case Qt::Key_Right:
      return ui::key::right;
    case Qt::Key_Down:
      return ui::key::down;
    case Qt::Key_Insert:
      return ui::key::insert;
    case Qt::Key_Delete:
      return ui::key::del;
    default:
      return 0;
  }
}

class GlView final : public QOpenGLWidget {
 public:
  // The format has to be set before the widget is first shown, when Qt creates the context. The
  // compatibility profile keeps display lists available. With mouse tracking on, moves arrive
  // without a button held.
  GlView(QWidget* parent, ViewDelivery deliver) : QOpenGLWidget(parent), deliver_(std::move(deliver)) {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    setFormat(format);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
  }
  ~GlView() override {
    // Without this, the handler would run from the base's destructor, when context_ no longer
    // exists.
    QObject::disconnect(lost_);  // the base's destructor destroys the context
    makeCurrent();
    context_.reset();
    doneCurrent();
  }

  gl::Context* gl_context() const { return context_.get(); }

 protected:
  void initializeGL() override {
    // A new context (first show, or the widget moved to another window): a new
    // gl::Context, which compiles the display lists again as it calls them.
    context_ = std::make_unique<QtGlContext>(this);
    // The connection belongs to the earlier context; it is replaced so that lost_ always names the
    // present one.
    QObject::disconnect(lost_);
    lost_ = QObject::connect(
        context(), &QOpenGLContext::aboutToBeDestroyed, this,
        [this] {
          // Runs while the dying context can still be made current, so that the gl::Context gives
          // its objects back in the context that owns them.
          makeCurrent();
          context_.reset();
          doneCurrent();
        },
        Qt::DirectConnection);
  }
  // The event carries the widget's size in Qt's logical units, the same as the mouse positions;
  // the size in device pixels comes from the context's size().
  void resizeGL(int, int) override {
    ui::ViewEvent e;
    e.kind = ui::ViewEventKind::Size;
    e.x = width();
    e.y = height();
    deliver_(e);
  }
  void paintGL() override {
    if (!context_) return;
    // Set before make_current() and cleared after done_current(), so that the release in between
    // leaves Qt's context current for the rest of its paint.
    context_->painting = true;
    if (context_->make_current()) {
      ui::ViewEvent e;
      e.kind = ui::ViewEventKind::Paint;
      e.context = context_.get();
      deliver_(e);
    }
    // Tested again because the delivered paint may have led to the context being dropped.
    if (context_) {
      context_->done_current();
      context_->painting = false;
    }
  }
  void mousePressEvent(QMouseEvent* e) override { mouse(ui::ViewEventKind::ButtonDown, e); }
  void mouseReleaseEvent(QMouseEvent* e) override { mouse(ui::ViewEventKind::ButtonUp, e); }
  void mouseDoubleClickEvent(QMouseEvent* e) override { mouse(ui::ViewEventKind::DoubleClick, e); }
  void mouseMoveEvent(QMouseEvent* e) override { mouse(ui::ViewEventKind::Move, e); }
  void wheelEvent(QWheelEvent* e) override {
    ui::ViewEvent v;
    v.kind = ui::ViewEventKind::Wheel;
    v.x = static_cast<int>(std::floor(e->position().x()));
    v.y = static_cast<int>(std::floor(e->position().y()));
    v.keys = key_state(e->buttons(), e->modifiers());
    // In eighths of a degree, as Qt gives it: one notch of a common wheel is 120, positive when
    // turned away from the user.
    v.delta = e->angleDelta().y();
    deliver_(v);
    e->accept();
  }
  void keyPressEvent(QKeyEvent* e) override { key(ui::ViewEventKind::KeyDown, e); }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (e->isAutoRepeat()) return e->accept();  // held keys repeat their presses only
    key(ui::ViewEventKind::KeyUp, e);
  }
  // Entering asks the layer for a cursor; the answer comes back through gl_view_cursor. Position
  // and keys keep their defaults.
  void enterEvent(QEnterEvent*) override {
    ui::ViewEvent v;
    v.kind = ui::ViewEventKind::Cursor;
    deliver_(v);
  }

 private:
  void mouse(ui::ViewEventKind kind, QMouseEvent* e) {
    ui::ViewEvent v;
    v.kind = kind;
    // Rounded down, not towards zero: during a drag the pointer can leave the widget, and -0.5
    // must become -1, outside, and not 0, inside.
    v.x = static_cast<int>(std::floor(e->position().x()));
    v.y = static_cast<int>(std::floor(e->position().y()));
    v.keys = key_state(e->buttons(), e->modifiers());
    v.button = button_of(e->button());
    deliver_(v);
    e->accept();
  }
  void key(ui::ViewEventKind kind, QKeyEvent* e) {
    const int code = key_code(e->key());
    if (!code) return QOpenGLWidget::keyPressEvent(e);
    ui::ViewEvent v;
    v.kind = kind;
    v.key = code;
    deliver_(v);
    e->accept();
  }

  ViewDelivery deliver_;
  std::unique_ptr<QtGlContext> context_;
  QMetaObject::Connection lost_;
};

// The named codes are tried first, then a positive code is taken as a bitmap's id. Its hot spot is
// the centre, 16, 16 for a picture of 32 by 32. What is not found, or has no pixels, gives the
// arrow.
QCursor cursor_of(int code) {
  switch (code) {
    case ui::cursor::cross:
      return QCursor(Qt::CrossCursor);
    case ui::cursor::wait:
      return QCursor(Qt::WaitCursor);
    default:
      break;
  }
  if (code > 0)
    if (const ui::BitmapTemplate* b = ui::find_bitmap(code)) {
      const std::vector<std::uint32_t> argb = ui::bitmap_pixels(*b);
      if (!argb.empty()) {
        QImage image(b->width, b->height, QImage::Format_ARGB32);
        for (int y = 0; y < b->height; ++y)
          for (int x = 0; x < b->width; ++x)
            image.setPixel(
                x, y,
                argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(b->width) + static_cast<std::size_t>(x)]);
        return QCursor(QPixmap::fromImage(image), b->width / 2, b->height / 2);
      }
    }
  return QCursor(Qt::ArrowCursor);
}

}  // namespace

// The parent owns the widget, as with other Qt children.
QWidget* make_gl_view(QWidget* parent, ViewDelivery deliver) { return new GlView(parent, std::move(deliver)); }

// Null for a null pointer, for a widget of another kind and for a view Qt has not initialised yet.
// The pointer is good until the view's context is replaced or destroyed, so it should be fetched
// anew rather than kept.
gl::Context* gl_view_context(QWidget* widget) {
  auto* view = dynamic_cast<GlView*>(widget);
  return view ? view->gl_context() : nullptr;
}

void gl_view_update(QWidget* widget) {
  // This asks Qt for a paint later; several requests before it are merged into one.
  if (auto* view = dynamic_cast<GlView*>(widget)) view->update();
}

void gl_view_cursor(QWidget* widget, int cursor) {
  if (auto* view = dynamic_cast<GlView*>(widget)) view->setCursor(cursor_of(cursor));
}

// control_widget gives null when the window is not open, which the helper answers with null; the
// two calls below do nothing then.
gl::Context* QtBackend::view_context(ui::Window& window, int id) { return gl_view_context(control_widget(window, id)); }
void QtBackend::update_view(ui::Window& window, int id) { gl_view_update(control_widget(window, id)); }
void QtBackend::view_cursor(ui::Window& window, int id, int cursor) {
  gl_view_cursor(control_widget(window, id), cursor);
}

}  // namespace qtui
