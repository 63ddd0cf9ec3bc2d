// Steps 4, 14 and 11: the stock of each machining kind.
#include <filesystem>

#include "model/cam_settings.h"
#include "model/document.h"
#include "model/document_hooks.h"
#include "model/wizard_state.h"
#include "platform/win/program_folder.h"
#include "wizard/step_graph.h"
#include "wizard/step_views.h"
#include "wizard/steps/side_bars.h"
#include "wizard/steps/step_form_ids.h"
#include "wizard/stock_steps.h"

namespace {

// Needs g_pDoc to point to a document before a handler runs.
CKaratoolDoc& doc() { return *g_pDoc; }

using namespace step_ids::stock;
using namespace step_ids::block_stock;
using namespace step_ids::tube_stock;
using namespace step_ids::ring_stock;
constexpr int kDepthControls[] = {kDepthHint, kWholeModel, kUpperHalf, kToValue, kBaseLabel, kBase};
constexpr int kSupportFields[] = {kSupportWidthLabel,
                                  kSupportWidth,
                                  kSupportThicknessLabel,
                                  kSupportThickness,
                                  kInnerDiameterLabel,
                                  kInnerDiameter,
                                  kCountLabel,
                                  kCount,
                                  kAngleLabel,
                                  kAngle};
// Step 11 switches count and angle apart from the support sizes, since a block stock does not use
// them; step 14 switches all ten of kSupportFields at once.
constexpr int kCountFields[] = {kCountLabel, kCount, kAngleLabel, kAngle};
constexpr int kTubeBitmap = 279;  // the ring in its tube with the supports
constexpr int kSizeFields[] = {kSupportWidthLabel, kSupportWidth,       kSupportThicknessLabel,
                               kSupportThickness,  kInnerDiameterLabel, kInnerDiameter};

// The three stock values with their labels and the rectangular check, of step 4 or 11.
template <class Form>
void bind_sizes(ui::DataExchange& dx, Form& f) {
  // length goes with label1, width with label2 and height with label3, whatever the label says:
  // for a round stock length holds a diameter. The size checks rely on the same pairing.
  dx.text(kLabel1, f.label1);
  dx.text(kLabel2, f.label2);
  dx.text(kLabel3, f.label3);
  dx.text(kHeight, f.height);
  dx.text(kLength, f.length);
  dx.text(kWidth, f.width);
  dx.check(kRectangular, f.rectangular);
}

void bind_block(ui::DataExchange& dx) {
  BlockStockForm& f = g_stepForms.block;
  bind_sizes(dx, f);
  dx.text(kBase, f.baseHeight);
  dx.check(kCutToBoundary, f.cutToBoundary);
}

void bind_tube(ui::DataExchange& dx) {
  TubeStockForm& f = g_stepForms.tube;
  dx.text(kMargin, f.margin);
  dx.text(kOuterDiameter, f.outerDiameter);
  dx.text(kThickness, f.thickness);
  dx.text(kTubeDiameter, f.tubeDiameter);
  dx.check(kUseSupports, f.useSupports);
  dx.text(kSupportWidth, f.supportWidth);
  dx.text(kSupportThickness, f.supportThickness);
  dx.text(kAngle, f.angle);
  dx.text(kCount, f.count);
  dx.text(kInnerDiameter, f.innerDiameter);
}

void bind_ring(ui::DataExchange& dx) {
  RingStockForm& f = g_stepForms.ring;
  bind_sizes(dx, f);
  dx.text(kSupportWidth, f.supportWidth);
  dx.text(kSupportThickness, f.supportThickness);
  dx.check(kCoreCheck, f.coreAndSupports);
  dx.text(kAngle, f.angle);
  dx.text(kCount, f.count);
  dx.text(kCoreFile, f.coreFileName);
  dx.check(kNoCore, f.noCore);
  dx.text(kInnerDiameter, f.innerDiameter);
  dx.check(kShowFixture, f.showFixture);
  dx.check(kSplit, f.splitInTwo);
}

void update_views() { GetDocumentHooks().update_all_views(); }

// Steps 4 and 14 lead to the tool step under this title.
void SetToolStepTitle() {
  // Step 12 may have no window or no title control; the title is then left alone.
  if (ui::Window* twelve = StepWindow(12))
    if (twelve->has_control(IDC_STEP_TITLE)) twelve->set_text(IDC_STEP_TITLE, kTitleToolStep);
}

}  // namespace

