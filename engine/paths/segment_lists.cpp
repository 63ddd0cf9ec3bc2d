/*
 * Copies and frees lists of malloc'd segments and loops made of them. Copies go down to the
 * segments, so the original and the copy are freed independently.
 */
#include "engine/paths/segment_lists.h"

#include "kernel/path_segment.h"

#include <cstdlib>

// The two lists must differ, or the walk would keep reaching the copies it appends.
void CopySegmentList(const ll_list* from, ll_list* to) {
  if (!from || !to) return;
  for (const ll_node* node = from->head; node; node = node->next) {
    auto* copy = static_cast<PathSegment*>(std::malloc(sizeof(PathSegment)));
    if (!copy) mem_alloc_error("CopySegmentList");
    *copy = *static_cast<const PathSegment*>(node->value);
    ll_add_list_item(to, LL_TAIL, copy, 0);
  }
}

ll_list* DuplicateSegmentList(const ll_list* from) {
  ll_list* copy = ll_create_list();
  CopySegmentList(from, copy);
  return copy;
}

void EmptySegmentList(ll_list* list) {
  if (!list) return;
  while (list->count) std::free(ll_remove_list_item(list, LL_HEAD, 0));
}

void FreeSegmentList(ll_list* loop) {
  if (!loop) return;
  EmptySegmentList(loop);
  ll_destroy_list(loop);
}

void CopyLoopList(const ll_list* from, ll_list* to) {
  if (!from || !to) return;
  for (const ll_node* node = from->head; node; node = node->next)
    ll_add_list_item(to, LL_TAIL, DuplicateSegmentList(static_cast<const ll_list*>(node->value)), 0);
}

void FreeLoops(ll_list* loops) {
  // The outer header stays with the caller.
  if (!loops) return;
  while (loops->count) FreeSegmentList(static_cast<ll_list*>(ll_remove_list_item(loops, LL_HEAD, 0)));
}

void* TakeListNode(ll_list* list, ll_node* node) {
  // Removal works on the current node, so the old one is saved and put back; if it was the removed
  // node itself, it must not be restored.
  ll_node* current = list->current == node ? node : list->current;
  list->current = node;
  void* value = ll_remove_list_item(list, LL_CURRENT, 4);
  if (current != node) list->current = current;
  return value;
}
