/*
 * Turns a trigger pull into bullets or a projectile, with the sound, flash, smoke and kick that go
 * with it. The shots are timed sequences, so they can wait without holding up the frame, and each
 * stamps lastShot with the game time. Gun, shotgun and knife turn the shared fire point toward the
 * screen centre before they spawn; the launcher takes it as it stands. Gun and shotgun end in
 * dryThenReload when the last bullet leaves and reserve remains, while the launcher starts its own
 * reload.
 */
#include "platform/audio/audio_source.h"
#include "platform/net/network_session.h"
#include "platform/physics/rigid_body.h"
#include "player/control/fps_input.h"
#include "player/hits/bullet.h"
#include "player/hits/explosion.h"
#include "player/match_context.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_script.h"
#include "player/weapons/weapon_sync.h"

// One shot of each way of firing, with the bullets or projectiles that it makes.

namespace kelvard {
namespace {

constexpr float kFlashTime = 0.04f;  // seconds
constexpr float kSmokeTime = 0.3f;

void markOwnShot(SceneObject& shot) {
  if (const auto bullet = shot.get<Bullet>()) {
    bullet->firedByPlayer = true;
    bullet->doDamage = true;
  }
}

}  // namespace

Quat WeaponScript::facing(Vec3 target) const { return lookRotation(target - firePoint->position(), firePoint->up()); }

// The random turn is multiplied on the left, so it acts about the world axes after the weapon has
// been faced. With degrees at 3, no axis turns by more than 3.
Quat WeaponScript::scattered(Quat facing, float degrees) const {
  return fromEuler(dice().inUnitSphere() * degrees) * facing;
}

void WeaponScript::playSound(const Asset<AudioClip>& clip) {
  if (const auto source = get<AudioSource>()) source->play(clip);
}

void WeaponScript::playFireClip() {
  if (aimed && !Aim.playAnimation) return;
  if (weaponAnimation) weaponAnimation->Fire();
  if (sniperAnimation) sniperAnimation->Fire();
}

TimedSequence WeaponScript::machineGunShot() {
  // facing() reads the fire point's up axis, so the roll of one scattered shot would carry into
  // the next if this rotation were not put back.
  const Quat kept = firePoint->rotation();
  firePoint->setRotation(scattered(facing(GetCenterOfScreen()), errorAngle));
  if (const auto bullet = instantiate(machineGun.bullet, firePoint->position(), firePoint->rotation())) {
    markOwnShot(*bullet);
  }
  firePoint->setRotation(kept);
  lastShot = gameTime();
  --machineGun.bulletsLeft;
  playSound(machineGun.fireSound);
  start(muzzleFlash());
  playFireClip();
  if (Recoil) {
    if (mouseLook) mouseLook->Recoil(CameraRecoil.recoilPower);
    start(machineGunKick());
  }
  if (wsc) wsc->Fire();
  // Reached with the shot already complete, so waiting here delays nothing but the reload.
  if (machineGun.clips > 0 && machineGun.bulletsLeft == 0) co_await dryThenReload(false);
}

TimedSequence WeaponScript::muzzleFlash() {
  if (machineGun.muzzleFlash) {
    // Each flash is turned about the barrel, which the flash's up axis follows.
    machineGun.muzzleFlash->setLocalRotation(machineGun.muzzleFlash->localRotation() *
                                             rotationAbout(kUp, static_cast<float>(dice().range(0, 359))));
    machineGun.muzzleFlash->setActive(true);
    if (machineGun.newMuzzleFlash) machineGun.newMuzzleFlash->play();
  }
  if (machineGun.pointLight) machineGun.pointLight->setEnabled(true);
  co_await seconds(kFlashTime);
  // The objects are tested again because they may have gone during the wait.
  if (machineGun.muzzleFlash) machineGun.muzzleFlash->setActive(false);
  if (machineGun.newMuzzleFlash) machineGun.newMuzzleFlash->stop();
  if (machineGun.pointLight) machineGun.pointLight->setEnabled(false);
}

TimedSequence WeaponScript::shotgunShot() {
  const Quat kept = firePoint->rotation();
  // Taken once, before the loop turns the fire point, so the pellets scatter around one common
  // line instead of each starting from the last one's roll.
  const Quat aim = facing(GetCenterOfScreen());
  for (int pellet = 0; pellet < ShotGun.fractions; ++pellet) {
    firePoint->setRotation(scattered(aim, ShotGun.errorAngle));
    if (const auto bullet = instantiate(ShotGun.bullet, firePoint->position(), firePoint->rotation())) {
      markOwnShot(*bullet);
    }
  }
  firePoint->setRotation(kept);
  lastShot = gameTime();
  playSound(ShotGun.fireSound);
  // One round pays for the whole spread: with fractions at 8, eight bullets leave and bulletsLeft
  // falls by 1.
  --ShotGun.bulletsLeft;
  if (weaponAnimation && !(aimed && !Aim.playAnimation)) weaponAnimation->Fire();
  if (wsc) wsc->Fire();
  start(smokePuff());
  if (Recoil) {
    start(heavyKick());
    if (mouseLook) mouseLook->Recoil(CameraRecoil.recoilPower);
  }
  if (ShotGun.clips > 0 && ShotGun.bulletsLeft == 0) co_await dryThenReload(true);
}

TimedSequence WeaponScript::smokePuff() {
  if (!ShotGun.smoke) co_return;
  ShotGun.smoke->play();
  co_await seconds(kSmokeTime);
  if (ShotGun.smoke) ShotGun.smoke->stop();
}

void WeaponScript::kick(bool heavy) {
  if (weaponAnimation && !(aimed && !Aim.playAnimation)) weaponAnimation->Fire();
  if (!Recoil) return;
  if (mouseLook) mouseLook->Recoil(CameraRecoil.recoilPower);
  start(heavy ? heavyKick() : machineGunKick());
}

Ref<SceneObject> WeaponScript::launchProjectile() {
  const Vec3 position = firePoint->position();
  const Quat rotation = firePoint->rotation();
  // Outside an offline match a hand grenade is spawned through the network session; other
  // projectiles are made locally.
  if (weaponName == kHandGrenade && !inOfflineMatch()) {
    return network().instantiate(grenadeLauncher.projectile, position, rotation);
  }
  return instantiate(grenadeLauncher.projectile, position, rotation);
}

TimedSequence WeaponScript::launcherShot() {
  // With a delay, the kick and reload begin first and the projectile leaves partway through them.
  // Without one, the projectile leaves first and the reload follows only if ammunition remains.
  if (grenadeLauncher.shotDelay > 0) {
    kick(true);
    reload_ = start(launcherReload());
    co_await seconds(grenadeLauncher.shotDelay);
  }
  if (wsc) wsc->Fire();
  if (const auto shell = launchProjectile()) {
    if (const auto projectile = shell->get<Projectile>()) projectile->isRemote = false;
    if (const auto bullet = shell->get<Bullet>()) bullet->firedByPlayer = true;
    if (const auto body = shell->get<RigidBody>())
      body->setVelocity(object().forward() * static_cast<float>(grenadeLauncher.initialSpeed));
    if (player) {
      // Every collider of the projectile is paired with every collider of the player's body, so
      // that it does not strike its own thrower on the way out.
      for (const auto& own : shell->allInChildren<Collider>()) {
        for (const auto& mine : player->root().allInChildren<Collider>()) physics().ignoreCollision(*own, *mine);
      }
    }
  }
  lastShot = gameTime();
  --grenadeLauncher.ammoCount;
  playSound(grenadeLauncher.fireSound);
  if (grenadeLauncher.shotDelay == 0) {
    kick(true);
    if (grenadeLauncher.ammoCount > 0) reload_ = start(launcherReload());
  }
}

TimedSequence WeaponScript::knifeAttack() {
  if (gameTime() <= lastShot + knife.fireRate) co_return;
  firePoint->setRotation(facing(GetCenterOfScreen()));
  playSound(knife.fireSound);
  if (weaponAnimation) weaponAnimation->Fire();
  if (wsc) wsc->Fire();
  if (knife.delayTime > 0) {
    co_await seconds(knife.delayTime);
  } else {
    co_await nextFrame();
  }
  // The position is read after the wait, so the blow lands from where the fire point is by then.
  // The pause of fireRate also counts from here, not from the key press.
  if (const auto blow = instantiate(knife.bullet, firePoint->position(), firePoint->rotation())) markOwnShot(*blow);
  lastShot = gameTime();
}

}  // namespace kelvard
