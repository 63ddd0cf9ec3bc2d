// The stock steps: step 4 (a block or a cylinder for 3-D and rotary milling), step 14
// (the tube of ring milling, rotary only) and step 11 (the stock of two-sided ring
// milling with its core and supports). Each works on its form (step_forms.h), the
// document's envelope and the shared globals.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"
#include "wizard/step_forms.h"
#include "wizard/tool_steps.h"
#include "wizard/wizard_program.h"

// The fixture the two-sided ring stock step shows, in the program folder.
inline constexpr const char* kFixtureFileName = "3-SidedFixSTL.stl";
// The folder of core models in the program folder.
inline constexpr const char* kCoresFolder = "Cores";
inline constexpr const char* kNoCoreText = "Nessuno";
inline constexpr const char* kCoreCheckText = "Creazione nucleo e supporti";

// ---- Step 4 -------------------------------------------------------------------------------

void BlockStockInit(CKaratoolDoc& doc, BlockStockForm& form);
// The depth radios: 0 whole model, 1 upper half, 2 down to the base height.
void BlockStockSetDepthMode(BlockStockForm& form, int mode);
// Labels and values from the envelope (block) or the stock radii (cylinder; its
// width the Z extent for 3-D milling, the X extent otherwise).
void BlockStockFill(CKaratoolDoc& doc, BlockStockForm& form);
// "Usa grezzo rettangolare" after the check changed; runs "Applica".
void BlockStockRectangular(CKaratoolDoc& doc, BlockStockForm& form);
// "Reset": the envelope back to the model's box; runs "Applica".
void BlockStockReset(CKaratoolDoc& doc, BlockStockForm& form);
// "Applica": the envelope and stock radii from the fields, the floor by the depth mode.
void BlockStockApply(CKaratoolDoc& doc, BlockStockForm& form);
// Next: the globals of the passes and the calculation step's fields; returns 12.
int BlockStockNext(CKaratoolDoc& doc, BlockStockForm& form, CalculationFields& calculation);

// The sizes of the block (step 4) and of the two-sided ring stock (step 11), in
// millimetres (scaled for a model in inches): the first two fields are sizes above 0,
// the third (when shown) a size or an offset; none beyond kMaxStockSizeMm (a metre, where
// step 1 asks about a model that far from the origin). A refusal
// names the field by its label, in the program's words; nothing when Next may go on.
inline constexpr double kMaxStockSizeMm = 1000.0;
std::optional<std::string> CheckStockSizes(const std::string (&labels)[3], const std::string (&values)[3],
                                           bool thirdShown, const WizardProgram& program);
// Next of steps 4 and 11 (and of the plug-in's stock pages) goes on only with stock
// sizes the machine and the grid can take: false after the refusal was shown.
bool StockSizesAccepted(const std::string (&labels)[3], const std::string (&values)[3], bool thirdShown,
                        const WizardProgram& program);

// What leaving a stock step says about the stock: a refusal (the step stays) or a
// question (Yes goes on).
struct StockCheck {
  std::string message;
  bool question = false;
};

// The metal the block or cylinder of steps 4 and 11 (and of the plug-in's cutting-area
// and core pages) leaves around the model's sides, from the fields as typed: a block's
// X and Y sides (its size about the envelope's centre), a cylinder's round (about X for
// rotary milling, about Z for 3-D milling and about the X offset of the two-sided ring's
// stock). A tool going round the model needs its radius there: with less than the
// radius of the largest tool chosen for the job's passes, a question naming the field.
// Before any tool is chosen there is nothing to measure against and nothing is asked.
std::optional<StockCheck> CheckStockAroundModel(const CKaratoolDoc& doc, const std::string (&labels)[3],
                                                const std::string (&values)[3], const WizardProgram& program);
// The check's question asked; true when Next may go on.
bool StockAroundModelAccepted(const CKaratoolDoc& doc, const std::string (&labels)[3], const std::string (&values)[3],
                              const WizardProgram& program);

// ---- Step 14 ------------------------------------------------------------------------------

