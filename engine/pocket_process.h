// Loop lists of the pocket engine: copying and freeing segment lists and lists of
// loops, the process record that holds a branch of clearing loops, and the pocket
// engine's shared lists.
#pragma once

#include "kernel/ll_list.h"

#include <cstdint>

// A branch of the tree of clearing loops. It starts with a kernel list header, so a
// process is itself the list of its loops (each a list of PathSegment), outermost first.
struct PocketProcess {
  ll_list loops;
  std::int32_t parent;    // index in the process list of the process it grew from; -1 for the root
  std::int32_t id;        // its index in the process list when created
  std::int32_t siblings;  // loops made by the split that created it; 1 root; -1 island process
};

// A process with an empty loop list. A failed allocation ends the program.
PocketProcess* CreateNewProcess(std::int32_t parent, std::int32_t id, std::int32_t siblings);
// Frees every loop of the process and the process itself (nothing for null).
void FreeProcess(PocketProcess* process);

// Appends to `to` a new copy of every segment of `from` (nothing for a null list).
void CopySegmentList(const ll_list* from, ll_list* to);
// A new list holding a copy of every segment of `from`.
ll_list* DuplicateSegmentList(const ll_list* from);
// Frees every segment and the list header (nothing for null).
void FreeSegmentList(ll_list* loop);
// Frees every segment of the list and leaves it empty.
void EmptySegmentList(ll_list* list);
// Appends a copy of every loop of `from` to `to`.
void CopyLoopList(const ll_list* from, ll_list* to);
// Frees every loop of a list of loops and leaves the list empty.
void FreeLoops(ll_list* loops);
// Removes the node from the list and returns its value (the list's current node is
// kept unless it was this one).
void* TakeListNode(ll_list* list, ll_node* node);

// The pocket engine's lists that the loop operations fill. reset() frees their contents.
struct PocketState {
  ll_list* processList = nullptr;   // PocketProcess*
  ll_list* leftoverList = nullptr;  // loops: the holes a union produced
  std::int32_t lastProcessId = 0;   // the last process id handed out
  std::int32_t currentProcess = 0;  // index of the process being offset

  void reset();
};

extern PocketState g_pocketState;

// The lists, created when they do not exist yet.
ll_list* PocketProcessList();
ll_list* PocketLeftoverList();
// Frees every process of the process list and leaves it empty.
void FreeProcessList(ll_list* processes);
