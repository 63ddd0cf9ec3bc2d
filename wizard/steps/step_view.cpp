#include "wizard/steps/step_view.h"

#include <array>

#include "wizard/steps/pass_side_bars.h"
#include "wizard/steps/side_bars.h"
#include "wizard/step_graph.h"

WizardForms g_stepForms;
WizardDialogs g_wizardDialogs;

namespace {
std::array<ui::Window*, kWizardSteps + 1> g_stepWindows{};
std::array<CStepView*, kWizardSteps + 1> g_stepViewObjects{};
}  // namespace

CStepView::CStepView(int step, int form) : ui::Window(form), m_nStep(step) {}

void CStepView::GoTo(int n) {
  if (CStepView* view = StepViewOf(n)) view->OnStepShown();
  ShowStep(n);
}

ui::Window* StepWindow(int n) { return n >= 1 && n <= kWizardSteps ? g_stepWindows[std::size_t(n)] : nullptr; }
CStepView* StepViewOf(int n) { return n >= 1 && n <= kWizardSteps ? g_stepViewObjects[std::size_t(n)] : nullptr; }

std::unique_ptr<ui::Window> CreateStepView(int step, int form) {
  std::unique_ptr<CStepView> view;
  switch (step) {
    case 1: view = std::make_unique<CSideBar>(); break;
    case 2: view = std::make_unique<CSideBar2>(); break;
    case 3: view = std::make_unique<CSideBar3>(); break;
    case 4: view = std::make_unique<CSideBar4>(); break;
    case 5: view = std::make_unique<CSideBar5>(); break;
    case 6: view = std::make_unique<CSideBar6>(); break;
    case 7: view = std::make_unique<CSideBar7>(); break;
    case 8: view = std::make_unique<CSideBar8>(); break;
    case 9: view = std::make_unique<CSideBar9>(); break;
    case 10: view = std::make_unique<CSideBar10>(); break;
    case 11: view = std::make_unique<CSide4A>(); break;
    case 12: view = std::make_unique<CSideODTool>(); break;
    case 13: view = std::make_unique<CSideLRFaceTool>(); break;
    case 14: view = std::make_unique<CSideRingODMaterial>(); break;
    default: break;
  }
  if (step < 1 || step > kWizardSteps) return std::make_unique<ui::Window>(form);
  if (!view) {
    auto plain = std::make_unique<ui::Window>(form);
    g_stepWindows[std::size_t(step)] = plain.get();
    return plain;
  }
  g_stepWindows[std::size_t(step)] = view.get();
  g_stepViewObjects[std::size_t(step)] = view.get();
  return view;
}

void InitialUpdateSteps() {
  for (int step : kInitialUpdateOrder)
    if (CStepView* view = StepViewOf(step)) view->OnInitialUpdate();
}

void SettingsChangedSteps() {
  for (int step = 1; step <= kWizardSteps; ++step)
    if (CStepView* view = StepViewOf(step)) view->OnSettingsChanged();
}

namespace {
// The calculation step's controls.
constexpr int kSafeHeight = 376;
constexpr int kZZeroGroup[] = {386, 387, 377, 378, 380};
constexpr int kAngleFields[] = {189, 468, 469, 471, 470, 472, 473};
}  // namespace

void ShowCalculationFields() {
  ui::Window* nine = StepWindow(9);
  if (!nine) return;
  const CalculationFields& c = g_stepForms.calculation;
  if (nine->has_control(kSafeHeight)) nine->set_text(kSafeHeight, c.safeHeight);
  for (int id : kZZeroGroup)
    if (nine->has_control(id)) nine->show(id, c.zZeroShown);
  for (int id : kAngleFields)
    if (nine->has_control(id)) nine->show(id, c.angleFieldsShown);
}
