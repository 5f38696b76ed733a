/*
 * Runs a player's body on every client, with the owner's copy and the remote copies parting at
 * `isMine()`. The owner writes pose, team, weapon and animation into the state stream, and keeps
 * the clocks for spawn protection and the perimeter. Remote copies read the same fields and show
 * them frame by frame. Shots travel beside the stream as remote calls and are replayed on the
 * weapon that the body holds. A body joins the shared lists on its first frame and leaves them
 * when it is destroyed.
 */
#include "player/body/player_network_controller.h"

#include <array>

#include "ai/room_waves/spectators.h"
#include "core/game_data/game_resources.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/gates/mode_gates.h"
#include "match/interface/ingame_interface.h"
#include "platform/animation/clip_player.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"
#include "player/body/call_names.h"
#include "player/body/name_tag.h"
#include "player/body/player_damage.h"
#include "player/body/ragdoll.h"
#include "player/control/character_animation.h"

namespace kelvard {
namespace {

// Compared with the name of the trigger's object, so a map must spell it just so.
constexpr std::string_view kPerimeter = "PERIMETER";
/// Seconds that a player may spend outside the battle perimeter, without the game data.
constexpr float kOutOfPerimeterSeconds = 10;
/// The only names that "SyncWeaponsRPC" passes on: each is a replay of the replica weapon.
constexpr std::array<std::string_view, 4> kRelayedShots{"syncMachineGun", "syncShotGun", "syncGrenadeLauncher",
                                                        "syncKnife"};

// The local player's team; that of a remote body is in `playerTeam`, from the stream.
std::string ownTeam() { return network().playerProperties().getString(key::TeamName); }

}  // namespace

void PlayerNetworkController::AnimationSpeed::describe(Type<AnimationSpeed>& type) {
  type.field("walkSpeed", &AnimationSpeed::walkSpeed)
      .field("runSpeed", &AnimationSpeed::runSpeed)
      .field("crouchSpeed", &AnimationSpeed::crouchSpeed)
      .field("proneSpeed", &AnimationSpeed::proneSpeed);
}

void PlayerNetworkController::describe(Type<PlayerNetworkController>& type) {
  type.field("lookTarget", &PlayerNetworkController::lookTarget)
      .field("thirdPersonWeapons", &PlayerNetworkController::thirdPersonWeapons)
      .field("animated", &PlayerNetworkController::animated)
      .field("shoulderR", &PlayerNetworkController::shoulderR)
      .field("shoulderL", &PlayerNetworkController::shoulderL)
      .field("characterAnimation", &PlayerNetworkController::characterAnimation)
      .field("animationSpeed", &PlayerNetworkController::animationSpeed)
      .field("drawPlayerName", &PlayerNetworkController::drawPlayerName)
      .field("playerDamage", &PlayerNetworkController::playerDamage)
      .field("remoteObjectsToDeactivate", &PlayerNetworkController::remoteObjectsToDeactivate)
      .field("localObjectsToDeactivate", &PlayerNetworkController::localObjectsToDeactivate)
      .field("remoteScriptsToDeactivate", &PlayerNetworkController::remoteScriptsToDeactivate)
      .field("localScriptsToDeactivate", &PlayerNetworkController::localScriptsToDeactivate)
      .field("SpawnProtectionTimer", &PlayerNetworkController::SpawnProtectionTimer);
  type.state("playerIsOurs", &PlayerNetworkController::playerIsOurs)
      .state("platformParent", &PlayerNetworkController::platformParent)
      .state("IsSpawnProtected", &PlayerNetworkController::IsSpawnProtected)
      .state("InsidePerimeter", &PlayerNetworkController::InsidePerimeter)
      .state("timeOutsidePerimeter", &PlayerNetworkController::timeOutsidePerimeter)
      .state("playerTeam", &PlayerNetworkController::playerTeam)
      .state("PlayerName", &PlayerNetworkController::PlayerName)
      .state("currentWeaponName", &PlayerNetworkController::currentWeaponName)
      .state("currentAnimation", &PlayerNetworkController::currentAnimation)
      .state("MovementAnimation", &PlayerNetworkController::MovementAnimation)
      .state("currentBlendedAnimation", &PlayerNetworkController::currentBlendedAnimation);
  type.method("ReDeactivatePlayerObjects", &PlayerNetworkController::ReDeactivatePlayerObjects);
  type.remoteCall(calls::SyncWeaponsRPC, &PlayerNetworkController::SyncWeaponsRPC, Caller::Owner);
  type.field("componentsToShiftWhenEnterExitVehicle", &PlayerNetworkController::componentsToShiftWhenEnterExitVehicle)
      .field("objectsToShiftOnEnterExitVehicle", &PlayerNetworkController::objectsToShiftOnEnterExitVehicle)
      .field("RenderersToDisableOnEnterVehicle", &PlayerNetworkController::RenderersToDisableOnEnterVehicle)
      .state("CurrentVehicle", &PlayerNetworkController::CurrentVehicle);
  type.remoteCall(calls::AskingForVehicle, &PlayerNetworkController::AskingForVehicle, Caller::Owner)
      .remoteCall(calls::SetOnVehicle, &PlayerNetworkController::SetOnVehicle, Caller::OwnerOrMaster)
      .remoteCall(calls::TeleportPosition, &PlayerNetworkController::TeleportPosition, Caller::Owner)
      .remoteCall(calls::HideBody, &PlayerNetworkController::HideBody, Caller::Anyone)
      .remoteCall(calls::SetParent, &PlayerNetworkController::SetParent, Caller::Owner)
      .remoteCall(calls::RemoveParent, &PlayerNetworkController::RemoveParent, Caller::Owner)
      .remoteCall(calls::GetCurrentParentPlatform, &PlayerNetworkController::GetCurrentParentPlatform, Caller::Anyone);
}

void PlayerNetworkController::onWake() {
  // Measured once at the start, while the target is still at its own place; `lineOfSight` later
  // steps back by this length.
  if (lookTarget) lookAhead_ = length(lookTarget->localPosition());
  if (isMine()) {
    ReDeactivatePlayerObjects();
    if (Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) {
      // Both are cleared, because `countSpawnProtection` would raise the flag again while time was
      // left on the timer.
      if (director->gameMode == modes::GunGame) {
        IsSpawnProtected = false;
        SpawnProtectionTimer = 0;
      }
      // A human is alive again: the zombies' wait for one is over.
      if (director->gameMode == modes::Zombies && director->isNoHumans && ownTeam() == director->team_1.teamName) {
        director->UpdateDoomsday(false);
      }
    }
    myPlayer = this;
  } else {
    // A remote copy loses what only the player at the controls needs: listed objects are switched
    // off, listed scripts destroyed.
    for (const Ref<SceneObject>& hidden : remoteObjectsToDeactivate) {
      if (hidden) hidden->setActive(false);
    }
    for (const Ref<Component>& script : remoteScriptsToDeactivate) destroyNow(script);
    object().setTag("Remote");
    if (lookTarget) lookTarget->setActive(true);
  }
}

// Also registered by name, so it can be asked for again after the first wake and hides listed
// objects that were switched on in between.
void PlayerNetworkController::ReDeactivatePlayerObjects() {
  if (!isMine()) return;
  for (const Ref<SceneObject>& hidden : localObjectsToDeactivate) {
    if (hidden) hidden->setActive(false);
  }
  for (const Ref<Component>& script : localScriptsToDeactivate) destroyNow(script);
}

// The target hangs ahead of the eye, so the ray begins behind it: a target 10 ahead is stepped
// back by 10, to where its parent is. This holds as long as the target looks along its own offset.
// Without a target there is no ray.
std::optional<Ray> PlayerNetworkController::lineOfSight() const {
  if (!lookTarget) return std::nullopt;
  const Vec3 ahead = lookTarget->forward();
  return Ray{lookTarget->position() - ahead * lookAhead_, ahead};
}

// Serves both directions: a writer first fills the fields from the scene, then `sync` writes them
// or reads over them. The order of the arguments to `sync` is the order on the wire, so a change
// there has to reach every peer at once.
void PlayerNetworkController::OnSerializeState(StateStream& stream) {
  if (stream.isWriting()) {
    isPlatformParentNull = !platformParent;  // on a deck, the pose below is in the deck's frame
    correctPlayerPos = object().localPosition();
    correctPlayerRot = object().localRotation();
    PlayerName = object().name();
    if (lookTarget) {
      // An offset from the body along the world's axes, not in the body's own frame; `interpolate`
      // adds it back in the same way.
      lookTargetRelativePos = lookTarget->position() - object().position();
      lookTargetRot = lookTarget->rotation();
    }
    playerTeam = ownTeam();
    if (characterAnimation) {
      currentAnimation = characterAnimation->animationSyncHelper;
      blendedAnimation = characterAnimation->animationForHands;
      currentWeaponName = characterAnimation->activeWeapon;
      animType = characterAnimation->animationType;
    }
  }
  // Kept because `sync` overwrites both when reading, and a refused place has to be put back.
  const Vec3 lastPosition = correctPlayerPos, lastLookOffset = lookTargetRelativePos;
  stream.sync(isPlatformParentNull, correctPlayerPos, correctPlayerRot, PlayerName, lookTargetRelativePos,
              lookTargetRot, playerTeam, currentAnimation, blendedAnimation, currentWeaponName, animType,
              IsSpawnProtected);
  // Only the two places are restored; the other fields stay as read. Returning here also keeps the
  // refused pose out of `motion_`.
  if (stream.isReading() && !(isWithinWorld(correctPlayerPos) && isWithinWorld(lookTargetRelativePos))) {
    correctPlayerPos = lastPosition;  // a place that no map has is a broken peer's
    lookTargetRelativePos = lastLookOffset;
    return;
  }
  // Last, so that a peer that does not read it reads the rest as before.
  int sentAt = streamedTime(network().time());
  // The send time lets `motion_` play poses back by when they were taken, not by when they
  // arrived. If none can be read, nothing is noted.
  if (stream.sync(sentAt) && stream.isReading()) {
    // Places on a deck and in the world do not mix: a change of frame starts the playback afresh.
    if (isPlatformParentNull != motionInWorld_) motion_ = {};
    motionInWorld_ = isPlatformParentNull;
    const double now = network().time();
    // Stored in the frame it was sent in, the deck's or the world's; `interpolate` turns it into a
    // place in the world.
    motion_.note(unstreamedTime(sentAt, now), now, {correctPlayerPos, correctPlayerRot});
  }
}

// The vehicle is followed on every copy, then the owner leaves early: its body is moved by its own
// controls, and the steps after the return would pull it towards streamed values. For the remote
// copies, the streamed pose comes first, then name, team marking, animation and weapon.
void PlayerNetworkController::onFrame() {
  const float elapsed = frameTime();
  playerIsOurs = isMine();
  // Counts up without end; `PlayerDamage` ignores falls while it is at 1 or less.
  vehicleTransitionTimer += elapsed;
  followVehicle();
  if (playerIsOurs) {
    countSpawnProtection(elapsed);
    watchPerimeter(elapsed);
    playerTeam = ownTeam();
    return;
  }
  interpolate(elapsed);
  if (!PlayerName.empty() && object().name() != PlayerName) object().setName(PlayerName);
  markTeamMate();
  animate();
  showHeldWeapon();
}

// The text follows the flag as the last frame left it. The first frame that finds the flag down
// hides the text and sets `IsProtectionOver`, after which the text is left alone. The flag itself
// goes out with the stream, so that `takeDamage` can refuse hits on every client.
void PlayerNetworkController::countSpawnProtection(float elapsed) {
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (!IsProtectionOver && screens && screens->spawnProtectedText) {
    screens->spawnProtectedText->setActive(IsSpawnProtected);
    IsProtectionOver = !IsSpawnProtected;
  }
  SpawnProtectionTimer -= elapsed;
  // Zombies get no protection, whatever the timer says. For others, a timer of 5 keeps the flag up
  // until the frames add up to five seconds.
  if (ownTeam() == team::Zombies || SpawnProtectionTimer <= 0) {
    IsSpawnProtected = false;
    SpawnProtectionTimer = 0;
  } else {
    IsSpawnProtected = true;
  }
}

void PlayerNetworkController::interpolate(float elapsed) {
  if (correctPlayerPos == Vec3(0, -100, 0)) return;  // nothing has arrived yet
  // The pose counts from a deck that this client does not know yet. Taken as a place in the world
  // it would set the body down near the origin, so the body waits and asks.
  if (!isPlatformParentNull && !platformParent) return askForPlatform(elapsed);
  // The share of the remaining way to cover in this frame: 16 percent at 0.02 seconds. From 0.125
  // seconds on the clamp makes it the whole way, where a larger share would overshoot.
  const float f = std::clamp(8 * elapsed, 0.0f, 1.0f);
  // A pose from the playback is already smooth in time and is set as it is. Only without one does
  // the body ease towards the last pose received.
  const auto shown = motion_.at(network().time());
  const Vec3 pose = shown ? shown->position : correctPlayerPos;
  const Quat heading = shown ? shown->rotation : correctPlayerRot;
  const Vec3 place = platformParent ? platformParent->pointToWorld(pose) : pose;
  const Quat turn = platformParent ? platformParent->rotation() * heading : heading;
  object().setPosition(shown ? place : lerp(object().position(), place, f));
  object().setRotation(shown ? turn : lerp(object().rotation(), turn, f));
  // After the body has moved, since the target's place is counted from the body's new position.
  if (lookTarget) {
    lookTarget->setPosition(lerp(lookTarget->position(), object().position() + lookTargetRelativePos, f));
    lookTarget->setRotation(lookTargetRot);
  }
}

// Compares the streamed team with the local player's on every frame, so a change on either side
// shows at once. Under the `TeamMates` rule it also sets `disableDamage`, which makes
// `PlayerDamage` drop requests from this client against its own side.
void PlayerNetworkController::markTeamMate() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm) return;
  const NameTags tags = modeRule(rmm->gameMode).nameTags;
  const bool mate = playerTeam == ownTeam();
  if (tags == NameTags::TeamMates && playerDamage) playerDamage->disableDamage = mate;
  if (drawPlayerName) {
    drawPlayerName->setEnabled(tags == NameTags::Always || (tags == NameTags::TeamMates && mate));
  }
}

