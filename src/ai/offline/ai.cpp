/*
 * Runs one offline enemy as a small state machine, stepped each frame. While idle it tries to
 * perceive the player or the vehicle being ridden, and wanders if it does not; in attack it keeps
 * its path on the target and starts an attack once in reach. acquire() leads into attack and
 * dropsTarget() back to idle. The navigation agent carries much of the shared state: its stopping
 * distance decides both when a walk has arrived and when a target is in reach, so changing it
 * alters both. Its path must be ready before the distance left is used.
 */
#include "ai/offline/ai.h"

#include "ai/offline/enemy_steps.h"
#include "ai/offline/single_player_damage.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/animation/clip_player.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/net/network_session.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/scene/type.h"
#include "player/hud/ammo_display.h"
#include "player/tags.h"
#include "player/weapons/weapon_sync.h"

namespace kelvard {
namespace {

constexpr float kEyeHeight = 1.5f;        // metres: where an enemy looks from, and at
constexpr float kShoutRange = 10;         // metres of path left when a hunter shouts
constexpr float kSameShoutNearby = 10;    // metres within which one shout of a kind is enough
// Compared with squared lengths, so it stands for 0.00001 metres: points closer than that count as
// the same.
constexpr float kNoDistance = 1e-10f;     // squared metres
constexpr float kUnlimitedAggro = 99999;  // metres

// The room director's presence marks a real match; without it the enemy is treated as standing in
// a test scene.
bool inMatchScene() { return static_cast<bool>(RoomMultiplayerMenu::instance.get()); }

// False sends wander() straight to moveStep(), with no pause between points. That is the case in a
// match of any mode but the two named here, or when settings are missing.
bool idlesInMode() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!inMatchScene()) return true;
  return settings && (settings->gameMode == offline_modes::SpFind || settings->gameMode == offline_modes::SpKill);
}

}  // namespace

void AI::describe(Type<AI>& type) {
  type.field("usesGuns", &AI::usesGuns)
      .field("health", &AI::health)
      .field("isBoss", &AI::isBoss)
      .field("ragdoll", &AI::ragdoll)
      .field("damage", &AI::damage)
      .field("KillReward", &AI::KillReward)
      .field("HeadshotReward", &AI::HeadshotReward)
      .field("killXpReward", &AI::killXpReward)
      .field("killHeadshotXpReward", &AI::killHeadshotXpReward)
      .field("run", &AI::run)
      .field("runSpeed", &AI::runSpeed)
      .field("distanceToWalk", &AI::distanceToWalk)
      .field("patrol", &AI::patrol)
      .field("AggroRadius", &AI::AggroRadius)
      .field("distanceToNextPatrolPoint", &AI::distanceToNextPatrolPoint)
      .field("idleTime", &AI::idleTime)
      .field("bulletsPerSpree", &AI::bulletsPerSpree)
      .field("soundVolume", &AI::soundVolume)
      .field("hitReactSound", &AI::hitReactSound)
      .field("aggroSounds", &AI::aggroSounds)
      .field("attackSounds", &AI::attackSounds)
      .field("clips", &AI::clips)
      .field("idleClips", &AI::idleClips)
      .field("walkClips", &AI::walkClips)
      .field("attackClips", &AI::attackClips)
      .field("attackInTestScene", &AI::attackInTestScene)
      .field("objectToAttack", &AI::objectToAttack);
  type.state("state", &AI::state)
      .state("isAttacking", &AI::isAttacking)
      .state("reactedOnce", &AI::reactedOnce)
      .state("player", &AI::player);
  type.method("ApplyDamage", &AI::ApplyDamage).method("React", &AI::React);
}

void AI::onWake() {
  // In a room this component removes itself before it touches the agent.
  if (network().inRoom()) return destroy(Ref<Component>(this));
  navMeshAgent = get<NavAgent>();
  // Kept because moveStep() and chase() overwrite the agent's speed with `runSpeed`.
  if (navMeshAgent) defaultSpeed = navMeshAgent->speed;
  if (!animation) animation = inChildren<ClipPlayer>(Inactive::Include);
}

void AI::onFirstFrame() {
  navMeshAgent = inChildren<NavAgent>();
  animation = inChildren<ClipPlayer>();
  // The last sound of each list is left out when there are several.
  if (!aggroSounds.empty()) aggroSound = pickAllButLast(aggroSounds);
  if (!attackSounds.empty()) attackSound = pickAllButLast(attackSounds);
  // Remembered so that acquire() and soldierInReach() can undo the shortening to 1 metre.
  orignStopDist = stopping();
  // An enemy that does not patrol needs no line of sight either, so with this radius it hunts the
  // player from practically anywhere.
  if (ConnectMenu::instance && !patrol) AggroRadius = kUnlimitedAggro;
}

float AI::stopping() const { return navMeshAgent ? navMeshAgent->stoppingDistance : 0; }

void AI::setStopping(float metres) {
  if (navMeshAgent) navMeshAgent->stoppingDistance = metres;
}

