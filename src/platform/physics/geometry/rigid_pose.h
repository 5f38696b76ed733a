/*
 * Carries points, boxes and other poses through a position and rotation, and provides the box
 * arithmetic for broad searches.
 */
#pragma once

#include "platform/math/bounds.h"
#include "platform/math/rotation.h"

namespace kelvard {

/// A position and a rotation, without scale.
struct RigidPose {
  Vec3 position;
  Quat rotation;

  Vec3 operator*(Vec3 point) const { return position + rotation * point; }
  // The inner pose applies first, then this one.
  RigidPose operator*(const RigidPose& inner) const { return {*this * inner.position, rotation * inner.rotation}; }
  /// The box around the turned one.
  Bounds operator*(const Bounds& box) const {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const Vec3 half = box.size() * 0.5f;
    // Each turned half edge adds its absolute share per axis: a square of half size 1, turned by
    // 45 degrees, reaches about 1.41.
    const Vec3 reach = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
    const Vec3 center = position + axes * box.center();
    return {center - reach, center + reach};
  }
  // The position has to be turned back too, because a pose turns first and shifts afterwards.
  RigidPose inverse() const { return {inverted(rotation) * -position, inverted(rotation)}; }
  bool operator==(const RigidPose&) const = default;
};

inline Bounds grown(const Bounds& box, float margin) { return {box.min - margin, box.max + margin}; }

/// All that the box covers on its way.
inline Bounds swept(const Bounds& box, Vec3 offset) {
  return {glm::min(box.min, box.min + offset), glm::max(box.max, box.max + offset)};
}

inline bool boxesMeet(const Bounds& a, const Bounds& b) {
  // Boxes that merely touch count as meeting.
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

}  // namespace kelvard
