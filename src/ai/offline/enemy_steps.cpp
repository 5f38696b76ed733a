/*
 * Supplies small steps for enemy code: timing and playing clips, turning a body, choosing a place
 * to wander and measuring nearness. The functions keep no state of their own between calls, and
 * both turning functions clear the height difference first so that the body stays upright.
 */
#include "ai/offline/enemy_steps.h"

#include "platform/animation/clip_player.h"
#include "platform/audio/audio_source.h"
#include "platform/navigation/nav_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/colliders.h"

namespace kelvard {
namespace {

constexpr float kNoDistance = 1e-10f;  // squared metres

}  // namespace

float clipSeconds(ClipPlayer* player, const Clip& clip) {
  ClipState* state = player ? player->state(clip.animationClip) : nullptr;
  // A clip of 3 seconds at speed 1.5 lasts 2; a speed of 0 or less gives 0 and avoids the
  // division.
  return state && clip.speed > 0 ? state->length() / clip.speed : 0;
}

void playClipRecord(ClipPlayer& player, const Clip& clip, bool crossFade) {
  if (ClipState* state = player.state(clip.animationClip)) {
    state->speed = clip.speed;
    state->wrapMode = clip.wrapMode;
  }
  if (crossFade) {
    player.crossFade(clip.animationClip);
  } else {
    player.play(clip.animationClip);
  }
}

void turnTowardSteering(SceneObject& body, const NavAgent& agent) {
  Vec3 ahead = agent.steeringTarget() - body.position();
  ahead.y = 0;
  // A corner straight above, below or at the body leaves no flat direction to look along.
  if (lengthSquared(ahead) < kNoDistance) return;
  // A share of the remaining turn, not a fixed angle: an angularSpeed of 3 over a 0.02 second
  // frame covers 6 percent, and the clamp keeps a long frame from overshooting.
  const float turn = clamp01(agent.angularSpeed * frameTime());
  body.setRotation(slerp(body.rotation(), lookRotation(ahead), turn));
}

void faceFlat(SceneObject& body, Vec3 point) {
  Vec3 flat = point - body.position();
  flat.y = 0;
  if (lengthSquared(flat) > kNoDistance) body.setRotation(lookRotation(flat));
}

Vec3 randomPointOnNavMesh(Vec3 center, float range) {
  Vec3 direction = dice().inUnitSphere();
  // A draw too near the sphere's middle cannot be normalized, so it yields the centre itself.
  direction = length(direction) > 1e-5f ? normalize(direction) : Vec3(0);
  const Vec3 point = center + direction * range;
  return navigation().nearestPoint(point, 1).value_or(point);
}

float distanceToVehicleBox(Vec3 from, const SceneObject& vehicle) {
  const Ref<BoxCollider> box = vehicle.inChildren<BoxCollider>();
  if (!box) return kInfinity;
  return distance(from, box->closestPointOnBounds(from));
}

bool sameSoundNearby(const Asset<AudioClip>& clip, Vec3 at, float within) {
  // A source counts by the clip it holds, whether or not it is playing.
  return std::ranges::any_of(findAll<AudioSource>(), [&](const Ref<AudioSource>& source) {
    return source->clip == clip && distance(source->object().position(), at) < within;
  });
}

}  // namespace kelvard
