/*
 * Turns the document's operations into a tree of text lines and shows it in a dialog.
 * DescribeOperations builds the text alone, one root per operation in list order, borrowing the
 * global machining parameters to decode each operation's stored ones. RebuildOperationTree inserts
 * those items into the tree control and records in m_itemOperation which operation each item
 * number belongs to. A double click goes back through that map to the operation and hands it to
 * the edit callback. Once the operations change, the tree shows the old ones until it is rebuilt.
 */
#include "app/view/operation_tree.h"

#include <algorithm>
#include <cstdio>

#include "app/view/stroke_points.h"
#include "model/document.h"
#include "model/operation_params.h"
#include "platform/ui/frame.h"
#include "platform/win/numbers.h"

namespace {

using Item = OperationTreeItem;

// The returned reference points into the vector, so the next add to the same vector may invalidate
// it. Adding to the item's own children is fine.
Item& add(std::vector<Item>& to, std::string text) {
  to.push_back({std::move(text), {}});
  return to.back();
}

std::string f4(const char* format, double v) { return win::format(format, v); }

Item describe_tool(const ToolRecord& t) {
  Item tool{"Tool..." + std::string(ToolTextView(t.description)), {}};
  add(tool.children, f4("Diameter - %.4f", t.bodyDiameter));
  add(tool.children, f4("Length - %.4f", t.fluteLength));
  // A tool with a zero corner radius gets no line for it.
  if (t.cornerRadius > 0) add(tool.children, f4("Corner Radius - %.4f", t.cornerRadius));
  add(tool.children, win::format("Num of Teeth/Rev - %d", t.flutes));
  auto text = [&](const char* format, const ToolText& field) {
    // The temporary string lives until the end of the whole call, so its c_str() stays valid while
    // the text is formatted.
    add(tool.children, win::format(format, std::string(ToolTextView(field)).c_str()));
  };
  text("Feedrate - %s", t.feed);
  text("Spindle Speed - %s", t.speed);
  text("Tool Number - %s", t.toolNumber);
  text("Length Offset - %s", t.lengthOffset);
  text("Diameter Offset - %s", t.diameterOffset);
  return tool;
}

const char* rapids_text(const MachiningParams& p) {
  return p.useRapids ? "Use Rapids for Positioning" : "Do not use Rapids for Positioning";
}

// Style 1 is facing: it gets no style line, but shows cut method, angle and boundary segmentation
// in place of the two finish allowances. Any style other than 1 is listed as a non-facing pocket.
void describe_pocket(const MachiningParams& p, std::vector<Item>& out) {
  if (p.pocketStyle == 0) add(out, "Pocket Style - Full");
  if (p.pocketStyle == 2) add(out, "Pocket Style - Re-Machine");
  const bool facing = p.pocketStyle == 1;
  if (facing) {
    if (p.cutMethod == 0) add(out, "Cut Method - Bi-Directional");
    if (p.cutMethod == 1) add(out, "Cut Method - Uni-Directional");
    add(out, f4("Cut Angle - %.4f", p.cutAngle));
  }
  // The engine's pairing, as the dialogs' radio buttons store it.
  add(out, p.cutDirection == CUT_DIRECTION_CONVENTIONAL ? "Cut Direction - Conventional" : "Cut Direction - Climb");
  add(out, f4("Clearance Height - %.4f", p.clearanceZ));
  add(out, f4("Starting Dist. - %.4f", p.startDistance));
  add(out, f4("Stepover Width - %.4f", p.stepover));
  if (!facing) {
    add(out, f4("Finish Stock - %.4f", p.finishStock));
    add(out, f4("Bottom Finish Cut - %.4f", p.bottomFinishCut));
  }
  add(out, f4("Z Top - %.4f", p.zTop));
  add(out, f4("Z Bottom - %.4f", p.zBottom));
  add(out, f4("Max. Cut Depth - %.4f", p.maxCutDepth));
  add(out, rapids_text(p));
  if (facing) add(out, p.boundarySegmentation ? "Use Boundary Segmentation" : "Do not use Boundary Segmentation");
}

void describe_lead(const char* what, int type, double distance, double radius, double angle, std::vector<Item>& out) {
  static const char* const kTypes[] = {"NONE", "Straight Perpendicular", "Straight Tangent", "Arc Tangent"};
  // Keeps the index inside kTypes; an unknown type adds no line at all.
  if (type < 0 || type > 3) return;
  Item& lead = add(out, win::format("%s Type: %s", what, kTypes[type]));
  // An arc lead (3) lists radius, angle and distance, a straight one (1 or 2) the distance only,
  // and NONE (0) stays a leaf.
  if (type == 3) {
    add(lead.children, f4("Radius - %.4f", radius));
    add(lead.children, f4("Angle - %.4f", angle));
  }
  if (type != 0) add(lead.children, f4("Distance - %.4f", distance));
}

void describe_profile(const MachiningParams& p, std::vector<Item>& out) {
  add(out, rapids_text(p));
  add(out, f4("Clearance Height - %.4f", p.clearanceZ));
  add(out, f4("Starting Dist. - %.4f", p.startDistance));
  add(out, f4("Finish Stock - %.4f", p.finishStock));
  static const char* const kSides[] = {"NONE", "LEFT", "RIGHT"};
  if (p.cutterCompensation >= 0 && p.cutterCompensation <= 2)
    add(out, win::format("Cutter Compensation: %s", kSides[p.cutterCompensation]));
  // The profile dialog stores a right offset as -1.
  const int side = p.offsetSide == -1 ? 2 : p.offsetSide;
  // A stored -1 has become 2 and prints RIGHT, the same as a stored 2; values outside 0 to 2 print
  // nothing.
  if (side >= 0 && side <= 2) add(out, win::format("Offset Path: %s", kSides[side]));
  add(out, f4("Z Top - %.4f", p.zTop));
  add(out, f4("Z Bottom - %.4f", p.zBottom));
  add(out, f4("Max. Cut Depth - %.4f", p.maxCutDepth));
  add(out, f4("Stepover Width - %.4f", p.stepover));
  describe_lead("Lead In", p.leadInType, p.leadInDistance, p.leadInRadius, p.leadInAngle, out);
  describe_lead("Lead Out", p.leadOutType, p.leadOutDistance, p.leadOutRadius, p.leadOutAngle, out);
}

// Entities other than lines and arcs are skipped. An arc that closes on itself is labelled as a
// circle.
void describe_entities(const CStroke& stroke, std::vector<Item>& out) {
  for (const CEntity* e : stroke.m_entities) {
    if (e->m_kind == ENTITY_LINE) add(out, win::format("Line - ID#%d", e->m_id));
    if (e->m_kind == ENTITY_ARC) add(out, win::format(IsFullCircle(*e) ? "Circle - ID#%d" : "Arc - ID#%d", e->m_id));
  }
}

}  // namespace

