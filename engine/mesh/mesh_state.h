// State of the mesh machining engine: the tool shape of the running pass with its
// derived values, the pass switches, and the engine's texts.
//
// One mesh pass runs at a time, on the user-interface thread; the height grid's
// drop may use worker threads inside a pass, which read this state but never write it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/mesh/drop_cutter.h"
#include "engine/mesh/facet_orientation.h"
#include "model/message_text.h"
#include "model/raster_point.h"
#include "platform/win/state_reset.h"

// Storage for the cells of a height grid, not yet set up (nullptr when it cannot be
// had); the cells are set up in place by whoever fills them.
RasterPoint* AllocateHeightGridCells(std::size_t cells);
void FreeHeightGridCells(RasterPoint* cells);

struct MeshPassTexts;

// What the grid fills did while it is set (benchmarks), summed over every fill and
// thread: the cells looked at for a facet, those among them whose contact with the
// facet was worked out (the exact tests; the others passed over by its bounds), and
// the cells that a contact raised (the cells the part covers). Without it the fills
// count nothing.
struct FillTally {
  std::atomic<std::uint64_t> looks{0};
  std::atomic<std::uint64_t> tests{0};
  std::atomic<std::uint64_t> contactCells{0};
};

// Tool shape codes of the drop cutter.
enum MeshToolShape : int {
  SHAPE_FLAT = 0,
  SHAPE_BULL_NOSE = 1,
  SHAPE_BALL = 2,
  SHAPE_TAPERED_FLAT = 3,
  SHAPE_TAPERED_BULL_NOSE = 4,
  SHAPE_TAPERED_BALL = 5,
};

struct MeshEngineState {
  int toolShape = SHAPE_FLAT;          // g_nToolShape
  double taperOffset = 0.0;            // g_dTaperOffset: height offset of the cone of a tapered tool
  double ballTaperDrop = 0.0;          // g_dBallTaperDrop: rc (1 - cos angle)
  unsigned char columnPasses = 0;      // g_bColumnPasses: the older steps' switch; a pass's own is in its record
  unsigned char optimizeToolPath = 1;  // g_bOptimizeToolPath: rows keep only the ends of straight runs
  // Threads that drop the tool onto the height grid; 0 uses every core.
  int gridThreads = 0;
  // Tests: the calling thread reports after every unit of work, not by the clock, so
  // that the work between two reports can be counted.
  bool reportEveryUnit = false;
  // Facets an unwrapped copy may hold (subdivision and seam copies included).
  unsigned long long maxUnwrappedFacets = 10000000;
  // g_pHeightGrid: the cells of the one height grid (AllocateHeightGridCells), from
  // AllocHeightGrid until the sweep that fills it frees it.
  RasterPoint* heightGrid = nullptr;
  // The storage of the facets the last sweep prepared, kept for the next sweep of the
  // same calculation (its pages are then present already); let go when the
  // calculation ends (ReleaseSweepStorage) or a pass runs out of memory.
  PreparedFacets sweepFacets{0};
  // The outward sides of the facets of the meshes the passes drop onto, kept while
  // those meshes stay as they are.
  FacetOrientationCache orientations;
  // The texts the passes show, given by the program that runs them (MeshTexts).
  const MeshPassTexts* texts = nullptr;
  // Benchmarks: where the grid fills add up their work (none in the programs).
  FillTally* fillTally = nullptr;

  void reset() {
    FreeHeightGridCells(heightGrid);
    *this = MeshEngineState{};
  }
};

extern MeshEngineState g_meshEngine;
extern int& g_nToolShape;
extern double& g_dTaperOffset;
extern double& g_dBallTaperDrop;
extern unsigned char& g_bColumnPasses;
extern unsigned char& g_bOptimizeToolPath;
extern RasterPoint*& g_pHeightGrid;

// Frees the height grid and puts the mesh engine's state back as the program starts.
void ResetMeshEngineState();
// Lets go of the storage the sweeps keep from one to the next (sweepFacets).
void ReleaseSweepStorage();
inline constexpr StateReset kMeshEngineReset{&ResetMeshEngineState, nullptr};

// Texts of the mesh passes (string table id, text).
inline constexpr MessageText kGridMemoryLow{
    635, "Memoria insufficiente per eseguire il comando.\nAumentare la memoria di sistema."};
