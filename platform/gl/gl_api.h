// The OpenGL 1.1 calls the program makes, through the function table of the current
// context (Context::make_current). With no current context every call does nothing
// and returns 0, so a paint or a compile that arrives while no view exists is harmless.
//
// The table is filled from the backend's own resolver (OSMesa, or the on-screen
// toolkit's context), never from symbols linked by name: the offscreen and the
// on-screen libraries both export gl* entry points, and a call bound to the wrong one
// would land in a context that is not current. For the same reason the GLU matrix
// helper the view needs (LookAt) is computed here and not taken from libGLU.
#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <type_traits>

namespace gl {

// X(return type, name without "gl", parameters, arguments)
#define KARATOOL_GL_FUNCTIONS(X)                                                                                   \
  X(void, Begin, (GLenum mode), (mode))                                                                            \
  X(void, End, (), ())                                                                                             \
  X(void, Vertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                                  \
  X(void, Vertex3fv, (const GLfloat* v), (v))                                                                      \
  X(void, Vertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                                               \
  X(void, Normal3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                                  \
  X(void, Normal3fv, (const GLfloat* v), (v))                                                                      \
  X(void, Color3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b))                                                   \
  X(void, Color4fv, (const GLfloat* v), (v))                                                                       \
  X(void, Materialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))                   \
  X(void, Lightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))                    \
  X(void, LightModelfv, (GLenum pname, const GLfloat* params), (pname, params))                                    \
  X(void, ShadeModel, (GLenum mode), (mode))                                                                       \
  X(void, Enable, (GLenum cap), (cap))                                                                             \
  X(void, Disable, (GLenum cap), (cap))                                                                            \
  X(GLboolean, IsEnabled, (GLenum cap), (cap))                                                                     \
  X(void, NewList, (GLuint list, GLenum mode), (list, mode))                                                       \
  X(void, EndList, (), ())                                                                                         \
  X(void, CallList, (GLuint list), (list))                                                                         \
  X(void, DeleteLists, (GLuint list, GLsizei range), (list, range))                                                \
  X(GLboolean, IsList, (GLuint list), (list))                                                                      \
  X(void, Clear, (GLbitfield mask), (mask))                                                                        \
  X(void, ClearColor, (GLclampf r, GLclampf g, GLclampf b, GLclampf a), (r, g, b, a))                              \
  X(void, ClearDepth, (GLclampd depth), (depth))                                                                   \
  X(void, DepthFunc, (GLenum func), (func))                                                                        \
  X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                      \
  X(void, MatrixMode, (GLenum mode), (mode))                                                                       \
  X(void, LoadIdentity, (), ())                                                                                    \
  X(void, LoadMatrixd, (const GLdouble* m), (m))                                                                   \
  X(void, MultMatrixd, (const GLdouble* m), (m))                                                                   \
  X(void, PushMatrix, (), ())                                                                                      \
  X(void, PopMatrix, (), ())                                                                                       \
  X(void, Translated, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                                             \
  X(void, Rotated, (GLdouble angle, GLdouble x, GLdouble y, GLdouble z), (angle, x, y, z))                         \
  X(void, Scaled, (GLdouble x, GLdouble y, GLdouble z), (x, y, z))                                                 \
  X(void, Ortho, (GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble zn, GLdouble zf), (l, r, b, t, zn, zf)) \
  X(void, GetDoublev, (GLenum pname, GLdouble * params), (pname, params))                                          \
  X(void, GetIntegerv, (GLenum pname, GLint * params), (pname, params))                                            \
  X(const GLubyte*, GetString, (GLenum name), (name))                                                              \
  X(GLenum, GetError, (), ())                                                                                      \
  X(void, DrawBuffer, (GLenum mode), (mode))                                                                       \
  X(void, ReadBuffer, (GLenum mode), (mode))                                                                       \
  X(void, PixelStorei, (GLenum pname, GLint param), (pname, param))                                                \
  X(void, ReadPixels, (GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, GLvoid * pixels),       \
    (x, y, w, h, format, type, pixels))                                                                            \
  X(void, LineWidth, (GLfloat width), (width))                                                                     \
  X(void, Finish, (), ())                                                                                          \
  X(void, Flush, (), ())

// The entry points of one context.
struct Functions {
#define KARATOOL_GL_POINTER(ret, name, params, args) ret(GLAPIENTRY* name) params = nullptr;
  KARATOOL_GL_FUNCTIONS(KARATOOL_GL_POINTER)
#undef KARATOOL_GL_POINTER
};

namespace detail {
// The table of the context current on this thread; null when none is.
extern thread_local const Functions* t_current;
// What a call returns when no context is current.
template <class T>
T none() {
  if constexpr (!std::is_void_v<T>) return T{};
}
}  // namespace detail

// The calls: gl::Clear(GL_COLOR_BUFFER_BIT) and so on.
#define KARATOOL_GL_WRAPPER(ret, name, params, args) \
  inline ret name params {                           \
    const Functions* fn_ = detail::t_current;        \
    if (!fn_) return detail::none<ret>();            \
    return fn_->name args;                           \
  }
KARATOOL_GL_FUNCTIONS(KARATOOL_GL_WRAPPER)
#undef KARATOOL_GL_WRAPPER

// True while a context is current on this thread.
inline bool has_current() { return detail::t_current != nullptr; }

// The viewing transform of gluLookAt, multiplied onto the current matrix.
void LookAt(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ, double upX,
            double upY, double upZ);

}  // namespace gl
