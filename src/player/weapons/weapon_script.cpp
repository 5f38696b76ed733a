#include "player/weapons/weapon_script.h"

#include <algorithm>

#include "match/director/mode_rules.h"

#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "player/control/character_animation.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/hits/bullet.h"
#include "player/match_context.h"
#include "player/weapons/ammunition.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_sync.h"

namespace kelvard {
namespace {

constexpr float kHipFov = 65;           // degrees
constexpr float kCentreReach = 300;     // metres that the aim point is looked for
constexpr float kCentreFallback = 100;  // metres ahead when nothing is there
constexpr int kHandGrenadeCount = 3;
constexpr int kKnifeSlot = 0;
constexpr int kGrenadeSlot = 1;

using GunType = WeaponScript::gunType;

}  // namespace

void MachineGun::describe(Type<MachineGun>& type) {
  type.field("bullet", &MachineGun::bullet)
      .field("muzzleFlash", &MachineGun::muzzleFlash)
      .field("newMuzzleFlash", &MachineGun::newMuzzleFlash)
      .field("fireSound", &MachineGun::fireSound)
      .field("reloadSound", &MachineGun::reloadSound)
      .field("pointLight", &MachineGun::pointLight)
      .field("fireRate", &MachineGun::fireRate)
      .field("bulletsPerClip", &MachineGun::bulletsPerClip)
      .field("clips", &MachineGun::clips)
      .field("bulletsLeft", &MachineGun::bulletsLeft)
      .field("reloadTime", &MachineGun::reloadTime)
      .field("NoAimErrorAngle", &MachineGun::NoAimErrorAngle)
      .field("AimErrorAngle", &MachineGun::AimErrorAngle);
}

void shotGun::describe(Type<shotGun>& type) {
  type.field("bullet", &shotGun::bullet)
      .field("fractions", &shotGun::fractions)
      .field("errorAngle", &shotGun::errorAngle)
      .field("fireRate", &shotGun::fireRate)
      .field("reloadTime", &shotGun::reloadTime)
      .field("fireSound", &shotGun::fireSound)
      .field("reloadSound", &shotGun::reloadSound)
      .field("bulletsPerClip", &shotGun::bulletsPerClip)
      .field("bulletsLeft", &shotGun::bulletsLeft)
      .field("clips", &shotGun::clips)
      .field("smoke", &shotGun::smoke);
}

void GrenadeLauncher::describe(Type<GrenadeLauncher>& type) {
  type.field("projectile", &GrenadeLauncher::projectile)
      .field("fireSound", &GrenadeLauncher::fireSound)
      .field("reloadSound", &GrenadeLauncher::reloadSound)
      .field("initialSpeed", &GrenadeLauncher::initialSpeed)
      .field("shotDelay", &GrenadeLauncher::shotDelay)
      .field("waitBeforeReload", &GrenadeLauncher::waitBeforeReload)
      .field("reloadTime", &GrenadeLauncher::reloadTime)
      .field("ammoCount", &GrenadeLauncher::ammoCount);
}

void Knife::describe(Type<Knife>& type) {
  type.field("bullet", &Knife::bullet)
      .field("fireSound", &Knife::fireSound)
      .field("fireRate", &Knife::fireRate)
      .field("delayTime", &Knife::delayTime);
}

void AimVariables::describe(Type<AimVariables>& type) {
  type.field("aimPosition", &AimVariables::aimPosition)
      .field("smoothTime", &AimVariables::smoothTime)
      .field("toFov", &AimVariables::toFov)
      .field("aimBobbingAmount", &AimVariables::aimBobbingAmount)
      .field("playAnimation", &AimVariables::playAnimation);
}

void RotationReal::describe(Type<RotationReal>& type) {
  type.field("RotationAmplitude", &RotationReal::RotationAmplitude).field("smooth", &RotationReal::smooth);
}

void SmoothMov::describe(Type<SmoothMov>& type) {
  type.field("maxAmount", &SmoothMov::maxAmount).field("Smooth", &SmoothMov::Smooth);
}

void cameraRecoil::describe(Type<cameraRecoil>& type) {
  type.field("recoilPower", &cameraRecoil::recoilPower)
      .field("shakeAmount", &cameraRecoil::shakeAmount)
      .field("smooth", &cameraRecoil::smooth);
}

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
  canAim = GunType != GunType::KNIFE;
  aimed = false;
  if (weaponAnimation) {
    weaponAnimation->takeIn();
  } else if (sniperAnimation) {
    sniperAnimation->takeIn();
  }
}

