#pragma once

#include <memory>
#include <vector>

#include "platform/content/model.h"
#include "platform/physics/geometry/collision_shape.h"

class btBvhTriangleMeshShape;
class btTriangleIndexVertexArray;

namespace kelvard {

/// A mesh's triangles in a search tree. As an asset it is built once, for every collider of every application.
class CollisionMesh {
 public:
  static constexpr std::string_view kFolder = Mesh::kFolder, kExtension = Mesh::kExtension;
  static Asset<CollisionMesh> load(const AssetSource& source);

  explicit CollisionMesh(const Mesh& mesh);
  ~CollisionMesh();

  bool isEmpty() const { return !tree_; }
  const Bounds& bounds() const { return bounds_; }
  std::vector<Vec3> scaledPoints(Vec3 scale) const;
  /// Searching changes nothing in it, though Bullet does not say so.
  btBvhTriangleMeshShape& tree() const { return *tree_; }

 private:
  Bounds bounds_;
  std::vector<Vec3> points_;
  std::vector<int> indices_;
  std::unique_ptr<btTriangleIndexVertexArray> triangles_;
  std::unique_ptr<btBvhTriangleMeshShape> tree_;
};

std::unique_ptr<CollisionShape> makeMeshShape(Asset<CollisionMesh> mesh, Vec3 scale);

}  // namespace kelvard
