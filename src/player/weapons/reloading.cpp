/*
 * Refills the magazines over time, and lets the knife or grenade stand in briefly for the held
 * gun. The reload sequences raise isReload, which bars firing and quick actions, and lower it when
 * their wait is over. A quick action starts two sequences on the borrowed weapon, one for the blow
 * or throw and one that brings the held gun back. The manager's index stays untouched throughout,
 * and that is how the way back is known.
 */
#include "platform/audio/audio_source.h"
#include "player/control/character_animation.h"
#include "player/control/fps_controller.h"
#include "player/match_context.h"
#include "player/weapons/ammunition.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

// Reloads, and the quick knife and grenade that borrow slot 0 or 1 for one blow or throw.

namespace kelvard {
namespace {

constexpr float kDryPause = 1;  // seconds between the last bullet and the reload
constexpr std::string_view kKnifeHit = "KnifeHit";
constexpr std::string_view kThrowNade = "ThrowNade";

}  // namespace

TimedSequence WeaponScript::dryThenReload(bool shotgun) {
  noBullets = true;
  co_await seconds(kDryPause);
  // The player may have pressed the reload key during the pause; a second reload would then run on
  // top of the first.
  if (reload_.isRunning()) co_return;
  reload_ = start(shotgun ? shotgunReload() : machineGunReload());
}

TimedSequence WeaponScript::machineGunReload() {
  aimed = canAim = false;
  isReload = true;
  if (weaponAnimation) weaponAnimation->Reloading(machineGun.reloadTime);
  if (sniperAnimation) sniperAnimation->Reloading(machineGun.reloadTime);
  playSound(machineGun.reloadSound);
  co_await seconds(machineGun.reloadTime);
  // Bullets move only after the wait. With 30 to a clip, 10 left and 50 in reserve, the clip
  // becomes 30 and the reserve 30; with 15 in reserve, the clip becomes 25 and the reserve 0.
  reloadClip(machineGun.bulletsLeft, machineGun.clips, machineGun.bulletsPerClip);
  noBullets = false;
  canAim = true;
  isReload = false;
  if (motor) motor->canRun = true;
}

TimedSequence WeaponScript::shotgunReload() {
  isReload = true;
  aimed = false;
  if (weaponAnimation) weaponAnimation->Reloading(ShotGun.reloadTime);
  playSound(ShotGun.reloadSound);
  co_await seconds(ShotGun.reloadTime);
  reloadClip(ShotGun.bulletsLeft, ShotGun.clips, ShotGun.bulletsPerClip);
  noBullets = false;
  canAim = true;
  isReload = false;
  if (motor) motor->canRun = true;
}

// Moves no ammunition, since launcherShot counts ammoCount down directly. It only blocks firing: a
// wait of 0.5 and a reload time of 2 hold isReload for 2.5 seconds.
TimedSequence WeaponScript::launcherReload() {
  isReload = true;
  co_await seconds(grenadeLauncher.waitBeforeReload);
  aimed = false;
  if (weaponAnimation) weaponAnimation->Reloading(grenadeLauncher.reloadTime);
  playSound(grenadeLauncher.reloadSound);
  co_await seconds(grenadeLauncher.reloadTime);
  isReload = false;
}

void WeaponScript::startQuickAction(int slot) {
  WeaponManager& manager = *weaponManager;
  WeaponScript& action = *manager.allWeapons.at(slot);
  // quickActions reads this flag to refuse another knife or grenade until quickReturn clears it.
  action.isStabbingOrThrowingNade = true;
  if (const auto held = manager.allWeapons.at(manager.index)) {
    held->object().setActive(false);
    if (const auto source = held->inChildren<AudioSource>(Inactive::Include)) source->clip = nullptr;
  }
  action.object().setActive(true);
  manager.SelectedWeapon = action;
  const bool knifeSlot = slot == 0;
  if (inRoomMatch() && action.characterAnimation) {
    CharacterAnimation& body = *action.characterAnimation;
    body.activeWeapon = action.weaponName;
    if (ClipPlayer* clips = body.clipPlayer()) {
      if (ClipState* clip = clips->state(knifeSlot ? kKnifeHit : kThrowNade)) {
        clip->speed = knifeSlot ? manager.fireKnifeSpeed : manager.throwNadeSpeed;
      }
    }
    body.animationForHands = knifeSlot ? kKnifeHit : kThrowNade;
  }
  action.start(knifeSlot ? action.knifeAttack() : action.launcherShot());
  action.start(action.quickReturn(slot));
}

TimedSequence WeaponScript::quickReturn(int slot) {
  co_await endOfFrame();
  if (inRoomMatch() && characterAnimation) {
    const std::string clip = characterAnimation->animationForHands;
    // Started on the manager because this weapon is hidden below, while the pose may have to wait
    // longer.
    weaponManager->start(handsPose(clip));
  }
  const float clipLength = weaponAnimation ? weaponAnimation->fireLength() : 0;
  co_await seconds(clipLength);
  WeaponManager& manager = *weaponManager;
  for (const auto& weapon : manager.allWeapons) {
    if (weapon) weapon->object().setActive(false);
  }
  // Riding hides it again: the vehicle code keeps it in its list.
  const auto held = manager.allWeapons.at(manager.index);
  held->object().setActive(true);
  manager.SelectedWeapon = held;
  manager.allWeapons.at(slot)->isStabbingOrThrowingNade = false;
}

// The clip name is taken by value: the caller's string is gone before the wait ends.
TimedSequence WeaponScript::handsPose(std::string clip) {
  co_await seconds(clip == kThrowNade ? weaponManager->showNadeTime : weaponManager->showKnifeTime);
  if (!characterAnimation || !weaponManager->SelectedWeapon) co_return;
  characterAnimation->activeWeapon = weaponManager->SelectedWeapon->weaponName;
  characterAnimation->animationForHands = characterAnimation->handsIdle(*weaponManager->SelectedWeapon);
  characterAnimation->ThirdPersonWeaponControl1();
}

}  // namespace kelvard
