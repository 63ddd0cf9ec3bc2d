// The document: owner of all model data (the drawing, the interactive operations, the
// wizard's machining passes with their toolpath points, the tool slots of the running
// pass, the extents and the view transform) and of a few commands of the main menu.
// One document exists at a time; g_pDoc points at it from its construction.
//
// The document reaches the screen only through DocumentHooks (document_hooks.h).
//
// Paths: the document's path name is the file the model came from (an imported STL
// file, or the model file opened); the model file (".mdl") it was last saved to or
// opened from is kept apart, so saving never writes over the imported model. Save
// without a model file asks for one.
#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/geo_point.h"
#include "model/archive.h"
#include "model/document_state.h"
#include "model/entity.h"
#include "model/operation.h"
#include "model/raster_point.h"
#include "model/stl_file.h"
#include "model/tool_record.h"
#include "model/wizard_state.h"
#include "platform/win/file_dialog.h"
#include "platform/win/state_reset.h"

// Kinds of wizard passes (the record's type).
enum MeshOperationType : std::int32_t {
  MESHOP_TOOL1 = 1,         // 3-D milling, tool 1
  MESHOP_TOOL2 = 2,         // 3-D milling, tool 2
  MESHOP_FACE1_TOOL1 = 3,   // ring face 1, tool 1
  MESHOP_FACE2_TOOL1 = 4,   // ring face 2, tool 1
  MESHOP_ROTARY_TOOL1 = 5,  // rotary, tool 1
  MESHOP_FACE1_TOOL2 = 6,   // ring face 1, tool 2
  MESHOP_FACE2_TOOL2 = 7,   // ring face 2, tool 2
  MESHOP_ROTARY_TOOL2 = 8,  // rotary, tool 2
};

// What a kind of pass is, one row per MeshOperationType in their order: whether it
// cuts a ring face, and the side of the part it cuts (1 or 2; 0 for the rotary passes,
// which need no turning). 3-D milling front and back turns the part after a record:
// later records of the kind cut side 2. Tables of higher layers keyed by kind (the NC
// writer's routes, the calculation's runs) hold a row per kind in the same order,
// which KindRowsComplete checks.
struct MeshOperationKind {
  MeshOperationType kind;
  bool face = false;
  int side = 0;
  int lastSideOneRecord = 0;  // 0: the side is the same for every record
};
inline constexpr MeshOperationKind kMeshOperationKinds[] = {
    {.kind = MESHOP_TOOL1, .side = 1, .lastSideOneRecord = 1},
    {.kind = MESHOP_TOOL2, .side = 1, .lastSideOneRecord = 2},
    {.kind = MESHOP_FACE1_TOOL1, .face = true, .side = 1},
    {.kind = MESHOP_FACE2_TOOL1, .face = true, .side = 2},
    {.kind = MESHOP_ROTARY_TOOL1},
    {.kind = MESHOP_FACE1_TOOL2, .face = true, .side = 1},
    {.kind = MESHOP_FACE2_TOOL2, .face = true, .side = 2},
    {.kind = MESHOP_ROTARY_TOOL2},
};
inline constexpr std::size_t kMeshOperationKindCount = std::size(kMeshOperationKinds);

// True when `rows` hold one row per kind of pass (their member `kind`), in the kinds' order.
template <class Row, std::size_t N>
constexpr bool KindRowsComplete(const Row (&rows)[N]) {
  if (N != kMeshOperationKindCount) return false;
  for (std::size_t i = 0; i < N; ++i)
    if (rows[i].kind != kMeshOperationKinds[i].kind) return false;
  return true;
}
static_assert(
    [] {
      for (std::size_t i = 0; i < kMeshOperationKindCount; ++i)
        if (kMeshOperationKinds[i].kind != MESHOP_TOOL1 + static_cast<int>(i)) return false;
      return true;
    }(),
    "the kinds of pass are numbered from MESHOP_TOOL1 on, one row each");

