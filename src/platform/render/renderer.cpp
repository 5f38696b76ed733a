/*
 * Draws one picture by running every camera through the same passes and then laying the interface
 * over the result. `Renderer` hands the work to `Parts`, which lives from picture to picture and
 * holds the GPU copies, compiled programs, batches and scratch lists. For each picture the batches
 * are brought up to date first, then the cameras draw in depth order, sharing one sun shadow. When
 * the quality level scales the world down, all cameras draw into a smaller framebuffer that is
 * stretched onto the caller's before the overlay. The passes share OpenGL state, so their order
 * and the state they put back matter.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/render/camera.h"
#include "platform/render/gl/passes.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/screen.h"
#include "platform/render/terrain.h"
#include "platform/scene/application.h"
#include "platform/scene/scene_object.h"

namespace kelvard {

using namespace gl;

namespace {

constexpr int kSweepEvery = 600;  // pictures between looks for GPU copies whose assets have gone

// Keeps the tangent in the projection finite and above zero: 0 degrees becomes 1, and 180 becomes
// 170.
float usableFieldOfView(float degrees) { return toRadians(std::clamp(degrees, 1.0f, 170.0f)); }

}  // namespace

struct Renderer::Parts {
  GpuAssets assets;
  StaticBatches statics;
  MovingGroups moving;
  SceneGatherer gatherer;
  SunShadow shadow;
  SpriteDrawer sprites;
  OverlayDrawer overlayDrawer;
  Overlay overlay;
  // Bound for the sky, whose triangle reads no vertex attributes.
  VertexArray empty = makeVertexArray();
  std::map<std::string, std::unique_ptr<Program>> programs;
  DrawCounts counts;
  int64_t pictures = 0;
  std::vector<const Camera*> cameras;  // this picture's, in the order they draw
  std::vector<ViewLights::Candidate> lightCandidates;
  // Where the world is drawn when the quality level draws it at fewer pixels than the screen has.
  Framebuffer smallFramebuffer;
  Renderbuffer smallColor, smallDepth;
  Resolution smallSize{0, 0};

  /// Binds a framebuffer of `size` for the world.
  void bindSmall(Resolution size);

  // Compiles a program on first use and keeps it. On a later call only `key` is looked at, so it
  // must name everything that changes the source. The programs sit behind pointers in a map, so a
  // returned reference stays good while others are added.
  Program& program(const std::string& key, std::string (*vertex)(), const std::string& fragment) {
    auto& slot = programs[key];
    if (!slot) slot = std::make_unique<Program>(key, vertex(), fragment);
    return *slot;
  }
  // With 4 taps and a cutout the key is "mesh 4 true", but the shader gets `CUTOUT 1`: a bool
  // would be formatted as a word, which the preprocessor could not use as a number.
  Program& meshProgram(int taps, bool cutout) {
    return program(
        fmt::format("mesh {} {}", taps, cutout), shaders::meshVertex,
        shaders::meshFragment(fmt::format("#define SHADOW_TAPS {}\n#define CUTOUT {}\n", taps, int{cutout})));
  }
  Program& skyProgram(int octaves) {
    return program(fmt::format("sky {}", octaves), shaders::skyVertex,
                   shaders::skyFragment(fmt::format("#define CLOUD_OCTAVES {}\n", octaves)));
  }

  void drawCamera(const Camera& camera, Resolution size, const QualitySettings& quality, bool& shadowed);
  View viewOf(const Camera& camera, Resolution size, const QualitySettings& quality) const;
  void clear(const Camera& camera);
  /// Those of `runs` that `wanted` picks.
  template <class Pick>
  void drawRuns(const std::vector<DrawRun>& runs, Program& program, Pick&& wanted);
  void drawSky(const View& view, const QualitySettings& quality);
};

Renderer::Renderer() {
  // Must come before `Parts` is made, because its members already create OpenGL objects.
  requireContext();
  parts_ = std::make_unique<Parts>();
}

Renderer::~Renderer() = default;

DrawCounts Renderer::counts() const { return parts_->counts; }

void Renderer::draw(Resolution size) {
  Parts& parts = *parts_;
  parts.counts = {};
  const QualitySettings& quality = kQualityLevels[graphics().qualityLevel()];
  GLint screen = 0;
  // Remembered before `bindSmall` replaces the binding, since the finished world has to go back to
  // this framebuffer.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
  // A 1280x720 picture at a scale of 0.75 draws its world at 960x540. The lower bound of 1 keeps a
  // tiny window from asking for an empty framebuffer.
  const Resolution worldSize{std::max(roundToInt(static_cast<float>(size.width) * quality.renderScale), 1),
                             std::max(roundToInt(static_cast<float>(size.height) * quality.renderScale), 1)};
  if (worldSize != size) parts.bindSmall(worldSize);
  glViewport(0, 0, worldSize.width, worldSize.height);
  glDepthMask(GL_TRUE);
  parts.statics.update(&application());

  std::vector<const Camera*>& cameras = parts.cameras;
  cameras.clear();
  Camera::running().forEach([&](Camera& camera) { cameras.push_back(&camera); });
  // Stable, so cameras of equal depth keep their listed order instead of trading places between
  // pictures.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  // Moving figures are merged once for all cameras, in the detail that the first view of the world sees them with.
  const auto world = std::ranges::find_if(cameras, [](const Camera* c) { return c->clear != Camera::Clear::Depth; });
  // If no camera draws the world, a default `View` stands in.
  parts.moving.update(parts.statics, world == cameras.end() ? View() : parts.viewOf(**world, worldSize, quality));
  // Clearing is otherwise left to the cameras, so without one the last picture would show through.
  if (cameras.empty()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  bool shadowed = false;
  for (const Camera* camera : cameras) parts.drawCamera(*camera, worldSize, quality, shadowed);
  if (worldSize != size) {
    // Only the drawing side moves to the caller's framebuffer; the small one stays bound for
    // reading, as the copy needs.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(screen));
    glBlitFramebuffer(0, 0, worldSize.width, worldSize.height, 0, 0, size.width, size.height, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    glViewport(0, 0, size.width, size.height);
  }

  // The overlay comes after the enlargement and at full size, so the interface stays sharp at any
  // render scale.
  parts.overlay.clear();
  if (graphics().paintOverlay) graphics().paintOverlay(parts.overlay);
  parts.overlayDrawer.draw(parts.overlay, size, parts.assets,
                           parts.program("overlay", shaders::overlayVertex, shaders::overlayFragment()), parts.counts);
  glBindVertexArray(0);
  if (++parts.pictures % kSweepEvery == 0) parts.assets.sweep();
}

void Renderer::Parts::bindSmall(Resolution size) {
  // Storage is made anew only when the size changes; otherwise the call just binds.
  if (size != smallSize) {
    smallSize = size;
    smallFramebuffer = makeFramebuffer();
    smallColor = makeRenderbuffer();
    smallDepth = makeRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, smallColor.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.width, size.height);
    glBindRenderbuffer(GL_RENDERBUFFER, smallDepth.get());
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.width, size.height);
    glBindFramebuffer(GL_FRAMEBUFFER, smallFramebuffer.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, smallColor.get());
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, smallDepth.get());
  }
  glBindFramebuffer(GL_FRAMEBUFFER, smallFramebuffer.get());
}

View Renderer::Parts::viewOf(const Camera& camera, Resolution size, const QualitySettings& quality) const {
  const SceneObject& object = camera.object();
  Quat rotation = object.rotation();
  // The shake turns the pictures of the cameras at and below it, the held gun's with the main one's; their
  // transforms, and so the aim, stay put.
  if (const Ref<CameraShaker> shaker = CameraShaker::current(); shaker && object.isInside(shaker->object())) {
    // Multiplied on the right, so the shake turns about the camera's own axes.
    rotation = rotation * fromEuler(shaker->turn());
  }
  const float aspect = static_cast<float>(size.width) / static_cast<float>(std::max(size.height, 1));
  const float nearClip = std::max(camera.nearClip, 0.001f);
  // The far plane lies at least twice as far as the near one, so the depth range is never empty or
  // reversed: near 0.3 with far 0.1 gives a far plane at 0.6.
  const Mat4 projection = glm::perspectiveLH_NO(usableFieldOfView(camera.fieldOfView), aspect, nearClip,
                                                std::max(camera.farClip, nearClip * 2));
  // The inverse of the camera's placement: points are first shifted by its position, then turned
  // back. The object's scale plays no part.
  const Mat4 view = glm::translate(glm::mat4_cast(inverted(rotation)), -object.position());
  return {object.position(),
          rotation,
          projection * view,
          camera.cullingMask,
          quality.distanceScale,
          quality.grassShare,
          detailScaleOf(camera.fieldOfView)};
}

// `glClear` obeys the depth mask and the scissor box, so both are reset first. `Sky` leaves the
// colour alone because `drawSky` later fills what the solid meshes leave open; `Depth` keeps the
// picture of the cameras before it.
void Renderer::Parts::clear(const Camera& camera) {
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  switch (camera.clear) {
    case Camera::Clear::Sky: glClear(GL_DEPTH_BUFFER_BIT); break;
    case Camera::Clear::Color: {
      const Color background = camera.background;
      glClearColor(background.r, background.g, background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case Camera::Clear::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
  }
}

void Renderer::Parts::drawCamera(const Camera& camera, Resolution size, const QualitySettings& quality,
                                 bool& shadowed) {
  const View view = viewOf(camera, size, quality);
  const Atmosphere& air = atmosphere();
  // The first camera that draws the world sets the shadow; those drawn over it, such as the held weapon's, share it.
  if (!shadowed && camera.clear != Camera::Clear::Depth && graphics().shadows) {
    const float reach = graphics().shadowDistance.value_or(quality.shadowDistance);
    // If this returns false, the next camera that clears to `Sky` or `Color` tries again.
    shadowed = shadow.render(view, air, reach, quality.shadowMapSide, assets, statics, moving, gatherer,
                             program("shadow", shaders::shadowVertex, shaders::shadowFragment()), counts);
  }
  clear(camera);

  gatherer.gather(view, assets, statics, moving);
  gatherer.groupRuns(assets);
  const SceneLight light = SceneLight::of(air);
  const ViewLights lights = ViewLights::choose(view, quality.lights, lightCandidates);
  const Ref<Terrain> terrain = Terrain::active();
  // Without a terrain the distance is so large that textures practically never lose detail.
  const float textureDistance = terrain ? std::max(terrain->textureDistance * view.distanceScale, 1.0f) : 1e6f;
  // Uniforms belong to a program, so each mesh program needs its own set before `drawRuns`.
  const auto prepare = [&](Program& mesh) -> Program& {
    mesh.use();
    mesh.set("uViewProjection", view.viewProjection);
    mesh.set("uTexture", 0);
    // Wrapped each hour, as a float grows too coarse for smooth motion at large values: 3725
    // seconds become 125.
    mesh.set("uTime", static_cast<float>(std::fmod(clocks().game, 3600.0)));
    mesh.set("uTextureDistance", textureDistance);
    light.apply(mesh, view.position);
    lights.apply(mesh);
    shadow.apply(mesh, shadowed);
    return mesh;
  };
  const auto isCutout = [](const DrawRun& run) { return run.first->look.blend == Material::Blend::Cutout; };
  const auto& opaque = gatherer.opaqueRuns();

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  Program& solid = prepare(meshProgram(quality.shadowTaps, false));
  drawRuns(opaque, solid, [&](const DrawRun& run) { return !isCutout(run); });
  // The cutout program is compiled and set up only once something needs it.
  if (std::ranges::any_of(opaque, isCutout)) drawRuns(opaque, prepare(meshProgram(quality.shadowTaps, true)), isCutout);
  // After the solid meshes, so that the depth test spares the sky's shader the pixels they cover.
  if (camera.clear == Camera::Clear::Sky) drawSky(view, quality);
  sprites.draw(view, light, assets,
               program("sprite", shaders::spriteVertex, shaders::spriteFragment(SpriteDrawer::kTextures)), counts);
  // The sprites draw with a program of their own, so the mesh program has to be made current
  // again.
  prepare(solid);
  // Blended surfaces are still hidden by solid ones but write no depth, so they do not cut each
  // other off. Writing is switched on again afterwards for whatever draws next.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  drawRuns(gatherer.blendedRuns(), solid, [](const DrawRun&) { return true; });
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

template <class Pick>
void Renderer::Parts::drawRuns(const std::vector<DrawRun>& runs, Program& program, Pick&& wanted) {
  // Expects `program` to be in use with its per-view uniforms set; only what differs between looks
  // is set here.
  for (const DrawRun& run : runs) {
    if (!wanted(run)) continue;
    const DrawItem& item = *run.first;
    const Look& look = item.look;
    glBindVertexArray(item.mesh->array.get());
    // Attribute pointers are stored in the bound vertex array, so this must follow its binding.
    // OpenGL ES 3.0 has no draw call that takes a first instance, hence the moved pointers.
    assets.pointInstances(run.instanceOffset);
    glBindTexture(GL_TEXTURE_2D, assets.texture(look.textureAsset, GpuAssets::Filter::Mipmapped));
    program.set("uTextureOffset", look.textureOffset);
    program.set("uEmission", look.emission);
    program.set("uRoughness", look.roughness);
    program.set("uMetallic", look.metallic);
    program.set("uShading", static_cast<int>(look.shading));
    program.set("uBlend", static_cast<int>(look.blend));
    if (look.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
    }
    // Mirroring reverses the winding of the triangles, so the other side counts as the front.
    glFrontFace(look.mirrored ? GL_CCW : GL_CW);
    if (look.blend == Material::Blend::Additive) {
      glBlendFunc(GL_ONE, GL_ONE);
    } else {
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // The index offset is in bytes: a first index of 300 starts at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(item.firstIndex * sizeof(uint32_t)), run.instanceCount);
    ++counts.drawCalls;
    // 36 indices drawn 10 times count as 120 triangles.
    counts.triangles += static_cast<int>(item.indexCount / 3) * run.instanceCount;
  }
}

void Renderer::Parts::drawSky(const View& view, const QualitySettings& quality) {
  const Atmosphere& air = atmosphere();
  Program& sky = skyProgram(quality.cloudOctaves);
  sky.use();
  // Only the turn of the view matters to the sky, which lies infinitely far.
  const Mat4 turnOnly = view.viewProjection * glm::translate(Mat4(1), view.position);
  sky.set("uClipToWorld", glm::inverse(turnOnly));
  const auto screen = [](Color color) { return Vec3(color.r, color.g, color.b); };
  sky.set("uZenith", screen(air.sky.zenith));
  sky.set("uHorizon", screen(air.sky.horizon));
  // With fog on, the sky's foot takes the fog's colour, or the horizon's if the fog has none.
  sky.set("uFoot", screen(air.fog.enabled ? air.fog.color.value_or(air.sky.horizon) : air.sky.horizon));
  sky.set("uCloudColor", screen(air.sky.cloudColor));
  sky.set("uClouds", std::clamp(air.sky.clouds, 0.0f, 1.0f));
  sky.set("uStars", std::clamp(air.sky.stars, 0.0f, 1.0f));
  sky.set("uSunDirection", air.sun.direction());
  sky.set("uSunColor", screen(air.sun.color) * std::clamp(air.sun.intensity, 0.0f, 1.5f));
  sky.set("uTime", static_cast<float>(std::fmod(clocks().game, 3600.0)));
  glBindVertexArray(empty.get());
  // Lets the sky pass where its depth equals the cleared one, which `GL_LESS` would reject.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++counts.drawCalls;
  counts.triangles += 1;
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
}

}  // namespace kelvard
