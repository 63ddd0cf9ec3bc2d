// OpenGL rendering contexts.
//
// A Context is one drawable with its GL state: make it current on the calling thread,
// draw through gl:: (gl_api.h), swap, read its pixels back. Backends:
//   - OffscreenContext (offscreen_context.h): Mesa's offscreen renderer into memory, for
//     tests and headless rendering, no display server needed;
//   - the on-screen view: a Context subclass in the toolkit backend that makes its
//     widget's context current and resolves the functions through that context (it
//     implements the three backend hooks below; nothing else changes).
//
// Display lists: the document keeps every list as a record (platform/win/display_lists.h);
// each context compiles the records it draws into its own lists and remembers which
// generation of each it holds (display_list_gl.h), so contexts may come and go.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_api.h"

namespace gl {

struct Size {
  int width = 0;
  int height = 0;
};

class Context {
 public:
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  virtual ~Context();

  // Makes the context current on this thread; false when the backend refuses or the
  // functions cannot be resolved (then no context is current).
  bool make_current();
  // Releases the context when it is the current one.
  void done_current();
  bool is_current() const;

  virtual void swap_buffers() = 0;
  virtual Size size() const = 0;

  // The colour buffer as RGBA bytes, rows from the top of the picture; the context is
  // made current first. Empty when it cannot be.
  std::vector<std::uint8_t> read_pixels();

  // List id -> generation of the record compiled into this context (display_list_gl.h).
  std::unordered_map<int, std::uint64_t>& compiled_lists() { return compiled_; }

 protected:
  Context() = default;
  // Backend hooks. resolve() is called while the context is current.
  virtual bool backend_make_current() = 0;
  virtual void backend_done_current() = 0;
  virtual void* resolve(const char* name) = 0;
  // Derived destructors call this before they destroy the backend's context.
  void release_for_destruction();

 private:
  bool load_functions();

  Functions functions_;
  bool loaded_ = false;
  std::unordered_map<int, std::uint64_t> compiled_;
};

// The context current on this thread, or null.
Context* current_context();
// Forgets the context this module made current, without releasing it: a module drawing
// into contexts another module's window layer owns (the plug-in's previews) cannot know
// when one goes. The next make_current makes its context current afresh.
void forget_current_context();

}  // namespace gl
