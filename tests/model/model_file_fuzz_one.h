// One fuzzing step of the model file reader, shared by the bounded fuzz test and the
// libFuzzer target: the bytes are loaded into a new document, which is then saved and
// loaded again.
#pragma once

#include <string>
#include <unordered_set>

#include "model/archive.h"
#include "model/document.h"
#include "model/document_state.h"
#include "tests/support/bounded_fuzz.h"

namespace modeltest {

// What holds after any load: a refused file shows one message and leaves the document
// empty; an accepted one shows none, its strokes hold entities, its operations refer to
// strokes of its drawing only, and what it saves loads again and saves the same bytes.
// Returns the first fault found ("" when none).
inline std::string LoadModelAndCheck(const std::string& bytes) {
  g_documentCounters.reset();
  testsupport::FuzzMessageBoxes messages;
  CKaratoolDoc doc;
  bool loaded;
  {
    Archive ar(bytes);
    loaded = doc.LoadModel(ar);
  }
  if (!loaded) {
    if (messages.shown != 1) return "messages after a refusal";
    if (!doc.m_geometry.empty() || !doc.m_operations.empty()) return "objects after a refusal";
    return {};
  }
  if (messages.shown != 0) return "message after a load";
  std::unordered_set<const CStroke*> drawing;
  for (const CStroke* s : doc.m_geometry) {
    if (!s) return "null stroke";
    for (const CEntity* e : s->m_entities)
      if (!e) return "null entity";
    drawing.insert(s);
  }
  for (const COperation* op : doc.m_operations) {
    if (!op) return "null operation";
    for (const CStroke* s : op->m_geometryRefs)
      if (!drawing.count(s)) return "reference outside the drawing";
  }
  Archive saved;
  doc.Serialize(saved);
  CKaratoolDoc again;
  {
    Archive ar(saved.data());
    if (!again.LoadModel(ar)) return "a saved model does not load";
  }
  Archive resaved;
  again.Serialize(resaved);
  if (resaved.data() != saved.data()) return "a saved model saves other bytes";
  return {};
}

}  // namespace modeltest
