#pragma once

#include <EGL/egl.h>

namespace kelvard::gl {

/// An OpenGL ES 3 context with no window and no surface, current on the thread that made it.
class HeadlessContext {
 public:
  /// Throws a `std::runtime_error` that says what the system lacks.
  HeadlessContext();
  HeadlessContext(const HeadlessContext&) = delete;
  ~HeadlessContext();

  void makeCurrent() const;

 private:
  EGLDisplay display_ = EGL_NO_DISPLAY;
  EGLContext context_ = EGL_NO_CONTEXT;
};

}  // namespace kelvard::gl
