/*
 * Checks textures pixel by pixel and sounds sample by sample, both cooked from short recipes in
 * memory. Sounds extends ArtFolder with a path of its own, from the written recipe through a
 * RecipeReader to mixSound.
 */
#include "bake/art_folder.h"
#include "bake/sound/mixdown.h"

namespace kelvard::baking {
namespace {

using Textures = ArtFolder;

TEST_F(Textures, PatternsTileWithoutASeam) {
  for (const char* pattern :
       {"noise: [3, 5]", "cells: 4, vary: 0.5", "bricks: [3, 4], shift: 0.3, vary: 0.5", "stripes: [2, 1]"}) {
    // The blue ground has no red in it, so the red channel shows the pattern alone.
    const Image picture = texture(fmt::format("{{size: 48, layers: [blue, {{{}}}]}}", pattern));
    float seam = 0, inner = 0;
    for (int y = 0; y < 48; ++y) {
      // Columns 47 and 0 touch when the picture repeats. Bricks have hard edges of their own, so
      // the seam is held to the steepest step inside rather than to a fixed limit.
      seam = std::max(seam, std::abs(picture.at(0, y).r - picture.at(47, y).r));
      for (int x = 1; x < 48; ++x) inner = std::max(inner, std::abs(picture.at(x, y).r - picture.at(x - 1, y).r));
    }
    EXPECT_LE(seam, inner + 1e-4f) << pattern;
  }
}

TEST_F(Textures, AnIconShowsTheNearestSurfaceTheRightWayRoundOnAClearGround) {
  // Seen from the back, red at z = 0 is nearer than blue at z = 2. Blue comes later in the recipe,
  // so painting in order would hide the red.
  write("models/flag.yaml",
        "parts: [{box: 1, at: [1, 0, 0], color: red}, {box: [3, 0.5, 1], at: [0, 0, 2], color: blue}]");
  const Image icon = texture("{size: 64, layers: [{render: {model: flag, view: back}}]}");
  EXPECT_GT(icon.at(52, 32).r, 0.3f);
  EXPECT_LT(icon.at(52, 32).b, 0.1f);
  EXPECT_GT(icon.at(14, 32).b, 0.3f);
  EXPECT_EQ(icon.at(32, 4).a, 0);
}

class Sounds : public ArtFolder {
 protected:
  Samples sound(std::string_view recipe) {
    write("sounds/subject.yaml", recipe);
    Cookbook cookbook(art());
    RecipeReader reader(cookbook);
    return mixSound(reader, reader.open("sounds", "subject")).samples;
  }
};

TEST_F(Sounds, NotesSoundAtTheirPitchAndTimeAndAtTheAskedLoudness) {
  // Each step lasts 0.5 s: a rest, A4 held by the dash from 0.5 to 1.5 s, then A5. The bar takes
  // no time.
  const Samples samples = sound("{length: 2, loudness: -20, layers: [{notes: '. A4 - | A5', step: 0.5, volume: 50}]}");
  const auto risesBetween = [&](float from, float to) {
    int rises = 0;
    // One rise through zero is one cycle, so 440 Hz for 0.5 s and 880 Hz for 0.25 s both give 220.
    for (size_t i = toSamples(from); i < toSamples(to); ++i) rises += samples[i] < 0 && samples[i + 1] >= 0;
    return rises;
  };
  EXPECT_EQ(risesBetween(0, 0.45f), 0);
  EXPECT_NEAR(risesBetween(0.75f, 1.25f), 220, 1);
  EXPECT_NEAR(risesBetween(1.6f, 1.85f), 220, 1);
  // At 1 s the A4 has run 220 whole cycles, so a quarter cycle later it is at its crest. At -20 dB
  // the RMS is 0.1, and a sine then peaks at 0.1 * √2 = 0.1414.
  EXPECT_NEAR(samples[toSamples(1) + kSampleRate / 440 / 4], 0.1414f, 0.01f);
}

TEST_F(Sounds, NothingClipsHoweverLoud) {
  const Samples samples = sound("{length: 0.3, loudness: 6, layers: [{wave: noise, decay: 0.1, repeat: 8}]}");
  EXPECT_THAT(samples, testing::Each(testing::AllOf(testing::Gt(-0.95f), testing::Lt(0.95f))));
}

TEST_F(Sounds, ALoopJoinsWithoutAStepEvenMidCycleAndMidEcho) {
  // The first stops 0.3 into a cycle, and the last is still sounding and echoing when the loop
  // ends.
  for (const char* layer : {"wave: sine, pitch: 101.3", "wave: rumble, lowpass: 200",
                            "wave: sine, pitch: 90, start: 0.8, attack: 0.01, decay: 2, echo: {delay: 0.13}"}) {
    const Samples loop = sound(fmt::format("{{length: 1, loop: true, layers: [{{{}}}]}}", layer));
    ASSERT_EQ(loop.size(), toSamples(1));
    EXPECT_LT(std::abs(loop.front() - loop.back()), 0.015f) << layer;
  }
}

TEST_F(Sounds, ALowerRateKeepsPitchAndLengthAndTheLoopsJoin) {
  const Samples loop = sound("{length: 1, loop: true, rate: 16000, layers: [{wave: sine, pitch: 440.3}]}");
  ASSERT_EQ(loop.size(), 16000u);
  int rises = 0;
  float steepest = 0;
  for (size_t i = 0; i + 1 < loop.size(); ++i) {
    rises += loop[i] < 0 && loop[i + 1] >= 0;
    steepest = std::max(steepest, std::abs(loop[i + 1] - loop[i]));
  }
  EXPECT_NEAR(rises, 440, 1);
  // At this rate a 440 Hz sine moves far in one sample, so the join is measured against the loop's
  // own steepest step.
  EXPECT_LE(std::abs(loop.front() - loop.back()), steepest * 1.05f);
  EXPECT_THROW(sound("{length: 1, rate: 96000, layers: [{wave: sine}]}"), std::exception);
}

}  // namespace
}  // namespace kelvard::baking
