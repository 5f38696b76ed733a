/*
 * Runs a room enemy on two sides: the client that owns it simulates it, and the others follow the
 * place and clip it streams. onFrame picks the side anew each time, so a change of owner takes
 * effect without further switching. OnSerializeState carries both directions, with `realPosition`
 * and `motion_` passing what was received on to follow(). When the local player becomes master,
 * takeOver clears the following state and starts the enemy's behaviour from idle.
 */
#include "ai/room/multiplayer_ai.h"

#include "ai/offline/enemy_steps.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/animation/clip_player.h"
#include "platform/navigation/nav_agent.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kHiddenBelow = -500;     // metres: an enemy down here has never been placed
constexpr size_t kLongestClipName = 64;  // bytes; a longer name from the stream is no clip of ours

}  // namespace

void MultiplayerAi::describe(Type<MultiplayerAi>& type) {
  type.field("patrols", &MultiplayerAi::patrols)
      .field("usesGuns", &MultiplayerAi::usesGuns)
      .field("health", &MultiplayerAi::health)
      .field("ragdoll", &MultiplayerAi::ragdoll)
      .field("damage", &MultiplayerAi::damage)
      .field("killMoneyReward", &MultiplayerAi::killMoneyReward)
      .field("killXpReward", &MultiplayerAi::killXpReward)
      .field("killHeadshotMoneyReward", &MultiplayerAi::killHeadshotMoneyReward)
      .field("killHeadshotXpReward", &MultiplayerAi::killHeadshotXpReward)
      .field("defaultSpeed", &MultiplayerAi::defaultSpeed)
      .field("run", &MultiplayerAi::run)
      .field("runSpeed", &MultiplayerAi::runSpeed)
      .field("distanceToWalk", &MultiplayerAi::distanceToWalk)
      .field("distanceToNextPatrolPoint", &MultiplayerAi::distanceToNextPatrolPoint)
      .field("soundVolume", &MultiplayerAi::soundVolume)
      .field("aggroSoundDistance", &MultiplayerAi::aggroSoundDistance)
      .field("hitReactSound", &MultiplayerAi::hitReactSound)
      .field("attackSounds", &MultiplayerAi::attackSounds)
      .field("aggroSounds", &MultiplayerAi::aggroSounds)
      .field("clips", &MultiplayerAi::clips)
      .field("idleClips", &MultiplayerAi::idleClips)
      .field("walkClips", &MultiplayerAi::walkClips)
      .field("attackClips", &MultiplayerAi::attackClips)
      .field("idleTime", &MultiplayerAi::idleTime)
      .field("bulletsPerSpree", &MultiplayerAi::bulletsPerSpree);
  type.state("objectToAttack", &MultiplayerAi::objectToAttack)
      .state("state", &MultiplayerAi::state)
      .state("isAttacking", &MultiplayerAi::isAttacking)
      .state("reactedOnce", &MultiplayerAi::reactedOnce)
      .state("iKilled", &MultiplayerAi::iKilled)
      .state("currentClip", &MultiplayerAi::currentClip_)
      .state("simulating", &MultiplayerAi::simulating_);
  // Only the master decides for an enemy; anybody may hurt one.
  type.remoteCall(calls::SetAttackSound, &MultiplayerAi::SetAttackSound, Caller::Master)
      .remoteCall(calls::SetAggroSound, &MultiplayerAi::SetAggroSound, Caller::Master)
      .remoteCall(calls::PlaySound, &MultiplayerAi::PlaySound, Caller::Master)
      .remoteCall(calls::GGO, &MultiplayerAi::GGO, Caller::Master)
      .remoteCall(calls::ApplyDamage, &MultiplayerAi::_ApplyDamage, Caller::Anyone);
}

// The agent is taken at waking, since a call for the enemy (a hit, say) can arrive before its first frame.
void MultiplayerAi::onWake() {
  // The component depends on a room for its view and stream, so outside one it removes itself.
  if (!network().inRoom()) return destroy(Ref<Component>(this));
  navMeshAgent = get<NavAgent>();
  if (navMeshAgent) {
    // The agent's own speed replaces whatever `defaultSpeed` held before.
    defaultSpeed = navMeshAgent->speed;
    orignStopDist = navMeshAgent->stoppingDistance;
  }
}

bool MultiplayerAi::simulates() const { return isMine(); }

void MultiplayerAi::onFirstFrame() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (director && director->gameMode == modes::ClearArea) patrols = false;
  if (!animation) animation = inChildren<ClipPlayer>(Inactive::Include);
  if (!simulates()) {
    // A follower's place comes from the stream, and an agent left running would pull against it.
    // takeOver switches it on again.
    if (navMeshAgent) navMeshAgent->setEnabled(false);
    return;
  }
  // The last entry of each list is left out when there are several, as offline.
  const auto draw = [](const auto& list) { return dice().range(0, std::max(static_cast<int>(list.size()) - 1, 1)); };
  // The owner draws once and sends the index, so the copies agree on the sound; the buffered call
  // also reaches players who join later. Four sounds give 0 to 2, and an empty list still sends 0.
  view().call(calls::SetAttackSound, RemoteCallTarget::AllBuffered, draw(attackSounds));
  view().call(calls::SetAggroSound, RemoteCallTarget::AllBuffered, draw(aggroSounds));
}

