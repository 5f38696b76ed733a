/*
 * Runs a car or tank in the match, from getting in to getting out, ramming and being left behind.
 * After each frame the owner, or an offline game, goes through `Local` for keys, aim and weapons,
 * while other clients go through `Remote`, which eases their copy toward the streamed values.
 * `IsBeingDriven` gates the driving, and `PlayerInside` names the rider. `EnterVehicle` and the
 * exits switch camera, ammo display, cursor and layers on the rider's client; in a room, engine
 * start and the emptied seat travel as remote calls.
 */
#include "vehicles/network/vehicle_behaviour.h"

#include "ai/room/room_enemies.h"

#include "ai/offline/ai.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_game_manager.h"
#include "core/game_data/game_resources.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "player/body/call_names.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "player/hud/ammo_display.h"
#include "player/match_context.h"
#include "player/weapons/weapon_manager.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/models/tank_controller.h"
#include "vehicles/network/parked_vehicle.h"
#include "vehicles/network/vehicle_damage.h"
#include "vehicles/network/vehicle_detector.h"

namespace kelvard {
namespace {

/// Scenes in which vehicles are only looked at.
constexpr std::string_view kShowroomScenes[] = {"OfflineTest", "vehicle Create"};
/// The share of the way to the streamed pose that a follower closes each frame.
constexpr float kFollow = 0.1f;
/// Seconds after getting in before E lets the rider out again.
constexpr float kSeatedBeforeLeaving = 1;
constexpr float kRamDamage = 10000;

// Without a `GameResources` the gate counts as open. While it is closed, `afterFrame` and
// `onPhysicsStep` stop early, on followers too.
bool cursorGateClosed() {
  Ref<GameResources> data = GameResources::instance;
  return data && !data->CursorLocked();
}

}  // namespace

void VehicleKind::describe(Type<VehicleKind>& type) { type.field("name", &VehicleKind::name); }

void VehicleBehaviour::describe(Type<VehicleBehaviour>& type) {
  type.field("rigid", &VehicleBehaviour::rigid)
      .field("navMeshStoppingDist", &VehicleBehaviour::navMeshStoppingDist)
      .field("gunNavMeshStoppingDist", &VehicleBehaviour::gunNavMeshStoppingDist)
      .field("kind", &VehicleBehaviour::kind)
      .field("MaxAudioVolume", &VehicleBehaviour::MaxAudioVolume)
      .field("audioHolder", &VehicleBehaviour::audioHolder)
      .field("CameraForwardOffset", &VehicleBehaviour::CameraForwardOffset)
      .field("CameraHorizontalOffset", &VehicleBehaviour::CameraHorizontalOffset)
      .field("CameraVerticalOffset", &VehicleBehaviour::CameraVerticalOffset)
      .field("AltCameraForwardOffset", &VehicleBehaviour::AltCameraForwardOffset)
      .field("AltCameraHorizontalOffset", &VehicleBehaviour::AltCameraHorizontalOffset)
      .field("AltCameraVerticalOffset", &VehicleBehaviour::AltCameraVerticalOffset)
      .field("CrossHair", &VehicleBehaviour::CrossHair)
      .field("abandonedSeconds", &VehicleBehaviour::abandonedSeconds)
      .field("turret", &VehicleBehaviour::turret)
      .field("Weapons", &VehicleBehaviour::Weapons)
      .field("rocketShootForce", &VehicleBehaviour::rocketShootForce)
      .field("rocketShootStopTime", &VehicleBehaviour::rocketShootStopTime)
      .field("rocketShootThreshold", &VehicleBehaviour::rocketShootThreshold)
      .field("ReloadClip", &VehicleBehaviour::ReloadClip)
      .field("m_ShootVolume", &VehicleBehaviour::m_ShootVolume);
  type.state("IsBeingDriven", &VehicleBehaviour::IsBeingDriven)
      .state("PlayerInside", &VehicleBehaviour::PlayerInside)
      .state("CurrentWeapon", &VehicleBehaviour::CurrentWeapon)
      .state("IsShooting", &VehicleBehaviour::IsShooting)
      .state("CanShoot", &VehicleBehaviour::CanShoot)
      .state("EnterTimer", &VehicleBehaviour::EnterTimer)
      .state("timeWithoutPlayerInside", &VehicleBehaviour::timeWithoutPlayerInside);
  type.method("ExitVehicle", &VehicleBehaviour::ExitVehicle)
      .method("TouchSwitchWeapon", &VehicleBehaviour::TouchSwitchWeapon);
  // `NotifyExitVehicle` is open to anyone because the rider need not own the vehicle; it checks
  // the sender itself. The others are accepted from the owner only.
  type.remoteCall("NetStartEngine", &VehicleBehaviour::NetStartEngine, Caller::Owner)
      .remoteCall("NetStopEngine", &VehicleBehaviour::NetStopEngine, Caller::Owner)
      .remoteCall("NotifyExitVehicle", &VehicleBehaviour::NotifyExitVehicle, Caller::Anyone)
      .remoteCall("AddSkidMark", &VehicleBehaviour::AddSkidMark, Caller::Owner)
      .remoteCall("MuzzleFlash", &VehicleBehaviour::MuzzleFlash, Caller::Owner)
      .remoteCall("PlayShootSound", &VehicleBehaviour::PlayShootSound, Caller::Owner);
}

VehicleWeaponSet& VehicleBehaviour::CurWeapon() { return weaponAt(Weapons, CurrentWeapon, unarmed_); }

// Offline there is no owner to ask, so the local game counts as one.
bool VehicleBehaviour::owns() const { return !network().inRoom() || isMine(); }

void VehicleBehaviour::onWake() {
  for (std::string_view showroom : kShowroomScenes) {
    if (scenes().current() == showroom) {
      destroy(Ref<Component>(this));
      return;
    }
  }
  keepHealthOfThisMatch(object());
  r = get<RigidBody>();
  // An authored `rigid` is kept; the vehicle's own body only fills the gap.
  if (!rigid) rigid = r;
  controller = get<CarController>();
  tankController = get<TankController>();
  vd = get<VehicleDamage>();
  // One entry for each wheel in the order front left, front right, rear left, rear right, which
  // `Local` and `Remote` both index by.
  WheelQuaternions.assign(4, Quat());
  // The targets start at the present pose, so a follower stays where it stands until the first
  // streamed pose arrives.
  remotePos = object().position();
  remoteRot = object().rotation();
}

void VehicleBehaviour::onFirstFrame() {
  kind.actor = &object();
  // Buffered, so that players who join later get the call as well.
  if (network().inRoom() && isMine()) view().call("NetStopEngine", RemoteCallTarget::AllBuffered);
  start(ShutEngineOnStartWithDelay());
  if (tankController) {
    // Sized to the wheels on each side, since `easeTankWheels` goes no further than the shorter of
    // the two lists.
    tankWheelRot_L.assign(tankController->wheelColliders_L.size(), 0);
    tankWheelRot_R.assign(tankController->wheelColliders_R.size(), 0);
  }
}

TimedSequence VehicleBehaviour::ShutEngineOnStartWithDelay() {
  co_await seconds(1);
  // Asked after the wait, so that somebody who got in during that second keeps the engine running.
  if (controller && !IsBeingDriven) controller->engineRunning = false;
}

void VehicleBehaviour::afterFrame() {
  // Stands before the cursor gate, so the obstacle follows the seat even while the rest of the
  // frame is skipped.
  keepEnemiesClearWhileParked(object(), IsBeingDriven);
  if (cursorGateClosed()) return;
  if (owns()) {
    Local();
    lethalIfAbandoned();
  } else {
    Remote();
    easeTankWheels();
  }
}

void VehicleBehaviour::easeTankWheels() {
  if (!tankController) return;
  // A frame of 0.02 s closes a tenth of the gap. From 0.2 s on the clamp holds the share at 1, so
  // a slow frame lands on the target and does not overshoot it.
  const float ease = clamp01(frameTime() * 5);
  const auto side = [&](const std::vector<Ref<TankWheel>>& wheels, const std::vector<float>& streamed) {
    for (size_t i = 0; i < wheels.size() && i < streamed.size(); ++i) {
      wheels[i]->wheelRotation += ease * (streamed[i] - wheels[i]->wheelRotation);
    }
  };
  side(tankController->wheelColliders_L, tankWheelRot_L);
  side(tankController->wheelColliders_R, tankWheelRot_R);
}

void VehicleBehaviour::lethalIfAbandoned() {
  // A vehicle nobody has entered is never counted as abandoned. For the others the time adds up
  // until `EnterVehicle` sets it back to 0.
  if (IsBeingDriven || !PlayerEnteredAtLeastOneTime) return;
  timeWithoutPlayerInside += frameTime();
  if (timeWithoutPlayerInside <= abandonedSeconds) return;
  logInfo("Destroying Vehicle because of inactivity");
  // In a room the end goes through the vehicle's damage, with an amount meant to exceed its
  // health; offline, or without a `VehicleDamage`, the object is simply removed.
  if (network().inRoom() && vd) {
    vd->ApplyDamage(1e10f);
  } else {
    destroy(Ref<SceneObject>(&object()));
  }
}

void VehicleBehaviour::Local() {
  r->setFrozen(false);
  if (!IsBeingDriven) {
    if (controller) controller->engineRunning = false;
    return;
  }
  EnterTimer += frameTime();
  leaveOnKey();
  // `leaveOnKey` may have emptied the seat just now; without this second test the vehicle would
  // still aim and fire in the frame of leaving.
  if (!IsBeingDriven) return;
  aimAndTurret();
  if (controller) {
    const Ref<SceneObject> models[] = {controller->FrontLeftWheelTransform, controller->FrontRightWheelTransform,
                                       controller->RearLeftWheelTransform, controller->RearRightWheelTransform};
    for (size_t i = 0; i < 4; ++i) {
      if (models[i]) WheelQuaternions[i] = models[i]->rotation();
    }
  }
  chooseWeapon();
  fire();
}

void VehicleBehaviour::leaveOnKey() {
  // `EnterTimer` starts at 0 on entering, so a press 0.4 s after getting in is ignored and one at
  // 1 s counts.
  if (!TouchInput::wasPressed(Key::E) || EnterTimer < kSeatedBeforeLeaving) return;
  if (network().inRoom()) {
    Ref<IngameInterface> screens = IngameInterface::instance;
    // In a room the key works only if the rider is this client's own body and no screen is open,
    // that is, `curScreen` is -1. Offline neither is asked.
    const bool ridersOwn = PlayerInside && onRemoteCopy(*PlayerInside) == false;
    if (!ridersOwn || (screens && screens->curScreen != -1)) return;
  }
  ExitVehicle();
}

void VehicleBehaviour::Remote() {
  rigid->setFrozen(true);
  // The index is brought into range before it is used: with three weapons it ends within 0 to 2,
  // and with none the inner `max` turns the upper bound of -1 into 0.
  CurrentWeapon = std::clamp(CurrentWeapon, 0, std::max(static_cast<int>(Weapons.size()) - 1, 0));
  // The share is taken per frame, not per second: a gap of 10 m shrinks to 9 m, then to 8.1 m.
  object().setPose(object().position() + (remotePos - object().position()) * kFollow,
                   lerp(object().rotation(), remoteRot, kFollow));
  // An all-zero quaternion is no rotation, so the turret keeps its own until a real one is there.
  if (turret && turretRot != Quat(0, 0, 0, 0)) turret->setRotation(lerp(turret->rotation(), turretRot, kFollow));
  if (controller) {
    const Ref<SceneObject> models[] = {controller->FrontLeftWheelTransform, controller->FrontRightWheelTransform,
                                       controller->RearLeftWheelTransform, controller->RearRightWheelTransform};
    for (size_t i = 0; i < 4; ++i) {
      if (models[i]) models[i]->setRotation(WheelQuaternions[i]);
    }
  }
  replayShots();
}

void VehicleBehaviour::onPhysicsStep() {
  if (!controller || cursorGateClosed()) return;
  // Without an `audioHolder` the sources of the whole vehicle are capped and muted. Muting leaves
  // them playing, so they are heard again as soon as somebody drives.
  const Ref<SceneObject> holder = audioHolder ? audioHolder : Ref<SceneObject>(&object());
  for (const Ref<AudioSource>& source : holder->allInChildren<AudioSource>()) {
    source->volume = std::clamp(source->volume, 0.0f, MaxAudioVolume);
    source->mute = !IsBeingDriven;
  }
}

// Sets up the rider's client and starts the engine, but does not fill `PlayerInside`. The camera
// offsets are copied to the probe, so later changes to them here show only at the next entry.
void VehicleBehaviour::EnterVehicle() {
  PlayerEnteredAtLeastOneTime = true;
  if (Ref<VehicleDetector> probe = VehicleDetector::instance) {
    probe->CurrentVehicle = &object();
    probe->mode = CameraMode::VehicleChase;
    probe->VehicleForwardOffset = CameraForwardOffset;
    probe->VehicleHorizontalOffset = CameraHorizontalOffset;
    probe->VehicleVerticalOffset = CameraVerticalOffset;
    probe->AltVehicleForwardOffset = AltCameraForwardOffset;
    probe->AltVehicleHorizontalOffset = AltCameraHorizontalOffset;
    probe->AltVehicleVerticalOffset = AltCameraVerticalOffset;
    probe->faceVehicle(object());
  }
  IsBeingDriven = true;
  if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(true);
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) {
    hud->CurrentVehicle = &object();
    hud->mode = AmmoDisplayMode::Vehicle;
  }
  EnterTimer = 0;
  timeWithoutPlayerInside = 0;
  SetLayerReprocically(object(), 0);
  // The call also reaches this client, so the engine is started directly only when there is no
  // room to send it through.
  if (network().inRoom()) {
    view().call("NetStartEngine", RemoteCallTarget::AllBuffered);
  } else {
    NetStartEngine();
  }
  if (Ref<IngameInterface> screens = IngameInterface::instance) {
    screens->HideCrosshair();
    screens->ShowCrosshair(CrossHair);
  }
}

