#pragma once

#include "platform/content/model.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

class FPScontroller;
class WeaponManager;
class WeaponScript;

enum class AmmoDisplayMode { Player, Vehicle };

/// Shows the held weapon's icon, name and ammunition, and the grenade count, on the match's HUD. Its static
/// `instance` is how other parts reach the local player's weapon manager and vehicle.
class AmmoDisplay final : public Component {
 public:
  Ref<Text> grenadeCountText;
  Ref<Text> ammoText;
  /// The display that woke last: the local player's.
  static inline Static<Ref<AmmoDisplay>> instance;
  AmmoDisplayMode mode = AmmoDisplayMode::Player;
  Ref<SceneObject> CurrentVehicle;  // the vehicle the local player rides
  Ref<WeaponScript> weaponscript;   // the weapon shown
  Ref<WeaponManager> weaponManager;
  bool once = false;  // a room's grenade count has been raised once
  Ref<Image> myGun;
  Ref<Text> myGunName;

  static void describe(Type<AmmoDisplay>& type);

  void SetGuns() {}
  void SetGunColor(int) {}
  /// What the ammunition text shows for a weapon: "30 | 90", a count, or "∞" for the knife.
  static std::string ammoLine(const WeaponScript& weapon);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onDestroy() override;
  void showIconAndName();
  void showIcon(const Sprite& icon);
  void showVehicleWeapon();
  void showGrenades();
};

/// The four lines round the middle of the screen, opening up while walking and firing.
class WeaponCrosshair final : public Component {
 public:
  Asset<Texture> crosshairTexture;
  float length = 15;  // of a line, in pixels at 550 wide
  float width = 1;
  bool dynamicCrosshair = true;
  float crosshairResponce = 60;
  float defaultDistance = 40;  // gap at rest
  float smooth = 0.3f;         // seconds of easing
  bool crosshair = true;
  float distance = 40;
  float currentDistance = 0;
  Ref<FPScontroller> motor;
  Ref<WeaponManager> weaponManager;
  Ref<WeaponScript> weaponScript;

  static void describe(Type<WeaponCrosshair>& type);

 private:
  void onWake() override;
  void onFrame() override;
  void onGui() override;
  void ease(float target);
};

}  // namespace kelvard
