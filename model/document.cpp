/*
 * Keeps the open job, made of drawing strokes, operations that refer to those strokes, toolpath
 * points and view state, and carries out the file and view commands on it. Opening a file reads it
 * into separate lists, and only a complete read resets the document and moves the new content in.
 * An import into an existing list instead marks its state first and rolls back on failure.
 * Operations borrow strokes, so their references must go before the strokes are deleted. Windows,
 * dialogs and redrawing are reached through DocumentHooks.
 */
#include "model/document.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <unordered_set>
#include <vector>

#include "kernel/geo_arc.h"
#include "model/cam_settings.h"
#include "platform/win/display_lists.h"
#include "model/document_hooks.h"
#include "model/document_state.h"
#include "model/wizard_state.h"
#include "platform/win/launch.h"
#include "platform/win/message_box.h"
#include "platform/win/program_folder.h"
#include "platform/win/progress.h"
#include "platform/win/text_file.h"

CKaratoolDoc* g_pDoc = nullptr;

namespace {

void stop_message(const MessageText& message) { win::message_box(message.text, {}, win::MB_OK | win::MB_ICONSTOP); }

// Drops every reference to a stroke of the set from the operations.
void forget_strokes(OperationList& operations, const std::unordered_set<const CStroke*>& gone) {
  // Only pointer values are compared. Callers run this before they delete the strokes, so that no
  // operation is left holding a dangling pointer.
  if (gone.empty()) return;
  for (COperation* op : operations) {
    StrokeList kept;
    for (CStroke* s : op->m_geometryRefs)
      if (!gone.count(s)) kept.push_back(s);
    op->m_geometryRefs = std::move(kept);
  }
}

void collect(const StrokeList& strokes, std::unordered_set<const CStroke*>& into) {
  for (const CStroke* s : strokes) into.insert(s);
}

// The window as a box, corners in either order.
geo_box window_box(const geo_point_2d& a, const geo_point_2d& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A box is convex, so a line with both ends inside lies inside entirely. Kinds other than lines
// and arcs, such as facets, are not selected by a window.
bool entity_in_window(const CEntity& e, const geo_box& window) {
  if (e.m_kind == ENTITY_LINE) {
    const geo_point_2d start{e.m_line.start.x, e.m_line.start.y};
    const geo_point_2d end{e.m_line.end.x, e.m_line.end.y};
    return geo_point_in_box(&window, &start) && geo_point_in_box(&window, &end);
  }
  if (e.m_kind == ENTITY_ARC) {
    // The extents are tested and not the end points, because an arc can bulge out of the window
    // between two ends that lie inside it.
    geo_box box;
    e.GetArcExtents(box);
    const geo_point_2d low{box.min_x, box.min_y};
    const geo_point_2d high{box.max_x, box.max_y};
    return geo_point_in_box(&window, &low) && geo_point_in_box(&window, &high);
  }
  return false;
}

// g_szAppDir is joined as it stands, so it has to end with a separator already. The result ends
// with one too.
std::string post_folder() { return g_szAppDir + std::string(kPostFolder) + win::kPathSeparator; }

// The text editor and where it was found: the words of $VISUAL, else of $EDITOR
// (separated by blanks, never given to a shell), else the desktop's opener (no
// variable).
struct TextEditor {
  std::vector<std::string> argv;
  const char* variable = nullptr;
};

TextEditor FindTextEditor() {
  for (const char* name : {"VISUAL", "EDITOR"}) {
    const char* value = std::getenv(name);
    if (!value) continue;
    std::vector<std::string> words;
    std::string word;
    for (const char* c = value;; ++c) {
      // The terminating zero is handled like a blank so that the last word is stored as well:
      // "edit -w" gives the two words "edit" and "-w".
      if (*c == '\0' || *c == ' ' || *c == '\t') {
        if (!word.empty()) words.push_back(std::move(word));
        // A moved-from string has an unspecified value, so it is cleared before the next word is
        // gathered.
        word.clear();
        if (*c == '\0') break;
      } else {
        word.push_back(*c);
      }
    }
    // A variable that is set but holds only blanks yields no words, and the search goes on to the
    // next name.
    if (!words.empty()) return {std::move(words), name};
  }
  return {{"xdg-open"}, nullptr};
}

}  // namespace

bool StartTextEditor(const std::string& path) {
  TextEditor editor = FindTextEditor();
  // FindTextEditor returns at least one word on each of its paths, so front() is valid. The name
  // is copied for the error message before the argument list is used.
  std::string looked = editor.argv.front();
  // The path is added as one argument after the splitting is done, so blanks inside it do not
  // break it up.
  editor.argv.push_back(path);
  if (win::launch_program(editor.argv)) return true;
  std::string text(kEditorFailed.text);
  if (editor.variable)
    text += "\nEditor cercato: " + looked + " (da $" + editor.variable + ").";
  else
    text += "\nEditor cercato: " + looked + ", l'editor predefinito del desktop ($VISUAL ed $EDITOR non impostate).";
  stop_message({kEditorFailed.id, text});
  return false;
}

int MeshOperationSide(int type, int record) {
  const MeshOperationKind* row = MeshOperationKindOf(type);
  if (!row) return 0;
  // With lastSideOneRecord at 3, record 3 keeps the side of its row and record 4 gives side 2. A
  // value of 0 turns this rule off, and a type without a row gives 0 above.
  return row->lastSideOneRecord > 0 && record > row->lastSideOneRecord ? 2 : row->side;
}

// ---- Life cycle

CKaratoolDoc::CKaratoolDoc() {
  ResetDocumentState();
  g_pDoc = this;
}

CKaratoolDoc::~CKaratoolDoc() {
  DeleteContents();
  DeleteOperations();
  // The pointer may already name a newer document, which must not lose it when an older one is
  // destroyed.
  if (g_pDoc == this) g_pDoc = nullptr;
}

bool CKaratoolDoc::OnNewDocument() {
  DeleteContents();
  m_strPathName.clear();
  m_strModelPath.clear();
  DocumentHooks& hooks = GetDocumentHooks();
  m_header[0] = m_header[1] = 8000;
  // The program's new-document resets: the counters, and the wizard starts afresh (the
  // settings read next give it its core file).
  RunResets(resets_, ResetOccasion::NewDocument);
  hooks.clear_operation_tree();
  // DeleteContents emptied the stroke lists but kept the operations; this call removes those too.
  DeleteAllGeometry();
  LoadSettings();
  m_rotX = m_rotY = m_rotZ = 0;
  m_panX = m_panY = 0;
  m_scale = 1.0;
  DeleteAllDisplayLists();
  hooks.reset_display();
  m_bShowStock = m_bShowToolpath = m_bShowUnwrapped = 0;
  m_nToolpathList = 0;
  m_bModified = false;
  hooks.show_step_view(1);
  return true;
}

// Assigns neither m_strPathName nor m_header itself; ReplaceModel and OpenModelFile set them for
// the new model. Since it deletes the current job, they call it only after the new file has been
// read and accepted.
void CKaratoolDoc::ResetForOpen() {
  ResetDocumentState();
  GetDocumentHooks().clear_operation_tree();
  DeleteAllGeometry();
  LoadSettings();
  m_strModelPath.clear();
  // The job that goes takes its passes and all that was drawn from them along: no
  // toolpath, stock box or fixture of it is drawn over the next model.
  FreeMeshOperationPaths();
  // DeleteAllGeometry has removed the operations by now, so these strokes can be deleted without
  // clearing references to them first.
  DeleteStrokes(m_fixture);
  DeleteStrokes(m_workMesh);
  DeleteToolpathDisplayLists();
  g_bShowFixture = 0;
  m_bShowStock = m_bShowToolpath = m_bShowSimulation = m_bShowUnwrapped = 0;
  m_nToolpathList = 0;
  m_bModified = false;
}

std::string CKaratoolDoc::GetTitle() const {
  // A saved or opened model file takes precedence over the imported file in the title. Only the
  // file name is shown, without its folder.
  const std::string& from = m_strModelPath.empty() ? m_strPathName : m_strModelPath;
  if (from.empty()) return "Karatool";
  return std::filesystem::path(from).filename().string();
}

bool CKaratoolDoc::OnOpenDocument(const std::string& /*path*/) {
  ResetForOpen();
  GetDocumentHooks().import_stl();
  return true;
}

// The strokes of all three lists are gathered first, so the operations are filtered in one pass
// while the pointers are still valid. The operations themselves stay in the document, merely
// without those references.
void CKaratoolDoc::DeleteContents() {
  FreeMeshOperationPaths();
  std::unordered_set<const CStroke*> gone;
  collect(m_geometry, gone);
  collect(m_fixture, gone);
  collect(m_workMesh, gone);
  forget_strokes(m_operations, gone);
  DeleteStrokes(m_geometry);
  DeleteStrokes(m_fixture);
  DeleteStrokes(m_workMesh);
}

void CKaratoolDoc::FreeMeshOperationPaths() {
  // A list goes with the last slot or entry that holds it.
  for (int i = kMeshOpSlots - 1; i >= 1; --i) m_meshOps[static_cast<std::size_t>(i)].points.reset();
  m_nMeshOps = 0;
  m_toolpathPoints.fill(nullptr);
  // A running pass can hold the same list as a slot, and the points are freed only when the last
  // holder lets go.
  for (MeshOperation* running : {&m_roughOp, &m_finishOp, &m_rotaryFinishOp}) running->points.reset();
}

void CKaratoolDoc::DeleteOperations() {
  for (COperation* op : m_operations) {
    op->DeleteContents();
    delete op;
  }
  m_operations.clear();
  // The current operation may be one of those just deleted, so the pointer must not outlive this
  // call.
  if (g_pCurOperation) g_pCurOperation = nullptr;
}

void CKaratoolDoc::DeleteAllGeometry() {
  // Operations go first because they refer to strokes of m_geometry; in this order no reference
  // list needs filtering.
  DeleteOperations();
  DeleteStrokes(m_geometry);
}

// ---- Drawing

void CKaratoolDoc::SetExtents(double minX, double minY, double minZ, double maxX, double maxY, double maxZ,
                              double stockRadius) {
  m_minX = minX;
  m_minY = minY;
  m_minZ = minZ;
  m_maxX = maxX;
  m_maxY = maxY;
  m_maxZ = maxZ;
  m_stockRadius = stockRadius;
  // The view fits what it shows after every change of the model.
  GetDocumentHooks().refit_view();
}

// The document owns the new operation. The pointer returned is for use until DeleteOperations,
// which also runs on every reset of the document.
COperation* CKaratoolDoc::AddOperation() {
  auto* op = new COperation;
  m_operations.push_back(op);
  return op;
}

bool CKaratoolDoc::RemoveStroke(CStroke* stroke) {
  // A stroke that is not in the drawing leaves the operations untouched and gives false.
  if (!m_geometry.remove(stroke)) return false;
  for (COperation* op : m_operations) op->ForgetStroke(stroke);
  return true;
}

// Where strokes overlap, the one that comes first in the drawing order wins; nothing hit gives
// null.
CStroke* CKaratoolDoc::FindStrokeAt(double x, double y, double scale) const {
  for (CStroke* s : m_geometry) {
    for (const CEntity* e : s->m_entities)
      if (e->HitTest(x, y, scale)) return s;
  }
  return nullptr;
}

bool CKaratoolDoc::SelectInWindow(const geo_point_2d& corner1, const geo_point_2d& corner2, StrokeList& out) const {
  const geo_box window = window_box(corner1, corner2);
  bool any = false;
  for (const CStroke* s : m_geometry) {
    for (CEntity* e : s->m_entities) {
      if (!entity_in_window(*e, window)) continue;
      // Each matching entity gets a stroke of its own, so a contour with three of its four lines
      // inside adds three strokes to out. The wrapper shares the entity with the drawing, so
      // whoever frees it must not free the entity as well. Entries already in out are kept.
      auto* wrap = new CStroke;
      wrap->m_entities.push_back(e);
      out.push_back(wrap);
      any = true;
    }
  }
  return any;
}

// ---- STL files

namespace {

// What a read may add to strokes, marked before it so that it can be taken back.
class StrokesMark {
 public:
  // Only the number of strokes and the length of the first one are recorded. The undo therefore
  // covers a read that appends strokes or extends the first stroke, but no change to the others.
  explicit StrokesMark(const StrokeList& strokes)
      : strokes_(strokes.size()),
        firstEntities_(strokes.empty() ? 0 : strokes.front()->m_entities.size()),
        nextId_(g_nextEntityId),
        facets_(g_nFacetCount) {}
  void take_back(StrokeList& strokes) const {
    while (strokes.size() > strokes_) {
      CStroke* added = strokes.back();
      strokes.pop_back();
      delete added;
    }
    // Strokes that were added are gone by now, so a first stroke still here existed before the
    // read. If it held 12 facets and a failed read left it with 500, the last 488 are deleted. A
    // list that was empty at the start is empty again and skips this.
    if (!strokes.empty()) {
      CGeometryList& list = strokes.front()->m_entities;
      while (list.size() > firstEntities_) {
        delete list.back();
        list.pop_back();
      }
    }
    // The counters go back with the entities, so the next read numbers its entities as if this one
    // had not happened.
    g_nextEntityId = nextId_;
    g_nFacetCount = facets_;
  }

