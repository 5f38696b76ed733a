/*
 * Builds boxes, capsules, spheres and convex hulls, and answers containment, ray and facet queries
 * on them. Points and rays are in the shape's own space; only the collected facets are moved by a
 * pose. The factory functions put sizes in order first, and the classes rely on that. The common
 * base builds the Bullet counterpart through makeForBullet() on first request and then keeps it.
 */
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <LinearMath/btConvexHullComputer.h>

#include "platform/physics/geometry/bullet_math.h"
#include "platform/physics/geometry/collision_shape.h"

namespace kelvard {
namespace {

// Keeps flat boxes from losing their volume and capsules from having no radius, since a facet
// without a radius counts as a triangle.
constexpr float kThinnest = 1e-3f;  // metres

class ConvexShape : public CollisionShape {
 public:
  btCollisionShape& forBullet() final {
    if (!forBullet_) forBullet_ = makeForBullet();
    return *forBullet_;
  }

 protected:
  using CollisionShape::CollisionShape;
  virtual std::unique_ptr<btCollisionShape> makeForBullet() const = 0;

 private:
  std::unique_ptr<btCollisionShape> forBullet_;
};

class BoxShape final : public ConvexShape {
 public:
  explicit BoxShape(Vec3 half) : ConvexShape({-half, half}) {}

  bool contains(Vec3 point) const override { return bounds().contains(point); }

  // Clips the ray against the three pairs of opposite sides: it is in the box from the last entry
  // to the first exit. With half size 1, a ray from x = -3 along +x enters at 2 and leaves at 4,
  // so it hits at 2 with normal -x.
  std::optional<SurfacePoint> raycast(const Ray& ray, float maxDistance) const override {
    SurfacePoint entry{-kInfinity};
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
      const float heading = signOf(ray.direction[axis]);
      // The lower limit keeps this finite for a ray parallel to the sides; infinity times a gap of
      // zero would be NaN.
      const float slowness = 1 / std::max(std::abs(ray.direction[axis]), 1e-20f);
      const float near = (-bounds().max[axis] - ray.origin[axis] * heading) * slowness;
      exit = std::min(exit, (bounds().max[axis] - ray.origin[axis] * heading) * slowness);
      if (near <= entry.distance) continue;
      entry = {near};
      entry.normal[axis] = -heading;
    }
    // A negative entry means that the ray starts inside or that the box lies behind it. An entry
    // after the exit means a miss, or a box beyond maxDistance.
    if (entry.distance < 0 || entry.distance > exit) return {};
    entry.point = ray.at(entry.distance);
    return entry;
  }

  void collectFacets(const RigidPose& pose, const Bounds&, std::vector<Facet>& facets) const override {
    const glm::mat3 axes = glm::mat3_cast(pose.rotation);
    const auto halfEdge = [&](int axis) { return axes[axis % 3] * bounds().max[axis % 3]; };
    for (int axis = 0; axis < 3; ++axis) {
      for (const float side : {-1.0f, 1.0f}) {
        const Vec3 middle = pose.position + halfEdge(axis) * side;
        // Only u changes with the side, which turns the winding round, so that it agrees with the
        // outward normal on both sides. The test for lying over a facet depends on that.
        const Vec3 u = halfEdge(axis + 1) * side;
        const Vec3 v = halfEdge(axis + 2);
        facets.push_back({middle - u - v, middle + u - v, middle + u + v, axes[axis] * side});
        facets.push_back({middle - u - v, middle + u + v, middle - u + v, axes[axis] * side});
      }
    }
  }

 private:
  std::unique_ptr<btCollisionShape> makeForBullet() const override {
    return std::make_unique<btBoxShape>(toBullet(bounds().max));
  }
};

class CapsuleShape final : public ConvexShape {
 public:
  explicit CapsuleShape(const CapsuleVolume& volume) : ConvexShape(volume.bounds()), volume_(volume) {}

  // The point is passed as a capsule of no length and no radius, so its gap to the surface is
  // negative just when it is inside.
  bool contains(Vec3 point) const override { return nearestOn(Facet::capsule(volume_), {point, point}).distance < 0; }

  std::optional<SurfacePoint> raycast(const Ray& ray, float maxDistance) const override {
    // Without this, a ray that starts inside and heads further in would be reported as a hit at
    // distance 0.
    if (contains(ray.origin)) return {};
    return sweepAgainst(Facet::capsule(volume_), {ray.origin, ray.origin}, ray.direction, maxDistance);
  }

  void collectFacets(const RigidPose& pose, const Bounds&, std::vector<Facet>& facets) const override {
    facets.push_back(Facet::capsule(*asCapsule(pose)));
  }

  std::optional<CapsuleVolume> asCapsule(const RigidPose& pose) const override {
    return CapsuleVolume{pose * volume_.end1, pose * volume_.end2, volume_.radius};
  }

