// The process record that holds a branch of clearing loops, and the pocket engine's
// shared lists.
#pragma once

#include "engine/paths/segment_lists.h"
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