 private:
  std::size_t strokes_, firstEntities_;
  std::int32_t nextId_, facets_;
};

// Reads the file into strokes; on any failure, memory running out around the read
// included, takes back what the read added.
bool read_stl_undoable(const std::string& path, StrokeList& strokes) {
  const StrokesMark mark(strokes);
  try {
    if (ReadStlFile(path, strokes).status == StlStatus::ok) return true;
    mark.take_back(strokes);
  } catch (const std::bad_alloc&) {
    mark.take_back(strokes);
    // An exception can leave the read before it closes its progress window, so that is done here
    // ahead of the message.
    CloseProgressWindow();
    win::message_box(kStlOutOfMemory.text, {}, win::MB_OK | win::MB_ICONSTOP);
  }
  return false;
}

FileDialogRequest stl_request(bool save) {
  return {.save = save,
          .filter = std::string(kStlFilter),
          .default_ext = "stl",
          .overwrite_prompt = save,
          .kind = win::FileKind::model};
}

}  // namespace

bool CKaratoolDoc::ImportStlFile(const std::string& path, StrokeList& strokes) {
  // read_stl_undoable takes back only its own failures. This second mark covers a read that
  // succeeds and is followed by a failure to draw.
  const StrokesMark mark(strokes);
  if (!read_stl_undoable(path, strokes)) return false;
  try {
    // Building the list can run out of memory, so it comes before the names change. The catch
    // block then has only the strokes and the display list to restore.
    BuildModelDisplayList(LIST_MODEL, strokes);
    SetPathName(path);
    // With no model path, the next OnFileSave asks for a name and does not write over the model
    // file used before.
    m_strModelPath.clear();
    return true;
  } catch (const std::bad_alloc&) {
    // Memory ran out drawing the new model: the document goes back to the model it had.
    mark.take_back(strokes);
    try {
      BuildModelDisplayList(LIST_MODEL, strokes);
    } catch (const std::bad_alloc&) {
      // Even the old model could not be redrawn, so the list is dropped and cannot show strokes
      // that were taken back.
      g_displayLists.remove(LIST_MODEL, 1);
    }
    win::message_box(kStlOutOfMemory.text, {}, win::MB_OK | win::MB_ICONSTOP);
    return false;
  }
}

bool CKaratoolDoc::OpenStlFile(StrokeList& strokes) {
  const auto path = GetDocumentHooks().ask_open_file(stl_request(false));
  if (!path) return false;
  return ImportStlFile(*path, strokes);
}

bool CKaratoolDoc::SaveStlFile(const StrokeList& strokes) {
  const auto path = GetDocumentHooks().ask_save_file(stl_request(true));
  if (!path) return false;
  return WriteStlFile(*path, strokes) == StlStatus::ok;
}

// ---- Settings

void CKaratoolDoc::LoadSettings() { m_startDist = LoadCamSettings(); }

void CKaratoolDoc::ConvertUnits() { ConvertToolUnits(m_machTool, g_units); }

// ---- Model file

void CKaratoolDoc::Serialize(Archive& ar) {
  if (ar.is_loading()) {
    LoadModel(ar);
    return;
  }
  // The order of these writes is the file format, and ReadModel has to read in the same order. The
  // extents go out as min x, max x, min y, max y, which differs from the argument order of
  // SetExtents.
  ar.put_f64(m_formatMarker);
  ar.put_i32(m_header[0]);
  ar.put_i32(m_header[1]);
  ar.put_i32(g_nextEntityId);
  ar.put_i32(g_nextGroupNumber);
  ar.put_i32(m_nFileInt);
  for (double v : {m_minX, m_maxX, m_minY, m_maxY}) ar.put_f64(v);
  // The strokes are written before the operations because a back-reference can only name an object
  // that is already in the archive.
  m_geometry.Serialize(ar, ObjectUse::owned);
  // An operation's references are written as back-references to strokes of the
  // drawing; a reference to anything else would not read back, so it is left out.
  std::unordered_set<const CStroke*> drawing;
  collect(m_geometry, drawing);
  for (COperation* op : m_operations) {
    StrokeList kept;
    for (CStroke* s : op->m_geometryRefs)
      if (drawing.count(s)) kept.push_back(s);
    // Saving changes the open document as well: a reference left out of the file is also dropped
    // from the operation in memory.
    if (kept.size() != op->m_geometryRefs.size()) op->m_geometryRefs = std::move(kept);
  }
  m_operations.Serialize(ar, ObjectUse::owned);
}

namespace {

// Whether every entity of the strokes is a line, an arc or a facet: the kinds the
// program makes and draws. The class reads any kind, but a model holding another is
// not one this program wrote.
bool known_kinds(const StrokeList& strokes) {
  for (const CStroke* s : strokes) {
    for (const CEntity* e : s->m_entities) {
      if (e->m_kind != ENTITY_LINE && e->m_kind != ENTITY_ARC && e->m_kind != ENTITY_FACET) return false;
    }
  }
  return true;
}

}  // namespace

bool CKaratoolDoc::LoadModel(Archive& ar) { return ReadModel(ar, false); }

// Everything is read into local variables and checked before the document changes. With replace
// set, the old job is then cleared; without it, the strokes and operations are added to those
// present, while the header, counters and extents are overwritten.
bool CKaratoolDoc::ReadModel(Archive& ar, bool replace) {
  DocumentHooks& hooks = GetDocumentHooks();
  hooks.set_wait_cursor(true);
  const double marker = ar.get_f64();
  // The test of ok() keeps a file too short to hold the marker out of this branch; it is reported
  // as damaged further down and not as a wrong format.
  if (ar.ok() && marker != kFormatMarker) {
    hooks.set_wait_cursor(false);
    stop_message(kBadModelFormat);
    return false;
  }
  std::int32_t header[2], nextId, nextGroup, fileInt;
  for (std::int32_t* v : {&header[0], &header[1], &nextId, &nextGroup, &fileInt}) *v = ar.get_i32();
  double extents[4];
  for (double& v : extents) ar.io_finite(v);
  if (nextId < 0 || nextGroup < 0) ar.fail(ArchiveError::bad_value);
  StrokeList geometry;
  OperationList operations;
  geometry.Serialize(ar, ObjectUse::owned);
  operations.Serialize(ar, ObjectUse::owned);
  // The document ends with the operations; anything after them is not ours.
  if (ar.ok() && !ar.at_end()) ar.fail(ArchiveError::trailing_data);
  if (ar.ok()) {
    bool known = known_kinds(geometry);
    for (const COperation* op : operations)
      known = known && known_kinds(op->m_strokes) && OperationValuesPlausible(*op);
    if (!known) ar.fail(ArchiveError::bad_value);
  }
  if (ar.ok()) {
    // References must name strokes of the drawing read before.
    std::unordered_set<const CStroke*> drawing;
    collect(geometry, drawing);
    for (const COperation* op : operations) {
      for (const CStroke* s : op->m_geometryRefs)
        if (!drawing.count(s)) ar.fail(ArchiveError::bad_index);
    }
  }
  hooks.set_wait_cursor(false);
  if (!ar.ok()) {
    // The archive deletes what it created.
    stop_message(kModelDamaged);
    return false;
  }
  // The reset deletes what m_geometry and m_operations hold, so it has to run before the new
  // objects are added. From here on nothing makes the load fail.
  if (replace) ResetForOpen();
  m_header[0] = header[0];
  m_header[1] = header[1];
  g_nextEntityId = nextId;
  g_nextGroupNumber = nextGroup;
  m_nFileInt = fileInt;
  m_minX = extents[0];
  m_maxX = extents[1];
  m_minY = extents[2];
  m_maxY = extents[3];
  for (CStroke* s : geometry) m_geometry.push_back(s);
  // The file keeps no feed units or feed mode of the operations' tools: the tool
  // database gives them back for the tools it holds unchanged.
  ToolDatabase tools;
  tools.Read(ToolDatabasePath());
  for (COperation* op : operations) {
    RestoreToolFeeds(*op, tools);
    m_operations.push_back(op);
  }
  return true;
}

namespace {

// The bytes of a model file; false (kModelOpenFailed shown) when it cannot be read.
bool read_model_bytes(const std::string& path, std::string& bytes) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(path, ec) && win::read_file(path, bytes)) return true;
  stop_message(kModelOpenFailed);
  return false;
}

}  // namespace

