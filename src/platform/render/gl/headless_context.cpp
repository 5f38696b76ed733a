/*
 * Makes an OpenGL ES 3.0 context on a display that needs no window and makes it current with no
 * surface, so that drawing has to go to framebuffer objects. The constructor follows EGL's own
 * order: display, initialisation, API, config, context. A step that fails there throws through one
 * helper, which adds EGL's last error to the message.
 */
#include "platform/render/gl/headless_context.h"

#include <EGL/eglext.h>
#include <fmt/format.h>

#include <cstring>
#include <stdexcept>

namespace kelvard::gl {
namespace {

[[noreturn]] void fail(std::string_view what) {
  throw std::runtime_error(
      fmt::format("No OpenGL ES 3.0 without a window: {} (EGL error 0x{:x})", what, eglGetError()));
}

bool offers(EGLDisplay display, const char* extension) {
  const char* list = eglQueryString(display, EGL_EXTENSIONS);
  return list && std::strstr(list, extension);
}

/// Mesa's surfaceless platform needs neither a display server nor a GPU; the default display is the fallback.
EGLDisplay openDisplay() {
  const auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  // Client extensions belong to EGL itself and are asked of no display; an EGL without them
  // returns null, which counts as not offered.
  if (getPlatformDisplay && offers(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
    const EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display != EGL_NO_DISPLAY) return display;
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

EGLConfig chooseConfig(EGLDisplay display) {
  // Pbuffers are asked for although none is made, because EGL otherwise looks for configs that can
  // draw to windows.
  const EGLint wanted[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, wanted, &config, 1, &count) || count == 0) return nullptr;
  return config;
}

}  // namespace

HeadlessContext::HeadlessContext() {
  display_ = openDisplay();
  if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, nullptr, nullptr)) fail("EGL has no display");
  if (!offers(display_, "EGL_KHR_surfaceless_context")) fail("EGL cannot draw without a surface");
  if (!eglBindAPI(EGL_OPENGL_ES_API)) fail("EGL has no OpenGL ES");
  // Null here ties the context to no config; without that extension, a null from `chooseConfig`
  // makes the creation below fail.
  const EGLConfig config = offers(display_, "EGL_KHR_no_config_context") ? nullptr : chooseConfig(display_);
  const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  context_ = eglCreateContext(display_, config, EGL_NO_CONTEXT, attributes);
  if (context_ == EGL_NO_CONTEXT) fail("the context cannot be made");
  makeCurrent();
}

HeadlessContext::~HeadlessContext() {
  // A context that is still current is only marked for deletion, so it is released first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(display_, context_);
  eglReleaseThread();
}

void HeadlessContext::makeCurrent() const {
  if (!eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_)) fail("the context cannot be made current");
}

}  // namespace kelvard::gl
