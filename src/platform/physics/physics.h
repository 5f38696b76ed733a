#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/layers.h"

namespace kelvard {

class PhysicsWorld;

/// Which colliders a query sees.
struct QueryFilter {
  LayerMask layers = kDefaultLayers;
  bool triggers = true;
  /// Colliders on this object and below it are left out.
  const SceneObject* ignore = nullptr;
  /// Set, only colliders on this object and below it count.
  const SceneObject* within = nullptr;
  /// Only solid colliders that have no body and have never moved.
  bool sceneryOnly = false;
};

/// Where a cast met a collider.
struct Hit {
  Ref<Collider> collider;
  Vec3 point;
  Vec3 normal;
  float distance = 0;

  SceneObject& object() const { return collider->object(); }
  template <class T>
  Ref<T> inParents() const {
    return object().inParents<T>();
  }
  template <class T>
  Ref<T> onRoot() const {
    return object().root().get<T>();
  }
};

/// The current application's colliders and bodies. Queries see transforms as they are now. A cast skips what it starts
/// in, and the back of a mesh; its direction may have any length but zero.
class Physics {
 public:
  Physics();
  ~Physics();

  std::optional<Hit> raycast(Vec3 origin, Vec3 direction, float distance = kInfinity, const QueryFilter& filter = {});
  std::optional<Hit> raycast(const Ray& ray, float distance = kInfinity, const QueryFilter& filter = {}) {
    return raycast(ray.origin, ray.direction, distance, filter);
  }
  /// One hit for each collider, the nearest first.
  std::vector<Hit> raycastAll(Vec3 origin, Vec3 direction, float distance = kInfinity, const QueryFilter& filter = {});
  /// The first hit of `raycastAll` that `accepts` takes, found without testing what lies beyond it. `accepts` reads
  /// only the hit, which may come in any order.
  std::optional<Hit> raycastFirst(Vec3 origin, Vec3 direction, float distance,
                                  const std::function<bool(const Hit&)>& accepts, const QueryFilter& filter = {});
  std::optional<Hit> linecast(Vec3 from, Vec3 to, const QueryFilter& filter = {});

  std::optional<Hit> sphereCast(Vec3 origin, float radius, Vec3 direction, float distance,
                                const QueryFilter& filter = {});
  /// One hit for each collider, the nearest first. Those that the sphere starts in count too, at distance 0.
  std::vector<Hit> sphereCastAll(Vec3 origin, float radius, Vec3 direction, float distance,
                                 const QueryFilter& filter = {});
  /// `end1` and `end2` are the centres of the capsule's caps.
  std::optional<Hit> capsuleCast(Vec3 end1, Vec3 end2, float radius, Vec3 direction, float distance,
                                 const QueryFilter& filter = {});

  /// In the order in which the colliders were switched on.
  std::vector<Ref<Collider>> overlapSphere(Vec3 center, float radius, const QueryFilter& filter = {});
  std::vector<Ref<Collider>> overlapCapsule(Vec3 end1, Vec3 end2, float radius, const QueryFilter& filter = {});

  /// The two neither block each other nor set each other off, for as long as both live. Queries still see them.
  void ignoreCollision(Collider& first, Collider& second, bool ignore = true);
  Vec3 gravity() const;

  // For the frame loop.

  /// Before the callbacks of a physics step: puts moving bodies where the simulation has them.
  void beginStep();
  /// Simulates one step, then makes the contact and trigger calls.
  void step();
  /// After a frame's steps: shows moving bodies between their last two poses.
  void smoothPoses();

  PhysicsWorld& world() const { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
};

Physics& physics();

}  // namespace kelvard