bool IsModelFilePath(const std::string& path) {
  // Only the last extension counts, in any case: "ring.MDL" is a model file and "ring.mdl.stl" is
  // not.
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".mdl";
}

// Adds the file's content to the current job and leaves the document's paths and display list as
// they are. OpenModelFile is the variant that replaces the job.
bool CKaratoolDoc::LoadModelFile(const std::string& path) {
  std::string bytes;
  if (!read_model_bytes(path, bytes)) return false;
  Archive ar(bytes);
  return LoadModel(ar);
}

bool CKaratoolDoc::OpenModelFile(const std::string& path) {
  std::string bytes;
  if (!read_model_bytes(path, bytes)) return false;
  Archive ar(bytes);
  if (!ReadModel(ar, true)) return false;
  m_bModelLoaded = 1;
  SetPathName(path);
  // ResetForOpen, called inside ReadModel, clears this path, so it can be set only after the read.
  // Later saves then go to the same file without asking.
  m_strModelPath = path;
  g_wizard.modelFileName = std::filesystem::path(path).stem().string();
  BuildModelDisplayList(LIST_MODEL, m_geometry);
  return true;
}

bool CKaratoolDoc::OnSaveDocument(const std::string& path) {
  DocumentHooks& hooks = GetDocumentHooks();
  hooks.set_wait_cursor(true);
  Archive ar;
  // The whole document is built in memory before the file is opened, so no file is touched while
  // it is being serialized.
  Serialize(ar);
  win::AtomicFile file(path);
  // The chain stops at the first failure, so commit runs only after a complete write.
  const bool written = file.open() && file.write(ar.data()) && file.commit();
  hooks.set_wait_cursor(false);
  if (!written) {
    file.discard();
    stop_message(kModelSaveFailed);
    return false;
  }
  // The path and the modified flag change only after the commit; a failed save leaves the document
  // marked as it was.
  m_strModelPath = path;
  m_bModified = false;
  return true;
}

