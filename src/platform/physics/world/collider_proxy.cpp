/*
 * Keeps what the physics world knows of a collider and answers rays, sweeps, overlaps and filters
 * from it. The constructor reads only the layer; shape, pose and bounds come from readGeometry,
 * which has to run before a geometric question is asked. Rays are taken into the shape's own
 * space, while capsules are measured against the facets that facetsIn collects.
 */
#include "platform/physics/world/collider_proxy.h"

#include "platform/content/settings.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/world/body_proxy.h"

namespace kelvard {

ColliderProxy::ColliderProxy(Collider& collider, uint32_t id)
    : collider_(collider), id_(id), isCharacter_(componentCast<CharacterController>(collider) != nullptr) {
  readLayer();
}

void ColliderProxy::readLayer() {
  layer_ = collider_.object().layer();
  partners_ = settings<PhysicsSettings>().partnersOf(layer_);
}

bool ColliderProxy::readGeometry() {
  const SceneObject& object = collider_.object();
  // The exchange stands first so that it always runs and clears the flag. The limit is on a
  // squared length: a scale that changes by 0.00005 gives 2.5e-9 and keeps the shape, one that
  // changes by 0.001 gives 1e-6 and remakes it. A kept shape keeps its scale_ too, so small
  // changes add up until they count.
  const bool remade = std::exchange(shapeIsStale_, false) || lengthSquared(object.scale() - scale_) > 1e-8f;
  if (remade) {
    scale_ = object.scale();
    shape_ = collider_.makeShape();
  }
  isTrigger_ = collider_.isTrigger();
  pose_ = {object.pointToWorld(collider_.center()), collider_.shapeRotation()};
  // Without a shape the bounds shrink to the one point of the pose.
  bounds_ = shape_ ? pose_ * shape_->bounds() : Bounds{pose_.position, pose_.position};
  return remade;
}

bool ColliderProxy::passes(const QueryFilter& filter) const {
  if (!filter.layers.has(layer_) || (isTrigger_ && !filter.triggers)) return false;
  if (filter.within && !collider_.object().isInside(*filter.within)) return false;
  return !filter.ignore || !collider_.object().isInside(*filter.ignore);
}

bool ColliderProxy::mayTouch(const ColliderProxy& other) const {
  // One-sided: only this collider's partners and ignored list are asked, so the answer may differ
  // when the two change places.
  if (this == &other || !partners_.has(other.layer_)) return false;
  if (body_ && other.body_ && (body_ == other.body_ || body_->isJointedTo(*other.body_))) return false;
  const auto& ignored = collider_.ignored_;
  return std::find(ignored.begin(), ignored.end(), &other.collider_) == ignored.end();
}

std::optional<SurfacePoint> ColliderProxy::raycast(const Ray& ray, float maxDistance) const {
  const Quat back = inverted(pose_.rotation);
  const auto local = shape_->raycast({back * (ray.origin - pose_.position), back * ray.direction}, maxDistance);
  if (!local) return {};
  return SurfacePoint{local->distance, ray.at(local->distance), pose_.rotation * local->normal};
}

std::optional<SurfacePoint> ColliderProxy::sweep(const CapsuleVolume& capsule, Vec3 direction,
                                                 float maxDistance) const {
  if (shape_->isSolid() && overlaps(capsule)) return {};
  std::optional<SurfacePoint> first;
  for (const Facet& facet : facetsIn(swept(capsule.bounds(), direction * maxDistance))) {
    const bool facesUs = facet.isRound() || dot(facet.normal, direction) < -1e-4f;
    // A facet that the capsule already cuts into is passed, but one at a distance of exactly 0 can
    // still stop it. Each hit shortens the search for the facets after it.
    if (!facesUs || nearestOn(facet, capsule).distance < 0) continue;
    if (const auto met = sweepAgainst(facet, capsule, direction, first ? first->distance : maxDistance)) first = met;
  }
  return first;
}

bool ColliderProxy::overlaps(const CapsuleVolume& capsule) const {
  const Bounds region = capsule.bounds();
  if (!boxesMeet(bounds_, region)) return false;
  // A capsule deep inside a solid may reach none of its facets, so its centre is tested first.
  if (shape_->contains(pose_.inverse() * capsule.center())) return true;
  const std::vector<Facet> facets = facetsIn(region);
  return std::any_of(facets.begin(), facets.end(), [&](const Facet& facet) {
    return boxesMeet(facet.bounds(), region) && nearestOn(facet, capsule).distance <= 0;
  });
}

std::vector<Facet> ColliderProxy::facetsIn(const Bounds& region) const {
  constexpr size_t kFacetsOfABox = 12;
  std::vector<Facet> facets;
  facets.reserve(kFacetsOfABox);
  shape_->collectFacets(pose_, region, facets);
  return facets;
}

}  // namespace kelvard
