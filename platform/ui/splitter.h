// A static splitter whose panes each hold several views (child windows of the frame)
// of which one is shown at a time. Adding a view gives it a view id and shows it;
// switching to a view hides the one its pane showed. The shown view of a pane carries
// the pane's id (pane_id(row, column)), a hidden view id 0. Views are created once and
// switched by hiding and showing, so writes into a hidden view reach it.
//
//   ui::Splitter& s = frame.create_splitter(1, 2);
//   s.add_view(0, 1, std::make_unique<View3d>());
//   const int step1 = s.add_view(0, 0, std::make_unique<StepOne>());
//   s.set_column_width(0, 205);
//   s.switch_view(step1);
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/ui/export.h"
#include "platform/ui/window.h"

namespace ui {

class Frame;

// The id of the first pane; pane (row, column) has this plus 16 x row + column.
inline constexpr int kFirstPaneId = 0xE900;

class KARATOOL_UI_API Splitter {
 public:
  Splitter(Frame& frame, int rows, int columns);
  virtual ~Splitter();
  Splitter(const Splitter&) = delete;
  Splitter& operator=(const Splitter&) = delete;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  static int pane_id(int row, int column) { return kFirstPaneId + 16 * row + column; }
  // Whether the frame place `place` is a pane of this splitter, and which.
  bool pane_of_place(int place, int& row, int& column) const;

  // Creates the view as a child in the pane and shows it; the splitter keeps it. The
  // new view id (1, 2, ... in the order of adding), or -1 when the view cannot be
  // created: the pane then shows its previous view again and no id is used up.
  int add_view(int row, int column, std::unique_ptr<Window> view);
  // The same for a view the caller keeps (it outlives the splitter's use of it).
  int add_view(int row, int column, Window& view);
  // Hides the shown view of that view's pane and shows this one; false (0) for an
  // unknown id, which changes nothing.
  bool switch_view(int id);
  Window* view(int id) const;
  // The view the pane shows and its id; null (id left alone) when none.
  Window* current_view(int row, int column, int* id = nullptr) const;
  // Records the view as the pane's current one, gives it the pane's id and shows it.
  void show_view(int row, int column, int id);
  // Hides the view the pane shows; its id, or -1 when none.
  int hide_current_view(int row, int column);
  // The pane of a view; false (outputs unchanged) for an unknown id.
  bool view_pane(int id, int& row, int& column) const;
  // The id the view carries as a child of the splitter: the pane's id while shown, 0
  // while hidden (or not a view of this splitter).
  int child_id(const Window& view) const;

  // Column widths and row heights in the frame's pixels (see Frame); a pane smaller
  // than its minimum is not shown. -1: the pane takes what is left.
  void set_column_width(int column, int width, int minimum = 0);
  int column_width(int column) const;
  int column_minimum(int column) const;
  void set_row_height(int row, int height, int minimum = 0);
  int row_height(int row) const;

 private:
  static int pack(int row, int column) { return column << 16 | (row & 0xFFFF); }
  Frame& frame_;
  int rows_, columns_;
  std::map<int, int> view_panes_;     // view id -> packed pane
  std::map<int, int> current_views_;  // packed pane -> view id
  std::map<int, Window*> views_;      // view id -> view
  std::map<const Window*, int> ids_;  // view -> the id it carries as a child
  std::vector<std::unique_ptr<Window>> owned_;
  int next_id_ = 1;
  std::vector<int> widths_, width_minimums_, heights_, height_minimums_;
};

}  // namespace ui