// Works by name: the child called like the streamed weapon is shown and the others are hidden.
// `prevWeap` limits this to frames where the name has changed. The shown child is kept as the one
// on which `SyncWeaponsRPC` replays shots.
void PlayerNetworkController::showHeldWeapon() {
  if (!thirdPersonWeapons || currentWeaponName == prevWeap) return;
  for (const Ref<SceneObject>& weapon : thirdPersonWeapons->children()) {
    const bool held = weapon->name() == currentWeaponName;
    weapon->setActive(held);
    if (held) currentActiveWeapon = weapon;
  }
  prevWeap = currentWeaponName;
}

void PlayerNetworkController::watchPerimeter(float elapsed) {
  if (InsidePerimeter) return;
  timeOutsidePerimeter += elapsed;
  Ref<GameResources> data = GameResources::instance;
  const float allowed = data ? data->OutOfPerimeterSeconds : kOutOfPerimeterSeconds;
  // The time stays over the limit after the deadly request, so the health test is what stops
  // further requests once the owner is dead.
  if (timeOutsidePerimeter >= allowed && playerDamage && playerDamage->currentHp > 0) {
    // Far above the default health of 100. It passes through the usual request in the owner's own
    // name, so it counts as a death without a killer.
    playerDamage->TotalDamage(100000);
  }
}

