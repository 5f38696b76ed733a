#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace kelvard {

class HelicopterBehaviour;
class VehicleBehaviour;

/// Carried by the player: parked vehicles near it wake up.
class IdleProxymityScannerTarget final : public Component {};

/// Lets a parked vehicle sleep while no player is near: its listed parts are switched off until a marker comes within
/// `distance`. In a room, and once the vehicle has been driven, it stops for good and leaves the vehicle awake.
class IdleProximityScanner final : public Component {
 public:
  Ref<VehicleBehaviour> vb;
  Ref<HelicopterBehaviour> hb;
  std::vector<Ref<Collider>> ColliderList;
  std::vector<Ref<RigidBody>> RigidbodyList;
  std::vector<Ref<Component>> BehaviourList;
  std::vector<Ref<SceneObject>> TransformList;
  bool Active = true;
  float distance = 60;  // metres
  /// Where the markers can be: the search looks at nothing else, so a crowded town costs it little.
  LayerMask targetLayers = kAllLayers;
  bool idle = true;  // awake

  static void describe(Type<IdleProximityScanner>& type);

 private:
  void onFirstFrame() override;
  void onPhysicsStep() override;
  bool staysAwake();
  void setAwake(bool awake);
};

}  // namespace kelvard
