/*
 * Carries the view's commands from picking to result. StartCommand puts the view into a selection
 * mode, and the view calls back into FinishViewCommand, which changes groups, shows properties or
 * creates an operation. Toolpaths pass through shared globals: FillEngineInput lists the entities
 * in g_engineInput, an engine fills g_engineOutput, and AddToolpathStroke turns that into a stroke
 * of the operation. EditOperation and RecomputeToolpath take the same path for an existing
 * operation, lending it the tool globals and restoring them. The imports and the NC output work on
 * the document directly.
 */
#include "app/view/view_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <utility>

#include "app/common/tool_dialog.h"
#include "app/dialogs/entity_dialogs.h"
#include "app/dialogs/face_milling_dialog.h"
#include "app/dialogs/hole_wizard.h"
#include "app/dialogs/line_arc_sheet.h"
#include "app/dialogs/pocket_dialogs.h"
#include "app/dialogs/profile_dialogs.h"
#include "app/view/operation_tree.h"
#include "app/view/stroke_points.h"
#include "engine/paths/chain.h"
#include "engine/paths/engine_state.h"
#include "engine/pocket/pocket_driver.h"
#include "engine/profile/profile.h"
#include "kernel/ll_list.h"
#include "model/cam_settings.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "model/document_state.h"
#include "model/dxf_import.h"
#include "model/operation_params.h"
#include "model/tool_record.h"
#include "model/wizard_state.h"
#include "platform/ui/window.h"
#include "platform/win/message_box.h"
#include "platform/win/numbers.h"
#include "post/machine_config.h"
#include "post/machine_list.h"
#include "post/macro.h"
#include "post/nc_writer.h"

namespace {

// The stroke of the drawing that holds the entity; null when none does.
CStroke* owner_of(const CKaratoolDoc& doc, const CEntity* entity) {
  for (CStroke* s : doc.m_geometry)
    for (const CEntity* e : s->m_entities)
      if (e == entity) return s;
  return nullptr;
}

// False for a stroke made by a window selection: it only borrows entities that strokes of the
// drawing hold.
bool in_drawing(const CKaratoolDoc& doc, const CStroke* stroke) {
  return std::find(doc.m_geometry.begin(), doc.m_geometry.end(), stroke) != doc.m_geometry.end();
}

// Frees the nodes and the list but not the items, because the engine input refers to entities the
// drawing still owns. The pointer is cleared, so a second call does nothing.
void free_list_nodes(ll_list*& list) {
  if (!list) return;
  while (list->count) ll_remove_list_item(list, LL_HEAD, 0);
  ll_destroy_list(list);
  list = nullptr;
}

// Tied to a scope so that the cursor comes back on each way out, early returns included.
class WaitCursor {
 public:
  WaitCursor() { GetDocumentHooks().set_wait_cursor(true); }
  ~WaitCursor() { GetDocumentHooks().set_wait_cursor(false); }
};

// Reads pocketStyle from the program-wide parameter set, so it has to be called while that set
// still holds the values of the operation being named.
const char* pocket_name(std::int32_t kind) {
  if (kind == OP_FACE_MILL) return "Face Milling";
  return g_machiningParams.pocketStyle != 0 ? "Pocket - Re-Machine" : "Pocket - Full";
}

}  // namespace

CViewCommands::CViewCommands(CKaratoolView& view, ui::Window* parent) : m_view(view), m_parent(parent) {
  m_view.SetFinishHandler([this](int x, int y) { return FinishViewCommand(x, y); });
}

// The handler captures this object, so it is taken off the view before the object goes; a later
// call would reach freed memory.
CViewCommands::~CViewCommands() { m_view.SetFinishHandler({}); }

// True means that the id was recognised, not that the command succeeded: the results of the
// imports and of the NC output are dropped here.
bool CViewCommands::OnCommand(int id) {
  switch (id) {
    case ID_PROFILE:
    case ID_POCKET:
    case ID_FACE_MILL:
    case ID_GROUP:
    case ID_UNGROUP:
    case ID_PROPERTIES:
    case ID_PROPERTIES_ALT:
      StartCommand(id);
      return true;
    case ID_HOLE_WIZARD: {
      CHoleWizardStartDlg start(m_parent);
      start.DoModal();
      return true;
    }
    case ID_LINE_ARC: {
      CLineDefinitionPS sheet("Line/Arc Definition", m_parent);
      sheet.DoModal();
      m_view.Redraw();
      return true;
    }
    case ID_TOOL_MANAGER: {
      CToolDialog tools(m_parent);
      tools.DoModal();
      return true;
    }
    case ID_IMPORT_DXF:
      OnImportDxf();
      return true;
    case ID_IMPORT_STL:
      OnImportStl();
      return true;
    case ID_TYPED_POINT:
      m_view.OnTypedPoint();
      return true;
    case ID_WRITE_OPERATIONS_NC:
      WriteOperationsNcFile();
      return true;
    default:
      return false;
  }
}

