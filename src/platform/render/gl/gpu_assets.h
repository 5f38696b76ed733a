#pragma once

#include <memory>
#include <unordered_map>

#include "platform/content/model.h"
#include "platform/render/gl/gl.h"

namespace kelvard::gl {

/// A mesh's vertices and indices on the GPU, with a vertex array that also reads instances.
struct GpuMesh {
  std::weak_ptr<const Mesh> source;
  /// Every index names a vertex; a mesh that fails this is never drawn.
  bool sound = true;
  Buffer vertices, indices;
  VertexArray array;
};

struct GpuTexture {
  std::weak_ptr<const Texture> source;
  int revision = 0;
  int width = 0, height = 0;
  TextureName name;
};

/// The GPU copies of meshes and textures, made on first use and dropped some time after their asset is gone.
class GpuAssets {
 public:
  enum class Filter { Mipmapped, Plain };

  GpuAssets();

  /// Its vertex array is bound on return, reading instances from `instances`.
  GpuMesh& mesh(const Asset<Mesh>& mesh);
  /// For a mesh built from vertices that have no asset of their own: its arrays are refilled.
  static void fill(GpuMesh& gpu, const std::vector<Vertex>& vertices, const std::vector<uint32_t>& indices,
                   GLenum usage);
  /// A texture's name; white without one.
  GLuint texture(const Asset<Texture>& texture, Filter filter);
  GLuint white() const { return white_.get(); }
  GLuint softDot() const { return softDot_.get(); }

  /// Points the instance attributes of the bound vertex array at `offset` bytes into the instance buffer.
  void pointInstances(size_t offset) const;
  const Buffer& instances() const { return instances_; }

  /// Lets go of the copies whose assets have gone.
  void sweep();

 private:
  std::unordered_map<const Mesh*, GpuMesh> meshes_;
  std::unordered_map<const Texture*, GpuTexture> textures_[2];
  Buffer instances_;
  TextureName white_, softDot_;
};

/// What each instance adds to the mesh's vertices.
struct Instance {
  Mat4 model;
  Vec4 tint;  // linear, with alpha
};

/// Makes a vertex array read `Vertex` from the bound array buffer.
void pointVertices();

}  // namespace kelvard::gl
