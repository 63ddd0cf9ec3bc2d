// The calculation step of the machining wizard without its window: "Calcolo" computes
// the toolpath of every pass record the tool steps appended, one after the other,
// through the mesh pass drivers; the toolpath combo shows a computed pass with the
// model turned the way it stood when the pass was cut; Back puts the document back.
//
// The desktop program's step view and the plug-in's calculation page keep a
// CalculationState each and call these functions; they only show what it holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/mesh/mesh_state.h"
#include "model/document.h"
#include "model/document_box.h"
#include "model/message_text.h"

namespace wizard {

// Progress messages of the passes and the combo entries of their toolpaths.
inline constexpr MessageText kCaptionSide1Tool1{650, "Creazione percorso lato 1 - Ut. 1"};
inline constexpr MessageText kEntrySide1Tool1{651, "Percorso lato 1 - Ut. 1"};
inline constexpr MessageText kCaptionSide2Tool1{652, "Creazione percorso lato 2 - Ut. 1"};
inline constexpr MessageText kEntrySide2Tool1{653, "Percorso lato 2 - Ut. 1"};
inline constexpr MessageText kCaptionSide1Tool2{654, "Creazione percorso lato 1 - Ut. 2"};
inline constexpr MessageText kEntrySide1Tool2{655, "Percorso lato 1 - Ut. 2"};
inline constexpr MessageText kCaptionSide2Tool2{656, "Creazione percorso lato 2 - Ut. 2"};
inline constexpr MessageText kEntrySide2Tool2{657, "Percorso lato 2 - Ut. 2"};
inline constexpr MessageText kCaptionRotaryTool1{658, "Creazione percorso rotativo - Ut. 1"};
inline constexpr MessageText kEntryRotaryTool1{659, "Percorso rotativo - Ut. 1"};
inline constexpr MessageText kCaptionRotaryTool2{660, "Creazione percorso rotativo - Ut. 2"};
inline constexpr MessageText kEntryRotaryTool2{661, "Percorso rotativo - Ut. 2"};
// Entry 0 of the combo: no toolpath shown.
inline constexpr std::string_view kHideToolpath = "Hide Toolpath";
inline constexpr std::string_view kHideToolpathItalian = "Nascondi percorso";
// The texts of a run: the progress captions and the combo entries of each kind of pass,
// and the combo's entry 0. The program's are its string table's; the plug-in's
// calculation page has English texts of its own.
struct CalculationTexts {
  std::string_view side1Tool1Caption, side1Tool1Entry, side2Tool1Caption, side2Tool1Entry;
  std::string_view side1Tool2Caption, side1Tool2Entry, side2Tool2Caption, side2Tool2Entry;
  // A face pass computes both faces: one caption, an entry for each.
  std::string_view face1Tool1Caption, face1Tool1Entry, face2Tool1Entry;
  std::string_view face1Tool2Caption, face1Tool2Entry, face2Tool2Entry;
  std::string_view rotaryTool1Caption, rotaryTool1Entry, rotaryTool2Caption, rotaryTool2Entry;
  // Ring style 2's rotary finishing when no rotary roughing ran before it.
  std::string_view rotaryAloneCaption, rotaryAloneEntry;
  // Entry 0: as a run starts, after a failed 3-D run, after any other failed run.
  std::string_view hideAtStart, hideAfterThreeAxisFailure, hideAfterFailure;
  // Said after a run whose passes left some toolpaths with nothing to cut; %s is their
  // names, one a line.
  std::string_view emptyPasses;
  // What the passes themselves show while the run lasts.
  MeshPassTexts pass;
};
inline constexpr MessageText kEmptyPasses{
    0, "Nessun movimento di taglio nei percorsi:\n%s\nPer questi percorsi non verrà scritto il file NC."};
inline constexpr CalculationTexts kProgramCalculationTexts{
    .side1Tool1Caption = kCaptionSide1Tool1.text,
    .side1Tool1Entry = kEntrySide1Tool1.text,
    .side2Tool1Caption = kCaptionSide2Tool1.text,
    .side2Tool1Entry = kEntrySide2Tool1.text,
    .side1Tool2Caption = kCaptionSide1Tool2.text,
    .side1Tool2Entry = kEntrySide1Tool2.text,
    .side2Tool2Caption = kCaptionSide2Tool2.text,
    .side2Tool2Entry = kEntrySide2Tool2.text,
    .face1Tool1Caption = kCaptionSide1Tool1.text,
    .face1Tool1Entry = kEntrySide1Tool1.text,
    .face2Tool1Entry = kEntrySide2Tool1.text,
    .face1Tool2Caption = kCaptionSide1Tool2.text,
    .face1Tool2Entry = kEntrySide1Tool2.text,
    .face2Tool2Entry = kEntrySide2Tool2.text,
    .rotaryTool1Caption = kCaptionRotaryTool1.text,
    .rotaryTool1Entry = kEntryRotaryTool1.text,
    .rotaryTool2Caption = kCaptionRotaryTool2.text,
    .rotaryTool2Entry = kEntryRotaryTool2.text,
    .rotaryAloneCaption = kCaptionRotaryTool1.text,
    .rotaryAloneEntry = kEntryRotaryTool1.text,
    .hideAtStart = kHideToolpathItalian,
    .hideAfterThreeAxisFailure = kHideToolpath,
    .hideAfterFailure = kHideToolpathItalian,
    .emptyPasses = kEmptyPasses.text,
    .pass = kProgramMeshPassTexts,
};
// The plug-in's calculation page.
inline constexpr CalculationTexts kPlugInCalculationTexts{
    .side1Tool1Caption = "Creating Side 1 Toolpath - Tool 1",
    .side1Tool1Entry = "Side 1 Toolpath - Tool 1",
    .side2Tool1Caption = "Creating Side 2 Toolpath - Tool 1",
    .side2Tool1Entry = "Side 2 Toolpath - Tool 1",
    .side1Tool2Caption = "Creating Side 1 Toolpath - Tool 2",
    .side1Tool2Entry = "Side 1 Toolpath - Tool 2",
    .side2Tool2Caption = "Creating Side 2 Toolpath - Tool 2",
    .side2Tool2Entry = "Side 2 Toolpath - Tool 2",
    .face1Tool1Caption = "Creating Left Toolpath - Tool 1",
    .face1Tool1Entry = "Left Toolpath - Tool 1",
    .face2Tool1Entry = "Right Toolpath - Tool 1",
    .face1Tool2Caption = "Creating Left Toolpath - Tool 2",
    .face1Tool2Entry = "Left Toolpath - Tool 2",
    .face2Tool2Entry = "Right Toolpath - Tool 2",
    .rotaryTool1Caption = "Creating Rotary Toolpath - Tool 1",
    .rotaryTool1Entry = "Rotary Toolpath - Tool 1",
    .rotaryTool2Caption = "Creating Rotary Toolpath - Tool 2",
    .rotaryTool2Entry = "Rotary Toolpath - Tool 2",
    .rotaryAloneCaption = "Creating Rotary Toolpath",
    .rotaryAloneEntry = "Rotary Toolpath",
    .hideAtStart = kHideToolpath,
    .hideAfterThreeAxisFailure = kHideToolpath,
    .hideAfterFailure = kHideToolpath,
    .emptyPasses = "No cutting move in the toolpaths:\n%s\nNo NC file will be written for them.",
    .pass =
        {
            .gridMemoryLow = "There is not enough memory to execute this command.\n"
                             "Increase the Windows Pagefile and try again.",
            .gridAllocFailed = "Insufficient memory available to create toolpath...",
            .roughLevels = "Processing Roughing Levels...",
            .assembling = "Assembling toolpath...",
            .optimizing = "Optimizing toolpath...",
            .secondPass = "Processing 2nd Pass toolpaths...",
            .closing = "Bottoming toolpath...",
            .rightSideRough = "Creating Right Toolpath - Tool 1",
            .rightSideFinish = "Creating Right Toolpath - Tool 2",
            .badGridStep = "The toolpath step is not valid.",
            .envelopeTooNarrow = "The work area is narrower than one toolpath step.",
            .badStockRadius = "The stock radius must be greater than zero.",
            .badMeshTool = "The tool's sizes are not valid.",
            .tooManyFacets = "The unwrapped model has too many triangles.\nIncrease the subdivision angle.",
            .memoryRefused = "There is not enough memory to execute this command.",
            .memoryRanOut = "Memory ran out while the toolpath was calculated.",
            .memoryNeeded = "The calculation needs about %s of memory; %s is available.",
            .memoryFarFacets = "%zu triangles far from the rest of the model (up to %.4g from its middle) widen the "
                               "work area to %.4g x %.4g: delete them from the model.",
            .memoryFineGrid = "The grid the moves are checked against (%s) comes from the tool's corner radius "
                              "(%.4g) with the Tolerance %.4g: raise the Tolerance or use a tool with a larger corner "
                              "radius.",
            .memoryGrid = "The toolpath grid (%s) comes from the step %.4g and the resolution RasterPixs %.4g: raise "
                          "the step or lower the resolution.",
            .memoryFacets = "The model has %zu triangles: reduce their number.",
            .memoryAddMemory = "Add memory to the system.",
        },
};

// What the program says when the wizard pane, a new or opened document or a view
// command is asked for while a pass runs.
inline constexpr MessageText kCalculationRunning{0,
                                                 "Calcolo del percorso in corso: attendere la fine o premere Annulla."};

// The extents and stock radius of the document, as "Calcolo" found them.
struct SavedExtents {
  DocumentBox box;
  double stockRadius = 0;
  static SavedExtents Of(const CKaratoolDoc& doc);
  void RestoreTo(CKaratoolDoc& doc) const;
  bool operator==(const SavedExtents&) const = default;
};

// The safe height the step shows. It follows the document and the Z-zero choice; a
// value the user typed stays until something it depends on changes. The stock radius
// is the radius the rotary passes turn the stock at: the tube's for ring milling
// "rotary only", the document's stock radius otherwise.
struct SafeHeightBasis {
  int useFixed = 0;
  double fixedHeight = 0, startDist = 0, maxZ = 0, floorZ = 0, stockRadius = 0;
  int machiningType = 0, sideMode = 0, zChoice = 0;
  bool operator==(const SafeHeightBasis&) const = default;
};
SafeHeightBasis CurrentSafeHeightBasis(const CKaratoolDoc& doc, int zChoice);
// The height for the basis ("%.4f"): the fixed height when the settings ask for it;
// for 3-D milling the start distance above the model's top (above the Z origin for one
// side, by the Z-zero choice); for the other kinds the start distance above the stock
// radius, the stock steps' rule.
std::string ComputedSafeHeight(const SafeHeightBasis& basis);

class SafeHeightField {
 public:
  // At each paint: `shown` is what the edit holds now. A text that differs from the
  // one shown last was typed; it stays while the basis is the one it was typed under.
  // Returns the text to show.
  const std::string& Refresh(const SafeHeightBasis& basis, const std::string& shown);
  // A value put in by the program (the Z-zero radios, the placement step).
  void Set(const SafeHeightBasis& basis, std::string text);
  const std::string& text() const { return text_; }
  bool typed() const { return typed_; }

