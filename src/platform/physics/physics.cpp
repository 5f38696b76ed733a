/*
 * Answers ray, sweep and overlap queries, and passes steps on to the physics world. A query takes
 * candidates from the collider index, drops those that fail the filter, and asks the remaining
 * ones for an exact result. Visitors of a ray also return how far they still need to look. Lists
 * are sorted before they are returned, hits by distance and overlaps by proxy id.
 */
#include "platform/physics/physics.h"

#include "platform/content/settings.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/world/physics_world.h"

namespace kelvard {
namespace {

// Keeps the swept box finite: an infinite distance times a zero component of the heading would be
// NaN.
constexpr float kLongestSweep = 10000;  // metres

Hit hitOn(const ColliderProxy& collider, const SurfacePoint& place) {
  return {collider.collider(), place.point, place.normal, place.distance};
}

std::vector<Hit> nearestFirst(std::vector<Hit> hits) {
  // Hits at the same distance stay in the order in which they were found.
  std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
  return hits;
}

/// Nothing if it has no start or no direction.
std::optional<Ray> unitRay(Vec3 origin, Vec3 direction) {
  const Ray ray{origin, normalized(direction)};
  // NaN and infinite values are turned away here too, so the index gets only rays with a usable
  // start and heading.
  return isFinite(origin) && isFinite(ray.direction) && ray.direction != Vec3() ? std::optional(ray) : std::nullopt;
}

template <class Visit>
void visitIn(ColliderIndex& colliders, const Bounds& region, const QueryFilter& filter, Visit&& visit) {
  colliders.visitIn(region, ColliderIndex::treesFor(filter), [&](ColliderProxy& collider) {
    // The choice of trees is only a first selection; each collider still has to pass the whole
    // filter.
    if (collider.passes(filter)) visit(collider);
  });
}

}  // namespace

Physics::Physics() : world_(std::make_unique<PhysicsWorld>()) {}
Physics::~Physics() = default;

Physics& physics() {
  static Static<Physics> service;
  return *service;
}

std::optional<Hit> Physics::raycast(Vec3 origin, Vec3 direction, float distance, const QueryFilter& filter) {
  const std::optional<Ray> ray = unitRay(origin, direction);
  if (!ray) return {};
  const ColliderProxy* nearest = nullptr;
  // Starts at the full distance and moves closer with each hit. After a hit at 40 of 100, the
  // other colliders are asked only up to 40.
  SurfacePoint place{distance};
  world_->colliders().visitAlong(*ray, distance, ColliderIndex::treesFor(filter), [&](ColliderProxy& collider) {
    if (const auto met = collider.passes(filter) ? collider.raycast(*ray, place.distance) : std::nullopt) {
      nearest = &collider;
      place = *met;
    }
    return place.distance;
  });
  return nearest ? std::optional(hitOn(*nearest, place)) : std::nullopt;
}

std::vector<Hit> Physics::raycastAll(Vec3 origin, Vec3 direction, float distance, const QueryFilter& filter) {
  const std::optional<Ray> ray = unitRay(origin, direction);
  if (!ray) return {};
  std::vector<Hit> hits;
  world_->colliders().visitAlong(*ray, distance, ColliderIndex::treesFor(filter), [&](ColliderProxy& collider) {
    const auto met = collider.passes(filter) ? collider.raycast(*ray, distance) : std::nullopt;
    if (met) hits.push_back(hitOn(collider, *met));
    // Stays at the full distance, since a hit must not hide the colliders behind it.
    return distance;
  });
  return nearestFirst(std::move(hits));
}

std::optional<Hit> Physics::raycastFirst(Vec3 origin, Vec3 direction, float distance,
                                         const std::function<bool(const Hit&)>& accepts, const QueryFilter& filter) {
  const std::optional<Ray> ray = unitRay(origin, direction);
  if (!ray) return {};
  std::optional<Hit> first;
  world_->colliders().visitAlong(*ray, distance, ColliderIndex::treesFor(filter), [&](ColliderProxy& collider) {
    const float reach = first ? first->distance : distance;
    const auto met = collider.passes(filter) ? collider.raycast(*ray, reach) : std::nullopt;
    // Of two at the same distance, the one met first, as the stable order of all hits would have it.
    if (met && (!first || met->distance < first->distance)) {
      // `accepts` is asked only about hits nearer than the best one so far, and not strictly from
      // near to far, so it may approve a hit that a nearer one then replaces. A refused hit
      // shortens nothing: after a refusal at 5 and an approval at 9, the search goes on up to 9.
      if (Hit hit = hitOn(collider, *met); accepts(hit)) first = std::move(hit);
    }
    return first ? first->distance : distance;
  });
  return first;
}

std::optional<Hit> Physics::linecast(Vec3 from, Vec3 to, const QueryFilter& filter) {
  // Two equal points give no direction, and so no hit.
  return raycast(from, to - from, distance(from, to), filter);
}

std::optional<Hit> Physics::sphereCast(Vec3 origin, float radius, Vec3 direction, float distance,
                                       const QueryFilter& filter) {
  // A capsule whose ends coincide is a sphere.
  return capsuleCast(origin, origin, radius, direction, distance, filter);
}

std::vector<Hit> Physics::sphereCastAll(Vec3 origin, float radius, Vec3 direction, float distance,
                                        const QueryFilter& filter) {
  const CapsuleVolume sphere{origin, origin, radius};
  const Vec3 heading = normalized(direction);
  const float reach = std::min(distance, kLongestSweep);
  std::vector<Hit> hits;
  visitIn(world_->colliders(), swept(sphere.bounds(), heading * reach), filter, [&](ColliderProxy& collider) {
    const auto met =
        collider.overlaps(sphere) ? SurfacePoint{0, origin, -heading} : collider.sweep(sphere, heading, reach);
    if (met) hits.push_back(hitOn(collider, *met));
  });
  return nearestFirst(std::move(hits));
}

std::optional<Hit> Physics::capsuleCast(Vec3 end1, Vec3 end2, float radius, Vec3 direction, float distance,
                                        const QueryFilter& filter) {
  const CapsuleVolume capsule{end1, end2, radius};
  const Vec3 heading = normalized(direction);
  const float reach = std::min(distance, kLongestSweep);
  std::optional<Hit> first;
  visitIn(world_->colliders(), swept(capsule.bounds(), heading * reach), filter, [&](ColliderProxy& collider) {
    // The region stays as it was, but each hit shortens the sweep for the colliders still to come.
    if (const auto met = collider.sweep(capsule, heading, first ? first->distance : reach))
      first = hitOn(collider, *met);
  });
  return first;
}

std::vector<Ref<Collider>> Physics::overlapSphere(Vec3 center, float radius, const QueryFilter& filter) {
  return overlapCapsule(center, center, radius, filter);
}

std::vector<Ref<Collider>> Physics::overlapCapsule(Vec3 end1, Vec3 end2, float radius, const QueryFilter& filter) {
  const CapsuleVolume capsule{end1, end2, radius};
  std::vector<Ref<Collider>> found;
  visitIn(world_->colliders(), capsule.bounds(), filter, [&](ColliderProxy& collider) {
    if (collider.overlaps(capsule)) found.emplace_back(collider.collider());
  });
  // Sorting by id makes the order independent of how the index walks its trees. The proxies exist
  // here, as the colliders were just found through them.
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a->proxy()->id() < b->proxy()->id(); });
  return found;
}

void Physics::ignoreCollision(Collider& first, Collider& second, bool ignore) {
  const auto note = [&](Collider& one, Collider& other) {
    // Removes the old entry before a new one is added, so repeated calls leave no duplicates, and
    // clears out references to colliders that are gone. With `ignore` false, the removal is all
    // that is needed.
    std::erase_if(one.ignored_, [&](const Ref<Collider>& known) { return !known || known == &other; });
    if (ignore) one.ignored_.emplace_back(other);
    // A collider without a proxy has nothing in the world to update, but its list is still
    // changed.
    if (one.proxy()) world_->noteNewRules(*one.proxy());
  };
  // Both colliders note each other, so the rule can be read from either side.
  note(first, second);
  note(second, first);
}

// Read from the settings at each call, so there is no copy here to keep up to date.
Vec3 Physics::gravity() const { return settings<PhysicsSettings>().gravity; }

// The share is a whole step here, where smoothPoses() passes the clock's fraction of one.
void Physics::beginStep() { world_->showBodies(1); }
void Physics::step() { world_->step(); }
void Physics::smoothPoses() { world_->showBodies(clocks().stepFraction); }

}  // namespace kelvard
