#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/display.h"
#include "platform/render/draw_counts.h"
#include "platform/render/environment.h"
#include "platform/render/gl/program.h"
#include "platform/render/gl/quality.h"
#include "platform/render/gl/scene_draw.h"
#include "platform/render/overlay.h"
#include "platform/render/sprite.h"

namespace kelvard {
class Light;
}

namespace kelvard::gl {

/// The light of the scene, as the shaders take it: linear, with the intensities applied.
struct SceneLight {
  Vec3 sunDirection;  // toward it
  Vec3 sun, skyAmbient, groundAmbient;
  Vec3 fogColor;
  Vec3 skyZenith;
  float fogDensity = 0;
  bool fogSquared = false;

  static SceneLight of(const Atmosphere& atmosphere);
  void apply(Program& program, const Vec3& cameraPosition) const;
};

/// The point and spot lights that shine on this view.
struct ViewLights {
  static constexpr int kMost = 4;

  int count = 0;
  Vec4 places[kMost], colors[kMost];
  Vec3 axes[kMost];

  struct Candidate {
    const Light* light;
    float score;
  };

  /// `candidates` is room to work in.
  static ViewLights choose(const View& view, int most, std::vector<Candidate>& candidates);
  void apply(Program& program) const;
};

/// The sun's depth map, fitted around the first stretch of a view and moved only by whole texels, so that its edges
/// do not crawl when the view turns.
class SunShadow {
 public:
  /// False where nothing casts a shadow: no sun, shadows off, or the lowest quality.
  bool render(const View& view, const Atmosphere& atmosphere, float distance, int side, GpuAssets& assets,
              const StaticBatches& statics, const MovingGroups& moving, SceneGatherer& gatherer, Program& program,
              DrawCounts& counts);
  void apply(Program& program, bool on) const;

 private:
  struct DepthMap {
    TextureName depth;
    Framebuffer framebuffer;

    void make(int side);
  };
  /// What the still casters' map depends on.
  struct Placement {
    Vec3 middle;  // in the sun's space
    Vec3 toSun;
    float radius;
    uint32_t layers;
    int64_t batches;  // their revision

    bool operator==(const Placement&) const = default;
  };

  void drawCasters(const View& view, SceneGatherer::Casters casters, GpuAssets& assets, const StaticBatches& statics,
                   const MovingGroups& moving, SceneGatherer& gatherer, DrawCounts& counts);

  DepthMap still_;  // kept while the placement holds
  DepthMap whole_;  // the still casters' depth with the moving ones drawn into it, each picture
  std::optional<Placement> placed_;
  int side_ = 0;
  Mat4 worldToMap_;
  float texel_ = 0;  // of the map, in metres
};

/// Particles, trails and the halos of lights, sorted from far to near and drawn in few calls: a call takes in a run of
/// quads with up to `kTextures` textures between them, each quad naming its own.
class SpriteDrawer {
 public:
  static constexpr int kTextures = 8;
  /// Texture units from here on hold a call's textures; those below serve the meshes.
  static constexpr int kFirstUnit = 2;

  SpriteDrawer();
  void draw(const View& view, const SceneLight& light, GpuAssets& assets, Program& program, DrawCounts& counts);

 private:
  struct SpriteVertex {
    Vec3 position;
    Vec2 uv;
    Vec4 color;
    Vec3 look;  // glow, lit, and which of its call's textures
  };
  /// Quads `[start, end)` and their textures.
  struct Call {
    size_t start = 0, end = 0;
    std::vector<GLuint> textures;
  };

  void collect(const View& view);
  /// Splits the quads, in their order, into calls, and says which texture of its call each one shows.
  void planCalls(GpuAssets& assets);
  void fillBuffers();

  std::vector<SpriteQuad> quads_;
  std::vector<int> slots_;  // of each quad
  std::vector<Call> calls_;
  std::vector<SpriteVertex> vertices_;
  std::vector<uint32_t> indices_;
  Buffer vertexBuffer_, indexBuffer_;
  VertexArray array_;
};

/// The interface, over everything.
class OverlayDrawer {
 public:
  OverlayDrawer();
  void draw(const Overlay& overlay, Resolution size, GpuAssets& assets, Program& program, DrawCounts& counts);

 private:
  Buffer vertexBuffer_, indexBuffer_;
  VertexArray array_;
};

}  // namespace kelvard::gl
