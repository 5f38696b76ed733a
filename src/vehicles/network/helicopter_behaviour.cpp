/*
 * Runs a helicopter that a player can board, fly, shoot from and leave, in a network room or
 * offline. Each frame takes one of two paths: the owning copy leaves its body to physics, reads
 * the keys and fires, while other copies freeze theirs and ease toward the streamed pose. The
 * stream carries pose, rotors and firing state, but a streamed driven flag counts only while
 * PlayerInside is set. Boarding also takes over the shared camera probe, ammo display and
 * crosshair, so leaving has to hand each of them back.
 */
#include "vehicles/network/helicopter_behaviour.h"

#include "ai/offline/single_player_damage.h"
#include "core/game_data/game_resources.h"
#include "match/connect/connect_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/input/touch_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/scene/type.h"
#include "player/body/call_names.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "player/hits/bullet.h"
#include "player/hits/explosion.h"
#include "player/hud/ammo_display.h"
#include "player/match_context.h"
#include "player/weapons/weapon_manager.h"
#include "vehicles/models/helicopter_controller.h"
#include "vehicles/network/parked_vehicle.h"
#include "vehicles/network/vehicle_damage.h"
#include "vehicles/network/vehicle_detector.h"

namespace kelvard {
namespace {

// Seconds in the seat before the exit key counts; EnterTimer restarts from 0 at each boarding.
constexpr float kSeatedBeforeLeaving = 0.5f;
constexpr float kStruckDown = 10000;                    // damage from what kills on touch
constexpr std::string_view kZombiePlayer = "ImZombie";  // the offline enemy type in which the player is a zombie

// Outside a room match, or without an interface, this is true whatever is on screen. In a match
// only a curScreen of -1 lets the exit key and the trigger through.
bool screenFree() {
  Ref<IngameInterface> screens = IngameInterface::instance;
  return !inRoomMatch() || !screens || screens->curScreen == -1;
}

}  // namespace

void HelicopterBehaviour::describe(Type<HelicopterBehaviour>& type) {
  type.field("secondsToDestroy", &HelicopterBehaviour::secondsToDestroy)
      .field("Weapons", &HelicopterBehaviour::Weapons)
      .field("kind", &HelicopterBehaviour::kind)
      .field("CameraForwardOffset", &HelicopterBehaviour::CameraForwardOffset)
      .field("CameraHorizontalOffset", &HelicopterBehaviour::CameraHorizontalOffset)
      .field("CameraVerticalOffset", &HelicopterBehaviour::CameraVerticalOffset)
      .field("AltCameraForwardOffset", &HelicopterBehaviour::AltCameraForwardOffset)
      .field("AltCameraHorizontalOffset", &HelicopterBehaviour::AltCameraHorizontalOffset)
      .field("AltCameraVerticalOffset", &HelicopterBehaviour::AltCameraVerticalOffset)
      .field("ReloadClip", &HelicopterBehaviour::ReloadClip)
      .field("CameraReference", &HelicopterBehaviour::CameraReference)
      .field("CrossHair", &HelicopterBehaviour::CrossHair)
      .field("HitClips", &HelicopterBehaviour::HitClips)
      .field("showUI", &HelicopterBehaviour::showUI)
      .field("Ui", &HelicopterBehaviour::Ui)
      .field("singleplayer", &HelicopterBehaviour::singleplayer);
  type.state("IsBeingDriven", &HelicopterBehaviour::IsBeingDriven)
      .state("PlayerInside", &HelicopterBehaviour::PlayerInside)
      .state("CurrentWeapon", &HelicopterBehaviour::CurrentWeapon)
      .state("IsShooting", &HelicopterBehaviour::IsShooting);
  type.method("ExitVehicle", &HelicopterBehaviour::ExitVehicle)
      .method("TouchSwitchWeapon", &HelicopterBehaviour::TouchSwitchWeapon);
  type.remoteCall("MuzzleFlash", &HelicopterBehaviour::MuzzleFlash, Caller::Owner)
      .remoteCall("PlayShootSound", &HelicopterBehaviour::PlayShootSound, Caller::Owner)
      .remoteCall("StopAudios", &HelicopterBehaviour::StopAudios, Caller::Anyone)
      .remoteCall("NotifyExitVehicle", &HelicopterBehaviour::NotifyExitVehicle, Caller::Anyone);
}

VehicleWeaponSet& HelicopterBehaviour::CurWeapon() { return weaponAt(Weapons, CurrentWeapon, unarmed_); }

// Outside a room there is no other owner, so the local copy always counts as the owner.
bool HelicopterBehaviour::owns() const { return !network().inRoom() || isMine(); }

void HelicopterBehaviour::onWake() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (singleplayer && settings && settings->enemyType == kZombiePlayer) {
    destroy(Ref<SceneObject>(&object()));
    // Nothing below is set up for a helicopter that is being removed.
    return;
  }
  keepHealthOfThisMatch(object());
  r = get<RigidBody>();
  controller = get<HelicopterController>();
  // The easing targets start at the current pose, so a remote copy that has not yet received a
  // packet stays where it is instead of sliding toward the origin.
  remotePos = object().position();
  remoteRot = object().rotation();
}

