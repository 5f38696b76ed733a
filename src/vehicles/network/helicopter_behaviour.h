#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/random.h"
#include "platform/net/network_component.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/network/vehicle_behaviour.h"

namespace kelvard {

class HelicopterController;

/// The game side of a helicopter: who flies it, the pilot's controls and weapons on the client that owns its view (or
/// offline), the easing of the other copies toward the owner's stream, ramming, and the end of a helicopter left idle
/// or abandoned. A seat in it is only ever granted by the master.
class HelicopterBehaviour final : public NetworkComponent {
 public:
  float secondsToDestroy = 60;  // idle seconds, summed, after the first flight
  Ref<RigidBody> r;
  Ref<HelicopterController> controller;
  Ref<VehicleSpawn> origin;
  bool IsBeingDriven = false;
  float timer = 0;
  float EnterTimer = 0;
  std::vector<VehicleWeaponSet> Weapons;
  int CurrentWeapon = 0;
  Ref<SceneObject> PlayerInside;
  std::optional<std::string> teamName;
  VehicleKind kind;
  float CameraForwardOffset = 14, CameraHorizontalOffset = 0, CameraVerticalOffset = 5;
  float AltCameraForwardOffset = 7, AltCameraHorizontalOffset = -1.5f, AltCameraVerticalOffset = 2.5f;
  float timeWithoutPlayerInside = 0;
  bool PlayerEnteredAtLeastOneTime = false;
  bool IsShooting = false;
  Vec3 lastMousePos, shootPoint;
  Asset<AudioClip> ReloadClip;
  Ref<SceneObject> CameraReference;
  Asset<Texture> CrossHair;
  std::vector<Asset<AudioClip>> HitClips;  // one of them plays at each knock while it is flown
  bool showUI = true;
  Ref<SceneObject> Ui;  // the pilot's own panel, shown while riding
  /// An offline helicopter; a zombie player has no use for it, so it is gone before the match starts.
  bool singleplayer = false;
  Vec3 remotePos, remoteVel;
  Quat remoteRot;

  static void describe(Type<HelicopterBehaviour>& type);

  VehicleWeaponSet& CurWeapon();
  void EnterVehicle();
  void ExitVehicle();
  void ForceExitVehicle();
  void NotifyExitVehicle();
  void StopAudios();
  void MuzzleFlash();
  void PlayShootSound();
  void TouchSwitchWeapon(int index);
  Vec3 exitPosition() const;

  void OnSerializeState(StateStream& stream) override;

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onCollisionEnter(const Collision& collision) override;

  void Local();
  void Remote();
  void fly();
  void rest();
  void fire();
  void shoot();
  void leave(bool ordinary);
  void knock(const Collision& collision);
  void strikeOffline(SceneObject& hit);
  void showPanel(bool shown);
  bool owns() const;
  TimedSequence AnimateMuzzleFlash();
  TimedSequence ReloadTransition(float time);

  bool hadRider_ = false;     // a rider was seen, so a missing one means the rider is gone
  VehicleWeaponSet unarmed_;  // what `CurWeapon` gives a vehicle without weapons
  Random knocks_;             // which knock sounds, apart from `dice()`, since it changes nothing in the match
};

}  // namespace kelvard
