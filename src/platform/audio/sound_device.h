#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/audio/audio_clip.h"
#include "platform/math/vector.h"

namespace kelvard {

/// How one playing clip should sound just now.
struct AudibleVoice {
  uint64_t id = 0;
  Asset<AudioClip> clip;
  float seconds = 0;  // where in the clip to start, if it is not sounding yet
  float gain = 1;
  float pitch = 1;
  bool loop = false;
  float highPassCutoff = 0;
  Vec3 direction;  // in the listener's space, at most 1 long; zero for everywhere
};

/// Makes sound. It keeps no time for the game, which runs the same without one.
class SoundDevice {
 public:
  static constexpr size_t kMaxVoices = 32;

  virtual ~SoundDevice() = default;
  /// Once a frame, with all that should be heard; what is no longer listed stops.
  virtual void play(std::span<const AudibleVoice> voices) = 0;
};

/// A device that renders to memory.
class LoopbackSoundDevice : public SoundDevice {
 public:
  static constexpr int kSampleRate = 44100;

  /// The next samples, left and right in turn.
  virtual void render(std::span<int16_t> samples) = 0;
};

/// Null where there is no sound device.
std::shared_ptr<SoundDevice> openSoundDevice();
std::shared_ptr<LoopbackSoundDevice> openLoopbackSoundDevice();

}  // namespace kelvard
