/*
 * Keeps a zombie walking between random points: the first frame sets a destination, and each later
 * frame turns the zombie towards it, plays the walk clip, and draws a new point on arrival.
 * `delay` links these steps by skipping the frame after a new destination is set. Attack runs
 * apart from the walking, and `isAttacking` holds off a second attack until its sequence toggles
 * the flag back.
 */
#include "ai/offline/wandering_zombie.h"

#include "platform/animation/clip_player.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kWanderRange = 30;  // metres

}  // namespace

void AiZombie::describe(Type<AiZombie>& type) {
  type.field("clips", &AiZombie::clips).field("Target", &AiZombie::Target);
  type.state("isAttacking", &AiZombie::isAttacking);
  type.method("Attack", &AiZombie::Attack).method("ToggleAttacking", &AiZombie::ToggleAttacking);
}

void AiZombie::onWake() {
  animation = inParents<ClipPlayer>();
  navMeshAgent = inParents<NavAgent>();
  if (!animation) logError("Couldn't find this characters animation component.");
  if (!navMeshAgent) logError("Couldn't find this characters navigation agent.");
}

void AiZombie::onFirstFrame() {
  if (navMeshAgent) navMeshAgent->setDestination(RandomPoint(object().position(), kWanderRange));
  delay = true;
}

void AiZombie::onFrame() {
  // Straight after setDestination the remaining distance may not yet describe the new path, and
  // reading it could pass for an arrival, so one frame is let go by.
  if (delay || !navMeshAgent) {
    delay = false;
    return;
  }
  Vec3 ahead = navMeshAgent->destination() - object().position();
  // A zero vector has no direction to look in, so the turn is skipped on top of the destination.
  // Otherwise the fraction turned is speed times frame time: 30 at 0.02 s covers 0.6 of the
  // remaining turn, and anything above 1 is cut to 1.
  if (lengthSquared(ahead) > 1e-10f)
    object().setRotation(
        slerp(object().rotation(), lookRotation(ahead), clamp01(navMeshAgent->angularSpeed * frameTime())));
  if (navMeshAgent->remainingDistance() > navMeshAgent->stoppingDistance) return CrossFade("Walk");
  navMeshAgent->setDestination(RandomPoint(object().position(), kWanderRange));
  delay = true;
}

void AiZombie::Attack() {
  if (isAttacking) return;
  isAttacking = true;
  start(attackThenToggle());
  CrossFade("Attack");
}

TimedSequence AiZombie::attackThenToggle() {
  // Without an animation or a matching state the wait is 0 seconds, so the flag is still toggled
  // back.
  ClipState* state = animation ? animation->state(GetClip("Attack").animationClip) : nullptr;
  co_await seconds(state ? state->length() : 0);
  ToggleAttacking();
}

const Clip& AiZombie::GetClip(const std::string& id) const {
  for (const Clip& clip : clips) {
    if (clip.name == id) return clip;
  }
  // No clip has this index, so at() throws std::out_of_range for an unknown id; `clips` must
  // therefore hold every name that is asked for.
  return clips.at(clips.size());
}

void AiZombie::CrossFade(const std::string& clipName) {
  const Clip& clip = GetClip(clipName);
  if (!animation) return;
  if (ClipState* state = animation->state(clip.animationClip)) state->speed = clip.speed;
  animation->crossFade(clip.animationClip);
}

Vec3 AiZombie::RandomPoint(Vec3 center, float range) {
  const Vec3 point = center + dice().inUnitSphere() * range;
  // The range serves twice, as the radius of the draw and as the search distance for the mesh. If
  // no mesh is near enough, the centre comes back and the zombie stays put until the next draw.
  return navigation().nearestPoint(point, range).value_or(center);
}

}  // namespace kelvard
