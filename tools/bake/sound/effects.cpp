/*
 * Shapes samples in place by the settings of one recipe entry: filters first, then drive and
 * volume, then echo and reverb. The last two rest on one feedback delay line, which returns no
 * more samples than it is given, so both lengthen the sound with silence before they run it.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "bake/sound/signal.h"

namespace kelvard::baking {
namespace {

enum class Band { kLow, kMiddle, kHigh };

/// A two-pole state-variable filter, which stays stable however fast its frequency moves.
void filter(Samples& samples, Band band, const Value& frequency, float resonance) {
  if (!frequency) return;
  const Samples hertz = sampleSetting(frequency, 0, samples.size(), true);
  const double damping = 1 / resonance;
  double first = 0, second = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    // The tangent runs off to infinity at half the sample rate, so the frequency is held between
    // 3.2 and 15360 Hz.
    const double gain = std::tan(std::numbers::pi * std::clamp(hertz[i] / kSampleRate, 1e-4f, 0.48f));
    const double high = (samples[i] - (damping + gain) * first - second) / (1 + gain * (gain + damping));
    const double middle = gain * high + first, low = gain * middle + second;
    first = gain * high + middle;
    second = gain * middle + low;
    samples[i] = static_cast<float>(band == Band::kLow ? low : band == Band::kHigh ? high : middle * damping);
  }
}

/// What comes out of a delay line that feeds back on itself, duller with each round.
Samples recirculate(const Samples& input, size_t delay, float feedback, float dullness) {
  Samples output(input.size());
  float smoothed = 0;
  // Nothing comes out until one delay has passed. `delay` must be at least 1, or a sample would
  // read its own output before it is written.
  for (size_t i = delay; i < input.size(); ++i) {
    smoothed = std::lerp(input[i - delay] + output[i - delay] * feedback, smoothed, dullness);
    output[i] = std::abs(smoothed) < 1e-12f ? 0 : smoothed;
  }
  return output;
}

void diffuse(Samples& samples, size_t delay) {
  const Samples delayed = recirculate(samples, delay, 0.6f, 0);
  // As 0.64 is 1 - 0.6 * 0.6, this is an all-pass: it smears the sound in time but keeps the
  // strength of each frequency.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = delayed[i] * 0.64f - samples[i] * 0.6f;
}

void addScaled(Samples& samples, const Samples& other, float level) {
  for (size_t i = 0; i < samples.size(); ++i) samples[i] += other[i] * level;
}

void echo(Samples& samples, const Value& settings) {
  settings.allowKeys({"delay feedback mix"});
  const size_t delay = std::max<size_t>(toSamples(settings["delay"].positive()), 1);
  const float feedback = std::clamp(settings["feedback"].number(0.35f), 0.001f, 0.98f);
  // Room for the rounds until the echo falls to 0.002: at a feedback of 0.35 that takes 5.9, so 7
  // delays are added. The clamp above keeps the divisor off zero.
  samples.resize(samples.size() + delay * static_cast<size_t>(2 + std::log(0.002f) / std::log(feedback)));
  addScaled(samples, recirculate(samples, delay, feedback, 0.4f), settings["mix"].number(0.3f));
}

void reverb(Samples& samples, const Value& settings) {
  settings.allowKeys({"time mix"});
  const size_t tail = toSamples(settings["time"].positive());
  samples.resize(samples.size() + tail);
  Samples room(samples.size());
  for (const size_t delay : {811, 863, 929, 983, 1033, 1087, 1129, 1171}) {
    // Before dulling, each line falls to a thousandth in `tail` samples, whatever its delay. For
    // one second, the line of 811 feeds back 0.001^(811/32000), about 0.84.
    addScaled(room, recirculate(samples, delay, std::pow(0.001f, static_cast<float>(delay) / tail), 0.35f), 0.2f);
  }
  for (const size_t delay : {401, 317, 241, 163}) diffuse(room, delay);
  addScaled(samples, room, settings["mix"].number(0.25f));
}

}  // namespace

void applyEffects(Samples& samples, const Value& entry) {
  const float resonance = entry["resonance"].positive(0.707f);
  filter(samples, Band::kHigh, entry["highpass"], resonance);
  filter(samples, Band::kMiddle, entry["bandpass"], resonance);
  filter(samples, Band::kLow, entry["lowpass"], resonance);
  if (const float drive = entry["drive"].number(0); drive > 0) {
    for (float& sample : samples) sample = std::tanh(sample * drive) / std::tanh(drive);
  }
  std::ranges::transform(samples, sampleSetting(entry["volume"], 1, samples.size(), false), samples.begin(),
                         std::multiplies());
  // Volume has been applied by now, so a sound that fades to nothing still leaves its echoes.
  if (entry.has("echo")) echo(samples, entry["echo"]);
  if (entry.has("reverb")) reverb(samples, entry["reverb"]);
}

}  // namespace kelvard::baking
