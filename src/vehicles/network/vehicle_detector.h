#pragma once

#include "platform/physics/character_controller.h"
#include "platform/scene/component.h"

namespace kelvard {

class BuyVehicleMenu;
class CameraBob;
class WeaponManager;

enum class CameraMode { FPS, VehicleChase, HelicopterChase };

/// The local player's look-at probe, on the first-person camera: on foot it offers the seat of a free vehicle ahead
/// and asks for it on E; while driving it turns the camera into the vehicle's chase camera, with an aim zoom.
class VehicleDetector final : public Component {
 public:
  /// The local player's probe.
  static inline Static<Ref<VehicleDetector>> instance;

  Vec3 OriginalPos;  // the camera's local position on foot
  Ref<CameraBob> camBob;
  Ref<CharacterController> controller;
  Ref<WeaponManager> wepManager;
  float originalFoV = 65;
  float maxInteractDistance = 2.5f;  // metres
  std::vector<Ref<SceneObject>> ObjectsToDisableWhenUsingVehicle;
  CameraMode mode = CameraMode::FPS;
  Ref<SceneObject> CurrentVehicle;
  int CurrentAim = 0;  // 1 while zoomed
  float TimeSinceExittedVehicle = 10;
  float TimeSinceSetVehicleRpcSent = 10;
  Vec3 velocity;
  float VehicleForwardOffset = 0, VehicleHorizontalOffset = 0, VehicleVerticalOffset = 0;
  float AltVehicleForwardOffset = 0, AltVehicleHorizontalOffset = 0, AltVehicleVerticalOffset = 0;
  float x = 10, y = 0;      // chase pitch and yaw, degrees
  bool cutToChase = false;  // the next chase step puts the camera straight at its place, as on getting in
  /// Offline, the free vehicle that the player looks at from close by, whose seat E takes; none otherwise.
  Ref<SceneObject> seatOnOffer;

  static void describe(Type<VehicleDetector>& type);

  void SpSetVehicle();
  /// Offline, takes the seat on offer, as E does: for a tap on the interface's prompt.
  void TakeOfferedSeat();
  void TeleportPosition(Vec3 newPos);
  /// Points the chase camera where the vehicle faces, as a player expects on getting in.
  void faceVehicle(const SceneObject& vehicle);

 private:
  void onWake() override;
  void onFrame() override;
  void afterFrame() override;

  void drive();
  void chase();
  void onFoot();
  void roomProbe(SceneObject& vehicle);
  void offlineProbe(SceneObject& vehicle);
  void showHint();
  void offerShop(BuyVehicleMenu& shop);
  /// In a room the probe opens the buy stations too; offline the singleplayer interactor does.
  bool offerStation(SceneObject& looked);
  TimedSequence restoreWeaponsAtEndOfFrame();
};

}  // namespace kelvard
