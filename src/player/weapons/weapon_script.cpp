/*
 * Sets up a first-person weapon on its first frame and keeps its ammunition and its permission to
 * fire and aim. The first frame looks up the surrounding parts, fills the gun according to
 * `GunType`, and only then applies a stored game's counts, because the filling would overwrite
 * them. The amounts recorded during that filling are what `RefillAmmo` later returns to. Taking
 * the weapon out and putting it away switch the shared flags `canFire`, `canAim`, `aimed` and
 * `isReload`. The aim point comes from the main camera rather than from the muzzle, as long as
 * there is such a camera.
 */
#include "player/weapons/weapon_script.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "player/control/character_animation.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/hits/bullet.h"
#include "player/match_context.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_sync.h"

namespace kelvard {
namespace {

constexpr float kHipFov = 65;           // degrees
constexpr float kCentreReach = 300;     // metres that the aim point is looked for
constexpr float kCentreFallback = 100;  // metres ahead when nothing is there
// Given at set-up outside offline matches; offline the count already in `ammoCount` stands.
constexpr int kHandGrenadeCount = 3;

using GunType = WeaponScript::gunType;

}  // namespace

// Entries under `field` are settings, while those under `state` are values that change as the
// weapon is used. The misspelt `initalized` is a registered name too, so correcting it means
// changing whatever looks it up.
void WeaponScript::describe(Type<WeaponScript>& type) {
  type.field("Recoil", &WeaponScript::Recoil)
      .field("singleFire", &WeaponScript::singleFire)
      .field("GunType", &WeaponScript::GunType)
      .field("weaponName", &WeaponScript::weaponName)
      .field("Aim", &WeaponScript::Aim)
      .field("firePoint", &WeaponScript::firePoint)
      .field("ShotGun", &WeaponScript::ShotGun)
      .field("grenadeLauncher", &WeaponScript::grenadeLauncher)
      .field("machineGun", &WeaponScript::machineGun)
      .field("knife", &WeaponScript::knife)
      .field("RotRealism", &WeaponScript::RotRealism)
      .field("SmoothMovement", &WeaponScript::SmoothMovement)
      .field("CameraRecoil", &WeaponScript::CameraRecoil)
      .state("aimed", &WeaponScript::aimed)
      .state("fire", &WeaponScript::fire)
      .state("canAim", &WeaponScript::canAim)
      .state("canFire", &WeaponScript::canFire)
      .state("isReload", &WeaponScript::isReload)
      .state("noBullets", &WeaponScript::noBullets)
      .state("inSight", &WeaponScript::inSight)
      .state("errorAngle", &WeaponScript::errorAngle)
      .state("isStabbingOrThrowingNade", &WeaponScript::isStabbingOrThrowingNade)
      .state("fireNade", &WeaponScript::fireNade)
      .state("initalized", &WeaponScript::initalized);
  type.method("selectWeapon", &WeaponScript::selectWeapon)
      .method("deselectWeapon", &WeaponScript::deselectWeapon)
      .method("ResumeFire", &WeaponScript::ResumeFire)
      .method("RefillAmmo", &WeaponScript::RefillAmmo);
}

void WeaponScript::selectWeapon() {
  canFire = true;
  // The knife has no sights, so it alone stays unable to aim.
  canAim = GunType != GunType::KNIFE;
  aimed = false;
  // At most one of the two animations is set by `findParts`, which looks for the sniper's only
  // when there is no ordinary one.
  if (weaponAnimation) {
    weaponAnimation->takeIn();
  } else if (sniperAnimation) {
    sniperAnimation->takeIn();
  }
}

// Clears `isReload` as well, because `selectWeapon` does not: a weapon put away in the middle of a
// reload would otherwise come back still marked as reloading.
void WeaponScript::deselectWeapon() {
  aimed = canFire = canAim = isReload = false;
  if (weaponAnimation) {
    weaponAnimation->takeOut();
  } else if (sniperAnimation) {
    sniperAnimation->takeOut();
  }
}

// Needs the first frame's set-up to have run, since the default amounts are zero until then. A gun
// set up with 30 a clip and 120 in reserve returns to exactly 30 and 120, whatever was left. Hand
// grenades are not refilled.
void WeaponScript::RefillAmmo() {
  if (weaponName == kHandGrenade) return;
  switch (GunType) {
    case GunType::MACHINE_GUN:
      machineGun.clips = machineGun.machineGunDefaultClips;
      machineGun.bulletsLeft = machineGun.bulletsPerClip;
      break;
    case GunType::SHOTGUN:
      ShotGun.bulletsLeft = ShotGun.bulletsPerClip;
      ShotGun.clips = defaultShotgunClips;
      break;
    case GunType::GRENADE_LAUNCHER: grenadeLauncher.ammoCount = grenadeLauncherDefaultAmmo; break;
    case GunType::KNIFE: break;
  }
}

std::pair<int, int> WeaponScript::ammunition() const {
  switch (GunType) {
    case GunType::MACHINE_GUN: return {machineGun.bulletsLeft, machineGun.clips};
    case GunType::SHOTGUN: return {ShotGun.bulletsLeft, ShotGun.clips};
    case GunType::GRENADE_LAUNCHER: return {grenadeLauncher.ammoCount, 0};
    case GunType::KNIFE: return {0, 0};
  }
  // Reached only if `GunType` holds a value outside the enumeration.
  return {0, 0};
}

// Before the set-up the pair is only remembered, and a second call replaces the first.
void WeaponScript::restoreAmmunition(int bullets, int clips) {
  if (initalized) {
    applyAmmunition(bullets, clips);
  } else {
    restoredAmmunition_ = {bullets, clips};
  }
}

void WeaponScript::applyAmmunition(int bullets, int clips) {
  switch (GunType) {
    // What a stored game says is kept within what the gun can hold.
    case GunType::MACHINE_GUN:
      // With 30 a clip, a stored 45 becomes 30 and the other 15 are dropped, not moved to the
      // reserve; a stored -5 becomes 0. The reserve has no upper limit.
      machineGun.bulletsLeft = std::clamp(bullets, 0, machineGun.bulletsPerClip);
      machineGun.clips = std::max(clips, 0);
      break;
    case GunType::SHOTGUN:
      ShotGun.bulletsLeft = std::clamp(bullets, 0, ShotGun.bulletsPerClip);
      ShotGun.clips = std::max(clips, 0);
      break;
    case GunType::GRENADE_LAUNCHER: grenadeLauncher.ammoCount = std::max(bullets, 0); break;
    case GunType::KNIFE: break;
  }
}

/// What the middle of the screen is on, as a shot would strike it; the player's own body is never that.
std::optional<Hit> WeaponScript::underCentre(const SceneObject& eye, float reach) const {
  return Bullet::firstInTheWay(eye.position(), eye.forward(), reach, player ? &player->root() : nullptr);
}

// A wall 40 metres ahead gives the point on that wall. One at 350 metres lies beyond the reach, so
// the result is the point 100 metres ahead. `firePoint` is needed only when there is no main
// camera.
Vec3 WeaponScript::GetCenterOfScreen() const {
  const auto camera = Camera::main();
  if (!camera) return firePoint->position() + firePoint->forward() * kCentreFallback;
  const SceneObject& eye = camera->object();
  if (const auto hit = underCentre(eye, kCentreReach)) return hit->point;
  return eye.position() + eye.forward() * kCentreFallback;
}

void WeaponScript::onFirstFrame() {
  findParts();
  defaultFov = kHipFov;
  currentFov = defaultFov;
  // The resting place has to be read before anything moves the weapon.
  defaultPosition = currentPosition = object().localPosition();
  wakeBehaviour();
  // Must follow `wakeBehaviour`. With a stored 12 and 60 for a gun of 30 and 120, the set-up first
  // records 120 as the default reserve, then the stored pair is applied; a later refill still
  // gives 30 and 120.
  if (restoredAmmunition_) applyAmmunition(restoredAmmunition_->first, restoredAmmunition_->second);
  restoredAmmunition_.reset();
  if (const auto camera = Camera::main()) mainCameraT = camera->object();
  // Set last: from here on `restoreAmmunition` writes straight into the gun.
  initalized = true;
}

void WeaponScript::findParts() {
  motor = inParents<FPScontroller>();
  // Without a motor above the weapon, `player` and `controller` stay as they were, so code that
  // uses them has to check.
  if (motor) {
    player = motor->object();
    controller = motor->get<CharacterController>();
  }
  SceneObject& root = object().root();
  if (!inOfflineMatch()) {
    if (const auto body = root.inChildren<CharacterAnimation>(Inactive::Include)) characterAnimation = body;
  }
  // The loop does not stop at a match, so with several pitch looks the last one found is kept.
  for (const auto& look : root.allInChildren<FPSMouseLook>(Inactive::Include)) {
    if (look->axes == FPSMouseLook::RotationAxes::MouseY) mouseLook = look;
  }
  weaponAnimation = inChildren<WeaponAnimation>(Inactive::Include);
  if (!weaponAnimation) sniperAnimation = inChildren<SniperAnimation>();
  wsc = get<WeaponSync_Catcher>();
  walkSway = root.inChildren<WalkSway>(Inactive::Include);
  if (walkSway) defaultBobbingAmount = walkSway->bobbingAmount;
  if (const auto camera = Camera::main()) camDefaultRotation = camera->object().localRotation();
}

// Records the default amounts from the settings before any shot can spend them, so it must run
// once, ahead of firing and of restoring.
void WeaponScript::wakeBehaviour() {
  switch (GunType) {
    case GunType::MACHINE_GUN:
      machineGun.machineGunDefaultClips = machineGun.clips;
      machineGun.bulletsLeft = machineGun.bulletsPerClip;
      // The flash object may be active in the template, so it is hidden until a shot shows it.
      if (machineGun.muzzleFlash) machineGun.muzzleFlash->setActive(false);
      if (machineGun.newMuzzleFlash) machineGun.newMuzzleFlash->stop();
      canAim = canFire = true;
      break;
    case GunType::GRENADE_LAUNCHER:
      canAim = true;
      if (weaponName == kHandGrenade) {
        grenadeLauncherDefaultAmmo = kHandGrenadeCount;
        if (!inOfflineMatch()) grenadeLauncher.ammoCount = kHandGrenadeCount;
      } else {
        grenadeLauncherDefaultAmmo = grenadeLauncher.ammoCount;
      }
      canFire = true;
      break;
    case GunType::SHOTGUN:
      defaultShotgunBulletsPerClip = ShotGun.bulletsPerClip;
      defaultShotgunClips = ShotGun.clips;
      ShotGun.bulletsLeft = ShotGun.bulletsPerClip;
      if (ShotGun.smoke) ShotGun.smoke->stop();
      canAim = canFire = true;
      break;
    case GunType::KNIFE:
      canAim = false;
      if (inOfflineMatch()) {
        start(unlockKnife());
      } else {
        canFire = true;
      }
      break;
  }
}

// Only ever raises `canFire`; `selectWeapon` and `ResumeFire` raise it without the wait.
TimedSequence WeaponScript::unlockKnife() {
  co_await seconds(5);
  canFire = true;
}

}  // namespace kelvard
