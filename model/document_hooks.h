// The document's calls upward: the 3-D view, the main frame, the operation tree, the
// file dialogs and the machine dialogs. The program installs an implementation;
// tests install recorders. Every call has a harmless default, so a program without a
// screen (or a test) overrides only what it needs, and without hooks the document
// runs on its own: file dialogs answer "cancelled", imports fail.
#pragma once

#include <optional>
#include <string>

#include "model/entity.h"
#include "platform/win/file_dialog.h"

// A file dialog's request (platform/win/file_dialog.h); the document sets `save` and
// `overwrite_prompt` for the files it writes.
using FileDialogRequest = win::FileDialogRequest;

class DocumentHooks {
 public:
  virtual ~DocumentHooks() = default;

  // Operation tree: delete every item.
  virtual void clear_operation_tree() {}
  // Main frame: show wizard step `step`.
  virtual void show_step_view(int /*step*/) {}

  // View: the STL import command (asks for a file, loads it into the drawing and
  // sets the view up); false when nothing was imported.
  virtual bool import_stl() { return false; }
  // View: set the model-view and projection matrices to identity (the document has
  // deleted its display lists).
  virtual void reset_display() {}
  // Wizard step 1: the model's size in its three size labels ("X: %.4f", ...), then
  // the form refreshed. The plug-in has no such labels.
  virtual void show_model_size(const std::string& /*x*/, const std::string& /*y*/, const std::string& /*z*/) {}
  // View: read the client rectangle and refit the standard views to the extents.
  virtual void fit_standard_views() {}
  // View: the extents changed: the standard views fitted to them again and the view
  // shown whole (zoom 1, no pan, its orientation kept), then repainted. Without a view
  // of its own: only the fitting.
  virtual void refit_view() { fit_standard_views(); }
  // View: forget a drag in progress.
  virtual void clear_drag_state() {}
  // View: the standard view shown (0 top, 1 front, 2 side, 3 isometric) and its change.
  virtual int view_type() { return 0; }
  virtual void set_view_type(int /*type*/) {}
  // View: the standard view's current extents back to its fitted extents.
  virtual void restore_fitted_extents(int /*type*/) {}
  // View: set up the projection of the current standard view.
  virtual void setup_view_projection() {}
  // View: rotate the current model-view matrix about X, Y and Z (degrees, in that
  // order) and scale it.
  virtual void apply_view_transform(double /*rotX*/, double /*rotY*/, double /*rotZ*/, double /*scale*/) {}
  virtual void update_all_views() {}
  virtual void repaint() {}
  // View: while held (nested holds count), the views note the repaints asked of them
  // and paint once, when the last hold is let go.
  virtual void hold_view_updates(bool /*hold*/) {}
  virtual void set_wait_cursor(bool /*wait*/) {}

  // File dialogs: the chosen path, or nothing when dismissed.
  virtual std::optional<std::string> ask_open_file(const FileDialogRequest& /*request*/) { return std::nullopt; }
  virtual std::optional<std::string> ask_save_file(const FileDialogRequest& /*request*/) { return std::nullopt; }

  // Post-processor: the cycle-time estimate of an NC file the user chooses.
  virtual void estimate_cycle_time() {}
  // Machine dialogs: the configuration dialog on a file, the machine list dialog.
  virtual void edit_machine_config(const std::string& /*name*/, const std::string& /*path*/) {}
  virtual void edit_machine_list() {}
};

// Installs the program's hooks (null: the defaults above). Returns the previous ones.
DocumentHooks* SetDocumentHooks(DocumentHooks* hooks);
DocumentHooks& GetDocumentHooks();