void CViewCommands::StartCommand(int id) {
  switch (id) {
    case ID_PROFILE:
      m_view.BeginViewCommand("Select Profile Entities: ", 0, VIEWCMD_PROFILE, 1);
      break;
    case ID_POCKET:
      m_view.BeginViewCommand("Select Pocket Entities: ", 0, VIEWCMD_POCKET, 1);
      break;
    case ID_FACE_MILL:
      m_view.BeginViewCommand("Select Face Entities: ", 0, VIEWCMD_FACE_MILL, 1);
      break;
    case ID_GROUP:
      m_view.BeginViewCommand("Select entities to group: ", 1, VIEWCMD_GROUP, 1);
      break;
    case ID_UNGROUP:
      m_view.BeginViewCommand("Select group to ungroup: ", 0, VIEWCMD_UNGROUP, 0);
      break;
    default:
      m_view.BeginViewCommand("Select Entity: ", 0, VIEWCMD_PROPERTIES, 0);
      break;
  }
  m_view.Redraw();
}

// Returns true only while a profile still waits for a point, which keeps the command active. The
// other known commands are finished in one call and closed with EndViewCommand; an unknown one
// returns false without closing anything.
bool CViewCommands::FinishViewCommand(int /*x*/, int /*y*/) {
  if (!g_pDoc) return false;
  switch (g_nViewCommand) {
    case VIEWCMD_GROUP:
      FinishGroup();
      break;
    case VIEWCMD_UNGROUP:
      FinishUngroup();
      break;
    case VIEWCMD_PROPERTIES:
      FinishProperties();
      break;
    case VIEWCMD_POCKET:
    case VIEWCMD_FACE_MILL:
      FinishPocket(g_nViewCommand);
      break;
    case VIEWCMD_PROFILE:
      if (FinishProfile()) return true;
      break;
    default:
      return false;
  }
  m_view.EndViewCommand();
  return false;
}

// ---- groups and properties

void CViewCommands::FinishGroup() {
  CKaratoolDoc& doc = *g_pDoc;
  CNewGroupDlg dlg(m_parent);
  if (dlg.DoModal() == win::IDOK) {
    auto* group = new CStroke;
    group->m_bClosed = 0;
    group->m_nGroup = g_nextGroupNumber;
    // The counter stops at kMaxDocumentId; groups made from then on all carry that number.
    if (g_nextGroupNumber < kMaxDocumentId) ++g_nextGroupNumber;
    group->m_strName = g_szNewGroupName;
    // The same entity can turn up in more than one picked stroke; remembering those taken keeps it
    // from entering the group twice.
    std::unordered_set<const CEntity*> taken;
    auto take = [&](CEntity* e) {
      if (!taken.insert(e).second) return;
      e->m_color = kGroupColor;
      group->m_entities.push_back(e);
    };
    // Strokes emptied by the move leave the drawing and are freed.
    auto drop_if_empty = [&](CStroke* s) {
      if (!s->m_entities.empty()) return;
      doc.RemoveStroke(s);
      delete s;
    };
    // The loop runs over a copy, so a change to the view's selection while strokes are being
    // removed cannot disturb it.
    const std::vector<CStroke*> picked(m_view.m_selection.begin(), m_view.m_selection.end());
    for (CStroke* s : picked) {
      if (m_view.IsWindowStroke(s)) {
        // A window selection's single entity: out of the stroke that holds it.
        for (CEntity* e : s->m_entities) {
          CStroke* owner = owner_of(doc, e);
          // An entity already taken has no owner any more, since the new group joins the drawing
          // only at the end. With g_bNoGroupedPicks at 1, entities of an existing group stay where
          // they are.
          if (!owner || (owner->m_nGroup != 0 && g_bNoGroupedPicks == 1)) continue;
          owner->m_entities.remove(e);
          take(e);
          drop_if_empty(owner);
        }
      } else if (in_drawing(doc, s)) {
        for (CEntity* e : s->m_entities) take(e);
        // The entities now belong to the new group, so the old stroke is emptied before it is
        // dropped.
        s->m_entities.clear();
        drop_if_empty(s);
      }
    }
    if (group->m_entities.empty())
      delete group;
    else
      doc.m_geometry.push_back(group);
  }
  m_view.ClearSelection();
}