// Only starts the warning and the clock; the time itself is cleared on the way back in. A remote
// copy crossing the border changes nothing here.
void PlayerNetworkController::onTriggerExit(Collider& other) {
  if (!isMine() || other.object().name() != kPerimeter) return;
  if (Ref<IngameFeedback> notice = IngameFeedback::instance) {
    notice->ShowFeedbackWithCounting("OUT OF BATTLE PERIMETER. GO BACK OR YOU WILL DIE.", kOutOfPerimeterSeconds);
  }
  InsidePerimeter = false;
}

void PlayerNetworkController::onTriggerEnter(Collider& other) {
  if (!isMine() || other.object().name() != kPerimeter) return;
  if (Ref<IngameFeedback> notice = IngameFeedback::instance) notice->CloseFeedback();
  // Time outside does not add up over several trips: 6 seconds out, back in, and the next trip
  // starts from 0.
  timeOutsidePerimeter = 0;
  InsidePerimeter = true;
}

// Goes to the others only, as the shooter's own client has already fired. One remote call with a
// name and one number serves every kind of weapon, which is why the count of a shotgun's fractions
// travels as a float.
void PlayerNetworkController::relay(const char* functionName, float value) {
  view().call(calls::SyncWeaponsRPC, RemoteCallTarget::Others, functionName, value);
}

