#pragma once

#include <vector>

#include "bake/recipe/value.h"

namespace kelvard::baking {

inline constexpr int kSampleRate = 32000;

using Samples = std::vector<float>;

inline size_t toSamples(float seconds) { return static_cast<size_t>(std::max(seconds, 0.0f) * kSampleRate + 0.5f); }

/// A setting that may change over time: a number, arithmetic in `t` (seconds), or keys such as `{0: 900, 0.2: 60}`.
/// Frequencies glide between their keys by ratio, as the ear hears them.
Samples sampleSetting(const Value& setting, float fallback, size_t count, bool isFrequency);

/// The keys of a voice: one oscillator with its envelope.
inline constexpr std::string_view kVoiceKeys = "wave pitch width detune fm attack decay sustain release";

/// Plays a voice that is held for `seconds` and then released. `pitch`, in hertz, multiplies the voice's own.
Samples playVoice(const Value& voice, float seconds, float pitch);

inline constexpr std::string_view kEffectKeys = "highpass bandpass lowpass resonance drive volume echo reverb";

/// Applies the effects that the entry names, in the order of kEffectKeys. Echo and reverb lengthen the sound.
void applyEffects(Samples& samples, const Value& entry);

}  // namespace kelvard::baking
