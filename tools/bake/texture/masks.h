#pragma once

#include <functional>

#include "bake/recipe/value.h"
#include "bake/texture/image.h"

namespace kelvard::baking {

struct Coverage {
  float amount = 1;
  uint64_t piece = 0;  ///< Differs from one brick, plank or cell to the next.
};

/// Says how much of a layer shows at a point: pixels from the layer's origin, y up.
using Mask = std::function<Coverage(glm::vec2 point)>;

struct MaskKind {
  std::string_view key;
  std::string_view options;
  /// `canvas` is the picture's size; `pixel` the width of one of its pixels in the layer's own units.
  Mask (*make)(const Value& layer, glm::vec2 canvas, float pixel);
};

/// The pattern or figure that a layer names, or null if it covers everything.
const MaskKind* maskKindOf(const Value& layer);

/// ASCII text as a mask with its middle at the origin. `height` is that of the font's em.
Mask letteringMask(const std::string& text, const Value& font, float height, float spacing);

}  // namespace kelvard::baking
