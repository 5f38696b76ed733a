#pragma once

#include <glm/glm.hpp>

#include "platform/math/scalar.h"

namespace kelvard {

/// Space is left-handed and in metres. Vectors start as zero, matrices as the identity.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

using glm::cross;
using glm::distance;
using glm::dot;
using glm::length;

inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Vec3 kForward{0, 0, 1};

inline float lengthSquared(Vec3 v) { return dot(v, v); }
inline Vec3 horizontal(Vec3 v) { return {v.x, 0, v.z}; }
inline bool isFinite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
/// Places and speeds that peers send are taken only within this many metres (or metres a second) of zero: the maps
/// span hundreds of metres, and far larger numbers would overflow the physics.
inline constexpr float kWorldLimit = 100'000;
inline bool isWithinWorld(Vec3 v) {
  return isFinite(v) && std::abs(v.x) < kWorldLimit && std::abs(v.y) < kWorldLimit && std::abs(v.z) < kWorldLimit;
}

/// Zero for a vector too short to have a direction.
inline Vec3 normalized(Vec3 v) {
  const float size = length(v);
  return size > 1e-5f ? v / size : Vec3();
}

inline Vec2 lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * clamp01(t); }
inline Vec3 lerp(Vec3 from, Vec3 to, float t) { return from + (to - from) * clamp01(t); }
Vec3 clampLength(Vec3 v, float maxLength);
Vec3 moveTowards(Vec3 from, Vec3 to, float maxStep);
Vec3 smoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime);

Vec3 project(Vec3 v, Vec3 onto);
Vec3 projectOnPlane(Vec3 v, Vec3 normal);

/// 0..180 degrees.
float angleBetween(Vec3 a, Vec3 b);
/// -180..180 degrees; about `kUp`, positive turns right.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);

struct Ray {
  Vec3 origin;
  Vec3 direction;

  Vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace kelvard
