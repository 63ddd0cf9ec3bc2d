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

ll_list* ll_create_list();
bool ll_add_list_item(ll_list* list, int where, void* value, std::int16_t tag);
void* ll_remove_list_item(ll_list* list, int which, int then);
std::uint32_t ll_get_list_count(const ll_list* list);
bool ll_goto_list_item(ll_list* list, std::uint32_t n);
void* ll_get_current_item(const ll_list* list);
int ll_move_list_current(ll_list* list, int how);
int ll_destroy_list(ll_list* list);
