#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

class FPScontroller;
class WeaponManager;
class WeaponScript;

/// Turns the player's keys and axes into the motor's requests, and the run and aim requests into the held weapon's.
class FPSinput final : public Component {
 public:
  /// The last one woken: the local player's.
  static inline Static<Ref<FPSinput>> instance;

  Ref<FPScontroller> motor;
  Ref<WeaponManager> wm;
  bool wIsDown = false;
  float timeWDown = 0;  // seconds W is held without Left Shift; weapon actions reset it
  bool once = true;     // the weapon's idle pose is back since the last run
  bool aimNextFrame = false;
  int framesPast = 0;

  static void describe(Type<FPSinput>& type);
  /// The body stops where it is, as when a station's panel opens over the match.
  void standStill();

 private:
  void onWake() override;
  void onFrame() override;
  void afterFrame() override;

  void handleKeys(WeaponScript& weapon);
  bool isWeaponAction(const WeaponScript& weapon) const;
  void requestRun(WeaponScript& weapon);
  void endRun(WeaponScript& weapon);
  bool paused() const;
};

/// Turns its object by the look input: `MouseX` on the body for yaw, `MouseY` on the camera for pitch.
class FPSMouseLook final : public Component {
 public:
  enum class RotationAxes { MouseXAndY, MouseX, MouseY };

  RotationAxes axes = RotationAxes::MouseXAndY;
  float sensitivity = 4;
  float aimSensitivity = 1;
  float sensitivityX = 15;
  float sensitivityY = 15;
  float minimumY = -80;  // degrees
  float maximumY = 80;
  float rotationY = 0;  // the pitch, upward; weapon recoil adds to it
  float rotationX = 0;
  Ref<WeaponManager> weapManager;
  Ref<WeaponScript> weapScript;
  float currentSensitivity = 0;

  static void describe(Type<FPSMouseLook>& type);

  void Recoil(float amount) { rotationY += amount; }
  /// The sensitivity in force: the settings', or their default while none are loaded.
  static float lookSensitivity();

 private:
  void onWake() override;
  void onFrame() override;
};

}  // namespace kelvard