void HelicopterBehaviour::onFirstFrame() {
  if (!network().inRoom()) singleplayer = true;
  kind.actor = &object();
}

void HelicopterBehaviour::showPanel(bool shown) {
  if (Ui && showUI) Ui->setActive(shown);
}

void HelicopterBehaviour::onFrame() {
  keepEnemiesClearWhileParked(object(), IsBeingDriven);
  // EnterVehicle marks the helicopter as driven but does not set PlayerInside, so the two can
  // differ for a while. Remembering that a rider was once seen lets the next check tell a rider
  // who vanished from one who has not arrived yet.
  if (PlayerInside) hadRider_ = true;
  if (IsBeingDriven && hadRider_ && !PlayerInside && owns()) {
    // The rider's body is gone with the pilot still in the seat: nobody can land it.
    IsBeingDriven = false;
    // The driven flag is already cleared at this point, so the next frame does not deal this
    // damage again.
    if (Ref<VehicleDamage> health = get<VehicleDamage>()) health->ApplyDamage(1e10f);
    return;
  }
  if (owns()) {
    Local();
  } else {
    Remote();
  }
}

void HelicopterBehaviour::Local() {
  // The body may still be frozen from resting on the ground or from being a remote copy. It is
  // freed every frame, and rest() freezes it again if it is parked on something solid.
  r->setFrozen(false);
  if (!IsBeingDriven) return rest();
  fly();
}

void HelicopterBehaviour::fly() {
  EnterTimer += frameTime();
  if (screenFree()) {
    if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(true);
  }
  if (TouchInput::wasPressed(Key::E) && EnterTimer >= kSeatedBeforeLeaving && screenFree()) return ExitVehicle();
  if (Ref<Camera> camera = Camera::main(); camera && CameraReference) {
    const Vec3 look = camera->object().eulerAngles();
    // The camera's pitch is dropped, so the reference follows its heading and roll but does not
    // tip when the pilot looks up or down.
    CameraReference->setRotation(fromEuler(0, look.y, look.z));
  }
  // Key 1 picks index 0 and key 9 picks index 8; later weapons have no key. The weapon already in
  // hand is skipped.
  for (int i = 0; i < static_cast<int>(Weapons.size()) && i < 9; ++i) {
    if (i != CurrentWeapon && TouchInput::wasPressed(keyAfter(Key::Digit1, i))) TouchSwitchWeapon(i);
  }
  fire();
}

