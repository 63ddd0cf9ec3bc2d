// Steps 1, 3 and 2: the model, the machining type and the placement.
#include "model/cam_settings.h"
#include "model/document.h"
#include "model/wizard_state.h"
#include "platform/win/message_box.h"
#include "wizard/model_step.h"
#include "wizard/step_graph.h"
#include "wizard/step_views.h"
#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/side_bars.h"
#include "wizard/steps/step_form_ids.h"

namespace {

// Dereferences the global pointer unchecked, so a document must exist before a handler that uses
// it runs.
CKaratoolDoc& doc() { return *g_pDoc; }

using namespace step_ids::model;
using namespace step_ids::placement;
using namespace step_ids::type;
// The small icons' bitmaps: the model file beside "Seleziona file...", the mouse beside its help.
constexpr int kFileBitmap = 235, kMouseBitmap = 236;
constexpr int kYZRows[] = {kYLabel, kYValue, kApplyY, kZLabel, kZValue, kApplyZ};

bool yes(std::string_view text, std::string_view caption = {}) {
  return win::message_box(text, caption, win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES;
}

}  // namespace

// ---- Step 1

CSideBar::CSideBar() : CStepView(STEP_MODEL, step_ids::kModelForm) {
  // Registered on construction so that other steps can reach this view; they test such pointers
  // for null before using them.
  g_pSideBar = this;
  // One binding serves both directions: update_data(false) writes the members to the controls,
  // update_data(true) reads the controls back.
  set_exchange([this](ui::DataExchange& dx) {
    dx.text(kFileName, m_strFileName);
    dx.text(kSizeX, m_strX);
    dx.text(kSizeY, m_strY);
    dx.text(kSizeZ, m_strZ);
  });
  on_click(kSelectFile, [this] { OnSelectFile(); });
  on_click(kInches, [this] { OnUnits(UNITS_INCH); });
  on_click(kMillimetres, [this] { OnUnits(UNITS_MM); });
  on_click(kNext, [this] { OnNext(); });
}

void CSideBar::OnInitialUpdate() {
  m_strFileName.clear();
  // The shared name is cleared as well, otherwise OnStepShown would copy the old one back into the
  // field.
  g_wizard.modelFileName.clear();
  update_data(false);
  OnSettingsChanged();
  set_picture(kFileIcon, kFileBitmap);
  set_picture(kMouseIcon, kMouseBitmap);
  set_focus(kSelectFile);
}

void CSideBar::OnNewDocument() {
  // Only the members change here; the controls receive them with the next update_data(false), such
  // as the one in OnStepShown.
  m_strX = "X:";
  m_strY = "Y:";
  m_strZ = "Z:";
}

void CSideBar::OnStepShown() {
  m_strFileName = g_wizard.modelFileName;
  update_data(false);
}

void CSideBar::ShowModelSize(const std::string& x, const std::string& y, const std::string& z) {
  m_strX = x;
  m_strY = y;
  m_strZ = z;
  // The exchange writes all four fields at once, so the file name is refreshed too and a stale one
  // is not written back.
  m_strFileName = g_wizard.modelFileName;
  update_data(false);
}

void CSideBar::OnSettingsChanged() {
  m_nUnits = g_units;
  check_radio(kInches, kMillimetres, g_units == UNITS_INCH ? kInches : kMillimetres);
}

void CSideBar::OnSelectFile() {
  const bool model = OpenModelFile(doc());
  m_strFileName = g_wizard.modelFileName;
  // Next is available only after a call that reports a model; the name shown is taken from the
  // shared state in either case.
  enable(kNext, model);
  update_data(false);
}

void CSideBar::OnUnits(int units) {
  check_radio(kInches, kMillimetres, units == UNITS_INCH ? kInches : kMillimetres);
  const double f = ChangeUnits(doc(), units);
  // A factor of 0.0 means there is nothing to carry out, so the stored unit and the other steps
  // stay as they are.
  if (f == 0.0) return;
  m_nUnits = units;
  SettingsChangedSteps();
  // The question covers the model alone. Answering No leaves the new unit selected and the model's
  // coordinates unscaled.
  if (yes(ConvertModelQuestion(kKaratoolWizard, units))) ConvertModel(doc(), f);
}

void CSideBar::OnNext() {
  if (!ModelStepNext(doc(), kKaratoolWizard)) return;
  // The later steps drop what they hold of the previous model before the wizard moves on. A
  // refused Next has returned above and leaves them untouched.
  if (g_pSideBar9) g_pSideBar9->NewModel();
  if (g_pSideBar10) g_pSideBar10->ClearLists();
  GoTo(NextStep(STEP_MODEL));
}

// ---- Step 3

CSideBar3::CSideBar3() : CStepView(STEP_MACHINING_TYPE, step_ids::kTypeForm) {
  on_click(kType3D, [this] { OnType(MACHINING_3D); });
  on_click(kTypeRotary, [this] { OnType(MACHINING_ROTARY); });
  on_click(kTypeRing, [this] { OnType(MACHINING_RING); });
  // No picture or enabled state in this step depends on the side mode, so the global is set
  // without a redraw; MachiningTypeStepNext reads it later.
  on_click(kOneSide, [] { g_nSideMode = SIDE_ONE; });
  on_click(kFrontBack, [] { g_nSideMode = SIDE_FRONT_BACK; });
  on_click(kRingRotary, [this] { OnRingStyle(RING_ROTARY_ONLY); });
  on_click(kRingPartial, [this] { OnRingStyle(RING_TWO_FACES_PARTIAL); });
  on_click(kRingFull, [this] { OnRingStyle(RING_TWO_FACES_FULL); });
  on_click(IDC_STEP_NEXT, [this] { OnNext(); });
  on_click(IDC_STEP_BACK, [] { GoTo(BackStep(STEP_MACHINING_TYPE)); });
}

void CSideBar3::Show() {
  const MachiningTypeForm& f = g_stepForms.type;
  set_picture(step_ids::type::kPicture, f.picture);
  const int typeRadio = g_nMachiningType == MACHINING_3D       ? kType3D
                        : g_nMachiningType == MACHINING_ROTARY ? kTypeRotary
                                                               : kTypeRing;
  check_radio(kType3D, kTypeRing, typeRadio);
  check_radio(kOneSide, kFrontBack, g_nSideMode == SIDE_FRONT_BACK ? kFrontBack : kOneSide);
  // Needs the three ring-style ids to be consecutive and in the order of the styles: style 2
  // selects kRingFull. ChooseRingStyle keeps the style within 0 to 2.
  check_radio(kRingRotary, kRingFull, kRingRotary + f.ringStyle);
  for (int id : {kOneSide, kFrontBack}) enable(id, f.sidesEnabled);
  for (int id : {kRingRotary, kRingPartial, kRingFull}) enable(id, f.ringStylesEnabled);
}

void CSideBar3::OnInitialUpdate() {
  // Must precede Show, which draws the radios from the globals and the form reset here.
  MachiningTypeInit(g_stepForms.type);
  Show();
}

void CSideBar3::OnType(int type) {
  ChooseMachiningType(g_stepForms.type, type, g_stepForms.ring);
  Show();
  // Choosing a type also changes fields of the ring stock form, so step 11, if its view exists, is
  // told to refresh.
  if (CStepView* eleven = StepViewOf(11)) eleven->OnStepShown();
}

void CSideBar3::OnRingStyle(int style) {
  ChooseRingStyle(g_stepForms.type, style);
  Show();
}

// Hands the results to the steps that display them before leaving this one. Each target view is
// looked up and skipped when absent.
void CSideBar3::OnNext() {
  const MachiningTypeNext next = MachiningTypeStepNext(doc(), g_stepForms.type);
  if (g_pSideBar2) g_pSideBar2->SetPicture(next.placementPicture);
  if (ui::Window* five = StepWindow(5)) five->show(step_ids::older::kAdvancedRoughing, next.advancedShown);
  if (ui::Window* nine = StepWindow(9)) {
    // The control is looked for first, because the window found may not contain it.
    if (nine->has_control(step_ids::calculation::kDuplicate))
      nine->show(step_ids::calculation::kDuplicate, next.duplicateSideShown);
  }
  g_stepForms.calculation.angleFieldsShown = next.angleFieldsShown;
  ShowCalculationFields();
  GoTo(NextStep(STEP_MACHINING_TYPE));
  // The step has changed already: the warning only tells the user to turn the model.
  if (next.ringNotAligned) win::message_box(kKaratoolWizard.ringNotAligned, {}, win::MB_OK);
}

// ---- Step 2

CSideBar2::CSideBar2() : CStepView(STEP_PLACEMENT, step_ids::kPlacementForm) {
  g_pSideBar2 = this;
  // The controls are bound to the shared placement form itself, not to copies, so after
  // update_data(true) the placement functions see what the user typed.
  set_exchange([this](ui::DataExchange& dx) {
    PlacementForm& f = g_stepForms.placement;
    dx.text(kXValue, f.x);
    dx.text(kYValue, f.y);
    dx.text(kZValue, f.z);
    dx.radio(kTurn, f.mode);
    dx.text(kXLabel, f.xLabel);
    dx.check(kNonUniform, f.nonUniform);
  });
  // Counts on the turn, move and scale radios having consecutive ids in the order of
  // PlacementMode.
  for (int mode : {0, 1, 2}) on_click(kTurn + mode, [this, mode] { OnMode(mode); });
  on_click(kNonUniform, [this] { OnNonUniform(); });
  on_click(kApplyX, [this] { OnApply(0); });
  on_click(kApplyY, [this] { OnApply(1); });
  on_click(kApplyZ, [this] { OnApply(2); });
  on_click(kCentre, [this] { OnCentre(); });
  on_click(kSaveStl, [this] { OnSaveStl(); });
  on_click(IDC_STEP_NEXT, [this] { OnNext(); });
  on_click(IDC_STEP_BACK, [this] { OnBack(); });
}

void CSideBar2::Show() {
  const PlacementForm& f = g_stepForms.placement;
  set_picture(step_ids::placement::kPicture, m_nPicture);
  enable(kCentre, f.centreEnabled);
  show(kNonUniform, f.nonUniformShown);
  for (int id : kYZRows) enable(id, f.yzEnabled);
  update_data(false);
}

void CSideBar2::OnInitialUpdate() {
  // The same value as kPicturePlacement3D; step 3's Next replaces it through SetPicture.
  m_nPicture = 217;
  PlacementInit(g_stepForms.placement);
  Show();
}

void CSideBar2::OnStepShown() { Show(); }

void CSideBar2::SetPicture(int bitmap) {
  // Remembered as well as drawn, because Show sets the picture again from this member.
  m_nPicture = bitmap;
  set_picture(step_ids::placement::kPicture, bitmap);
}

void CSideBar2::OnMode(int mode) {
  // Brings in the current non-uniform check, which decides the fields when the new mode is
  // scaling. The typed values are read too, but the mode change then overwrites them.
  update_data(true);
  PlacementSetMode(g_stepForms.placement, mode);
  Show();
}

void CSideBar2::OnNonUniform() {
  // The new state of the check must reach the form first, since PlacementSetScaleFields chooses
  // between one and three factors by it.
  update_data(true);
  PlacementSetScaleFields(g_stepForms.placement);
  Show();
}

// The fields keep their text afterwards, so each press applies the value again to the model as it
// now stands: 90 degrees pressed twice turns it by 180.
void CSideBar2::OnApply(int axis) {
  update_data(true);
  PlacementApply(doc(), g_stepForms.placement, axis, kKaratoolWizard);
}

void CSideBar2::OnCentre() {
  if (yes(kKaratoolWizard.centreQuestion, kKaratoolWizard.centreCaption)) CentreModel(doc());
}

void CSideBar2::OnSaveStl() { doc().SaveStlFile(doc().m_geometry); }

void CSideBar2::OnNext() {
  update_data(true);
  // Runs before the calculation fields are shown and the step changes, because it fills the forms
  // those read and returns the step to go to.
  const int next = PlacementNext(doc(), g_stepForms.placement, StepStockForms());
  ShowCalculationFields();
  GoTo(next);
}

// Going through PlacementBack also makes the next Next take the height range afresh.
void CSideBar2::OnBack() { GoTo(PlacementBack(g_stepForms.placement)); }
