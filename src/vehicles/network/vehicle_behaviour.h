#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/net/network_component.h"
#include "platform/physics/rigid_body.h"
#include "vehicles/network/vehicle_kind.h"
#include "vehicles/network/vehicle_weapon_set.h"

namespace kelvard {

class CarController;
class TankController;
class VehicleDamage;
class VehicleSpawn;

/// A vehicle's kind: its name is what the match keeps one of per player.
/// The game side of a car or tank, in rooms and offline: who sits in it, the driver's frame on the client that owns
/// its view (or offline), the easing of every other copy toward the owner's stream, the engine, its weapons and
/// turret, ramming, and the end of a vehicle left alone. The seats themselves go through the rider's body.
class VehicleBehaviour final : public NetworkComponent {
 public:
  Ref<RigidBody> rigid;
  float navMeshStoppingDist = 5;      // metres, for enemies without guns chasing a rider
  float gunNavMeshStoppingDist = 40;  // the same for enemies with guns
  Ref<RigidBody> r;
  Ref<CarController> controller;
  Ref<TankController> tankController;
  Ref<VehicleDamage> vd;
  Ref<VehicleSpawn> origin;  // the spot that made it
  bool IsBeingDriven = false;
  std::vector<Quat> WheelQuaternions;  // front left, front right, rear left, rear right
  Ref<SceneObject> PlayerInside;       // the rider's body
  std::optional<std::string> teamName;
  VehicleKind kind;
  float MaxAudioVolume = 0.5f;
  std::vector<float> tankWheelRot_L, tankWheelRot_R;  // as the owner streams them
  Ref<SceneObject> audioHolder;                       // the engine's sounds, muted while nobody drives
  float timeWithoutPlayerInside = 0;                  // seconds
  bool PlayerEnteredAtLeastOneTime = false;
  float EnterTimer = 0;  // seconds since the local player got in
  float CameraForwardOffset = 8, CameraHorizontalOffset = 0, CameraVerticalOffset = 3.5f;
  float AltCameraForwardOffset = 4, AltCameraHorizontalOffset = -1, AltCameraVerticalOffset = 2.5f;
  Asset<Texture> CrossHair;
  Vec3 remotePos;
  Quat remoteRot;
  Quat turretRot{0, 0, 0, 0};
  /// Seconds that a vehicle nobody rides may stand before it is destroyed, once somebody has driven it.
  float abandonedSeconds = 30;

  // Weapons.
  Ref<SceneObject> turret;
  std::vector<VehicleWeaponSet> Weapons;
  int CurrentWeapon = 0;  // streamed
  float rocketShootForce = 5;
  float rocketShootStopTime = 0.65f;
  float rocketShootThreshold = 1;
  bool CanShoot = false;
  float timer = 0;
  Vec3 lastHitPoint;
  bool IsShooting = false;  // streamed
  Asset<AudioClip> ReloadClip;
  float m_ShootVolume = 1;

  static void describe(Type<VehicleBehaviour>& type);

  VehicleWeaponSet& CurWeapon();
  void EnterVehicle();
  void ExitVehicle();
  void ForceExitVehicle();
  void NetStartEngine();
  void NetStopEngine();
  void NotifyExitVehicle();
  void AddSkidMark(Vec3 pos, Vec3 normal, float sensitivity, int lastIndex, int groundIndex, std::string wheelName);
  void TouchSwitchWeapon(int index);
  void MuzzleFlash();
  void PlayShootSound();
  static void SetLayerReprocically(SceneObject& origin, int layer);
  /// Where a rider who gets out stands.
  Vec3 exitPosition() const;

  void OnSerializeState(StateStream& stream) override;

  /// Offline, an enemy that a vehicle hits dies, and its reward is paid. False when it was no enemy.
  static bool runOver(SceneObject& hit);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void afterFrame() override;
  void onPhysicsStep() override;
  void onCollisionEnter(const Collision& collision) override;
  void onDestroy() override;

  void Local();
  void Remote();
  void leaveOnKey();
  void aimAndTurret();
  void chooseWeapon();
  void fire();
  void volley();
  void replayShots();
  void ram(SceneObject& hit);
  void leaveOwnSide();
  void restoreProbeAndBody();
  void select(int index);
  void lethalIfAbandoned();
  TimedSequence AnimateMuzzleFlash();
  TimedSequence ReloadTransition(float time);
  TimedSequence stopVehicle(float delay);
  TimedSequence ShutEngineOnStartWithDelay();
  bool owns() const;
  void writeCarBlock(StateStream& stream);
  void readCarBlock(StateStream& stream);
  void writeTankBlock(StateStream& stream);
  void readTankBlock(StateStream& stream);
  void easeTankWheels();
  VehicleWeaponSet unarmed_;  // what `CurWeapon` gives a vehicle without weapons
  Value::List restingState_;  // what it streamed when it came to rest, unridden; empty while it moves
  bool shotUnsent_ = false;   // a volley fired since the last send of the stream
};

}  // namespace kelvard
