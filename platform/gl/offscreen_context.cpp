/*
 * Runs a Mesa offscreen context that draws straight into a pixel vector the object owns. create()
 * checks the sides before anything is allocated, and the constructor sizes the vector. Each bind
 * then hands Mesa the vector's address and size_, so the two must change together.
 */
#include "platform/gl/offscreen_context.h"

#include <GL/osmesa.h>

namespace gl {

namespace {
// Mesa's largest drawable side.
constexpr int kMaxSide = 16384;
}  // namespace

struct OffscreenContext::Handle {
  OSMesaContext context = nullptr;
};

std::unique_ptr<OffscreenContext> OffscreenContext::create(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto handle = std::make_unique<Handle>();
  // No accumulation buffer and no context to share with, so display lists belong to this context
  // alone.
  handle->context = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (!handle->context) return nullptr;
  return std::unique_ptr<OffscreenContext>(new OffscreenContext(std::move(handle), width, height));
}

OffscreenContext::OffscreenContext(std::unique_ptr<Handle> handle, int width, int height)
    : handle_(std::move(handle)),
      size_{width, height},
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {}

OffscreenContext::~OffscreenContext() {
  // Must come before the context is destroyed.
  release_for_destruction();
  OSMesaDestroyContext(handle_->context);
}

bool OffscreenContext::backend_make_current() {
  return OSMesaMakeCurrent(handle_->context, pixels_.data(), GL_UNSIGNED_BYTE, size_.width, size_.height) == GL_TRUE;
}

void OffscreenContext::backend_done_current() { OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0); }

void* OffscreenContext::resolve(const char* name) { return reinterpret_cast<void*>(OSMesaGetProcAddress(name)); }

bool OffscreenContext::resize(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  size_ = {width, height};
  // assign() may have moved the pixels, so a current context is bound again; otherwise the next
  // bind passes the new address.
  if (is_current()) backend_make_current();
  return true;
}

void OffscreenContext::swap_buffers() {
  if (is_current()) Finish();
}

}  // namespace gl
