/*
 * Searches a sphere around the parked vehicle on each physics step and switches the listed parts
 * when the answer differs from `idle`, which is true while the vehicle is awake. `staysAwake` is
 * asked first and ends the scan: the component then disables itself.
 */
#include "vehicles/network/idle_proximity_scanner.h"

#include "platform/physics/physics.h"
#include "platform/scene/type.h"
#include "player/match_context.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {

void IdleProximityScanner::describe(Type<IdleProximityScanner>& type) {
  type.field("ColliderList", &IdleProximityScanner::ColliderList)
      .field("RigidbodyList", &IdleProximityScanner::RigidbodyList)
      .field("BehaviourList", &IdleProximityScanner::BehaviourList)
      .field("TransformList", &IdleProximityScanner::TransformList)
      .field("Active", &IdleProximityScanner::Active)
      .field("distance", &IdleProximityScanner::distance)
      .field("targetLayers", &IdleProximityScanner::targetLayers);
  type.state("idle", &IdleProximityScanner::idle);
}

void IdleProximityScanner::onFirstFrame() {
  if (Active) return;
  logWarning("I am not active, so I will disable my self");
  setEnabled(false);
}

// The two kinds differ: a car stays awake from the first step of a room match, while a helicopter
// must also have been entered once, in a room or out of it.
bool IdleProximityScanner::staysAwake() {
  if (!vb) vb = get<VehicleBehaviour>();
  if (!hb) hb = get<HelicopterBehaviour>();
  if (vb && (inRoomMatch() || (vb->PlayerInside && vb->IsBeingDriven))) return true;
  return hb && hb->PlayerEnteredAtLeastOneTime && (inRoomMatch() || (hb->PlayerInside && hb->IsBeingDriven));
}

void IdleProximityScanner::onPhysicsStep() {
  if (staysAwake()) {
    // For good, and awake: a helicopter scans in a room until its first flight, and must not stay asleep after.
    if (!idle) setAwake(true);
    setEnabled(false);
    return;
  }
  // One marker among the colliders found is enough. It may sit on a parent, so a hit on a player's
  // limb counts too.
  bool near = false;
  for (const Ref<Collider>& found : physics().overlapSphere(object().position(), distance, {.layers = targetLayers})) {
    if (found && found->object().inParents<IdleProxymityScannerTarget>()) {
      near = true;
      break;
    }
  }
  // `idle` starts true, so a vehicle with nobody near is put to sleep by its first scan; after
  // that the parts are touched only on a change.
  if (near != idle) setAwake(near);
}

// A sleeping body turns kinematic, because with its colliders off gravity would otherwise pull it
// through the ground.
void IdleProximityScanner::setAwake(bool awake) {
  idle = awake;
  for (const Ref<Collider>& collider : ColliderList) {
    if (collider) collider->setEnabled(awake);
  }
  for (const Ref<RigidBody>& body : RigidbodyList) {
    if (body) body->setKinematic(!awake);
  }
  for (const Ref<Component>& behaviour : BehaviourList) {
    if (behaviour) behaviour->setEnabled(awake);
  }
  for (const Ref<SceneObject>& part : TransformList) {
    if (part) part->setActive(awake);
  }
}

}  // namespace kelvard
