#include "ai/room/multiplayer_ai.h"

#include <cmath>

#include "ai/offline/enemy_steps.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "ai/room_waves/spectators.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/animation/clip_player.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "player/match_context.h"
#include "player/weapons/weapon_sync.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_damage.h"

namespace kelvard {
namespace {

constexpr float kNoDistance = 1e-10f;   // squared metres
constexpr float kMeleeRideStop = 5;     // metres from a ridden vehicle without its own figure
constexpr float kGunRideStop = 40;      // the same for soldiers
constexpr float kTargetChest = 1.2f;    // metres above a body's feet where a soldier aims
constexpr float kBodyHeight = 1.8f;     // metres
constexpr float kNearestMeshPoint = 4;  // metres round a target within which a chase looks for the mesh
constexpr float kReachSlack = 0.5f;     // metres beyond the stopping distance that still count as in reach
constexpr float kSameMuzzle = 0.05f;    // metres that a muzzle may move and still see what it saw

/// How far a body stands from another: along the ground, and up or down only beyond a body's height, since one
/// stands on its feet and the other's origin may lie at its middle.
float reachTo(Vec3 from, Vec3 to) {
  Vec3 flat = to - from;
  const float rise = std::max(std::abs(flat.y) - kBodyHeight, 0.0f);
  flat.y = 0;
  return std::hypot(length(flat), rise);
}

/// The living players' bodies that an enemy may go for, in the room's registry of living humans.
std::vector<Ref<SceneObject>> humanTargets() {
  const Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::instance();
  if (!humans) return {};
  std::vector<Ref<SceneObject>> found;
  for (const Ref<SceneObject>& body : humans->players) {
    if (body) found.push_back(body);
  }
  return found;
}

Ref<SceneObject> masterBody() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  return director ? director->Player : Ref<SceneObject>();
}

std::string roomMode() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  return director ? director->gameMode : std::string();
}

}  // namespace

// ---- The master's frame ----

void MultiplayerAi::simulate() {
  if (!isAlive() || !navMeshAgent || !navMeshAgent->isOnMesh()) return;
  if (state == AiStates::Attack) return attackFrame();
  if (state == AiStates::Idle) idleFrame();
}

float MultiplayerAi::stopping() const { return navMeshAgent->stoppingDistance; }

void MultiplayerAi::setStopping(float metres) { navMeshAgent->stoppingDistance = metres; }

void MultiplayerAi::turnTowardSteering() { kelvard::turnTowardSteering(object(), *navMeshAgent); }

void MultiplayerAi::runOrWalk(bool mayRun) {
  if (run && mayRun) {
    play("Run");
    navMeshAgent->speed = runSpeed;
  } else {
    play("Walk");
    navMeshAgent->speed = defaultSpeed;
  }
}

void MultiplayerAi::idleFrame() {
  if (!patrolStep()) return;
  acquire();
}

// Stands a while at each point it reaches, then walks to the next; false while it stands.
bool MultiplayerAi::patrolStep() {
  const float remaining = navMeshAgent->remainingDistance();
  if (once2) {
    if (once1 && remaining > stopping()) {
      const Clip& idle = GetClip("Idle");
      currentClip_ = idle.animationClip;
      currentClipSpeed_ = idle.speed;
      if (animation) playClipRecord(*animation, idle, false);
      timer = idleTime;
      navMeshAgent->isStopped = true;
      once1 = false;
      return false;
    }
    if (timer > 0) {
      timer -= frameTime();
      return false;
    }
  } else if (once1 && remaining > stopping()) {
    once2 = true;
  }
  navMeshAgent->isStopped = false;
  turnTowardSteering();
  if (remaining > stopping()) {
    runOrWalk(true);
  } else {
    once1 = true;
    navMeshAgent->setDestination(
        randomPointOnNavMesh(object().position(), static_cast<float>(distanceToNextPatrolPoint)));
  }
  return true;
}

void MultiplayerAi::acquire() {
  const auto inRange = [&](const Ref<SceneObject>& candidate) {
    return !patrols || distance(object().position(), candidate->position()) <= aggroSoundDistance;
  };
  if (network().players().size() == 1) {
    const Ref<SceneObject> own = masterBody();
    if (own && inRange(own)) objectToAttack = own;
  } else {
    const bool humansOnly = roomMode() == modes::Zombies;
    const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
    Ref<SceneObject> choice;
    for (const Ref<SceneObject>& entry : humanTargets()) {
      if (humansOnly) {
        const Ref<PlayerNetworkController> body = entry->get<PlayerNetworkController>();
        if (!body || !director || body->playerTeam != director->team_1.teamName) continue;
      }
      if (!choice) {
        choice = entry;
      } else if (distance(object().position(), entry->position()) < distance(object().position(), choice->position())) {
        choice = entry;
        break;
      }
    }
    if (choice && inRange(choice)) objectToAttack = choice;
  }
  if (!objectToAttack) return;
  state = AiStates::Attack;
  chase(objectToAttack->position());
  setStopping(orignStopDist);
}

Ref<SceneObject> MultiplayerAi::ridden() const {
  const Ref<PlayerNetworkController> body =
      objectToAttack ? objectToAttack->get<PlayerNetworkController>() : Ref<PlayerNetworkController>();
  return body ? body->CurrentVehicle : Ref<SceneObject>();
}

float MultiplayerAi::distanceToTarget() const {
  if (const Ref<SceneObject> vehicle = ridden()) return distanceToVehicleBox(object().position(), *vehicle);
  return reachTo(object().position(), objectToAttack->position());
}

