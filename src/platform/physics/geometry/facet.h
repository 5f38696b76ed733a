#pragma once

#include <optional>

#include "platform/physics/geometry/rigid_pose.h"

// Distances and sweeps in closed form. Bullet's iterative ones are some millimetres off and tilt their normals at the
// seams of a mesh, which a player feels as a snag.

namespace kelvard {

/// Every point within `radius` of a line segment; a sphere if the ends are the same.
struct CapsuleVolume {
  Vec3 end1, end2;
  float radius = 0;

  Vec3 center() const { return (end1 + end2) * 0.5f; }
  CapsuleVolume moved(Vec3 offset) const { return {end1 + offset, end2 + offset, radius}; }
  Bounds bounds() const { return grown({glm::min(end1, end2), glm::max(end1, end2)}, radius); }
};

/// A convex piece of a collider's surface: a triangle or, if it has a radius, a capsule from `a` to `b`.
struct Facet {
  Vec3 a, b, c;
  Vec3 normal;  // zero for a capsule
  float radius = 0;

  static Facet triangle(Vec3 a, Vec3 b, Vec3 c);
  static Facet capsule(const CapsuleVolume& volume) {
    return {volume.end1, volume.end2, volume.end2, {}, volume.radius};
  }

  bool isRound() const { return radius > 0; }
  Bounds bounds() const { return grown({glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))}, radius); }
};

/// A point of a surface, the direction away from it, and how far off the other thing is or has come.
struct SurfacePoint {
  float distance = 0;
  Vec3 point;
  Vec3 normal;
};

/// The facet's point that is nearest to the capsule. The distance is negative where they overlap.
SurfacePoint nearestOn(const Facet& facet, const CapsuleVolume& capsule);

/// Where the capsule, moving along a unit direction, first presses into the facet. One that overlaps it already is
/// stopped at once if it moves further in, and is free to leave.
std::optional<SurfacePoint> sweepAgainst(const Facet& facet, const CapsuleVolume& capsule, Vec3 direction,
                                         float maxDistance);

/// Where a ray meets the front of a triangle, in lengths of its direction.
std::optional<float> rayMeetsTriangle(const Ray& ray, Vec3 a, Vec3 b, Vec3 c);

}  // namespace kelvard
