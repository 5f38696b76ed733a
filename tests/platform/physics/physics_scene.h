/*
 * Shared pieces for physics tests: a floor to build worlds on, a component that logs contacts as
 * lines of text, tiled meshes and a matcher for positions. A test adds TouchLog to an object, runs
 * frames and compares the lines in order.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "fixtures/test_world.h"
#include "platform/content/model.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/type.h"

namespace kelvard {

// The box is 1 thick and centred at -0.5, so its top is at y = 0. The line break at the end lets
// more objects be appended.
inline const std::string kFloor =
    "Floor: {position: [0, -0.5, 0], components: {BoxCollider: {size: [1000, 1, 1000]}}}\n";

/// Writes down the contact calls that its object gets.
class TouchLog final : public Component {
 public:
  std::vector<std::string> lines;
  Collision lastImpact;

 private:
  void onCollisionEnter(const Collision& hit) override {
    lines.push_back("hit " + hit.object().name());
    // Kept from the latest hit only; leaving does not clear it.
    lastImpact = hit;
  }
  void onCollisionExit(const Collision& hit) override { lines.push_back("left " + hit.object().name()); }
  void onTriggerEnter(Collider& other) override { lines.push_back("enter " + other.object().name()); }
  void onTriggerExit(Collider& other) override { lines.push_back("exit " + other.object().name()); }
};

/// Adds a parallelogram of `cells` by `cells` tiles that faces along cross(u, v).
inline void addTiles(Mesh& mesh, Vec3 corner, Vec3 u, Vec3 v, int cells) {
  const auto count = static_cast<float>(cells);
  for (int tile = 0; tile < cells * cells; ++tile) {
    const Vec3 a =
        corner + u * (static_cast<float>(tile % cells) / count) + v * (static_cast<float>(tile / cells) / count);
    // Two triangles per tile, both wound to face the same way. Corners are repeated and not
    // shared, so 60 cells give 3600 tiles and 21,600 vertices.
    for (const Vec3& point : {a, a + u / count, a + (u + v) / count, a, a + (u + v) / count, a + v / count}) {
      mesh.indices.push_back(static_cast<uint32_t>(mesh.vertices.size()));
      mesh.vertices.push_back({point});
    }
  }
}

inline SceneObject& addMeshObject(const Mesh& mesh) {
  return createObject("Mesh")->add<MeshCollider>([&](MeshCollider& collider) { collider.setMesh(mesh); })->object();
}

MATCHER_P2(IsNear, wanted, tolerance, fmt::format("is near ({}, {}, {})", wanted.x, wanted.y, wanted.z)) {
  *result_listener << fmt::format("which is ({}, {}, {})", arg.x, arg.y, arg.z);
  // Measures the straight distance, not each axis, and the tolerance itself still counts as near.
  return distance(arg, wanted) <= tolerance;
}

}  // namespace kelvard
