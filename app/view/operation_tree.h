// The "Operation List": the document's interactive operations as a tree, per
// operation its tool, its parameters in words and the drawing objects it machines.
//
// DescribeOperations gives the items without any window (what the tree shows);
// COperationTreeDlg is the child window of the docking bar that holds the tree
// control. A double click on an item edits the operation it belongs to with its
// kind's dialog (through the edit handler the view commands give it).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "model/operation.h"
#include "platform/ui/window.h"

struct OperationTreeItem {
  std::string text;
  std::vector<OperationTreeItem> children;
};

// The items of every operation of the list, in list order (one root item each). The
// program-wide parameter set, g_pCurOperation and the tool radius are as before.
std::vector<OperationTreeItem> DescribeOperations(const OperationList& operations);

namespace operation_tree {
inline constexpr int kTemplate = 102;
inline constexpr int kTree = 105;
// The tree's margin inside the bar's client area, in pixels.
inline constexpr int kTreeMargin = 5;
}  // namespace operation_tree

class COperationTreeDlg : public ui::Window {
 public:
  explicit COperationTreeDlg(ui::Window* parent = nullptr);
  ~COperationTreeDlg() override;

  // Empties the tree and inserts the items of every operation of the document.
  void RebuildOperationTree();
  // Deletes every item.
  void ClearTree();
  // The operation the tree item (numbered from 1) belongs to; null for none.
  COperation* OperationOfItem(int item) const;
  // Runs on a double click with the operation of the clicked item.
  void SetEditHandler(std::function<void(COperation&)> edit) { m_edit = std::move(edit); }
  // The dialog was sized (cx, cy dialog units): once initialised, the tree takes the
  // client area shrunk by kTreeMargin pixels on every side.
  void OnSize(int cx, int cy);

 private:
  std::function<void(COperation&)> m_edit;
  std::vector<COperation*> m_itemOperation;  // per tree item (index item - 1)
  int m_bInitialised = 0;
};

extern COperationTreeDlg*& g_pOperationTreeDlg;  // in g_viewState
