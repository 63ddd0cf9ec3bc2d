/*
 * Records drawing commands and their geometry on the CPU, and keeps the records in a map ordered
 * by list id. State calls append one command each, while a primitive's command is added by begin()
 * and gets its vertex count in end(). compile() empties an id's record and stamps it with a fresh
 * generation, which readers compare to notice a change.
 */
#include "platform/win/display_lists.h"

DisplayListStore g_displayLists;

void DisplayListRecord::clear() {
  commands.clear();
  vertices.clear();
  normals.clear();
  open_ = 0;
}

void DisplayListRecord::enable(GlSwitch sw) {
  DisplayCommand c{DisplayOp::enable};
  c.sw = sw;
  commands.push_back(c);
}

void DisplayListRecord::disable(GlSwitch sw) {
  DisplayCommand c{DisplayOp::disable};
  c.sw = sw;
  commands.push_back(c);
}

void DisplayListRecord::material(float r, float g, float b, float a) { push_rgba(DisplayOp::material, r, g, b, a); }

void DisplayListRecord::color(float r, float g, float b, float a) { push_rgba(DisplayOp::color, r, g, b, a); }

void DisplayListRecord::push_rgba(DisplayOp op, float r, float g, float b, float a) {
  DisplayCommand c{op};
  c.rgba[0] = r;
  c.rgba[1] = g;
  c.rgba[2] = b;
  c.rgba[3] = a;
  commands.push_back(c);
}

void DisplayListRecord::begin(GlPrimitive prim, NormalMode normalMode) {
  // A primitive still open is closed first, or its count would stay 0.
  if (open_) end();
  DisplayCommand c{DisplayOp::primitive};
  c.prim = prim;
  c.normals = normalMode;
  c.first = static_cast<std::uint32_t>(vertices.size());
  c.firstNormal = static_cast<std::uint32_t>(normals.size());
  commands.push_back(c);
  // Index plus one, so 0 can mean none open; an index survives the vector's growth, a pointer
  // would not.
  open_ = commands.size();
}

void DisplayListRecord::end() {
  if (!open_) return;
  DisplayCommand& c = commands[open_ - 1];
  // With first 4 and 10 vertices now stored, count is 6.
  c.count = static_cast<std::uint32_t>(vertices.size() - c.first);
  open_ = 0;
}

std::size_t DisplayListRecord::triangle_count() const {
  std::size_t n = 0;
  for (const DisplayCommand& c : commands) {
    if (c.op == DisplayOp::primitive && c.prim == GlPrimitive::triangles) n += c.count / 3;
  }
  return n;
}

DisplayListRecord& DisplayListStore::compile(int id) {
  Entry& e = lists_[id];
  e.record.clear();
  // Counting starts at 1, leaving 0 for absent ids; removal does not reset it, so a recompiled id
  // gets a new number.
  e.generation = ++next_;
  return e.record;
}

const DisplayListRecord* DisplayListStore::find(int id) const {
  auto it = lists_.find(id);
  return it == lists_.end() ? nullptr : &it->second.record;
}

std::uint64_t DisplayListStore::generation(int id) const {
  auto it = lists_.find(id);
  return it == lists_.end() ? 0 : it->second.generation;
}

void DisplayListStore::remove(int first, int count) {
  if (count <= 0) return;
  // Widened so the sum cannot overflow: first 5, count 9 gives 14, erasing ids 5 to 13.
  const long long last = static_cast<long long>(first) + count;  // one past
  lists_.erase(lists_.lower_bound(first),
               last > static_cast<long long>(INT32_MAX) ? lists_.end() : lists_.lower_bound(static_cast<int>(last)));
}

std::vector<std::pair<int, std::uint64_t>> DisplayListStore::generations() const {
  std::vector<std::pair<int, std::uint64_t>> out;
  out.reserve(lists_.size());
  for (const auto& [id, e] : lists_) out.emplace_back(id, e.generation);
  return out;
}

void DeleteAllDisplayLists() { g_displayLists.remove(1, LIST_LAST); }

void DeleteToolpathDisplayLists() {
  g_displayLists.remove(LIST_TOOLPATH_FIRST, LIST_TOOLPATH_LAST - LIST_TOOLPATH_FIRST + 1);
}