void TubeStockInit(TubeStockForm& form);
// "Usa supporti" after the check changed; runs "Applica".
void TubeStockSupports(CKaratoolDoc& doc, TubeStockForm& form);
// "Applica": margin and stock width; the tube supports rebuilt (removed when off).
void TubeStockApply(CKaratoolDoc& doc, TubeStockForm& form);
// Next: the rotary radius and stock width, and the calculation step's safe height
// above the tube; returns 12.
int TubeStockNext(CKaratoolDoc& doc, TubeStockForm& form, CalculationFields& calculation);

// The tube a ring is cut from, in millimetres (scaled for a model in inches): at most
// kMaxTubeDiameterMm across, and a tube leaving less than kMinStockAroundMm of metal
// around the ring is worth a question before machining.
inline constexpr double kMaxTubeDiameterMm = 300.0;
inline constexpr double kMinStockAroundMm = 0.5;
// The check of step 14's Next: the "Diametro tubo" must be a number larger than the
// ring's O.D. and at most kMaxTubeDiameterMm, the margin one CheckMargin takes; a thin
// wall around the ring is asked about. Nothing when Next may go on.
std::optional<StockCheck> CheckTubeStock(const TubeStockForm& form, const WizardProgram& program);
// Step 14's Next (and the plug-in's tube page's): the check's refusal shown, or its
// question asked. True when Next may go on.
bool TubeStockAccepted(const TubeStockForm& form, const WizardProgram& program);

// How far the rotary passes cut past the ring's thickness on each side, in
// millimetres (scaled for a model in inches): no cutter is wider than
// kMaxToolDiameterMm, so no margin needs to be either.
inline constexpr double kMaxMarginMm = wizard::kMaxToolDiameterMm;
// A margin text: wholly a number from 0 to kMaxMarginMm. The refusal in the program's
// words, or nothing.
std::optional<std::string> CheckMargin(std::string_view margin, const WizardProgram& program);

// ---- Step 11 ------------------------------------------------------------------------------

void RingStockInit(CKaratoolDoc& doc, RingStockForm& form);
// The enabling of the core controls by the core-and-supports and no-core members.
void RingStockEnableCore(RingStockForm& form);
// The core-and-supports check after it changed; runs "Applica".
void RingStockCoreCheck(CKaratoolDoc& doc, RingStockForm& form);
// "Usa grezzo rettangolare" after the check changed; runs "Applica".
void RingStockRectangular(CKaratoolDoc& doc, RingStockForm& form);
// "Sfoglia" with a chosen core file: the choice, kept in the settings file; runs
// "Applica".
void RingStockChooseCore(CKaratoolDoc& doc, RingStockForm& form, const std::string& path);
// "Senza nucleo" after it changed.
void RingStockNoCore(CKaratoolDoc& doc, RingStockForm& form);
// After the limits dialog changed the envelope; runs "Applica".
void RingStockAfterLimits(CKaratoolDoc& doc, RingStockForm& form);
// "Reset": the envelope back to the model's box.
void RingStockReset(CKaratoolDoc& doc, RingStockForm& form);
// "Mostra staffaggio" after it changed. Showing reads the fixture file once (a file
// that cannot be read is said once, and the views stay as they were) and compiles
// the fixture list each time it is shown. False when the fixture could not be shown.
bool RingStockShowFixture(CKaratoolDoc& doc, RingStockForm& form, const WizardProgram& program);
// "Applica": the stock's envelope, and the generated stroke (stock faces, or core and
// supports) rebuilt, never doubled.
void RingStockApply(CKaratoolDoc& doc, RingStockForm& form);
// Next: the pass globals, the calculation step's fields, the model turned back;
// returns 13.
int RingStockNext(CKaratoolDoc& doc, RingStockForm& form, CalculationFields& calculation);
// Back: the generated stroke removed, the model turned back; returns 2.
int RingStockBack(CKaratoolDoc& doc, RingStockForm& form);
// The face-tool step's Back: its face records removed, the model turned upright
// again and this step's stock applied once more; returns 11.
int FaceToolsBack(CKaratoolDoc& doc, RingStockForm& form);
