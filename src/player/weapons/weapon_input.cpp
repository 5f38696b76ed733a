/*
 * Runs the weapon's frame: it looks for a target, moves the weapon, acts on the trigger state and
 * then reads the keys. The fire flag set by inputStep is acted on by behaviourStep in the next
 * frame. Gun, shotgun and launcher shots go through fireRateLoop, whose nextFireTime turns elapsed
 * time into a number of shots; the knife paces itself in knifeAttack.
 */
#include <algorithm>

#include "match/director/mode_rules.h"
#include "platform/input/touch_input.h"
#include "platform/render/camera.h"
#include "player/control/fps_controller.h"
#include "player/hits/bullet.h"
#include "player/match_context.h"
#include "player/weapons/ammunition.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

// The held weapon's frame: what it looks at, its trigger and reload keys, and the quick knife and grenade.

namespace kelvard {
namespace {

constexpr int kKnifeSlot = 0;
constexpr int kGrenadeSlot = 1;

using GunType = WeaponScript::gunType;

}  // namespace

void WeaponScript::onFrame() {
  probeTarget();
  // While the game is all but stopped, the target is still probed but nothing moves or fires.
  if (timeScale() < 0.01f) return;
  aimStep();
  lookSway();
  movementSway();
  if (Recoil) cameraKickStep();
  behaviourStep();
  if (motor && motor->Running) aimed = false;
  if (chatTakesTyping()) return;
  if (weaponManager && !playsAsZombie()) {
    // False means that an open panel has the input, so the trigger is not read either.
    if (!quickActions()) return;
  }
  inputStep();
}

void WeaponScript::probeTarget() {
  inSight = false;
  const auto camera = Camera::main();
  if (!camera || !motor) return;
  const SceneObject& eye = camera->object();
  const auto hit = underCentre(eye, kInfinity);
  if (!hit) return;
  // A hit box counts by its body's tag.
  const auto listed = [&](const std::string& tag) {
    return std::find(motor->tagsToShoot.begin(), motor->tagsToShoot.end(), tag) != motor->tagsToShoot.end();
  };
  inSight = listed(hit->object().tag()) || listed(hit->object().root().tag());
}

void WeaponScript::behaviourStep() {
  if (GunType == GunType::KNIFE) return;
  if (fire && !isReload) {
    shootAtRate();
  } else {
    if (motor) motor->canRun = true;
    if (GunType == GunType::MACHINE_GUN) {
      if (machineGun.muzzleFlash) machineGun.muzzleFlash->setActive(false);
      if (machineGun.newMuzzleFlash) machineGun.newMuzzleFlash->stop();
    }
  }
  // Repeated each frame, which keeps aiming off until the reload ends. The launcher is exempt, as
  // its reload never gives canAim back.
  if (isReload && GunType != GunType::GRENADE_LAUNCHER) canAim = false;
}

void WeaponScript::shootAtRate() {
  switch (GunType) {
    case GunType::MACHINE_GUN:
      return fireRateLoop(
          machineGun.fireRate, [this] { return machineGun.bulletsLeft; }, [this] { start(machineGunShot()); });
    case GunType::GRENADE_LAUNCHER:
      // A count of 0 stands in for being barred from firing, which makes fireRateLoop stop at
      // once.
      return fireRateLoop(
          grenadeLauncher.reloadTime, [this] { return canFire ? grenadeLauncher.ammoCount : 0; },
          [this] { start(launcherShot()); });
    case GunType::SHOTGUN:
      return fireRateLoop(
          ShotGun.fireRate, [this] { return ShotGun.bulletsLeft; }, [this] { start(shotgunShot()); });
    case GunType::KNIFE: return;
  }
}

bool WeaponScript::interfaceBlocks() const { return panelsStopWeapons(); }

bool WeaponScript::quickActions() {
  if (interfaceBlocks()) return false;
  const auto& slots = weaponManager->allWeapons;
  const auto busy = [&](int slot) {
    return static_cast<int>(slots.size()) > slot && slots[slot] && slots[slot]->isStabbingOrThrowingNade;
  };
  // A borrowed knife or grenade, a reload or a firing ban rules out a quick action, but the
  // ordinary keys are still read.
  if (busy(kKnifeSlot) || busy(kGrenadeSlot) || !canFire || isReload) return true;
  if (TouchInput::wasPressed(Key::F)) {
    if (!slots.empty() && slots[kKnifeSlot]) startQuickAction(kKnifeSlot);
  } else if (matchMode() != modes::GunGame && (TouchInput::wasPressed(Key::G) || fireNade)) {
    // The request is used up even when no grenade is left, so it cannot go off later by itself.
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
  // A fresh press counts even with singleFire set, whereas holding the button counts only without
  // it.
  const bool pulled = (TouchInput::wasPressed(Key::Mouse0) || fire) && canFire && !isReload;
  switch (GunType) {
    case GunType::MACHINE_GUN:
      // Auto-fire takes a target in sight without asking whether the gun may fire.
      if (((held && canFire) || (autoFire() && inSight)) && !isReload) {
        // behaviourStep may already have fired in this frame. That does no harm to the rate,
        // because nextFireTime has then passed the current time and the loop finds nothing due.
        shootAtRate();
      } else if (motor) {
        motor->canRun = true;
      }
      break;
    case GunType::GRENADE_LAUNCHER:
    case GunType::SHOTGUN:
      if (pulled) shootAtRate();
      break;
    case GunType::KNIFE:
      // In an offline match only a zombie strikes with the trigger.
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

// Fires as many shots as the elapsed time owes. With an interval of 0.1 after a rest, a frame of
// 0.016 seconds gives one shot and sets the next 0.084 ahead; a frame of 0.25 gives three and sets
// the next 0.05 ahead. The count is read again before each shot, so a burst ends with the clip.
void WeaponScript::fireRateLoop(float interval, const std::function<int()>& count, const std::function<void()>& shoot) {
  if (count() <= 0) return;
  const float now = gameTime();
  // After a rest the clock is brought up to the last frame; otherwise the idle time would be paid
  // out as a burst.
  if (nextFireTime < now - interval) nextFireTime = now - frameTime();
  while (nextFireTime < now && count() > 0) {
    shoot();
    nextFireTime += interval;
  }
}

}  // namespace kelvard
