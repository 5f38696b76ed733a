/*
 * Describes each form of collider and builds its collision shape from the sizes and the object's
 * scale. A setter stores its value and calls `reshape`, which has an effect only while the
 * collider is on.
 */
#include "platform/physics/colliders.h"

#include "platform/physics/geometry/collision_mesh.h"
#include "platform/scene/type.h"

namespace kelvard {

void BoxCollider::describe(Type<BoxCollider>& type) { type.base<Collider>().field("size", &BoxCollider::size_); }

void BoxCollider::setSize(Vec3 size) {
  if (std::exchange(size_, size) != size) reshape();
}

std::unique_ptr<CollisionShape> BoxCollider::makeShape() const { return makeBoxShape(size_ * object().scale()); }

void SphereCollider::describe(Type<SphereCollider>& type) {
  type.base<Collider>().field("radius", &SphereCollider::radius_);
}

void SphereCollider::setRadius(float radius) {
  if (std::exchange(radius_, radius) != radius) reshape();
}

std::unique_ptr<CollisionShape> SphereCollider::makeShape() const {
  const Vec3 scale = glm::abs(object().scale());
  // A sphere is a capsule without height and stays round under uneven scale by taking the largest
  // axis: radius 0.5 at scale (1, -3, 2) gives 1.5.
  return makeCapsuleShape(radius_ * std::max({scale.x, scale.y, scale.z}), 0, 0);
}

void CapsuleCollider::describe(Type<CapsuleCollider>& type) {
  type.base<Collider>().field("radius", &CapsuleCollider::radius_).field("height", &CapsuleCollider::height_);
  type.field("axis", &CapsuleCollider::axis_);
}

void CapsuleCollider::setRadius(float radius) {
  if (std::exchange(radius_, radius) != radius) reshape();
}

void CapsuleCollider::setHeight(float height) {
  if (std::exchange(height_, height) != height) reshape();
}

void CapsuleCollider::setAxis(Axis axis) {
  if (std::exchange(axis_, axis) != axis) reshape();
}

std::unique_ptr<CollisionShape> CapsuleCollider::makeShape() const {
  const Vec3 scale = glm::abs(object().scale());
  const int along = static_cast<int>(axis_);
  // The two axes across the capsule, counted round: for Y, which is 1, they are 2 and 0. At scale
  // (2, 3, 1) the default capsule gets radius 1 and height 6.
  const float across = std::max(scale[(along + 1) % 3], scale[(along + 2) % 3]);
  return makeCapsuleShape(radius_ * across, height_ * scale[along], along);
}

void MeshCollider::describe(Type<MeshCollider>& type) {
  type.base<Collider>().field("mesh", &MeshCollider::mesh_).field("convex", &MeshCollider::convex_);
}

void MeshCollider::setMesh(const Mesh& mesh) {
  // Nothing is compared here, so setting the same mesh again still builds and reshapes anew.
  mesh_ = std::make_shared<CollisionMesh>(mesh);
  reshape();
}

void MeshCollider::setConvex(bool convex) {
  if (std::exchange(convex_, convex) != convex) reshape();
}

std::unique_ptr<CollisionShape> MeshCollider::makeShape() const {
  const Vec3 scale = object().scale();
  // A zero on one axis would flatten the mesh, so it gives no shape; negative scales go through
  // with their sign.
  if (!mesh_ || mesh_->isEmpty() || scale.x * scale.y * scale.z == 0) return nullptr;
  return convex_ ? makeHullShape(mesh_->scaledPoints(scale)) : makeMeshShape(mesh_, scale);
}

}  // namespace kelvard