// The row of a kind of pass; null for a type that is none.
constexpr const MeshOperationKind* MeshOperationKindOf(int type) {
  return type >= MESHOP_TOOL1 && type < MESHOP_TOOL1 + static_cast<int>(kMeshOperationKindCount)
             ? &kMeshOperationKinds[type - MESHOP_TOOL1]
             : nullptr;
}

// Whether a pass of this type cuts a ring face.
constexpr bool IsFacePass(int type) {
  const MeshOperationKind* row = MeshOperationKindOf(type);
  return row && row->face;
}

// The side of the part a pass of record `record` cuts: 1 or 2 for the ring faces and
// for 3-D milling (front and back: record 1's roughing and record 2's finishing are
// side 1, later records side 2), 0 for the rotary passes, which need no turning.
int MeshOperationSide(int type, int record);

// One machining pass of the wizard.
struct MeshOperation {
  ToolRecord tool = MakeEmptyTool();
  double stepover = 0;           // distance between passes
  double levelDepth = 0;         // roughing: depth of each Z level
  double stockAllowance = 0;     // material left on the surface
  std::int32_t crosswise = 0;    // 1: a second set of passes across the first
  std::int32_t column = 0;       // 1: passes run along Y
  std::int32_t finishGrade = 0;  // 0 fine, 1 medium, 2 coarse, 3 user value
  std::int32_t passes = 1;       // passes or levels, at least 1
  std::int32_t type = 0;         // MeshOperationType 1 to 8
  std::string name;              // the toolpath's title
  RasterPath points;             // the computed path; may be shared with m_toolpathPoints
};

// A pass with something to cut: its point list holds points. The emitters write
// nothing for one without; the NC writer refuses it, and the calculation names it.
inline bool PassHasCuttingMoves(const MeshOperation& pass) { return pass.points && !pass.points->empty(); }

struct PostJob;

// Texts and ids of the document.
inline constexpr MessageText kBadModelFormat{685, "File Karatool con formato non valido."};
inline constexpr MessageText kModelDamaged{0, "File Karatool danneggiato o incompleto."};
inline constexpr MessageText kModelOpenFailed{0, "Impossibile aprire il file Karatool."};
inline constexpr MessageText kModelSaveFailed{0, "Impossibile salvare il file Karatool."};
inline constexpr MessageText kEditorFailed{0, "Impossibile avviare l'editor di testo."};

inline constexpr std::string_view kModelFilter = "Karatool Files (*.mdl)|*.mdl||";
inline constexpr std::string_view kStlFilter = "STL File (*.stl)|*.stl||";
// What File > Apri offers: an STL model first, or a model file saved before.
inline constexpr std::string_view kOpenModelFilter = "STL File (*.stl)|*.stl|Karatool Files (*.mdl)|*.mdl||";
inline constexpr std::string_view kMachineFilter = "*.cfg File (*.cfg)|*.cfg||";
inline constexpr std::string_view kMacroFilter = "*.mac File (*.mac)|*.mac||";
inline constexpr std::string_view kPostFolder = "Post Processors";

// Commands of the document (ids of the main menu).
enum DocumentCommand : int {
  ID_FILE_OPEN = 57601,
  ID_FILE_SAVE = 57603,
  ID_FILE_SAVE_AS = 57604,
  ID_ZOOM_ALL = 34004,
  ID_ZOOM_IN = 34076,
  ID_ZOOM_OUT = 34077,
  ID_VIEW_TOP = 34009,
  ID_VIEW_FRONT = 34010,
  ID_VIEW_SIDE = 34011,
  ID_VIEW_ISOMETRIC = 34012,
  ID_CYCLE_TIME = 34105,
  ID_EDIT_MACHINE_LIST = 34108,
  ID_EDIT_MACHINE_CONFIG = 34109,
  ID_EDIT_MACRO = 34110,
};