// On a client that does not own the vehicle this only resets the layers. Otherwise the rider's
// side is undone first, and then the seat is emptied: through `NotifyExitVehicle` on all clients
// in a room, directly offline.
void VehicleBehaviour::ExitVehicle() {
  if (network().inRoom() && !isMine()) {
    SetLayerReprocically(object(), 0);
    return;
  }
  if (Ref<IngameInterface> screens = IngameInterface::instance) screens->HideCrosshair();
  if (Ref<PlayerNetworkController> body = PlayerNetworkController::myPlayer) body->vehicleTransitionTimer = 0;
  leaveOwnSide();
  if (network().inRoom()) {
    view().call("NotifyExitVehicle", RemoteCallTarget::AllBuffered);
    if (Ref<WeaponManager> weapons = WeaponManager::i) weapons->TouchSwitchWeapon(2);
    if (Ref<IngameInterface> screens = IngameInterface::instance; screens && screens->ReloadingSprite) {
      screens->ReloadingSprite->setActive(false);
    }
  } else {
    PlayerInside = {};
  }
}

// Undoes the rider's side without asking who owns the vehicle. It sends no `NotifyExitVehicle` and
// leaves `PlayerInside` as it is.
void VehicleBehaviour::ForceExitVehicle() {
  if (Ref<PlayerNetworkController> body = PlayerNetworkController::myPlayer) body->vehicleTransitionTimer = 0;
  leaveOwnSide();
}

