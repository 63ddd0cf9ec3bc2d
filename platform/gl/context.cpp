/*
 * Tracks which context is current on each thread and loads its GL functions the first time it
 * becomes current. Drawing code goes through the function table published here, which changes
 * together with the context pointer. Reading pixels and setting up the view build on those calls.
 */
#include "platform/gl/context.h"

#include <cmath>
#include <cstring>

namespace gl {

namespace detail {
// Points into the current context's own table, so it must be cleared before that context goes.
thread_local const Functions* t_current = nullptr;
}  // namespace detail

namespace {
thread_local Context* t_context = nullptr;

void clear_current() {
  t_context = nullptr;
  detail::t_current = nullptr;
}
}  // namespace

Context::~Context() {
  // Only the pointers are cleared: the derived part is already destroyed, so the backend hooks can
  // no longer be called. Derived destructors release the context beforehand.
  if (t_context == this) clear_current();
}

void Context::release_for_destruction() {
  if (t_context == this) done_current();
}

bool Context::make_current() {
  if (t_context == this) return true;
  // The old context is released first, so a failure below leaves none current.
  if (t_context) t_context->done_current();
  if (!backend_make_current()) return false;
  // Runs after the backend call because resolve needs a current context.
  if (!loaded_ && !load_functions()) {
    backend_done_current();
    return false;
  }
  t_context = this;
  detail::t_current = &functions_;
  return true;
}

void Context::done_current() {
  if (t_context != this) return;
  backend_done_current();
  clear_current();
}

bool Context::is_current() const { return t_context == this; }

bool Context::load_functions() {
  // Filled aside and stored only when every name resolves, so a failed attempt leaves loaded_
  // false and the next one tries again.
  Functions f;
  bool ok = true;
#define KARATOOL_GL_RESOLVE(ret, name, params, args)                       \
  f.name = reinterpret_cast<ret(GLAPIENTRY*) params>(resolve("gl" #name)); \
  ok = ok && f.name != nullptr;
  KARATOOL_GL_FUNCTIONS(KARATOOL_GL_RESOLVE)
#undef KARATOOL_GL_RESOLVE
  if (!ok) return false;
  functions_ = f;
  loaded_ = true;
  return true;
}

std::vector<std::uint8_t> Context::read_pixels() {
  if (!make_current()) return {};
  const Size s = size();
  if (s.width <= 0 || s.height <= 0) return {};
  const std::size_t row = static_cast<std::size_t>(s.width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(s.height));
  Finish();
  PixelStorei(GL_PACK_ALIGNMENT, 1);
  ReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<std::uint8_t> topDown(bottomUp.size());
  // GL delivers the bottom row first, so rows are swapped: with height 3, output row 0 comes from
  // row 2.
  for (int y = 0; y < s.height; ++y) {
    std::memcpy(topDown.data() + row * static_cast<std::size_t>(y),
                bottomUp.data() + row * static_cast<std::size_t>(s.height - 1 - y), row);
  }
  return topDown;
}

Context* current_context() { return t_context; }

void forget_current_context() { clear_current(); }

void LookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
            double upY, double upZ) {
  double f[3] = {centreX - eyeX, centreY - eyeY, centreZ - eyeZ};
  const auto normalise = [](double* v) {
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // A zero vector is left as it is, which avoids dividing by zero.
    if (len > 0.0) {
      v[0] /= len;
      v[1] /= len;
      v[2] /= len;
    }
  };
  const auto cross = [](const double* a, const double* b, double* out) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
  };
  normalise(f);
  const double up[3] = {upX, upY, upZ};
  double s[3], u[3];
  cross(f, up, s);
  normalise(s);
  cross(s, f, u);
  // Column-major, as GL takes it: rows s, u, -f.
  const GLdouble m[16] = {s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0, 0, 0, 0, 1};
  MultMatrixd(m);
  // Multiplied in after the rotation, so it acts on the vertices first and moves the eye to the
  // origin.
  Translated(-eyeX, -eyeY, -eyeZ);
}

}  // namespace gl