// The agent brakes as it comes within its stopping distance and halts a little beyond it; the reach allows for that.
bool MultiplayerAi::targetInReach() const { return objectToAttack && distanceToTarget() <= stopping() + kReachSlack; }

void MultiplayerAi::attackFrame() {
  retargetNearest();
  setStopping(orignStopDist);
  turnTowardSteering();
  if (!objectToAttack) {
    state = AiStates::Idle;
    return;
  }
  if (const Ref<SceneObject> vehicle = ridden()) {
    const Ref<VehicleBehaviour> car = vehicle->get<VehicleBehaviour>();
    const float melee = car ? car->navMeshStoppingDist : kMeleeRideStop;
    const float gun = car ? car->gunNavMeshStoppingDist : kGunRideStop;
    setStopping(usesGuns ? gun : melee);
  }
  if (!targetInReach()) return closeIn();
  if (usesGuns) {
    soldierInReach();
  } else {
    navMeshAgent->isStopped = true;
    start(DoAttack());
  }
  retarget();
}

// With several players, a nearer one than the target takes its place.
void MultiplayerAi::retargetNearest() {
  if (network().players().size() <= 1) return;
  for (const Ref<SceneObject>& entry : humanTargets()) {
    if (!objectToAttack) {
      objectToAttack = entry;
      continue;
    }
    if (distance(object().position(), entry->position()) < distance(object().position(), objectToAttack->position())) {
      objectToAttack = entry;
      state = AiStates::Attack;
      chase(entry->position());
      setStopping(orignStopDist);
      return;
    }
  }
}

// A player may stand where the mesh does not reach, on a crate or a step: the enemy goes to the nearest place it can.
void MultiplayerAi::chase(Vec3 target) {
  if (navMeshAgent->setDestination(target)) return;
  if (const auto near = navigation().nearestPoint(target, kNearestMeshPoint)) navMeshAgent->setDestination(*near);
}

void MultiplayerAi::closeIn() {
  chase(objectToAttack->position());
  navMeshAgent->isStopped = false;
  runOrWalk(distanceToTarget() > distanceToWalk);
  shout();
}

void MultiplayerAi::retarget() {
  const Ref<SceneObject> own = masterBody();
  if (network().players().size() == 1) {
    if (own) objectToAttack = own;
    return;
  }
  const auto nearer = [&](const Ref<SceneObject>& a, const Ref<SceneObject>& b) {
    return distance(object().position(), a->position()) < distance(object().position(), b->position());
  };
  for (const Ref<SceneObject>& entry : humanTargets()) {
    if (objectToAttack && nearer(entry, objectToAttack)) {
      objectToAttack = entry;
      break;
    }
  }
  if (!own) return;
  if (!objectToAttack || nearer(own, objectToAttack)) objectToAttack = own;
}

void MultiplayerAi::shout() {
  if (once || !objectToAttack || distance(object().position(), objectToAttack->position()) >= aggroSoundDistance)
    return;
  once = true;
  if (aggroSound && sameSoundNearby(aggroSound, object().position(), aggroSoundDistance)) return;
  view().call(calls::PlaySound, RemoteCallTarget::AllBuffered, std::string(sounds::Aggro));
}

// ---- A soldier in reach ----

// What the soldier's own shot along this ray would strike first: anything solid, or any part of a player's body.
bool MultiplayerAi::lineOfFireHits(Vec3 from, Vec3 direction, float reach) const {
  const auto blocks = [&](const Hit& hit) {
    return !hit.object().isInside(object()) && (!hit.collider->isTrigger() || isPlayerBody(hit.object()));
  };
  const std::optional<Hit> hit = physics().raycastFirst(from, direction, reach, blocks);
  if (!hit) return false;
  const SceneObject& struck = hit->object().root();
  return struck.get<PlayerDamage>() || (ridden() && struck.get<VehicleDamage>());
}

void MultiplayerAi::soldierInReach() {
  shout();
  const Ref<WeaponSync> gun = inChildren<WeaponSync>();
  const Ref<SceneObject> muzzle = gun ? gun->firePoint : Ref<SceneObject>();
  const Vec3 aim = objectToAttack->position() + kUp * kTargetChest;
  const float reach = stopping() + 1;
  // The target stands in front of the soldier, and nothing stands between.
  Vec3 ahead = object().forward(), toward = aim - object().position();
  ahead.y = toward.y = 0;
  const bool inFront = lengthSquared(toward) < kNoDistance || dot(ahead, toward) >= 0;
  const Vec3 from = muzzle ? muzzle->position() : Vec3();
  const bool clear = muzzle && inFront && lineOfFireHits(from, normalize(aim - from), reach);
  if (!clear) {
    setStopping(1);
    chase(objectToAttack->position());
    navMeshAgent->isStopped = false;
    runOrWalk(distanceToTarget() > distanceToWalk);
    return;
  }
  navMeshAgent->isStopped = true;
  faceFlat(object(), aim);
  muzzle->lookAt(aim);
  // Turning moves the muzzle; unless it went far, the ray from there to the aim is the one just cast.
  const bool moved = distance(muzzle->position(), from) > kSameMuzzle;
  if (moved && !lineOfFireHits(muzzle->position(), muzzle->forward(), reach)) {
    setStopping(1);
    chase(objectToAttack->position());
    navMeshAgent->isStopped = false;
    return;
  }
  if (!isAttacking) {
    isAttacking = true;
    view().call(calls::GGO, RemoteCallTarget::All);
  }
  setStopping(orignStopDist);
}

}  // namespace kelvard
