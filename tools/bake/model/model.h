#pragma once

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Everything here is in game space: left-handed, +Y up, +Z forward, metres.
namespace kelvard::baking {

struct Vertex {
  glm::vec3 position{0};
  glm::vec3 normal{0};
  glm::vec2 uv{0};
  glm::vec4 color{1};  ///< Linear.
};

/// A triangle or a convex quad. The cross product of its first two edges points outwards.
struct Face {
  std::array<Vertex, 4> vertices;
  int count = 0;

  std::span<Vertex> corners() { return {vertices.data(), static_cast<size_t>(count)}; }
  std::span<const Vertex> corners() const { return {vertices.data(), static_cast<size_t>(count)}; }
  /// The outward direction, as long as the face is large.
  glm::vec3 areaVector() const;
  glm::vec3 centre() const;
  void flip();
};
using Faces = std::vector<Face>;

struct Bounds {
  glm::vec3 low{std::numeric_limits<float>::max()};
  glm::vec3 high{std::numeric_limits<float>::lowest()};

  void add(glm::vec3 point) { low = glm::min(low, point), high = glm::max(high, point); }
  void add(const Faces& faces);
  glm::vec3 centre() const { return (low + high) / 2.0f; }
  glm::vec3 size() const { return high - low; }
};

/// Moves positions and normals; a reflection leaves the faces pointing outwards.
void transformFaces(Faces& faces, const glm::mat4& matrix);

struct Material {
  enum class Alpha { kOpaque, kMask, kBlend };

  std::string name;
  std::string texture;  ///< Below textures/, without extension; empty for none.
  glm::vec4 color{1};   ///< Linear.
  glm::vec3 emissive{0};
  float roughness = 0.9f;
  float metallic = 0;
  Alpha alpha = Alpha::kOpaque;
  bool doubleSided = false;
};

struct Transform {
  glm::vec3 position{0};
  glm::quat rotation{1, 0, 0, 0};
  glm::vec3 scale{1};

  glm::mat4 matrix() const;
};
/// The local transform of each node of a model.
using Pose = std::vector<Transform>;

struct Node {
  std::string name;
  int parent = -1;  ///< Always a lower index; -1 at the top.
  Transform rest;
  /// The scale and reflection that the recipe gave the node. They go into its shapes, so that nodes stay unscaled.
  glm::mat4 shaping{1};
  std::map<int, Faces> meshes;  ///< By material index.
  std::map<int, Faces> far;     ///< The cheaper stand-in for views from afar, by the same material indices.
  std::string tag;
  std::string layer;
  bool collides = false;
  bool visible = true;
  bool guide = false;  ///< Only a target for `reach`; left out of the file.
};

struct Clip {
  std::string name;
  float length = 1;          ///< Seconds.
  std::vector<Pose> frames;  ///< Evenly spaced; the first at the start, the last at the end.
  int root = -1;             ///< If set, the clip leaves all nodes outside this one's branch alone.
};

struct Model {
  std::vector<Node> nodes;
  std::vector<Material> materials;
  std::vector<Clip> clips;
  float farFrom = 0;  ///< Metres beyond which the nodes' `far` meshes stand in; 0 for none.

  /// The latest node of that name.
  std::optional<int> findNode(std::string_view name) const;
  bool isWithin(int node, int branch) const;
  Pose restPose() const;
  /// From a node's space to the model's.
  glm::mat4 toModel(int node, const Pose& pose) const;
  glm::mat4 toModel(int node) const;
};

}  // namespace kelvard::baking
