#include "model/document_state.h"

#include "model/cam_settings.h"
#include "model/operation_params.h"
#include "model/stl_file.h"

DocumentCounters g_documentCounters;
std::int32_t& g_nextEntityId = g_documentCounters.nextEntityId;
std::int32_t& g_nextGroupNumber = g_documentCounters.nextGroupNumber;

void ResetModelState() {
  g_documentCounters.reset();
  g_camSettings.reset();
  g_machiningParams.reset();
  g_operationState.reset();
  g_nFacetCount = 0;
}