void PlayerNetworkController::syncMachineGun(float errorAngle) { relay("syncMachineGun", errorAngle); }
void PlayerNetworkController::syncShotGun(int fractions) { relay("syncShotGun", static_cast<float>(fractions)); }
void PlayerNetworkController::syncGrenadeLauncher(float initialSpeed) { relay("syncGrenadeLauncher", initialSpeed); }
void PlayerNetworkController::syncKnife() {
  relay("syncKnife", 0);
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  // The relay above is enough for everybody else; what follows is for a zombie in a zombie room.
  if (!director || !director->object().isActive() || director->gameMode != modes::Zombies) return;
  if (ownTeam() != director->team_2.teamName || !characterAnimation) return;
  // A zombie has no quick knife: its swing is streamed as the arms' clip for as long as the clip lasts.
  characterAnimation->animationForHands = characterAnimation->Animations.knifeHit;
  // Runs on beside the game and takes the clip back once it has played through.
  start(endZombieSwing());
}

TimedSequence PlayerNetworkController::endZombieSwing() {
  ClipPlayer* clips = characterAnimation->clipPlayer();
  // Looked up before the wait. A body without a player for clips, or without this clip, waits 0
  // seconds.
  const ClipState* swing = clips ? clips->state(characterAnimation->Animations.knifeHit) : nullptr;
  co_await seconds(swing ? swing->length() : 0);
  // Tested again, because the animation may have gone during the wait.
  if (characterAnimation) characterAnimation->animationForHands = "";
}