bool CKaratoolDoc::OnFileSave() {
  if (m_strModelPath.empty()) return OnFileSaveAs();
  return OnSaveDocument(m_strModelPath);
}

bool CKaratoolDoc::OnFileSaveAs() {
  // Propose the model's name with the model file's extension, next to the model.
  const std::filesystem::path from = m_strModelPath.empty() ? m_strPathName : m_strModelPath;
  FileDialogRequest request{.save = true,
                            .filter = std::string(kModelFilter),
                            .default_ext = "mdl",
                            .folder = from.parent_path().string(),
                            .overwrite_prompt = true,
                            .kind = win::FileKind::model};
  // An imported "ring.stl" is proposed as "ring.mdl" in the same folder. A document with no path
  // at all gets no proposal.
  if (!from.empty()) request.file_name = from.stem().string() + ".mdl";
  const auto chosen = GetDocumentHooks().ask_save_file(request);
  if (!chosen) return false;
  // A model file always ends in ".mdl", so it can never replace the imported model.
  std::string path = *chosen;
  // The extension is appended and not exchanged: "ring.stl" becomes "ring.stl.mdl".
  if (!IsModelFilePath(path)) path += ".mdl";
  return OnSaveDocument(path);
}

// ---- Commands

bool CKaratoolDoc::OnCommand(int id) {
  // True means that the id belongs to the document, even when the user cancels or the command
  // fails. False leaves the id to the caller.
  switch (id) {
    case ID_FILE_OPEN:
      OnFileOpen();
      return true;
    case ID_FILE_SAVE:
      OnFileSave();
      return true;
    case ID_FILE_SAVE_AS:
      OnFileSaveAs();
      return true;
    case ID_ZOOM_ALL:
      OnZoomAll();
      return true;
    case ID_ZOOM_IN:
      OnZoomIn();
      return true;
    case ID_ZOOM_OUT:
      OnZoomOut();
      return true;
    case ID_VIEW_TOP:
      OnStandardView(0);
      return true;
    case ID_VIEW_FRONT:
      OnStandardView(1);
      return true;
    case ID_VIEW_SIDE:
      OnStandardView(2);
      return true;
    case ID_VIEW_ISOMETRIC:
      OnStandardView(3);
      return true;
    case ID_CYCLE_TIME:
      OnCycleTime();
      return true;
    case ID_EDIT_MACHINE_LIST:
      OnEditMachineList();
      return true;
    case ID_EDIT_MACHINE_CONFIG:
      OnEditMachineConfig();
      return true;
    case ID_EDIT_MACRO:
      OnEditMacro();
      return true;
    default:
      return false;
  }
}

