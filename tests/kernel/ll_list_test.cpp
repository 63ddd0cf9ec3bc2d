/*
 * Exercises a doubly linked list that keeps a current position, through its C-style functions and
 * through the fields of its nodes. A typical test builds a list with make, runs one operation,
 * then compares values and links through contents and the position through current. Tables of
 * cases hold the start, the operation and the state it must leave. Lists are emptied before they
 * are destroyed, because destroying refuses a list that still has nodes. The last test runs its
 * call in a forked child, since that call ends the process.
 */
#include "kernel/ll_list.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Values are small integers smuggled in pointers; the list never dereferences them.
void* v(std::intptr_t n) { return reinterpret_cast<void*>(n); }
// The inverse of v. A null pointer comes back as 0, so the tests number their values from 1 and
// keep 0 for "nothing there".
std::intptr_t n(void* p) { return reinterpret_cast<std::intptr_t>(p); }

// Checks the links both ways and returns the values from head to tail.
std::vector<std::intptr_t> contents(const ll_list* l) {
  std::vector<std::intptr_t> out;
  const ll_node* prev = nullptr;
  std::uint32_t count = 0;
  for (const ll_node* p = l->head; p; p = p->next) {
    // The head must have a null prev; each later node must point back to the one just visited.
    EXPECT_EQ(p->prev, prev);
    out.push_back(n(p->value));
    prev = p;
    ++count;
  }
  // After the walk prev is the last node reached, or null if there was none, so one comparison
  // covers full and empty lists.
  EXPECT_EQ(l->tail, prev);
  EXPECT_EQ(l->count, count);
  // Count 0 and three null pointers must come together: a current pointer left behind in an
  // emptied list fails here.
  EXPECT_EQ(l->count == 0, l->head == nullptr && l->tail == nullptr && l->current == nullptr);
  return out;
}

std::intptr_t current(const ll_list* l) { return n(ll_get_current_item(l)); }

// A list 1..k with the current node at index cur.
ll_list* make(int k, int cur) {
  // Each add makes the new node current, so after the loop the position is on k and has to be
  // moved to cur, which counts from 0. make(3, 1) gives 1, 2, 3 with the position on 2. With k 0
  // there is no node to go to.
  ll_list* l = ll_create_list();
  for (int i = 1; i <= k; ++i) ll_add_list_item(l, LL_TAIL, v(i), 0);
  if (k > 0) ll_goto_list_item(l, static_cast<std::uint32_t>(cur));
  return l;
}

void clear(ll_list* l) {
  // The loop ends on a null result, so a stored value of 0 would stop it early and the destroy
  // below would then be refused.
  while (ll_remove_list_item(l, LL_HEAD, 0)) {
  }
  EXPECT_EQ(ll_destroy_list(l), 0);
}

TEST(KernelList, NewListIsEmpty) {
  ll_list* l = ll_create_list();
  EXPECT_EQ(contents(l), std::vector<std::intptr_t>{});
  EXPECT_EQ(ll_get_list_count(l), 0u);
  EXPECT_EQ(ll_get_list_count(nullptr), 0u);
  EXPECT_EQ(ll_get_current_item(l), nullptr);
  EXPECT_EQ(ll_destroy_list(l), 0);
  EXPECT_EQ(ll_destroy_list(nullptr), 0);
}

TEST(KernelList, AddToEmptyListWithAnyPosition) {
  // 17 is no position code. With no node to be relative to, each of these must give the same
  // one-node list.
  for (int where : {0, 1, 2, 3, 4, 17}) {
    ll_list* l = ll_create_list();
    EXPECT_TRUE(ll_add_list_item(l, where, v(7), 3));
    EXPECT_EQ(l->head, l->tail);
    EXPECT_EQ(l->head, l->current);
    EXPECT_EQ(l->count, 1u);
    EXPECT_EQ(l->head->tag, 3);
    clear(l);
  }
}

struct AddCase {
  int size, cur, where;
  std::vector<std::intptr_t> expected;  // 9 is the new value
};