// The name comes from another peer and would be called on the weapon as it stands, so one that is
// not listed is dropped. A replay also needs a weapon that `showHeldWeapon` has already found.
void PlayerNetworkController::SyncWeaponsRPC(std::string functionName, float Value) {
  if (std::ranges::find(kRelayedShots, functionName) == kRelayedShots.end()) return;
  if (currentActiveWeapon) currentActiveWeapon->send(functionName, Value);
}

void PlayerNetworkController::onFirstFrame() {
  if (Ref<GameResources> data = GameResources::instance) data->PlayerActors.emplace_back(this);
  // Every client lists every living body, for the enemies to hunt and the wave mode to count.
  if (Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::instance())
    humans->PlayerSpawned(object().root());
  passSpawnBarriers();
}

// In a team match a body walks through its own side's barriers, in a deathmatch through all of them.
void PlayerNetworkController::passSpawnBarriers() {
  const std::string mode = network().roomProperties().getString(key::GameMode);
  Ref<Collider> own = get<Collider>();
  if (!own || (mode != modes::TDM && mode != modes::DM)) return;
  // Read from the owner's properties and not from `playerTeam`, which on a remote copy stays unset
  // until the stream brings it.
  const std::string& team = view().owner().properties().getString(key::TeamName);
  for (const Ref<SpawnProtection>& barrier : findAll<SpawnProtection>()) {
    Ref<Collider> wall = barrier->get<Collider>();
    if (!wall || (mode == modes::TDM && barrier->Team != team)) continue;
    // Lifts the collision for this pair alone: the wall still stops the bodies of the other side.
    physics().ignoreCollision(*own, *wall);
    ProtectionColliders.push_back(wall);
  }
}

// Undoes what `onWake` and `onFirstFrame` entered. `myPlayer` is cleared only while it is still
// this body, as a successor may have taken its place.
void PlayerNetworkController::onDestroy() {
  if (myPlayer.get() == this) myPlayer = nullptr;
  // `dropRagdoll` reports a death as well, so the manager can hear of one body twice. This call
  // covers a body that goes without dying, such as that of a player who leaves.
  if (Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::_instance) humans->PlayerDied(object().root());
  leaveSeatOnDeath();
  // Otherwise the list would keep an entry for a body that no longer exists.
  if (Ref<GameResources> data = GameResources::instance)
    std::erase(data->PlayerActors, Ref<PlayerNetworkController>(this));
}

}  // namespace kelvard
