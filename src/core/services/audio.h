#pragma once

#include "platform/audio/audio_source.h"

namespace kelvard {

/// Plays sounds that belong to no object. Each scene brings its own.
class Audio final : public Component {
 public:
  static inline Static<Ref<Audio>> instance;

  float MaxAudioVolume = 0.5f;

  /// Heard from `position`, and faintly everywhere, since announcements come this way too. No clip, no sound.
  void PlaySound(const Asset<AudioClip>& clip, float volume, Vec3 position) const;
  /// Not held to `MaxAudioVolume`, whatever the flag says.
  void PlaySound(const Asset<AudioClip>& clip, float volume, Vec3 position, bool ignoreMaxAudio) const;
  /// Music: heard alike everywhere until the scene ends.
  void PlaySoundLoop(const Asset<AudioClip>& clip, float volume, Vec3 position) const;

  static void describe(Type<Audio>& type);

 private:
  void onWake() override { instance = this; }
  float capped(float volume) const;
};

/// Removes its object once the clip of the `AudioSource` beside it has run out.
class DestroyAfterPlay final : public Component {
 private:
  void onFirstFrame() override;
};

}  // namespace kelvard