FileDialogRequest ModelOpenRequest() {
  return {.filter = std::string(kOpenModelFilter), .default_ext = "stl", .kind = win::FileKind::model};
}

void CKaratoolDoc::OnFileOpen() {
  DocumentHooks& hooks = GetDocumentHooks();
  const auto path = hooks.ask_open_file(ModelOpenRequest());
  if (path) ReplaceModel(*path);
}

bool CKaratoolDoc::ReplaceModel(const std::string& path) {
  if (IsModelFilePath(path)) return OpenModelFile(path);
  // Read into a list of its own first: until the model is there, the document stays
  // as it was. The new model's ids start again from 1.
  const DocumentCounters before = g_documentCounters;
  g_nextEntityId = 0;
  StrokeList loaded;
  if (!read_stl_undoable(path, loaded)) {
    g_documentCounters = before;
    return false;
  }
  // ResetForOpen resets the document state, so the count reached by the new entities is carried
  // across it. Otherwise later entities could repeat ids already in use.
  const std::int32_t ids = g_nextEntityId;
  ResetForOpen();
  g_nextEntityId = ids;
  for (CStroke* s : loaded) m_geometry.push_back(s);
  m_header[0] = m_header[1] = 8000;
  m_bModelLoaded = 1;
  SetPathName(path);
  BuildModelDisplayList(LIST_MODEL, m_geometry);
  return true;
}