// The part both exits share. `IsBeingDriven` falls here at once, without waiting for a remote
// call, which is what stops `Local` within the same frame.
void VehicleBehaviour::leaveOwnSide() {
  IsBeingDriven = false;
  restoreProbeAndBody();
  if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(true);
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) {
    hud->CurrentVehicle = {};
    hud->mode = AmmoDisplayMode::Player;
  }
  SetLayerReprocically(object(), 0);
  if (controller) controller->engineRunning = false;
  IsShooting = false;
  if (Ref<VehicleDetector> probe = VehicleDetector::instance) probe->CurrentVehicle = {};
}

void VehicleBehaviour::restoreProbeAndBody() {
  Ref<VehicleDetector> probe = VehicleDetector::instance;
  // Without a probe nothing below happens, so the body is not moved to the exit position either.
  if (!probe) return;
  probe->mode = CameraMode::FPS;
  probe->CurrentAim = 0;
  probe->object().setLocalPosition(probe->OriginalPos);
  if (Ref<Camera> camera = probe->get<Camera>()) camera->fieldOfView = probe->originalFoV;
  probe->TimeSinceExittedVehicle = 0;
  Ref<PlayerNetworkController> body = PlayerNetworkController::myPlayer;
  // In a room the body is moved by a call to all clients, so that its copies appear beside the
  // vehicle too; otherwise the probe does the moving.
  if (network().inRoom() && body) {
    body->view().call(calls::TeleportPosition, RemoteCallTarget::All, exitPosition());
  } else {
    probe->TeleportPosition(exitPosition());
  }
  if (probe->controller) probe->object().setRotation(probe->controller->object().rotation());
}

