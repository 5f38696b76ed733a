#pragma once

#include "platform/animation/clip_player.h"
#include "platform/scene/objects.h"

namespace kelvard {

class FPScontroller;
class WeaponManager;
class WeaponScript;

/// The clips of the body's upper half and legs. `animationSyncHelper`, `animationForHands`, `activeWeapon` and
/// `animationType` are what the body streams, so that other clients show the same.
class CharacterAnimation final : public Component {
 public:
  enum class Action { Stand, Crouch, Prone, Fire, Reload };

  /// Clip names of the figure.
  struct animations {
    std::string reload = "Reload";
    std::string fireStill = "Fire_Still";
    std::string knifeHit = "KnifeHit";
    std::string throwNade = "ThrowNade";
    std::string jumpPose = "Jump";
    std::string stayIdle = "Idle";
    std::string crouchIdle = "CrouchIdle";
    std::string walkFront = "WalkFront";
    std::string walkBack = "WalkBack";
    std::string walkLeft = "WalkLeft";
    std::string walkRight = "WalkRight";
    std::string runFront = "Run";
    std::string crouchFront = "CrouchFront";
    std::string crouchLeft = "CrouchLeft";
    std::string crouchRight = "CrouchRight";
    std::string crouchBack = "CrouchBack";
    std::string gunIdle = "Null";  // none of its own: every clip of the legs holds a two-handed gun
    std::string pistolIdle = "Pistol_Idle";
    std::string knifeIdle = "Knife_Idle";

    static void describe(Type<animations>& type);
  };

  std::string animationSyncHelper;  // the movement clip playing
  std::string animationForHands;    // "Reload", "Pistol_Idle", "ThrowNade", "KnifeHit" or "Null"
  std::string activeWeapon;         // the held weapon's name
  std::string animationType;        // "Walking", "Running", "Crouch" or "Prone"
  Ref<WeaponManager> weaponManager;
  Action action = Action::Stand;
  animations Animations;
  std::vector<Ref<WeaponScript>> twoHandedWeapons;
  std::vector<Ref<WeaponScript>> pistols;
  std::vector<Ref<WeaponScript>> knivesNades;
  /// Weapons held in `pistolIdle`, by `weaponName`: a one-handed gun that no list above names.
  std::vector<std::string> pistolNames{"Pistol", "Revolver"};
  Ref<FPScontroller> fpsController;
  float reloadTime = 3;  // seconds
  float fireTime = 1;
  float timeSinceLastReload = 0;
  float timeSinceLastFire = 0;
  float fireSpeed = 1;
  float reloadSpeed = 1;

  static void describe(Type<CharacterAnimation>& type);

  /// Sets the clip speeds of the hands' actions.
  void ThirdPersonWeaponControl1();
  /// The arms' clip at rest for this weapon: knives and grenades, pistols, or the two-handed hold.
  const std::string& handsIdle(const WeaponScript& weapon) const;
  /// Null without a clip player on the model.
  ClipPlayer* clipPlayer() const;

 private:
  void onFirstFrame() override;
  void afterFrame() override;
  bool ready() const;
  void upperBody(const WeaponScript& weapon);
  void movement();
  void fade(const std::string& clip, bool legs);
  /// The body streams these four to the room.
};

}  // namespace kelvard
