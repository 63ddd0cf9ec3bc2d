/*
 * Clears the hole wizard's record and the entity dialogs' shared state together.
 */
#include "app/dialogs/dialogs_reset.h"

#include "app/dialogs/entity_dialogs.h"
#include "app/dialogs/hole_wizard.h"

void ResetDialogState() {
  g_holeWizard.reset();
  g_entityDialogs.reset();
}