void WeaponScript::deselectWeapon() {
  aimed = canFire = canAim = isReload = false;
  if (weaponAnimation) {
    weaponAnimation->takeOut();
  } else if (sniperAnimation) {
    sniperAnimation->takeOut();
  }
}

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
  return {0, 0};
}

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

namespace {

/// What the middle of the screen is on, as a shot would strike it; the player's own body is never that.
std::optional<Hit> underCentre(const WeaponScript& weapon, const SceneObject& eye, float reach) {
  return Bullet::firstInTheWay(eye.position(), eye.forward(), reach, weapon.player ? &weapon.player->root() : nullptr);
}

}  // namespace

Vec3 WeaponScript::GetCenterOfScreen() const {
  const auto camera = Camera::main();
  if (!camera) return firePoint->position() + firePoint->forward() * kCentreFallback;
  const SceneObject& eye = camera->object();
  if (const auto hit = underCentre(*this, eye, kCentreReach)) return hit->point;
  return eye.position() + eye.forward() * kCentreFallback;
}

void WeaponScript::onFirstFrame() {
  findParts();
  defaultFov = kHipFov;
  currentFov = defaultFov;
  defaultPosition = currentPosition = object().localPosition();
  wakeBehaviour();
  if (restoredAmmunition_) applyAmmunition(restoredAmmunition_->first, restoredAmmunition_->second);
  restoredAmmunition_.reset();
  if (const auto camera = Camera::main()) mainCameraT = camera->object();
  initalized = true;
}

