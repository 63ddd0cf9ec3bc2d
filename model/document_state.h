// The document's process-wide state and the model's one reset.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "model/message_text.h"
#include "platform/win/state_reset.h"

// Counters of the document that never give a number twice within one document: the
// entity ids and the group numbers. The document resets them when it is renewed or
// reopened and saves them with the model.
struct DocumentCounters {
  std::int32_t nextEntityId = 0;     // the last id given; the next entity takes ++ of it
  std::int32_t nextGroupNumber = 1;  // the number the next group takes
  void reset() { *this = DocumentCounters{}; }
};

extern DocumentCounters g_documentCounters;
extern std::int32_t& g_nextEntityId;
extern std::int32_t& g_nextGroupNumber;

inline constexpr std::string_view kCommandPrompt = "Command: ";

// The document's values the view reads; g_szCommandPrompt, g_bNoGroupedPicks and
// g_nFacetCount are references into it.
struct DocumentViewState {
  std::string commandPrompt{kCommandPrompt};  // the view's command prompt
  int noGroupedPicks = 0;                     // the view's switch that picks single entities of groups
  std::int32_t facetCount = 0;                // facets of the loaded model
  void reset() { *this = DocumentViewState{}; }
};

extern DocumentViewState g_documentView;

// Puts the model's process-wide state back as the program starts: the document's
// counters and view values, the CAM settings, the machining parameters, the current
// operation with its tools. The document (g_pDoc) and the wizard's values stay.
void ResetModelState();
// What a new document (and a model opened in its place) puts back of the model's
// state: the counters, the command prompt and the single-pick switch. The facet count,
// the settings, the machining parameters and the current operation stay.
void ResetDocumentState();
inline constexpr StateReset kModelReset{&ResetModelState, &ResetDocumentState};

// The largest entity id and group number. An import that would need more stops with
// kDocumentIdsExhausted before it takes one: a counter must never pass its maximum.
inline constexpr std::int32_t kMaxDocumentId = std::numeric_limits<std::int32_t>::max();
inline constexpr MessageText kDocumentIdsExhausted{
    0, "Il documento ha raggiunto il numero massimo di entità: importazione interrotta."};

// Entity ids still free: how many entities may yet be created in this document.
inline std::int64_t EntityIdsLeft() { return g_nextEntityId < 0 ? 0 : std::int64_t{kMaxDocumentId} - g_nextEntityId; }
// Group numbers that may still be given (taking one moves the counter past it).
inline std::int64_t GroupNumbersLeft() {
  return g_nextGroupNumber < 0 ? 0 : std::int64_t{kMaxDocumentId} - g_nextGroupNumber;
}