// Replaces the first selected stroke by one new stroke per entity: a group of five entities
// becomes five strokes. The entities themselves are moved, not copied, and get the ordinary colour
// back.
void CViewCommands::FinishUngroup() {
  CKaratoolDoc& doc = *g_pDoc;
  CStroke* s = m_view.TakeFirstSelected();
  const bool window = s && !in_drawing(doc, s);
  if (s && !window) {
    doc.RemoveStroke(s);
    for (CEntity* e : s->m_entities) {
      e->m_color = kEntityColor;
      auto* single = new CStroke;
      single->m_entities.push_back(e);
      doc.m_geometry.push_back(single);
    }
    s->m_entities.clear();
    delete s;
  }
  // A window stroke is not part of the drawing, so ungrouping changes nothing there.
  // TakeFirstSelected took it out of the selection, which leaves its release to this method.
  if (window) DeleteBorrowingStroke(s);
}

void CViewCommands::FinishProperties() {
  CKaratoolDoc& doc = *g_pDoc;
  CStroke* s = m_view.TakeFirstSelected();
  if (!s) return;
  const bool window = !in_drawing(doc, s);
  if (s->m_nGroup != 0) {
    int lines = 0, arcs = 0, circles = 0;
    for (const CEntity* e : s->m_entities) {
      if (e->m_kind == ENTITY_LINE) ++lines;
      // The conditional yields the counter itself, so the increment lands on circles or arcs,
      // whichever was chosen.
      if (e->m_kind == ENTITY_ARC) ++(IsFullCircle(*e) ? circles : arcs);
    }
    CGroupPropertiesDlg dlg(m_parent);
    // Shown one lower than stored, because 0 marks a stroke without a group: m_nGroup 1 appears as
    // 0.
    dlg.m_groupNumber = win::format("%d", s->m_nGroup - 1);
    dlg.m_description = s->m_strName;
    dlg.m_lines = win::format("%d", lines);
    dlg.m_arcs = win::format("%d", arcs);
    dlg.m_circles = win::format("%d", circles);
    dlg.DoModal();
  } else if (!s->m_entities.empty()) {
    const CEntity* e = s->m_entities.front();
    // Set only while the dialog is open and cleared below, so the global does not keep pointing at
    // an entity that may be deleted later.
    g_pPropertyGeometry = e;
    if (e->m_kind == ENTITY_LINE) {
      CLinePropertiesDlg(e, m_parent).DoModal();
    } else if (e->m_kind == ENTITY_ARC) {
      if (IsFullCircle(*e))
        CCirclePropertiesDlg(e, m_parent).DoModal();
      else
        CArcPropertiesDlg(e, m_parent).DoModal();
    }
    g_pPropertyGeometry = nullptr;
  }
  // Released last, because the stroke is read all the way through the dialogs above.
  if (window) DeleteBorrowingStroke(s);
}

// ---- operations

