#pragma once

#include <memory>

#include "platform/render/display.h"
#include "platform/render/draw_counts.h"

namespace kelvard {

/// Draws the current application as it stands: every running camera in depth order, then the interface overlay.
/// It draws into whatever framebuffer is bound, so a window and `OffscreenRenderer` share it. It needs a current
/// OpenGL ES 3.0 context, and keeps the GPU copies of meshes and textures for as long as it lives.
class Renderer {
 public:
  /// Throws a `std::runtime_error` that says what is missing if the context is not OpenGL ES 3.0 or better.
  Renderer();
  Renderer(const Renderer&) = delete;
  ~Renderer();

  /// One picture of `size` pixels into the bound framebuffer.
  void draw(Resolution size);
  /// Of the last picture.
  DrawCounts counts() const;

 private:
  struct Parts;

  std::unique_ptr<Parts> parts_;
};

}  // namespace kelvard
