#pragma once

#include "platform/content/asset.h"
#include "platform/physics/collider.h"

// The forms of collider. Sizes are in the object's own space and follow its scale.

namespace kelvard {

class CollisionMesh;
struct Mesh;

class BoxCollider final : public Collider {
 public:
  static void describe(Type<BoxCollider>& type);

  Vec3 size() const { return size_; }
  void setSize(Vec3 size);
  std::unique_ptr<CollisionShape> makeShape() const override;

 private:
  Vec3 size_{1};
};

class SphereCollider final : public Collider {
 public:
  static void describe(Type<SphereCollider>& type);

  float radius() const { return radius_; }
  void setRadius(float radius);
  std::unique_ptr<CollisionShape> makeShape() const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  enum class Axis { X, Y, Z };

  static void describe(Type<CapsuleCollider>& type);

  float radius() const { return radius_; }
  void setRadius(float radius);
  /// From tip to tip.
  float height() const { return height_; }
  void setHeight(float height);
  void setAxis(Axis axis);
  std::unique_ptr<CollisionShape> makeShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2;
  Axis axis_ = Axis::Y;
};

/// The triangles of a mesh or, with `convex`, the solid hull around them. A moving body always collides as the hull.
class MeshCollider final : public Collider {
 public:
  static void describe(Type<MeshCollider>& type);

  /// For a mesh made at run time; content names one in the field `mesh`.
  void setMesh(const Mesh& mesh);
  void setConvex(bool convex);
  std::unique_ptr<CollisionShape> makeShape() const override;

 private:
  Asset<CollisionMesh> mesh_;
  bool convex_ = false;
};

}  // namespace kelvard
