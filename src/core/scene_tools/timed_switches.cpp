/*
 * Shows, hides, turns and spawns things after a delay, by chance or frame by frame. Delays are
 * either sequences that wait once or timers that add up frame time. `SpawnManager` picks among its
 * children and calls their `Spawner`, which copies a template through `spawnFromFolder`.
 */
#include "core/scene_tools/timed_switches.h"

#include <fmt/format.h>

#include "core/scene_tools/gates_and_choices.h"
#include "platform/scene/clock.h"
#include "platform/scene/log.h"

namespace kelvard {
namespace {

/// Any index but the last; 0 for a list of one.
int anyButTheLast(int count) { return count <= 1 ? 0 : dice().range(0, count - 1); }

}  // namespace

void activeSceneObject::describe(Type<activeSceneObject>& type) {
  type.field("timerobject", &activeSceneObject::timerobject).field("time", &activeSceneObject::time);
}

TimedSequence activeSceneObject::showLater() {
  co_await seconds(time);
  if (timerobject) timerobject->setActive(true);
}

void DisableAfterXSecondsV1::describe(Type<DisableAfterXSecondsV1>& type) {
  type.field("lifeTime", &DisableAfterXSecondsV1::lifeTime);
}

TimedSequence DisableAfterXSecondsV1::hideLater() {
  co_await seconds(lifeTime);
  object().setActive(false);
}

void DisableAfterXSecondsV3::describe(Type<DisableAfterXSecondsV3>& type) {
  type.field("lifeTime", &DisableAfterXSecondsV3::lifeTime);
}

void DisableAfterXSecondsV3::onFrame() {
  // Time is added frame by frame, so the hiding falls on the first frame that reaches the limit. A
  // `lifeTime` of 1 with frames of 0.4 s ends on the third, at 1.2 s.
  shownFor_ += frameTime();
  if (shownFor_ >= lifeTime) object().setActive(false);
}

void DisableObject::describe(Type<DisableObject>& type) { type.field("timeDisable", &DisableObject::timeDisable); }

TimedSequence DisableObject::hideLater() {
  co_await seconds(timeDisable);
  object().setActive(false);
}

void EnableRandomChild::onWake() {
  const std::vector<Ref<SceneObject>> children = object().children();
  // `anyButTheLast` returns 0 for an empty list too, which would index past its end.
  if (children.empty()) return;
  children[anyButTheLast(static_cast<int>(children.size()))]->setActive(true);
}

void PlayRandomSound::describe(Type<PlayRandomSound>& type) { type.field("audioClips", &PlayRandomSound::audioClips); }

void PlayRandomSound::onFirstFrame() {
  const Ref<AudioSource> source = get<AudioSource>();
  if (!source || audioClips.empty()) return;
  // Of three clips only the first two can be heard; a single clip is played as it is.
  source->play(audioClips[anyButTheLast(static_cast<int>(audioClips.size()))]);
}

void SCS::onFrame() {
  // The new turn stands on the left of the product, so it goes about the parent's y axis even when
  // the object itself is tilted. Frame time makes the speed independent of the frame rate.
  object().setLocalRotation(fromEuler(Vec3(0, frameTime() * CloudsSpeed, 0)) * object().localRotation());
}

void FPSCounter::describe(Type<FPSCounter>& type) {
  type.field("updateInterval", &FPSCounter::updateInterval).field("fpsText", &FPSCounter::fpsText);
}

void FPSCounter::onFrame() {
  const float elapsed = frameTime();
  // A frame of no length is left out altogether, which avoids a division by zero and keeps it out
  // of the mean.
  if (elapsed <= 0) return;
  timeleft_ -= elapsed;
  accum_ += clocks().scale / elapsed;
  ++frames_;
  if (timeleft_ > 0) return;
  // `frames_` is at least 1 here because it has just been raised. Five frames of 0.1 s at scale 1
  // add 10 each, and 50 / 5 reads "10 FPS".
  if (fpsText) fpsText->setPlainText(fmt::format("{:.0f} FPS", accum_ / static_cast<float>(frames_)));
  timeleft_ = updateInterval;
  accum_ = 0;
  frames_ = 0;
}

void Spawner::describe(Type<Spawner>& type) {
  type.field("m_folder", &Spawner::m_folder);
  type.method("Spawn", &Spawner::Spawn);
}

void Spawner::Spawn() { spawnFromFolder(m_folder, object()); }

void SpawnManager::onWake() {
  for (int spawned = 0; spawned < m_numberToSpawn; ++spawned) {
    // The children are listed anew in each round, because the last round removed one. With five
    // children and three to spawn, three different places are used and two remain.
    std::vector<Ref<SceneObject>> children = object().children();
    // Asking for more than there are children simply ends here once they run out.
    if (children.empty()) return;
    const Ref<SceneObject> chosen = dice().pick(children);
    if (const Ref<Spawner> spawner = chosen->get<Spawner>()) spawner->Spawn();
    // This comes after `Spawn`, which reads the child's place. It has to take effect at once, or
    // the next round could pick the same child again. A child without a `Spawner` is removed too
    // and uses up a round.
    destroyNow(*chosen);
  }
}

}  // namespace kelvard
