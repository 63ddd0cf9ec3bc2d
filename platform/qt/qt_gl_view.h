// The on-screen view window: a Qt OpenGL widget (compatibility profile) whose context
// is a gl::Context resolving the GL functions through Qt's context. Used by the Qt
// backend for controls of Kind::View.
#pragma once

#include <functional>

#include "platform/ui/view_window.h"

class QWidget;

namespace gl {
class Context;
}

namespace qtui {

using ViewDelivery = std::function<void(const ui::ViewEvent&)>;

// The widget; its events go to `deliver`.
QWidget* make_gl_view(QWidget* parent, ViewDelivery deliver);
// The widget's context; null when the widget is no view or has no context yet (it
// gets one when first shown, and a new one when it moves to another top-level window).
gl::Context* gl_view_context(QWidget* widget);
void gl_view_update(QWidget* widget);
void gl_view_cursor(QWidget* widget, int cursor);

}  // namespace qtui
