/*
 * Answers questions about places and paths from the world's mesh, fetched anew for each call so
 * that gates are up to date.
 */
#include "platform/navigation/navigation.h"

#include "platform/navigation/world/nav_world.h"

namespace kelvard {

Navigation::Navigation() : world_(std::make_unique<NavWorld>()) {}
Navigation::~Navigation() = default;

Navigation& navigation() {
  static Static<Navigation> service;
  return *service;
}

bool Navigation::hasMesh() const { return world_->mesh() != nullptr; }

std::optional<Vec3> Navigation::nearestPoint(Vec3 position, float maxDistance) const {
  constexpr float kFarthest = 1000;
  const NavMesh* mesh = world_->mesh();
  // The search covers a box, so the true distance is tested afterwards: for a limit of 1, a point
  // 0.9 away along both x and z is in the box but 1.27 away, and is refused.
  const auto place = mesh ? mesh->nearest(position, Vec3(std::min(maxDistance, kFarthest))) : std::nullopt;
  return place && distance(place->point, position) <= maxDistance ? std::optional(place->point) : std::nullopt;
}

NavPath Navigation::findPath(Vec3 from, Vec3 to) const {
  const NavMesh* mesh = world_->mesh();
  const auto start = mesh ? mesh->placeUnder(from) : std::nullopt;
  // Without a start there is no goal either, so one test covers both.
  const auto goal = start ? mesh->placeFor(to) : std::nullopt;
  if (!goal) return {};
  const NavRoute route = mesh->findRoute(*start, *goal);
  return {mesh->cornersOf(route, start->point), route.complete};
}

void Navigation::advance() { world_->advance(); }

}  // namespace kelvard
