/*
 * Gathers what a navigation mesh depends on as plain values: rules from the surface, triangles
 * from the scenery's colliders and gates from carving obstacles. `around` searches the whole tree
 * from its root, and `isScenery` decides which colliders count. The result holds no references
 * into the scene, so the mesh can be built from it on other threads. `fingerprint` reduces it to
 * one number, which the built mesh carries.
 */
#include "platform/navigation/mesh/nav_geometry.h"

#include "platform/navigation/nav_agent.h"
#include "platform/navigation/nav_obstacle.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/geometry/collision_shape.h"
#include "platform/physics/rigid_body.h"

namespace kelvard {
namespace {

/// Raise it when the same geometry would give another mesh.
constexpr uint64_t kBuilderVersion = 1;

bool isScenery(const Collider& collider, const NavSurface& surface) {
  if (!collider.isEnabled() || collider.isTrigger() || !surface.layers.has(collider.object().layer())) return false;
  const auto holdsIt = [&](const Ref<SceneObject>& left) { return left && collider.object().isInside(*left); };
  // Colliders beneath something that can move are left out, as the mesh would keep their shape
  // where they no longer stand. Obstacles come in as gates instead.
  return !collider.inParents<RigidBody>() && !collider.inParents<CharacterController>() &&
         !collider.inParents<NavAgent>() && !collider.inParents<NavObstacle>() &&
         std::none_of(surface.leaveOut.begin(), surface.leaveOut.end(), holdsIt);
}

/// A round collider counts as the box around it.
void addTriangles(NavGeometry& geometry, const Collider& collider) {
  std::unique_ptr<CollisionShape> shape = collider.makeShape();
  if (!shape) return;
  if (shape->asCapsule({})) shape = makeBoxShape(shape->bounds().size());
  std::vector<Facet> facets;
  const RigidPose pose{collider.object().pointToWorld(collider.center()), collider.shapeRotation()};
  shape->collectFacets(pose, geometry.rules.region, facets);
  for (const Facet& facet : facets) geometry.triangles.push_back({facet.a, facet.b, facet.c});
}

// The outline is widened by the agent's radius because walkable ground is where an agent's centre
// may be: a box 2 wide with radius 0.5 closes 1.5 to each side of its middle.
NavGeometry::Gate gateOf(const NavObstacle& obstacle, const NavSurface& surface) {
  const SceneObject& object = obstacle.object();
  const Vec3 middle = object.pointToWorld(obstacle.center);
  // A mirrored object has a negative scale, which would turn the box inside out.
  const Vec3 half = glm::abs(obstacle.size * object.scale()) / 2.0f;
  const Vec3 across = object.right() * (half.x + surface.agentRadius);
  const Vec3 along = object.forward() * (half.z + surface.agentRadius);
  return {{middle - across - along, middle + across - along, middle + across + along, middle - across + along},
          middle.y - half.y - surface.stepHeight,
          middle.y + half.y};
}

template <class Plain>
uint64_t hashOf(std::span<const Plain> values) {
  // Hashes raw bytes, so `Plain` must have no padding and no pointers: either could differ between
  // equal values.
  return std::hash<std::string_view>()({reinterpret_cast<const char*>(values.data()), values.size_bytes()});
}

}  // namespace

NavGeometry NavGeometry::around(const NavSurface& surface) {
  const Vec3 middle = surface.object().position();
  NavGeometry geometry{{{middle - surface.size / 2.0f, middle + surface.size / 2.0f},
                        surface.cellSize,
                        surface.agentRadius,
                        surface.agentHeight,
                        surface.stepHeight,
                        surface.maxSlope}};
  const SceneObject& scene = surface.object().root();
  for (const auto& collider : scene.allInChildren<Collider>()) {
    if (isScenery(*collider, surface)) addTriangles(geometry, *collider);
  }
  // Inactive ones count too, so switching an obstacle on or off leaves the gates and the
  // fingerprint as they were.
  for (const auto& obstacle : scene.allInChildren<NavObstacle>(Inactive::Include)) {
    if (obstacle->carve) geometry.gates.push_back(gateOf(*obstacle, surface));
  }
  return geometry;
}

uint64_t NavGeometry::fingerprint() const {
  // The order of triangles and gates counts, as well as their values.
  const uint64_t parts[] = {kBuilderVersion, hashOf(std::span(&rules, 1)), hashOf(std::span(triangles)),
                            hashOf(std::span(gates))};
  return hashOf(std::span<const uint64_t>(parts));
}

}  // namespace kelvard
