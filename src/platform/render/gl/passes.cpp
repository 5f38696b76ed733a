/*
 * Turns the scene's state into the lights, the sun's shadow map, the sprites and the interface of
 * a picture. `SceneLight` and `ViewLights` are plain values, worked out first and then handed to a
 * program by `apply`. `SunShadow` draws the casters into a depth texture as the sun sees them, and
 * keeps the matrix with which a later program looks them up. The sprite and overlay drawers refill
 * their buffers at each draw; sprites are sorted from far to near, while the overlay keeps the
 * order of its runs.
 */
#include "platform/render/gl/passes.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/screen.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {
namespace {

// How strong the sky's light is beside the sun's, so that the shade stays cool and readable.
constexpr float kAmbientStrength = 0.42f;
constexpr float kSunStrength = 1.05f;
// Metres that casters may stand beyond the shadow's sphere, toward the sun.
constexpr float kCasterReach = 80;

// The colour is made linear before it is scaled, since light adds up only in linear values.
Vec3 light(Color color, float intensity) { return Vec3(toLinear(color)) * intensity; }

}  // namespace

SceneLight SceneLight::of(const Atmosphere& atmosphere) {
  SceneLight scene;
  scene.sunDirection = atmosphere.sun.direction();
  // Below the horizon the sun no longer lights the ground from beneath.
  const float height = std::clamp(scene.sunDirection.y * 8, 0.0f, 1.0f);
  // The height factor reaches 1 at y = 0.125, so the sun fades rather than vanishes: y = 0.05
  // leaves 0.4 of its strength.
  scene.sun = light(atmosphere.sun.color, atmosphere.sun.intensity * kSunStrength * height);
  scene.skyAmbient = light(atmosphere.ambient.sky, atmosphere.ambient.intensity * kAmbientStrength);
  scene.groundAmbient = light(atmosphere.ambient.ground, atmosphere.ambient.intensity * kAmbientStrength);
  const Fog& fog = atmosphere.fog;
  // Fog with no colour of its own takes the horizon's, so that far things fade into the sky behind
  // them.
  scene.fogColor = Vec3(toLinear(fog.color.value_or(atmosphere.sky.horizon)));
  scene.skyZenith = Vec3(toLinear(atmosphere.sky.zenith));
  // A density of 0 stands for fog that is switched off, so the program needs no other flag for it.
  scene.fogDensity = fog.enabled ? std::max(fog.density, 0.0f) : 0;
  scene.fogSquared = fog.mode == Fog::Mode::ExponentialSquared;
  return scene;
}

void SceneLight::apply(Program& program, const Vec3& cameraPosition) const {
  program.set("uCameraPosition", cameraPosition);
  program.set("uSunDirection", sunDirection);
  program.set("uSunLight", sun);
  program.set("uSkyLight", skyAmbient);
  program.set("uGroundLight", groundAmbient);
  program.set("uFogColor", fogColor);
  program.set("uSkyZenith", skyZenith);
  program.set("uFogDensity", fogDensity);
  program.set("uFogSquared", fogSquared ? 1 : 0);
}

