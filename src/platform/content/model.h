#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/rotation.h"

// What glTF and PNG files hold, as plain data in the game's own space.

namespace kelvard {

struct Texture {
  static constexpr std::string_view kFolder = "textures", kExtension = ".png";
  static Asset<Texture> load(const AssetSource& source);

  std::string name;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // sRGB and alpha, four bytes each, top row first
  /// Whoever changes the pixels of a texture made at run time raises this.
  int revision = 0;

  /// Both throw a `ContentError` that names the file.
  static Texture decode(std::span<const uint8_t> png, const std::filesystem::path& file);
  void savePng(const std::filesystem::path& file) const;
};

struct Material {
  enum class Blend { Opaque, Cutout, Alpha, Additive };
  /// A material is water if its name contains "water".
  enum class Shading { Lit, Unlit, Water };

  std::string name;
  Color color;
  Asset<Texture> texture;
  Vec2 textureOffset;
  Color emission = kBlack;
  float roughness = 1;
  float metallic = 0;
  Blend blend = Blend::Opaque;
  Shading shading = Shading::Lit;
  bool doubleSided = false;

  bool operator==(const Material&) const = default;
};

struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Vec4 color{1};  // linear
};

/// Named as "model#node path"; a model with one mesh needs no path.
struct Mesh {
  static constexpr std::string_view kFolder = "models", kExtension = ".glb";
  static Asset<Mesh> load(const AssetSource& source);

  /// A run of indices drawn with one material.
  struct Section {
    uint32_t firstIndex = 0, indexCount = 0;
    Material material;
  };

  std::vector<Vertex> vertices;
  /// Triangles; cross(b - a, c - a) points out of the front.
  std::vector<uint32_t> indices;
  std::vector<Section> sections;
  Bounds bounds;
  /// A cheaper stand-in for views from afar, with sections of the same materials in the same order; null for none.
  Asset<Mesh> far;
  float farFrom = kInfinity;  // metres from the camera at which the stand-in takes over

  /// Itself, or its stand-in at that distance.
  const Mesh& at(float distance) const { return far && distance > farFrom ? *far : *this; }
  void recalculateBounds();
  /// From the triangles that share each vertex.
  void recalculateNormals();
};

/// Named as "model#clip".
struct AnimationClip {
  static constexpr std::string_view kFolder = "models", kExtension = ".glb";
  static Asset<AnimationClip> load(const AssetSource& source);

  struct Track {
    enum class Channel { Position, Rotation, Scale };

    std::string path;  // of the node, from the object that holds the model
    Channel channel = Channel::Position;
    bool stepped = false;
    std::vector<float> times;
    std::vector<Vec4> values;  // xyz, or a rotation's xyzw
  };

  std::string name;
  float length = 0;  // seconds
  std::vector<Track> tracks;
};

struct ModelNode {
  std::string name;  // unique among its siblings, and without '/' or '#'
  Vec3 position;
  Quat rotation;
  Vec3 scale{1};
  Asset<Mesh> mesh;
  // From the node's extras.
  std::string tag;
  std::string layer;
  bool collides = false;
  bool visible = true;
  std::vector<ModelNode> children;
};

struct Model {
  static constexpr std::string_view kFolder = "models", kExtension = ".glb";
  static Asset<Model> load(const AssetSource& source);

  std::vector<ModelNode> nodes;
  std::vector<Asset<AnimationClip>> clips;
};

}  // namespace kelvard
