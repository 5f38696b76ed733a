#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "ai/offline/enemy_clips.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/objects.h"

// What the offline enemy and the room enemy do alike: their clip tables, their turning, where they wander, and how
// near they are to a vehicle.

namespace kelvard {

class ClipPlayer;
class NavAgent;

/// An entry drawn from the first `end` of the list (the first alone when `end` is below 1). Throws on an empty list.
template <class T>
const T& pickBelow(const std::vector<T>& list, int end) {
  return list.at(dice().range(0, std::max(end, 1)));
}

/// Leaves the last entry out when there are several: an enemy's sound and walk are chosen so.
template <class T>
const T& pickAllButLast(const std::vector<T>& list) {
  return pickBelow(list, static_cast<int>(list.size()) - 1);
}

/// The clip an enemy asks for: "Attack" draws a strike and takes its wind-up into `secondsToDoAttack`; "Walk" keeps
/// the walk chosen first for the enemy's life, whose pace becomes `defaultSpeed`; "Idle" draws anew; any other name
/// is looked up in `clips`, and a missing one is a fault of the template.
template <class Enemy>
const Clip& lookUpClip(Enemy& enemy, const std::string& id) {
  if (id == "Attack") {
    const AttackClip& chosen = pickBelow(*enemy.attackClips, static_cast<int>(enemy.attackClips->size()));
    enemy.secondsToDoAttack = chosen.secondsToDoAttack;
    return chosen;
  }
  if (id == "Walk") {
    if (!enemy.hasWalkClip) {
      enemy.walkClip = pickAllButLast(*enemy.walkClips);
      enemy.hasWalkClip = true;
      enemy.defaultSpeed = enemy.walkClip.walkSpeed;
    }
    return enemy.walkClip;
  }
  if (id == "Idle") return pickBelow(*enemy.idleClips, static_cast<int>(enemy.idleClips->size()));
  for (const Clip& clip : *enemy.clips) {
    if (clip.name == id) return clip;
  }
  logError("The enemy has no clip named {}", id);
  return enemy.clips->at(enemy.clips->size());
}

/// The clip's length at its record's pace, in seconds; 0 when the figure lacks it.
float clipSeconds(ClipPlayer* player, const Clip& clip);
/// Plays the record's clip at its speed; `crossFade` blends into it, and an idle record brings its wrap mode too.
void playClipRecord(ClipPlayer& player, const Clip& clip, bool crossFade);

/// Turns the body about its vertical axis toward the agent's next corner, by its angular speed over this frame.
void turnTowardSteering(SceneObject& body, const NavAgent& agent);
/// Turns the body at once to face the point, about its vertical axis only.
void faceFlat(SceneObject& body, Vec3 point);
/// A point of the navigation mesh about `range` metres from `center` in a random direction; the raw point when the
/// mesh has none within a metre of it.
Vec3 randomPointOnNavMesh(Vec3 center, float range);
/// From `from` to the nearest point of the vehicle's first box collider; infinite without one.
float distanceToVehicleBox(Vec3 from, const SceneObject& vehicle);
/// Some sound source nearby already holds this clip: the shout of another enemy of the same kind.
bool sameSoundNearby(const Asset<AudioClip>& clip, Vec3 at, float within);

}  // namespace kelvard
