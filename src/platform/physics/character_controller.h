#pragma once

#include "platform/physics/colliders.h"

namespace kelvard {

/// Where a move was blocked.
struct CollisionFlags {
  bool sides = false;
  bool above = false;
  bool below = false;
};

/// A contact during `CharacterController::move`, told to the controller's object once it has arrived.
struct ControllerHit {
  Ref<Collider> collider;
  Vec3 point;
  /// On the edge of a stair or a ledge, that of the surface on top.
  Vec3 normal;
  /// A move goes up, then sideways, then down; this is the direction of the part that was blocked.
  Vec3 moveDirection;

  SceneObject& object() const { return collider->object(); }
};

/// An upright capsule that is moved by sweeps: it slides along walls and climbs stairs and slopes. It does not slide
/// down a slope by itself. Colliders on its own object and below never block it.
class CharacterController final : public CapsuleCollider {
 public:
  float stepOffset = 0.35f;  // metres; the highest step that it walks up
  float slopeLimit = 45;     // degrees
  float skinWidth = 0.02f;   // metres that it keeps from everything

  static void describe(Type<CharacterController>& type);

  /// Does nothing while switched off. To teleport, set the object's position.
  CollisionFlags move(Vec3 offset);
  /// Whether the last move ended on the ground.
  bool isGrounded() const { return grounded_; }
  /// Of the last move.
  Vec3 velocity() const { return velocity_; }

  Quat shapeRotation() const override { return {}; }

 private:
  bool grounded_ = false;
  Vec3 velocity_;
};

}  // namespace kelvard
