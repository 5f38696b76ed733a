/*
 * Plays voices through OpenAL, on the default device or into memory. A call to `play` matches
 * voices to channels by id: it releases channels whose voice is no longer listed, starts new
 * voices and adjusts those that already have a channel. A released channel may go on sounding to
 * the end of its clip, so having no voice does not mean that it is silent. The define has to come
 * before the headers, which then declare the extension functions.
 */
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <map>

#include "platform/audio/sound_device.h"

namespace kelvard {
namespace {

/// The device runs a little behind the game, so a clip that is dropped this near to its end is left to finish.
constexpr float kRunOut = 0.1f;  // seconds
// While at most `kMaxVoices` are listed, at least 16 channels have no voice, so `idleChannel` has
// one to give and dropped clips have room to finish.
constexpr size_t kChannelCount = SoundDevice::kMaxVoices + 16;

// Owns the device, the context and the sources, buffers and filter made in it, and so cannot be
// copied.
class OpenAlDevice final : public LoopbackSoundDevice {
 public:
  /// Takes over the device; null if there is none or it cannot be used.
  static std::shared_ptr<OpenAlDevice> open(ALCdevice* device, const ALCint* attributes) {
    if (!device) return nullptr;
    if (ALCcontext* context = alcCreateContext(device, attributes)) {
      return std::make_shared<OpenAlDevice>(device, context);
    }
    // The device was handed over, so it is closed here when no object comes to own it.
    alcCloseDevice(device);
    return nullptr;
  }

  OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_NONE);  // the mixer has already worked distance into the gain
    for (Channel& channel : channels_) alGenSources(1, &channel.source);
    alGenFilters(1, &highPass_);
    alFilteri(highPass_, AL_FILTER_TYPE, AL_FILTER_HIGHPASS);
  }
  OpenAlDevice(const OpenAlDevice&) = delete;

  ~OpenAlDevice() override {
    alcMakeContextCurrent(context_);
    // Sources go before buffers, because OpenAL refuses to delete a buffer that is still attached
    // to a source.
    for (Channel& channel : channels_) alDeleteSources(1, &channel.source);
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
    alDeleteFilters(1, &highPass_);
    // A context should no longer be current when it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  void play(std::span<const AudibleVoice> voices) override {
    // The current context is shared by the whole process, so another device may have replaced it
    // since the last call.
    alcMakeContextCurrent(context_);
    // Releasing comes first, so that the voices started below can take these channels.
    for (Channel& channel : channels_) {
      const bool listed = std::ranges::find(voices, channel.voice, &AudibleVoice::id) != voices.end();
      if (channel.voice != 0 && !listed) release(channel);
    }
    for (const AudibleVoice& voice : voices) {
      const auto channel = std::ranges::find(channels_, voice.id, &Channel::voice);
      // A voice that has a channel is not moved to its `seconds`, so small differences between the
      // game's clock and the device's cause no jumps.
      channel == channels_.end() ? start(idleChannel(), voice) : adjust(*channel, voice);
    }
  }

  void render(std::span<int16_t> samples) override {
    // The library counts frames, and a stereo frame is two samples.
    alcRenderSamplesSOFT(device_, samples.data(), static_cast<ALCsizei>(samples.size() / 2));
  }

 private:
  struct Channel {
    ALuint source = 0;
    uint64_t voice = 0;  // 0 while it is free
    float secondsLeft = 0;
  };

  static bool isSounding(const Channel& channel) {
    ALint state = 0;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
  }

  // Goes by the time left at the last adjustment. A loop has infinite time left and is therefore
  // cut off at once.
  static void release(Channel& channel) {
    if (channel.secondsLeft > kRunOut) alSourceStop(channel.source);
    channel.voice = 0;
  }

  Channel& idleChannel() {
    const auto silent = std::ranges::find_if(channels_, [](auto& it) { return it.voice == 0 && !isSounding(it); });
    // If the free channels are all still finishing their clips, the first of them is cut short.
    return silent != channels_.end() ? *silent : *std::ranges::find(channels_, 0, &Channel::voice);
  }

  void start(Channel& channel, const AudibleVoice& voice) {
    channel.voice = voice.id;
    // The channel may still be finishing a dropped clip, and OpenAL does not let a playing source
    // change its buffer.
    alSourceStop(channel.source);
    alSourcei(channel.source, AL_BUFFER, static_cast<ALint>(bufferOf(voice.clip)));
    alSourcef(channel.source, AL_SEC_OFFSET, voice.seconds);
    adjust(channel, voice);
    alSourcePlay(channel.source);
  }

  void adjust(Channel& channel, const AudibleVoice& voice) const {
    // Measured in real time: one second of clip at pitch 2 lasts half a second.
    channel.secondsLeft = voice.loop ? kInfinity : (voice.clip->length - voice.seconds) / voice.pitch;
    alSourcef(channel.source, AL_GAIN, voice.gain);
    alSourcef(channel.source, AL_PITCH, voice.pitch);
    alSourcei(channel.source, AL_LOOPING, voice.loop);
    // The library looks down -Z. A source that reaches around the listener is heard from all sides.
    alSource3f(channel.source, AL_POSITION, voice.direction.x, voice.direction.y, -voice.direction.z);
    // A direction of length 0.25 gives a radius of 0.75; at full length the source is a point.
    alSourcef(channel.source, AL_SOURCE_RADIUS, 1 - std::min(length(voice.direction), 1.0f));
    filter(channel, voice.highPassCutoff);
  }

  /// The library's filter has a fixed corner; lowering what lies below that stands in for raising it.
  void filter(const Channel& channel, float cutoff) const {
    constexpr float kCorner = 250;  // hertz
    // A cutoff of 250 halves the low frequencies, and one of 750 leaves a quarter of them.
    if (cutoff > 0) alFilterf(highPass_, AL_HIGHPASS_GAINLF, kCorner / (kCorner + cutoff));
    // OpenAL copies a filter's settings when it is attached, so one filter serves all channels but
    // has to be attached again after a change.
    alSourcei(channel.source, AL_DIRECT_FILTER, cutoff > 0 ? static_cast<ALint>(highPass_) : AL_FILTER_NULL);
  }

  ALuint bufferOf(const Asset<AudioClip>& clip) {
    // The key shares ownership of the clip, so its address cannot pass to another clip while the
    // buffer is in the map.
    const auto [entry, isNew] = buffers_.try_emplace(clip);
    if (isNew) {
      alGenBuffers(1, &entry->second);
      alBufferData(entry->second, clip->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, clip->samples.data(),
                   static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
    }
    return entry->second;
  }

  ALCdevice* device_;
  ALCcontext* context_;
  std::array<Channel, kChannelCount> channels_;
  std::map<Asset<AudioClip>, ALuint> buffers_;
  ALuint highPass_ = 0;
};

}  // namespace

std::shared_ptr<SoundDevice> openSoundDevice() { return OpenAlDevice::open(alcOpenDevice(nullptr), nullptr); }

// The attributes fix the 16-bit stereo that `render` counts on. Such a device produces sound only
// when it is asked to render.
std::shared_ptr<LoopbackSoundDevice> openLoopbackSoundDevice() {
  // clang-format off
  constexpr ALCint kFormat[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT,
                                ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                ALC_FREQUENCY, LoopbackSoundDevice::kSampleRate, 0};
  // clang-format on
  return OpenAlDevice::open(alcLoopbackOpenDeviceSOFT(nullptr), kFormat);
}

}  // namespace kelvard