TEST(KernelList, AddPlacesNodeAndMakesItCurrent) {
  // With size 3 and cur 1 the position is on 2, so LL_NEXT puts 9 between 2 and 3 and LL_PREV
  // between 1 and 2. LL_CURRENT and the unknown code 42 both append at the tail.
  const AddCase cases[] = {
      {3, 1, LL_HEAD, {9, 1, 2, 3}},    {3, 1, LL_TAIL, {1, 2, 3, 9}}, {3, 1, LL_NEXT, {1, 2, 9, 3}},
      {3, 1, LL_PREV, {1, 9, 2, 3}},    {3, 2, LL_NEXT, {1, 2, 3, 9}},  // after the tail: same as LL_TAIL
      {3, 0, LL_PREV, {9, 1, 2, 3}},                                    // before the head: same as LL_HEAD
      {3, 1, LL_CURRENT, {1, 2, 3, 9}}, {3, 0, 42, {1, 2, 3, 9}},
  };
  for (const AddCase& c : cases) {
    ll_list* l = make(c.size, c.cur);
    ll_add_list_item(l, c.where, v(9), 0);
    EXPECT_EQ(contents(l), c.expected) << "where " << c.where << " cur " << c.cur;
    EXPECT_EQ(current(l), 9);
    clear(l);
  }
}

struct RemoveCase {
  // then picks the position after the removal: 0 head, 1 tail, 2 next, 3 previous; 9 leaves it to
  // the list. Next and previous wrap around at the ends.
  int size, cur, which, then;
  std::intptr_t removed;  // 0: nothing found
  std::vector<std::intptr_t> expected;
  std::intptr_t current;  // 0: no current node
};

TEST(KernelList, RemoveTakesNodeAndSetsPosition) {
  // In {4, 1, LL_CURRENT, 2} the position is on 2; 2 goes and its next, 3, becomes current. When
  // nothing is found, then is ignored: from 4 at the tail a step to the next would wrap to 1, yet
  // 4 stays current.
  const RemoveCase cases[] = {
      {4, 1, LL_HEAD, 0, 1, {2, 3, 4}, 2},    {4, 1, LL_TAIL, 1, 4, {1, 2, 3}, 3},
      {4, 1, LL_NEXT, 9, 3, {1, 2, 4}, 2},    {4, 1, LL_PREV, 9, 1, {2, 3, 4}, 2},
      {4, 1, LL_CURRENT, 2, 2, {1, 3, 4}, 3}, {4, 1, LL_CURRENT, 3, 2, {1, 3, 4}, 1},
      {4, 1, 99, 2, 2, {1, 3, 4}, 3},          // any code above 4 is the current node
      {4, 3, LL_CURRENT, 2, 4, {1, 2, 3}, 1},  // removed tail, then next: head
      {4, 0, LL_CURRENT, 3, 1, {2, 3, 4}, 4},  // removed head, then previous: tail
      {4, 1, LL_HEAD, 2, 1, {2, 3, 4}, 3},     // current kept, then its next
      {4, 1, LL_TAIL, 3, 4, {1, 2, 3}, 1},     // current kept, then its previous
      {4, 0, LL_HEAD, 3, 1, {2, 3, 4}, 4},     // current removed as head, no previous: tail
      {4, 3, LL_NEXT, 2, 0, {1, 2, 3, 4}, 4},  // nothing after the tail
      {4, 0, LL_PREV, 2, 0, {1, 2, 3, 4}, 1},  // nothing before the head
      {1, 0, LL_CURRENT, 2, 1, {}, 0},
  };
  for (const RemoveCase& c : cases) {
    ll_list* l = make(c.size, c.cur);
    EXPECT_EQ(n(ll_remove_list_item(l, c.which, c.then)), c.removed)
        << "which " << c.which << " then " << c.then << " cur " << c.cur;
    EXPECT_EQ(contents(l), c.expected);
    EXPECT_EQ(current(l), c.current);
    clear(l);
  }
}

TEST(KernelList, RemovingTailAfterCurrentMakesCurrentTheTail) {
  ll_list* l = make(3, 1);
  EXPECT_EQ(n(ll_remove_list_item(l, LL_NEXT, 9)), 3);
  EXPECT_EQ(l->tail, l->current);
  // Appending uses the tail, so a tail still pointing at the removed node would show up in the
  // contents.
  ll_add_list_item(l, LL_TAIL, v(5), 0);
  EXPECT_EQ(contents(l), (std::vector<std::intptr_t>{1, 2, 5}));
  clear(l);
}

TEST(KernelList, RemoveFromEmptyListFindsNothing) {
  ll_list* l = ll_create_list();
  // 0 to 4 are the position codes and 5 lies beyond them.
  for (int which = 0; which <= 5; ++which) EXPECT_EQ(ll_remove_list_item(l, which, 2), nullptr);
  EXPECT_EQ(ll_remove_list_item(nullptr, 0, 0), nullptr);
  clear(l);
}