void HelicopterBehaviour::rest() {
  // The idle clock runs only once somebody has boarded, so an untouched helicopter is not removed
  // for inactivity. In a room the end comes through its health; offline the object is destroyed
  // directly.
  if (PlayerEnteredAtLeastOneTime) {
    timeWithoutPlayerInside += frameTime();
    if (timeWithoutPlayerInside > secondsToDestroy) {
      logInfo("Destroying Vehicle because of inactivity");
      if (Ref<VehicleDamage> health = get<VehicleDamage>(); health && network().inRoom()) {
        health->ApplyDamage(999999);
      } else if (!network().inRoom()) {
        destroy(Ref<SceneObject>(&object()));
      }
    }
  }
  QueryFilter solid;
  solid.triggers = false;
  solid.ignore = &object();
  // The ray starts 0.25 above the origin and is 0.5 long, so it finds ground down to 0.25 below
  // it. Triggers and the helicopter itself are ignored, or it could take its own collider for the
  // ground. With nothing below, the body stays with physics.
  const bool grounded = physics().raycast(object().position() + kUp * 0.25f, -kUp, 0.5f, solid).has_value();
  r->setFrozen(grounded);
}

void HelicopterBehaviour::fire() {
  if (Weapons.empty()) return;
  VehicleWeaponSet& weapon = CurWeapon();
  // This runs only from fly() and only for the selected weapon, so a weapon that is put away keeps
  // the cooldown it had.
  weapon.CurCooldown -= frameTime();
  if (!TouchInput::isHeld(Key::Mouse0) || !screenFree() || weapon.CurCooldown > 0) {
    IsShooting = false;
    return;
  }
  // Two aim points are kept. lastMousePos, from a ray cast slightly above the eye, is streamed so
  // that other copies can aim their replays; shootPoint directs the shots fired here. A ray that
  // hits nothing leaves its point as it was.
  if (Ref<Camera> camera = Camera::main()) {
    const SceneObject& eye = camera->object();
    QueryFilter filter;
    filter.triggers = false;
    filter.ignore = &object();
    if (auto hit = physics().raycast(eye.position() + eye.up() * 0.15f, eye.forward(), kInfinity, filter)) {
      lastMousePos = hit->point;
    }
    if (auto hit = physics().raycast(eye.position(), eye.forward(), kInfinity, filter)) shootPoint = hit->point;
  }
  IsShooting = true;
  timer += frameTime();
  // FireRate is a gap in seconds, not a number of shots: 0.2 allows at most five salvos a second.
  // The timer restarts from 0, so a long frame still fires only one.
  if (timer >= weapon.FireRate) {
    shoot();
    timer = 0;
  }
  // Ammo counts upward by one for each muzzle that fires, so a salvo can pass the limit: with four
  // muzzles and a limit of 10 the count goes 4, 8, 12, and the cooldown starts after the third
  // salvo.
  if (weapon.CurAmmoSpent >= weapon.AmmoToSpendTilCooldown) {
    weapon.CurCooldown = weapon.Cooldown;
    start(ReloadTransition(weapon.Cooldown));
  }
}

void HelicopterBehaviour::shoot() {
  VehicleWeaponSet& weapon = CurWeapon();
  // A weapon spawned over the network brings its projectile to the other copies by itself, so its
  // flash and sound go out as calls. For other weapons the projectile here is local, and Remote()
  // builds matching ones from the streamed firing state.
  const bool networked = network().inRoom() && weapon.InstantiateOverNetwork;
  if (networked) {
    IsShooting = false;
    view().call("MuzzleFlash", RemoteCallTarget::All);
  } else {
    start(AnimateMuzzleFlash());
  }
  for (const Ref<SceneObject>& point : weapon.ShootPos) {
    if (!point || !weapon.Projectile) continue;
    const Vec3 way = shootPoint - point->position();
    // A target almost on the muzzle gives no direction to look along, so the shot takes the
    // muzzle's own facing.
    const Quat aim = length(way) < 1e-5f ? point->rotation() : lookRotation(way);
    Ref<SceneObject> shot = networked ? network().instantiate(weapon.Projectile, point->position(), aim)
                                      : instantiate(weapon.Projectile, point->position(), aim);
    if (!networked) playSoundAt(weapon.clip, point->position());
    if (Ref<Bullet> bullet = shot ? shot->get<Bullet>() : Ref<Bullet>()) {
      bullet->firedByPlayer = true;
      bullet->doDamage = true;
    }
    ++weapon.CurAmmoSpent;
  }
  if (networked) view().call("PlayShootSound", RemoteCallTarget::All);
}

