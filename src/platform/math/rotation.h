#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/math/vector.h"

namespace kelvard {

/// Starts as no rotation. `a * b` applies b first; `q * v` turns a vector. The constructor takes w first.
using Quat = glm::quat;

/// Of unit length; an all-zero quaternion counts as no rotation.
Quat normalized(Quat q);
inline Quat inverted(Quat q) { return glm::conjugate(q); }

/// Degrees, applied Z, then X, then Y. A positive pitch (x) looks down, a positive yaw (y) turns right.
Quat fromEuler(Vec3 degrees);
inline Quat fromEuler(float x, float y, float z) { return fromEuler(Vec3(x, y, z)); }
/// Each angle in 0..360.
Vec3 toEuler(Quat q);

Quat rotationAbout(Vec3 axis, float degrees);
/// Turns `kForward` onto `forward`. No rotation for a zero direction.
Quat lookRotation(Vec3 forward, Vec3 up = kUp);
Quat fromToRotation(Vec3 from, Vec3 to);

float angleBetween(Quat a, Quat b);
Quat lerp(Quat from, Quat to, float t);
Quat slerp(Quat from, Quat to, float t);
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
/// Turns the direction and interpolates the length.
Vec3 slerp(Vec3 from, Vec3 to, float t);

}  // namespace kelvard