 private:
  std::string text_ = "0.0";
  std::optional<SafeHeightBasis> basis_;
  bool typed_ = false;
};

// The step's values that "Calcolo" reads.
struct CalculationInputs {
  std::string safeHeight = "0.0";
  bool duplicateSide = false;
  std::string startAngle = "-60.0";
  std::string endAngle = "60.0";
  std::string tableRadius = "29.0";
};

// What the step keeps between its handlers and shows.
struct CalculationState {
  bool extentsSaved = false;
  SavedExtents saved;
  std::vector<std::string> entries{std::string(kHideToolpath)};  // the toolpath combo
  int selected = 0;
  bool comboEnabled = false;
  bool nextEnabled = false;
  bool calculateEnabled = true;
};

// The step's initial update: the combo at "Hide Toolpath", disabled; Next disabled.
void ResetCalculationStep(CalculationState& state);

// "Calcolo": every record's toolpath, in record order. True when the last pass
// succeeded; passes that came out with nothing to cut are then named in one message
// (texts.emptyPasses). A pass that fails (Cancel, memory, a tool or value refused) ends the run:
// the document's extents, stock radius, floor and top are put back as they were
// before that pass, the working mesh is emptied, the passes before it keep their
// toolpaths. Toolpaths of an earlier run are freed when the run starts.
bool RunCalculation(CKaratoolDoc& doc, const CalculationInputs& inputs, CalculationState& state,
                    const CalculationTexts& texts = kProgramCalculationTexts);
// True while RunCalculation runs: the program refuses the wizard pane, a new or opened
// document and the view's commands then (kCalculationRunning).
bool CalculationRunning();
// The wizard's own process-wide state: the mark of a calculation running.
struct CalculationRun {
  bool running = false;
  void reset() { *this = CalculationRun{}; }
};
extern CalculationRun g_calculationRun;

// The toolpath combo: entry 0 hides the toolpath, entry n shows record n's, turning
// the model as it stood for that pass. The document's extents and stock radius are
// the same afterwards.
void SelectToolpathEntry(CKaratoolDoc& doc, CalculationState& state, int entry);

// Back: the combo emptied to "Nascondi percorso", the toolpath lists deleted, the
// model turned back, the extents put back when this run saved them, the records of
// the tool step removed, toolpath hidden and model shown.
void CalculationBack(CKaratoolDoc& doc, CalculationState& state);

// Next: the Z origin of one-sided 3-D milling by the Z-zero choice (0 top, 1 bottom),
// and the names of the computed records (1 to g_nPassNumber) for the NC files step.
void TakeZOrigin(const CKaratoolDoc& doc, int zChoice);
std::vector<std::string> ComputedPassNames(const CKaratoolDoc& doc);
// The names of the computed records whose toolpath has nothing to cut.
std::vector<std::string> EmptyPassNames(const CKaratoolDoc& doc);

}  // namespace wizard