inline constexpr MessageText kGridAllocFailed{636, "Memoria insufficiente per creare il percorso utensile..."};
inline constexpr MessageText kPassWindowCaption{695, "Calcolo in corso..."};
inline constexpr MessageText kRoughLevelsMessage{697, "Calcolo livelli di sgrossatura..."};
inline constexpr MessageText kAssemblingMessage{698, "Assemblaggio percorso..."};
inline constexpr MessageText kOptimizingMessage{699, "Ottimizzazione percorso..."};
inline constexpr MessageText kSecondPassMessage{700, "Calcolo 2da passata..."};
inline constexpr MessageText kClosingMessage{701, "Chiusura percorso..."};
// The second ring face is the right one, also when roughed.
inline constexpr MessageText kRightSideRoughCaption{710, "Creazione percorso lato dx - Ut. 1"};
inline constexpr MessageText kRightSideCaption{711, "Creazione percorso lato dx - Ut. 2"};
// Refusals of values that would size or divide a grid wrongly.
inline constexpr MessageText kBadGridStep{0, "Il passo del percorso utensile non è valido."};
inline constexpr MessageText kEnvelopeTooNarrow{0, "L'area di lavoro è più stretta di un passo del percorso utensile."};
inline constexpr MessageText kBadStockRadius{0, "Il raggio del grezzo deve essere maggiore di zero."};
inline constexpr MessageText kBadMeshTool{0, "Le dimensioni dell'utensile non sono valide."};
inline constexpr MessageText kTooManyFacets{
    0, "Il modello sviluppato ha troppi triangoli.\nAumentare l'angolo di suddivisione."};
// What a pass that memory cannot hold says: the first line (refused before, or run out
// during the pass), what it needs against what the process can have (two amounts,
// "%s"), then what makes it large and what to change.
inline constexpr MessageText kPassMemoryRefused{0, "Memoria insufficiente per eseguire il comando."};
inline constexpr MessageText kPassMemoryRanOut{0, "Memoria esaurita durante il calcolo del percorso utensile."};
inline constexpr MessageText kPassMemoryNeeded{0, "Il calcolo richiede circa %s di memoria; ne sono disponibili %s."};
inline constexpr MessageText kPassMemoryFarFacets{
    0,
    "%zu triangoli lontani dal resto del modello (fino a %.4g dal suo centro) allargano l'area di lavoro a "
    "%.4g x %.4g: eliminarli dal modello."};
inline constexpr MessageText kPassMemoryFineGrid{
    0,
    "La griglia di controllo dei movimenti (%s) nasce dal raggio di raccordo dell'utensile (%.4g) con la "
    "Tolleranza %.4g: aumentare la Tolleranza o usare un utensile con raggio di raccordo maggiore."};
inline constexpr MessageText kPassMemoryGrid{
    0,
    "La griglia del percorso (%s) nasce dal passo %.4g e dalla risoluzione RasterPixs %.4g: aumentare il passo "
    "o ridurre la risoluzione."};
inline constexpr MessageText kPassMemoryFacets{0, "Il modello ha %zu triangoli: ridurne il numero."};
inline constexpr MessageText kPassMemoryAddMemory{0, "Aumentare la memoria di sistema."};

// The texts the mesh passes show, in the language of the program that runs them: the
// progress messages, the captions of the second ring face and the refusals.
struct MeshPassTexts {
  std::string_view gridMemoryLow;
  std::string_view gridAllocFailed;
  std::string_view roughLevels, assembling, optimizing, secondPass, closing;
  std::string_view rightSideRough, rightSideFinish;
  std::string_view badGridStep, envelopeTooNarrow, badStockRadius, badMeshTool, tooManyFacets;
  // A pass that memory cannot hold (pass_memory.h).
  std::string_view memoryRefused, memoryRanOut, memoryNeeded, memoryFarFacets, memoryFineGrid, memoryGrid, memoryFacets,
      memoryAddMemory;
};
// The desktop program's: its string table's.
inline constexpr MeshPassTexts kProgramMeshPassTexts{
    .gridMemoryLow = kGridMemoryLow.text,
    .gridAllocFailed = kGridAllocFailed.text,
    .roughLevels = kRoughLevelsMessage.text,
    .assembling = kAssemblingMessage.text,
    .optimizing = kOptimizingMessage.text,
    .secondPass = kSecondPassMessage.text,
    .closing = kClosingMessage.text,
    .rightSideRough = kRightSideRoughCaption.text,
    .rightSideFinish = kRightSideCaption.text,
    .badGridStep = kBadGridStep.text,
    .envelopeTooNarrow = kEnvelopeTooNarrow.text,
    .badStockRadius = kBadStockRadius.text,
    .badMeshTool = kBadMeshTool.text,
    .tooManyFacets = kTooManyFacets.text,
    .memoryRefused = kPassMemoryRefused.text,
    .memoryRanOut = kPassMemoryRanOut.text,
    .memoryNeeded = kPassMemoryNeeded.text,
    .memoryFarFacets = kPassMemoryFarFacets.text,
    .memoryFineGrid = kPassMemoryFineGrid.text,
    .memoryGrid = kPassMemoryGrid.text,
    .memoryFacets = kPassMemoryFacets.text,
    .memoryAddMemory = kPassMemoryAddMemory.text,
};

// The texts the passes show now: the running program's (g_meshEngine.texts), the
// desktop program's when none was given.
const MeshPassTexts& MeshTexts();
