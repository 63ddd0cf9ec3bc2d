// The 3-D view of the program: the document's only view. It keeps its whole GL state on
// the CPU (client size, orientation, projection) and loads it at every paint, so it
// draws into any gl::Context: the window's on-screen context, a context re-created
// when its window moved (a floating dock), or an offscreen one for printing and tests.
// It knows no toolkit: the program delivers the window's events (OnSize, OnPaint,
// mouse and keys) and gives it a function that asks the window to paint again.
//
// The standard views are eight orientation records; their extents are fitted to the
// document's extents and the client size and give the orthographic projection.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kernel/geo_3d.h"
#include "model/entity.h"
#include "model/wizard_state.h"  // g_bShowFixture: 1 while the fixture list is shown
#include "platform/ui/input_codes.h"
#include "platform/win/state_reset.h"

namespace gl {
class Context;
}

struct ViewExtents {
  double xmin, xmax, ymin, ymax, zmin, zmax;
};

// One standard view: the extents fitted to the model, the extents the projection
// uses (zoom all restores them from the fitted ones) and the orientation.
struct StandardViewRecord {
  ViewExtents fitted;
  ViewExtents current;
  geo_matrix matrix;
};

struct ViewRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Records 0 top, 1 front, 2 side, 3 to 6 isometric (turned by 30, 120, -30 and -120
// degrees about Z), 7 identity.
inline constexpr int kStandardViewCount = 8;
inline constexpr int kFittedViewCount = 7;  // records fitted to the model
enum ViewType : int { VIEW_TOP = 0, VIEW_FRONT = 1, VIEW_SIDE = 2, VIEW_ISOMETRIC = 3 };

// From this many facets up, a drag draws the model's box instead of the model.
inline constexpr std::int32_t kLargeModelFacets = 600001;

// The view's globals are references into g_viewState (below).
extern std::array<StandardViewRecord, kStandardViewCount>& g_StandardViews;
extern int& g_nViewType;          // the standard view shown, 0 to 3
extern ViewRect& g_rcViewClient;  // the view's client rectangle
class CKaratoolView;
class COperationTreeDlg;
extern CKaratoolView*& g_pCurrentView;  // the view made last

// Fills the orientation matrices of the eight records (the extents are left alone).
void InitStandardViews();

// Key-state flags of the mouse handlers: ui::mouse (left, right, shift, control,
// middle); key codes of the key handlers: ui::key (the virtual-key numbering).
namespace viewkey = ui::mouse;
namespace viewcode = ui::key;

// The view's commands of interactive editing (the running command's number).
enum ViewCommandId : int {
  VIEWCMD_NONE = 0,
  VIEWCMD_GROUP = 1,
  VIEWCMD_UNGROUP = 3,
  VIEWCMD_PROPERTIES = 4,
  VIEWCMD_POCKET = 5000,
  VIEWCMD_PROFILE = 5007,
  VIEWCMD_FACE_MILL = 5031,
};

// The program's selection cursor (resource 163); the others are ui::cursor's.
inline constexpr int kSelectionCursor = 163;

// Colours of the drawing as the view paints it (RGB, 0 to 1): a selected group, and
// the toolpaths of the interactive operations (the toolpath lists' colour).
inline constexpr float kSelectedRgb[3] = {1.0f, 0.0f, 1.0f};
inline constexpr float kToolpathRgb[3] = {1.0f, 0.0f, 0.0f};

// Where the view shows its prompts and takes typed points: a text (the prompt) and an
// edit field. The view works without one (g_pCommandBar null).
class ViewCommandBar {
 public:
  virtual ~ViewCommandBar() = default;
  virtual std::string Prompt() const = 0;
  virtual void SetPrompt(const std::string& text) = 0;
  virtual std::string EditText() const = 0;
  virtual void FocusEdit() = 0;
};

// A command bar kept in memory (also what a program without a bar window may use).
class TextCommandBar : public ViewCommandBar {
 public:
  std::string Prompt() const override { return prompt; }
  void SetPrompt(const std::string& text) override { prompt = text; }
  std::string EditText() const override { return edit; }
  void FocusEdit() override { ++focused; }
  std::string prompt{"Command: "}, edit;
  int focused = 0;
};

// The process-wide state of the 3-D view.
struct ViewState {
  std::array<StandardViewRecord, kStandardViewCount> standardViews{};  // g_StandardViews
  int viewType = VIEW_TOP;                                             // g_nViewType
  ViewRect viewClient;                                                 // g_rcViewClient
  CKaratoolView* currentView = nullptr;                                // g_pCurrentView
  ViewCommandBar* commandBar = nullptr;                                // g_pCommandBar
  int viewCommand = VIEWCMD_NONE;                                      // g_nViewCommand
  int multiSelect = 0;                                                 // g_bMultiSelect
  geo_point_3d picked{};                                               // g_ptPicked
  COperationTreeDlg* operationTree = nullptr;  // g_pOperationTreeDlg: the operation tree, while it exists
  void reset() { *this = ViewState{}; }
};

extern ViewState g_viewState;
// Puts the view's state back as the program starts (g_viewState.reset()). All of it
// outlives a document: the view and its windows do.
void ResetViewState();
inline constexpr StateReset kViewReset{&ResetViewState, nullptr};

extern ViewCommandBar*& g_pCommandBar;
extern int& g_nViewCommand;       // the running command (ViewCommandId)
extern int& g_bMultiSelect;       // 0: the first pick finishes the command
extern geo_point_3d& g_ptPicked;  // the last picked or typed point

// The map between the view's pixels and the drawing's plane (z 0 of the world) under
// the view's present matrices: device = origin + ax * x + ay * y. Seen edge-on (a front
// or side view of a flat drawing) the map cannot be inverted and nothing is picked.
struct PickingMap {
  double ox = 0, oy = 0;     // pixel of world (0, 0)
  double axx = 1, axy = 0;   // pixels per world x
  double ayx = 0, ayy = -1;  // pixels per world y
  bool valid = false;        // the plane is not seen edge-on
  // Pixels per world unit (the hit cross is 4 pixels either side).
  double Scale() const;
  geo_point_2d ToWorld(double px, double py) const;
  void ToDevice(double x, double y, double& px, double& py) const;
};

// A picture of the view: RGBA bytes, rows from the top.
struct ViewImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Where print and print preview send the picture of the view (the frame's print
// service); true when it was printed or previewed.
using ViewPrintHook = std::function<bool(const ViewImage& image, bool preview)>;

class CKaratoolView {
 public:
  // Commands the view answers itself (menu ids; the program's own list may name them
  // too).
  enum Command : int {
    ID_VIEW_UNDO = 34000,  // "Annulla l'ultima operazione": always disabled
    ID_VIEW_REDO = 34001,  // "Riesegui l'ultima operazione": always disabled
    ID_VIEW_PAN = 34092,   // "Pan": always enabled, does nothing
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_DIRECT = 57608,
    ID_FILE_PRINT_PREVIEW = 57609,
  };
  // Menu ids bound to the view that do nothing; the system gives them no caption.
  static constexpr int kCommandsWithoutAction[] = {34028, 34055, 34056, 34057, 34058, 34060, 34062, 34063, 34081};

  CKaratoolView();
  ~CKaratoolView();
  CKaratoolView(const CKaratoolView&) = delete;
  CKaratoolView& operator=(const CKaratoolView&) = delete;

  // ---- The window's events
  // The client area's new size in pixels: refits the standard views (the current
  // extents go back to the fitted ones) and sets up the projection again.
  void OnSize(int width, int height);
  // Paints the scene into the context (made current first) and swaps its buffers.
  // False when the context cannot be made current.
  bool OnPaint(gl::Context& context);
  // The function that asks the window to paint again (null: nothing is asked).
  void SetRedrawHandler(std::function<void()> redraw) { m_redraw = std::move(redraw); }
  // Asks the window to paint again; while held, only notes that it was asked.
  void Redraw();
  // Holds the repaints back (nested holds count) and, when the last hold is let go,
  // asks for one repaint if any was asked meanwhile: a calculation changes the scene
  // pass by pass, and the window paints it once, when the calculation is over.
  void HoldRedraw(bool hold);

  // ---- Scene, fitting and projection
  // Fits records 0 to 6 to the document's extents and the client rectangle.
  void FitStandardViews();
  // Sets up the projection of the current standard view (kept, loaded at each paint).
  void SetupViewProjection();
  // The extents changed: the standard views fitted again, the current one's projection
  // set up with the orientation kept, the document's zoom 1 and pan 0; redrawn.
  void RefitView();
  // Paints the scene into the current context with the view's matrices loaded.
  void DrawScene();
  // Lists called by the last DrawScene, in order.
  const std::vector<int>& DrawnLists() const { return m_drawn; }

  // ---- The document's view commands (DocumentHooks' view half)
  void ClearDragState();
  int ViewType() const { return g_nViewType; }
  void SetViewType(int type);
  void RestoreFittedExtents(int type);
  // Turns the orientation by the angles about X, Y, Z (degrees, in that order), then
  // scales it.
  void ApplyViewTransform(double rotX, double rotY, double rotZ, double scale);
  // Orientation and projection to the identity (the document deleted its lists).
  void ResetDisplay();
  void ZoomIn();
  void ZoomOut();
  void CancelZoomAndRedraw() { Redraw(); }

  // ---- Mouse and keys: navigation (left drag turns, right drag zooms, both pan)
  void OnLButtonDown(int x, int y, unsigned keys);
  void OnLButtonUp(int x, int y, unsigned keys);
  void OnRButtonDown(int x, int y, unsigned keys);
  void OnRButtonUp(int x, int y, unsigned keys);
  void OnMouseMove(int x, int y, unsigned keys);
  void OnKeyDown(int key);
  void OnKeyUp(int key);
  bool LeftDown() const { return m_bLeftDown != 0; }
  bool RightDown() const { return m_bRightDown != 0; }

  // ---- Picking and selection (in selection mode, while a command runs)
  // Picks the group under the device point: toggles it in the selection; opens a
  // window selection on empty space. 1 when the selection changed, else 0.
  int PickAt(int x, int y);
  // The picking map of the last paint or resize.
  const PickingMap& GetPickingMap() const { return m_pick; }
  // Recomputes the picking map from the matrices (every paint and resize does).
  void UpdatePickingMap();
  bool SelectionMode() const { return m_bSelectionMode != 0; }
  bool PointPending() const { return m_bPointPending != 0; }
  bool WindowSelecting() const { return m_bWindowSelect != 0; }
  int Cursor() const { return m_cursor; }
  void SetCursorHandler(std::function<void(int)> handler) { m_setCursor = std::move(handler); }

  // ---- View commands
  // Selection mode on with the prompt; the selection starts empty.
  void BeginViewCommand(const char* prompt, int noGroupedPicks, int command, int multiSelect);
  // A point is pending: the prompt shows and the bar's edit field takes the focus.
  void PromptForPoint(const char* prompt, bool saveText);
  // Right button down (also after a pick ending a single-pick command, a picked or
  // typed point): runs the command's finish through the finish handler.
  void FinishViewCommand(unsigned flags, int x, int y);
  // The command's finish: true when it returned at a prompt (the command goes on).
  void SetFinishHandler(std::function<bool(int x, int y)> finish) { m_finish = std::move(finish); }
  // Selection mode off, arrow cursor, the saved prompt back, redraw.
  void EndViewCommand();
  // The running command (if any) ends as Esc ends it: the selection is emptied.
  void CancelViewCommand();
  // Typed point (Enter): only while a point is pending; false otherwise.
  bool OnTypedPoint();
  // Empties the selection, freeing the strokes a window selection made.
  void ClearSelection();
  // Takes the first entry out of the selection (null when empty); a window selection's
  // stroke is then the caller's.
  CStroke* TakeFirstSelected();
  // True when the stroke was made by a window selection (the view owns it).
  bool IsWindowStroke(const CStroke* stroke) const;
  // Profiles: whether the start and the entry points were asked for.
  int m_bStartPicked = 0, m_bEntryPicked = 0;

  // ---- Commands
  // Runs a command of the view (printing, and the ids bound to no action); false for
  // an id it leaves to others.
  bool OnCommand(int id);
  // The enabled state the view gives a command; nullopt for ids it leaves to others.
  std::optional<bool> CommandEnabled(int id) const;

  // ---- Printing
  // The view's picture at the given size (an offscreen context); empty when none can
  // be made. The standard views are fitted to that size for the picture only.
  ViewImage RenderImage(int width, int height);
  // The picture sent to the print hook; false without a hook or when it failed.
  void SetPrintHook(ViewPrintHook hook) { m_print = std::move(hook); }
  // The printer queue that print and print preview use, as the print setup chose it;
  // empty: the system's default.
  const std::string& Printer() const { return m_printer; }
  void SetPrinter(std::string queue) { m_printer = std::move(queue); }
  bool OnFilePrint();
  bool OnFilePrintPreview();

  // The orientation (the model-view matrix the view commands leave, column-major as GL
  // takes it) and the orthographic projection's box.
  const std::array<double, 16>& Orientation() const { return m_orientation; }
  // The identity until the first SetupViewProjection (and after ResetDisplay).
  struct Projection {
    bool identity = true;
    double left = -1, right = 1, bottom = -1, top = 1;
    double eye[3] = {0, 0, 1};
    double centre[3] = {0, 0, 0};
  };
  const Projection& GetProjection() const { return m_projection; }

  // The selection of interactive editing: strokes of the drawing (not owned) and the
  // strokes a window selection made around single entities (owned, see
  // IsWindowStroke). Interactive toolpaths belong to their operations.
  StrokeList m_selection;

 private:
  void SetCursor(int cursor);
  void DrawDrawing();
  void DrawRubberBand();
  geo_point_2d DeviceToWorld(int x, int y) const { return m_pick.ToWorld(x, y); }
  std::function<bool(int, int)> m_finish;
  std::function<void(int)> m_setCursor;
  PickingMap m_pick;
  int m_cursor = 0;
  int m_bSelectionMode = 0, m_bWindowSelect = 0, m_bPointPending = 0;
  int m_anchor[2] = {0, 0}, m_lastCorner[2] = {0, 0}, m_release[2] = {0, 0};
  StrokeList m_windowStrokes;  // owned
  int m_viewport[2] = {0, 0};

  bool PrintImage(bool preview);
  void LoadState(int width, int height);

  std::function<void()> m_redraw;
  int m_redrawHolds = 0;
  bool m_redrawAsked = false;  // a repaint was asked while held
  ViewPrintHook m_print;
  std::string m_printer;
  std::array<double, 16> m_orientation{};
  Projection m_projection;
  std::vector<int> m_drawn;

  int m_lastLeft[2] = {0, 0};
  int m_lastRight[2] = {0, 0};
  int m_bLeftDown = 0, m_bRightDown = 0;
  int m_bCtrlDown = 0, m_bShiftDown = 0;
};