void AI::onFrame() {
  if (health <= 0 || !navMeshAgent) return;
  // A player without a CharacterController is looked up again, and the frame is spent on that;
  // perception and attack wait for the next one.
  if (inMatchScene() && (!player || !player->get<CharacterController>())) {
    const Ref<SceneObject> found = findWithTag(kPlayerTag);
    player = found ? Ref<SceneObject>(found->root()) : Ref<SceneObject>();
    spd = player ? player->get<SinglePlayerDamage>() : Ref<SinglePlayerDamage>();
    return;
  }
  // While a path is being computed, the distance left is not yet that of the new path, and the
  // steps below decide by it.
  if (navMeshAgent->pathPending() || !navMeshAgent->isOnMesh()) return;
  // The third state, `nul`, matches neither line, which is what holds the enemy still in its
  // decisions during a hit reaction.
  if (state == States::Attack) return attackStep();
  if (state == States::Idle) idleStep();
}

// perceive() returns false outside a match, so a test scene takes its target by tag. Once a target
// is acquired, wander() returns at once because the state is no longer Idle.
void AI::idleStep() {
  if (!perceive() && !inMatchScene() && attackInTestScene) {
    if (const Ref<SceneObject> target = findWithTag(kPlayerTag)) acquire(target);
  }
  wander();
}

// For a rider only the vehicle is considered, never the player inside. The radius is checked
// first; patrolling enemies also need the sight line to strike the target itself, so a line that
// hits nothing counts as not seen.
bool AI::perceive() {
  if (!inMatchScene() || !player) return false;
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (display && display->mode == AmmoDisplayMode::Vehicle) {
    const Ref<SceneObject> vehicle = display->CurrentVehicle;
    if (!vehicle || distance(object().position(), vehicle->position()) > AggroRadius) return false;
    if (patrol) {
      const auto hit = physics().linecast(object().position() + kUp * kEyeHeight, vehicle->position(),
                                          {.triggers = false, .ignore = &object()});
      if (!hit || &hit->object().root() != vehicle.get()) return false;
    }
    acquire(vehicle);
    return true;
  }
  if (distance(object().position(), player->position()) > AggroRadius) return false;
  if (patrol) {
    // Both ends are raised 1.5 metres, since a line from foot to foot would run along the ground.
    const auto hit = physics().linecast(object().position() + kUp * kEyeHeight, player->position() + kUp * kEyeHeight,
                                        {.triggers = false, .ignore = &object()});
    if (!hit || hit->object().tag() != kPlayerTag) return false;
  }
  acquire(player);
  return true;
}

// The target must be stored before OnStartAttack(), which sends the agent to it. The stopping
// distance is reset because an earlier fight may have left it at 1.
void AI::acquire(const Ref<SceneObject>& target) {
  state = States::Attack;
  objectToAttack = target;
  OnStartAttack();
  setStopping(orignStopDist);
}

void AI::wander() {
  if (state != States::Idle) return;
  if (!idlesInMode()) return moveStep();
  const float remaining = navMeshAgent->remainingDistance();
  if (patrol) {
    // For a patrol the pause comes after the next point is chosen and before the walk to it:
    // moveStep() sets `once1`, this block stops the agent and starts the timer, and with an
    // `idleTime` of 3 the walk begins three seconds later.
    if (once1 && remaining > stopping()) {
      const Clip& idle = GetClip("Idle");
      if (animation) playClipRecord(*animation, idle, false);
      timer = idleTime;
      navMeshAgent->isStopped = true;
      once1 = false;
      return;
    }
    if (timer > 0) {
      timer -= frameTime();
      return;
    }
  } else if (remaining > stopping()) {
    return;
  }
  moveStep();
}

void AI::moveStep() {
  navMeshAgent->isStopped = false;
  const Vec3 toward = navMeshAgent->steeringTarget();
  // With the steering point practically underfoot there is no direction to turn to.
  if (lengthSquared(toward - object().position()) >= kNoDistance) turnTowardSteering();
  if (navMeshAgent->remainingDistance() > stopping()) {
    if (run) {
      CrossFade("Run");
      navMeshAgent->speed = runSpeed;
    } else {
      CrossFade("Walk");
    }
    return;
  }
  // Reached only on arrival. The new point is picked around the present position, not around a
  // fixed home, so the enemy can drift across the map.
  once1 = true;
  navMeshAgent->setDestination(
      RandomPointOnNavMesh(object().position(), static_cast<float>(distanceToNextPatrolPoint)));
}

void AI::turnTowardSteering() { kelvard::turnTowardSteering(object(), *navMeshAgent); }

void AI::attackStep() {
  turnTowardSteering();
  // Must come before the target is used: it is what rules out a null `objectToAttack` below.
  if (dropsTarget()) return;
  const Vec3 target = objectToAttack->position();
  // The path is renewed only when the target has moved. The hunter's shout is tied to the same
  // moment, at 10 metres of path or less.
  if (lengthSquared(target - navMeshAgent->destination()) >= kNoDistance) {
    if (!patrol && navMeshAgent->remainingDistance() <= kShoutRange && !once) {
      // Set before shout(), which may stay silent because a neighbour is already shouting; the
      // chance is used up either way.
      once = true;
      shout();
    }
    navMeshAgent->setDestination(target);
    navMeshAgent->isStopped = false;
  }
  // A destination set just above may still be computing, and inReach() depends on its length.
  if (navMeshAgent->pathPending()) return;
  if (!inReach()) return chase();
  if (usesGuns) return soldierInReach();
  navMeshAgent->isStopped = true;
  start(DoAttack());
}

