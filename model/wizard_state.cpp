#include "model/wizard_state.h"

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
