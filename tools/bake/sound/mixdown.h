#pragma once

#include "bake/recipe/cookbook.h"
#include "bake/sound/signal.h"

namespace kelvard::baking {

struct Sound {
  Samples samples;
  int rate = kSampleRate;  // samples a second
};

/// Mixes the layers of a sound recipe and brings them to its loudness, short of clipping. A recipe's `rate` stores a
/// sound with little above a few kilohertz, such as a long music loop, in fewer samples.
Sound mixSound(RecipeReader& reader, const Value& recipe);

/// 16 bits, one channel.
std::string encodeWav(const Sound& sound);

}  // namespace kelvard::baking