void HelicopterBehaviour::Remote() {
  // Frozen, so that local physics does not pull against the streamed pose.
  r->setFrozen(true);
  // At 60 frames a second the share is 5/60, so each frame closes about 8% of the remaining gap.
  // The clamp keeps a frame longer than 0.2 seconds from overshooting the target.
  const float ease = clamp01(5 * frameTime());
  object().setPose(lerp(object().position(), remotePos, ease),
                   IsBeingDriven ? lerp(object().rotation(), remoteRot, ease) : object().rotation());
  if (!IsBeingDriven && controller) controller->setEngineForce(0);
  if (controller) controller->leanWith(IsBeingDriven ? remoteVel : Vec3(), frameTime());
  if (!IsShooting || Weapons.empty()) return;
  timer += frameTime();
  if (timer < CurWeapon().FireRate) return;
  const VehicleWeaponSet& weapon = CurWeapon();
  // A weapon spawned over the network is left out, since its projectile already arrives from the
  // owner and a replay would show it twice.
  if (!weapon.InstantiateOverNetwork) {
    for (const Ref<SceneObject>& point : weapon.ShootPos) {
      if (!point || !weapon.Projectile) continue;
      const Vec3 way = lastMousePos - point->position();
      Ref<SceneObject> replica = instantiate(weapon.Projectile, point->position(),
                                             length(way) < 1e-5f ? point->rotation() : lookRotation(way));
      // The owner's shot does the harm; a replay only shows it.
      if (Ref<Projectile> shell = replica ? replica->get<Projectile>() : Ref<Projectile>()) shell->isRemote = true;
      playSoundAt(weapon.clip, point->position());
    }
  }
  start(AnimateMuzzleFlash());
  timer = 0;
}

void HelicopterBehaviour::EnterVehicle() {
  PlayerEnteredAtLeastOneTime = true;
  if (Ref<VehicleDetector> probe = VehicleDetector::instance) {
    probe->CurrentVehicle = &object();
    probe->mode = CameraMode::HelicopterChase;
    probe->VehicleForwardOffset = CameraForwardOffset;
    probe->VehicleHorizontalOffset = CameraHorizontalOffset;
    probe->VehicleVerticalOffset = CameraVerticalOffset;
    probe->AltVehicleForwardOffset = AltCameraForwardOffset;
    probe->AltVehicleHorizontalOffset = AltCameraHorizontalOffset;
    probe->AltVehicleVerticalOffset = AltCameraVerticalOffset;
    // The chase view starts from the same angles at every boarding, with no velocity left over
    // from an earlier ride.
    probe->x = 10;
    probe->y = 0;
    probe->velocity = {};
    probe->cutToChase = true;
  }
  IsBeingDriven = true;
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) {
    hud->CurrentVehicle = &object();
    hud->mode = AmmoDisplayMode::Vehicle;
  }
  EnterTimer = 0;
  timeWithoutPlayerInside = 0;
  if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(true);
  if (controller && controller->HelicopterSound) controller->HelicopterSound->play();
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->ShowCrosshair(CrossHair);
  showPanel(true);
}

void HelicopterBehaviour::ExitVehicle() { leave(true); }

void HelicopterBehaviour::ForceExitVehicle() { leave(false); }

