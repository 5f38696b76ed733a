#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace kelvard {

/// Straight lines through keys of (input, value), level beyond both ends. Content writes `[[0, 1], [90, 0]]`.
struct Curve {
  std::vector<Vec2> keys;  // by rising input

  float evaluate(float input) const;
};

}  // namespace kelvard
