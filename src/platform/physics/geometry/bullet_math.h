/*
 * Converts vectors and rigid poses between the engine's types and Bullet's, component by
 * component.
 */
#pragma once

#include <LinearMath/btTransform.h>

#include "platform/physics/geometry/rigid_pose.h"

// Bullet's arithmetic has no handedness, so values pass unchanged.

namespace kelvard {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

inline btTransform toBullet(const RigidPose& pose) {
  const Quat q = pose.rotation;
  // Bullet's quaternion takes w last and Quat takes it first, so the order changes here and in the
  // way back.
  return btTransform(btQuaternion(q.x, q.y, q.z, q.w), toBullet(pose.position));
}

inline RigidPose fromBullet(const btTransform& transform) {
  const btQuaternion q = transform.getRotation();
  return {fromBullet(transform.getOrigin()), Quat(q.w(), q.x(), q.y(), q.z())};
}

}  // namespace kelvard