std::vector<OperationTreeItem> DescribeOperations(const OperationList& operations) {
  // The loop below overwrites these globals, so they are saved here and put back before returning;
  // otherwise showing the tree would change the current operation and its parameters.
  const MachiningParams savedParams = g_machiningParams;
  COperation* const savedOperation = g_pCurOperation;
  const double savedRadius = g_dToolRadius;
  std::vector<Item> roots;
  for (COperation* op : operations) {
    Item& root = add(roots, op->m_strName);
    root.children.push_back(describe_tool(op->m_tool));
    // This reference is good only until "Objects" is added to the same children, so the parameters
    // must be filled in before that.
    Item& params = add(root.children, "Parameters");
    // Without stored parameters, or for other kinds of operation, the "Parameters" node stays but
    // has no children.
    if (!op->m_params.empty()) {
      const bool pocket = op->m_nKind == OP_POCKET || op->m_nKind == OP_FACE_MILL;
      const bool profile = op->m_nKind == OP_PROFILE;
      if (pocket || profile) {
        // LoadOperationParams is given only a kind, so the operation is passed through the global.
        // The reset keeps the previous operation's values from showing up here. Face milling is
        // loaded and described as a pocket.
        g_pCurOperation = op;
        g_machiningParams.reset();
        LoadOperationParams(pocket ? OP_POCKET : OP_PROFILE);
        if (pocket) describe_pocket(g_machiningParams, params.children);
        if (profile) describe_profile(g_machiningParams, params.children);
      }
    }
    Item& objects = add(root.children, "Objects");
    for (const CStroke* s : op->m_geometryRefs) {
      // Group 0 means ungrouped: its entities go directly under "Objects". Other numbers are shown
      // one lower, so m_nGroup 3 reads "Group #2".
      if (s->m_nGroup != 0) {
        Item& group = add(objects.children, win::format("Group #%d - %s", s->m_nGroup - 1, s->m_strName.c_str()));
        describe_entities(*s, group.children);
      } else {
        describe_entities(*s, objects.children);
      }
    }
  }
  g_machiningParams = savedParams;
  g_pCurOperation = savedOperation;
  g_dToolRadius = savedRadius;
  return roots;
}