// Measured along the vehicle's own right but straight up in the world: at (10, 0, 20), with right
// along x and up along y, the rider comes out at (5, 2, 20).
Vec3 VehicleBehaviour::exitPosition() const { return object().position() + kUp * 2.0f - object().right() * 5.0f; }

void VehicleBehaviour::NetStartEngine() {
  if (tankController) {
    tankController->engineRunning = true;
    tankController->StartEngine();
  }
  if (!controller && !tankController) return;
  if (controller) {
    controller->engineRunning = true;
    controller->fuelInput = 1;  // a running engine has fuel to burn
    controller->StartEngine();
  }
  for (const Ref<AudioSource>& source : object().allInChildren<AudioSource>()) {
    // Only looping sources are started, and one that is playing is left alone, so a repeated call
    // does not restart its sound.
    if (source->loop && !source->isPlaying()) source->play();
  }
}

void VehicleBehaviour::NetStopEngine() {
  // Applies to cars only; a tank without a `CarController` ignores the call.
  if (!controller) return;
  controller->engineRunning = false;
  controller->KillOrStartEngine();
}

void VehicleBehaviour::NotifyExitVehicle() {
  // Only the one who drives it, or the owner of the body inside, may empty the seat.
  if (network().inRoom() && network().currentCall().sender.actorNumber() != 0) {
    const int sender = network().currentCall().sender.actorNumber();
    Ref<NetworkView> riderView = PlayerInside ? PlayerInside->get<NetworkView>() : Ref<NetworkView>();
    // With the rider's body owned by actor 3 and the vehicle by actor 1, a call from 3 or 1 goes
    // through and one from 5 is turned away. A sender number of 0 skips the check.
    const bool fromRider = riderView && riderView->owner().actorNumber() == sender;
    if (!fromRider && !network().currentCall().byOwner && PlayerInside) return;
  }
  PlayerInside = {};
  IsBeingDriven = false;
}

