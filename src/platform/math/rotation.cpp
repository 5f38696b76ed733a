/*
 * Builds, measures and blends rotations. Degenerate input gives a usable rotation rather than NaN,
 * mostly because results pass through `normalized`. The functions lean on each other for hard
 * cases: `lookRotation` falls back on `fromToRotation`, and that on `rotationAbout` for opposite
 * directions.
 */
#include "platform/math/rotation.h"

namespace kelvard {
namespace {

float within360(float radians) {
  const float degrees = toDegrees(radians);
  // Rounding noise just below zero must read as 0, not as 359.9999.
  return degrees < -1e-3f ? degrees + 360 : std::max(degrees, 0.0f);
}

Vec3 anyPerpendicular(Vec3 direction) {
  // The second axis is picked so that it is never nearly parallel to the direction, where the
  // cross product would vanish.
  return normalized(cross(direction, std::abs(direction.y) < 0.9f ? kUp : kForward));
}

}  // namespace

Quat normalized(Quat q) {
  const float size = glm::length(q);
  // A NaN length fails the first comparison, an infinite one the second.
  return size > 1e-6f && std::isfinite(size) ? q / size : Quat();
}

Quat fromEuler(Vec3 degrees) {
  return glm::angleAxis(toRadians(degrees.y), kUp) * glm::angleAxis(toRadians(degrees.x), kRight) *
         glm::angleAxis(toRadians(degrees.z), kForward);
}

Vec3 toEuler(Quat q) {
  const glm::mat3 axes = glm::mat3_cast(normalized(q));
  const Vec3 right = axes[0], up = axes[1], forward = axes[2];
  const float level = std::hypot(forward.x, forward.z);
  // Looking 30 degrees down gives a forward y of -0.5 and a pitch of 30; looking up as far gives
  // 330.
  const float pitch = within360(std::atan2(-forward.y, level));
  if (level < 1e-4f) return {pitch, within360(std::atan2(-right.z, right.x)), 0};  // Yaw and roll coincide.
  return {pitch, within360(std::atan2(forward.x, forward.z)), within360(std::atan2(right.y, up.y))};
}

Quat rotationAbout(Vec3 axis, float degrees) {
  return normalized(glm::angleAxis(toRadians(degrees), normalized(axis)));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
  forward = normalized(forward);
  if (forward == Vec3()) return {};
  const Vec3 right = normalized(cross(up, forward));
  // `forward` runs along `up`, which then cannot settle the roll.
  if (right == Vec3()) return fromToRotation(kForward, forward);
  return normalized(glm::quat_cast(glm::mat3(right, cross(forward, right), forward)));
}

Quat fromToRotation(Vec3 from, Vec3 to) {
  from = normalized(from);
  to = normalized(to);
  const float cosine = dot(from, to);
  // For opposite directions the cross product is near zero and names no axis, so any perpendicular
  // one serves for the half turn.
  if (cosine < -0.999999f) return rotationAbout(anyPerpendicular(from), 180);
  // This is the half-angle quaternion but for its length, so no trigonometry is needed. A zero
  // vector on either side gives (1, 0, 0, 0), no rotation.
  return normalized(Quat(1 + cosine, cross(from, to)));
}

float angleBetween(Quat a, Quat b) {
  const Quat turn = inverted(normalized(a)) * normalized(b);
  // A quaternion and its negative are the same rotation; dropping the sign of w gives the shorter
  // turn, 0..180.
  return toDegrees(2 * std::atan2(length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)));
}

Quat lerp(Quat from, Quat to, float t) {
  t = clamp01(t);
  return normalized(from * (1 - t) + to * (dot(from, to) < 0 ? -t : t));
}

Quat slerp(Quat from, Quat to, float t) { return normalized(glm::slerp(normalized(from), normalized(to), clamp01(t))); }

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
  const float angle = angleBetween(from, to);
  // Returning early here also keeps a zero angle out of the division when `maxDegrees` is zero.
  return angle <= maxDegrees ? normalized(to) : slerp(from, to, maxDegrees / angle);
}

Vec3 slerp(Vec3 from, Vec3 to, float t) {
  if (normalized(from) == Vec3() || normalized(to) == Vec3()) return lerp(from, to, t);
  return slerp(Quat(), fromToRotation(from, to), t) * normalized(from) * lerp(length(from), length(to), t);
}

}  // namespace kelvard
