/*
 * Turns a mesh asset into a triangle tree that colliders can share, and pairs it with a scale to
 * make a collision shape. The tree holds unscaled points, so a query is divided by the scale on
 * its way in and the results are scaled on their way out. Bullet's tree finds candidate triangles,
 * and a visitor passes them on to this code. An empty mesh has no tree, and since the shape's
 * queries use the tree unchecked, they need a mesh that is not empty.
 */
#include "platform/physics/geometry/collision_mesh.h"

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>

#include "platform/content/content.h"
#include "platform/physics/geometry/bullet_math.h"

namespace kelvard {
namespace {

template <class Visit>
class TriangleVisitor final : public btTriangleCallback {
 public:
  explicit TriangleVisitor(Visit visit) : visit_(visit) {}
  void processTriangle(btVector3* corners, int, int) override {
    visit_(fromBullet(corners[0]), fromBullet(corners[1]), fromBullet(corners[2]));
  }

 private:
  Visit visit_;
};

Bounds scaled(const Bounds& box, Vec3 scale) {
  // A negative scale swaps the corners, so they are sorted again: -1 to 3 at scale -2 gives 2 and
  // -6, hence -6 to 2.
  return {glm::min(box.min * scale, box.max * scale), glm::max(box.min * scale, box.max * scale)};
}

class MeshShape final : public CollisionShape {
 public:
  MeshShape(Asset<CollisionMesh> mesh, Vec3 scale)
      : CollisionShape(scaled(mesh->bounds(), scale)), mesh_(std::move(mesh)), scale_(scale) {}

  bool isSolid() const override { return false; }
  bool contains(Vec3) const override { return false; }

  std::optional<SurfacePoint> raycast(const Ray& ray, float maxDistance) const override {
    // The direction is divided as well and not normalized again, so distances along it stay real
    // ones. At scale 2, a ray from 10 towards a face at 2 becomes 5 towards 1 in steps of 0.5, and
    // still takes 8.
    const Ray unscaled{ray.origin / scale_, ray.direction / scale_};
    // Nothing of the shape lies beyond its centre plus half its diagonal, which gives the tree a
    // finite segment even for an endless ray.
    float nearest = std::min(maxDistance, distance(ray.origin, bounds().center()) + length(bounds().size()) / 2);
    std::optional<Vec3> area;
    TriangleVisitor visitor([&](Vec3 a, Vec3 b, Vec3 c) {
      const std::optional<float> way = rayMeetsTriangle(unscaled, a, b, c);
      if (!way || *way > nearest) return;
      nearest = *way;
      area = cross(b - a, c - a);
    });
    mesh_->tree().performRaycast(&visitor, toBullet(unscaled.origin), toBullet(unscaled.at(nearest + 0.01f)));
    if (!area) return {};
    // Dividing by the scale keeps the normal upright on a stretched face: (1, 1, 0) at scale (2,
    // 1, 1) leans to (0.5, 1, 0).
    return SurfacePoint{nearest, ray.at(nearest), glm::normalize(*area / scale_)};
  }

  void collectFacets(const RigidPose& pose, const Bounds& region, std::vector<Facet>& facets) const override {
    const bool mirrored = scale_.x * scale_.y * scale_.z < 0;
    TriangleVisitor visitor([&](Vec3 a, Vec3 b, Vec3 c) {
      // Mirroring reverses the winding, and without the swap the normals would point inwards.
      if (mirrored) std::swap(b, c);
      facets.push_back(Facet::triangle(pose * (a * scale_), pose * (b * scale_), pose * (c * scale_)));
    });
    const Bounds unscaled = scaled(pose.inverse() * region, 1.0f / scale_);
    mesh_->tree().processAllTriangles(&visitor, toBullet(unscaled.min), toBullet(unscaled.max));
  }

  btCollisionShape& forBullet() override {
    if (!forBullet_) forBullet_ = std::make_unique<btScaledBvhTriangleMeshShape>(&mesh_->tree(), toBullet(scale_));
    return *forBullet_;
  }

  btCollisionShape& convexForBullet() override {
    if (!hull_) hull_ = makeHullShape(mesh_->scaledPoints(scale_));
    return hull_->forBullet();
  }

 private:
  // Also keeps alive the tree that forBullet_ points into, so it is declared first and destroyed
  // last.
  Asset<CollisionMesh> mesh_;
  Vec3 scale_;
  std::unique_ptr<btScaledBvhTriangleMeshShape> forBullet_;
  std::unique_ptr<CollisionShape> hull_;
};

}  // namespace

Asset<CollisionMesh> CollisionMesh::load(const AssetSource& source) {
  const Asset<Mesh> mesh = source.content.asset<Mesh>(source.name);
  return mesh ? std::make_shared<CollisionMesh>(*mesh) : nullptr;
}

CollisionMesh::CollisionMesh(const Mesh& mesh) : indices_(mesh.indices.begin(), mesh.indices.end()) {
  for (const Vertex& vertex : mesh.vertices) bounds_.include(points_.emplace_back(vertex.position));
  if (indices_.size() < 3) return;
  // Bullet keeps pointers into both vectors and copies neither, so they must not change from here
  // on.
  triangles_ = std::make_unique<btTriangleIndexVertexArray>(static_cast<int>(indices_.size() / 3), indices_.data(),
                                                            3 * sizeof(int), static_cast<int>(points_.size()),
                                                            &points_.front().x, sizeof(Vec3));
  tree_ = std::make_unique<btBvhTriangleMeshShape>(triangles_.get(), true);
}

CollisionMesh::~CollisionMesh() = default;

std::vector<Vec3> CollisionMesh::scaledPoints(Vec3 scale) const {
  std::vector<Vec3> points = points_;
  for (Vec3& point : points) point *= scale;
  return points;
}

std::unique_ptr<CollisionShape> makeMeshShape(Asset<CollisionMesh> mesh, Vec3 scale) {
  return std::make_unique<MeshShape>(std::move(mesh), scale);
}

}  // namespace kelvard
