/*
 * Keeps a grid of panes, each with its own views of which one is shown. Maps tie a view id to its
 * window and pane, a pane to its current view, and a window to the child id it carries. Adding and
 * switching both hide the pane's current view and then call show_view, which keeps these maps in
 * step with what is visible. Adding, switching and setting a size end by asking the frame to lay
 * out again.
 */
#include "platform/ui/splitter.h"

#include <cstdint>

#include "platform/ui/frame.h"

namespace ui {

Splitter::Splitter(Frame& frame, int rows, int columns)
    : frame_(frame),
      rows_(rows),
      columns_(columns),
      widths_(static_cast<std::size_t>(columns), -1),
      width_minimums_(static_cast<std::size_t>(columns), 0),
      heights_(static_cast<std::size_t>(rows), -1),
      height_minimums_(static_cast<std::size_t>(rows), 0) {}

Splitter::~Splitter() {
  // The views close before the splitter's maps go.
  for (auto& v : owned_) v.reset();
}

// Undoes pane_id: place 0xE911 gives n = 17, so row 1, column 1. With 2 columns, 0xE902 is refused
// because its remainder 2 is no column.
bool Splitter::pane_of_place(int place, int& row, int& column) const {
  const int n = place - kFirstPaneId;
  if (n < 0 || n % 16 >= columns_ || n / 16 >= rows_) return false;
  row = n / 16;
  column = n % 16;
  return true;
}

int Splitter::add_view(int row, int column, std::unique_ptr<Window> view) {
  if (!view) return -1;
  Window& w = *view;
  owned_.push_back(std::move(view));
  const int id = add_view(row, column, w);
  // The refused view is the last one pushed, so this destroys it.
  if (id < 0) owned_.pop_back();
  return id;
}

int Splitter::add_view(int row, int column, Window& view) {
  if (row < 0 || row >= rows_ || column < 0 || column >= columns_) return -1;
  // The id is kept so that a failed create_child can bring the old view back; -1 means the pane
  // showed none.
  const int previous = hide_current_view(row, column);
  if (!view.create_child(frame_, pane_id(row, column))) {
    if (previous != -1) show_view(row, column, previous);
    return -1;
  }
  const int id = next_id_;
  view_panes_[id] = pack(row, column);
  views_[id] = &view;
  // show_view finds the window through views_, so the entry must be in place first.
  show_view(row, column, id);
  ++next_id_;
  frame_.recalc_layout();
  return id;
}

bool Splitter::switch_view(int id) {
  if (!view(id)) return false;
  int row = 0, column = 0;
  view_pane(id, row, column);
  hide_current_view(row, column);
  show_view(row, column, id);
  frame_.recalc_layout();
  return true;
}

Window* Splitter::view(int id) const {
  auto it = views_.find(id);
  return it == views_.end() ? nullptr : it->second;
}

Window* Splitter::current_view(int row, int column, int* id) const {
  auto it = current_views_.find(pack(row, column));
  if (it == current_views_.end()) return nullptr;
  if (id) *id = it->second;
  return view(it->second);
}

void Splitter::show_view(int row, int column, int id) {
  current_views_[pack(row, column)] = id;
  Window* w = view(id);
  if (!w) return;
  ids_[w] = pane_id(row, column);
  w->show_window(true);
}

int Splitter::hide_current_view(int row, int column) {
  int id = -1;
  Window* w = current_view(row, column, &id);
  if (!w) return -1;
  // current_views_ keeps its entry, so the pane still names this view as current until show_view
  // records another.
  ids_[w] = 0;
  w->show_window(false);
  return id;
}

bool Splitter::view_pane(int id, int& row, int& column) const {
  auto it = view_panes_.find(id);
  if (it == view_panes_.end()) return false;
  // Undoes pack: pane (0, 1) is stored as 65536, whose low half is row 0 and high half column 1.
  row = static_cast<std::int16_t>(it->second & 0xFFFF);
  column = it->second >> 16;
  return true;
}

int Splitter::child_id(const Window& view) const {
  auto it = ids_.find(&view);
  return it == ids_.end() ? 0 : it->second;
}

void Splitter::set_column_width(int column, int width, int minimum) {
  if (column < 0 || column >= columns_) return;
  widths_[static_cast<std::size_t>(column)] = width;
  width_minimums_[static_cast<std::size_t>(column)] = minimum;
  frame_.recalc_layout();
}

int Splitter::column_width(int column) const {
  return column < 0 || column >= columns_ ? -1 : widths_[static_cast<std::size_t>(column)];
}

int Splitter::column_minimum(int column) const {
  return column < 0 || column >= columns_ ? 0 : width_minimums_[static_cast<std::size_t>(column)];
}

void Splitter::set_row_height(int row, int height, int minimum) {
  if (row < 0 || row >= rows_) return;
  heights_[static_cast<std::size_t>(row)] = height;
  height_minimums_[static_cast<std::size_t>(row)] = minimum;
  frame_.recalc_layout();
}

int Splitter::row_height(int row) const {
  return row < 0 || row >= rows_ ? -1 : heights_[static_cast<std::size_t>(row)];
}

}  // namespace ui
