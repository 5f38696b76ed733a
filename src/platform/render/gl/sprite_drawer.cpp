#include "platform/render/gl/passes.h"

#include <algorithm>

#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {

SpriteDrawer::SpriteDrawer() : vertexBuffer_(makeBuffer()), indexBuffer_(makeBuffer()), array_(makeVertexArray()) {
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
  constexpr GLsizei stride = sizeof(SpriteVertex);
  for (int place = 0; place < 4; ++place) glEnableVertexAttribArray(place);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, look)));
}

void SpriteDrawer::collect(const View& view) {
  quads_.clear();
  const Eye eye{view.position, view.rotation};
  ParticleSystem::running().forEach([&](ParticleSystem& system) {
    if (view.mask.has(system.object().layer())) system.addSprites(eye, quads_);
  });
  TrailRenderer::running().forEach([&](TrailRenderer& trail) {
    if (view.mask.has(trail.object().layer())) trail.addSprites(eye, quads_);
  });
  const Vec3 right = view.rotation * kRight, up = view.rotation * kUp;
  Light::running().forEach([&](Light& light) {
    if (light.halo <= 0 || !view.mask.has(light.object().layer())) return;
    const float brightness = std::min(light.brightness(), 1.5f);
    if (brightness <= 0) return;
    const float half = light.halo / 2;
    const Color color{light.color.r * brightness, light.color.g * brightness, light.color.b * brightness, 1};
    quads_.push_back(SpriteQuad::around(light.object().position(), right * half, up * half, color, {nullptr, 1}));
  });
}

void SpriteDrawer::draw(const View& view, const SceneLight& light, GpuAssets& assets, Program& program,
                        DrawCounts& counts) {
  collect(view);
  if (quads_.empty()) return;
  const Vec3 forward = view.rotation * kForward;
  const auto depthOf = [&](const SpriteQuad& quad) {
    return dot((quad.corners[0] + quad.corners[2]) * 0.5f - view.position, forward);
  };
  std::stable_sort(quads_.begin(), quads_.end(),
                   [&](const SpriteQuad& a, const SpriteQuad& b) { return depthOf(a) > depthOf(b); });
  vertices_.clear();
  indices_.clear();
  for (const SpriteQuad& quad : quads_) {
    const Vec4 bottom = toLinear(quad.bottomColor), top = toLinear(quad.topColor);
    const Vec2 look(std::clamp(quad.look.glow, 0.0f, 1.0f), quad.look.lit ? 1 : 0);
    const auto first = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({quad.corners[0], {0, quad.bottomRow}, bottom, look});
    vertices_.push_back({quad.corners[1], {1, quad.bottomRow}, bottom, look});
    vertices_.push_back({quad.corners[2], {1, quad.topRow}, top, look});
    vertices_.push_back({quad.corners[3], {0, quad.topRow}, top, look});
    for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(first + corner);
  }
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STREAM_DRAW);

  program.use();
  program.set("uViewProjection", view.viewProjection);
  program.set("uTexture", 0);
  light.apply(program, view.position);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  const auto textureOf = [&](const SpriteQuad& quad) {
    return quad.look.texture && *quad.look.texture ? assets.texture(*quad.look.texture, GpuAssets::Filter::Mipmapped)
                                                   : assets.softDot();
  };
  for (size_t start = 0; start < quads_.size();) {
    const GLuint texture = textureOf(quads_[start]);
    size_t end = start + 1;
    while (end < quads_.size() && textureOf(quads_[end]) == texture) ++end;
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(start * 6 * sizeof(uint32_t)));
    ++counts.drawCalls;
    counts.triangles += static_cast<int>((end - start) * 2);
    start = end;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace kelvard::gl
