// The model step (step 1): open the STL model, switch the units, go on.
#pragma once

#include "model/document.h"
#include "wizard/wizard_program.h"

// Whether the drawing holds a facet: the steps after this one have a model to work on.
bool ModelLoaded(const CKaratoolDoc& doc);

// Sets the view up for a model just opened: standard views fitted to it, the isometric
// view, the model-loaded flag; all views updated.
void PresentOpenedModel(CKaratoolDoc& doc);

// "Seleziona file...": asks for an STL file and adds its facets to the model (the
// reader's append mode), then sets the view up as the view's import does (isometric,
// fitted). A dismissed dialog or a failed read keeps the model as it was. Returns
// whether Next may be used: true while a model is loaded.
bool OpenModelFile(CKaratoolDoc& doc);

// The unit radios: 0 "Pollici", 1 "Millimetri". When the unit changes, g_units takes
// it and every length the preferences convert is converted (start distance,
// tolerance, fixed clearance, margin, stock, the three stepovers; the raster
// resolution inversely, with its cell size); returns the factor the model would be
// scaled by (1/25.4 or 25.4). Returns 0 and converts nothing when the unit is the one
// already in use.
double ChangeUnits(CKaratoolDoc& doc, int units);
// The question of the unit radios for that unit.
std::string_view ConvertModelQuestion(const WizardProgram& program, int units);
// How far from the origin a model may lie before step 1's Next asks whether to go on:
// a metre, in millimetres (scaled for a model in inches). Farther, the NC file would
// send the machine beyond any jeweller's table.
inline constexpr double kFarFromOriginMm = 1000.0;
// The largest distance of the model's box from the origin along any axis.
double ModelDistanceFromOrigin(const CKaratoolDoc& doc);

// Scales the model by the factor and compiles its list again.
void ConvertModel(CKaratoolDoc& doc, double factor);

// Next: false (message shown) without a model file, and when the model lies farther
// than kFarFromOriginMm from the origin and the user does not go on; else clears the
// model-loaded flag
// and the view rotations and returns true (the caller resets steps 9 and 10 and shows
// step 3).
bool ModelStepNext(CKaratoolDoc& doc, const WizardProgram& program);
