/*
 * Replays stored display records as GL lists in the current context. Calling a list first brings
 * the context's copy up to date by comparing generations, so an unchanged record is not compiled
 * again. Syncing does the same for the whole store and also deletes lists whose records are gone.
 * The list ids of the store serve directly as GL list names.
 */
#include "platform/gl/display_list_gl.h"

#include "platform/gl/context.h"

#include <vector>

namespace gl {

namespace {

GLenum switch_code(GlSwitch sw) {
  switch (sw) {
    case GlSwitch::lighting:
      return GL_LIGHTING;
    case GlSwitch::light0:
      return GL_LIGHT0;
    case GlSwitch::light1:
      return GL_LIGHT1;
  }
  return GL_LIGHTING;
}

GLenum primitive_code(GlPrimitive prim) {
  switch (prim) {
    case GlPrimitive::lines:
      return GL_LINES;
    case GlPrimitive::line_loop:
      return GL_LINE_LOOP;
    case GlPrimitive::line_strip:
      return GL_LINE_STRIP;
    case GlPrimitive::triangles:
      return GL_TRIANGLES;
    case GlPrimitive::polygon:
      return GL_POLYGON;
  }
  return GL_POINTS;
}

// Vertices are indexed from the start of the record's array, normals from the command's first
// normal.
void replay_primitive(const DisplayCommand& c, const DisplayListRecord& r) {
  const std::size_t first = c.first;
  const std::size_t end = first + c.count;
  if (end > r.vertices.size()) return;  // a record cut short draws nothing
  const geo_point_3f* v = r.vertices.data();
  const geo_point_3f* n = r.normals.data() + c.firstNormal;
  const std::size_t normalCount = r.normals.size() - c.firstNormal;
  Begin(primitive_code(c.prim));
  switch (c.normals) {
    case NormalMode::none:
      for (std::size_t i = first; i < end; ++i) Vertex3fv(&v[i].x);
      break;
    case NormalMode::per_primitive:
      // Without a stored normal the one set earlier in GL stays in force.
      if (normalCount >= 1) Normal3fv(&n[0].x);
      for (std::size_t i = first; i < end; ++i) Vertex3fv(&v[i].x);
      break;
    case NormalMode::per_triangle:
      for (std::size_t i = first, t = 0; i < end; ++i) {
        // Sets a normal before each third vertex: with first 6 and count 6, at vertices 6 and 9.
        // When the normals run out, the last one stays.
        if ((i - first) % 3 == 0 && t < normalCount) Normal3fv(&n[t++].x);
        Vertex3fv(&v[i].x);
      }
      break;
  }
  End();
}

// DeleteLists acts on the current context, so ctx must be that one. Ids it never compiled are left
// alone.
void forget(Context& ctx, int id) {
  if (ctx.compiled_lists().erase(id)) DeleteLists(static_cast<GLuint>(id), 1);
}

// Compiles `id` when the context's copy is older than the store's.
bool refresh(Context& ctx, int id, const DisplayListStore& store) {
  const std::uint64_t generation = store.generation(id);
  // Generation 0 stands for a record the store no longer has, so the compiled copy is dropped too.
  if (generation == 0) {
    forget(ctx, id);
    return false;
  }
  auto& compiled = ctx.compiled_lists();
  auto it = compiled.find(id);
  if (it == compiled.end() || it->second != generation) {
    // Compiling under an id already in use replaces the old list, so no delete is needed first.
    compile_list(id, *store.find(id));
    compiled[id] = generation;
  }
  return true;
}

}  // namespace

void compile_list(int id, const DisplayListRecord& record) {
  if (!has_current() || id <= 0) return;
  // GL_COMPILE only records the commands; nothing is drawn until CallList.
  NewList(static_cast<GLuint>(id), GL_COMPILE);
  for (const DisplayCommand& c : record.commands) {
    switch (c.op) {
      case DisplayOp::enable:
        Enable(switch_code(c.sw));
        break;
      case DisplayOp::disable:
        Disable(switch_code(c.sw));
        break;
      case DisplayOp::material:
        Materialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, c.rgba);
        break;
      case DisplayOp::color:
        Color4fv(c.rgba);
        break;
      case DisplayOp::primitive:
        replay_primitive(c, record);
        break;
    }
  }
  EndList();
}

void call_list(int id, const DisplayListStore& store) {
  Context* ctx = current_context();
  if (!ctx || id <= 0) return;
  if (refresh(*ctx, id, store)) CallList(static_cast<GLuint>(id));
}

void sync_lists(const DisplayListStore& store) {
  Context* ctx = current_context();
  if (!ctx) return;
  // Ids are collected first because forget erases from the map this loop walks through.
  std::vector<int> gone;
  for (const auto& [id, generation] : ctx->compiled_lists()) {
    if (store.generation(id) == 0) gone.push_back(id);
  }
  for (int id : gone) forget(*ctx, id);
  for (const auto& [id, generation] : store.generations()) {
    if (id > 0) refresh(*ctx, id, store);
  }
}

}  // namespace gl
