// The machining-type step (step 3) and the placement step (step 2): the kind of
// machining, then turning, moving and scaling the model, and the Next that prepares
// the stock step of the chosen kind.
#pragma once

#include "model/document.h"
#include "wizard/step_forms.h"
#include "wizard/wizard_program.h"

// ---- Machining type ---------------------------------------------------------------------

// Pictures of the machining-type step and of the placement step.
inline constexpr int kPicture3D = 211;
inline constexpr int kPictureRotary = 212;
inline constexpr int kPictureRingRotary = 6041;
inline constexpr int kPictureRingPartial = 6045;
inline constexpr int kPictureRingFull = 6044;
inline constexpr int kPicturePlacement3D = 217;
inline constexpr int kPicturePlacementOther = 218;

struct MachiningTypeForm {
  int ringStyle = 0;  // the ring-style radios
  int picture = kPicture3D;
  bool sidesEnabled = true;        // "1 lato", "Fronte/retro"
  bool ringStylesEnabled = false;  // the three ring styles
};

// Initialisation: type, ring style and side mode 0, the form as at start.
void MachiningTypeInit(MachiningTypeForm& form);
// A machining-type radio (0, 1, 2). Ring milling clears the two-sided ring stock
// step's rectangular check.
void ChooseMachiningType(MachiningTypeForm& form, int type, RingStockForm& ringStock);
// A ring-style radio (0, 1, 2).
void ChooseRingStyle(MachiningTypeForm& form, int style);

struct MachiningTypeNext {
  int placementPicture = kPicturePlacement3D;
  bool duplicateSideShown = false;  // the calculation step's "Duplica lato 1 su lato 2"
  bool angleFieldsShown = false;    // the calculation step's table picture and angle fields
  bool advancedShown = false;       // the older roughing step's "Avanzati"
  // Ring milling with a model whose X extent exceeds its Y or Z extent: the warning
  // the caller shows after it has shown the placement step.
  bool ringNotAligned = false;
};
MachiningTypeNext MachiningTypeStepNext(CKaratoolDoc& doc, const MachiningTypeForm& form);

// ---- Placement -----------------------------------------------------------------------------

// Turns the model about Y by `degrees`, compiles list 1 again (the given list id) and
// keeps m_stockRadius as it was; the two-sided ring stock stands on this.
void TurnModelAboutY(CKaratoolDoc& doc, double degrees, int listId);

// Initialisation at start and for every new or opened document: the mode's fields,
// and the height range to be taken again by the next Next.
void PlacementInit(PlacementForm& form);
// The mode radios: the fields and controls of the mode.
void PlacementSetMode(PlacementForm& form, int mode);
// "Scala non uniforme" (and the second half of "Scala").
void PlacementSetScaleFields(PlacementForm& form);

// "Applica" of axis 0 X, 1 Y, 2 Z: the axis's value by the mode. A value that is not a
// number, or a scale of 0, is refused with a message and nothing changes. False when
// nothing was applied (also the Y and Z rows of a uniform scale). A change applied marks
// the document modified, as "Centra modello" does.
bool PlacementApply(CKaratoolDoc& doc, const PlacementForm& form, int axis, const WizardProgram& program);
// "Centra modello" after its question: the box centre moved to the origin.
void CentreModel(CKaratoolDoc& doc);

struct StockForms {
  BlockStockForm& block;           // step 4
  RingStockForm& ring;             // step 11
  TubeStockForm& tube;             // step 14
  CalculationFields& calculation;  // step 9
};

// Next: fills and applies the stock step of the machining kind, takes the height range
// once after the machining-type step, and returns the step to show (4, 11 or 14).
int PlacementNext(CKaratoolDoc& doc, PlacementForm& form, StockForms forms);
// Back: the height range will be taken again; returns 3.
int PlacementBack(PlacementForm& form);
