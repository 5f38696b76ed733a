/*
 * Draws the sun's shadow map and hands it to shaders. `render` fits a box around the near part of
 * the view as the sun sees it, keeps the still casters in one depth map, copies that into a second
 * and adds the moving casters there. `drawCasters` serves both passes. `apply` then gives a
 * program the second map with the matrix and texel sizes that `render` worked out, so switching it
 * on needs a `render` that has returned true.
 */
#include "platform/render/gl/passes.h"

#include <glm/gtc/matrix_transform.hpp>

namespace kelvard::gl {
namespace {

// Metres that casters may stand beyond the shadow's sphere, toward the sun.
constexpr float kCasterReach = 80;

}  // namespace

void SunShadow::DepthMap::make(int side) {
  depth = makeTexture();
  glBindTexture(GL_TEXTURE_2D, depth.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler tells whether a reference depth is at or before the
  // stored one, instead of returning the depth itself.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  framebuffer = makeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth.get(), 0);
}

bool SunShadow::render(const View& view, const Atmosphere& atmosphere, float distance, int side, GpuAssets& assets,
                       const StaticBatches& statics, const MovingGroups& moving, SceneGatherer& gatherer,
                       Program& program, DrawCounts& counts) {
  const Vec3 toSun = atmosphere.sun.direction();
  // A height of 0.03 is a sun about 1.7 degrees above the horizon. Leaving here, ahead of the
  // first GL call, changes no state.
  if (side <= 0 || distance <= 0 || atmosphere.sun.intensity <= 0 || toSun.y < 0.03f) return false;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (side != side_) {
    side_ = side;
    still_.make(side);
    whole_.make(side);
    // Fresh textures hold no casters yet, so the old placement is forgotten to force a full
    // drawing.
    placed_.reset();
  }

  // A sphere around the stretch of view keeps its size however the view turns. The map moves in steps of whole
  // texels, a sixteenth of its width, and is that much larger, so that the still casters are drawn again only when it
  // steps and no edge crawls.
  const float sphere = std::ceil(distance * 0.6f);
  const int stepTexels = std::max(side / 16, 1);
  // With a distance of 100 and a side of 2048, the sphere is 60, a step 128 texels and the radius
  // 60 / 0.875 = 68.57. A step is then 8.57 m, just the margin by which rounding can shift the
  // middle.
  const float radius = sphere / (1 - 2.0f * static_cast<float>(stepTexels) / static_cast<float>(side));
  texel_ = 2 * radius / static_cast<float>(side);
  const float step = texel_ * static_cast<float>(stepTexels);
  // At a distance of 100 the sphere reaches from 15 m behind the camera to 105 m ahead.
  const Vec3 middle = view.position + (view.rotation * kForward) * (distance * 0.45f);
  // Looking almost straight down, the up axis would be nearly parallel to the gaze and fix no
  // rotation.
  const Quat facing = lookRotation(-toSun, std::abs(toSun.y) > 0.99f ? kForward : kUp);
  const Vec3 local = glm::floor(inverted(facing) * middle / step) * step;
  const Mat4 lightView = glm::translate(glm::mat4_cast(inverted(facing)), -(facing * local));
  // The light looks away from the sun, so casters nearer to it have negative depth; only the near
  // plane is pushed out for them.
  const Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - kCasterReach, radius);
  const Mat4 toClip = projection * lightView;
  // Clip space runs from -1 to 1 and texture coordinates and depth from 0 to 1: halving, then
  // adding 0.5, turns -1 into 0.
  const Mat4 bias = glm::translate(Mat4(1), Vec3(0.5f)) * glm::scale(Mat4(1), Vec3(0.5f));
  worldToMap_ = bias * toClip;

  View shadowView = view;
  shadowView.viewProjection = toClip;
  glViewport(0, 0, side, side);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes stored depths away from the light, more on slopes, so that lit surfaces do not shadow
  // themselves.
  glPolygonOffset(1.5f, 3);
  program.use();
  program.set("uViewProjection", toClip);

  // Whatever changes the still map has to be part of this comparison, or an outdated map would be
  // kept.
  const Placement placement{local, toSun, radius, view.mask.bits, statics.revision()};
  if (placement != placed_) {
    placed_ = placement;
    glBindFramebuffer(GL_FRAMEBUFFER, still_.framebuffer.get());
    glClear(GL_DEPTH_BUFFER_BIT);
    drawCasters(shadowView, SceneGatherer::Casters::Still, assets, statics, moving, gatherer, counts);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, still_.framebuffer.get());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, whole_.framebuffer.get());
  // Covers every texel, so `whole_` needs no clearing. GL copies depth only with GL_NEAREST, and
  // both maps share one format and size.
  glBlitFramebuffer(0, 0, side, side, 0, 0, side, side, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, whole_.framebuffer.get());
  drawCasters(shadowView, SceneGatherer::Casters::Moving, assets, statics, moving, gatherer, counts);

  // The offset, framebuffer and viewport are put back; depth, culling and blending stay as set
  // above.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  return true;
}

void SunShadow::drawCasters(const View& view, SceneGatherer::Casters casters, GpuAssets& assets,
                            const StaticBatches& statics, const MovingGroups& moving, SceneGatherer& gatherer,
                            DrawCounts& counts) {
  gatherer.gather(view, assets, statics, moving, casters);
  gatherer.groupRuns(assets);
  for (const DrawRun& run : gatherer.opaqueRuns()) {
    glBindVertexArray(run.first->mesh->array.get());
    // The draw call has no parameter for a first instance, so the run's offset is set before it.
    assets.pointInstances(run.instanceOffset);
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(run.first->indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(run.first->firstIndex * sizeof(uint32_t)), run.instanceCount);
    ++counts.drawCalls;
    counts.shadowTriangles += static_cast<int>(run.first->indexCount / 3) * run.instanceCount;
  }
}

void SunShadow::apply(Program& program, bool on) const {
  program.set("uShadowed", on ? 1 : 0);
  program.set("uShadowMap", 1);
  glActiveTexture(GL_TEXTURE1);
  // Texture unit 1 is kept for the shadow; unit 0 is made active again for the texture calls that
  // follow.
  glBindTexture(GL_TEXTURE_2D, on ? whole_.depth.get() : 0);
  glActiveTexture(GL_TEXTURE0);
  if (!on) return;
  program.set("uShadowMatrix", worldToMap_);
  program.set("uShadowTexel", texel_);
  program.set("uShadowStep", 1.0f / static_cast<float>(side_));
}

}  // namespace kelvard::gl
