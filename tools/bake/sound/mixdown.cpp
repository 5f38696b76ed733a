/*
 * Turns a sound recipe into samples of a set loudness, and samples into a WAV file. The Mixer adds
 * up the layers at kSampleRate; only then come the recipe's own effects, the treatment of the
 * ends, the lower rate and the level, in that order. Seamless loops take two steps that must
 * agree: a drone runs past the end by kLoopOverlap, and `fold` adds that surplus to the start.
 */
#include "bake/sound/mixdown.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "bake/recipe/copies.h"

namespace kelvard::baking {
namespace {

constexpr float kLongestSound = 120;  // seconds
constexpr float kCeiling = 0.94f;
constexpr float kLoopOverlap = 0.08f;  // seconds

void mixInto(Samples& mix, const Samples& part, size_t start) {
  mix.resize(std::max(mix.size(), start + part.size()));
  for (size_t i = 0; i < part.size(); ++i) mix[start + i] += part[i];
}

/// "A4" is 440 Hz; "x" is 1, which leaves the voice its own pitch.
float frequencyOf(const std::string& note, const Value& row) {
  if (note == "x") return 1;
  // A letter's place in this string is its semitone above C: C is 0, E is 4, A is 9. An empty
  // name, as in "A4++C5", gives the terminating zero, which is not found.
  const size_t semitone = std::string_view("C D EF G A B").find(note[0]);
  const int accidental = note.size() == 3 ? (note[1] == '#') - (note[1] == 'b') : 0;
  // A middle character other than '#' or 'b' leaves the accidental at 0, and the length check then
  // rejects the note.
  if (semitone == note.npos || note.size() != (accidental ? 3u : 2u) || !std::isdigit(note.back())) {
    row.fail("'" + note + "' is not a note");
  }
  // "Bb3" is 11 - 1 - 9 = 1 semitone above A, one octave down: 440 * 2^(1/12 - 1), about 233 Hz.
  return 440 * std::exp2((static_cast<int>(semitone) + accidental - 9) / 12.0f + (note.back() - '4'));
}

struct Note {
  size_t step;
  size_t steps;
  float hertz;
};

/// One word a step: a note, notes joined by '+', '-' to hold the last, '.' to rest. '|' is only for the eye.
std::vector<Note> readNotes(const Value& row) {
  std::vector<Note> notes;
  std::istringstream words(row.text());
  size_t step = 0;
  for (std::string word; words >> word; step += word != "|") {
    if (word == "-") {
      // Only notes that end at this very step grow, so a chord is held as a whole and a '-' after
      // a rest does nothing.
      for (Note& note : notes) note.steps += note.step + note.steps == step;
    } else if (word != "." && word != "|") {
      std::istringstream chord(word);
      for (std::string name; std::getline(chord, name, '+');) notes.push_back({step, 1, frequencyOf(name, row)});
    }
  }
  return notes;
}

// `mix` and `play` call each other down the tree of layers, handing on `span` and `endless`. What
// each returns starts at its own time zero; `mix` then shifts it by the layer's `start`.
class Mixer {
 public:
  explicit Mixer(RecipeReader& reader) : reader_(reader) {}

  /// `span` is how long a layer lasts unless it says otherwise; `endless` that this is the whole of a loop.
  Samples mix(const Value& layers, float span, bool endless) {
    Samples sum;
    for (const Value& layer : layers.items()) {
      layer.allowKeys(
          {kVoiceKeys, kEffectKeys, "repeat if let seed start length notes step transpose layers use with"});
      forEachCopy(layer, [&](const Copy& copy) {
        const float start = copy.item["start"].number(0);
        if (start > kLongestSound) copy.item["start"].fail("it starts too late");
        // Only a layer that fills the whole loop may become a drone. One that starts later or has
        // its own length has real ends.
        const bool runsOn = endless && start == 0 && !copy.item.has("length");
        mixInto(sum, play(copy.item, std::min(copy.item["length"].positive(span - start), kLongestSound), runsOn),
                toSamples(start));
      });
    }
    return sum;
  }

 private:
  Samples play(const Value& layer, float span, bool endless) {
    // Rows and single voices get their effects in `playNote`, so they return before the
    // `applyEffects` at the end, which would apply them twice.
    if (layer.has("notes")) return playRow(layer);
    // A voice with a `decay` changes as it goes and would not match itself at the join, so even in
    // a loop it is played as a plain note.
    if (layer.has("wave")) return endless && !layer.has("decay") ? playDrone(layer, span) : playNote(layer, span, 1);
    Samples sum = mix(layer["layers"], span, endless);
    if (layer.has("use")) {
      reader_.use("sounds", layer, [&](const Value& recipe) {
        Samples used = mix(recipe["layers"], recipe["length"].positive(span), endless && !recipe.has("length"));
        applyEffects(used, recipe);
        // The used recipe's effects touch its own layers only, while those of the layer cover the
        // whole sum.
        mixInto(sum, used, 0);
      });
    }
    applyEffects(sum, layer);
    return sum;
  }

