/*
 * Defines the document's shared counters and view values, and the full and partial resets over
 * them.
 */
#include "model/document_state.h"

#include "model/cam_settings.h"
#include "model/operation_params.h"

DocumentCounters g_documentCounters;
// reset() assigns in place, so these references stay valid.
std::int32_t& g_nextEntityId = g_documentCounters.nextEntityId;
std::int32_t& g_nextGroupNumber = g_documentCounters.nextGroupNumber;

DocumentViewState g_documentView;
std::string& g_szCommandPrompt = g_documentView.commandPrompt;
int& g_bNoGroupedPicks = g_documentView.noGroupedPicks;
std::int32_t& g_nFacetCount = g_documentView.facetCount;

void ResetModelState() {
  g_documentCounters.reset();
  g_camSettings.reset();
  g_machiningParams.reset();
  g_operationState.reset();
  g_documentView.reset();
}

void ResetDocumentState() {
  g_documentCounters.reset();
  // Field by field, because g_documentView.reset() would also zero the facet count.
  g_bNoGroupedPicks = 0;
  g_szCommandPrompt = kCommandPrompt;
}