// Both ways out share these steps. Only an ordinary exit goes on to hide the panel and, in a room,
// to switch the player's weapon.
void HelicopterBehaviour::leave(bool ordinary) {
  const bool room = network().inRoom();
  if (room) view().call("StopAudios", RemoteCallTarget::All);
  // The sounds stop on every copy whoever asks. What follows changes the local player's camera,
  // display and position, so in a room only the owner's copy may continue.
  if (room && !isMine()) return;
  if (Ref<PlayerNetworkController> body = PlayerNetworkController::myPlayer) body->vehicleTransitionTimer = 0;
  Ref<VehicleDetector> probe = VehicleDetector::instance;
  if (probe) {
    probe->mode = CameraMode::FPS;
    probe->CurrentAim = 0;
    probe->object().setLocalPosition(probe->OriginalPos);
    // The same pause before getting in again as after leaving a car.
    probe->TimeSinceExittedVehicle = 0;
    if (Ref<Camera> camera = probe->get<Camera>()) camera->fieldOfView = probe->originalFoV;
  }
  IsBeingDriven = false;
  const Vec3 place = exitPosition();
  Ref<PlayerNetworkController> body = PlayerNetworkController::myPlayer;
  if (room && body) {
    body->view().call(calls::TeleportPosition, RemoteCallTarget::AllBuffered, place);
  } else if (probe) {
    probe->TeleportPosition(place);
  }
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) {
    hud->CurrentVehicle = {};
    hud->mode = AmmoDisplayMode::Player;
  }
  if (controller) controller->setEngineForce(0);
  IsShooting = false;
  if (probe) probe->CurrentVehicle = {};
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->HideCrosshair();
  if (room) {
    view().call("NotifyExitVehicle", RemoteCallTarget::AllBuffered);
  } else {
    PlayerInside = {};
    // If this stayed set, the next boarding would look like a lost rider in onFrame() until
    // PlayerInside was filled, and the helicopter would be wrecked under its new pilot.
    hadRider_ = false;
  }
  if (!ordinary) return;
  if (Ref<WeaponManager> weapons = WeaponManager::i; weapons && room) weapons->TouchSwitchWeapon(2);
  showPanel(false);
}

void HelicopterBehaviour::NotifyExitVehicle() {
  // An ordinary exit empties the seat at once, so no copy ever sees a flown helicopter without its pilot.
  PlayerInside = {};
  IsBeingDriven = false;
  hadRider_ = false;
}

void HelicopterBehaviour::StopAudios() {
  for (const Ref<AudioSource>& source : object().allInChildren<AudioSource>()) source->stop();
}

void HelicopterBehaviour::MuzzleFlash() { start(AnimateMuzzleFlash()); }

void HelicopterBehaviour::PlayShootSound() {
  for (const Ref<SceneObject>& point : CurWeapon().ShootPos) {
    if (point) playSoundAt(CurWeapon().clip, point->position());
  }
}

void HelicopterBehaviour::TouchSwitchWeapon(int index) {
  // An index outside the list is ignored, which keeps CurrentWeapon pointing at a real entry.
  if (index < 0 || index >= static_cast<int>(Weapons.size())) return;
  CurrentWeapon = index;
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) hud->SetGunColor(index);
}

// Two units up and five to the helicopter's left: from (10, 0, 10) with its right along x, the
// pilot lands at (5, 2, 10). A banked helicopter has a tilted right, so the height shifts as well.
Vec3 HelicopterBehaviour::exitPosition() const { return object().position() + kUp * 2.0f - object().right() * 5.0f; }

TimedSequence HelicopterBehaviour::AnimateMuzzleFlash() {
  for (const Ref<ParticleSystem>& flash : CurWeapon().MuzzleFlashes) {
    if (flash) flash->play();
  }
  co_await nextFrame();
}

TimedSequence HelicopterBehaviour::ReloadTransition(float time) {
  if (ReloadClip) playSoundAt(ReloadClip, object().position());
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (screens && screens->ReloadingSprite) screens->ReloadingSprite->setActive(true);
  co_await seconds(time);
  CurWeapon().CurAmmoSpent = 0;
  // The sprite is checked again because it may have gone during the wait.
  if (screens && screens->ReloadingSprite) screens->ReloadingSprite->setActive(false);
}

