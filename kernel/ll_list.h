// The kernel's list: a doubly linked list of untyped values with a current position.
// The list never allocates, copies or frees the values it holds, only its own header
// and nodes; callers empty a list (freeing each value) before destroying it.
#pragma once

#include <cstdint>

struct ll_node {
  void* value;
  std::int16_t tag;  // a small number for the caller; the list never reads it
  ll_node* prev;
  ll_node* next;
};

struct ll_list {
  ll_node* head;
  ll_node* tail;
  ll_node* current;
  std::uint32_t count;
};

// Position codes shared by insertion, removal and moving.
enum ll_position : int {
  LL_HEAD = 0,
  LL_TAIL = 1,
  LL_NEXT = 2,
  LL_PREV = 3,
  LL_CURRENT = 4,
};

// Ends the process after a failed allocation, naming the routine. Never returns.
[[noreturn]] void mem_alloc_error(const char* routine);

// What ll_destroy_list did.
enum ll_result : int {
  LL_OK = 0,
  LL_NOT_EMPTY = 8,  // the list still holds values: nothing freed
};

ll_list* ll_create_list();
// Always true: a failed allocation ends the process.
bool ll_add_list_item(ll_list* list, int where, void* value, std::int16_t tag);
// The value taken out, or null when the list is empty or there is no such item.
void* ll_remove_list_item(ll_list* list, int which, int then);
// 0 for a null list.
std::uint32_t ll_get_list_count(const ll_list* list);
// Makes the n-th item (from 0) current; false when there is none.
bool ll_goto_list_item(ll_list* list, std::uint32_t n);
// Null for a null or empty list.
void* ll_get_current_item(const ll_list* list);
// Moves the current position and returns where it went: LL_NEXT or LL_PREV for a step,
// LL_HEAD or LL_TAIL for a jump or a wrap past an end. An empty list gives LL_TAIL,
// an unknown code comes back unchanged.
ll_position ll_move_list_current(ll_list* list, int how);
// LL_OK, also for a null list; LL_NOT_EMPTY while it holds values.
ll_result ll_destroy_list(ll_list* list);
