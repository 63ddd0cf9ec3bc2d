#include "model/wizard_state.h"

WizardState g_wizard;
unsigned char& g_bStlAppend = g_wizard.stlAppend;
int& g_nMachiningType = g_wizard.machiningType;
int& g_nSideMode = g_wizard.sideMode;
double& g_dZOrigin = g_wizard.zOrigin;
double& g_dRotaryStartAngle = g_wizard.rotaryStartAngle;
double& g_dStockTopZ = g_wizard.stockTopZ;
