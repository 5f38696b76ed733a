/*
 * Moves, wraps and converts single numbers. The angle functions rest on `repeat`, and the integer
 * conversions all end in `toInt`.
 */
#include "platform/math/scalar.h"

namespace kelvard {

float moveTowards(float from, float to, float maxStep) {
  return std::abs(to - from) <= maxStep ? to : from + signOf(to - from) * maxStep;
}

float smoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime) {
  const float frequency = 2 / std::max(smoothTime, 1e-4f);
  const float decay = std::exp(-frequency * deltaTime);
  const float offset = from - to;
  const float drift = (velocity + frequency * offset) * deltaTime;
  const float remaining = (offset + drift) * decay;
  // A change of sign means the spring has passed the target; it then stops there, with no speed
  // left to carry it on.
  const bool overshot = offset * remaining < 0;
  velocity = overshot ? 0 : (velocity - frequency * drift) * decay;
  return overshot ? to : to + remaining;
}

float repeat(float value, float length) {
  // -30 in 360 gives 330. The clamp catches rounding that lands just outside the range.
  return length > 0 ? std::clamp(value - std::floor(value / length) * length, 0.0f, length) : 0;
}

// With length 3, a value of 4 gives 3 - |4 - 3| = 2, already on the way back.
float pingPong(float value, float length) { return length - std::abs(repeat(value, 2 * length) - length); }

float deltaAngle(float from, float to) {
  // From 350 to 10 is -340, which wraps to 20; from 10 to 350 is 340, which becomes -20.
  const float turn = repeat(to - from, 360);
  return turn > 180 ? turn - 360 : turn;
}

float lerpAngle(float from, float to, float t) { return from + deltaAngle(from, to) * clamp01(t); }

int toInt(double value) {
  using Limits = std::numeric_limits<int>;
  // Clamped while still a double, because casting a number outside int's range is undefined.
  return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(value, Limits::min(), Limits::max()));
}

int roundToInt(double value) { return toInt(std::nearbyint(value)); }
int floorToInt(double value) { return toInt(std::floor(value)); }
int ceilToInt(double value) { return toInt(std::ceil(value)); }

}  // namespace kelvard
