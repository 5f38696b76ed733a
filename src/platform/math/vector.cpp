/*
 * Moves, projects and measures vectors, building on the scalar helpers.
 */
#include "platform/math/vector.h"

namespace kelvard {

Vec3 clampLength(Vec3 v, float maxLength) {
  const float size = length(v);
  // The second test matters for a negative limit, where a zero vector would otherwise divide by
  // zero.
  return size > maxLength && size > 0 ? v * (maxLength / size) : v;
}

Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep) {
  return distance(from, to) <= maxStep ? to : from + clampLength(to - from, maxStep);
}

Vec3 smoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime) {
  for (int axis = 0; axis < 3; ++axis) {
    from[axis] = smoothDamp(from[axis], to[axis], velocity[axis], smoothTime, deltaTime);
  }
  return from;
}

Vec3 project(Vec3 v, Vec3 onto) {
  // Zero for a zero `onto`, so `projectOnPlane` with a zero normal returns its vector unchanged.
  const Vec3 direction = normalized(onto);
  return direction * dot(v, direction);
}

Vec3 projectOnPlane(Vec3 v, Vec3 normal) { return v - project(v, normal); }

// Adding 0.0f turns a dot product of -0 into +0; with a zero cross product, -0 would read as 180
// degrees.
float angleBetween(Vec3 a, Vec3 b) { return toDegrees(std::atan2(length(cross(a, b)), dot(a, b) + 0.0f)); }

float signedAngle(Vec3 from, Vec3 to, Vec3 axis) { return angleBetween(from, to) * signOf(dot(cross(from, to), axis)); }

}  // namespace kelvard
