// A docking bar hosting a child dialog: docked at a side of the frame or floating,
// hidden by its close button, floated and docked again by a double click, its docked
// size changed by dragging its inner edge. Sizes are in the frame's pixels (see
// Frame); the toolkit draws the bar and reports the user's acts here.
//
//   ui::DockBar& bar = frame.add_dock_bar(102, "Operation List");
//   bar.create(std::make_unique<OperationTree>());
//   bar.set_allowed(ui::DockBar::kLeft);
//   bar.dock(ui::DockBar::Side::Left);
//   bar.show(false);
#pragma once

#include <memory>
#include <string>

#include "platform/ui/export.h"
#include "platform/ui/window.h"

namespace ui {

class Frame;

struct Size {
  int cx = 0, cy = 0;
  bool operator==(const Size&) const = default;
};

class KARATOOL_UI_API DockBar {
 public:
  enum class Side : std::uint8_t { Top, Left, Right, Bottom };
  static constexpr unsigned kTop = 1, kLeft = 2, kRight = 4, kBottom = 8, kAnySide = 15;
  // Room the bar takes beside its dialog: the draggable edge (6) and the border (3).
  static constexpr int kEdge = 6, kBorder = 3, kGripper = 20;
  static constexpr int kMinimum = 32;

  DockBar(Frame& frame, int id, std::string title);
  virtual ~DockBar();
  DockBar(const DockBar&) = delete;
  DockBar& operator=(const DockBar&) = delete;

  int id() const { return id_; }
  const std::string& title() const { return title_; }
  Frame& frame() const { return frame_; }
  // Creates the dialog as a child of the bar (the bar keeps it) and takes the sizes
  // from it: floating (w, h), docked at the top or bottom (w, h + 9), at the left or
  // right (w + 9, h). False when the dialog cannot be created.
  bool create(std::unique_ptr<Window> dialog);
  Window* dialog() const { return dialog_.get(); }

  void set_allowed(unsigned sides) { allowed_ = sides; }
  unsigned allowed() const { return allowed_; }
  // Docks at the side (when allowed); the side a floating bar returns to.
  void dock(Side side);
  void float_bar();
  // Floats a docked bar and docks a floating one at its last side.
  void toggle_docking();
  bool floating() const { return floating_; }
  Side side() const { return side_; }
  bool horizontal() const { return side_ == Side::Top || side_ == Side::Bottom; }

  void show(bool on = true);
  bool visible() const { return visible_; }

  // Docked width at the left or right, docked height at the top or bottom.
  int docked_extent() const { return horizontal() ? horizontal_.cy : vertical_.cx; }
  Size horizontal_size() const { return horizontal_; }
  Size vertical_size() const { return vertical_; }
  Size floating_size() const { return float_size_; }
  // The size the bar takes now: the floating size, or the docked size stretched to
  // `length` along its side.
  Size size(int length) const;

  // The user's acts (the toolkit's, on screen). The close button hides the bar, docked
  // or floating; a double click on the gripper or the client area floats it (or docks
  // it again).
  void user_close();
  void user_double_click();
  // The inner edge dragged by (dx, dy) pixels and let go: the docked extent grows by
  // the move towards the frame's middle, at most by the frame's own width (height)
  // and never below 32.
  void user_drag_edge(int dx, int dy);
  // The docked extent as the toolkit laid it out (the same limits).
  void user_resize_docked(int extent);
  // A floating bar sized by the user: each side at least 32.
  void user_resize_floating(int cx, int cy);
  // The toolkit docked or floated the bar by a drag.
  void user_dock(Side side);
  void user_float();

 private:
  void changed();
  int limited(int extent) const;

  Frame& frame_;
  int id_;
  std::string title_;
  std::unique_ptr<Window> dialog_;
  unsigned allowed_ = kAnySide;
  Side side_ = Side::Top;
  bool floating_ = false;
  bool visible_ = true;
  Size horizontal_{100, 100}, vertical_{100, 100}, float_size_{100, 100};
};

}  // namespace ui
