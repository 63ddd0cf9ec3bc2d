/*
 * Answers the document's calls in one of two ways: the display calls run at once on the bound
 * view, and the others go through rest(), which picks the hooks given at construction or, when
 * that pointer is null, the default object held inside. Nothing is cached, so each result is
 * whatever the view or the other hooks return at that moment. Only clear_operation_tree does both,
 * the view first.
 */
#include "app/view/view_hooks.h"

void ViewDocumentHooks::reset_display() { view_.ResetDisplay(); }
void ViewDocumentHooks::fit_standard_views() { view_.FitStandardViews(); }
void ViewDocumentHooks::refit_view() { view_.RefitView(); }
void ViewDocumentHooks::clear_drag_state() { view_.ClearDragState(); }
int ViewDocumentHooks::view_type() { return view_.ViewType(); }
void ViewDocumentHooks::set_view_type(int type) { view_.SetViewType(type); }
void ViewDocumentHooks::restore_fitted_extents(int type) { view_.RestoreFittedExtents(type); }
void ViewDocumentHooks::setup_view_projection() { view_.SetupViewProjection(); }
void ViewDocumentHooks::apply_view_transform(double rotX, double rotY, double rotZ, double scale) {
  view_.ApplyViewTransform(rotX, rotY, rotZ, scale);
}
// Same effect as repaint() below: with a single view bound, updating all of them is one Redraw.
void ViewDocumentHooks::update_all_views() { view_.Redraw(); }
void ViewDocumentHooks::repaint() { view_.Redraw(); }
void ViewDocumentHooks::hold_view_updates(bool hold) { view_.HoldRedraw(hold); }

// The document is about to drop its drawing and operations: no selection or command
// of the view may keep pointing at them.
void ViewDocumentHooks::clear_operation_tree() {
  // Must come before the call is passed on, so the view lets go while the objects still exist.
  view_.CancelViewCommand();
  rest().clear_operation_tree();
}
void ViewDocumentHooks::show_step_view(int step) { rest().show_step_view(step); }
bool ViewDocumentHooks::import_stl() { return rest().import_stl(); }
void ViewDocumentHooks::show_model_size(const std::string& x, const std::string& y, const std::string& z) {
  rest().show_model_size(x, y, z);
}
void ViewDocumentHooks::set_wait_cursor(bool wait) { rest().set_wait_cursor(wait); }
// An empty optional is returned as it is.
std::optional<std::string> ViewDocumentHooks::ask_open_file(const FileDialogRequest& request) {
  return rest().ask_open_file(request);
}
std::optional<std::string> ViewDocumentHooks::ask_save_file(const FileDialogRequest& request) {
  return rest().ask_save_file(request);
}
void ViewDocumentHooks::estimate_cycle_time() { rest().estimate_cycle_time(); }
void ViewDocumentHooks::edit_machine_config(const std::string& name, const std::string& path) {
  rest().edit_machine_config(name, path);
}
void ViewDocumentHooks::edit_machine_list() { rest().edit_machine_list(); }
