// The wizard's step views: form views of the main frame's wizard pane, one per step,
// created once with the frame and switched by showing and hiding. A step view binds
// its controls to its fields, and its buttons to the shared functions of wizard/;
// it does no work of its own beyond copying fields to and from its controls.
//
// Moments instead of painting: a step's controls are brought up to date when the
// step is shown (OnStepShown), when one of its values was applied, and when the
// preferences change (OnSettingsChanged); never at paint time.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/window.h"
#include "platform/win/state_reset.h"
#include "wizard/placement_step.h"
#include "wizard/step_forms.h"
#include "wizard/steps/step_form_ids.h"

class CStepView : public ui::Window {
 public:
  CStepView(int step, int form);
  // A view that goes (also one the frame could not create) leaves no step-view pointer
  // behind.
  ~CStepView() override;
  int Step() const { return m_nStep; }

  // The start state of the step's controls: at start and for every new document, in
  // the order of InitialUpdateSteps.
  virtual void OnInitialUpdate() { update_data(false); }
  // A new document: the step forgets what it showed of the closed one (its initial
  // update follows).
  virtual void OnNewDocument() {}
  // The step is about to be seen.
  virtual void OnStepShown() { update_data(false); }
  // The CAM settings changed (preferences, unit radios).
  virtual void OnSettingsChanged() {}

 protected:
  // Shows step n and lets it bring its controls up to date.
  static void GoTo(int n);

 private:
  int m_nStep;
};

// The step views' shared fields: they live as long as the program, and steps write
// into each other's fields here before the target is shown.
struct WizardForms {
  MachiningTypeForm type;
  PlacementForm placement;
  BlockStockForm block;
  RingStockForm ring;
  TubeStockForm tube;
  CalculationFields calculation;

  void reset() { *this = WizardForms{}; }
};
extern WizardForms g_stepForms;
inline StockForms StepStockForms() {
  return {g_stepForms.block, g_stepForms.ring, g_stepForms.tube, g_stepForms.calculation};
}

// The dialogs a step offers; the program installs them (empty: the button does nothing).
struct WizardDialogs {
  // The limits dialog on the document's envelope; true when it was left with OK.
  std::function<bool(ui::Window* parent)> limits;
  std::function<bool(ui::Window* parent)> rotary;
  std::function<bool(ui::Window* parent)> roughing;
  void reset() { *this = WizardDialogs{}; }
};
extern WizardDialogs g_wizardDialogs;

// The step view the frame holds for step n; null when it has none. The frame installs
// how its views are found while it holds them.
ui::Window* StepWindow(int n);
CStepView* StepViewOf(int n);
void SetStepWindowLookup(std::function<ui::Window*(int step)> lookup);
// How the frame's step views are found (SetStepWindowLookup); empty: no step has one.
struct StepWindowLookup {
  std::function<ui::Window*(int step)> lookup;
  void reset() { *this = StepWindowLookup{}; }
};
extern StepWindowLookup g_stepWindows;

// Puts the step views' shared state back as the program starts: the shared fields, the
// dialogs and the lookup the program installs, the tool and NC files steps' dialogs.
// All of it outlives a document: the frame and its step views do.
void ResetStepViewState();
inline constexpr StateReset kStepViewReset{&ResetStepViewState, nullptr};

// Creates the view of step n for the frame's wizard pane: the step's own view class,
// or a plain form of the step's template when the step has none yet.
std::unique_ptr<ui::Window> CreateStepView(int step, int form);

// The initial update of every step view, in a fixed order: step 3 first (it sets
// the machining type and ring style to 0 that the other steps lay themselves out
// by), then 1, 2 and 4 to 14.
void InitialUpdateSteps();
inline constexpr int kInitialUpdateOrder[] = {3, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// A new document: every step view forgets the closed document (model size, chosen
// tools), then the initial update of every step view.
void NewDocumentSteps();
// Tells every step view that the CAM settings changed.
void SettingsChangedSteps();
// The step views' side of the calculation step's fields (safe height, Z-zero group,
// angle fields) written by the stock steps.
void ShowCalculationFields();
