// The 3-D view in a view window of the layer: the window's events go to the view, the
// view's redraws to the window, its prints to the layer's print dialog.
//
//   CKaratoolView view;
//   BindViewWindow(frameWindow, kViewControlId, view);
#pragma once

#include "app/view/karatool_view.h"

namespace ui {
class Window;
}

// Binds view control `id` of the window to the view (call before the window opens,
// so the view gets its first size). The window and the view must outlive each other's
// use: unbind by destroying the window first.
void BindViewWindow(ui::Window& window, int id, CKaratoolView& view);

// The job name of the view's prints.
inline constexpr const char* kViewPrintTitle = "Karatool";
