#pragma once

#include <optional>

#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "player/weapons/weapon_records.h"

namespace kelvard {

class CharacterAnimation;
class FPScontroller;
class FPSMouseLook;
class SniperAnimation;
class WalkSway;
class WeaponAnimation;
class WeaponManager;
class WeaponSync_Catcher;

/// One first-person weapon of the local player, under the camera. `GunType` picks how it fires; the weapon manager
/// shows the held one and hides the others.
///
///     WeaponScript: {GunType: MACHINE_GUN, weaponName: Rifle, firePoint: Model/Gun/Muzzle,
///                    machineGun: {bullet: bullets/Rifle, fireRate: 0.1, bulletsPerClip: 30, clips: 120}}
class WeaponScript final : public Component {
 public:
  enum class gunType { MACHINE_GUN, GRENADE_LAUNCHER, SHOTGUN, KNIFE };
  /// The `weaponName` of the hand grenade of slot 1.
  static constexpr std::string_view kHandGrenade = "Grenade";

  bool initalized = false;  // the first frame's set-up is done
  bool hasBeingDisabled = false;
  Ref<CharacterAnimation> characterAnimation;  // the body's, in a room
  bool aimed = false;                          // down the sights
  bool fire = false;                           // the trigger is held, firing is allowed and it is not single fire
  bool canAim = false;
  bool isReload = false;   // a reload, or the launcher's re-arming, runs
  bool noBullets = false;  // the clip ran dry with reserve left
  bool Recoil = true;      // shots kick the camera
  bool canFire = false;
  bool singleFire = false;  // the held trigger does not count as `fire`
  Ref<FPScontroller> motor;
  Ref<SceneObject> player;  // the object with the character controller
  Ref<CharacterController> controller;
  Ref<FPSMouseLook> mouseLook;  // the camera's pitch
  Ref<WalkSway> walkSway;
  float defaultBobbingAmount = 0;
  gunType GunType = gunType::MACHINE_GUN;
  /// The weapon's identity: the catalogue entry's `Name`, and the name of its third-person object. "Grenade" is the
  /// hand grenade.
  std::string weaponName;
  AimVariables Aim;
  float defaultFov = 65;  // degrees
  Vec3 defaultPosition;
  float currentFov = 65;
  Vec3 currentPosition;
  Ref<SceneObject> firePoint;
  shotGun ShotGun;
  GrenadeLauncher grenadeLauncher;
  float lastShot = -10;  // game seconds
  MachineGun machineGun;
  float errorAngle = 0;    // degrees: the machine gun's spread now
  float nextFireTime = 0;  // game seconds
  Knife knife;
  RotationReal RotRealism;
  SmoothMov SmoothMovement;
  cameraRecoil CameraRecoil;
  Quat camDefaultRotation;
  std::optional<Quat> camPos;  // the kick's target; none until the first kick
  Ref<WeaponAnimation> weaponAnimation;
  Ref<SniperAnimation> sniperAnimation;
  Ref<SceneObject> mainCameraT;
  Ref<WeaponSync_Catcher> wsc;
  bool inSight = false;  // the middle of the screen is on a collider whose tag the motor lists in `tagsToShoot`
  int grenadeLauncherDefaultAmmo = 0;
  int defaultShotgunBulletsPerClip = 0;
  int defaultShotgunClips = 0;
  bool isStabbingOrThrowingNade = false;  // the quick knife or grenade of this slot runs
  bool firedNadeOnce = false;
  Ref<WeaponManager> weaponManager;
  bool fireNade = false;  // the on-screen grenade button asks for a quick grenade
  bool wasAimed = false;

  static void describe(Type<WeaponScript>& type);

  bool HasBeingDisabled() const { return hasBeingDisabled; }
  bool WasAimed() const { return wasAimed; }
  void selectWeapon();
  void deselectWeapon();
  void ResumeFire() { canFire = true; }
  void RefillAmmo();
  /// Bullets and clips, as a saved game keeps them: a launcher's ammunition counts as its bullets.
  std::pair<int, int> ammunition() const;
  /// Bullets and clips as a saved game had them (a launcher's ammunition counts as bullets). A gun not yet taken out
  /// keeps them past the set-up that fills it.
  void restoreAmmunition(int bullets, int clips);
  /// What the middle of the screen is on, within 300 metres; else the point 100 metres ahead.
  Vec3 GetCenterOfScreen() const;

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void onDisable() override { hasBeingDisabled = true; }

  void findParts();
  void wakeBehaviour();
  void applyAmmunition(int bullets, int clips);
  std::optional<Hit> underCentre(const SceneObject& eye, float reach) const;
  void probeTarget();
  void behaviourStep();
  void inputStep();
  bool interfaceBlocks() const;
  bool quickActions();
  void startQuickAction(int slot);

  // Aim, sway and kick
  void aimStep();
  void lookSway();
  void movementSway();
  void cameraKickStep();
  TimedSequence machineGunKick();
  TimedSequence heavyKick();
  void kick(bool heavy);

  // Firing
  /// Starts the shots that the gun's rate allows since the last frame.
  void shootAtRate();
  void fireRateLoop(float interval, const std::function<int()>& count, const std::function<void()>& shoot);
  TimedSequence machineGunShot();
  TimedSequence muzzleFlash();
  TimedSequence shotgunShot();
  TimedSequence smokePuff();
  TimedSequence launcherShot();
  TimedSequence knifeAttack();
  void playFireClip();
  void playSound(const Asset<AudioClip>& clip);
  Ref<SceneObject> launchProjectile();
  Quat facing(Vec3 target) const;
  Quat scattered(Quat facing, float degrees) const;

  // Reloading and quick actions
  TimedSequence dryThenReload(bool shotgun);
  TimedSequence machineGunReload();
  TimedSequence shotgunReload();
  TimedSequence launcherReload();
  TimedSequence quickReturn(int slot);
  TimedSequence handsPose(std::string clip);
  TimedSequence unlockKnife();

  RunningSequence reload_;
  std::optional<std::pair<int, int>> restoredAmmunition_;  // waits for the first frame's set-up
};

}  // namespace kelvard