  static Samples playNote(const Value& voice, float seconds, float pitch) {
    Samples samples = playVoice(voice, seconds, pitch);
    applyEffects(samples, voice);
    return samples;
  }

  /// Runs past the loop's end, fading out there as its start fades in; the two meet when the loop is folded.
  static Samples playDrone(const Value& voice, float seconds) {
    Samples samples = playNote(voice, seconds + kLoopOverlap, 1);
    const size_t overlap = toSamples(kLoopOverlap), end = toSamples(seconds);
    // Tones add up by amplitude, unrelated noise by power. Halfway through, a tone weighs 0.5 +
    // 0.5 = 1, while noise weighs 0.707 twice, whose squares add up to 1.
    const bool isNoise = voice["wave"].text() == "noise" || voice["wave"].text() == "rumble";
    // Drops the release and any echo tail, so that exactly the overlap is left beyond the loop's
    // end.
    samples.resize(end + overlap);
    for (size_t i = 0; i < overlap; ++i) {
      const float share = static_cast<float>(i) / overlap;
      samples[i] *= isNoise ? std::sqrt(share) : share;
      samples[end + i] *= isNoise ? std::sqrt(1 - share) : 1 - share;
    }
    return samples;
  }

  static Samples playRow(const Value& layer) {
    const float step = layer["step"].positive(), shift = std::exp2(layer["transpose"].number(0) / 12);
    Samples row;
    for (const Note& note : readNotes(layer["notes"])) {
      // Each note is a voice of its own, so settings in `t` start afresh with it. With a step of
      // 0.25 s, a note at step 4 held for 2 steps starts at 1 s and lasts 0.5 s, unless the
      // layer's `length` says otherwise.
      mixInto(row, playNote(layer, layer["length"].positive(note.steps * step), note.hertz * shift),
              toSamples(note.step * step));
    }
    return row;
  }