inline constexpr double kZoomStep = 1.15;
inline constexpr double kFormatMarker = 0.1;
inline constexpr int kMeshOpSlots = 10;  // slot 0 is never used
inline constexpr int kToolpathPointLists = 9;

// The model's rows of a reset list: what a document runs at a new document when no
// program gave it its list.
inline constexpr StateReset kModelResets[] = {kModelReset, kWizardReset};

class CKaratoolDoc {
 public:
  CKaratoolDoc();
  // Frees everything the document still holds (operations included).
  ~CKaratoolDoc();
  CKaratoolDoc(const CKaratoolDoc&) = delete;
  CKaratoolDoc& operator=(const CKaratoolDoc&) = delete;

  // ---- Life cycle
  // A new, empty document: the new-document resets of the program's reset list,
  // drawing, operations, settings, view; shows wizard step 1. Returns true.
  bool OnNewDocument();
  // The program's reset list, whose new-document resets OnNewDocument runs (the
  // model's own rows until a program gives its list). The list outlives the document.
  void SetStateResets(ResetList resets) { resets_ = resets; }
  // Resets and reloads the settings, then runs the view's STL import (the path is
  // not read). Returns true.
  bool OnOpenDocument(const std::string& path);
  // Writes the model file to path through a temporary file; false (message shown)
  // when it could not be written, the old file then unchanged.
  bool OnSaveDocument(const std::string& path);
  // Frees the pass paths and the strokes of the drawing, the fixture and the working
  // mesh; the operations stay, with no reference to a freed stroke.
  void DeleteContents();
  void FreeMeshOperationPaths();
  // Deletes every stroke of the drawing and every operation.
  void DeleteAllGeometry();

  // ---- Model file
  // Storing writes the model file's content; loading reads it into the document (see
  // LoadModel).
  void Serialize(Archive& ar);
  // Reads a model file's content. The document is changed only when all of it was
  // read: a wrong format marker shows message 685, any other damage kModelDamaged,
  // and both return false with the document as it was. The objects read are
  // appended to the drawing and the operations.
  bool LoadModel(Archive& ar);
  // Reads the model file at path (LoadModel); false when it cannot be read. Only a
  // regular file is read; one that cannot be opened or read shows kModelOpenFailed.
  bool LoadModelFile(const std::string& path);
  // Replaces the document with the model file at path, once all of it was read (the
  // resets of ReplaceModel, then its drawing and operations): the file becomes the
  // document's path and model file, so Save writes back to it. False, the document as
  // it was, when it could not be read (message shown).
  bool OpenModelFile(const std::string& path);

  // ---- Drawing
  void SetExtents(double minX, double minY, double minZ, double maxX, double maxY, double maxZ, double stockRadius);
  // A new empty operation appended to the operations.
  COperation* AddOperation();
  // Takes a stroke out of the drawing and out of every operation's references (it
  // is not deleted). False when it was not in the drawing.
  bool RemoveStroke(CStroke* stroke);
  // The first stroke of the drawing with an entity under the point.
  CStroke* FindStrokeAt(double x, double y, double scale) const;
  // Wraps every line and arc of the drawing lying in the window in a new stroke of
  // `out` (the entity stays in its own stroke too). True when any was selected.
  bool SelectInWindow(const geo_point_2d& corner1, const geo_point_2d& corner2, StrokeList& out) const;

  // ---- STL files
  // Asks for an STL file and reads it into `strokes`. A dismissed dialog changes
  // nothing; a failed or cancelled read takes back what it added (facets, stroke,
  // entity ids) and returns false. On success sets the path name (the model file is
  // then unknown) and builds the model display list.
  bool OpenStlFile(StrokeList& strokes);
  // Reads path into strokes as OpenStlFile does after its dialog.
  bool ImportStlFile(const std::string& path, StrokeList& strokes);
  // Asks for a file name and writes the facets of the strokes as binary STL; false when
  // the dialog was dismissed or the file was not written.
  bool SaveStlFile(const StrokeList& strokes);

