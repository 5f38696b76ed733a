#pragma once

#include <functional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/frustum.h"
#include "platform/render/gl/gpu_assets.h"
#include "platform/render/grass_field.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/layers.h"

namespace kelvard::gl {

/// Where one camera looks from, as it is drawn this frame.
struct View {
  Vec3 position;
  Quat rotation;
  Mat4 viewProjection;
  LayerMask mask;
  float distanceScale = 1;  // of every draw distance
  float grassShare = 1;     // of the terrain's grass density
  float detailScale = 1;    // of the distances at which meshes change for their stand-ins: less in a narrow view

  Frustum frustum() const { return Frustum(viewProjection); }
  /// The mesh, or its stand-in from afar, as this view sees it at that distance.
  const Asset<Mesh>& detailAt(const Asset<Mesh>& mesh, float distance) const {
    return mesh->far && distance * detailScale > mesh->farFrom ? mesh->far : mesh;
  }
};

/// How much nearer than it is a thing looks through a view of that many degrees, beside the usual view of a player.
float detailScaleOf(float fieldOfView);

/// All of a material that one draw call shares. The colour is left out: it goes with each instance or vertex.
struct Look {
  const Texture* texture = nullptr;
  Asset<Texture> textureAsset;
  Vec2 textureOffset;
  Vec3 emission;
  float roughness = 1, metallic = 0;
  Material::Blend blend = Material::Blend::Opaque;
  Material::Shading shading = Material::Shading::Lit;
  bool doubleSided = false;
  /// Drawn with a transform that turns it inside out, as a negative scale does.
  bool mirrored = false;

  static Look of(const Material& material);
  bool operator==(const Look& other) const;
  bool isBlended() const { return blend == Material::Blend::Alpha || blend == Material::Blend::Additive; }
};

/// The colour that a material shows, after any shared colour of the same name.
Vec4 tintOf(const Material& material);

/// One section of a mesh, once or many times.
struct DrawItem {
  GpuMesh* mesh = nullptr;
  const Mesh* source = nullptr;
  uint32_t firstIndex = 0, indexCount = 0;
  Look look;
  Instance instance;
  float distance = 0;  // from the camera, for sorting what blends
};

/// Draws that share a mesh section and a look.
struct DrawRun {
  const DrawItem* first;
  int instanceCount;
  size_t instanceOffset;  // bytes into the instance buffer
  float nearest;          // metres from the camera
};

/// Vertices and indices of several renderers' sections, in world space.
struct MergedMesh {
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;
  Bounds bounds;

  void clear();
};

/// What one merged mesh shares.
struct Kind {
  int layer;
  bool castsShadows;
  Look look;
  size_t triangles = 0;
};
/// Its place in `kinds`, added if new.
size_t kindOf(std::vector<Kind>& kinds, const MeshRenderer& renderer, int slot);

/// Merges what has never moved into a few large meshes, one for each patch of ground, layer and look.
class StaticBatches {
 public:
  struct Batch {
    int layer;
    bool castsShadows;
    Look look;
    Bounds bounds;
    GpuMesh mesh;
    uint32_t indexCount = 0;
  };

  /// Once a picture, before anything is gathered: takes in the running renderers and rebuilds what changed.
  void update(const void* application);
  /// Whether a batch draws this renderer.
  bool holds(const MeshRenderer& renderer) const;
  const std::vector<Batch>& batches() const { return batches_; }
  /// Raised whenever the batches are made anew.
  int64_t revision() const { return revision_; }

 private:
  using Cell = std::tuple<int, int, int>;
  struct CellHash {
    size_t operator()(const Cell& cell) const;
  };
  struct Member {
    Ref<MeshRenderer> renderer;
    const Mesh* mesh = nullptr;
    int64_t seenAt = 0;     // picture
    int64_t firstSeen = 0;  // game frame
    bool batched = false;
    bool late = false;  // in the batches after `latecomersStart_`
  };

  static Cell cellAt(Vec3 point);
  void offer(const MeshRenderer& renderer);
  bool isSettled(const Member& member) const;
  /// Of all members, or only of those that settled after the last whole rebuild.
  void rebuild(bool latecomersOnly);

  const void* application_ = nullptr;
  int64_t revision_ = 0;
  int sharedColorChanges_ = 0;
  int64_t pass_ = 0;        // pictures drawn
  int64_t firstFrame_ = 0;  // the game's frame at the first picture
  bool remake_ = false;     // a member went or changed: all is merged anew
  bool joined_ = false;     // a new member settled
  std::unordered_map<const MeshRenderer*, Member> members_;
  std::vector<Batch> batches_;
  size_t latecomersStart_ = 0;
};

/// Draws each object with many small moving parts, such as a figure, as one mesh for each look, made anew each picture.
class MovingGroups {
 public:
  /// Once a picture, after the static batches. Each object is merged with the meshes that the view sees it with.
  void update(const StaticBatches& statics, const View& view);
  bool holds(const MeshRenderer& renderer) const { return held_.contains(&renderer); }
  std::span<const StaticBatches::Batch> groups() const { return {groups_.data(), used_}; }

 private:
  void mergeObject(std::span<const std::pair<const SceneObject*, const MeshRenderer*>> parts, const View& view);

  std::vector<std::pair<const SceneObject*, const MeshRenderer*>> parts_;  // by their root
  std::unordered_set<const MeshRenderer*> held_;
  std::vector<Kind> kinds_;
  std::vector<MergedMesh> merged_;
  std::unordered_map<uint64_t, uint32_t> moved_;  // see `mergeSection`
  std::vector<StaticBatches::Batch> groups_;      // the first `used_` are this picture's
  size_t used_ = 0;
};

/// Gathers the mesh sections that a view sees, and groups them into instanced runs.
class SceneGatherer {
 public:
  /// Which meshes: all that the eye sees, or those that cast shadows, still or moving.
  enum class Casters { None, Still, Moving };

  void gather(const View& view, GpuAssets& assets, const StaticBatches& statics, const MovingGroups& moving,
              Casters casters = Casters::None);

  std::vector<DrawItem>& opaque() { return opaque_; }
  std::vector<DrawItem>& blended() { return blended_; }

  /// Groups the opaque items by mesh and look, and sorts their runs from near to far so that hidden pixels are skipped
  /// early; sorts the blended ones from far to near; and fills the instance buffer.
  void groupRuns(const GpuAssets& assets);
  const std::vector<DrawRun>& opaqueRuns() const { return opaqueRuns_; }
  const std::vector<DrawRun>& blendedRuns() const { return blendedRuns_; }

 private:
  void addRenderer(const MeshRenderer& renderer, const View& view, GpuAssets& assets, bool forShadows);
  void addGrass(const View& view, GpuAssets& assets);

  std::vector<DrawItem> opaque_, blended_;
  std::vector<DrawRun> opaqueRuns_, blendedRuns_;
  std::vector<Instance> instances_;
  std::vector<std::pair<float, const GrassField::Patch*>> nearPatches_;
};

}  // namespace kelvard::gl
