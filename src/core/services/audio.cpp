/*
 * Plays one-shot sounds and looping music, each on a new scene object made for it. Both paths
 * build their source through one helper, which yields nothing for an unplayable clip. One-shots
 * get a component that destroys their object after the clip's length, while loops get none and
 * play on.
 */
#include "core/services/audio.h"

#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kMaxMusicVolume = 0.5f;
constexpr float kPlacedSoundBlend = 0.8f;
constexpr float kPlacedSoundReach = 10;  // metres of full volume
constexpr float kLinger = 0.1f;          // seconds

/// Empty for a clip that cannot be played.
Ref<AudioSource> playAt(const Asset<AudioClip>& clip, float volume, Vec3 position) {
  if (!clip || clip->name.empty()) return {};
  const Ref<SceneObject> object = createObject("SOUND_" + clip->name);
  object->setPosition(position);
  const Ref<AudioSource> source = object->add<AudioSource>();
  source->volume = volume;
  source->spatialBlend = kPlacedSoundBlend;
  source->minDistance = kPlacedSoundReach;
  source->play(clip);
  return source;
}

}  // namespace

void Audio::describe(Type<Audio>& type) { type.field("MaxAudioVolume", &Audio::MaxAudioVolume); }

// With a cap of 0.5, a volume of 0.8 becomes 0.5 and -1 becomes 0.
float Audio::capped(float volume) const { return std::max(std::min(volume, MaxAudioVolume), 0.0f); }

void Audio::PlaySound(const Asset<AudioClip>& clip, float volume, Vec3 position) const {
  PlaySound(clip, capped(volume), position, true);
}

void Audio::PlaySound(const Asset<AudioClip>& clip, float volume, Vec3 position, bool /*ignoreMaxAudio*/) const {
  if (const auto source = playAt(clip, volume, position)) source->object().add<DestroyAfterPlay>();
}

void Audio::PlaySoundLoop(const Asset<AudioClip>& clip, float volume, Vec3 position) const {
  // A second ceiling: even where the cap is 1, music asked for at 0.9 plays at 0.5.
  const auto source = playAt(clip, std::min(capped(volume), kMaxMusicVolume), position);
  if (!source) return;
  source->loop = true;
  source->spatialBlend = 0;
}

void DestroyAfterPlay::onFirstFrame() {
  const Asset<AudioClip>& clip = get<AudioSource>()->clip;
  // A 2-second clip's object goes after 2.1 seconds; without a clip, only the linger remains.
  destroy(object(), (clip ? clip->length : 0) + kLinger);
}

}  // namespace kelvard
