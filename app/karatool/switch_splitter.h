// CSwitchSplitterWnd: the main frame's client area, a static splitter whose panes each
// hold several views of which one is shown at a time (ui::Splitter under the program's
// name). Adding a view gives it a view id (1, 2, ... in the order of adding) and shows
// it; switching to a view hides the one its pane showed. The shown view of a pane
// carries the pane's id, every hidden view id 0.
//
//   CSwitchSplitterWnd& splitter = frame.create_splitter<CSwitchSplitterWnd>(1, 2);
//   const int id = splitter.AddView(0, 0, std::make_unique<CSideBar>());
//   splitter.SwitchView(id);
#pragma once

#include <memory>

#include "platform/ui/splitter.h"

namespace karatool {

class CSwitchSplitterWnd : public ui::Splitter {
 public:
  using ui::Splitter::Splitter;

  // Creates the view in the pane (the splitter keeps it) and shows it: the new view
  // id, or -1 when the view cannot be created (the pane shows its previous view again
  // and no id is used up).
  int AddView(int row, int column, std::unique_ptr<ui::Window> view) { return add_view(row, column, std::move(view)); }
  // The same for a view the caller keeps.
  int AddView(int row, int column, ui::Window& view) { return add_view(row, column, view); }
  // Hides the shown view of that view's pane and shows this one; false for an unknown
  // id, which changes nothing.
  bool SwitchView(int id) { return switch_view(id); }
  // The view of an id; null for an unknown id.
  ui::Window* GetView(int id) const { return view(id); }
  // The view the pane shows and its id; null (id left alone) when none.
  ui::Window* GetCurrentView(int row, int column, int* id = nullptr) const { return current_view(row, column, id); }
  // Records the view as the pane's current one, gives it the pane's id and shows it.
  void ShowView(int row, int column, int id) { show_view(row, column, id); }
  // Hides the view the pane shows; its id, or -1 when none.
  int HideCurrentView(int row, int column) { return hide_current_view(row, column); }
  // The pane of a view; false (outputs unchanged) for an unknown id.
  bool GetViewPane(int id, int& row, int& column) const { return view_pane(id, row, column); }
};

}  // namespace karatool