  // ---- Display lists and generated meshes (document_display.cpp)
  // Compiles list `listId` (LIST_MODEL_FIRST_STROKE: list 1 from the first stroke
  // alone) and the box list from the facets of the strokes, measures them: the size
  // labels, the extents and radius (SetExtents), then the stock lists. A model without
  // a facet is not measured; the extents stay as they were.
  void BuildModelDisplayList(int listId, const StrokeList& strokes);
  // The same for work of `machiningType` (a mesh pass's own, which its record holds).
  void BuildModelDisplayList(int listId, const StrokeList& strokes, int machiningType);
  // Compiles the envelope and stock lists from the extents, the stock radii and
  // g_nMachiningType (or the machining type given).
  void BuildStockDisplayLists();
  void BuildStockDisplayLists(int machiningType);
  // Compiles the fixture list from m_fixture.
  void BuildFixtureDisplayList();
  // Compiles toolpath list `listId` from the points, mapped by g_nMachiningType; 0, or
  // -1 when the points must be wrapped onto the stock and m_stockRadius is not
  // positive (the list is then empty).
  int BuildToolpathDisplayList(int listId, const RasterPointList& points, const SliceRunner& slices = {});
  // The same mapped by a mesh pass's own values (its record's): the machining type, and
  // for rotary work whether it goes all the way round or from which angle.
  int BuildToolpathDisplayList(int listId, const RasterPointList& points, int machiningType, bool noAngleRange,
                               double startAngle, const SliceRunner& slices);
  // The generated stroke after the model (model/stock_meshes.h): the stock faces, the
  // core with its supports, the tube supports; false when the values refuse it
  // (nothing is added then). Callers compile the model list afterwards.
  bool BuildStockFaces();
  bool BuildCoreAndSupports(std::string_view offset, std::string_view count, std::string_view width,
                            std::string_view thickness);
  bool BuildTubeSupports(std::string_view offset, std::string_view count, std::string_view width,
                         std::string_view thickness, std::string_view innerDiameter);
  // Removes the generated stroke when the drawing holds exactly two strokes.
  bool RemoveStockStroke();

  // ---- Settings
  void LoadSettings();
  // Converts m_machTool to the working unit g_units.
  void ConvertUnits();

  // ---- Commands
  // Runs a command of DocumentCommand; false for an id the document does not handle.
  bool OnCommand(int id);
  // Asks for a model (ModelOpenRequest) and replaces the document with it; a dismissed
  // dialog or a failed load leaves the document as it was.
  void OnFileOpen();
  // Replaces the model with the file at path as OnFileOpen does after its dialog: a
  // model file (".mdl", IsModelFilePath) through OpenModelFile, any other as STL;
  // false (the document as it was) when the file could not be read.
  bool ReplaceModel(const std::string& path);
  // Saves to the model file; asks for one when the document has none. Both return
  // false when the dialog was dismissed or the file was not written (OnSaveDocument).
  bool OnFileSave();
  bool OnFileSaveAs();
  void OnZoomAll();
  void OnZoomIn();
  void OnZoomOut();
  // Standard views 0 top, 1 front, 2 side, 3 isometric.
  void OnStandardView(int view);
  // The machine and cycle-time commands need no document (the plug-in runs them
  // without one).
  static void OnCycleTime();
  static void OnEditMachineConfig();
  static void OnEditMachineList();
  static void OnEditMacro();

  // ---- NC output (defined in post/, library post)
  // Writes the job list as one NC program for the machine of that description (a
  // row of the machine list); see post/nc_writer.h. True when the file was written.
  bool CreateNcFile(const PostJob* jobs, int count, std::string_view machine);
  // The emitters: each writes the toolpath of pass 0 or 1 of its kind, from the pass's
  // point slot and work slot, into the open NC file (nothing when the pass's point list
  // is missing or empty). False when writing to the file failed.
  bool EmitXyzPath(std::FILE* file, int pass);
  bool EmitRotaryPath(std::FILE* file, int pass);
  bool EmitFlippedPath(std::FILE* file, int pass);
  bool EmitWrappedPath(std::FILE* file, int pass);