StrokeList CViewCommands::SelectedDrawingStrokes() const {
  StrokeList out;
  const CKaratoolDoc& doc = *g_pDoc;
  auto add = [&](CStroke* s) {
    if (s && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  };
  // Entities of a window stroke are traced back to the strokes that hold them, and add keeps each
  // stroke once. Two lines picked from one contour therefore select the whole contour, a single
  // time.
  for (CStroke* s : m_view.m_selection) {
    if (in_drawing(doc, s)) {
      add(s);
    } else {
      for (const CEntity* e : s->m_entities) add(owner_of(doc, e));
    }
  }
  return out;
}

// Frees a list left by an earlier run, then lists the entities stroke by stroke in the given
// order. The list does not own them, so the strokes must live until FreeEngineInput.
void CViewCommands::FillEngineInput(const StrokeList& strokes) {
  FreeEngineInput();
  g_engineInput = ll_create_list();
  for (CStroke* s : strokes)
    for (CEntity* e : s->m_entities) ll_add_list_item(g_engineInput, LL_TAIL, e, 0);
}

void CViewCommands::FreeEngineInput() { free_list_nodes(g_engineInput); }

// Unlike the input, this list owns its items: the moves are released with std::free, so they have
// to come from malloc and not from new.
void CViewCommands::FreeEngineOutput() {
  if (!g_engineOutput) return;
  while (g_engineOutput->count) std::free(ll_remove_list_item(g_engineOutput, LL_HEAD, 0));
  ll_destroy_list(g_engineOutput);
  g_engineOutput = nullptr;
}

// Consumes g_engineOutput: each move is freed once read, and the list is gone on return. The
// operation gains at most one stroke, and none when the moves produce no line or arc.
void CViewCommands::AddToolpathStroke(COperation& operation) {
  if (!g_engineOutput || g_engineOutput->count == 0) {
    FreeEngineOutput();
    return;
  }
  auto* stroke = new CStroke;
  geo_point_3d current{};
  int index = 0;
  while (g_engineOutput->count) {
    auto* move = static_cast<PathMove*>(ll_remove_list_item(g_engineOutput, LL_HEAD, 0));
    if (!move) continue;
    ++index;
    if (index == 1) {  // the first move only leads to the second
    } else if (index == 2) {
      // The second move only supplies the starting position, so entities begin with the third:
      // five moves give at most three of them.
      current = move->end;
    } else if (move->kind == MOVE_RAPID || move->kind == MOVE_FEED) {
      auto* line = new CEntity;
      line->m_kind = ENTITY_LINE;
      line->m_line = {current, move->end};
      line->SetLineBox();
      stroke->m_entities.push_back(line);
      current = move->end;
    } else if (move->kind == MOVE_ARC_CW || move->kind == MOVE_ARC_CCW) {
      auto* arc = new CEntity;
      arc->m_kind = ENTITY_ARC;
      arc->m_arc = {{current.x, current.y}, {move->end.x, move->end.y}, {move->centre.x, move->centre.y}};
      // MOVE_ARC_CW gives 0 and MOVE_ARC_CCW a nonzero value, which AppendArcPoints takes as
      // counter-clockwise.
      arc->m_sense = move->kind - MOVE_ARC_CW;
      arc->SetArcBox();
      stroke->m_entities.push_back(arc);
      // Arcs are flat: the tool stays at the height it had.
      current = {move->end.x, move->end.y, current.z};
    }
    std::free(move);
  }
  ll_destroy_list(g_engineOutput);
  g_engineOutput = nullptr;
  if (stroke->m_entities.empty()) {
    delete stroke;
    return;
  }
  operation.m_strokes.push_back(stroke);
}

// Takes back what AddOperation did when the dialog is cancelled or the engine yields nothing, so
// no operation without a toolpath stays in the document. The pointer is invalid after the call.
void CViewCommands::RemoveOperation(COperation* operation) {
  if (!operation || !g_pDoc) return;
  operation->DeleteContents();
  g_pDoc->m_operations.remove(operation);
  delete operation;
  if (g_pCurOperation == operation) g_pCurOperation = nullptr;
}

void CViewCommands::FinishPocket(int kind) {
  CKaratoolDoc& doc = *g_pDoc;
  const StrokeList strokes = SelectedDrawingStrokes();
  std::unique_ptr<CStandardDialog> dlg;
  if (kind == VIEWCMD_POCKET)
    dlg = std::make_unique<CPocketParamsDlg>(m_parent, &doc.m_operations);
  else
    dlg = std::make_unique<CFaceMillingDlg>(m_parent);
  // Added before the dialog runs, because its OK appends the parameters to the list of the current
  // operation.
  COperation* op = doc.AddOperation();
  g_pCurOperation = op;
  if (dlg->DoModal() != win::IDOK) {
    RemoveOperation(op);
    m_view.ClearSelection();
    return;
  }
  WaitCursor wait;
  FillEngineInput(strokes);
  g_engineOutput = ll_create_list();
  const PocketResult result = CreatePocketToolpath();
  if (result != POCKET_DONE || !g_engineOutput || g_engineOutput->count == 0) {
    RemoveOperation(op);
  } else {
    AddToolpathStroke(*op);
    op->m_strName = pocket_name(kind);
    // The view command's number is stored as the operation's kind, so VIEWCMD_POCKET and
    // VIEWCMD_FACE_MILL must have the values of OP_POCKET and OP_FACE_MILL. EditOperation and
    // RecomputeToolpath compare with the latter.
    op->m_nKind = kind;
    op->m_tool = g_currentTool;
    if (kind == VIEWCMD_POCKET) op->m_tool2 = g_holeTool;
    for (CStroke* s : strokes) op->m_geometryRefs.push_back(s);
    RebuildOperationList();
  }
  // After AddToolpathStroke the output is already gone and this does nothing; after a failed run
  // it frees the moves the engine left behind.
  FreeEngineOutput();
  FreeEngineInput();
  m_view.ClearSelection();
}

// Works in stages over several calls. The first asks for the start point, the next stores it and
// asks for the entry point, and the last stores that, opens the dialog and computes the toolpath.
// The view's two flags tell the stages apart, and a call made while a point is still pending
// changes nothing.
bool CViewCommands::FinishProfile() {
  if (m_view.PointPending()) return true;
  if (!m_view.m_bStartPicked) {
    m_view.PromptForPoint("Pick Start Point: ", false);
    m_view.m_bStartPicked = 1;
    return true;
  }
  MachiningParams& p = g_machiningParams;
  if (!m_view.m_bEntryPicked) {
    // g_ptPicked holds the answer to the previous prompt, so it has to be read before the next
    // point is asked for.
    p.startX = g_ptPicked.x, p.startY = g_ptPicked.y, p.startZ = 0;
    m_view.PromptForPoint("Pick Entry Point: ", false);
    m_view.m_bEntryPicked = 1;
    return true;
  }
  p.entryX = g_ptPicked.x, p.entryY = g_ptPicked.y, p.entryZ = 0;
  CKaratoolDoc& doc = *g_pDoc;
  const StrokeList strokes = SelectedDrawingStrokes();
  CProfileParamsDlg dlg(m_parent);
  COperation* op = doc.AddOperation();
  g_pCurOperation = op;
  FillEngineInput(strokes);
  // Whether the selection is one closed chain, on a list of its own.
  {
    // The real input and chain lists are set aside while ChainElements works on temporary ones,
    // then put back. Whatever chaining does to its lists, CreateProfileToolpath still finds the
    // full input. The answer is needed before the dialog opens, hence the early run.
    ll_list* input = g_engineInput;
    g_engineInput = ll_create_list();
    for (CStroke* s : strokes)
      for (CEntity* e : s->m_entities) ll_add_list_item(g_engineInput, LL_TAIL, e, 0);
    ll_list* chain = g_chainList;
    g_chainList = ll_create_list();
    int closed = 0;
    ChainElements(PathEngineContext(PathEngineInput::Current()), &closed);
    dlg.m_bClosedCurve = closed;
    free_list_nodes(g_chainList);
    free_list_nodes(g_engineInput);
    g_chainList = chain;
    g_engineInput = input;
  }
  if (dlg.DoModal() == win::IDOK) {
    WaitCursor wait;
    g_engineOutput = ll_create_list();
    // The profile engine reports success with 0. An empty output counts as failure too, and the
    // new operation is removed.
    if (CreateProfileToolpath() != 0 || g_engineOutput->count == 0) {
      RemoveOperation(op);
    } else {
      AddToolpathStroke(*op);
      op->m_strName = "Profile";
      op->m_nKind = OP_PROFILE;
      op->m_tool = g_currentTool;
      for (CStroke* s : strokes) op->m_geometryRefs.push_back(s);
      RebuildOperationList();
    }
    FreeEngineOutput();
  } else {
    RemoveOperation(op);
  }
  FreeEngineInput();
  m_view.ClearSelection();
  return false;
}

// Runs the engine on the operation's own tools and geometry. The machining parameters are not
// loaded here: g_machiningParams must already hold them, as EditOperation arranges. The new
// toolpath is built in a temporary operation and replaces the old strokes only if it has at least
// one entity, so a failure leaves the old toolpath in place.
bool CViewCommands::RecomputeToolpath(COperation& operation) {
  if (operation.m_nKind != OP_POCKET && operation.m_nKind != OP_FACE_MILL && operation.m_nKind != OP_PROFILE)
    return false;
  COperation* const saved = g_pCurOperation;
  const ToolRecord tool = g_currentTool, holeTool = g_holeTool;
  g_pCurOperation = &operation;
  g_currentTool = operation.m_tool;
  g_holeTool = operation.m_tool2;
  FillEngineInput(operation.m_geometryRefs);
  g_engineOutput = ll_create_list();
  const bool computed = operation.m_nKind == OP_PROFILE ? CreateProfileToolpath() == 0
                                                        : CreatePocketToolpath() == POCKET_DONE;
  COperation fresh;
  bool ok = computed && g_engineOutput && g_engineOutput->count > 0;
  if (ok) {
    AddToolpathStroke(fresh);
    ok = !fresh.m_strokes.empty();
  }
  FreeEngineOutput();
  FreeEngineInput();
  if (ok) {
    DeleteStrokes(operation.m_strokes);
    for (CStroke* s : fresh.m_strokes) operation.m_strokes.push_back(s);
    // Only pointers were moved; the temporary gives up its list because the strokes now belong to
    // the operation.
    fresh.m_strokes.clear();
  } else {
    fresh.DeleteContents();
  }
  g_pCurOperation = saved;
  g_currentTool = tool;
  g_holeTool = holeTool;
  return ok;
}

// Opens the dialog for the operation's kind with its stored values and recomputes the toolpath on
// OK. Returns true only if a new toolpath replaced the old one; after a cancel or a failed run the
// operation has its former tools, parameters and strokes.
bool CViewCommands::EditOperation(COperation& operation) {
  const int kind = operation.m_nKind;
  if (kind != OP_POCKET && kind != OP_FACE_MILL && kind != OP_PROFILE) return false;
  // The tool globals are lent to the operation and restored at the end. g_machiningParams is not
  // saved: it keeps the values of this edit, and g_pCurOperation ends as null.
  const ToolRecord tool = g_currentTool, holeTool = g_holeTool;
  const bool toolKnown = g_currentToolFeedKnown;
  g_currentTool = operation.m_tool;
  g_holeTool = operation.m_tool2;
  // Known again once the dialog's "Seleziona utensile" chooses the tool.
  g_currentToolFeedKnown = operation.m_bToolFeedKnown;
  // The dialog's construction resets part of the set: the operation's values go in
  // after it.
  std::unique_ptr<CStandardDialog> dlg;
  if (kind == OP_POCKET) {
    auto pocket = std::make_unique<CPocketParamsDlg>(m_parent, g_pDoc ? &g_pDoc->m_operations : nullptr);
    pocket->m_bPreloaded = true;
    dlg = std::move(pocket);
  } else if (kind == OP_FACE_MILL) {
    auto face = std::make_unique<CFaceMillingDlg>(m_parent);
    face->m_bPreloaded = true;
    dlg = std::move(face);
  } else {
    auto profile = std::make_unique<CProfileParamsDlg>(m_parent);
    profile->m_bPreloaded = true;
    dlg = std::move(profile);
  }
  g_pCurOperation = &operation;
  // Reset first, so that a parameter missing from the operation's list does not keep a value left
  // by another operation. Loading relies on g_pCurOperation, set just above, and face milling is
  // loaded as a pocket.
  g_machiningParams.reset();
  LoadOperationParams(kind == OP_PROFILE ? OP_PROFILE : OP_POCKET);
  // The dialog's OK appends the new set to the operation's list: it starts empty, the
  // old set waits aside.
  CParameterList old;
  for (CParameter* prm : operation.m_params) old.push_back(prm);
  operation.m_params.clear();
  bool changed = false;
  if (dlg->DoModal() == win::IDOK) {
    // RecomputeToolpath takes the tools from the operation, so the dialog's choice is stored there
    // first and undone if no toolpath comes out.
    const ToolRecord oldTool = operation.m_tool, oldHole = operation.m_tool2;
    const bool oldKnown = operation.m_bToolFeedKnown;
    operation.m_tool = g_currentTool;
    operation.m_bToolFeedKnown = g_currentToolFeedKnown;
    if (kind == OP_POCKET) operation.m_tool2 = g_holeTool;
    if (RecomputeToolpath(operation)) {
      changed = true;
      // The dialog may have changed pocketStyle, so "Pocket - Full" can turn into "Pocket -
      // Re-Machine" here.
      if (kind != OP_PROFILE) operation.m_strName = pocket_name(kind);
    } else {
      operation.m_tool = oldTool;
      operation.m_tool2 = oldHole;
      operation.m_bToolFeedKnown = oldKnown;
    }
  }
  // Exactly one of the two parameter sets survives. After a change the old one is deleted;
  // otherwise anything the dialog added is deleted and the old pointers return in their order.
  if (changed) {
    for (CParameter* prm : old) delete prm;
  } else {
    for (CParameter* prm : operation.m_params) delete prm;
    operation.m_params.clear();
    for (CParameter* prm : old) operation.m_params.push_back(prm);
  }
  old.clear();
  g_pCurOperation = nullptr;
  g_currentTool = tool;
  g_holeTool = holeTool;
  g_currentToolFeedKnown = toolKnown;
  if (changed) {
    RebuildOperationList();
    m_view.Redraw();
  }
  return changed;
}

void CViewCommands::RebuildOperationList() {
  // An operation was created or changed: work the document has not saved yet.
  if (g_pDoc) g_pDoc->SetModifiedFlag();
  if (g_pOperationTreeDlg) g_pOperationTreeDlg->RebuildOperationTree();
}

// ---- imports

bool CViewCommands::OnImportDxf() {
  if (!g_pDoc) return false;
  CKaratoolDoc& doc = *g_pDoc;
  // Marks where the imported strokes begin, which relies on DXFIn appending at the end: with 12
  // strokes before and 15 after a failed read, the last 3 are deleted.
  const std::size_t before = doc.m_geometry.size();
  const bool hadDrawing = before != 0;
  // The bounds start inside out, so the first point compared with them can set both the minimum
  // and the maximum.
  double minX = 1000000.0, minY = 1000000.0, minZ = 1000000.0;
  double maxX = -1000000.0, maxY = -1000000.0, maxZ = -1000000.0;
  int result = 0;
  {
    WaitCursor wait;
    result = DXFIn(&doc.m_geometry, &minX, &maxX, &minY, &maxY, &minZ, &maxZ);
  }
  if (result != 0) {
    // Only what this import added goes.
    while (doc.m_geometry.size() > before) {
      CStroke* s = doc.m_geometry.back();
      doc.m_geometry.pop_back();
      delete s;
    }
    return false;
  }
  // A file that was read without error but added no stroke leaves the extents and the view alone.
  if (doc.m_geometry.size() == before) return false;
  // The old extents count only if there was a drawing: X from 0 to 100 joined with an import from
  // 50 to 150 gives 0 to 150.
  if (hadDrawing) {
    minX = std::min(minX, doc.m_minX), maxX = std::max(maxX, doc.m_maxX);
    minY = std::min(minY, doc.m_minY), maxY = std::max(maxY, doc.m_maxY);
    minZ = std::min(minZ, doc.m_minZ), maxZ = std::max(maxZ, doc.m_maxZ);
  }
  doc.SetExtents(minX, minY, minZ, maxX, maxY, maxZ, -1000000.0);
  doc.m_header[0] = doc.m_header[1] = 8000;
  // The drawing is shown whole: the views fitted to it, seen from the top (the view
  // it is drawn in) at zoom 1 without pan, whatever view and zoom were shown before.
  m_view.FitStandardViews();
  doc.OnStandardView(VIEW_TOP);
  m_view.CancelZoomAndRedraw();
  return true;
}

bool CViewCommands::OnImportStl() {
  if (!g_pDoc) return false;
  CKaratoolDoc& doc = *g_pDoc;
  const auto path = GetDocumentHooks().ask_open_file({.save = false,
                                                      .filter = std::string(kStlFilter),
                                                      .default_ext = "stl",
                                                      .overwrite_prompt = false,
                                                      .kind = win::FileKind::model});
  if (!path) return false;
  WaitCursor wait;
  // A failed read takes back what it added; the document stays as it was.
  if (!doc.ImportStlFile(*path, doc.m_geometry)) return false;
  m_view.FitStandardViews();
  g_nViewType = VIEW_ISOMETRIC;
  m_view.SetupViewProjection();
  doc.m_rotX = -60, doc.m_rotY = 0, doc.m_rotZ = 30;
  doc.m_scale = 1;
  doc.m_panX = doc.m_panY = 0;
  m_view.ApplyViewTransform(doc.m_rotX, doc.m_rotY, doc.m_rotZ, doc.m_scale);
  doc.m_header[0] = doc.m_header[1] = 8000;
  doc.m_bModelLoaded = 1;
  GetDocumentHooks().update_all_views();
  // The angles were needed for the view transform and the update of the views; afterwards the
  // document continues from zero.
  doc.m_rotX = doc.m_rotY = doc.m_rotZ = 0;
  return true;
}

// ---- command bar

WindowCommandBar::WindowCommandBar(ui::Window& window, int promptId, int editId, CViewCommands& commands)
    : m_window(window), m_promptId(promptId), m_editId(editId) {
  // Confirming in the bar acts as the typed-point command. The handler keeps a reference to
  // commands, which must therefore outlive its use by the window.
  m_window.on_ok([&commands] { commands.OnCommand(CViewCommands::ID_TYPED_POINT); });
  m_window.on_cancel([] {});  // Esc in the bar leaves it open
}

std::string WindowCommandBar::Prompt() const { return m_window.text(m_promptId); }
void WindowCommandBar::SetPrompt(const std::string& text) { m_window.set_text(m_promptId, text); }
std::string WindowCommandBar::EditText() const { return m_window.text(m_editId); }
void WindowCommandBar::FocusEdit() { m_window.set_focus(m_editId); }

// ---- NC output

RasterPointList ToolpathNcPoints(const COperation& operation, double tolerance) {
  RasterPointList points;
  for (const CStroke* s : operation.m_strokes) {
    for (const auto& run : StrokeRuns(*s, tolerance)) {
      for (const geo_point_3d& p : run) {
        RasterPoint rp;
        rp.x = p.x, rp.y = p.y, rp.z = p.z;
        // The first point, and any point more than 1e-9 below the one before, counts as a plunge;
        // level and rising moves do not. Heights 5, -2, -2, 5 give kinds 3, 3, 1, 1. The
        // comparison carries on across runs and strokes.
        const bool plunge = points.empty() || p.z < points.back().z - 1e-9;
        rp.kind = plunge ? 3 : 1;
        points.push_back(rp);
      }
    }
  }
  return points;
}

// Turns each operation that has a toolpath into one pass and hands them all to the document's NC
// writer. Nothing is written when a tool's feed is unknown, when there is no pass, or when there
// are more than kMaxPostJobs.
bool CViewCommands::WriteOperationsNcFile(std::string_view machine) {
  if (!g_pDoc) return false;
  CKaratoolDoc& doc = *g_pDoc;
  // An empty first description is taken to mean that the list has not been read yet. Its first
  // entry also serves as the default machine.
  if (g_postList[0].description.empty()) ReadPostList(PostListPath());
  const std::string description = machine.empty() ? g_postList[0].description : std::string(machine);
  // Chords within the straight-run tolerance of the settings: the three-axis pass
  // has no arc words.
  const double tolerance = g_camSettings.Tolerance > 0 ? g_camSettings.Tolerance : 0.001;
  std::vector<MeshOperation> passes;
  passes.reserve(doc.m_operations.size());
  int number = 0, unknownFeed = 0;  // the first operation to write whose tool's feed is unknown
  for (const COperation* op : doc.m_operations) {
    // Counts skipped operations as well, so the number matches the position in the document and
    // can index m_operations below.
    ++number;
    if (op->m_strokes.empty()) continue;
    MeshOperation pass;
    pass.type = MESHOP_TOOL1;
    pass.tool = op->m_tool;
    pass.name = op->m_strName;
    RasterPointList points = ToolpathNcPoints(*op, tolerance);
    if (points.empty()) continue;
    pass.points = MakeRasterPath(std::move(points));
    passes.push_back(pass);
    if (!op->m_bToolFeedKnown && !unknownFeed) unknownFeed = number;
  }
  // A feed taken for per tooth in inches when the tool's is another is no feed to send
  // to a machine: nothing is written until the tool is chosen again.
  if (unknownFeed) {
    const COperation* op = doc.m_operations[static_cast<std::size_t>(unknownFeed - 1)];
    win::message_box(win::format(kUnknownToolFeed, unknownFeed, op->m_strName.c_str()), {},
                     win::MB_OK | win::MB_ICONSTOP);
    return false;
  }
  if (passes.empty() || passes.size() > static_cast<std::size_t>(kMaxPostJobs)) {
    win::message_box(passes.empty() ? std::string(kNoOperationToolpath) : win::format(kTooManyOperations, kMaxPostJobs),
                     {}, win::MB_OK | win::MB_ICONINFORMATION);
    return false;
  }
  std::vector<PostJob> jobs;
  // Each job points at an element of passes, so the vector must not grow or be moved until
  // CreateNcFile has returned.
  for (MeshOperation& pass : passes) jobs.push_back({pass.type, &pass, pass.points, {}});
  if (const PostEntry* entry = FindPostEntry(description)) {
    const MachineConfig config = ReadMachineConfig(PostFolderPath() + entry->fileName);
    if (!config.macroFile.empty()) LoadMacroFile(PostFolderPath() + config.macroFile);
  }
  // The writer's moves between passes run at the clearance height: no lower than the
  // highest point of the toolpaths (their own clearance heights), whatever the wizard
  // set. The writer routes the passes through the document's pass slots: the wizard's
  // own passes and height come back afterwards.
  double top = doc.m_clearanceZ;
  // The height is only ever raised: with a clearance of 5 and a highest point of 12 it becomes 12,
  // while a clearance of 20 stays.
  for (const MeshOperation& pass : passes)
    for (const RasterPoint& p : *pass.points) top = std::max(top, p.z);
  const MeshOperation rough = doc.m_roughOp;
  const auto lists = doc.m_toolpathPoints;
  const double clearance = doc.m_clearanceZ;
  doc.m_clearanceZ = top;
  // The drawing's Z is the machine's: the Z origin the wizard chose for a model (its
  // top) is no part of these passes.
  const double zOrigin = std::exchange(g_dZOrigin, 0.0);
  // The result is held back so that the borrowed document state is restored after a failed write
  // as well.
  const bool written = doc.CreateNcFile(jobs.data(), static_cast<int>(jobs.size()), description);
  g_dZOrigin = zOrigin;
  doc.m_clearanceZ = clearance;
  doc.m_roughOp = rough;
  doc.m_toolpathPoints = lists;
  return written;
}
