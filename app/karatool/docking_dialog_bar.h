// CDockingDialogBar: the "Operation List" bar of the main frame, a docking bar hosting
// a modeless child dialog, docked at a side of the frame or floating, hidden by its
// close button and sized by dragging its inner edge (ui::DockBar under the program's
// name). The frame makes it (add_dock_bar<CDockingDialogBar>(id, title)); Create puts
// the dialog in it.
//
// The rest of the bar is the layer's: CalcFixedLayout is size(length);
// CalcDynamicLayout's sizing is user_resize_docked and user_resize_floating, its
// docking dock, float_bar and toggle_docking; OnUpdateCmdUI is the frame's idle(),
// which brings the dialog's controls up to date. The toolkit draws the gripper, the
// close and float buttons and the edge, and reports the user's clicks, drags and
// double clicks as the user_ acts (the bar's non-client and mouse handlers).
#pragma once

#include <memory>

#include "platform/ui/dock_bar.h"

namespace karatool {

class CDockingDialogBar : public ui::DockBar {
 public:
  using ui::DockBar::DockBar;

  // Creates the dialog as a child of the bar and takes the bar's sizes from it:
  // floating (w, h), docked at the top or bottom (w, h + 9), at the left or right
  // (w + 9, h). False when the dialog cannot be created.
  bool Create(std::unique_ptr<ui::Window> dialog) { return create(std::move(dialog)); }
};

}  // namespace karatool
