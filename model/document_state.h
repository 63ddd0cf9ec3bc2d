// Counters of the document that never give a number twice within one document: the
// entity ids and the group numbers. The document resets them when it is renewed or
// reopened and saves them with the model.
#pragma once

#include <cstdint>

struct DocumentCounters {
  std::int32_t nextEntityId = 0;     // the last id given; the next entity takes ++ of it
  std::int32_t nextGroupNumber = 1;  // the number the next group takes
  void reset() { *this = DocumentCounters{}; }
};

extern DocumentCounters g_documentCounters;
extern std::int32_t& g_nextEntityId;
extern std::int32_t& g_nextGroupNumber;
