/*
 * Adds the collider, body and joint types, together with the physics settings type, to the
 * registry it is given; it creates no component and simulates nothing itself.
 */
#include "platform/content/registry.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/joints.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/ragdoll.h"
#include "platform/physics/wheel_collider.h"

namespace kelvard {

void registerPhysicsComponents(Registry& registry) {
  registry.add<BoxCollider, SphereCollider, CapsuleCollider, MeshCollider, CharacterController, WheelCollider>();
  registry.add<RigidBody, HingeJoint, BallJoint, Ragdoll>();
  registry.addSettings<PhysicsSettings>();
}

}  // namespace kelvard
