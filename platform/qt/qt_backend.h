// The Qt Widgets backend of the window layer: shows the layer's windows on screen,
// built from their templates (template coordinates scaled by the font), keeps the
// widgets and the window model in step both ways, and gives the services (message
// box, file dialogs, event pump, wait cursor). No logic of a dialog lives here.
//
//   auto app = qtui::make_application(argc, argv);
//   qtui::QtBackend backend;
//   ui::BackendScope scope(backend);
//   ui::ResourceScope resources(karatool::resources());
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/frame.h"
#include "platform/ui/services.h"

class QApplication;
class QDockWidget;
class QMainWindow;
class QToolBar;
class QWidget;

namespace qtui {

// Creates the application object; Qt sets the C library's locale from the
// environment, so the numeric part is put back to "C" at once.
std::unique_ptr<QApplication> make_application(int& argc, char** argv);
void keep_c_numbers();
// Qt's own texts of the standard dialogs (file dialog, buttons) in the language
// ("it": the toolkit's qtbase_it translation). False when the translation is not
// installed; the texts then stay English. Needs the application object.
bool use_toolkit_language(const std::string& language);

class QtBackend final : public ui::Backend {
 public:
  // Needs the application object.
  QtBackend();
  ~QtBackend() override;
  QtBackend(const QtBackend&) = delete;
  QtBackend& operator=(const QtBackend&) = delete;

  // What shows a window (its dialog, or a page's form) and a control; null when the
  // window is not open.
  QWidget* window_widget(const ui::Window& window) const;
  QWidget* control_widget(const ui::Window& window, int id) const;
  // The main window of a frame, a docking bar's dock widget and a toolbar; null when
  // the frame is not open or has no such bar.
  QMainWindow* frame_widget(const ui::Frame& frame) const;
  QDockWidget* dock_widget(const ui::Frame& frame, int id) const;
  QToolBar* toolbar_widget(const ui::Frame& frame, int id) const;

  void opened(ui::Window& window) override;
  void show(ui::Window& window) override;
  void run_modal(ui::Window& window) override;
  void end_modal(ui::Window& window) override;
  void closed(ui::Window& window) override;
  void changed(ui::Window& window, int id, ui::Change what) override;
  int message_box(std::string_view text, std::string_view caption, unsigned style) override;
  std::optional<std::string> choose_file(const ui::FileDialogRequest& request) override;
  void pump() override;
  void wait_cursor(bool on) override;
  void frame_opened(ui::Frame& frame) override;
  void frame_changed(ui::Frame& frame, ui::FrameChange what) override;
  void frame_closed(ui::Frame& frame) override;
  std::optional<ui::PrintDialogResult> choose_printer(const ui::PrintDialogRequest& request) override;
  // View windows (qt_gl_view.cpp).
  gl::Context* view_context(ui::Window& window, int id) override;
  void update_view(ui::Window& window, int id) override;
  void view_cursor(ui::Window& window, int id, int cursor) override;
  // Pictures (qt_print.cpp).
  bool print_picture(const ui::PrintPicture& picture, bool preview) override;
  // Read from the X display Qt holds; nullopt on other platforms (offscreen, Wayland).
  std::optional<ui::LockKeys> lock_keys() override;

  class Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qtui
