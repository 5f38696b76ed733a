#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/physics/geometry/facet.h"

class btCollisionShape;

namespace kelvard {

inline const Bounds kEverywhere{Vec3(-1e6f), Vec3(1e6f)};

/// The geometry of one collider, around its own centre and at its real size.
class CollisionShape {
 public:
  virtual ~CollisionShape();

  const Bounds& bounds() const { return bounds_; }
  /// False for a mesh, which is a mere surface.
  virtual bool isSolid() const { return true; }
  virtual bool contains(Vec3 point) const = 0;
  /// Nothing for a ray that starts inside.
  virtual std::optional<SurfacePoint> raycast(const Ray& ray, float maxDistance) const = 0;
  /// Adds at least the facets that reach into a region of the world, as they lie when the shape is at `pose`.
  virtual void collectFacets(const RigidPose& pose, const Bounds& region, std::vector<Facet>& facets) const = 0;
  /// Set for a sphere or a capsule.
  virtual std::optional<CapsuleVolume> asCapsule(const RigidPose&) const { return {}; }

  /// Made on first use: most colliders never meet a moving body.
  virtual btCollisionShape& forBullet() = 0;
  /// What stands for it as a part of a moving body, which has to be convex.
  virtual btCollisionShape& convexForBullet() { return forBullet(); }

 protected:
  explicit CollisionShape(const Bounds& bounds) : bounds_(bounds) {}

 private:
  Bounds bounds_;
};

std::unique_ptr<CollisionShape> makeBoxShape(Vec3 size);
/// `axis` is 0, 1 or 2; `height` is from tip to tip, and at 0 gives a sphere.
std::unique_ptr<CollisionShape> makeCapsuleShape(float radius, float height, int axis);
std::unique_ptr<CollisionShape> makeHullShape(std::span<const Vec3> points);

}  // namespace kelvard
