/*
 * Holds the installed hooks pointer without owning it; while it is null, callers share one static
 * default object.
 */
#include "model/document_hooks.h"

namespace {

DocumentHooks& defaults() {
  static DocumentHooks none;
  return none;
}

DocumentHooks* g_hooks = nullptr;

}  // namespace

DocumentHooks* SetDocumentHooks(DocumentHooks* hooks) {
  DocumentHooks* previous = g_hooks;
  g_hooks = hooks;
  return previous;
}

DocumentHooks& GetDocumentHooks() { return g_hooks ? *g_hooks : defaults(); }
