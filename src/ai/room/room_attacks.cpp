#include "ai/offline/enemy_steps.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemy_calls.h"
#include "core/services/audio.h"
#include "platform/animation/clip_player.h"
#include "platform/navigation/nav_agent.h"
#include "player/body/player_damage.h"
#include "player/match_context.h"
#include "player/weapons/weapon_sync.h"
#include "vehicles/network/vehicle_damage.h"

// How a room enemy strikes, fires, flinches and makes itself heard.

namespace kelvard {
namespace {

constexpr float kStrikeSlack = 0.1f;  // seconds after a strike's clip before the next may start
constexpr float kShotGap = 0.1f;      // seconds between the shots of a burst
constexpr float kAfterReload = 2;     // seconds a soldier waits before its next burst
constexpr int kEscapeChecks = 30;     // reach tests during a strike's wind-up
constexpr float kAimCone = 0.96f;     // cosine of the angle within which a burst turns onto the local player
constexpr float kBodyChest = 1.2f;    // metres above the feet
constexpr float kShotStray = 2.5f;    // degrees a soldier's shot may stray from its aim

/// An index that a peer sent, or a fresh draw when it does not fit the list.
int checkedIndex(int index, size_t count) {
  if (index >= 0 && static_cast<size_t>(index) < count) return index;
  return dice().range(0, std::max(static_cast<int>(count) - 1, 1));
}

}  // namespace

void MultiplayerAi::SetAttackSound(int index) {
  if (!attackSounds.empty()) attackSound = attackSounds.at(checkedIndex(index, attackSounds.size()));
}

void MultiplayerAi::SetAggroSound(int index) {
  if (!aggroSounds.empty()) aggroSound = aggroSounds.at(checkedIndex(index, aggroSounds.size()));
}

void MultiplayerAi::PlaySound(std::string which) {
  const Asset<AudioClip>* clip = which == sounds::Attack  ? &attackSound
                                 : which == sounds::React ? &hitReactSound
                                 : which == sounds::Aggro ? &aggroSound
                                                          : nullptr;
  if (clip && *clip && Audio::instance) Audio::instance->PlaySound(*clip, soundVolume, object().position());
}

void MultiplayerAi::GGO() { start(Ggo()); }

TimedSequence MultiplayerAi::DoAttack() {
  if (!objectToAttack || isAttacking) co_return;
  isAttacking = true;
  play("Attack");
  start(ToggleAttack());  // draws the strike whose wind-up the blow waits for
  start(Escape());
  co_await seconds(secondsToDoAttack);
  if (!navMeshAgent->isOnMesh()) co_return;
  if (state != AiStates::Attack || !objectToAttack || !isAttacking) {
    isAttacking = false;
    co_return;
  }
  view().call(calls::PlaySound, RemoteCallTarget::All, std::string(sounds::Attack));
  strike();
}

void MultiplayerAi::strike() {
  if (!targetInReach()) {
    isAttacking = false;
    return;
  }
  if (const Ref<SceneObject> vehicle = ridden()) {
    if (const Ref<VehicleDamage> wreckable = vehicle->get<VehicleDamage>())
      wreckable->ApplyDamage(static_cast<float>(damage));
    return;
  }
  const Ref<PlayerDamage> health = playerDamageOf(*objectToAttack);
  if (health && health->currentHp >= 0) health->ICEDoDamage(static_cast<float>(damage));
}

TimedSequence MultiplayerAi::ToggleAttack() {
  const Clip& strike = GetClip("Attack");
  co_await seconds(clipSeconds(animation.get(), strike) + kStrikeSlack);
  isAttacking = false;
}

TimedSequence MultiplayerAi::Escape() {
  const float secs = secondsToDoAttack;
  for (float elapsed = 0; elapsed < secs; elapsed += secs / kEscapeChecks) {
    co_await seconds(secs / kEscapeChecks);
    const bool reach = state == AiStates::Attack && targetInReach();
    if (navMeshAgent->isOnMesh() && !reach) isAttacking = false;
  }
}

// Every client fires the burst from its own copy, and each judges the hits on its own player. The master aims at
// the target; a copy, which does not know it, aims at its own player when the soldier faces that way.
TimedSequence MultiplayerAi::Ggo() {
  const Ref<WeaponSync> gun = object().root().inChildren<WeaponSync>();
  for (int shot = 0; shot < bulletsPerSpree; ++shot) {
    if (gun && gun->firePoint) aimBurst(*gun->firePoint);
    if (gun) gun->Fire(true);
    co_await seconds(kShotGap);
  }
  play("Reload");
  co_await seconds(clipSeconds(animation.get(), GetClip("Reload")));
  co_await seconds(kAfterReload);
  isAttacking = false;
}

void MultiplayerAi::aimBurst(SceneObject& muzzle) const {
  const Ref<SceneObject> mark = simulates() ? objectToAttack : localBody();
  if (!mark) return;
  const Vec3 aim = mark->position() + kUp * kBodyChest;
  if (!simulates() && dot(normalize(aim - muzzle.position()), object().forward()) < kAimCone) return;
  muzzle.lookAt(aim);
  // Enemies are no marksmen: each shot strays a little, so that a burst leaves a player a chance.
  muzzle.setRotation(fromEuler(dice().inUnitSphere() * kShotStray) * muzzle.rotation());
}

TimedSequence MultiplayerAi::React() {
  if (reactedOnce) co_return;
  reactedOnce = true;
  state = AiStates::nul;
  if (animation) animation->stop();
  navMeshAgent->isStopped = true;
  const Clip& flinch = GetClip("React");
  currentClip_ = flinch.animationClip;
  currentClipSpeed_ = flinch.speed;
  if (animation) playClipRecord(*animation, flinch, false);
  if (objectToAttack) faceFlat(object(), objectToAttack->position());
  view().call(calls::PlaySound, RemoteCallTarget::All, std::string(sounds::React));
  co_await seconds(clipSeconds(animation.get(), flinch));
  state = AiStates::Idle;
}

}  // namespace kelvard
