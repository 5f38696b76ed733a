#pragma once

#include "platform/content/model.h"
#include "platform/net/network_component.h"

namespace kelvard {

class HelicopterBehaviour;
class VehicleBehaviour;

/// The networked health of a room vehicle. Every hit is one buffered call that each client applies to its own copy;
/// at nothing left the rider is put out and killed (credited to the shooter when there is one), and the vehicle's
/// owner leaves a wreck in its place. It also shows the hit rider's blood overlay and the shooter's hit mark.
class VehicleDamage final : public NetworkComponent {
 public:
  float Health = 100;
  Template VehicleDeadRagdoll;  // the wreck
  bool FinalDamageCalledAlready = false;
  Asset<Texture> bloodyScreen;
  Asset<Texture> hitMarkTexture;
  float fadeValue = 0;   // hit mark
  float fadeValueB = 0;  // blood overlay
  float timeOutsidePerimeter = 0;
  bool InsidePerimeter = true;

  static void describe(Type<VehicleDamage>& type);

  /// With no one to credit: enemies, kill volumes, idle vehicles, the match's restart.
  void ApplyDamage(float damage);
  /// A player's shot: only a vehicle with a rider takes it.
  void ApplyDamage(float damage, const NetworkPlayer& damager);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onDestroy() override;
  void onFrame() override;
  void onGui() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

  void GetVehicleDamage(float damage);
  void GetVehicleDamageFrom(float damage, NetworkPlayer damager);
  void takeDamage(float damage, const NetworkPlayer* damager);
  void destroyed(const NetworkPlayer* damager);
  bool drivenHere() const;
  Ref<SceneObject> rider() const;

  int perimeterTouches_ = 0;  // of the vehicle's colliders that lie within the battle's bounds
};

/// Kills a player or destroys a vehicle that touches it.
class KillPlayerIfTouch final : public Component {
 private:
  void onCollisionEnter(const Collision& collision) override;
  void onTriggerEnter(Collider& other) override;
  void kill(SceneObject& touched);
};

}  // namespace kelvard
