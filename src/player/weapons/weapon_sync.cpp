/*
 * Passes the local player's shots on to the network and replays shots on the third-person figure.
 * WeaponSync_Catcher sits beside a WeaponScript and turns each shot into the
 * PlayerNetworkController call for its kind of gun, with the one number that kind needs.
 * WeaponSync borrows bullet, projectile and sound from the first-person weapon on its first frame,
 * then answers the `sync` methods or `Fire` with a harmless bullet or a remote projectile, plus
 * sound, flash and shell. NetworkAudioSource is separate: it plays a clip chosen by name and then
 * removes its own networked object.
 */
#include "player/weapons/weapon_sync.h"

#include "platform/audio/audio_source.h"
#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/light.h"
#include "platform/scene/type.h"
#include "player/body/player_network_controller.h"
#include "player/hits/bullet.h"
#include "player/hits/explosion.h"
#include "player/match_context.h"
#include "player/weapons/weapon_manager.h"

namespace kelvard {
namespace {

constexpr float kFlashTime = 0.04f;        // seconds
constexpr float kFlashParticles = 0.01f;   // seconds
constexpr float kReplicaPelletSpread = 3;  // degrees, whatever the shooter's gun
constexpr float kLaunchForce = 50;         // times the speed, as a force over one physics step
constexpr float kAimReach = 300;           // metres that the owner's aim point is looked for
constexpr float kAimFallback = 100;        // metres ahead when the owner looked at nothing

using GunType = WeaponScript::gunType;

}  // namespace

void WeaponSync_Catcher::describe(Type<WeaponSync_Catcher>& type) {
  type.field("playerRoot", &WeaponSync_Catcher::playerRoot);
}

// The parts are looked up before the weapon may be hidden, so `Fire` has them once the weapon is
// taken out later. Without a manager, or with `index` past the end of its list, the weapon stays
// visible.
void WeaponSync_Catcher::onFirstFrame() {
  weapScript = get<WeaponScript>();
  playerRoot = object().root();
  pnc = playerRoot->get<PlayerNetworkController>();
  const auto manager = weapScript ? weapScript->weaponManager : Ref<WeaponManager>();
  if (!manager || manager->index >= static_cast<int>(manager->allWeapons.size())) return;
  if (manager->allWeapons[manager->index] != weapScript) object().setActive(false);
}

// Does nothing outside a room. The machine gun sends its spread of the moment, the shotgun its
// pellet count and the launcher its speed; the knife has nothing to send.
void WeaponSync_Catcher::Fire() {
  if (!playsOnline() || !weapScript || !pnc) return;
  if (!network().inRoom()) return;
  switch (weapScript->GunType) {
    case GunType::MACHINE_GUN: return pnc->syncMachineGun(weapScript->errorAngle);
    case GunType::SHOTGUN: return pnc->syncShotGun(weapScript->ShotGun.fractions);
    case GunType::GRENADE_LAUNCHER:
      return pnc->syncGrenadeLauncher(static_cast<float>(weapScript->grenadeLauncher.initialSpeed));
    case GunType::KNIFE: return pnc->syncKnife();
  }
}

void WeaponSync::describe(Type<WeaponSync>& type) {
  type.field("firstPersonWeapon", &WeaponSync::firstPersonWeapon)
      .field("firePoint", &WeaponSync::firePoint)
      .field("muzzleFlash", &WeaponSync::muzzleFlash)
      .field("newMuzzleFlash3D", &WeaponSync::newMuzzleFlash3D)
      .field("canEject", &WeaponSync::canEject)
      .field("ejectionPort", &WeaponSync::ejectionPort)
      .field("shellTemplate", &WeaponSync::shellTemplate)
      .field("horizontalForce", &WeaponSync::horizontalForce)
      .field("verticalForce", &WeaponSync::verticalForce);
  // The four `sync` methods all take a single float, so they can be called alike. That is why the
  // pellet count arrives as a float and the knife is given a number it ignores.
  type.method("syncMachineGun", &WeaponSync::syncMachineGun)
      .method("syncShotGun", &WeaponSync::syncShotGun)
      .method("syncGrenadeLauncher", &WeaponSync::syncGrenadeLauncher)
      .method("syncKnife", &WeaponSync::syncKnife)
      .method("Fire", &WeaponSync::Fire);
}

// Null when no first-person weapon is set or it carries no WeaponScript; callers must check.
const WeaponScript* WeaponSync::original() const {
  return firstPersonWeapon ? firstPersonWeapon.get<WeaponScript>().get() : nullptr;
}

void WeaponSync::onFirstFrame() {
  if (muzzleFlash) muzzleFlash->setEnabled(false);
  if (const auto source = get<AudioSource>()) source->playOnWake = false;
  if (!original()) return;
  const WeaponScript& weapon = *original();
  switch (weapon.GunType) {
    case GunType::MACHINE_GUN:
      // For the machine gun and the shotgun an empty setting leaves the present bullet or sound in
      // place, while the launcher and the knife take theirs as they are.
      if (weapon.machineGun.bullet) bullet = weapon.machineGun.bullet;
      if (weapon.machineGun.fireSound) fireAudio = weapon.machineGun.fireSound;
      break;
    case GunType::SHOTGUN:
      if (weapon.ShotGun.bullet) bullet = weapon.ShotGun.bullet;
      if (weapon.ShotGun.fireSound) fireAudio = weapon.ShotGun.fireSound;
      break;
    case GunType::GRENADE_LAUNCHER:
      projectile = weapon.grenadeLauncher.projectile;
      fireAudio = weapon.grenadeLauncher.fireSound;
      break;
    case GunType::KNIFE: fireAudio = weapon.knife.fireSound; break;
  }
}

void WeaponSync::syncMachineGun(float spread) {
  // A new shot ends the previous one's sequence. If it comes during the flash, the earlier shell
  // is never thrown out, because that is the sequence's last step.
  stopSequences();
  start(machineGunReplica(spread, false));
}

void WeaponSync::syncShotGun(float fractions) {
  stopSequences();
  start(shotgunReplica(toInt(fractions), false));
}

void WeaponSync::syncGrenadeLauncher(float initialSpeed) {
  // A room's hand grenade is a networked object already.
  if (original() && original()->weaponName != WeaponScript::kHandGrenade) launcherReplica(initialSpeed);
}

void WeaponSync::syncKnife(float) { play(); }

// Fires without a number from the network, so spread, pellets and speed come from the first-person
// weapon's settings. The machine gun uses its spread down the sights.
void WeaponSync::Fire(bool firedByAi) {
  if (!original()) return;
  const WeaponScript& weapon = *original();
  switch (weapon.GunType) {
    case GunType::MACHINE_GUN:
      stopSequences();
      start(machineGunReplica(weapon.machineGun.AimErrorAngle, firedByAi));
      break;
    case GunType::GRENADE_LAUNCHER: syncGrenadeLauncher(static_cast<float>(weapon.grenadeLauncher.initialSpeed)); break;
    case GunType::SHOTGUN:
      stopSequences();
      start(shotgunReplica(weapon.ShotGun.fractions, firedByAi));
      break;
    case GunType::KNIFE: play(); break;
  }
}

Quat WeaponSync::aim() const {
  // The figure's arms only roughly follow the view, so its muzzle alone would send the shot astray.
  SceneObject& root = object().root();
  const auto body = root.get<PlayerNetworkController>();
  const auto view = body ? body->lineOfSight() : std::nullopt;
  if (!view) return firePoint->rotation();
  const auto hit = Bullet::firstInTheWay(view->origin, view->direction, kAimReach, &root);
  const Vec3 target = hit ? hit->point : view->at(kAimFallback);
  return lookRotation(target - firePoint->position(), firePoint->up());
}

// Makes one bullet for show and returns false if none could be made, which tells the caller to
// drop the rest of the shot. The random offset is at most `spread` degrees on each axis.
bool WeaponSync::replicaBullet(Quat aim, float spread, bool firedByAi) {
  if (!bullet || !firePoint) return false;
  const Quat kept = firePoint->rotation();
  firePoint->setRotation(fromEuler(dice().inUnitSphere() * spread) * aim);
  const auto copy = instantiate(bullet, firePoint->position(), firePoint->rotation());
  // `aim` reads the muzzle's rotation and up direction, so a turn left in place would carry over
  // into later shots.
  firePoint->setRotation(kept);
  const auto shot = copy ? copy->get<Bullet>() : Ref<Bullet>();
  // A copy without a Bullet could not be marked as harmless, so it is removed.
  if (!shot) {
    destroy(copy);
    return false;
  }
  shot->doDamage = false;
  shot->firedByAi = firedByAi;
  return true;
}

void WeaponSync::play() {
  if (const auto source = get<AudioSource>()) source->play(fireAudio);
}

void WeaponSync::ejectShell() {
  if (!canEject || !shellTemplate || !ejectionPort) return;
  const auto shell = instantiate(shellTemplate, ejectionPort->position(), ejectionPort->rotation());
  if (const auto body = shell->get<RigidBody>()) {
    // The push follows the weapon's own right and up, not the port's, so turning the port changes
    // only how the shell starts out.
    body->addForce(object().right() * horizontalForce + object().up() * verticalForce);
  }
}

TimedSequence WeaponSync::flash() {
  if (muzzleFlash) {
    muzzleFlash->setEnabled(true);
    co_await seconds(kFlashTime);
    muzzleFlash->setEnabled(false);
  }
  if (newMuzzleFlash3D) {
    // The particles' light shines for as long as a first-person flash does.
    const auto light = newMuzzleFlash3D->get<Light>();
    if (light) light->setEnabled(true);
    newMuzzleFlash3D->play();
    co_await seconds(kFlashParticles);
    newMuzzleFlash3D->stop();
    co_await seconds(kFlashTime - kFlashParticles);
    if (light) light->setEnabled(false);
  }
}

TimedSequence WeaponSync::machineGunReplica(float spread, bool firedByAi) {
  // `firePoint` is tested first because `aim` uses it unchecked. If no bullet appears, there is no
  // sound, flash or shell either.
  if (!firePoint || !replicaBullet(aim(), spread, firedByAi)) co_return;
  play();
  co_await flash();
  ejectShell();
}

TimedSequence WeaponSync::shotgunReplica(int pellets, bool firedByAi) {
  if (!firePoint) co_return;
  // Aimed once, before the first pellet exists, so that all pellets scatter around the same line.
  const Quat towards = aim();
  for (int pellet = 0; pellet < pellets; ++pellet) {
    if (!replicaBullet(towards, kReplicaPelletSpread, firedByAi)) co_return;
  }
  play();
  co_await flash();
  ejectShell();
}

void WeaponSync::launcherReplica(float initialSpeed) {
  if (!projectile || !firePoint) return;
  const auto shell = instantiate(projectile, firePoint->position(), aim());
  if (const auto flight = shell->get<Projectile>()) flight->isRemote = true;
  // At a speed of 20 the force is 1000; over one physics step of 0.02 seconds that gives a body of
  // 1 kilogram 20 metres a second.
  if (const auto body = shell->get<RigidBody>()) body->addForce(shell->forward() * initialSpeed * kLaunchForce);
  SceneObject& root = object().root();
  // The projectile starts within reach of the figure's own colliders, so each pair is told to
  // ignore the other; otherwise it could strike its shooter on the way out.
  for (const auto& own : shell->allInChildren<Collider>()) {
    for (const auto& body : root.allInChildren<Collider>()) physics().ignoreCollision(*own, *body);
  }
  play();
  ejectShell();
}

void NetworkAudioSource::describe(Type<NetworkAudioSource>& type) {
  type.field("m_clips", &NetworkAudioSource::m_clips);
  // The call carries a clip's name, not the clip, so the receiving object must have that clip in
  // its own `m_clips`.
  type.remoteCall("PlayAudioSource", &NetworkAudioSource::PlayAudioSource, Caller::Anyone);
}

// Empty entries are skipped, and of two clips with the same name the later one is kept.
void NetworkAudioSource::onWake() {
  for (const auto& clip : m_clips) {
    if (clip) m_audioClips[clip->name] = clip;
  }
}

TimedSequence NetworkAudioSource::PlayAudioSource(std::string clipName) {
  const auto found = m_audioClips.find(clipName);
  if (found == m_audioClips.end()) {
    logError("Sorry cannot find ({}) in your current weapon clip..", clipName);
    co_return;
  }
  const Asset<AudioClip> clip = found->second;
  if (const auto source = get<AudioSource>()) source->play(clip);
  // Waits out the whole clip, since removing the object earlier would cut the sound off. Only the
  // owner then removes it, so the other clients do not ask for the same removal.
  co_await seconds(clip->length);
  if (isMine()) network().destroy(object());
}

}  // namespace kelvard
