/*
 * Draws particles, trails and light halos as textured quads in one back-to-front pass. Each draw
 * collects the quads, sorts them by depth, cuts the list into calls that fit the texture units and
 * fills the buffers. That order matters: calls and slots refer to positions in the sorted list, so
 * sorting again later would mismatch them.
 */
#include "platform/render/gl/passes.h"

#include <algorithm>
#include <array>

#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {

SpriteDrawer::SpriteDrawer() : vertexBuffer_(makeBuffer()), indexBuffer_(makeBuffer()), array_(makeVertexArray()) {
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  // The vertex array remembers this binding, so fillBuffers can upload indices after binding just
  // the array. The GL_ARRAY_BUFFER binding is not remembered and is made again there.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
  constexpr GLsizei stride = sizeof(SpriteVertex);
  for (int place = 0; place < 4; ++place) glEnableVertexAttribArray(place);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, look)));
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
    // Without a texture, planCalls takes the soft dot; glow 1 makes the halo add light and cover
    // nothing.
    quads_.push_back(SpriteQuad::around(light.object().position(), right * half, up * half, color, {nullptr, 1}));
  });
}

// Starts another call when a quad's texture is missing from the current one and that one is full,
// so the depth order is kept. With room for two textures, quads using A, B, A, C give one call for
// quads 0 to 2 and one for quad 3, with slots 0, 1, 0, 0.
void SpriteDrawer::planCalls(GpuAssets& assets) {
  const auto textureOf = [&](const SpriteQuad& quad) {
    return quad.look.texture && *quad.look.texture ? assets.texture(*quad.look.texture, GpuAssets::Filter::Mipmapped)
                                                   : assets.softDot();
  };
  calls_.clear();
  slots_.clear();
  for (size_t i = 0; i < quads_.size(); ++i) {
    const GLuint texture = textureOf(quads_[i]);
    auto slot = calls_.empty() ? std::vector<GLuint>::iterator() : std::ranges::find(calls_.back().textures, texture);
    // The empty test has to come first: without a call, slot is a default iterator that must not
    // be compared.
    if (calls_.empty() || (slot == calls_.back().textures.end() && calls_.back().textures.size() == kTextures)) {
      calls_.push_back({i, i, {}});
      slot = calls_.back().textures.end();
    }
    Call& call = calls_.back();
    if (slot == call.textures.end()) slot = call.textures.insert(slot, texture);
    slots_.push_back(static_cast<int>(slot - call.textures.begin()));
    call.end = i + 1;
  }
}

void SpriteDrawer::fillBuffers() {
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < quads_.size(); ++i) {
    const SpriteQuad& quad = quads_[i];
    const Vec4 bottom = toLinear(quad.bottomColor), top = toLinear(quad.topColor);
    // The slot travels with the vertices as a float; the shader adds 0.5 and truncates to get it
    // back.
    const Vec3 look(std::clamp(quad.look.glow, 0.0f, 1.0f), quad.look.lit ? 1 : 0, static_cast<float>(slots_[i]));
    const auto first = static_cast<uint32_t>(vertices_.size());
    vertices_.push_back({quad.corners[0], {0, quad.bottomRow}, bottom, look});
    vertices_.push_back({quad.corners[1], {1, quad.bottomRow}, bottom, look});
    vertices_.push_back({quad.corners[2], {1, quad.topRow}, top, look});
    vertices_.push_back({quad.corners[3], {0, quad.topRow}, top, look});
    // Two triangles share the diagonal from corner 0 to corner 2. The third quad starts at vertex
    // 8 and gives 8, 9, 10, 8, 10, 11.
    for (const uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(first + corner);
  }
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)), indices_.data(),
               GL_STREAM_DRAW);
}

void SpriteDrawer::draw(const View& view, const SceneLight& light, GpuAssets& assets, Program& program,
                        DrawCounts& counts) {
  collect(view);
  if (quads_.empty()) return;
  const Vec3 forward = view.rotation * kForward;
  const auto depthOf = [&](const SpriteQuad& quad) {
    return dot((quad.corners[0] + quad.corners[2]) * 0.5f - view.position, forward);
  };
  // Farthest first along the view direction, measured at the quad's centre. A stable sort lets
  // quads at equal depth keep the order they were collected in.
  std::stable_sort(quads_.begin(), quads_.end(),
                   [&](const SpriteQuad& a, const SpriteQuad& b) { return depthOf(a) > depthOf(b); });
  planCalls(assets);
  fillBuffers();

  program.use();
  program.set("uViewProjection", view.viewProjection);
  static constexpr auto kUnits = [] {
    std::array<int, kTextures> units{};
    for (int i = 0; i < kTextures; ++i) units[i] = kFirstUnit + i;
    return units;
  }();
  program.set("uTextures", kUnits.data(), kTextures);
  light.apply(program, view.position);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // With depth writes on, the clear part of a quad could hide what is drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  for (const Call& call : calls_) {
    for (size_t i = 0; i < call.textures.size(); ++i) {
      glActiveTexture(GL_TEXTURE0 + kUnits[i]);
      glBindTexture(GL_TEXTURE_2D, call.textures[i]);
    }
    // Six indices of four bytes per quad: a call that starts at quad 3 begins at byte 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((call.end - call.start) * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(call.start * 6 * sizeof(uint32_t)));
    ++counts.drawCalls;
    counts.triangles += static_cast<int>((call.end - call.start) * 2);
  }
  glActiveTexture(GL_TEXTURE0);
  // The depth mask also holds back glClear, so leaving it off would keep a later clear from
  // resetting depth.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace kelvard::gl