 private:
  std::unique_ptr<btCollisionShape> makeForBullet() const override {
    const Vec3 shaft = volume_.end2 - volume_.end1;
    // The shaft lies along one axis at most, as makeCapsuleShape() sets a single component. Bullet
    // wants its length without the round ends; with no shaft left, a sphere remains.
    if (shaft.x > 0) return std::make_unique<btCapsuleShapeX>(volume_.radius, shaft.x);
    if (shaft.y > 0) return std::make_unique<btCapsuleShape>(volume_.radius, shaft.y);
    if (shaft.z > 0) return std::make_unique<btCapsuleShapeZ>(volume_.radius, shaft.z);
    return std::make_unique<btSphereShape>(volume_.radius);
  }

  CapsuleVolume volume_;
};

class HullShape final : public ConvexShape {
 public:
  HullShape(const Bounds& bounds, std::vector<Vec3> corners, std::vector<Facet> faces)
      : ConvexShape(bounds), corners_(std::move(corners)), faces_(std::move(faces)) {}

  bool contains(Vec3 point) const override {
    const auto isBehind = [&](const Facet& face) { return dot(point - face.a, face.normal) <= 0; };
    // The box check is cheap, and it also keeps a hull without faces, for which all_of() is true,
    // from containing every point.
    return bounds().contains(point) && std::all_of(faces_.begin(), faces_.end(), isBehind);
  }

  std::optional<SurfacePoint> raycast(const Ray& ray, float maxDistance) const override {
    for (const Facet& face : faces_) {
      const std::optional<float> way = rayMeetsTriangle(ray, face.a, face.b, face.c);
      // The first hit will do: a ray enters a convex body through its front once, and faces seen
      // from behind are not met.
      if (way && *way <= maxDistance) return SurfacePoint{*way, ray.at(*way), face.normal};
    }
    return {};
  }

  void collectFacets(const RigidPose& pose, const Bounds&, std::vector<Facet>& facets) const override {
    for (const Facet& face : faces_) {
      facets.push_back({pose * face.a, pose * face.b, pose * face.c, pose.rotation * face.normal});
    }
  }

 private:
  std::unique_ptr<btCollisionShape> makeForBullet() const override {
    auto hull = std::make_unique<btConvexHullShape>();
    // Bullet adds the margin around the points, so a small one keeps the hull close to the faces
    // that rays and sweeps use.
    hull->setMargin(0.01f);
    // False puts off the bounds, which are then worked out once after the last corner; without
    // that call they would not cover the points.
    for (const Vec3& corner : corners_) hull->addPoint(toBullet(corner), false);
    hull->recalcLocalAabb();
    return hull;
  }

  std::vector<Vec3> corners_;
  std::vector<Facet> faces_;
};

// Splits each face into triangles around its first corner. A face 0-1-2-3 skips edge 0-1, makes
// (0, 1, 2) and (0, 2, 3) from the next two edges, and stops at the edge that returns to 0.
std::vector<Facet> fanOutFaces(const btConvexHullComputer& hull, std::span<const Vec3> corners) {
  std::vector<Facet> faces;
  for (int face = 0; face < hull.faces.size(); ++face) {
    const btConvexHullComputer::Edge* edge = &hull.edges[hull.faces[face]];
    const int hub = edge->getSourceVertex();
    for (edge = edge->getNextEdgeOfFace(); edge->getTargetVertex() != hub; edge = edge->getNextEdgeOfFace()) {
      faces.push_back(
          Facet::triangle(corners[hub], corners[edge->getSourceVertex()], corners[edge->getTargetVertex()]));
    }
  }
  return faces;
}

}  // namespace

CollisionShape::~CollisionShape() = default;

std::unique_ptr<CollisionShape> makeBoxShape(Vec3 size) {
  // Negative sizes count as positive and thin ones are thickened: (2, 0, -4) gives half sizes 1,
  // 0.0005 and 2.
  return std::make_unique<BoxShape>(glm::max(glm::abs(size), kThinnest) * 0.5f);
}

std::unique_ptr<CollisionShape> makeCapsuleShape(float radius, float height, int axis) {
  Vec3 end;
  // The height includes both round ends, so radius 0.5 and height 2 put the ends at -0.5 and 0.5.
  // A height below twice the radius gives a sphere.
  end[axis] = std::max(height / 2 - radius, 0.0f);
  return std::make_unique<CapsuleShape>(CapsuleVolume{-end, end, std::max(radius, kThinnest)});
}

std::unique_ptr<CollisionShape> makeHullShape(std::span<const Vec3> points) {
  btConvexHullComputer hull;
  // There must be at least one point, since the first is read unchecked. The two zeros ask for a
  // hull that is not shrunk.
  hull.compute(&points.front().x, sizeof(Vec3), static_cast<int>(points.size()), 0, 0);
  Bounds bounds;
  std::vector<Vec3> corners;
  // The corners keep the order of the computed vertices, because the edges refer to them by index.
  for (int i = 0; i < hull.vertices.size(); ++i) bounds.include(corners.emplace_back(fromBullet(hull.vertices[i])));
  std::vector<Facet> faces = fanOutFaces(hull, corners);
  return std::make_unique<HullShape>(bounds, std::move(corners), std::move(faces));
}

}  // namespace kelvard
