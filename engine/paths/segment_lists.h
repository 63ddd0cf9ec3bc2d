// Kernel lists of PathSegment and lists of such lists (loops): copying, emptying and
// freeing them. Segments are malloc'd; whoever frees a list frees its segments.
#pragma once

#include "kernel/ll_list.h"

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
