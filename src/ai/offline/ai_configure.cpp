/*
 * Turns the settings of an enemy template into a live enemy, and later disposes of its corpse. The
 * describe functions tie setting names to members. On waking, AiConfigure adds MultiplayerAi
 * inside a network room and AI elsewhere, sets the values that differ between the two itself, and
 * leaves the common ones to handOver. RandomAttack and Corpse act on their own when they wake: one
 * picks a clip, the other arranges the removal.
 */
#include "ai/offline/ai_configure.h"

#include "ai/offline/ai.h"
#include "ai/room/multiplayer_ai.h"
#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "match/director/mode_rules.h"
#include "platform/animation/clip_player.h"
#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

/// Offline, only these modes keep their enemies wandering until they see the player.
bool patrolsInOfflineMode() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // Without match settings the answer is also yes.
  return !settings || settings->gameMode == offline_modes::SpFind || settings->gameMode == offline_modes::SpKill;
}

}  // namespace

void Clip::describe(Type<Clip>& type) {
  type.field("name", &Clip::name)
      .field("animationClip", &Clip::animationClip)
      .field("wrapMode", &Clip::wrapMode)
      .field("speed", &Clip::speed);
}

void WalkClip::describe(Type<WalkClip>& type) {
  // The common clip fields are listed again beside `walkSpeed`, as they are for AttackClip, so a
  // new common field has to be added to each of these lists.
  type.field("name", &WalkClip::name)
      .field("animationClip", &WalkClip::animationClip)
      .field("wrapMode", &WalkClip::wrapMode)
      .field("speed", &WalkClip::speed)
      .field("walkSpeed", &WalkClip::walkSpeed);
}

void AttackClip::describe(Type<AttackClip>& type) {
  type.field("name", &AttackClip::name)
      .field("animationClip", &AttackClip::animationClip)
      .field("wrapMode", &AttackClip::wrapMode)
      .field("speed", &AttackClip::speed)
      .field("secondsToDoAttack", &AttackClip::secondsToDoAttack);
}

void AiConfigure::describe(Type<AiConfigure>& type) {
  type.field("attackInTestScene", &AiConfigure::attackInTestScene)
      .field("usesGuns", &AiConfigure::usesGuns)
      .field("health", &AiConfigure::health)
      .field("isBoss", &AiConfigure::isBoss)
      .field("ragdoll", &AiConfigure::ragdoll)
      .field("damage", &AiConfigure::damage)
      .field("killMoneyReward", &AiConfigure::killMoneyReward)
      .field("killXpReward", &AiConfigure::killXpReward)
      .field("killHeadshotMoneyReward", &AiConfigure::killHeadshotMoneyReward)
      .field("killHeadshotXpReward", &AiConfigure::killHeadshotXpReward)
      .field("defaultSpeed", &AiConfigure::defaultSpeed)
      .field("run", &AiConfigure::run)
      .field("runSpeed", &AiConfigure::runSpeed)
      .field("distanceToWalk", &AiConfigure::distanceToWalk)
      .field("distanceToNextPatrolPoint", &AiConfigure::distanceToNextPatrolPoint)
      .field("soundVolume", &AiConfigure::soundVolume)
      .field("aggroSoundDistance", &AiConfigure::aggroSoundDistance)
      .field("hitReactSound", &AiConfigure::hitReactSound)
      .field("attackSounds", &AiConfigure::attackSounds)
      .field("aggroSounds", &AiConfigure::aggroSounds)
      .field("objectToAttack", &AiConfigure::objectToAttack)
      .field("clips", &AiConfigure::clips)
      .field("idleClips", &AiConfigure::idleClips)
      .field("walkClips", &AiConfigure::walkClips)
      .field("attackClips", &AiConfigure::attackClips)
      .field("bulletsPerSpree", &AiConfigure::bulletsPerSpree)
      .field("idleTime", &AiConfigure::idleTime);
}

