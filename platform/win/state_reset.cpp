/*
 * Picks one function per row by occasion and skips nulls, so a new document leaves
 * kPlatformReset's state alone.
 */
#include "platform/win/state_reset.h"

#include "platform/win/display_lists.h"
#include "platform/win/progress.h"

void RunResets(ResetList list, ResetOccasion occasion) {
  for (const StateReset& row : list) {
    void (*reset)() = occasion == ResetOccasion::ProgramStart ? row.atStart : row.atNewDocument;
    if (reset) reset();
  }
}

void ResetPlatformState() {
  g_progress.reset();
  g_displayLists.clear();
}
