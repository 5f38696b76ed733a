#pragma once

#include "bake/studio.h"

namespace kelvard::baking {

/// Paints the layers of a texture recipe, one over the other.
Image paintTexture(Commission& commission, const Value& recipe);

}  // namespace kelvard::baking
