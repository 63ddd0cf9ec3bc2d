// Display lists of the 3-D view, kept on the CPU side.
//
// The document compiles what the view shows (model, box, envelope, stock, toolpaths,
// fixture) whenever the model changes, often while no view exists or between two
// views' lives. So a "compile" here records primitives and state into a
// DisplayListRecord kept under its list id; the GL layer (platform/gl) turns a record
// into a real display list in whichever context draws it, and again when the record
// changes. Nothing here includes or calls GL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "kernel/geo_point.h"

// Fixed display-list ids. The toolpath of mesh-operation slot n (1 to 9) is list n + 4.
// The simulation, the fixture and the unwrapped working copy have ids above every
// toolpath list, so no pass overwrites them and deleting the toolpath lists spares them.
enum DisplayListId : int {
  LIST_MODEL = 1,           // the model's facets, then the axes
  LIST_MODEL_BOX = 2,       // the box of what LIST_MODEL (or LIST_UNWRAPPED) holds, then the axes
  LIST_ENVELOPE = 3,        // the work envelope as a wire box
  LIST_STOCK = 4,           // the stock cylinder(s) as wire circles
  LIST_TOOLPATH_FIRST = 5,  // slot 1
  LIST_TOOLPATH_LAST = 13,  // slot 9
  LIST_SIMULATION = 14,     // shown after the model when the simulation switch is on; no builder
  LIST_FIXTURE = 15,        // the fixture mesh
  LIST_UNWRAPPED = 16,      // the unwrapped working copy of a rotary or face pass
  LIST_LAST = 20,           // the highest id in use: a new document deletes 1 to LIST_LAST
  // Argument of BuildModelDisplayList: compile LIST_MODEL from the first stroke alone
  // (the model without the generated stock strokes that follow it).
  LIST_MODEL_FIRST_STROKE = 100,
};

inline constexpr int ToolpathListId(int slot) { return slot + LIST_TOOLPATH_FIRST - 1; }
// The slot whose toolpath list is `listId` (the inverse of ToolpathListId).
inline constexpr int ToolpathSlot(int listId) { return listId - LIST_TOOLPATH_FIRST + 1; }

// State switches a list may change.
enum class GlSwitch : std::uint8_t { lighting, light0, light1 };

enum class GlPrimitive : std::uint8_t { lines, line_loop, line_strip, triangles, polygon };

// How the normals of a primitive are given: none, one for the whole primitive, or one
// for every three vertices (a facet's normal before its triangle).
enum class NormalMode : std::uint8_t { none, per_primitive, per_triangle };

enum class DisplayOp : std::uint8_t {
  enable,     // glEnable(sw)
  disable,    // glDisable(sw)
  material,   // front faces, ambient and diffuse: rgba
  color,      // current colour: rgba
  primitive,  // glBegin(prim) ... glEnd() over vertices [first, first + count)
};

struct DisplayCommand {
  DisplayOp op;
  GlSwitch sw = GlSwitch::lighting;       // enable, disable
  GlPrimitive prim = GlPrimitive::lines;  // primitive
  NormalMode normals = NormalMode::none;  // primitive
  std::uint32_t first = 0;                // primitive: first vertex
  std::uint32_t count = 0;                // primitive: number of vertices
  std::uint32_t firstNormal = 0;          // primitive: first normal (when it has any)
  float rgba[4] = {0, 0, 0, 0};           // material, color
};

// The content of one display list: commands in call order, and the vertices and
// normals the primitives index.
class DisplayListRecord {
 public:
  std::vector<DisplayCommand> commands;
  std::vector<geo_point_3f> vertices;
  std::vector<geo_point_3f> normals;

  // Empties the record; the storage is kept for the next compile.
  void clear();
  bool empty() const { return commands.empty(); }

  void enable(GlSwitch sw);
  void disable(GlSwitch sw);
  void material(float r, float g, float b, float a);
  void material(const float (&rgba)[4]) { material(rgba[0], rgba[1], rgba[2], rgba[3]); }
  void color(float r, float g, float b, float a = 1.0f);

  // A primitive: begin, then normal() and vertex() as the normal mode asks, then end().
  void begin(GlPrimitive prim, NormalMode normals = NormalMode::none);
  void normal(double x, double y, double z) {
    normals.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  }
  void vertex(double x, double y, double z) {
    vertices.push_back({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
  }
  void end();

  // The number of triangles of every triangle primitive.
  std::size_t triangle_count() const;

 private:
  void push_rgba(DisplayOp op, float r, float g, float b, float a);

  std::size_t open_ = 0;  // index + 1 of the primitive being recorded
};

// Every display list by id. Each compile of an id gets a new generation number, so a
// GL context can tell which of the lists it holds are out of date.
class DisplayListStore {
 public:
  // Starts list `id` afresh and returns its emptied record to fill.
  DisplayListRecord& compile(int id);
  // The list's record; null when the id was never compiled or was deleted.
  const DisplayListRecord* find(int id) const;
  // 0 when the id holds no list.
  std::uint64_t generation(int id) const;
  // Deletes the lists first .. first + count - 1 (glDeleteLists); missing ids are ignored.
  void remove(int first, int count);
  void clear() { lists_.clear(); }
  std::size_t size() const { return lists_.size(); }
  // Ids and generations of every list, in id order.
  std::vector<std::pair<int, std::uint64_t>> generations() const;

 private:
  struct Entry {
    DisplayListRecord record;
    std::uint64_t generation = 0;
  };
  std::map<int, Entry> lists_;
  std::uint64_t next_ = 0;
};

// The lists of the program's document and view.
extern DisplayListStore g_displayLists;

// A new document: every list the document compiles goes (1 to LIST_LAST).
void DeleteAllDisplayLists();
// Before the passes are computed again: the toolpath lists of slots 1 to 9 go, the
// model, stock, simulation, fixture and unwrapped lists stay.
void DeleteToolpathDisplayLists();
