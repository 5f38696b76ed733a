#pragma once

#include <optional>
#include <vector>

#include "platform/physics/character_controller.h"
#include "platform/physics/world/collider_index.h"

namespace kelvard {

/// One move of a character controller: out of whatever has got into it, then up, sideways and down.
class CapsuleMover {
 public:
  CapsuleMover(const CharacterController& controller, ColliderIndex& colliders, Vec3 offset);

  Vec3 travelled() const { return progress_.offset; }
  CollisionFlags flags() const { return progress_.flags; }
  std::vector<ControllerHit> takeHits() { return std::move(progress_.hits); }

 private:
  struct Obstacle {
    Facet facet;
    Bounds bounds;
    const ColliderProxy* collider;

    /// The inside of a solid lets a capsule out.
    bool faces(Vec3 normal) const;
  };

  struct Contact {
    const Obstacle* obstacle;
    Vec3 point;
    Vec3 normal;
    float unused = 0;  // the share of the motion that was not made
  };

  /// All that a trial changes.
  struct Progress {
    Vec3 offset;
    /// The height of what it stands on, which steps are measured from.
    std::optional<float> footing;
    float lift = 0;  // gained on slopes; settled again on the way down
    CollisionFlags flags;
    std::vector<ControllerHit> hits;
  };

  void gatherObstacles(ColliderIndex& colliders, float reach);
  CapsuleVolume capsule() const { return start_.moved(progress_.offset); }
  bool isWalkable(Vec3 normal) const { return normal.y >= leastGroundNormal_; }
  std::optional<Contact> advance(Vec3 motion);
  template <class Visit>
  void visitNear(float gap, Visit&& visit) const;
  Vec3 surfaceNormal(const Contact& contact) const;
  std::optional<Contact> findGround() const;
  void record(const Contact& contact, Vec3 direction);

  void escapeOverlaps();
  void rise(float height);
  void walk(Vec3 motion);
  std::optional<Contact> slide(Vec3 motion);
  bool stepOver(Vec3 motion, const Contact& blocker);
  void sink(float depth);

  const CharacterController& controller_;
  CapsuleVolume start_;  // with the skin
  float leastGroundNormal_;
  std::vector<Obstacle> obstacles_;
  Progress progress_;
};

}  // namespace kelvard
