#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "bake/recipe/cookbook.h"
#include "platform/audio/audio_clip.h"

namespace kelvard::baking {
namespace {

namespace fs = std::filesystem;

/// How far a sample leaps from the last in the steepest hundredth of the clip: what the join may do too.
float steepStep(const AudioClip& clip) {
  std::vector<int> steps;
  for (size_t i = 1; i < clip.samples.size(); ++i) steps.push_back(std::abs(clip.samples[i] - clip.samples[i - 1]));
  std::ranges::nth_element(steps, steps.begin() + steps.size() * 99 / 100);
  return steps[steps.size() * 99 / 100] / 32768.0f;
}

/// Listens to every baked sound as the game plays it: none reaches full scale, a sound that plays once
/// starts and stops in silence, and a loop's end runs into its start without a click.
TEST(ShippedSounds, NothingClipsAndEveryLoopJoinsWithoutAStep) {
  Cookbook cookbook(KELVARD_ART_FOLDER);
  int sounds = 0, loops = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(KELVARD_BAKED_FOLDER) / "sounds")) {
    if (entry.path().extension() != ".wav") continue;
    const std::string name =
        entry.path().lexically_relative(fs::path(KELVARD_BAKED_FOLDER) / "sounds").replace_extension();
    const AudioClip clip = AudioClip::decode(readFile(entry.path()), name);
    ++sounds;
    const int peak = std::ranges::max(clip.samples, {}, [](int16_t s) { return std::abs(s); });
    EXPECT_LT(std::abs(peak) / 32768.0f, 0.95f) << name << " reaches full scale";

    if (cookbook.contains("sounds/" + name + ".wav")) continue;  // finished elsewhere; its recipe says nothing
    RecipeReader reader(cookbook);
    if (!reader.open("sounds", name)["loop"].flag()) {
      const float ends = std::max(std::abs(clip.samples.front()), std::abs(clip.samples.back())) / 32768.0f;
      EXPECT_LT(ends, 0.01f) << name << " starts or stops with a click";
      continue;
    }
    ++loops;
    const float join = std::abs(clip.samples.front() - clip.samples.back()) / 32768.0f;
    EXPECT_LE(join, std::max(steepStep(clip), 0.002f)) << name << " clicks where it loops";
  }
  EXPECT_GT(sounds, 50);
  EXPECT_GT(loops, 5);
}

}  // namespace
}  // namespace kelvard::baking
