#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound_device.h"

namespace kelvard {

/// Keeps the time of everything that plays, and hands the loudest voices to the sound device, if there is one.
class Mixer {
 public:
  /// A sound of no object, such as the interface's tick; it outlasts a scene load.
  void playEverywhere(const Asset<AudioClip>& clip, float volume = 1);
  /// Whether a clip of this name has started since the last time this was asked about it.
  bool takePlayed(std::string_view name);

  /// For the frame loop, once objects have moved. Sounds run in real time, whatever the time scale.
  void update();

 private:
  friend class AudioListener;
  friend class AudioSource;

  struct Voice {
    uint64_t id = 0;
    Asset<AudioClip> clip;
    Ref<AudioSource> source;
    float volumeScale = 1;
    bool oneShot = true;
    bool fresh = true;  // started in this frame, so none of it has been heard
    float seconds = 0;

    bool loops() const { return !oneShot && source && source->loop; }
    float pitch() const;
  };

  void begin(Voice voice);
  void advance(float elapsed);
  AudibleVoice hear(const Voice& voice) const;
  void feed(SoundDevice& device);

  std::vector<Voice> voices_;
  std::vector<AudibleVoice> audible_;
  std::vector<Ref<AudioListener>> listeners_;
  std::set<std::string, std::less<>> played_;
  float masterVolume_ = 1;
  uint64_t lastId_ = 0;
};

Mixer& mixer();

}  // namespace kelvard
