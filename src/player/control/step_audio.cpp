/*
 * Spawns step effects under an animated figure by watching which clip plays. Each physics step
 * looks up the current clip and its pace, and a timer that restarts whenever the clip changes
 * decides when the next effect is due.
 */
#include "player/control/step_audio.h"

#include "platform/animation/clip_player.h"
#include "platform/physics/physics.h"
#include "platform/scene/type.h"

namespace kelvard {

void StepAudio::describe(Type<StepAudio>& type) {
  type.field("walkClips", &StepAudio::walkClips)
      .field("runClips", &StepAudio::runClips)
      .field("walkTime", &StepAudio::walkTime)
      .field("runTime", &StepAudio::runTime)
      .field("stepTemplates", &StepAudio::stepTemplates);
}

std::pair<std::string, float> StepAudio::playing() const {
  const Ref<ClipPlayer> clips = get<ClipPlayer>();
  if (!clips) return {};
  // Walking clips are searched first, so they win when a walking and a running clip play together.
  for (const auto& [names, pace] : {std::pair{&walkClips, walkTime}, std::pair{&runClips, runTime}}) {
    for (const std::string& name : *names) {
      if (clips->isPlaying(name)) return {name, pace};
    }
  }
  return {};
}

void StepAudio::onPhysicsStep() {
  const auto [clip, pace] = playing();
  if (clip != lastAnimation) {
    lastAnimation = clip;
    timer = 0;
    return;
  }
  if (clip.empty()) return;
  timer += frameTime();
  if (timer < pace) return;
  // The overshoot is discarded: at a pace of 0.45 with 0.02 s steps, effects come every 0.46 s.
  timer = 0;
  step();
}

void StepAudio::step() {
  const auto ground = physics().raycast(object().position(), -kUp, kInfinity, {.triggers = false, .ignore = &object()});
  if (!ground) return;
  for (const Template& effect : stepTemplates) {
    if (effect.name() == ground->object().tag()) instantiate(effect, ground->point, Quat());
  }
}

}  // namespace kelvard
