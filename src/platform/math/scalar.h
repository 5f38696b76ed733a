#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace kelvard {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

constexpr float toRadians(float degrees) { return degrees * (kPi / 180); }
constexpr float toDegrees(float radians) { return radians * (180 / kPi); }

constexpr float clamp01(float value) { return value > 0 ? (value < 1 ? value : 1) : 0; }
/// 1 for zero too.
constexpr float signOf(float value) { return value < 0 ? -1.0f : 1.0f; }

/// Every interpolation factor clamps to 0..1.
constexpr float lerp(float from, float to, float t) { return from + (to - from) * clamp01(t); }
constexpr float inverseLerp(float from, float to, float value) {
  return from == to ? 0 : clamp01((value - from) / (to - from));
}
float moveTowards(float from, float to, float maxStep);
/// A critically damped spring that arrives in about `smoothTime` seconds; `velocity` is its memory between calls.
float smoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime);

/// `value` wrapped into 0..length.
float repeat(float value, float length);
/// Runs from 0 to `length` and back as `value` grows.
float pingPong(float value, float length);
/// The shortest turn between two angles, -180..180 degrees.
float deltaAngle(float from, float to);
float lerpAngle(float from, float to, float t);

/// Conversions saturate, and give 0 for NaN. `toInt` cuts toward zero; `roundToInt` takes a half to the even side.
int toInt(double value);
int roundToInt(double value);
int floorToInt(double value);
int ceilToInt(double value);

}  // namespace kelvard
