#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"

namespace kelvard {

/// Plays clips from its object. The fields may be changed while it plays; switching it off stops it.
class AudioSource final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  Asset<AudioClip> clip;
  float volume = 1;
  float pitch = 1;  // also its speed
  bool loop = false;
  bool mute = false;
  /// Plays `clip` whenever it is switched on.
  bool playOnWake = false;
  /// 1: heard from its object's place. 0: heard alike everywhere, as music and the player's own sounds are.
  float spatialBlend = 1;
  float minDistance = 5;     // metres within which it has its full volume
  float maxDistance = 120;   // metres beyond which it is silent
  float highPassCutoff = 0;  // hertz; 0 for no filter

  /// Starts `clip` from its beginning, in place of what `play` started before. Does nothing without a clip, or while
  /// the source is not running.
  void play();
  void play(Asset<AudioClip> newClip);
  /// Sounds on top of whatever is playing, and leaves `clip` alone.
  void playOneShot(const Asset<AudioClip>& shot, float volumeScale = 1);
  /// One-shots too.
  void stop();
  bool isPlaying() const;

  static void describe(Type<AudioSource>& type);

 private:
  void onEnable() override;
  void onDisable() override { stop(); }
};

/// The ears. Of several that are running, the one switched on last is used.
class AudioListener final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  /// The master volume, 0..1.
  static float volume();
  static void setVolume(float volume);

 private:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace kelvard
