/*
 * Checks the numbering of display lists and the store that records them. Ids must not collide,
 * because toolpath lists are deleted as a range of numbers. Each compile empties the record and
 * gives it a higher generation, by which a context can tell that its compiled copy is out of date.
 */
#include "platform/win/display_lists.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(DisplayListIds, EveryListHasItsOwnId) {
  // A set drops duplicates, so a shared id would lower the count: 7 named lists and 9 toolpath
  // slots must give 16.
  std::set<int> ids{LIST_MODEL,      LIST_MODEL_BOX, LIST_ENVELOPE, LIST_STOCK,
                    LIST_SIMULATION, LIST_FIXTURE,   LIST_UNWRAPPED};
  for (int slot = 1; slot <= 9; ++slot) ids.insert(ToolpathListId(slot));
  EXPECT_EQ(ids.size(), 16u);
  EXPECT_EQ(ToolpathListId(1), 5);
  EXPECT_EQ(ToolpathListId(9), 13);
  for (int id : {LIST_SIMULATION, LIST_FIXTURE, LIST_UNWRAPPED}) {
    EXPECT_GT(id, ToolpathListId(9));
    EXPECT_LE(id, LIST_LAST);
  }
}

TEST(DisplayListIds, DeletingToolpathsSparesEveryOtherList) {
  // The store is global, so it is emptied before the test and again at its end.
  g_displayLists.clear();
  for (int id = 1; id <= LIST_LAST; ++id) g_displayLists.compile(id).color(1, 0, 0);
  DeleteToolpathDisplayLists();
  for (int id = 1; id <= LIST_LAST; ++id) {
    const bool toolpath = id >= ToolpathListId(1) && id <= ToolpathListId(9);
    EXPECT_EQ(g_displayLists.find(id) == nullptr, toolpath) << id;
  }
  DeleteAllDisplayLists();
  EXPECT_EQ(g_displayLists.size(), 0u);
}

TEST(DisplayListStore, EachCompileIsANewGenerationOfAnEmptiedRecord) {
  DisplayListStore store;
  EXPECT_EQ(store.generation(3), 0u);
  EXPECT_EQ(store.find(3), nullptr);
  DisplayListRecord& r = store.compile(3);
  r.begin(GlPrimitive::triangles, NormalMode::per_triangle);
  r.normal(0, 0, 1);
  r.vertex(0, 0, 0);
  r.vertex(1, 0, 0);
  r.vertex(0, 1, 0);
  r.end();
  const std::uint64_t first = store.generation(3);
  EXPECT_GT(first, 0u);
  EXPECT_EQ(store.find(3)->triangle_count(), 1u);
  // compile() hands back the record of the same id emptied, so geometry recorded before it is
  // lost.
  EXPECT_TRUE(store.compile(3).empty());
  EXPECT_TRUE(store.find(3)->vertices.empty());
  EXPECT_GT(store.generation(3), first);
  // A list deleted and compiled again is never taken for the old one.
  const std::uint64_t second = store.generation(3);
  // The generation reads 0 while the list is absent, but numbering goes on from the old value
  // instead of restarting.
  store.remove(3, 1);
  EXPECT_EQ(store.generation(3), 0u);
  store.compile(3);
  EXPECT_GT(store.generation(3), second);
}

TEST(DisplayListStore, RemoveTakesARangeLikeDeleteLists) {
  DisplayListStore store;
  for (int id : {1, 2, 5, 7, 9}) store.compile(id);
  store.remove(2, 6);  // 2 to 7
  EXPECT_NE(store.find(1), nullptr);
  EXPECT_EQ(store.find(2), nullptr);
  EXPECT_EQ(store.find(5), nullptr);
  EXPECT_EQ(store.find(7), nullptr);
  EXPECT_NE(store.find(9), nullptr);
  // A count of zero removes nothing, not even the first id.
  store.remove(9, 0);
  // First plus count is beyond the range of int, so the end of the range cannot be computed as a
  // plain int sum.
  store.remove(2147483000, 2147483000);  // no overflow
  EXPECT_NE(store.find(9), nullptr);
}

TEST(DisplayListRecord, BeginClosesAPrimitiveLeftOpen) {
  DisplayListRecord r;
  r.begin(GlPrimitive::lines);
  r.vertex(0, 0, 0);
  r.vertex(1, 1, 1);
  r.begin(GlPrimitive::line_strip);
  r.vertex(2, 2, 2);
  r.end();
  ASSERT_EQ(r.commands.size(), 2u);
  EXPECT_EQ(r.commands[0].count, 2u);
  // Commands index one shared vertex array: the two line vertices take 0 and 1, so the strip
  // starts at 2.
  EXPECT_EQ(r.commands[1].first, 2u);
  EXPECT_EQ(r.commands[1].count, 1u);
}

}  // namespace
