/*
 * Samples a curve by interpolating between the keys on either side of the input.
 */
#include "platform/math/curve.h"

namespace kelvard {

float Curve::evaluate(float input) const {
  if (keys.empty()) return 0;
  // Strictly beyond the input, so of two keys at the same input the later one counts.
  const auto after = std::find_if(keys.begin(), keys.end(), [input](Vec2 key) { return key.x > input; });
  if (after == keys.begin()) return keys.front().y;
  if (after == keys.end()) return keys.back().y;
  const Vec2 before = after[-1];
  return lerp(before.y, after->y, inverseLerp(before.x, after->x, input));
}

}  // namespace kelvard
