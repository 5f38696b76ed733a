#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/objects.h"

namespace kelvard {

class TankController;

/// The camera of a tank driven without seats: it orbits the tank with the look input, or hands over to the gun
/// sight, a second camera on the gun that carries a `TankGunCamera`.
class TankCamera final : public Component {
 public:
  enum class CameraMode { Orbit, GunSight };

  Ref<TankController> tank;
  Ref<SceneObject> target;     // what it orbits; the tank's hull when none
  Ref<SceneObject> gunCamera;  // the gun sight's object; absent, the camera only orbits
  CameraMode cameraMode = CameraMode::Orbit;
  int cameraSwitchCount = 0;
  float distance = 11;  // metres behind the tank while orbiting
  float height = 4.5f;  // metres above it
  float pitch = 12;     // degrees, down being positive
  float yaw = 0;        // degrees from the tank's heading
  float sensitivity = 1;

  static void describe(Type<TankCamera>& type);

  void ChangeCamera();
  void ChangeCamera(CameraMode mode);
  /// Orbits another hull from now on, from behind it.
  void follow(Ref<SceneObject> hull);

 private:
  void onFirstFrame() override;
  void afterFrame() override;
  void reset();
};

/// Marks the gun sight's camera of a tank.
class TankGunCamera final : public Component {
 public:
  static void describe(Type<TankGunCamera>&) {}
};

/// One button of a tank's on-screen dashboard; a tap acts on every tank that the player controls.
class TankDashboardButton final : public Component {
 public:
  enum class ButtonType { Fire, Start, Headlights, ChangeCamera, ChangeAmmunation };

  ButtonType _buttonType = ButtonType::Fire;
  std::vector<Ref<TankController>> tankControllers;  // as found at the last tap

  static void describe(Type<TankDashboardButton>& type);

  void OnClicked();
};

}  // namespace kelvard
