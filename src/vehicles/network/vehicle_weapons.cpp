/*
 * Runs the guns of a ridden car or tank. Aiming sets CanShoot and lastHitPoint, which fire and
 * volley then read, so a shot goes to the last point the camera ray struck. fire paces the volleys
 * and starts the reload when a cycle is spent. IsShooting marks volleys that replayShots has to
 * show, while shots spawned over the network leave it false. fire and replayShots both advance and
 * clear the one timer, so a copy that ran both in a frame would count its time twice.
 */
#include "core/services/audio.h"
#include "match/interface/ingame_interface.h"
#include "platform/input/touch_input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/type.h"
#include "player/hits/bullet.h"
#include "player/hits/explosion.h"
#include "player/hud/ammo_display.h"
#include "player/match_context.h"
#include "vehicles/network/vehicle_behaviour.h"

// A car's or tank's weapons: the aim ray, the turret, choosing and firing, reloading, and the replay of shots on the
// other clients.

namespace kelvard {
namespace {

// Compared exactly with a weapon's Name, so a template that spells it otherwise gets no recoil.
constexpr std::string_view kMissile = "Missile";

// A target on the muzzle itself gives no direction to look along, so the muzzle's own rotation
// stands in.
Quat aimFrom(const SceneObject& point, Vec3 target) {
  const Vec3 way = target - point.position();
  return length(way) < 1e-5f ? point.rotation() : lookRotation(way);
}

}  // namespace

void VehicleWeaponSet::describe(Type<VehicleWeaponSet>& type) {
  type.field("Name", &VehicleWeaponSet::Name)
      .field("ShootPos", &VehicleWeaponSet::ShootPos)
      .field("Projectile", &VehicleWeaponSet::Projectile)
      .field("FireRate", &VehicleWeaponSet::FireRate)
      .field("AmmoToSpendTilCooldown", &VehicleWeaponSet::AmmoToSpendTilCooldown)
      .field("Cooldown", &VehicleWeaponSet::Cooldown)
      .field("InstantiateOverNetwork", &VehicleWeaponSet::InstantiateOverNetwork)
      .field("clip", &VehicleWeaponSet::clip)
      .field("MuzzleFlashes", &VehicleWeaponSet::MuzzleFlashes)
      .field("shakeCamera", &VehicleWeaponSet::shakeCamera)
      .field("image", &VehicleWeaponSet::image)
      .state("CurAmmoSpent", &VehicleWeaponSet::CurAmmoSpent)
      .state("CurCooldown", &VehicleWeaponSet::CurCooldown);
}

// With three weapons, a choice of 5 gives the last and -1 the first. The empty test has to come
// first, since it would leave the clamp an upper bound of -1, below its lower one.
VehicleWeaponSet& weaponAt(std::vector<VehicleWeaponSet>& weapons, int chosen, VehicleWeaponSet& unarmed) {
  if (weapons.empty()) return unarmed;
  return weapons[std::clamp(chosen, 0, static_cast<int>(weapons.size()) - 1)];
}

std::string VehicleWeaponSet::ammoLine() const {
  return fmt::format("{} | {}", AmmoToSpendTilCooldown - CurAmmoSpent, AmmoToSpendTilCooldown);
}

// Needs a camera and a first muzzle; without them CanShoot and lastHitPoint keep their former
// values.
void VehicleBehaviour::aimAndTurret() {
  Ref<Camera> camera = Camera::main();
  if (!camera || Weapons.empty() || CurWeapon().ShootPos.empty() || !CurWeapon().ShootPos.front()) return;
  const SceneObject& eye = camera->object();
  const Vec3 from = eye.position() + eye.up() * 0.15f;
  const float reach = length(CurWeapon().ShootPos.front()->position() - from);
  QueryFilter filter;
  filter.triggers = false;
  filter.ignore = &object();  // the vehicle never stands in its own line of fire
  // The ray starts as far ahead of the eye as the muzzle is distant. With the muzzle 8 metres off,
  // whatever stands in the first 8 metres before the camera is passed over and cannot become the
  // target.
  std::optional<Hit> hit = physics().raycast(from + eye.forward() * reach, eye.forward(), kInfinity, filter);
  // A ray that meets nothing, as toward open sky, forbids firing, since there is no fresh point to
  // aim at.
  CanShoot = hit.has_value();
  if (hit) lastHitPoint = hit->point;
  if (!turret) return;
  const Vec3 vehicle = object().eulerAngles();
  const Vec3 look = eye.eulerAngles();
  turret->setRotation(fromEuler(vehicle.x, look.y, look.z + vehicle.z));
  // The world rotation above follows the camera; keeping only its local yaw leaves the turret
  // turning on its base without pitching or rolling off the hull.
  turret->setLocalRotation(fromEuler(0, turret->localEulerAngles().y, 0));
}

// An index outside the list changes nothing, so stepping past the last weapon or before the first
// stays where it is and does not wrap round.
void VehicleBehaviour::select(int index) {
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return;
  CurrentWeapon = index;
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) hud->SetGunColor(index);
}

