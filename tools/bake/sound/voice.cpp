/*
 * Plays one voice of a recipe: oscillators are added into a buffer, then a single envelope shapes
 * their sum. Pitch and modulation depth are first spread out into one value a sample by
 * `sampleSetting`, which also reads settings for the effects. Noise comes from seeded draws
 * counted up from zero, so the same voice at the same pitch gives the same samples again.
 */
#include <algorithm>
#include <numbers>

#include "bake/recipe/curves.h"
#include "bake/recipe/noise.h"
#include "bake/sound/signal.h"

namespace kelvard::baking {
namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr size_t kControlStep = 16;  // Samples between two readings of a setting.

// The order must match the list of names in `addOscillator`, whose index is cast to this type.
enum class Wave { kSine, kTriangle, kSaw, kSquare, kNoise, kRumble, kCrackle };

/// Rounds off the jump of a saw or square wave, which would otherwise alias.
double jumpCorrection(double phase, double step) {
  // `saw` subtracts this within one step of the jump. The wave would leap from 1 to -1; with the
  // correction it is 0 on both sides of the leap. `step` must be above 0 and at most 0.5, so that
  // the two zones stay apart.
  if (phase < step) return -(1 - phase / step) * (1 - phase / step);
  if (phase > 1 - step) return (1 - (1 - phase) / step) * (1 - (1 - phase) / step);
  return 0;
}

double saw(double phase, double step) { return 2 * glm::fract(phase) - 1 - jumpCorrection(glm::fract(phase), step); }

class Oscillator {
 public:
  Oscillator(Wave wave, uint64_t seed) : wave_(wave), seed_(seed) {}

  /// `step` is the frequency in turns per sample.
  double next(double step, double bend, double width) {
    // `bend` shifts this sample alone and is not stored, so modulation never makes the pitch
    // drift.
    const double phase = phase_ + bend;
    phase_ = glm::fract(phase_ + step);
    switch (wave_) {
      case Wave::kSine: return std::sin(phase * kTurn);
      case Wave::kTriangle: return 4 * std::abs(glm::fract(phase + 0.75) - 0.5) - 1;
      case Wave::kSaw: return saw(phase + 0.5, step);
      // The slopes of two saws cancel, leaving two levels that average to zero: -1 and 1 at a
      // width of 0.5, or -0.5 for three quarters of a turn and 1.5 for the rest at 0.25.
      case Wave::kSquare: return saw(phase, step) - saw(phase + width, step);
      case Wave::kNoise: return white();
      case Wave::kRumble: return drift_ = drift_ * 0.98 + white() * 0.2;
      // One draw under `step` decides whether there is a click, so a higher pitch gives more of
      // them; a second draw sets its strength.
      default: return (white() + 1) / 2 < step ? white() * 4 : 0;
    }
  }

 private:
  double white() { return chance(seed_, draws_++) * 2 - 1; }

  Wave wave_;
  uint64_t seed_;
  uint64_t draws_ = 0;
  double phase_ = 0;
  double drift_ = 0;
};

void addOscillator(Samples& samples, const Value& voice, float pitch, float level) {
  const auto wave = voice["wave"].choice({"sine", "triangle", "saw", "square", "noise", "rumble", "crackle"});
  const Samples hertz = sampleSetting(voice["pitch"], 1, samples.size(), true);
  const Samples depth = sampleSetting(voice["fm"]["depth"], 0, samples.size(), false);
  const double ratio = voice["fm"]["ratio"].number(1), width = voice["width"].number(0.5f);
  // The pitch is part of the seed, so detuned copies and different notes do not share the same
  // noise.
  Oscillator carrier(static_cast<Wave>(wave), mixHash(voice.seed(), static_cast<uint64_t>(pitch * 1000))),
      modulator(Wave::kSine, 0);
  for (size_t i = 0; i < samples.size(); ++i) {
    const double step = std::clamp<double>(hertz[i] * pitch / kSampleRate, 1e-9, 0.5);
    // The depth is in radians, hence the division by kTurn. While it is 0 the modulator stands
    // still.
    const double bend = depth[i] == 0 ? 0 : modulator.next(step * ratio, 0, 0) * depth[i] / kTurn;
    samples[i] += static_cast<float>(carrier.next(step, bend, width)) * level;
  }
}

/// `decay` is the time in which the level falls to a hundredth of its way to `sustain`.
void shapeEnvelope(Samples& samples, const Value& voice, size_t held) {
  const size_t attack = toSamples(voice["attack"].number(0));
  const float fall = voice.has("decay") ? std::pow(0.01f, 1 / (voice["decay"].positive() * kSampleRate)) : 1;
  const float sustain = voice["sustain"].number(0);
  float excess = 1 - sustain;
  for (size_t i = 0; i < samples.size(); ++i) {
    // `excess` starts to shrink only once the attack is over. With a decay of 0.5 s and a sustain
    // of 0.2, the level after 16000 more samples is 0.2 + 0.8 * 0.01 = 0.208. Without a decay,
    // `fall` is 1 and the level stays at 1, whatever `sustain` says.
    samples[i] *= i < attack ? static_cast<float>(i) / attack : sustain + (excess = excess > 1e-6f ? excess * fall : 0);
    if (i >= held) samples[i] *= std::pow(static_cast<float>(samples.size() - i) / (samples.size() - held), 2.0f);
  }
}

}  // namespace

Samples sampleSetting(const Value& setting, float fallback, size_t count, bool isFrequency) {
  Probe probe{{"t", 0}};
  // `probed` holds a pointer to `probe`, so each new time written there is what the setting reads
  // as `t`.
  const auto readAt = [&, probed = setting.probed(&probe)](size_t sample) {
    probe[0].second = static_cast<double>(sample) / kSampleRate;
    const KeySpan span = keysAround(probed, static_cast<float>(probe[0].second));
    const float from = span.from.number(fallback), to = span.to.number(fallback);
    // Halfway from 100 to 400 Hz this gives 200, not 250. A ratio needs both ends above zero;
    // otherwise the mix is linear.
    return isFrequency && from > 0 && to > 0 ? from * std::pow(to / from, span.fraction)
                                             : glm::mix(from, to, span.fraction);
  };
  Samples values(count, fallback);
  float from = 0, to = readAt(0);
  for (size_t i = 0; setting && i < count; ++i) {
    // The end of one stretch becomes the start of the next, so the setting is read once every 16
    // samples.
    if (i % kControlStep == 0) from = std::exchange(to, readAt(i + kControlStep));
    values[i] = glm::mix(from, to, static_cast<float>(i % kControlStep) / kControlStep);
  }
  return values;
}

Samples playVoice(const Value& voice, float seconds, float pitch) {
  voice["fm"].allowKeys({"ratio depth"});
  Samples samples(toSamples(seconds) + toSamples(voice["release"].number(0.005f)));
  // `detune` is in cents, 1200 to the octave. Unless it is 0, three oscillators sound: one on
  // pitch, one above and one below by the same ratio.
  const float spread = std::exp2(voice["detune"].number(0) / 1200);
  addOscillator(samples, voice, pitch, spread == 1 ? 1 : 0.5f);
  if (spread != 1)
    addOscillator(samples, voice, pitch * spread, 0.4f), addOscillator(samples, voice, pitch / spread, 0.4f);
  shapeEnvelope(samples, voice, toSamples(seconds));
  return samples;
}

}  // namespace kelvard::baking