// ---- Step 4

CSideBar4::CSideBar4() : CStepView(STEP_BLOCK_STOCK, step_ids::kBlockStockForm) {
  g_pSideBar4 = this;
  set_exchange(bind_block);
  on_click(kRectangular, [this] { OnRectangular(); });
  // The three radio ids follow each other from kWholeModel, and the offset 0 to 2 is the depth
  // mode itself. Show relies on the same order: with g_nDepthMode at 2 it checks kWholeModel + 2.
  for (int mode : {0, 1, 2}) on_click(kWholeModel + mode, [this, mode] { OnDepth(mode); });
  on_click(kReset, [this] { OnReset(); });
  on_click(step_ids::block_stock::kAdvanced, [this] { OnAdvanced(); });
  on_click(kApply, [this] { OnApply(); });
  on_click(IDC_STEP_NEXT, [this] { OnNext(); });
  on_click(IDC_STEP_BACK, [] { GoTo(BackStep(STEP_BLOCK_STOCK)); });
}

// Writes the form over the controls, so a handler that needs typed values calls update_data(true)
// before the stock function and Show after it. The flags come from the stock functions; nothing is
// decided here.
void CSideBar4::Show() {
  const BlockStockForm& f = g_stepForms.block;
  for (int id : kDepthControls) show(id, f.depthShown);
  check_radio(kWholeModel, kWholeModel + 2, kWholeModel + g_nDepthMode);
  enable(kBaseLabel, f.baseEnabled);
  enable(kBase, f.baseEnabled);
  show(kLabel3, f.heightShown);
  show(kHeight, f.heightShown);
  show(kRectangular, f.rectangularShown);
  show(step_ids::block_stock::kAdvanced, f.advancedShown);
  show(kCutToBoundary, f.cutToBoundaryShown);
  update_data(false);
}

void CSideBar4::OnInitialUpdate() {
  BlockStockInit(doc(), g_stepForms.block);
  Show();
}

void CSideBar4::OnStepShown() { Show(); }

void CSideBar4::OnRectangular() {
  // The click has already changed the check box; reading it first gives BlockStockRectangular the
  // new state in form.rectangular.
  update_data(true);
  BlockStockRectangular(doc(), g_stepForms.block);
  Show();
}

void CSideBar4::OnDepth(int mode) {
  // Only the mode and the enabling of the base field change here; the floor height follows from
  // the mode in BlockStockApply and BlockStockNext.
  BlockStockSetDepthMode(g_stepForms.block, mode);
  Show();
}

void CSideBar4::OnReset() {
  update_data(true);
  BlockStockReset(doc(), g_stepForms.block);
  Show();
}

void CSideBar4::OnAdvanced() {
  if (!g_wizardDialogs.limits || !g_wizardDialogs.limits(this)) return;
  // The dialog has worked on the envelope itself, so the sizes flow from the document to the
  // fields here, the reverse of OnApply.
  BlockStockFill(doc(), g_stepForms.block);
  doc().BuildStockDisplayLists();
  update_views();
  Show();
}

void CSideBar4::OnApply() {
  update_data(true);
  const BlockStockForm& f = g_stepForms.block;
  // A refused size stops here with the document's sizes unchanged and the typed text still in the
  // fields. f refers to the shared form, so it sees what update_data has just read.
  if (!StockSizesAccepted({f.label1, f.label2, f.label3}, {f.length, f.width, f.height}, f.heightShown,
                          kKaratoolWizard))
    return;
  BlockStockApply(doc(), g_stepForms.block);
}

