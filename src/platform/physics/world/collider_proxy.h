#pragma once

#include <memory>
#include <vector>

#include "platform/physics/geometry/collision_shape.h"
#include "platform/physics/physics.h"

struct btDbvt;
struct btDbvtNode;

namespace kelvard {

class BodyProxy;

/// A running collider as the physics world last saw it. `ColliderIndex` brings it up to date before every search.
class ColliderProxy {
 public:
  ColliderProxy(Collider& collider, uint32_t id);

  Collider& collider() const { return collider_; }
  /// Rises in the order of switching on, and is never used again.
  uint32_t id() const { return id_; }
  BodyProxy* body() const { return body_; }
  bool isTrigger() const { return isTrigger_; }
  /// Whether it can set off a trigger that stands still.
  bool isMover() const { return body_ || isCharacter_; }
  bool hasMovedSince(int64_t step) const { return lastMove_ >= step; }

  /// Null while there is nothing to collide with.
  const std::shared_ptr<CollisionShape>& shape() const { return shape_; }
  const RigidPose& pose() const { return pose_; }
  const Bounds& bounds() const { return bounds_; }

  bool passes(const QueryFilter& filter) const;
  /// By the layer matrix and the ignored pairs; the parts of one body, or of two that are jointed, never do.
  bool mayTouch(const ColliderProxy& other) const;

  std::optional<SurfacePoint> raycast(const Ray& ray, float maxDistance) const;
  /// Passes what the capsule starts in: the whole of a solid, or single triangles of a mesh.
  std::optional<SurfacePoint> sweep(const CapsuleVolume& capsule, Vec3 direction, float maxDistance) const;
  bool overlaps(const CapsuleVolume& capsule) const;

 private:
  friend class ColliderIndex;

  void readLayer();
  /// Says whether the shape had to be made anew.
  bool readGeometry();
  std::vector<Facet> facetsIn(const Bounds& region) const;

  Collider& collider_;
  uint32_t id_;
  int layer_ = 0;
  LayerMask partners_;
  bool isTrigger_ = false;
  bool isCharacter_;
  BodyProxy* body_ = nullptr;
  std::shared_ptr<CollisionShape> shape_;
  RigidPose pose_;
  Bounds bounds_;
  Vec3 scale_;
  bool shapeIsStale_ = true;
  int64_t lastMove_ = -1;
  btDbvt* tree_ = nullptr;
  btDbvtNode* leaf_ = nullptr;
  RosterPlace stalePlace_;
  RosterPlace moverPlace_;
};

}  // namespace kelvard