// Scores each light that shines, is in the mask and meets the view, and keeps the best, strongest
// first. The score falls with the distance from the edge of the light's range: brightness 2 and
// range 10 give 20 to a view inside the range, but 20 / 21 = 0.95 from 30 metres away.
ViewLights ViewLights::choose(const View& view, int most) {
  struct Candidate {
    const Light* light;
    float score;
  };
  std::vector<Candidate> candidates;
  const Frustum frustum = view.frustum();
  Light::running().forEach([&](Light& light) {
    const float brightness = light.brightness();
    const Vec3 place = light.object().position();
    if (brightness <= 0 || light.range <= 0 || !view.mask.has(light.object().layer())) return;
    if (!frustum.meets(place, light.range)) return;
    const float away = std::max(distance(place, view.position) - light.range, 0.0f);
    candidates.push_back({&light, brightness * light.range / (1 + away)});
  });
  // The clamp keeps the count within the fixed arrays filled below, and turns a negative `most`
  // into no lights.
  const auto chosen = std::min<size_t>(candidates.size(), std::clamp(most, 0, kMost));
  std::partial_sort(candidates.begin(), candidates.begin() + chosen, candidates.end(),
                    [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
  ViewLights lights;
  for (size_t i = 0; i < chosen; ++i) {
    const Light& light = *candidates[i].light;
    lights.places[i] = Vec4(light.object().position(), light.range);
    // Holds the cosine of half the cone, so 60 degrees give cos 30 = 0.87. No cosine is as low as
    // -2, which marks a light that shines all round; the cap at 179 degrees keeps a real cone's
    // value above 0.
    const float cone = light.spotAngle > 0 ? std::cos(toRadians(std::min(light.spotAngle, 179.0f)) / 2) : -2;
    lights.colors[i] = Vec4(Vec3(toLinear(light.color)) * light.brightness(), cone);
    lights.axes[i] = light.object().forward();
  }
  lights.count = static_cast<int>(chosen);
  return lights;
}

void ViewLights::apply(Program& program) const {
  program.set("uLightCount", count);
  program.set("uLightPlaces", places, kMost);
  program.set("uLightColors", colors, kMost);
  program.set("uLightAxes", axes, kMost);
}

// Returns false before touching any GL state when there is no shadow to draw. That includes a sun
// lower than 0.03, where shadows would be over 30 times as long as their casters are high.
bool SunShadow::render(const View& view, const Atmosphere& atmosphere, float distance, int side, GpuAssets& assets,
                       const StaticBatches& statics, const MovingGroups& moving, SceneGatherer& gatherer,
                       Program& program, DrawCounts& counts) {
  const Vec3 toSun = atmosphere.sun.direction();
  if (side <= 0 || distance <= 0 || atmosphere.sun.intensity <= 0 || toSun.y < 0.03f) return false;
  // The framebuffer is asked for before the set-up below binds another, so that the caller's can
  // be put back at the end.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // The texture and its framebuffer are kept from call to call and made anew only for another
  // size.
  if (side != side_) {
    side_ = side;
    depth_ = makeTexture();
    glBindTexture(GL_TEXTURE_2D, depth_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a lookup returns how much of the spot is lit instead of a depth. OpenGL
    // ES also needs it here, as a depth texture may not be filtered linearly without it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    framebuffer_ = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_.get(), 0);
  }

  // A sphere around the stretch of view keeps its size however the view turns.
  const float radius = std::ceil(distance * 0.6f);
  // For a distance of 50 the radius is 30 and the middle lies 22.5 ahead, so the sphere reaches
  // from 7.5 behind the eye to 52.5 in front.
  const Vec3 middle = view.position + (view.rotation * kForward) * (distance * 0.45f);
  // With the sun almost overhead, up runs along the line of sight and cannot fix the roll, so
  // forward takes its place.
  const Quat facing = lookRotation(-toSun, std::abs(toSun.y) > 0.99f ? kForward : kUp);
  texel_ = 2 * radius / static_cast<float>(side);
  // The middle moves across the map in whole texels only, or shadow edges would shimmer as the
  // view moves. A radius of 30 on a side of 2048 makes steps of about 0.03 metres. Depth needs no
  // such steps.
  Vec3 local = inverted(facing) * middle;
  local.x = std::floor(local.x / texel_) * texel_;
  local.y = std::floor(local.y / texel_) * texel_;
  const Mat4 lightView = glm::translate(glm::mat4_cast(inverted(facing)), -(facing * local));
  // The near plane lies behind the middle, toward the sun: with a radius of 30 the box runs from
  // -110 to 30.
  const Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - kCasterReach, radius);
  const Mat4 toClip = projection * lightView;
  // Clip space runs from -1 to 1 but texture coordinates and stored depths from 0 to 1, so values
  // are halved and then moved by 0.5.
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  worldToMap_ = bias * toClip;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
  glViewport(0, 0, side, side);
  // Clearing obeys the depth mask, so writing must be on before the clear.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both sides of a triangle are drawn, so that a thin sheet casts a shadow whichever side faces
  // the sun.
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the sun, more so on slopes, so that lit surfaces do not
  // shadow themselves.
  glPolygonOffset(1.5f, 3);

  // Only the matrix becomes the sun's; the copy keeps the camera's position, rotation and mask.
  View shadowView = view;
  shadowView.viewProjection = toClip;
  gatherer.gather(shadowView, assets, statics, moving, true);
  gatherer.groupRuns(assets);
  program.use();
  program.set("uViewProjection", toClip);
  for (const DrawRun& run : gatherer.opaqueRuns()) {
    glBindVertexArray(run.first->mesh->array.get());
    // Instanced drawing in OpenGL ES 3.0 always starts at instance 0, so each run moves the
    // attributes to its own first instance. This changes the vertex array bound just above, so it
    // has to come after that.
    assets.pointInstances(run.instanceOffset);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.first->indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(run.first->firstIndex * sizeof(uint32_t)), run.instanceCount);
    ++counts.drawCalls;
    counts.shadowTriangles += static_cast<int>(run.first->indexCount / 3) * run.instanceCount;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  // Framebuffer and viewport return to the caller's, while the depth test stays on and culling
  // stays off.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return true;
}

// Pass `on` only after a `render` that returned true, as the matrix, texel and map are the ones it
// left. The map sits on texture unit 1, and unit 0 is made active again because later passes bind
// their textures without choosing a unit.
void SunShadow::apply(Program& program, bool on) const {
  program.set("uShadowed", on ? 1 : 0);
  program.set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, on ? depth_.get() : 0);
  glActiveTexture(GL_TEXTURE0);
  if (!on) return;
  program.set("uShadowMatrix", worldToMap_);
  program.set("uShadowTexel", texel_);
  // One texel in the map's own 0 to 1 coordinates, whereas `texel_` is its width in metres.
  program.set("uShadowStep", 1.0f / static_cast<float>(side_));
}

SpriteDrawer::SpriteDrawer() : vertexBuffer_(makeBuffer()), indexBuffer_(makeBuffer()), array_(makeVertexArray()) {
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  // Binding the index buffer while the vertex array is bound stores it there, so `draw` need not
  // bind it again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
  constexpr GLsizei stride = sizeof(SpriteVertex);
  for (int place = 0; place < 4; ++place) glEnableVertexAttribArray(place);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(SpriteVertex, look)));
}