void CSideBar4::OnNext() {
  update_data(true);
  const BlockStockForm& f = g_stepForms.block;
  // The metal question is asked only once the sizes have passed, so an unreadable or oversized
  // value gives one message, not two.
  if (!StockSizesAccepted({f.label1, f.label2, f.label3}, {f.length, f.width, f.height}, f.heightShown,
                          kKaratoolWizard) ||
      !StockAroundModelAccepted(doc(), {f.label1, f.label2, f.label3}, {f.length, f.width, f.height}, kKaratoolWizard))
    return;
  // Fills the calculation form, so it must come before ShowCalculationFields copies that form to
  // step 9; it also supplies the step that GoTo opens.
  const int next = BlockStockNext(doc(), g_stepForms.block, g_stepForms.calculation);
  ShowCalculationFields();
  SetToolStepTitle();
  GoTo(next);
}

// ---- Step 14

CSideRingODMaterial::CSideRingODMaterial() : CStepView(STEP_TUBE_STOCK, step_ids::kTubeStockForm) {
  g_pSideRingODMaterial = this;
  set_exchange(bind_tube);
  on_click(kUseSupports, [this] { OnSupports(); });
  on_click(kApply, [this] { OnApply(); });
  on_click(IDC_STEP_NEXT, [this] { OnNext(); });
  on_click(IDC_STEP_BACK, [] { GoTo(BackStep(STEP_TUBE_STOCK)); });
}

void CSideRingODMaterial::Show() {
  set_picture(step_ids::tube_stock::kPicture, kTubeBitmap);
  for (int id : kSupportFields) enable(id, g_stepForms.tube.supportsEnabled);
  // Apply rebuilds the supports, so it is enabled together with them; a click on the check box
  // applies by itself.
  enable(kApply, g_stepForms.tube.supportsEnabled);
  update_data(false);
}

void CSideRingODMaterial::OnInitialUpdate() {
  TubeStockInit(g_stepForms.tube);
  Show();
}

void CSideRingODMaterial::OnStepShown() { Show(); }

void CSideRingODMaterial::OnSupports() {
  update_data(true);
  TubeStockSupports(doc(), g_stepForms.tube);
  Show();
}

void CSideRingODMaterial::OnApply() {
  update_data(true);
  TubeStockApply(doc(), g_stepForms.tube);
}

void CSideRingODMaterial::OnNext() {
  update_data(true);
  // A tube or margin out of bounds keeps the step open; a thin wall only asks, and Yes lets the
  // user go on.
  if (!TubeStockAccepted(g_stepForms.tube, kKaratoolWizard)) return;
  // TubeStockNext takes margin and thickness from the fields again, so Next does not depend on an
  // earlier Apply for them.
  const int next = TubeStockNext(doc(), g_stepForms.tube, g_stepForms.calculation);
  SetToolStepTitle();
  GoTo(next);
}

// ---- Step 11

CSide4A::CSide4A() : CStepView(STEP_RING_STOCK, step_ids::kRingStockForm) {
  g_pSide4A = this;
  set_exchange(bind_ring);
  on_click(kRectangular, [this] { OnRectangular(); });
  on_click(kCoreCheck, [this] { OnCoreAndSupports(); });
  on_click(kBrowse, [this] { OnBrowse(); });
  on_click(kNoCore, [this] { OnNoCore(); });
  on_click(step_ids::ring_stock::kAdvanced, [this] { OnAdvanced(); });
  on_click(kReset, [this] { OnReset(); });
  on_click(kShowFixture, [this] { OnShowFixture(); });
  on_click(kApply, [this] { OnApply(); });
  on_click(IDC_STEP_NEXT, [this] { OnNext(); });
  on_click(IDC_STEP_BACK, [this] { OnBack(); });
}