  RecipeReader& reader_;
};

/// What rings on past the end of a loop sounds under its start.
void fold(Samples& samples, size_t length) {
  // The remainder lets a tail longer than the loop wrap round several times. `length` must not be
  // zero.
  for (size_t i = length; i < samples.size(); ++i) samples[i % length] += samples[i];
  samples.resize(length);
  double mean = 0;
  for (const float sample : samples) mean += sample / length;
  for (float& sample : samples) sample -= static_cast<float>(mean);
}

void fadeEnds(Samples& samples, size_t length) {
  samples.resize(length);
  // The rise takes 16 samples, the fall a tenth of a second or a quarter of a short sound: 320
  // samples give 81. The added 1 keeps the divisor above zero.
  const float rise = toSamples(0.0005f), fall = std::min(length / 4, toSamples(0.1f)) + 1;
  for (size_t i = 0; i < length; ++i) samples[i] *= std::min({i / rise, (length - 1 - i) / fall, 1.0f});
}

/// The level of the loudest fifth of a second, which is about what the ear goes by.
float loudnessOf(const Samples& samples, int rate) {
  const size_t window = std::min(samples.size(), static_cast<size_t>(rate / 5));
  double energy = 0, most = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    // A running sum: the new sample's energy enters as the one from a window ago leaves, so a
    // longer window costs no more time.
    energy += samples[i] * samples[i] - (i >= window ? samples[i - window] * samples[i - window] : 0);
    most = std::max(most, energy);
  }
  return static_cast<float>(std::sqrt(most / window));
}

/// Peaks that would clip are rounded off.
void normalise(Samples& samples, int rate, const Value& recipe) {
  constexpr float kKnee = 0.6f, kRoom = kCeiling - kKnee;
  const float loudness = loudnessOf(samples, rate);
  // Written with `!` so that a loudness that is not a number fails too, before anything is divided
  // by it.
  if (!(loudness > 1e-6f)) recipe.fail("the sound is silent");
  const float peak = std::abs(std::ranges::max(samples, {}, [](float s) { return std::abs(s); }));
  // The default of -16 dB is a level of 0.158. A loudness of 0.05 would need a gain of 3.17, but a
  // peak of 0.8 allows only 2, so a spiky sound ends up quieter than asked.
  const float gain = std::min(std::pow(10.0f, recipe["loudness"].number(-16) / 20) / loudness, 1.6f / peak);
  for (float& sample : samples) {
    const float level = std::abs(sample * gain);
    // The curve leaves the knee with a slope of 1, so there is no kink. A level of 1.6 comes out
    // at about 0.938.
    sample = std::copysign(level < kKnee ? level : kKnee + kRoom * std::tanh((level - kKnee) / kRoom), sample);
  }
}

/// Windowed-sinc resampling to a lower rate, cut off short of the new rate's half so that nothing folds back.
/// A loop is read round its join, so that the join stays as smooth as it was.
Samples resampled(const Samples& samples, int rate, bool loops) {
  constexpr int kReach = 12;  // taps either side, in samples of the new rate
  // `cutoff` is a share of the source's half rate. At a rate of 16000 the ratio is 2 and the
  // cutoff 0.45, or 7200 Hz, under the new limit of 8000.
  const double ratio = static_cast<double>(kSampleRate) / rate, cutoff = 0.9 / ratio;
  const auto source = static_cast<std::ptrdiff_t>(samples.size());
  Samples result(static_cast<size_t>(std::llround(static_cast<double>(source) / ratio)));
  const auto taps = static_cast<std::ptrdiff_t>(std::ceil(kReach * ratio));
  for (size_t i = 0; i < result.size(); ++i) {
    const double centre = static_cast<double>(i) * ratio;
    const auto middle = static_cast<std::ptrdiff_t>(centre);
    double sum = 0;
    for (std::ptrdiff_t k = middle - taps; k <= middle + taps; ++k) {
      const double offset = centre - static_cast<double>(k), edge = offset / (taps + 1);
      if (std::abs(edge) >= 1) continue;
      std::ptrdiff_t index = k;
      // `%` keeps the sign of a negative `k`: in a loop of 320, -3 needs the second step to become
      // 317.
      if (loops) index = ((k % source) + source) % source;
      if (index < 0 || index >= source) continue;
      const double x = std::numbers::pi * cutoff * offset;
      const double sinc = x == 0 ? 1 : std::sin(x) / x;
      const double window =
          0.42 + 0.5 * std::cos(std::numbers::pi * edge) + 0.08 * std::cos(2 * std::numbers::pi * edge);
      // The factor `cutoff` keeps the sum of the weights near 1, so the level does not depend on
      // the rate.
      sum += samples[index] * cutoff * sinc * window;
    }
    result[i] = static_cast<float>(sum);
  }
  return result;
}

int sampleRateOf(const Value& recipe) {
  const int rate = static_cast<int>(recipe["rate"].number(kSampleRate));
  if (rate < 8000 || rate > kSampleRate)
    recipe["rate"].fail(fmt::format("a sound's rate is 8000 to {} hertz", kSampleRate));
  return rate;
}

}  // namespace

Sound mixSound(RecipeReader& reader, const Value& recipe) {
  recipe.allowKeys({kRecipeKeys, kEffectKeys, "length loop loudness layers rate"});
  const int rate = sampleRateOf(recipe);
  const float length = recipe["length"].positive();
  if (length < 0.01f || length > kLongestSound) recipe["length"].fail("a sound lasts from 0.01 to 120 seconds");
  const bool loops = recipe["loop"].flag();
  Samples samples = Mixer(reader).mix(recipe["layers"], length, loops);
  samples.resize(std::max(samples.size(), toSamples(length)) + toSamples(kLoopOverlap));  // Filters ring on.
  applyEffects(samples, recipe);
  (loops ? fold : fadeEnds)(samples, toSamples(length));
  // This needs the folded loop to read round its join. It can also move the peaks, so the level is
  // set after it.
  if (rate != kSampleRate) samples = resampled(samples, rate, loops);
  normalise(samples, rate, recipe);
  return {std::move(samples), rate};
}

std::string encodeWav(const Sound& sound) {
  const Samples& samples = sound.samples;
  const auto rate = static_cast<uint32_t>(sound.rate);
  // Copies a number as it lies in memory, so the type passed in sets the width of the header
  // field.
  const auto bytes = [](auto number) { return std::string(reinterpret_cast<const char*>(&number), sizeof number); };
  const auto size = static_cast<uint32_t>(samples.size() * 2);
  std::string wav = "RIFF" + bytes(36 + size) + "WAVEfmt " + bytes(uint32_t{16}) + bytes(uint16_t{1}) +
                    bytes(uint16_t{1}) + bytes(rate) + bytes(rate * 2) + bytes(uint16_t{2}) + bytes(uint16_t{16}) +
                    "data" + bytes(size);
  // A sample beyond 1 would not fit the cast; `normalise` holds them to 0.94, or about 30801.
  for (const float sample : samples) wav += bytes(static_cast<int16_t>(std::lround(sample * 32767)));
  return wav;
}

}  // namespace kelvard::baking
