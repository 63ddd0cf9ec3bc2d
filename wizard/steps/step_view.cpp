/*
 * Holds the wizard's shared step state and turns step numbers into live views. Calls meant for a
 * step go through StepWindow to the lookup the frame installs; until that is set, or for a number
 * outside 1 to kWizardSteps, the result is null and the loops here pass over the step. StepViewOf
 * narrows the result further, so plain forms made by CreateStepView get no notifications.
 * NewDocumentSteps must let the views forget the closed document before InitialUpdateSteps fills
 * them again.
 */
#include "wizard/steps/step_view.h"

#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/side_bars.h"
#include "wizard/step_graph.h"
#include "wizard/step_views.h"

WizardForms g_stepForms;
WizardDialogs g_wizardDialogs;
StepWindowLookup g_stepWindows;

namespace {
// A reference into g_stepWindows, so ResetStepViewState empties the lookup seen here too;
// assigning the struct keeps its member at the same address.
std::function<ui::Window*(int)>& g_stepWindowLookup = g_stepWindows.lookup;
}  // namespace

void ResetStepViewState() {
  g_stepForms.reset();
  g_wizardDialogs.reset();
  g_stepWindows.reset();
  g_passStepDialogs.reset();
}

CStepView::CStepView(int step, int form) : ui::Window(form), m_nStep(step) {}

CStepView::~CStepView() {
  // Pointers are compared as plain addresses and cleared only where they still hold this view, so
  // a newer view registered for the same step stays registered.
  const void* self = this;
  const auto forget = [self](auto*& view) {
    if (static_cast<const void*>(view) == self) view = nullptr;
  };
  WizardStepViews& v = g_stepViews;
  forget(v.sideBar);
  forget(v.sideBar2);
  forget(v.sideBar4);
  forget(v.sideBar5);
  forget(v.sideBar6);
  forget(v.sideBar7);
  forget(v.sideBar8);
  forget(v.sideBar9);
  forget(v.sideBar10);
  forget(v.side4A);
  forget(v.sideODTool);
  forget(v.sideRingODMaterial);
}

void CStepView::GoTo(int n) {
  // The controls are refreshed before the step is shown, so it appears with current values. A step
  // with a plain form has no view here and is just shown.
  if (CStepView* view = StepViewOf(n)) view->OnStepShown();
  ShowStep(n);
}

ui::Window* StepWindow(int n) {
  return n >= 1 && n <= kWizardSteps && g_stepWindowLookup ? g_stepWindowLookup(n) : nullptr;
}
CStepView* StepViewOf(int n) { return dynamic_cast<CStepView*>(StepWindow(n)); }
void SetStepWindowLookup(std::function<ui::Window*(int step)> lookup) { g_stepWindowLookup = std::move(lookup); }

std::unique_ptr<ui::Window> CreateStepView(int step, int form) {
  std::unique_ptr<CStepView> view;
  switch (step) {
    case STEP_MODEL:
      view = std::make_unique<CSideBar>();
      break;
    case STEP_PLACEMENT:
      view = std::make_unique<CSideBar2>();
      break;
    case STEP_MACHINING_TYPE:
      view = std::make_unique<CSideBar3>();
      break;
    case STEP_BLOCK_STOCK:
      view = std::make_unique<CSideBar4>();
      break;
    case STEP_ROUGHING:
      view = std::make_unique<CSideBar5>();
      break;
    case STEP_FINISHING:
      view = std::make_unique<CSideBar6>();
      break;
    case STEP_ROTARY_FINISHING:
      view = std::make_unique<CSideBar7>();
      break;
    case STEP_RING_FINISHING:
      view = std::make_unique<CSideBar8>();
      break;
    case STEP_CALCULATION:
      view = std::make_unique<CSideBar9>();
      break;
    case STEP_NC_FILES:
      view = std::make_unique<CSideBar10>();
      break;
    case STEP_RING_STOCK:
      view = std::make_unique<CSide4A>();
      break;
    case STEP_TOOLS:
      view = std::make_unique<CSideODTool>();
      break;
    case STEP_FACE_TOOLS:
      view = std::make_unique<CSideLRFaceTool>();
      break;
    case STEP_TUBE_STOCK:
      view = std::make_unique<CSideRingODMaterial>();
      break;
    default:
      break;
  }
  // The form argument matters only here; the branches above create their views without it.
  if (!view) return std::make_unique<ui::Window>(form);
  return view;
}

void InitialUpdateSteps() {
  for (int step : kInitialUpdateOrder)
    if (CStepView* view = StepViewOf(step)) view->OnInitialUpdate();
}

void NewDocumentSteps() {
  for (int step = 1; step <= kWizardSteps; ++step)
    if (CStepView* view = StepViewOf(step)) view->OnNewDocument();
  InitialUpdateSteps();
}

void SettingsChangedSteps() {
  for (int step = 1; step <= kWizardSteps; ++step)
    if (CStepView* view = StepViewOf(step)) view->OnSettingsChanged();
}

namespace {
using namespace step_ids::calculation;
// The table picture, the angle fields and their "Avanzati" (the rotary dialog).
constexpr int kAngleFields[] = {kTablePicture, kStartAngleLabel,  kStartAngle,  kEndAngleLabel,
                                kEndAngle,     kTableRadiusLabel, kTableRadius, kRotaryDialog};
}  // namespace

void ShowCalculationFields() {
  // A plain window is enough, since no step-view method is called; has_control lets a form without
  // one of these controls pass.
  ui::Window* nine = StepWindow(9);
  if (!nine) return;
  const CalculationFields& c = g_stepForms.calculation;
  if (nine->has_control(kSafeHeight)) nine->set_text(kSafeHeight, c.safeHeight);
  for (int id : kZZeroControls)
    if (nine->has_control(id)) nine->show(id, c.zZeroShown);
  for (int id : kAngleFields)
    if (nine->has_control(id)) nine->show(id, c.angleFieldsShown);
}
