// Counters of the document that never give a number twice within one document: the
// entity ids and the group numbers. The document resets them when it is renewed or
// reopened and saves them with the model.
#pragma once

#include <cstdint>
#include <limits>

#include "model/message_text.h"

struct DocumentCounters {
  std::int32_t nextEntityId = 0;     // the last id given; the next entity takes ++ of it
  std::int32_t nextGroupNumber = 1;  // the number the next group takes
  void reset() { *this = DocumentCounters{}; }
};

extern DocumentCounters g_documentCounters;
extern std::int32_t& g_nextEntityId;
extern std::int32_t& g_nextGroupNumber;

// Puts the model's process-wide state back as the program starts: the document's
// counters, the CAM settings, the machining parameters, the current operation with its
// tools, the facet count. The document (g_pDoc) and the wizard's values stay.
void ResetModelState();

// The largest entity id and group number. An import that would need more stops with
// kDocumentIdsExhausted before it takes one: a counter must never pass its maximum.
inline constexpr std::int32_t kMaxDocumentId = std::numeric_limits<std::int32_t>::max();
inline constexpr MessageText kDocumentIdsExhausted{
    0, "Il documento ha raggiunto il numero massimo di entità: importazione interrotta."};

// Entity ids still free: how many entities may yet be created in this document.
inline std::int64_t EntityIdsLeft() {
  return g_nextEntityId < 0 ? 0 : std::int64_t{kMaxDocumentId} - g_nextEntityId;
}
// Group numbers that may still be given (taking one moves the counter past it).
inline std::int64_t GroupNumbersLeft() {
  return g_nextGroupNumber < 0 ? 0 : std::int64_t{kMaxDocumentId} - g_nextGroupNumber;
}