void WeaponScript::findParts() {
  motor = inParents<FPScontroller>();
  if (motor) {
    player = motor->object();
    controller = motor->get<CharacterController>();
  }
  SceneObject& root = object().root();
  if (!inOfflineMatch()) {
    if (const auto body = root.inChildren<CharacterAnimation>(Inactive::Include)) characterAnimation = body;
  }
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

void WeaponScript::wakeBehaviour() {
  switch (GunType) {
    case GunType::MACHINE_GUN:
      machineGun.machineGunDefaultClips = machineGun.clips;
      machineGun.bulletsLeft = machineGun.bulletsPerClip;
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

TimedSequence WeaponScript::unlockKnife() {
  co_await seconds(5);
  canFire = true;
}

void WeaponScript::onFrame() {
  probeTarget();
  if (timeScale() < 0.01f) return;
  aimStep();
  lookSway();
  movementSway();
  if (Recoil) cameraKickStep();
  behaviourStep();
  if (motor && motor->Running) aimed = false;
  if (chatTakesTyping()) return;
  if (weaponManager && !playsAsZombie()) {
    if (!quickActions()) return;
  }
  inputStep();
}

void WeaponScript::probeTarget() {
  inSight = false;
  const auto camera = Camera::main();
  if (!camera || !motor) return;
  const SceneObject& eye = camera->object();
  const auto hit = underCentre(*this, eye, kInfinity);
  if (!hit) return;
  // A hit box counts by its body's tag.
  const auto listed = [&](const std::string& tag) {
    return std::find(motor->tagsToShoot.begin(), motor->tagsToShoot.end(), tag) != motor->tagsToShoot.end();
  };
  inSight = listed(hit->object().tag()) || listed(hit->object().root().tag());
}

void WeaponScript::behaviourStep() {
  const auto letRun = [this] {
    if (motor) motor->canRun = true;
  };
  switch (GunType) {
    case GunType::MACHINE_GUN:
      if (fire && !isReload) {
        fireRateLoop(
            machineGun.fireRate, [this] { return machineGun.bulletsLeft; }, [this] { start(machineGunShot()); });
      } else {
        letRun();
        if (machineGun.muzzleFlash) machineGun.muzzleFlash->setActive(false);
        if (machineGun.newMuzzleFlash) machineGun.newMuzzleFlash->stop();
      }
      if (isReload) canAim = false;
      break;
    case GunType::GRENADE_LAUNCHER:
      if (fire && !isReload) {
        fireRateLoop(
            grenadeLauncher.reloadTime, [this] { return canFire ? grenadeLauncher.ammoCount : 0; },
            [this] { start(launcherShot()); });
      } else {
        letRun();
      }
      break;
    case GunType::SHOTGUN:
      if (fire && !isReload) {
        fireRateLoop(
            ShotGun.fireRate, [this] { return ShotGun.bulletsLeft; }, [this] { start(shotgunShot()); });
      } else {
        letRun();
      }
      if (isReload) canAim = false;
      break;
    case GunType::KNIFE: break;
  }
}

bool WeaponScript::interfaceBlocks() const { return panelsStopWeapons(); }

bool WeaponScript::quickActions() {
  if (interfaceBlocks()) return false;
  const auto& slots = weaponManager->allWeapons;
  const auto busy = [&](int slot) {
    return static_cast<int>(slots.size()) > slot && slots[slot] && slots[slot]->isStabbingOrThrowingNade;
  };
  if (busy(kKnifeSlot) || busy(kGrenadeSlot) || !canFire || isReload) return true;
  if (TouchInput::wasPressed(Key::F)) {
    if (!slots.empty() && slots[kKnifeSlot]) startQuickAction(kKnifeSlot);
  } else if (matchMode() != modes::GunGame && (TouchInput::wasPressed(Key::G) || fireNade)) {
    fireNade = false;
    if (slots.size() > kGrenadeSlot && slots[kGrenadeSlot] && slots[kGrenadeSlot]->grenadeLauncher.ammoCount >= 1) {
      startQuickAction(kGrenadeSlot);
    }
  }
  return true;
}

void WeaponScript::inputStep() {
  if (interfaceBlocks()) return;
  wasAimed = aimed;
  if (TouchInput::wasPressed(Key::Mouse1) && canAim && !(motor && motor->Running)) aimed = !aimed;
  const bool held = TouchInput::isHeld(Key::Mouse0);
  fire = held && canFire && !singleFire;
  const bool pulled = (TouchInput::wasPressed(Key::Mouse0) || fire) && canFire && !isReload;
  switch (GunType) {
    case GunType::MACHINE_GUN:
      if (((held && canFire) || (autoFire() && inSight)) && !isReload) {
        fireRateLoop(
            machineGun.fireRate, [this] { return machineGun.bulletsLeft; }, [this] { start(machineGunShot()); });
      } else if (motor) {
        motor->canRun = true;
      }
      break;
    case GunType::GRENADE_LAUNCHER:
      if (pulled) {
        fireRateLoop(
            grenadeLauncher.reloadTime, [this] { return canFire ? grenadeLauncher.ammoCount : 0; },
            [this] { start(launcherShot()); });
      }
      break;
    case GunType::SHOTGUN:
      if (pulled) {
        fireRateLoop(
            ShotGun.fireRate, [this] { return ShotGun.bulletsLeft; }, [this] { start(shotgunShot()); });
      }
      break;
    case GunType::KNIFE:
      if (pulled && (!inOfflineMatch() || playsAsZombie())) start(knifeAttack());
      break;
  }
  if (!TouchInput::wasPressed(Key::R) || isReload) return;
  if (GunType == GunType::MACHINE_GUN &&
      canReload(machineGun.bulletsLeft, machineGun.clips, machineGun.bulletsPerClip)) {
    reload_ = start(machineGunReload());
  } else if (GunType == GunType::SHOTGUN && canReload(ShotGun.bulletsLeft, ShotGun.clips, ShotGun.bulletsPerClip)) {
    reload_ = start(shotgunReload());
  }
}

void WeaponScript::fireRateLoop(float interval, const std::function<int()>& count, const std::function<void()>& shoot) {
  if (count() <= 0) return;
  const float now = gameTime();
  if (nextFireTime < now - interval) nextFireTime = now - frameTime();
  while (nextFireTime < now && count() > 0) {
    shoot();
    nextFireTime += interval;
  }
}

}  // namespace kelvard