void MultiplayerAi::onFrame() {
  simulating_ = simulates();
  if (simulating_) return simulate();
  follow();
}

// ---- Following the owner ----

// Position, rotation, clip and its speed; then the time of the place, which only changes when the place does.
void MultiplayerAi::OnSerializeState(StateStream& stream) {
  // An update can arrive before the first frame has looked up the animation, so it is looked up
  // here too.
  if (!animation) animation = inChildren<ClipPlayer>(Inactive::Include);
  if (stream.isWriting()) {
    const Vec3 position = object().position();
    const Quat rotation = object().rotation();
    // An enemy that stands still from second 10 to 14 keeps sending 10, which tells the receiver
    // when the pose was reached, not when it was sent.
    if (position != sentPosition_ || rotation != sentRotation_) sentAt_ = network().time();
    sentPosition_ = position;
    sentRotation_ = rotation;
    // The reading below takes the values in this same order. The time goes last so that it can be
    // missing without spoiling the rest.
    stream.write(position, rotation, currentClip_, currentClipSpeed_, streamedTime(sentAt_));
    return;
  }
  Vec3 position;
  Quat rotation;
  std::string clipName;
  float clipSpeed = 1;
  // An update that is cut short or has a non-finite position is dropped before anything changes.
  // The check also keeps a received position from being mistaken for the minus infinity that marks
  // "none yet".
  if (!stream.read(position, rotation, clipName, clipSpeed) || !isFinite(position)) return;
  int stamp = 0;
  const bool stamped = stream.read(stamp);
  // The streamed time is an int, and the current network time is needed to turn it back into a
  // full one; the result is used only when a stamp was read.
  const double sentAt = unstreamedTime(stamp, network().time());
  // The first update places the enemy at once; easing or replaying would have no earlier pose to
  // start from.
  if (realPosition.x == -kInfinity) {
    object().setPosition(position);
    object().setRotation(rotation);
  }
  realPosition = position;
  // Stamped poses go into `motion_` for follow() to replay by time. Without a stamp the rotation
  // is set here, and follow() eases only the position.
  if (stamped) {
    streamStamped_ = true;
    motion_.note(sentAt, network().time(), {position, rotation});
  } else {
    object().setRotation(rotation);
  }
  playStreamed(clipName, clipSpeed);
}

void MultiplayerAi::follow() {
  if (realPosition.x == -kInfinity) return;
  if (streamStamped_) {
    // With no pose for this moment the enemy stays where it is.
    if (const auto pose = motion_.at(network().time())) {
      object().setPosition(pose->position);
      object().setRotation(pose->rotation);
    }
    return;
  }
  const float pace = navMeshAgent ? navMeshAgent->speed : defaultSpeed;
  const Vec3 at = object().position();
  // Covers a share of the remaining gap each frame, so the approach slows as it closes: speed 3 at
  // 0.02 s moves 6 percent. The clamp keeps a long frame from overshooting.
  object().setPosition(at + (realPosition - at) * clamp01(frameTime() * pace));
}

void MultiplayerAi::playStreamed(const std::string& clipName, float speed) {
  // The name and speed come from another client, so an empty or overlong name or a non-finite
  // speed is turned away before it reaches the animation.
  if (clipName.empty() || clipName.size() > kLongestClipName || !animation || !std::isfinite(speed)) return;
  ClipState* clip = animation->state(clipName);
  if (!clip) return;
  // Set before the name is compared, so a new speed for the running clip takes effect without
  // starting another cross-fade on every update.
  clip->speed = speed;
  if (clipName == currentClip_) return;
  currentClip_ = clipName;
  currentClipSpeed_ = speed;
  animation->crossFade(clipName);
}

void MultiplayerAi::play(const Clip& clip) {
  // Name and speed are noted even without an animation, because the stream sends them to the
  // followers.
  currentClip_ = clip.animationClip;
  currentClipSpeed_ = clip.speed;
  if (animation) playClipRecord(*animation, clip, true);
}

const Clip& MultiplayerAi::GetClip(const std::string& id) { return lookUpClip(*this, id); }

// ---- A change of master ----

void MultiplayerAi::onMasterClientSwitched(const NetworkPlayer& newMaster) {
  // Only the client that has just become master goes on to take the enemy over.
  if (newMaster.isLocal()) takeOver();
}

void MultiplayerAi::takeOver() {
  if (!isAlive()) return;
  // Such an enemy is removed for the whole room, before it could join the list of living ones
  // below.
  if (object().position().y < kHiddenBelow) {
    network().destroy(object());
    return;
  }
  if (navMeshAgent) navMeshAgent->setEnabled(true);
  // Drops what was received from the former owner. Should this client follow again later, the
  // first update then places the enemy afresh instead of blending from old poses.
  realPosition = Vec3(-kInfinity);
  streamStamped_ = false;
  motion_ = {};
  // The state, target and attack flag may be left over from an earlier time, so the behaviour
  // starts over without a target.
  state = AiStates::Idle;
  objectToAttack = nullptr;
  isAttacking = false;
  // Comes after the checks above, so a dead or never placed enemy is not listed as alive.
  aliveRoomEnemies().emplace_back(&object());
}

}  // namespace kelvard