void VehicleBehaviour::TouchSwitchWeapon(int index) { select(index); }

void VehicleBehaviour::chooseWeapon() {
  // Digit 1 picks index 0 and digit 9 index 8; weapons beyond the ninth are reached by stepping.
  for (int i = 0; i < static_cast<int>(Weapons.size()) && i < 9; ++i) {
    if (i != CurrentWeapon && TouchInput::wasPressed(keyAfter(Key::Digit1, i))) select(i);
  }
  const float wheel = TouchInput::axis(Axis::MouseScrollWheel);
  if (wheel > 0 || TouchInput::isHeld(Key::M)) select(CurrentWeapon + 1);
  if (wheel < 0 || TouchInput::isHeld(Key::N)) select(CurrentWeapon - 1);
}

void VehicleBehaviour::fire() {
  if (Weapons.empty()) return;
  VehicleWeaponSet& weapon = CurWeapon();
  // Only the chosen weapon's cooldown runs down here; the others keep theirs until they are chosen
  // again.
  weapon.CurCooldown -= frameTime();
  timer += frameTime();
  Ref<IngameInterface> screens = IngameInterface::instance;
  const bool free = screens && (screens->curScreen == -1 || !inRoomMatch());
  const bool wanted = CanShoot && TouchInput::isHeld(Key::Mouse0) && (free || !screens);
  if (!wanted || weapon.CurCooldown > 0) {
    IsShooting = false;
    return;
  }
  // The timer also runs while the trigger is up, so the first press after a pause fires at once.
  // It is cleared, not reduced, so a long frame still gives one volley.
  if (timer >= weapon.FireRate) {
    volley();
    timer = 0;
  }
  // Reached only when no cooldown is running. With one muzzle, 30 shots at 0.1 seconds take about
  // three seconds, then a cooldown of 2 blocks the test above until it has run out.
  if (weapon.CurAmmoSpent >= weapon.AmmoToSpendTilCooldown) {
    weapon.CurCooldown = weapon.Cooldown;
    start(ReloadTransition(weapon.Cooldown));
  }
}