void CSide4A::Show() {
  const RingStockForm& f = g_stepForms.ring;
  // An empty text keeps the caption the check box already has.
  if (!f.coreCheckText.empty()) set_text(kCoreCheck, f.coreCheckText);
  show(kLabel3, f.heightShown);
  show(kHeight, f.heightShown);
  show(kNoCore, f.noCoreShown);
  enable(kNoCore, f.noCoreEnabled);
  enable(kCoreFile, f.coreFileEnabled);
  enable(kBrowse, f.coreFileEnabled);
  for (int id : kCountFields) enable(id, f.countEnabled);
  for (int id : kSizeFields) enable(id, f.supportsEnabled);
  show(kSplit, f.splitShown);
  // RingStockApply raises nextEnabled, so Next becomes available once a stock has been applied.
  enable(IDC_STEP_NEXT, f.nextEnabled);
  update_data(false);
}

void CSide4A::OnInitialUpdate() {
  RingStockInit(doc(), g_stepForms.ring);
  Show();
}

void CSide4A::OnStepShown() { Show(); }

void CSide4A::OnRectangular() {
  update_data(true);
  RingStockRectangular(doc(), g_stepForms.ring);
  Show();
}

void CSide4A::OnCoreAndSupports() {
  update_data(true);
  RingStockCoreCheck(doc(), g_stepForms.ring);
  Show();
}

void CSide4A::OnBrowse() {
  FileDialogRequest request{.filter = "STL File (*.stl)|*.stl||", .default_ext = "stl"};
  request.folder = win::program_file(kCoresFolder);
  const auto path = GetDocumentHooks().ask_open_file(request);
  // Cancelling changes nothing. The controls are read after a file was chosen, so that the apply
  // inside RingStockChooseCore uses the current sizes and support values.
  if (!path) return;
  update_data(true);
  RingStockChooseCore(doc(), g_stepForms.ring, *path);
  Show();
}

void CSide4A::OnNoCore() {
  update_data(true);
  RingStockNoCore(doc(), g_stepForms.ring);
  Show();
}

void CSide4A::OnAdvanced() {
  if (!g_wizardDialogs.limits || !g_wizardDialogs.limits(this)) return;
  // The sizes read here are replaced from the new envelope by RingStockAfterLimits; the read
  // matters for the core and support fields that its apply uses.
  update_data(true);
  RingStockAfterLimits(doc(), g_stepForms.ring);
  Show();
}

void CSide4A::OnReset() {
  update_data(true);
  RingStockReset(doc(), g_stepForms.ring);
  Show();
}

void CSide4A::OnShowFixture() {
  update_data(true);
  // A fixture that is missing or cannot be read comes back with showFixture at 0, and the
  // update_data below then clears the check box. No other control depends on the call, so the full
  // Show is not needed.
  RingStockShowFixture(doc(), g_stepForms.ring, kKaratoolWizard);
  update_data(false);
}

void CSide4A::OnApply() {
  update_data(true);
  const RingStockForm& f = g_stepForms.ring;
  if (!StockSizesAccepted({f.label1, f.label2, f.label3}, {f.length, f.width, f.height}, f.heightShown,
                          kKaratoolWizard))
    return;
  // Applying rewrites the height of a block or the width of a round, so Show must follow. Step 4
  // does without it because BlockStockApply leaves its form alone.
  RingStockApply(doc(), g_stepForms.ring);
  Show();
}

void CSide4A::OnNext() {
  update_data(true);
  const RingStockForm& f = g_stepForms.ring;
  if (!StockSizesAccepted({f.label1, f.label2, f.label3}, {f.length, f.width, f.height}, f.heightShown,
                          kKaratoolWizard) ||
      !StockAroundModelAccepted(doc(), {f.label1, f.label2, f.label3}, {f.length, f.width, f.height}, kKaratoolWizard))
    return;
  // RingStockNext turns the model about Y, so the check of the metal around it has to run first,
  // while model and sizes still refer to the same axes.
  const int next = RingStockNext(doc(), g_stepForms.ring, g_stepForms.calculation);
  ShowCalculationFields();
  GoTo(next);
}

void CSide4A::OnBack() {
  // Stores the current fields on the way back too, and gives RingStockBack the present state of
  // the fixture check box.
  update_data(true);
  GoTo(RingStockBack(doc(), g_stepForms.ring));
}
