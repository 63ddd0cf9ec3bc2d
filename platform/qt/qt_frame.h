// The Qt side of the layer's frame windows, for the Qt backend: a main window per
// frame with its menu bar, toolbars, status bar, splitter and docking bars, the
// places where the frame's child windows go, the print dialog and the bitmaps of the
// installed resources as pixmaps.
#pragma once

#include <memory>
#include <optional>

#include <QPixmap>

#include "platform/ui/frame.h"
#include "platform/ui/services.h"

class QDockWidget;
class QMainWindow;
class QToolBar;
class QWidget;

namespace qtui {

// Bitmap `id` of the installed resources; a null pixmap when no set has it.
QPixmap bitmap_pixmap(int id);

// The property that carries the opening number of a toolkit window for the input
// guard.
inline constexpr const char* kSerialProperty = "karatool_serial";

class Frames {
 public:
  // base_x, base_y: the font's average character, as dialog units are scaled.
  Frames(int base_x, int base_y);
  ~Frames();
  Frames(const Frames&) = delete;
  Frames& operator=(const Frames&) = delete;

  void opened(ui::Frame& frame);
  void changed(ui::Frame& frame, ui::FrameChange what);
  void closed(ui::Frame& frame);
  // Where a child window at `place` of the frame goes; null when the frame has no
  // such pane or bar.
  QWidget* place(ui::Frame& frame, int place);

  QMainWindow* window(const ui::Frame& frame) const;
  QDockWidget* dock(const ui::Frame& frame, int id) const;
  QToolBar* toolbar(const ui::Frame& frame, int id) const;

  static std::optional<ui::PrintDialogResult> choose_printer(const ui::PrintDialogRequest& request, QWidget* parent);

  struct Peer;

 private:
  Peer* peer(const ui::Frame& frame) const;
  void idle();
  void arm_idle();
  std::unique_ptr<struct FramesState> d_;
};

}  // namespace qtui
