// The view's half of the document's hooks: the calls the document makes to its view,
// answered by a CKaratoolView. Every other call goes on to the hooks given (the
// program's frame, dialogs and services), or to the defaults when none are given.
//
//   CKaratoolView view;
//   ViewDocumentHooks hooks(view, &programHooks);
//   SetDocumentHooks(&hooks);
#pragma once

#include "app/view/karatool_view.h"
#include "model/document_hooks.h"

class ViewDocumentHooks final : public DocumentHooks {
 public:
  explicit ViewDocumentHooks(CKaratoolView& view, DocumentHooks* rest = nullptr) : view_(view), rest_(rest) {}

  // The view.
  void reset_display() override;
  void fit_standard_views() override;
  void refit_view() override;
  void clear_drag_state() override;
  int view_type() override;
  void set_view_type(int type) override;
  void restore_fitted_extents(int type) override;
  void setup_view_projection() override;
  void apply_view_transform(double rotX, double rotY, double rotZ, double scale) override;
  void update_all_views() override;
  void repaint() override;
  void hold_view_updates(bool hold) override;

  // Passed on.
  void clear_operation_tree() override;
  void show_step_view(int step) override;
  bool import_stl() override;
  void show_model_size(const std::string& x, const std::string& y, const std::string& z) override;
  void set_wait_cursor(bool wait) override;
  std::optional<std::string> ask_open_file(const FileDialogRequest& request) override;
  std::optional<std::string> ask_save_file(const FileDialogRequest& request) override;
  void estimate_cycle_time() override;
  void edit_machine_config(const std::string& name, const std::string& path) override;
  void edit_machine_list() override;

 private:
  DocumentHooks& rest() { return rest_ ? *rest_ : defaults_; }

  CKaratoolView& view_;
  DocumentHooks* rest_;
  DocumentHooks defaults_;
};
