/*
 * Gathers the colliders and wheels that belong to a body, derives its mass properties from them
 * and hands Bullet one compound shape. A rebuild takes the body out of the simulation, collects
 * the parts, weighs them, and only then builds the compound, which is laid out around the new
 * centre of mass. Later movements of parts only shift the compound's children. Parts keep one
 * order throughout, because a part's place in the list is also its child index in the compound.
 */
#include "platform/physics/geometry/bullet_math.h"
#include "platform/physics/wheel_collider.h"
#include "platform/physics/world/body_proxy.h"
#include "platform/physics/world/collider_index.h"
#include "platform/physics/world/simulation.h"

// What a body is made of: its colliders, its wheels and its mass.

namespace kelvard {
namespace {

/// A body falls asleep after two seconds below both.
constexpr float kRestingSpeed = 0.15f;  // metres per second
constexpr float kRestingSpin = 0.6f;    // radians per second

float bulkOf(const CollisionShape& shape) {
  // Each side counts as at least a centimetre, so a flat shape still has bulk and the sums in
  // weighParts() can be divided by it.
  const Vec3 size = glm::max(shape.bounds().size(), 0.01f);
  return size.x * size.y * size.z;
}

/// For each axis, the sum of the other two.
Vec3 acrossAxes(Vec3 v) { return {v.y + v.z, v.x + v.z, v.x + v.y}; }

}  // namespace

bool mayCollide(const ColliderProxy& first, const ColliderProxy& second) {
  const auto rides = [](const ColliderProxy& rider, const ColliderProxy& deck) {
    // A collider without a body that sits below a body's object is carried along by it, and
    // contact would make the body push against its own load. Either argument may be the rider, so
    // both ways are tested.
    return !rider.body() && deck.body() && rider.collider().object().isInside(deck.body()->component().object());
  };
  return first.mayTouch(second) && !rides(first, second) && !rides(second, first);
}

void BodyProxy::rebuild() {
  colliders_.catchUp();
  partsAreStale_ = false;
  ++version_;
  leaveSimulation();
  collectParts();
  weighParts();
  buildCompound();
  // Bullet takes a mass of 0 to mean a body that does not move by itself.
  body_.setMassProps(isDynamic() ? component_.mass_ : 0, toBullet(isDynamic() ? inertia_ : Vec3()));
  body_.setFlags(0);  // no gyroscopic forces: they make thin limbs tremble
  body_.setSleepingThresholds(kRestingSpeed, kRestingSpin);
  body_.setLinearVelocity({0, 0, 0});
  body_.setAngularVelocity({0, 0, 0});
  place();
  // add() may decline, and the flag records that, so leaveSimulation() removes only what was
  // added.
  isSimulated_ = isDynamic() && simulation_.add(body_);
  wake();
}

void BodyProxy::leaveSimulation() {
  if (std::exchange(isSimulated_, false)) simulation_.remove(body_);
}

void BodyProxy::collectParts() {
  parts_.clear();
  for (const auto& collider : component_.object().allInChildren<Collider>()) {
    ColliderProxy* proxy = collider->proxy();
    // Colliders of another body further down the hierarchy are left to that body, and triggers add
    // neither mass nor shape.
    if (!proxy || proxy->body() != this || proxy->isTrigger() || !proxy->shape()) continue;
    if (isDynamic()) simulation_.dismiss(*proxy);
    parts_.push_back({proxy, proxy->shape(), poseOfPart(*collider)});
  }
  // Largest first; equal ones keep their order in the hierarchy.
  std::stable_sort(parts_.begin(), parts_.end(),
                   [](const Part& a, const Part& b) { return bulkOf(*a.shape) > bulkOf(*b.shape); });
  tyres_.clear();
  for (const auto& wheel : component_.object().allInChildren<WheelCollider>()) {
    if (wheel->isRunning() && wheel->inParents<RigidBody>() == &component_) tyres_.emplace_back(*wheel);
  }
}

RigidPose BodyProxy::poseOfPart(const Collider& collider) const {
  return objectPose().inverse() *
         RigidPose{collider.object().pointToWorld(collider.center()), collider.shapeRotation()};
}

/// Each part counts as the box around it, and all are equally dense.
void BodyProxy::weighParts() {
  float bulk = 0;
  Vec3 moment, spread;
  for (const Part& part : parts_) {
    const Bounds box = part.pose * part.shape->bounds();
    const float share = bulkOf(*part.shape);
    bulk += share;
    moment += box.center() * share;
    // A box's own spread about its middle is its size squared over 12, to which the square of its
    // distance from the origin is added. Subtracting the square of the common middle below moves
    // the sum to the centre.
    spread += (box.size() * box.size() / 12.0f + box.center() * box.center()) * share;
  }
  const Vec3 middle = parts_.empty() ? Vec3() : moment / bulk;
  const Vec3 gyration = parts_.empty() ? Vec3(1) : acrossAxes(spread / bulk - middle * middle);
  // The solver shakes on a body that turns much more easily about one axis than about another.
  const float least = std::max({gyration.x, gyration.y, gyration.z, 1e-4f}) * (jointed_.empty() ? 0.05f : 1);
  // Two unit cubes at x = -1 and 1 have gyration (0.17, 1.17, 1.17). A free body keeps that, as
  // its floor is 0.06; a jointed one is raised to 1.17 on all axes.
  inertia_ = glm::max(gyration, least) * component_.mass_;
  centerOfMass_ = component_.centerOfMass_.value_or(middle);
}

void BodyProxy::buildCompound() {
  compound_ = std::make_unique<btCompoundShape>();
  body_.setCollisionShape(compound_.get());
  if (!isDynamic()) return;
  for (const Part& part : parts_) {
    btCollisionShape& shape = part.shape->convexForBullet();
    shape.setUserPointer(part.collider);
    // Bullet puts a body's origin at its centre of mass, so each part is shifted by that centre.
    compound_->addChildShape(toBullet(RigidPose{-centerOfMass_} * part.pose), &shape);
  }
}

/// A turret or a door may move on its body. The mass stays as it was weighed.
void BodyProxy::followMovedParts() {
  for (int index = 0; Part & part : parts_) {
    const RigidPose pose = poseOfPart(part.collider->collider());
    // Moves under about 3 millimetres and turns under about half a degree are ignored. The stored
    // pose changes only with an update, so small moves add up until they count.
    const bool moved = lengthSquared(pose.position - part.pose.position) > 1e-5f ||
                       std::abs(dot(pose.rotation, part.pose.rotation)) < 0.99999f;
    if (moved) compound_->updateChildTransform(index, toBullet(RigidPose{-centerOfMass_} * (part.pose = pose)));
    ++index;
  }
}

Bounds BodyProxy::bounds() const {
  // Starting from the centre gives a body without parts a box too, of no size.
  Bounds all{motion_.center, motion_.center};
  for (const Part& part : parts_) {
    const Bounds box = current_ * part.pose * part.shape->bounds();
    all.include(box.min);
    all.include(box.max);
  }
  return all;
}

ColliderProxy* BodyProxy::partNearest(Vec3 point) const {
  const Vec3 onBody = previous_.inverse() * point;
  const auto gapTo = [&](const Part& part) {
    const Vec3 local = part.pose.inverse() * onBody;
    return lengthSquared(local - glm::clamp(local, part.shape->bounds().min, part.shape->bounds().max));
  };
  const auto nearer = [&](const Part& a, const Part& b) { return gapTo(a) < gapTo(b); };
  // Needs at least one part. Points inside several boxes have a gap of 0 to each, and the first of
  // those, the bulkiest, wins.
  return std::min_element(parts_.begin(), parts_.end(), nearer)->collider;
}

bool BodyProxy::isJointedTo(const BodyProxy& other) const {
  return std::find(jointed_.begin(), jointed_.end(), &other) != jointed_.end();
}

void BodyProxy::setJointed(const BodyProxy& other, bool jointed) {
  if (jointed) {
    jointed_.push_back(&other);
  } else {
    // Removes one entry only, so two bodies held by two joints stay jointed until both are gone.
    // The entry must exist.
    jointed_.erase(std::find(jointed_.begin(), jointed_.end(), &other));
  }
  // weighParts() evens out the inertia of jointed bodies, so the body must be weighed again.
  noteNewParts();
}

}  // namespace kelvard
