#include "model/wizard_state.h"

WizardState g_wizard;
unsigned char& g_bStlAppend = g_wizard.stlAppend;
