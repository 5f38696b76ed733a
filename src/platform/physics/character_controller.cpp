/*
 * Moves the capsule by letting a `CapsuleMover` work out how far it gets, then takes over the
 * result: ground contact, velocity, triggers passed and the object's new position. Listeners hear
 * of the hits last.
 */
#include "platform/physics/character_controller.h"

#include "platform/physics/world/capsule_mover.h"
#include "platform/physics/world/physics_world.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

/// Triggers are looked at once a physics step, by which time a fast capsule may be past a thin one.
void noteTriggersPassed(const ColliderProxy& own, Vec3 way) {
  const CapsuleVolume capsule = *own.shape()->asCapsule(own.pose());
  PhysicsWorld& world = physics().world();
  const bool felt = TouchBook::isFelt(own);
  world.colliders().visitIn(swept(own.bounds(), way), ColliderIndex::kTriggers, [&](const ColliderProxy& trigger) {
    // As with any trigger, one of the two must be felt for the overlap to count.
    if (!own.mayTouch(trigger) || !(felt || TouchBook::isFelt(trigger))) return;
    if (trigger.sweep(capsule, normalized(way), length(way))) {
      world.touches().noteOverlap(own, trigger);
    }
  });
}

}  // namespace

void CharacterController::describe(Type<CharacterController>& type) {
  using Self = CharacterController;
  type.base<CapsuleCollider>().field("stepOffset", &Self::stepOffset).field("slopeLimit", &Self::slopeLimit);
  type.field("skinWidth", &Self::skinWidth).state("isGrounded", &Self::grounded_);
}

CollisionFlags CharacterController::move(Vec3 offset) {
  // A refused move leaves `isGrounded` and `velocity` as the move before set them.
  if (!proxy() || !isFinite(offset)) return {};
  CapsuleMover mover(*this, physics().world().colliders(), offset);
  grounded_ = mover.flags().below;
  // From the way really covered: 0.1 m in 0.02 s gives 5 m/s, however much was asked for.
  velocity_ = frameTime() > 0 ? mover.travelled() / frameTime() : Vec3();
  if (mover.travelled() != Vec3()) {
    // Comes before the position changes, as the sweep starts from the old pose.
    noteTriggersPassed(*proxy(), mover.travelled());
    object().setPosition(object().position() + mover.travelled());
  }
  for (const ControllerHit& hit : mover.takeHits()) {
    object().notify<Component>([&](Component& listener) {
      if (hit.collider) listener.onControllerHit(hit);
    });
  }
  return mover.flags();
}

}  // namespace kelvard
