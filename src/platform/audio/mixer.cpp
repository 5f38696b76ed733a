/*
 * Moves the playing voices on in real time and passes the audible ones to the sound device. An
 * update first advances the voices and drops those that have ended, then works out gain and
 * direction for the rest. The clock does not depend on a device, so voices end at the same time
 * without one.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <functional>

#include "platform/scene/application.h"

namespace kelvard {
namespace {

constexpr float kInaudible = 0.002f;
constexpr float kLowestPitch = 0.02f, kHighestPitch = 8;
/// Metres within which a sound moves from one ear into both, so that one's own sounds do not jump about.
constexpr float kHeadRadius = 1.5f;

/// Halves with each doubling of the distance, and fades out over the last quarter of the range.
float falloff(const AudioSource& source, float distance) {
  if (distance <= source.minDistance) return 1;
  const float fadeStart = lerp(source.minDistance, source.maxDistance, 0.75f);
  if (distance >= source.maxDistance) return 0;
  // With distances of 5 and 120 the fade starts at 91.25. Halfway through it, at 105.625, the gain
  // of 0.047 is halved to about 0.024.
  return source.minDistance / distance * (1 - inverseLerp(fadeStart, source.maxDistance, distance));
}

}  // namespace

Mixer& mixer() {
  static Static<Mixer> service;
  return *service;
}

float Mixer::Voice::pitch() const {
  if (!source) return 1;
  // The floor keeps the pitch above zero, so voices move on and the device can divide by it. A NaN
  // fails the comparison and gets the floor too.
  return source->pitch > kLowestPitch ? std::min(source->pitch, kHighestPitch) : kLowestPitch;
}

void Mixer::playEverywhere(const Asset<AudioClip>& clip, float volume) { begin({.clip = clip, .volumeScale = volume}); }

bool Mixer::takePlayed(std::string_view name) { return played_.erase(std::string(name)) > 0; }

void Mixer::begin(Voice voice) {
  if (!voice.clip) return;
  // The name is noted however quiet the voice will be, and stays until `takePlayed` erases it.
  played_.insert(voice.clip->name);
  voice.id = ++lastId_;
  voices_.push_back(std::move(voice));
}

void Mixer::update() {
  advance(realFrameTime());
  if (const auto& device = application().devices().sound) feed(*device);
}

void Mixer::advance(float elapsed) {
  for (Voice& voice : voices_) {
    if (!std::exchange(voice.fresh, false)) voice.seconds += elapsed * voice.pitch();
    if (voice.loops()) voice.seconds = repeat(voice.seconds, voice.clip->length);
  }
  // Looping is asked about afresh, so clearing a source's `loop` lets its clip run out from where
  // it is.
  std::erase_if(voices_, [](const Voice& voice) { return !voice.loops() && voice.seconds >= voice.clip->length; });
}

AudibleVoice Mixer::hear(const Voice& voice) const {
  AudibleVoice heard{voice.id,      voice.clip,   voice.seconds, voice.volumeScale * masterVolume_,
                     voice.pitch(), voice.loops()};
  if (!voice.source) return heard;
  const AudioSource& source = *voice.source;
  heard.gain *= source.mute ? 0 : source.volume;
  heard.highPassCutoff = source.highPassCutoff;
  // Without ears, or with a stereo clip, the direction stays zero and distance does not count.
  if (listeners_.empty() || voice.clip->channels != 1) return heard;

  const SceneObject& ears = listeners_.back()->object();
  const Vec3 offset = ears.directionToLocal(source.object().position() - ears.position());
  heard.gain *= lerp(1, falloff(source, length(offset)), source.spatialBlend);
  // The lower bound prevents a division by zero and shortens the direction close by: at full
  // blend, 0.75 metres away gives a length of 0.5.
  heard.direction = offset / std::max(length(offset), kHeadRadius) * clamp01(source.spatialBlend);
  return heard;
}

void Mixer::feed(SoundDevice& device) {
  audible_.clear();
  for (const Voice& voice : voices_) {
    if (AudibleVoice heard = hear(voice); heard.gain > kInaudible) audible_.push_back(std::move(heard));
  }
  if (audible_.size() > SoundDevice::kMaxVoices) {
    // A stable sort keeps equally loud voices in the order they started, so the cut does not waver
    // between them from frame to frame.
    std::ranges::stable_sort(audible_, std::greater(), &AudibleVoice::gain);
    audible_.resize(SoundDevice::kMaxVoices);
  }
  device.play(audible_);
}

}  // namespace kelvard