TEST(KernelList, DeleteWhileWalking) {
  ll_list* l = make(6, 0);
  ll_move_list_current(l, LL_HEAD);
  // Remove the even values, keep walking with the "remove current, go next" idiom.
  for (std::uint32_t i = 0, count = l->count; i < count; ++i) {
    // Removal with 2 already lands on the next node, so only the other branch may move; doing both
    // would skip a value. The bound was copied before the loop because l->count shrinks with each
    // removal.
    if (current(l) % 2 == 0)
      ll_remove_list_item(l, LL_CURRENT, 2);
    else
      ll_move_list_current(l, LL_NEXT);
  }
  EXPECT_EQ(contents(l), (std::vector<std::intptr_t>{1, 3, 5}));
  clear(l);
}

TEST(KernelList, DestroyRefusesNonEmptyList) {
  ll_list* l = make(2, 0);
  EXPECT_EQ(ll_destroy_list(l), LL_NOT_EMPTY);
  ll_add_list_item(l, LL_TAIL, v(3), 0);  // still usable
  EXPECT_EQ(contents(l), (std::vector<std::intptr_t>{1, 2, 3}));
  clear(l);
}

TEST(KernelList, GotoItem) {
  ll_list* l = make(3, 1);
  EXPECT_TRUE(ll_goto_list_item(l, 2));
  EXPECT_EQ(current(l), 3);
  EXPECT_TRUE(ll_goto_list_item(l, 0));
  EXPECT_EQ(current(l), 1);
  EXPECT_FALSE(ll_goto_list_item(l, 3));  // n == count
  // A failed goto leaves the position where it was.
  EXPECT_EQ(current(l), 1);
  clear(l);
  ll_list* e = ll_create_list();
  EXPECT_FALSE(ll_goto_list_item(e, 0));
  clear(e);
}

struct MoveCase {
  int size, cur, how, result;
  std::intptr_t current;
};

TEST(KernelList, MoveCurrent) {
  // The result names where the move landed, not what was asked: LL_NEXT from the tail wraps to the
  // head and gives 0, LL_PREV from the head gives 1. An unknown code such as 7 is handed back and
  // nothing moves.
  const MoveCase cases[] = {
      {3, 1, LL_HEAD, 0, 1}, {3, 1, LL_TAIL, 1, 3}, {3, 1, LL_NEXT, 2, 3}, {3, 2, LL_NEXT, 0, 1},
      {3, 1, LL_PREV, 3, 1}, {3, 0, LL_PREV, 1, 3}, {3, 1, 7, 7, 2},       {3, 1, LL_CURRENT, 4, 2},
      {1, 0, LL_NEXT, 0, 1}, {1, 0, LL_PREV, 1, 1},
  };
  for (const MoveCase& c : cases) {
    ll_list* l = make(c.size, c.cur);
    EXPECT_EQ(ll_move_list_current(l, c.how), c.result) << "how " << c.how << " cur " << c.cur;
    EXPECT_EQ(current(l), c.current);
    clear(l);
  }
  ll_list* e = ll_create_list();
  // An empty list answers 1 to each code, the same number as a landing on the tail.
  for (int how : {0, 1, 2, 3, 4, 9}) EXPECT_EQ(ll_move_list_current(e, how), 1);
  clear(e);
}

TEST(KernelList, IterationIdiomVisitsEachOnce) {
  ll_list* l = make(4, 2);
  std::vector<std::intptr_t> seen;
  // The walk must start at the head, as make left the position on 3. It ends when the step from
  // the tail wraps and reports the head instead of LL_NEXT.
  ll_move_list_current(l, LL_HEAD);
  do {
    seen.push_back(current(l));
  } while (ll_move_list_current(l, LL_NEXT) == LL_NEXT);
  EXPECT_EQ(seen, (std::vector<std::intptr_t>{1, 2, 3, 4}));
  clear(l);
}

TEST(KernelList, AllocationErrorPrintsRoutineAndExitsWithOne) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // Text still buffered at the fork would be copied into the child and could end up in the pipe.
  std::fflush(stdout);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    mem_alloc_error("ll_create_list");
  }
  ::close(fds[1]);
  // The parent has closed its own write end by now; otherwise read would never report the end of
  // the output.
  std::string out;
  char buf[256];
  ssize_t got;
  while ((got = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(got));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit code has a meaning only if the child ended by a normal exit, so this comes first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string stars(35, '*');
  EXPECT_EQ(out,
            stars + "\nMemory Allocation Error      \n\nAborted Program in Routine: ll_create_list\n\n" + stars + "\n");
}

}  // namespace
