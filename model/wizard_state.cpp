/*
 * Holds the one wizard state object and binds a global name to nearly all of its members, so code
 * using either the names or the struct works on the same values.
 */
#include "model/wizard_state.h"

// The file name of the model has no global name of its own and is reached through this object.
WizardState g_wizard;
unsigned char& g_bStlAppend = g_wizard.stlAppend;
int& g_nMachiningType = g_wizard.machiningType;
unsigned char& g_bRectangularStock = g_wizard.rectangularStock;
double& g_dStockWidth = g_wizard.stockWidth;
unsigned char& g_bNoAngleRange = g_wizard.noAngleRange;
double& g_dRotaryStartAngle = g_wizard.rotaryStartAngle;
int& g_nSideMode = g_wizard.sideMode;
double& g_dZOrigin = g_wizard.zOrigin;
double& g_dStockTopZ = g_wizard.stockTopZ;
double& g_dRotaryEndAngle = g_wizard.rotaryEndAngle;
int& g_nRingStyle = g_wizard.ringStyle;
double& g_dRotaryRadius = g_wizard.rotaryRadius;
unsigned char& g_bRoughLeft = g_wizard.roughLeft;
unsigned char& g_bRoughRight = g_wizard.roughRight;
unsigned char& g_bRoughBezel = g_wizard.roughBezel;
unsigned char& g_bDuplicateSide = g_wizard.duplicateSide;
unsigned char& g_bCoreAndSupports = g_wizard.coreAndSupports;
double& g_dSupportThickness = g_wizard.supportThickness;
double& g_dTopZ = g_wizard.topZ;
int& g_nDepthMode = g_wizard.depthMode;
// An int like the member it refers to, in spite of its prefix; the declared types must match for
// the reference to bind directly.
int& g_bTwoTools = g_wizard.twoTools;
int& g_bShowFixture = g_wizard.showFixture;
double& g_dFloorZ = g_wizard.floorZ;
unsigned char& g_bFillToFloor = g_wizard.fillToFloor;
unsigned char& g_bTrimFloorPoints = g_wizard.trimFloorPoints;
int& g_nPassNumber = g_wizard.passNumber;
std::string& g_strPassCaption = g_wizard.passCaption;

// Assigns new values into the same object, so the references stay bound.
void ResetWizardState() { g_wizard.reset(); }
