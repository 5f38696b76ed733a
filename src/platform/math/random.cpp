/*
 * Derives every number from one 64-bit state, so results depend on the order of calls as well as
 * the seed.
 */
#include "platform/math/random.h"

namespace kelvard {

uint64_t Random::next() {
  uint64_t bits = state_ += 0x9E3779B97F4A7C15;
  bits = (bits ^ bits >> 30) * 0xBF58476D1CE4E5B9;
  bits = (bits ^ bits >> 27) * 0x94D049BB133111EB;
  return bits ^ bits >> 31;
}

int Random::range(int min, int max) {
  if (max <= min) return min;
  // Widened first, because the distance between two ints can overflow an int.
  const auto span = static_cast<uint64_t>(int64_t{max} - min);
  return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

Vec3 Random::inUnitSphere() {
  const Vec3 towards = direction();
  // Volume grows with the cube of the radius; without the root, points would crowd the centre.
  return towards * std::cbrt(value());
}

Vec3 Random::direction() {
  const float height = range(-1.0f, 1.0f);
  const float angle = range(0.0f, 2 * kPi);
  const float radius = std::sqrt(1 - height * height);
  return {radius * std::cos(angle), height, radius * std::sin(angle)};
}

}  // namespace kelvard
