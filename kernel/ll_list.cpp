/*
 * Keeps untyped pointers in a doubly linked chain with one current position that insertion,
 * removal and movement all share. Insertion makes the new node current, while removal takes a
 * second code that chooses where the position goes next, so callers can edit during a walk without
 * holding nodes. While count is nonzero, head, tail and current are all non-null, and the branches
 * that dereference current rely on this. Disposal takes two steps: remove the values until the
 * count is zero, then destroy the header.
 */
#include "kernel/ll_list.h"

#include <cstdio>
#include <cstdlib>

void mem_alloc_error(const char* routine) {
  std::printf("***********************************\n");
  std::printf("Memory Allocation Error      \n\n");
  std::printf("Aborted Program in Routine: %s\n\n", routine);
  std::printf("***********************************\n");
  std::fflush(stdout);
  std::exit(1);
}

ll_list* ll_create_list() {
  ll_list* list = static_cast<ll_list*>(std::malloc(sizeof(ll_list)));
  if (!list) mem_alloc_error("ll_create_list");
  list->head = list->tail = list->current = nullptr;
  list->count = 0;
  return list;
}

// Repeated LL_NEXT insertions keep the values in call order, because each new node becomes the
// current one. Codes without a branch of their own, LL_CURRENT among them, append at the tail.
bool ll_add_list_item(ll_list* list, int where, void* value, std::int16_t tag) {
  ll_node* node = static_cast<ll_node*>(std::malloc(sizeof(ll_node)));
  if (!node) mem_alloc_error("ll_add_list_item");
  node->value = value;
  node->tag = tag;
  node->prev = node->next = nullptr;

  if (list->count == 0) {
    list->head = list->tail = node;
  } else if (where == LL_HEAD || (where == LL_PREV && list->current == list->head)) {
    node->next = list->head;
    list->head->prev = node;
    list->head = node;
  } else if (where == LL_PREV) {
    // Current is not the head here, as the branch above took that case, so cur->prev can be
    // dereferenced.
    ll_node* cur = list->current;
    node->prev = cur->prev;
    node->next = cur;
    cur->prev->next = node;
    cur->prev = node;
  } else if (where == LL_NEXT && list->current != list->tail) {
    ll_node* cur = list->current;
    node->prev = cur;
    node->next = cur->next;
    cur->next->prev = node;
    cur->next = node;
  } else {
    // LL_NEXT also arrives here when current is the tail, since there is no following node to
    // relink.
    node->prev = list->tail;
    list->tail->next = node;
    list->tail = node;
  }
  list->current = node;
  ++list->count;
  return true;
}

void* ll_remove_list_item(ll_list* list, int which, int then) {
  if (!list || list->count == 0) return nullptr;
  ll_node* node;
  switch (which) {
    case LL_HEAD:
      node = list->head;
      break;
    case LL_TAIL:
      node = list->tail;
      break;
    case LL_NEXT:
      node = list->current ? list->current->next : nullptr;
      break;
    case LL_PREV:
      node = list->current ? list->current->prev : nullptr;
      break;
    default:
      node = list->current;
      break;
  }
  if (!node) return nullptr;

  ll_node* before = node->prev;
  ll_node* after = node->next;
  if (before)
    before->next = after;
  else
    list->head = after;
  if (after)
    after->prev = before;
  else
    list->tail = before;

  // The node is already unlinked. If it was current, its saved neighbours stand in for it;
  // otherwise the links of current already skip it.
  const bool wasCurrent = node == list->current;
  switch (then) {
    case 0:
      list->current = list->head;
      break;
    case 1:
      list->current = list->tail;
      break;
    case 2: {
      // With A, B, C and B current, removing B leaves C current; removing C while it is current
      // wraps to A.
      ll_node* n = wasCurrent ? after : list->current->next;
      list->current = n ? n : list->head;
      break;
    }
    case 3: {
      ll_node* p = wasCurrent ? before : list->current->prev;
      list->current = p ? p : list->tail;
      break;
    }
    default:
      // Unchanged. Callers use it only when the removed node was not current; keep
      // the list sound if one does not.
      if (wasCurrent) list->current = after ? after : list->head;
      break;
  }

  void* value = node->value;
  std::free(node);
  if (--list->count == 0) list->head = list->tail = list->current = nullptr;
  return value;
}

std::uint32_t ll_get_list_count(const ll_list* list) { return list ? list->count : 0; }

bool ll_goto_list_item(ll_list* list, std::uint32_t n) {
  if (!list || list->count == 0 || n >= list->count) return false;
  ll_node* node = list->head;
  // Each call walks from the head, so visiting a whole list by index takes quadratic time, unlike
  // stepping with LL_NEXT.
  for (std::uint32_t i = 0; i < n; ++i) node = node->next;
  list->current = node;
  return true;
}

void* ll_get_current_item(const ll_list* list) { return list && list->current ? list->current->value : nullptr; }

ll_position ll_move_list_current(ll_list* list, int how) {
  if (!list || list->count == 0) return LL_TAIL;
  switch (how) {
    case LL_HEAD:
      list->current = list->head;
      return LL_HEAD;
    case LL_TAIL:
      list->current = list->tail;
      return LL_TAIL;
    case LL_NEXT:
      // The return value separates a step from a wrap, so a forward loop can stop on LL_HEAD. A
      // single item gives LL_HEAD on the first move.
      if (list->current->next) {
        list->current = list->current->next;
        return LL_NEXT;
      }
      list->current = list->head;
      return LL_HEAD;
    case LL_PREV:
      if (list->current->prev) {
        list->current = list->current->prev;
        return LL_PREV;
      }
      list->current = list->tail;
      return LL_TAIL;
    default:
      return static_cast<ll_position>(how);
  }
}

ll_result ll_destroy_list(ll_list* list) {
  if (!list) return LL_OK;
  if (list->count != 0) return LL_NOT_EMPTY;
  std::free(list);
  return LL_OK;
}
