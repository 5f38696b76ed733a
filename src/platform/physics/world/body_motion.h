#pragma once

#include "platform/math/vector.h"

namespace kelvard {

/// How a body moves and how it answers to an impulse, all in world space.
struct BodyMotion {
  Vec3 center;  // of mass
  Vec3 linear;
  Vec3 angular;
  float inverseMass = 0;
  glm::mat3 inverseInertia{0};

  Vec3 velocityAt(Vec3 point) const { return linear + cross(angular, point - center); }

  void applyImpulse(Vec3 impulse, Vec3 point) {
    linear += impulse * inverseMass;
    angular += inverseInertia * cross(point - center, impulse);
  }

  /// The speed that a point gains along a direction from a unit impulse along it.
  float yieldAlong(Vec3 direction, Vec3 point) const {
    const Vec3 lever = cross(point - center, direction);
    return inverseMass + dot(lever, inverseInertia * lever);
  }
};

}  // namespace kelvard