void VehicleBehaviour::AddSkidMark(Vec3 pos, Vec3 normal, float sensitivity, int lastIndex, int groundIndex,
                                   std::string wheelName) {
  // One sum covers three components, since an infinity or NaN in any of them leaves the sum not
  // finite. Such values must not reach the skid marks.
  const bool finite = std::isfinite(sensitivity) && std::isfinite(pos.x + pos.y + pos.z) &&
                      std::isfinite(normal.x + normal.y + normal.z);
  if (!controller || !finite) return;
  for (const Ref<CarWheel>& wheel : controller->allWheelColliders) {
    if (wheel->object().name() == wheelName) {
      // Of `lastIndex` only its sign is used: the wheel learns whether it was negative, not the
      // number.
      wheel->AddOwnersSkidMark(pos, normal, sensitivity, lastIndex >= 0, groundIndex);
    }
  }
}

// Goes down the whole tree and overwrites the layer of each part, including parts that had one of
// their own.
void VehicleBehaviour::SetLayerReprocically(SceneObject& origin, int layer) {
  origin.setLayer(layer);
  for (const Ref<SceneObject>& child : origin.children()) SetLayerReprocically(*child, layer);
}

void VehicleBehaviour::onCollisionEnter(const Collision& collision) {
  // Only the owner's copy deals the damage; otherwise each client that sees the collision would
  // deal it again.
  if (!IsBeingDriven || !owns() || !RoomMultiplayerMenu::instance) return;
  ram(collision.object());
}

// The order sorts the hit: outside a room match only offline enemies are tried, and in one the
// room's enemies come before player bodies.
void VehicleBehaviour::ram(SceneObject& hit) {
  if (!inRoomMatch()) {
    runOver(hit);
    return;
  }
  if (runOverRoomEnemy(hit)) return;
  Ref<PlayerNetworkController> body = hit.inParents<PlayerNetworkController>();
  // The rider's own body can touch the vehicle that carries it and must not be rammed by it.
  if (!body || &body->object() == PlayerInside.get()) return;
  const std::string mode = matchMode();
  // In this mode no player is hurt by ramming; in the two team modes only those of the other team
  // are. Any other mode spares nobody but the rider.
  if (mode == "ClearArea") return;
  if ((mode == "TDM" || mode == "WaveZombies") && body->playerTeam == localTeam()) return;
  if (Ref<PlayerDamage> damage = hit.inParents<PlayerDamage>()) damage->TotalDamage(kRamDamage);
}

// Returns false when neither the object hit nor a parent of it is an enemy. The spawner's list is
// searched by the enemy's root object, not by the part that was hit.
bool VehicleBehaviour::runOver(SceneObject& hit) {
  Ref<AI> enemy = hit.inParents<AI>();
  if (!enemy) return false;
  if (Ref<AiSpawner> spawner = AiSpawner::Instance())
    std::erase(spawner->aiAlive, Ref<SceneObject>(&enemy->object().root()));
  enemy->ApplyDamage(static_cast<int>(kRamDamage));
  if (Ref<SinglePlayerGameManager> match = SinglePlayerGameManager::Instance) {
    match->setUpgradePoints(match->upgradePoints() + enemy->KillReward);
  }
  return true;
}

void VehicleBehaviour::onDestroy() {
  if (Ref<IngameInterface> screens = IngameInterface::instance; screens && screens->ReloadingSprite) {
    // A vehicle destroyed under its rider may not go through `ExitVehicle`, which otherwise hides
    // this sprite. The test keeps the end of somebody else's vehicle from hiding it on this
    // screen.
    if (IsBeingDriven && PlayerInside && !onRemoteCopy(*PlayerInside)) screens->ReloadingSprite->setActive(false);
  }
}

}  // namespace kelvard
