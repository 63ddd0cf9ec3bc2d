// The commands of interactive editing in the 3-D view: grouping, ungrouping and the
// properties of picked groups, the line/arc definition, the DXF and STL imports, typed
// points, and the profile, pocket and face-milling operations, whose dialogs collect
// the parameters and whose engine computes the toolpath. Each operation owns its
// toolpath (drawn by the view in the toolpath colour, saved with it in the model file,
// computed again when its parameters are edited from the operation list), and the
// machining menu writes the operations' toolpaths to an NC file.
//
//   CKaratoolView view;
//   CViewCommands commands(view, &frameWindow);   // installs the view's finish
//   frame.on_command(id, [&] { commands.OnCommand(id); });
#pragma once

#include <string>
#include <string_view>

#include "app/view/karatool_view.h"
#include "model/operation.h"
#include "model/raster_point.h"

namespace ui {
class Window;
}
class COperationTreeDlg;

// What the NC output of the operations says when it writes nothing.
inline constexpr const char* kNoOperationToolpath =
    "Nessuna lavorazione con percorso utensile: creare prima un profilo, una tasca o una spianatura.";
inline constexpr const char* kTooManyOperations = "Troppe lavorazioni per un file NC: al massimo %d.";
// An operation read back from a model file whose tool the tool database does not hold
// as it was: the file keeps no feed mode or feed unit, so its feed is unknown.
inline constexpr const char* kUnknownToolFeed =
    "La lavorazione %d \"%s\" ha un utensile di cui non si conosce l'avanzamento (il file del modello non "
    "lo conserva e l'utensile non è nell'archivio utensili). Scegliere di nuovo il suo utensile "
    "(\"Seleziona utensile\") e ripetere: il file NC non è stato scritto.";

class CViewCommands {
 public:
  // Command ids (the view's message map; the NC output is the machining menu's own).
  enum Command : int {
    ID_PROPERTIES_ALT = 34034,
    ID_HOLE_WIZARD = 34054,
    ID_GROUP = 34059,
    ID_UNGROUP = 34061,
    ID_IMPORT_DXF = 34074,
    ID_LINE_ARC = 34079,
    ID_PROPERTIES = 34080,
    ID_PROFILE = 34082,
    ID_POCKET = 34083,
    ID_FACE_MILL = 34084,
    ID_TOOL_MANAGER = 34085,
    ID_TYPED_POINT = 34090,
    ID_IMPORT_STL = 34100,
    ID_WRITE_OPERATIONS_NC = 34111,  // "Crea file NC delle lavorazioni"
  };

  // `parent`: the window the dialogs belong to (null: none).
  explicit CViewCommands(CKaratoolView& view, ui::Window* parent = nullptr);
  ~CViewCommands();
  CViewCommands(const CViewCommands&) = delete;
  CViewCommands& operator=(const CViewCommands&) = delete;

  // Runs a command of the list above; false for any other id.
  bool OnCommand(int id);

  // The finish of the running view command (the view calls it): true when it stopped
  // at a profile's point prompt.
  bool FinishViewCommand(int x, int y);

  // The engine's lists: the input holds every entity of the selected strokes (a
  // window-selected entity brings its whole stroke), the output the moves.
  void FillEngineInput(const StrokeList& strokes);
  void FreeEngineInput();
  // The engine's moves as a stroke of lines and arcs owned by the operation (its
  // toolpath); nothing when there are no moves. Frees the output list.
  void AddToolpathStroke(COperation& operation);
  void FreeEngineOutput();

  // Imports: true when something was imported. A dismissed dialog changes nothing; a
  // failed read takes back what it added.
  bool OnImportStl();
  bool OnImportDxf();

  // Edits an operation with its kind's dialog, preloaded with its parameters; OK
  // replaces them, computes the toolpath again and rebuilds the operation list.
  // False when cancelled or when the new parameters give no toolpath (the operation
  // then keeps what it had).
  bool EditOperation(COperation& operation);
  // Computes the operation's toolpath from its parameters and drawing objects,
  // replacing the one it had; false (nothing changed) when the engine fails.
  bool RecomputeToolpath(COperation& operation);

  // Writes the toolpaths of the document's operations, in list order, as one NC
  // program for the machine of that description (empty: the machine list's first),
  // through the NC writer and the machine's configuration. False when nothing was
  // written (no toolpath or more operations than a file takes, both said; no file
  // named; the writer refused).
  bool WriteOperationsNcFile(std::string_view machine = {});

  // The operation list rebuilt after an operation changes (g_pOperationTreeDlg when
  // there is one).
  void RebuildOperationList();

 private:
  void StartCommand(int id);
  void FinishGroup();
  void FinishUngroup();
  void FinishProperties();
  void FinishPocket(int kind);
  bool FinishProfile();
  void RemoveOperation(COperation* operation);
  // The strokes of the drawing that an operation machines for the selection.
  StrokeList SelectedDrawingStrokes() const;

  CKaratoolView& m_view;
  ui::Window* m_parent;
};

// The command bar in a window of the layer (the frame's bar or a small window of its
// own): a text control shows the prompt, an edit field takes typed points, and Enter
// in the window sends the typed point to the commands (only while a point is
// pending). Install it as g_pCommandBar.
class WindowCommandBar : public ViewCommandBar {
 public:
  WindowCommandBar(ui::Window& window, int promptId, int editId, CViewCommands& commands);
  std::string Prompt() const override;
  void SetPrompt(const std::string& text) override;
  std::string EditText() const override;
  void FocusEdit() override;

 private:
  ui::Window& m_window;
  int m_promptId, m_editId;
};

// The NC points of an operation's toolpath: lines as they are, arcs as chords within
// `tolerance`; the first point and every plunge (a move down) at plunge feed.
RasterPointList ToolpathNcPoints(const COperation& operation, double tolerance);
