// The dialogs the program lends to the pieces that only declare a place for them: the
// wizard's advanced dialogs, the dialogs' button-size query, the preferences dialog
// and what follows a saved preferences OK.
#pragma once

namespace karatool {

// Installs the wizard's limits, rotary and roughing dialogs (run modally), the
// dialogs' query of the frame's button size and the model step's unit hook of the
// preferences dialog.
void InstallProgramDialogs();
// Takes back what InstallProgramDialogs put in place.
void RemoveProgramDialogs();

// "Preferenze" (CKaratoolApp::OnPreferences): the preferences dialog; after a saved OK
// every step view takes the new settings. Refused while a calculation runs. True when
// the settings were saved.
bool RunPreferences();

}  // namespace karatool
