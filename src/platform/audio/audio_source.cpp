/*
 * Starts and stops sounds by editing the voice list of the shared mixer. A source has no playing
 * state of its own: whether it plays is answered by looking for voices that refer back to it.
 * Listeners enter and leave a list in the mixer as they are switched on and off, and the master
 * volume is kept there too.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/mixer.h"
#include "platform/scene/type.h"

namespace kelvard {

void AudioSource::describe(Type<AudioSource>& type) {
  type.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("mute", &AudioSource::mute)
      .field("playOnWake", &AudioSource::playOnWake)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("highPassCutoff", &AudioSource::highPassCutoff);
  // `play` is overloaded, and the cast picks the one without arguments.
  type.method("play", static_cast<void (AudioSource::*)()>(&AudioSource::play)).method("stop", &AudioSource::stop);
}

void AudioSource::onEnable() {
  if (playOnWake) play();
}

void AudioSource::play() {
  // One-shots are spared, so they ring out over the restarted clip.
  std::erase_if(mixer().voices_, [&](const Mixer::Voice& voice) { return voice.source == this && !voice.oneShot; });
  if (isRunning()) mixer().begin({.clip = clip, .source = this, .oneShot = false});
}

void AudioSource::play(Asset<AudioClip> newClip) {
  clip = std::move(newClip);
  play();
}

void AudioSource::playOneShot(const Asset<AudioClip>& shot, float volumeScale) {
  // The voice stays a one-shot by default, so it does not loop even if the source does.
  if (isRunning()) mixer().begin({.clip = shot, .source = this, .volumeScale = volumeScale});
}

void AudioSource::stop() {
  std::erase_if(mixer().voices_, [&](const Mixer::Voice& voice) { return voice.source == this; });
}

bool AudioSource::isPlaying() const {
  return std::ranges::any_of(mixer().voices_, [&](const Mixer::Voice& voice) { return voice.source == this; });
}

float AudioListener::volume() { return mixer().masterVolume_; }
void AudioListener::setVolume(float volume) { mixer().masterVolume_ = clamp01(volume); }

void AudioListener::onEnable() { mixer().listeners_.emplace_back(this); }

void AudioListener::onDisable() {
  // The others keep their order, so the last entry is still the one switched on most recently.
  std::erase_if(mixer().listeners_, [&](const Ref<AudioListener>& other) { return !other || other == this; });
}

}  // namespace kelvard
