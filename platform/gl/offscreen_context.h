// A context that renders into memory through Mesa's offscreen interface: for tests and
// headless rendering; it needs no display server. Single-buffered: swap_buffers()
// finishes the drawing.
#pragma once

#include <memory>
#include <vector>

#include "platform/gl/context.h"

namespace gl {

class OffscreenContext final : public Context {
 public:
  // A context of the given size with RGBA colour, a 24-bit depth buffer and an 8-bit
  // stencil buffer; null when Mesa cannot create one or a side is not from 1 to
  // 16384.
  static std::unique_ptr<OffscreenContext> create(int width, int height);
  ~OffscreenContext() override;

  // Gives the drawable a new size (the picture is lost, the GL state and the lists
  // stay); false, nothing changed, for a side that is not from 1 to 16384.
  bool resize(int width, int height);

  void swap_buffers() override;
  Size size() const override { return size_; }

 private:
  struct Handle;
  OffscreenContext(std::unique_ptr<Handle> handle, int width, int height);
  bool backend_make_current() override;
  void backend_done_current() override;
  void* resolve(const char* name) override;

  std::unique_ptr<Handle> handle_;
  Size size_;
  std::vector<unsigned char> pixels_;
};

}  // namespace gl