void CKaratoolDoc::OnZoomAll() {
  DocumentHooks& hooks = GetDocumentHooks();
  hooks.clear_drag_state();
  const int type = hooks.view_type();
  hooks.restore_fitted_extents(type);
  hooks.setup_view_projection();
  m_panX = m_panY = 0;
  m_scale = 1.0;
  // The types are the numbers OnStandardView stores: 1 front, 2 side, 3 isometric. The top view,
  // 0, falls to the default.
  switch (type) {
    case 1:
      m_rotX -= 90;
      m_rotY = m_rotZ = 0;
      break;
    case 2:
      m_rotX -= 90;
      m_rotY = 0;
      m_rotZ -= 90;
      break;
    case 3:
      m_rotX -= 60;
      m_rotY = 0;
      m_rotZ += 30;
      break;
    default:
      m_rotX = m_rotY = m_rotZ = 0;
      break;
  }
  hooks.repaint();
}

void CKaratoolDoc::OnZoomIn() {
  GetDocumentHooks().clear_drag_state();
  m_scale *= kZoomStep;
  GetDocumentHooks().repaint();
}

void CKaratoolDoc::OnZoomOut() {
  GetDocumentHooks().clear_drag_state();
  m_scale *= 0.8695652173913044;
  GetDocumentHooks().repaint();
}

