#pragma once

#include "bake/recipe/cookbook.h"
#include "bake/sound/signal.h"

namespace kelvard::baking {

/// Mixes the layers of a sound recipe and brings them to its loudness, short of clipping.
Samples mixSound(RecipeReader& reader, const Value& recipe);

/// 16 bits, one channel.
std::string encodeWav(const Samples& samples);

}  // namespace kelvard::baking
