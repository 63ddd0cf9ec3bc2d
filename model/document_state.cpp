#include "model/document_state.h"

DocumentCounters g_documentCounters;
std::int32_t& g_nextEntityId = g_documentCounters.nextEntityId;
std::int32_t& g_nextGroupNumber = g_documentCounters.nextGroupNumber;