void AiConfigure::onWake() {
  if (network().inRoom()) return configureRoomEnemy();
  // Some settings change their name on the way: the aggro sound distance, for one, becomes
  // `AggroRadius`. `defaultSpeed` and the experience rewards aren't passed on here, so editing
  // them on the template changes room enemies only.
  const Ref<AI> ai = object().add<AI>();
  ai->patrol = patrolsInOfflineMode();
  ai->attackInTestScene = attackInTestScene;
  ai->isBoss = isBoss;
  ai->KillReward = killMoneyReward;
  ai->HeadshotReward = killHeadshotMoneyReward;
  ai->AggroRadius = aggroSoundDistance;
  handOver(*ai);
}

// In a room the enemy's view streams the room behaviour alone, and only what changes.
void AiConfigure::configureRoomEnemy() {
  const Ref<MultiplayerAi> ai = object().add<MultiplayerAi>();
  if (const Ref<NetworkView> view = get<NetworkView>()) view->observeOnly(*ai, Synchronization::ReliableDelta);
  // Patrolling is the rule in a room and WaveZombies the exception. Offline it is the other way
  // round, so a newly added mode patrols in a room but not offline.
  ai->patrols = network().roomProperties().getString(key::GameMode) != modes::WaveZombies;
  ai->killMoneyReward = killMoneyReward;
  ai->killXpReward = killXpReward;
  ai->killHeadshotMoneyReward = killHeadshotMoneyReward;
  ai->killHeadshotXpReward = killHeadshotXpReward;
  ai->defaultSpeed = defaultSpeed;
  ai->aggroSoundDistance = aggroSoundDistance;
  handOver(*ai);
}

// What both behaviours take under the same names.
template <class Enemy>
void AiConfigure::handOver(Enemy& ai) const {
  // The assignments go by member name, so both behaviours need a member for each of them. A
  // setting that just one behaviour has belongs in that behaviour's caller, or the other
  // instantiation won't compile.
  ai.usesGuns = usesGuns;
  ai.health = health;
  ai.ragdoll = ragdoll;
  ai.damage = damage;
  ai.run = run;
  ai.runSpeed = runSpeed;
  ai.distanceToWalk = distanceToWalk;
  ai.distanceToNextPatrolPoint = distanceToNextPatrolPoint;
  ai.soundVolume = soundVolume;
  ai.hitReactSound = hitReactSound;
  ai.attackSounds = attackSounds;
  ai.aggroSounds = aggroSounds;
  ai.objectToAttack = objectToAttack;
  ai.clips = clips;
  ai.idleClips = idleClips;
  ai.walkClips = walkClips;
  ai.attackClips = attackClips;
  ai.bulletsPerSpree = bulletsPerSpree;
  ai.idleTime = idleTime;
}

void RandomAttack::describe(Type<RandomAttack>& type) { type.field("deathClips", &RandomAttack::deathClips); }

void RandomAttack::onWake() {
  const Ref<ClipPlayer> player = inChildren<ClipPlayer>(Inactive::Include);
  if (!player || deathClips.empty()) return;
  // An empty list has been turned away above, as it has no index to draw. `at` throws on an index
  // equal to the size, so this relies on `range` leaving out its upper bound.
  player->play(deathClips.at(dice().range(0, static_cast<int>(deathClips.size()))));
}

void Corpse::describe(Type<Corpse>& type) { type.field("lifeTime", &Corpse::lifeTime); }

void Corpse::onWake() {
  // Outside a room, or without a network view, the body is this client's own and a plain timer is
  // enough.
  if (network().inRoom() && get<NetworkView>()) {
    start(clearAway());
    return;
  }
  destroy(Ref<SceneObject>(object()), lifeTime);
}

// A room's corpse is the room's: whoever is master when its time is up clears it from every client.
TimedSequence Corpse::clearAway() {
  // With a life of 12 seconds, ownership is tested at 12, 13, 14 and so on. A client that becomes
  // owner at 14.5 clears the body at 15, whereas a single test would leave it lying if nobody
  // suitable held it at that moment.
  co_await seconds(lifeTime);
  while (!get<NetworkView>()->isMine()) co_await seconds(1);
  network().destroy(object());
}

}  // namespace kelvard
