/*
 * Creates and frees pocket process records and holds the two shared lists in g_pocketState. The
 * list accessors create a list on first use. reset() frees the contents before the lists
 * themselves and then restores the default state, so the next accessor call starts with a new,
 * empty list.
 */
#include "engine/offset/pocket_process.h"

#include "engine/paths/segment_lists.h"

#include <cstdlib>

PocketState g_pocketState;

PocketProcess* CreateNewProcess(std::int32_t parent, std::int32_t id, std::int32_t siblings) {
  auto* process = static_cast<PocketProcess*>(std::malloc(sizeof(PocketProcess)));
  if (!process) mem_alloc_error("CreateNewProcess");
  // malloc leaves the record uninitialised, so the list header needs its null pointers and zero
  // count before the list is used.
  process->loops = ll_list{nullptr, nullptr, nullptr, 0};
  process->parent = parent;
  process->id = id;
  process->siblings = siblings;
  return process;
}

void FreeProcess(PocketProcess* process) {
  if (!process) return;
  FreeLoops(&process->loops);
  std::free(process);
}

void FreeProcessList(ll_list* processes) {
  if (!processes) return;
  while (processes->count) FreeProcess(static_cast<PocketProcess*>(ll_remove_list_item(processes, LL_HEAD, 0)));
}

void PocketState::reset() {
  if (processList) {
    FreeProcessList(processList);
    ll_destroy_list(processList);
  }
  if (leftoverList) {
    FreeLoops(leftoverList);
    ll_destroy_list(leftoverList);
  }
  *this = PocketState{};
}

ll_list* PocketProcessList() {
  if (!g_pocketState.processList) g_pocketState.processList = ll_create_list();
  return g_pocketState.processList;
}

ll_list* PocketLeftoverList() {
  if (!g_pocketState.leftoverList) g_pocketState.leftoverList = ll_create_list();
  return g_pocketState.leftoverList;
}