  const std::string& GetPathName() const { return m_strPathName; }
  void SetPathName(const std::string& path) { m_strPathName = path; }
  const std::string& GetModelPath() const { return m_strModelPath; }
  // Work not saved: operations created or changed, or passes computed, since the
  // document was last saved, opened or started new.
  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
  // The model's title as the save question names it: the model file's name, else the
  // imported model's, else "Karatool".
  std::string GetTitle() const;

  // ---- Data
  double m_formatMarker = kFormatMarker;
  std::int32_t m_header[2] = {0, 0};
  double m_panX = 0, m_panY = 0;
  double m_rotX = 0, m_rotY = 0, m_rotZ = 0;  // degrees, applied at each paint
  double m_scale = 1.0;
  std::uint8_t m_bModelLoaded = 0;
  std::uint8_t m_bShowStock = 0, m_bShowToolpath = 0, m_bShowModel = 1, m_bShowSimulation = 0, m_bShowUnwrapped = 0;
  std::int32_t m_nToolpathList = 0;
  std::int32_t m_nFileInt = 0;
  double m_minX = 0, m_maxX = 0, m_minY = 0, m_maxY = 0, m_minZ = 0, m_maxZ = 0;
  double m_stockRadius = 0;
  double m_stockRadius2 = 0;
  double m_stockOffsetX = 0;
  double m_dRasterStep = 0;
  std::uint32_t m_nGridX = 0, m_nGridY = 0;
  double m_startDist = 0;
  double m_clearanceZ = 0;
  double m_dStockAllowance = 0;
  std::int32_t m_nMeshOps = 0;
  std::array<MeshOperation, kMeshOpSlots> m_meshOps;
  MeshOperation m_roughOp, m_finishOp, m_rotaryFinishOp;
  ToolRecord m_machTool = MakeEmptyTool();
  ToolRecord m_rotaryTool[2] = {MakeEmptyTool(), MakeEmptyTool()};
  ToolRecord m_faceTool[2] = {MakeEmptyTool(), MakeEmptyTool()};
  StrokeList m_geometry;
  StrokeList m_fixture;
  StrokeList m_workMesh;
  std::array<RasterPath, kToolpathPointLists> m_toolpathPoints{};
  OperationList m_operations;

 private:
  // The resets of a reopened document: counters, picks, prompt, drawing, settings,
  // and the passes with everything drawn from them (toolpaths, stock, fixture).
  void ResetForOpen();
  void DeleteOperations();
  // LoadModel; `replace` first resets the document as ReplaceModel does, once the
  // file was read whole.
  bool ReadModel(Archive& ar, bool replace);

  std::string m_strPathName;   // where the model came from (an imported STL file)
  std::string m_strModelPath;  // the model file it was saved to; empty until saved
  bool m_bModified = false;
  ResetList resets_{kModelResets};
};

extern CKaratoolDoc* g_pDoc;
// Whether path names a model file: its extension is ".mdl" in any case.
bool IsModelFilePath(const std::string& path);
// The open dialog of a model: STL (the default) or a model file.
win::FileDialogRequest ModelOpenRequest();
// The text editor for machine and NC files: $VISUAL, else $EDITOR (words separated
// by blanks, never given to a shell), else the desktop's opener, with the file's path
// appended. Starts it; false when it could not be started, after the message
// (kEditorFailed) that names the editor looked for and where it came from.
bool StartTextEditor(const std::string& path);
// The command prompt of the view ("Command: " after a reset).
extern std::string& g_szCommandPrompt;
// The view's switch that picks single entities of groups; 0 after a reset.
extern int& g_bNoGroupedPicks;
