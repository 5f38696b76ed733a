/*
 * Draws the current application into a framebuffer of its own and reads the result back as a
 * texture. The constructor claims the one place in the process and creates the context, renderer
 * and buffers together. `takePicture` makes the context current, fits the buffers to the display,
 * draws, reads the pixels, turns the rows over and makes them opaque.
 */
#include "platform/render/offscreen_renderer.h"

#include <stdexcept>

#include "platform/render/gl/gl.h"
#include "platform/render/gl/headless_context.h"
#include "platform/render/renderer.h"
#include "platform/render/screen.h"

namespace kelvard {

// Members are destroyed in reverse order, so the context, declared first, outlives the renderer
// and the GL objects that need it.
struct OffscreenRenderer::Parts {
  gl::HeadlessContext context;
  Renderer renderer;
  gl::Framebuffer framebuffer;
  gl::Renderbuffer color, depth;
  Resolution size{0, 0};

  void fitTo(Resolution wanted) {
    // Storage is made anew only when the size changes; pictures of one size share the buffers.
    if (wanted == size) return;
    size = wanted;
    framebuffer = gl::makeFramebuffer();
    color = gl::makeRenderbuffer();
    depth = gl::makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, color.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth.get());
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      throw std::runtime_error(fmt::format("No picture of {}x{} pixels can be drawn", size.width, size.height));
    }
  }
};

namespace {

bool exists = false;  // one context serves the process

/// GL reads from the bottom row up; a texture starts at the top.
void turnUpsideDown(Texture& picture) {
  const size_t row = static_cast<size_t>(picture.width) * 4;
  // With five rows, 0 swaps with 4 and 1 with 3, while the middle row stays.
  for (int top = 0, bottom = picture.height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(picture.pixels.begin() + static_cast<ptrdiff_t>(top * row),
                     picture.pixels.begin() + static_cast<ptrdiff_t>((top + 1) * row),
                     picture.pixels.begin() + static_cast<ptrdiff_t>(bottom * row));
  }
}

}  // namespace

OffscreenRenderer::OffscreenRenderer() {
  if (exists) throw std::logic_error("One OffscreenRenderer serves the whole process, and there is one already");
  parts_ = std::make_unique<Parts>();
  // Set only once the parts exist: if making them throws, no destructor runs, and a later attempt
  // must still be allowed.
  exists = true;
}

OffscreenRenderer::~OffscreenRenderer() {
  parts_.reset();
  exists = false;
}

Texture OffscreenRenderer::takePicture() {
  // GL calls go to the thread's current context, so this comes before any of them.
  parts_->context.makeCurrent();
  const Resolution size = display().size();
  if (size.width <= 0 || size.height <= 0) throw std::invalid_argument("A picture needs a display of some size");
  parts_->fitTo(size);
  // Needed for each picture, since `fitTo` returns without binding when the size is unchanged.
  glBindFramebuffer(GL_FRAMEBUFFER, parts_->framebuffer.get());
  parts_->renderer.draw(size);
  Texture picture{"picture", size.width, size.height};
  picture.pixels.resize(static_cast<size_t>(size.width) * size.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.width, size.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
  turnUpsideDown(picture);
  // Blending can leave alpha below 255, which would make parts of the picture see-through.
  for (size_t alpha = 3; alpha < picture.pixels.size(); alpha += 4) picture.pixels[alpha] = 255;
  return picture;
}

DrawCounts OffscreenRenderer::counts() const { return parts_->renderer.counts(); }

}  // namespace kelvard