void VehicleBehaviour::volley() {
  VehicleWeaponSet& weapon = CurWeapon();
  const bool room = network().inRoom();
  // A networked projectile appears on the other clients by itself, so IsShooting stays false to
  // keep replayShots from making a second one, and the flash goes out as a remote call. Otherwise
  // IsShooting is raised and the shot is made locally.
  if (weapon.InstantiateOverNetwork) {
    IsShooting = false;
    if (room) {
      view().call("MuzzleFlash", RemoteCallTarget::All);
    } else {
      start(AnimateMuzzleFlash());
    }
  } else {
    IsShooting = true;
    shotUnsent_ = true;
    start(AnimateMuzzleFlash());
  }
  for (const Ref<SceneObject>& point : weapon.ShootPos) {
    if (!point || !weapon.Projectile) continue;
    const Quat aim = aimFrom(*point, lastHitPoint);
    Ref<SceneObject> shot;
    if (weapon.InstantiateOverNetwork && room) {
      shot = network().instantiate(weapon.Projectile, point->position(), aim);
      view().call("PlayShootSound", RemoteCallTarget::All);
    } else {
      shot = instantiate(weapon.Projectile, point->position(), aim);
      if (weapon.InstantiateOverNetwork) {
        PlayShootSound();
      } else {
        playSoundAt(weapon.clip, point->position());
      }
    }
    // Only the shooter's own bullet is marked to do damage; replayShots marks its copies as remote
    // instead.
    if (Ref<Bullet> bullet = shot ? shot->get<Bullet>() : Ref<Bullet>()) {
      bullet->doDamage = true;
      bullet->firedByPlayer = true;
    }
    ++weapon.CurAmmoSpent;
  }
  if (weapon.Name == kMissile && !weapon.ShootPos.empty() && weapon.ShootPos.front()) {
    // The speed is tested before the kick below adds to it. A slow vehicle is halted again after
    // the delay, while a faster one keeps the recoil.
    if (length(rigid->velocity()) < rocketShootThreshold) start(stopVehicle(rocketShootStopTime));
    const Vec3 way = lastHitPoint - weapon.ShootPos.front()->position();
    if (length(way) > 1e-5f) rigid->setVelocity(rigid->velocity() - normalize(way) * rocketShootForce);
  }
  // Only the owner's camera shakes.
  if (Ref<CameraShaker> shaker = CameraShaker::current(); weapon.shakeCamera && shaker && isMine()) {
    shaker->shakeOnce(4, 4, 0.2f, 1.2f);
  }
}

// Follows the chosen weapon's FireRate as fire does, but aims along the muzzle's rotation and not
// at lastHitPoint. It spends no ammunition.
void VehicleBehaviour::replayShots() {
  timer += frameTime();
  if (Weapons.empty() || !IsShooting || timer < CurWeapon().FireRate) return;
  const VehicleWeaponSet& weapon = CurWeapon();
  if (!weapon.InstantiateOverNetwork) {
    for (const Ref<SceneObject>& point : weapon.ShootPos) {
      if (!point || !weapon.Projectile) continue;
      Ref<SceneObject> replica = instantiate(weapon.Projectile, point->position(), point->rotation());
      // The owner's shot does the harm; a replay only shows it.
      if (Ref<Projectile> shell = replica ? replica->get<Projectile>() : Ref<Projectile>()) shell->isRemote = true;
      playSoundAt(weapon.clip, point->position());
    }
  }
  start(AnimateMuzzleFlash());
  timer = 0;
}

void VehicleBehaviour::MuzzleFlash() { start(AnimateMuzzleFlash()); }

void VehicleBehaviour::PlayShootSound() {
  const VehicleWeaponSet& weapon = CurWeapon();
  if (!weapon.clip) return;
  for (const Ref<SceneObject>& point : weapon.ShootPos) {
    if (point) playSoundAt(weapon.clip, point->position());
  }
}

TimedSequence VehicleBehaviour::AnimateMuzzleFlash() {
  if (CurWeapon().MuzzleFlashes.empty()) co_return;
  for (const Ref<ParticleSystem>& flash : CurWeapon().MuzzleFlashes) {
    if (flash) flash->play();
  }
  co_await nextFrame();
}

TimedSequence VehicleBehaviour::ReloadTransition(float time) {
  CanShoot = false;
  const bool riderHere = PlayerInside && !onRemoteCopy(*PlayerInside);
  if (ReloadClip) playSoundAt(ReloadClip, object().position());
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (riderHere && screens && screens->ReloadingSprite) screens->ReloadingSprite->setActive(true);
  // The count is cleared 0.05 seconds before the cooldown ends, at 1.95 of 2 seconds, so that fire
  // does not find the cycle still spent and start another reload. The lower bound covers cooldowns
  // shorter than that.
  co_await seconds(std::max(time - 0.05f, 0.0f));
  CurWeapon().CurAmmoSpent = 0;
  if (screens && screens->ReloadingSprite) screens->ReloadingSprite->setActive(false);
  CanShoot = true;
}

TimedSequence VehicleBehaviour::stopVehicle(float delay) {
  co_await seconds(delay);
  // The vertical speed is kept, so a vehicle in the air goes on falling.
  rigid->setVelocity(Vec3(0, rigid->velocity().y, 0));
}

}  // namespace kelvard
