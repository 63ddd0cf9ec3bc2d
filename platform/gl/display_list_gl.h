// Display-list records (platform/win/display_lists.h) turned into GL display lists of the
// current context. Each context compiles a record the first time it calls the list
// and again whenever the record was compiled anew; with no current context nothing
// happens.
#pragma once

#include "platform/win/display_lists.h"

namespace gl {

// Compiles the record as list `id` of the current context (GL_COMPILE).
void compile_list(int id, const DisplayListRecord& record);

// Calls list `id` of the store in the current context, compiling it first when the
// context holds an older one or none. A list the store no longer holds is deleted
// from the context and nothing is drawn.
void call_list(int id, const DisplayListStore& store = g_displayLists);

// Brings every list of the current context up to date with the store: compiles the
// changed ones and deletes those the store no longer holds.
void sync_lists(const DisplayListStore& store = g_displayLists);

}  // namespace gl