// Gathers the quads anew from particles, trails and the halos of lights, in that order and each by
// its layer. Nothing is sorted yet.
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
    // The cap limits how far a very bright light can whiten its halo.
    const float brightness = std::min(light.brightness(), 1.5f);
    if (brightness <= 0) return;
    const float half = light.halo / 2;
    const Color color{light.color.r * brightness, light.color.g * brightness, light.color.b * brightness, 1};
    // Having no texture, a halo is drawn with the soft dot.
    quads_.push_back(SpriteQuad::around(light.object().position(), right * half, up * half, color, {nullptr, 1}));
  });
}

void SpriteDrawer::draw(const View& view, const SceneLight& light, GpuAssets& assets, Program& program,
                        DrawCounts& counts) {
  collect(view);
  if (quads_.empty()) return;
  const Vec3 forward = view.rotation * kForward;
  const auto depthOf = [&](const SpriteQuad& quad) {
    // Depth is taken at the midpoint of two opposite corners and along the view's direction, not
    // as the distance from the eye.
    return dot((quad.corners[0] + quad.corners[2]) * 0.5f - view.position, forward);
  };
  // Blending needs the farthest first. The stable sort keeps quads of equal depth in the order
  // they were gathered, so they do not swap places between pictures.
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
    // Two triangles share the diagonal from corner 0 to 2; the second quad starts at vertex 4 and
    // gives 4, 5, 6, 4, 6, 7.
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
  // The source is added whole and its alpha only dims what lies behind: alpha 0 adds pure glow,
  // alpha 1 covers, and 0.25 keeps three quarters of the background. One blend mode thus serves
  // glowing and solid sprites in a single sorted list.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Sprites write no depth, or a near one's transparent edges could hide sprites drawn after it.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  const auto textureOf = [&](const SpriteQuad& quad) {
    // Both a null pointer and an empty asset behind it lead to the soft dot.
    return quad.look.texture && *quad.look.texture ? assets.texture(*quad.look.texture, GpuAssets::Filter::Mipmapped)
                                                   : assets.softDot();
  };
  // Only neighbours with the same texture share a draw call, since gathering others would break
  // the order by depth: textures A, A, B, A take three calls. Each quad has 6 indices, so a run
  // from quad 2 starts at index 12, byte 48.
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
  // Depth writing has to come back on, or the next clear of the depth buffer would do nothing.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

OverlayDrawer::OverlayDrawer() : vertexBuffer_(makeBuffer()), indexBuffer_(makeBuffer()), array_(makeVertexArray()) {
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  // The index buffer becomes part of the vertex array here, and the index upload in `draw` relies
  // on that.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_.get());
  constexpr GLsizei stride = sizeof(OverlayVertex);
  for (int place = 0; place < 3; ++place) glEnableVertexAttribArray(place);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
}

// With no runs it returns before any GL state changes. Otherwise the order of the runs alone
// decides what lies on top, as there is no depth test.
void OverlayDrawer::draw(const Overlay& overlay, Resolution size, GpuAssets& assets, Program& program,
                         DrawCounts& counts) {
  if (overlay.runs().empty()) return;
  glBindVertexArray(array_.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.vertices().size() * sizeof(OverlayVertex)),
               overlay.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(overlay.indices().size() * sizeof(uint32_t)),
               overlay.indices().data(), GL_STREAM_DRAW);
  // The interface is laid out at the display's size, which a window may draw at a finer one.
  const Vec2 laidOut = screenSize();
  // A layout 800 wide drawn 1600 wide gives a scale of 2. Only the clips need it, because vertices
  // stay in layout units and the program gets the layout's size.
  const Vec2 scale = Vec2(size.width, size.height) / laidOut;
  program.use();
  program.set("uScreen", laidOut);
  program.set("uTexture", 0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Colour is weighted by alpha, but alpha itself is added whole, so that a half-clear panel over
  // an opaque picture leaves it opaque: 0.5 + 1 * 0.5 = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Overlay::Run& run : overlay.runs()) {
    if (run.indexCount == 0) continue;
    if (run.clip) {
      const Rect& clip = *run.clip;
      glEnable(GL_SCISSOR_TEST);
      // The scissor's origin is the bottom left, so the clip's lower edge is measured up from the
      // bottom. Widths and heights below 0 become 0, which hides the run.
      glScissor(roundToInt(clip.x * scale.x), roundToInt(size.height - (clip.y + clip.height) * scale.y),
                std::max(roundToInt(clip.width * scale.x), 0), std::max(roundToInt(clip.height * scale.y), 0));
    } else {
      // The run before may have left its clip on.
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, assets.texture(run.texture, GpuAssets::Filter::Plain));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(run.firstIndex * sizeof(uint32_t)));
    ++counts.drawCalls;
    counts.triangles += static_cast<int>(run.indexCount / 3);
  }
  // A scissor left on would also crop later clears and draws.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
}

}  // namespace kelvard::gl