// Getting into or out of a vehicle changes what counts as a target: a rider's must be the current
// vehicle, a walker's must carry the player tag. A mismatch returns the enemy to Idle, where
// perceive() can pick up the new one.
bool AI::dropsTarget() {
  if (!objectToAttack) {
    state = States::Idle;
    return true;
  }
  if (!GameResources::instance) return false;
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (!display) return false;
  const bool riding = display->mode == AmmoDisplayMode::Vehicle;
  if ((riding && display->CurrentVehicle != objectToAttack) || (!riding && objectToAttack->tag() != kPlayerTag)) {
    objectToAttack = nullptr;
    state = States::Idle;
    return true;
  }
  return false;
}

float AI::distanceToVehicle() const {
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const Ref<SceneObject> vehicle = display ? display->CurrentVehicle : Ref<SceneObject>();
  // Infinity keeps any reach comparison false when there is no vehicle.
  return vehicle ? distanceToVehicleBox(object().position(), *vehicle) : kInfinity;
}

// A vehicle is measured to its box, because its body can keep an enemy away from the position the
// path leads to. The comparison is strict: with a stopping distance of 2, 1.9 is in reach and 2 is
// not.
bool AI::inReach() const {
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (GameResources::instance && display && display->CurrentVehicle) return distanceToVehicle() < stopping();
  return navMeshAgent->remainingDistance() < stopping();
}

void AI::soldierInReach() {
  const Vec3 target = objectToAttack->position();
  faceFlat(object(), target);
  const Ref<WeaponSync> gun = inChildren<WeaponSync>();
  const Ref<SceneObject> muzzle = gun ? gun->firePoint : Ref<SceneObject>();
  if (!muzzle) return;
  // Aims 1.2 metres above the target's position, 0.8 of eye height.
  muzzle->lookAt(target + kUp * kEyeHeight * 0.8f);
  const Ref<BoxCollider> own = inChildren<BoxCollider>();
  // Stopping distance plus half the diagonal of the enemy's own box plus 1 metre. With 10 metres
  // and a box of 1 by 2 by 1, that is 10 + 1.22 + 1, about 12.2.
  const float reach = stopping() + (own ? length(own->bounds().size() * 0.5f) : 0) + 1;
  const auto hit =
      physics().raycast(muzzle->position(), muzzle->forward(), reach, {.triggers = false, .ignore = &object()});
  if (!hit) {
    // The shot would hit nothing, so the soldier has to come closer: at 1 metre inReach() fails
    // from farther off and chase() takes over.
    setStopping(1);
    return;
  }
  setStopping(orignStopDist);
  SceneObject& struck = hit->object().root();
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const bool vehicleHit = GameResources::instance && display && display->CurrentVehicle == objectToAttack &&
                          &struck == objectToAttack.get();
  // Anything else in the line of fire, such as a wall, holds the shot back, and the agent is not
  // stopped here.
  if (struck.tag() != kPlayerTag && !vehicleHit) return;
  navMeshAgent->isStopped = true;
  start(DoAttack());
}

// With the default `distanceToWalk` of 10, a runner with 14 metres left runs, and at 10 or less it
// walks. The walk sets the speed back itself, or running pace would carry over.
void AI::chase() {
  navMeshAgent->isStopped = false;
  if (navMeshAgent->remainingDistance() > distanceToWalk && run) {
    CrossFade("Run");
    navMeshAgent->speed = runSpeed;
  } else {
    CrossFade("Walk");
    navMeshAgent->speed = defaultSpeed;
  }
}

void AI::OnStartAttack() {
  if (objectToAttack) navMeshAgent->setDestination(objectToAttack->position());
  navMeshAgent->isStopped = false;
  // Patrols shout on noticing the target. Hunters may acquire it from far away, so theirs waits
  // for attackStep().
  if (patrol) shout();
}

void AI::shout() {
  // One enemy's shout silences the same sound from others within 10 metres, so a group does not
  // shout in chorus.
  if (!aggroSound || !Audio::instance || sameSoundNearby(aggroSound, object().position(), kSameShoutNearby)) return;
  Audio::instance->PlaySound(aggroSound, soundVolume, object().position());
}

const Clip& AI::GetClip(const std::string& id) { return lookUpClip(*this, id); }

void AI::CrossFade(const std::string& clipName) {
  const Clip& clip = GetClip(clipName);
  if (animation) playClipRecord(*animation, clip, true);
}

Vec3 AI::RandomPointOnNavMesh(Vec3 center, float range) { return randomPointOnNavMesh(center, range); }

}  // namespace kelvard