void CKaratoolDoc::OnStandardView(int view) {
  // Each row holds the turn about x and the turn about z, in degrees, for top, front, side and
  // isometric; y stays 0. The range check below protects the index.
  static constexpr double kAngles[4][2] = {{0, 0}, {-90, 0}, {-90, -90}, {-60, 30}};
  if (view < 0 || view > 3) return;
  DocumentHooks& hooks = GetDocumentHooks();
  hooks.clear_drag_state();
  hooks.restore_fitted_extents(view);
  hooks.set_view_type(view);
  hooks.setup_view_projection();
  m_rotX = kAngles[view][0];
  m_rotY = 0;
  m_rotZ = kAngles[view][1];
  m_scale = 1.0;
  m_panX = m_panY = 0;
  hooks.apply_view_transform(m_rotX, m_rotY, m_rotZ, m_scale);
  hooks.update_all_views();
  // The angles were needed for the transform and the redraw above. They are zeroed only after
  // both, so the next rotation is counted from 0.
  m_rotX = m_rotY = m_rotZ = 0;
}

void CKaratoolDoc::OnCycleTime() { GetDocumentHooks().estimate_cycle_time(); }

void CKaratoolDoc::OnEditMachineConfig() {
  DocumentHooks& hooks = GetDocumentHooks();
  const auto path = hooks.ask_open_file({.filter = std::string(kMachineFilter),
                                         .default_ext = "cfg",
                                         .folder = post_folder()});
  if (!path) return;
  // The editor gets the bare file name as well as the full path.
  hooks.edit_machine_config(std::filesystem::path(*path).filename().string(), *path);
}

void CKaratoolDoc::OnEditMachineList() { GetDocumentHooks().edit_machine_list(); }

void CKaratoolDoc::OnEditMacro() {
  const auto path = GetDocumentHooks().ask_open_file({.filter = std::string(kMacroFilter),
                                                      .default_ext = "mac",
                                                      .folder = post_folder()});
  if (!path) return;
  // The result can be dropped because StartTextEditor shows its own message on failure.
  StartTextEditor(*path);
}