COperationTreeDlg::COperationTreeDlg(ui::Window* /*parent*/) : ui::Window(operation_tree::kTemplate) {
  g_pOperationTreeDlg = this;
  // The dialog fills its bar; the tree fills the dialog less 5 pixels on every side.
  set_fills_place();
  // The handlers capture this, so they rely on the dialog staying at the same address.
  on_size([this](int cx, int cy) { OnSize(cx, cy); });
  on_init([this] {
    m_bInitialised = 1;
    RebuildOperationTree();
  });
  // Enter and Esc inside the list leave it open.
  on_ok([] {});
  on_cancel([] {});
  // Every line of an operation maps to it, so a double click on a tool or parameter line edits the
  // operation too.
  on_double_click(operation_tree::kTree, [this](int item) {
    COperation* op = OperationOfItem(item);
    if (op && m_edit) m_edit(*op);
  });
}

void COperationTreeDlg::OnSize(int cx, int cy) {
  // Sizes that arrive before on_init, or without the tree control, are ignored.
  if (!m_bInitialised || !has_control(operation_tree::kTree)) return;
  const int mx = ui::pixels_to_dialog_x(operation_tree::kTreeMargin);
  const int my = ui::pixels_to_dialog_y(operation_tree::kTreeMargin);
  // With a margin of 3 units, a width of 100 gives a tree 94 wide; a width of 4 would give -2 and
  // is held at 0.
  move_control(operation_tree::kTree, mx, my, std::max(cx - 2 * mx, 0), std::max(cy - 2 * my, 0));
}

COperationTreeDlg::~COperationTreeDlg() {
  // A dialog created later may have taken over the global; its registration is then left alone.
  if (g_pOperationTreeDlg == this) g_pOperationTreeDlg = nullptr;
}

// The map is emptied together with the list because item numbers index it; old entries would tie
// new items to the wrong operations.
void COperationTreeDlg::ClearTree() {
  m_itemOperation.clear();
  if (has_control(operation_tree::kTree)) clear_items(operation_tree::kTree);
}

void COperationTreeDlg::RebuildOperationTree() {
  ClearTree();
  if (!g_pDoc || !has_control(operation_tree::kTree)) return;
  const std::vector<Item> roots = DescribeOperations(g_pDoc->m_operations);
  // Roots and operations are walked in step, which works because DescribeOperations makes exactly
  // one root for each operation.
  std::size_t index = 0;
  for (COperation* op : g_pDoc->m_operations) {
    // Inserts an item before its children, since they need its number as their parent; 0 as parent
    // puts it at the top level. The function captures itself by reference in order to recurse.
    const std::function<void(const Item&, int)> insert = [&](const Item& item, int parent) {
      const int n = tree_insert(operation_tree::kTree, item.text, parent);
      if (n > 0) {
        // Item numbers start at 1, so item 4 makes the map four long and goes into slot 3.
        m_itemOperation.resize(static_cast<std::size_t>(n));
        m_itemOperation[static_cast<std::size_t>(n - 1)] = op;
      }
      for (const Item& child : item.children) insert(child, n);
    };
    insert(roots[index++], 0);
  }
}

// Returns null for a number outside the map, without a document, or when the operation has left
// the document's list.
COperation* COperationTreeDlg::OperationOfItem(int item) const {
  if (item < 1 || static_cast<std::size_t>(item) > m_itemOperation.size()) return nullptr;
  COperation* op = m_itemOperation[static_cast<std::size_t>(item - 1)];
  // Only an operation the document still holds.
  if (!op || !g_pDoc) return nullptr;
  // Only addresses are compared, so a pointer left over from a deleted operation is not read
  // through.
  for (COperation* o : g_pDoc->m_operations)
    if (o == op) return op;
  return nullptr;
}