void HelicopterBehaviour::onCollisionEnter(const Collision& collision) {
  // Only the owner of a flown helicopter handles a crash, so one impact is not counted again on
  // each copy.
  if (!IsBeingDriven || !owns()) return;
  knock(collision);
  if (!inRoomMatch()) return strikeOffline(collision.object());
  Ref<PlayerNetworkController> body = collision.object().inParents<PlayerNetworkController>();
  // The helicopter's own pilot and the local player's teammates take no harm.
  if (!body || &body->object() == PlayerInside.get() || body->playerTeam == localTeam()) return;
  if (Ref<PlayerDamage> damage = collision.object().inParents<PlayerDamage>()) {
    // Damage grows with speed: at 4 units a second it is 100.
    damage->TotalDamage(25 * length(r->velocity()), network().localPlayer());
  }
}

/// Offline, an enemy struck dies; whatever kills on touch kills the helicopter.
void HelicopterBehaviour::strikeOffline(SceneObject& hit) {
  // runOver has the first try at whatever was struck. Only when it returns false, and the object
  // kills on touch, does the helicopter itself take the damage.
  if (VehicleBehaviour::runOver(hit) || !hit.get<KillPlayerIfTouch>()) return;
  if (Ref<PlayerDamage> own = get<PlayerDamage>()) {
    own->TotalDamage(kStruckDown);
  } else if (Ref<SinglePlayerDamage> health = get<SinglePlayerDamage>()) {
    health->DoDamage(static_cast<int>(kStruckDown));
  }
}

void HelicopterBehaviour::knock(const Collision& collision) {
  if (HitClips.empty()) return;
  // A collision may carry no contact points, and the sound then comes from the helicopter's
  // centre.
  playSoundAt(knocks_.pick(HitClips),
              collision.contacts.empty() ? object().position() : collision.contacts.front().point);
}

void HelicopterBehaviour::OnSerializeState(StateStream& stream) {
  if (!network().inRoom()) return;
  float mainRotor = controller && controller->MainRotorController ? controller->MainRotorController->RotarSpeed() : 0;
  float tailRotor = controller && controller->SubRotorController ? controller->SubRotorController->RotarSpeed() : 0;
  float engine = controller ? controller->EngineForce() : 0;
  if (stream.isWriting()) {
    // The owner stores what it sends, so if it later becomes a remote copy its easing starts from
    // the last pose it sent.
    remotePos = object().position();
    remoteRot = object().rotation();
    // The reading side below takes these values in the same order, and a change to one list must
    // be made in the other. The velocity written here arrives as remoteVel.
    stream.write(IsBeingDriven, remotePos, r->velocity(), remoteRot, IsShooting, CurrentWeapon, lastMousePos, mainRotor,
                 tailRotor, teamName, engine);
    return;
  }
  // The driven flag and weapon index are read into locals so that they can be checked before they
  // take effect. The old position and velocity are saved because reading overwrites them; if
  // either new value is out of bounds, both are put back.
  bool driven = IsBeingDriven;
  int weapon = CurrentWeapon;
  const Vec3 lastPosition = remotePos, lastVelocity = remoteVel;
  if (!stream.read(driven, remotePos, remoteVel, remoteRot, IsShooting, weapon, lastMousePos, mainRotor, tailRotor,
                   teamName, engine)) {
    return;
  }
  if (!isWithinWorld(remotePos) || !isWithinWorld(remoteVel)) {
    remotePos = lastPosition;  // a place that no map has is a broken peer's
    remoteVel = lastVelocity;
  }
  // A seat is taken by the seat calls; the stream alone never puts a pilot into an empty helicopter.
  IsBeingDriven = driven && PlayerInside;
  // An index that does not fit this copy's weapons leaves the current choice alone.
  if (weapon >= 0 && weapon < static_cast<int>(Weapons.size())) CurrentWeapon = weapon;
  if (!controller) return;
  if (controller->MainRotorController) controller->MainRotorController->setRotarSpeed(mainRotor);
  if (controller->SubRotorController) controller->SubRotorController->setRotarSpeed(tailRotor);
  controller->setEngineForce(engine);
}

}  // namespace kelvard
